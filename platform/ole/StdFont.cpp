/*
 * Holds a font's face, size and attributes and makes the GDI font for them on demand. A setter
 * stores its value through change(), and changed() then retires the cached handle before it runs
 * the listeners, so a listener that asks for hFont() gets a font with the new attributes. Writes
 * by name go through the same setters.
 */
#include "platform/ole/StdFont.h"

#include "platform/core/Convert.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Fonts.h"

#include <cmath>

namespace platform::ole {

StdFont::StdFont()
    : StdFont("MS Sans Serif", 8.25)
{
}

StdFont::StdFont(std::string name, double size, bool bold)
    : name_(std::move(name))
    , size_(std::round(size * 10000) / 10000)
    , weight_(bold ? 700 : 400)
{
}

StdFont::~StdFont()
{
    retire();
}

// Drops the cached handle, then tries to delete every handle still waiting. One leaves the list
// when its deletion succeeds or when it no longer names a live object.
void StdFont::retire() const
{
    if (font_)
        retired_.push_back(font_);
    font_ = 0;
    // A font still selected into a device context cannot go yet; it is tried
    // again at the next change.
    std::erase_if(retired_, [](gdi::HFONT f) { return gdi::DeleteObject(f) || gdi::GetObjectType(f) == 0; });
}

const core::PropertyTable<StdFont>& StdFont::properties()
{
    using P = core::PropertyRows<StdFont>;
    static const core::PropertyTable<StdFont> table {
        P::value("Name", &StdFont::Name, &StdFont::Name),
        P::value("Size", &StdFont::Size, &StdFont::Size),
        P::value("Bold", &StdFont::Bold, &StdFont::Bold),
        P::value("Italic", &StdFont::Italic, &StdFont::Italic),
        P::value("Underline", &StdFont::Underline, &StdFont::Underline),
        P::value("Strikethrough", &StdFont::Strikethrough, &StdFont::Strikethrough),
        P::value("Weight", &StdFont::Weight, &StdFont::Weight),
        P::value("Charset", &StdFont::Charset, &StdFont::Charset),
    };
    return table;
}

core::Variant StdFont::getProperty(std::string_view name) const
{
    return properties().get(*this, name, "StdFont");
}

void StdFont::letProperty(std::string_view name, const core::Variant& value)
{
    properties().let(*this, name, value, "StdFont");
}

void StdFont::Name(std::string value)
{
    change(name_, std::move(value));
}

void StdFont::Size(double points)
{
    change(size_, std::round(points * 10000) / 10000);
}

void StdFont::Bold(bool value)
{
    // Writes one of two weights, so turning Bold on over a weight of 900 lowers it to 700. Reading
    // is looser: a weight of 600 counts as bold.
    change(weight_, int16_t(value ? 700 : 400));
}

void StdFont::Weight(int16_t value)
{
    change(weight_, value);
}

void StdFont::Italic(bool value)
{
    change(italic_, value);
}

void StdFont::Underline(bool value)
{
    change(underline_, value);
}

void StdFont::Strikethrough(bool value)
{
    change(strikethrough_, value);
}

void StdFont::Charset(int16_t value)
{
    change(charset_, value);
}

int32_t StdFont::pixelHeight() const
{
    // A size of 8.25 points gives 8.25 * 96 / 72 = 11 pixels.
    return static_cast<int32_t>(core::roundHalfEven(size_ * 96.0 / 72.0));
}

gdi::HFONT StdFont::hFont() const
{
    if (!font_) {
        gdi::LOGFONT log;
        // A negative height asks GDI for the character height; a positive one would mean the cell
        // height, leading included.
        log.lfHeight = -pixelHeight();
        log.lfWeight = weight_;
        log.lfItalic = italic_;
        log.lfUnderline = underline_;
        log.lfStrikeOut = strikethrough_;
        log.lfCharSet = static_cast<gdi::BYTE>(charset_);
        log.lfFaceName = name_;
        font_ = gdi::CreateFontIndirect(log);
    }
    return font_;
}

int StdFont::subscribe(std::function<void()> listener)
{
    listeners_[nextToken_] = std::move(listener);
    return nextToken_++;
}

void StdFont::unsubscribe(int token)
{
    listeners_.erase(token);
}

std::shared_ptr<StdFont> StdFont::Clone() const
{
    // The GDI font and the listeners are not carried over. The weight is copied as a number, since
    // the constructor's flag can give only 400 or 700.
    auto copy = std::make_shared<StdFont>(name_, size_);
    copy->weight_ = weight_;
    copy->italic_ = italic_;
    copy->underline_ = underline_;
    copy->strikethrough_ = strikethrough_;
    copy->charset_ = charset_;
    return copy;
}

void StdFont::changed()
{
    retire();
    // Runs over a copy because a listener may subscribe or unsubscribe while it is called. One
    // removed meanwhile is skipped by the token check; one added waits for the next change.
    const auto listeners = listeners_;
    for (const auto& [token, listener] : listeners)
        if (listeners_.count(token))
            listener();
}

} // namespace platform::ole
