#pragma once

#include "platform/core/PropertyTable.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ole {

// The standard font object: face, size in points and attributes. Controls
// share it by reference and show every change made through it.
class StdFont {
public:
    StdFont();
    StdFont(std::string name, double size, bool bold = false);
    ~StdFont();
    StdFont(const StdFont&) = delete;
    StdFont& operator=(const StdFont&) = delete;

    const std::string& Name() const { return name_; }
    void Name(std::string value);
    // Points; 1/10000 point steps, as the object keeps them.
    double Size() const { return size_; }
    void Size(double points);
    bool Bold() const { return weight_ >= 550; }
    void Bold(bool value);
    int16_t Weight() const { return weight_; }
    void Weight(int16_t value);
    bool Italic() const { return italic_; }
    void Italic(bool value);
    bool Underline() const { return underline_; }
    void Underline(bool value);
    bool Strikethrough() const { return strikethrough_; }
    void Strikethrough(bool value);
    int16_t Charset() const { return charset_; }
    void Charset(int16_t value);

    // A GDI font of the current face, size (at 96 dots per inch) and
    // attributes, owned by the object and made anew after a change.
    gdi::HFONT hFont() const;
    // Character height in pixels of the size.
    int32_t pixelHeight() const;

    // Called after every change; the token removes the listener again.
    int subscribe(std::function<void()> listener);
    void unsubscribe(int token);

    // A new object with the same face, size and attributes.
    std::shared_ptr<StdFont> Clone() const;

    // The properties by name, as late-bound callers reach them; a write
    // tells the listeners as the typed setter does.
    static const core::PropertyTable<StdFont>& properties();
    core::Variant getProperty(std::string_view name) const;
    void letProperty(std::string_view name, const core::Variant& value);

private:
    // Every change is stored, then told.
    template <class T, class V> void change(T& field, V&& value)
    {
        field = std::forward<V>(value);
        changed();
    }
    void changed();
    void retire() const;

    std::string name_;
    double size_;
    int16_t weight_ = 400;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    int16_t charset_ = 0;
    mutable gdi::HFONT font_ = 0;
    mutable std::vector<gdi::HFONT> retired_;
    std::map<int, std::function<void()>> listeners_;
    int nextToken_ = 1;
};

using Font = std::shared_ptr<StdFont>;

} // namespace platform::ole
