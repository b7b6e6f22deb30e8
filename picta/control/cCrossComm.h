#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace picta {

// What the display controls of one container share: which of them has the
// pointer, and one start of GDI+ per top-level window. It knows the
// instances only by their identities and holds no reference on them.
class cCrossComm {
public:
    // Calls ReleaseMouseCapture of the instance of that identity.
    using Releaser = std::function<void(int32_t identity)>;
    explicit cCrossComm(Releaser releaseMouseCapture);

    int32_t CapturedControl() const { return capturedControl_; }
    // A holder that is not the new one is told first (its ReleaseMouseCapture).
    void CapturedControl(int32_t identity);
    // 0 none, -1 GDI+ is run by another coordinator under the same top-level
    // window, else this coordinator's start.
    int32_t gdiToken() const { return gdiToken_; }

    void AddRef(int32_t identity);
    // Also takes the pointer from that identity, without telling it.
    void RemoveRef(int32_t identity);
    void ManageGDIToken(platform::ui::Hwnd containerWindow);

    // The registry: slots 1..count in ascending order; capacity may exceed
    // the count.
    int32_t count() const { return count_; }
    size_t capacity() const { return registry_.size(); }
    // Found: slot is where. Not found: slot is where it would go.
    bool FindRef(int32_t identity, int32_t& slot) const;

private:
    int32_t& at(int32_t slot) { return registry_[size_t(slot) - 1]; }
    int32_t at(int32_t slot) const { return registry_[size_t(slot) - 1]; }

    std::vector<int32_t> registry_;
    int32_t count_ = 0;
    Releaser releaseMouseCapture_;
    int32_t gdiToken_ = 0;
    int32_t capturedControl_ = 0;
};

} // namespace picta
