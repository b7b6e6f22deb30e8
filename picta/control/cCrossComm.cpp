/*
 * Keeps a sorted list of control identities, the one identity that has the pointer, and the GDI+
 * token for the container's top-level window. Adding and removing both rely on the binary search
 * in FindRef, which works only while slots 1 to count_ stay ascending and free of duplicates.
 */
#include "picta/control/cCrossComm.h"

#include "platform/desktop/Desktop.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/ole/GdiplusShutdownPatch.h"
#include "platform/ui/WindowRelations.h"

namespace picta {

namespace ui = platform::ui;
namespace desktop = platform::desktop;

cCrossComm::cCrossComm(Releaser releaseMouseCapture)
    : releaseMouseCapture_(std::move(releaseMouseCapture))
{
}

void cCrossComm::CapturedControl(int32_t identity)
{
    // The old holder is told while capturedControl_ still names it. Passing 0 tells the holder and
    // leaves nobody captured; passing the holder again tells no one.
    if (capturedControl_ != 0 && capturedControl_ != identity && releaseMouseCapture_)
        releaseMouseCapture_(capturedControl_);
    capturedControl_ = identity;
}

bool cCrossComm::FindRef(int32_t identity, int32_t& slot) const
{
    int32_t lo = 1, hi = count_, mid = 1;
    while (lo <= hi) {
        mid = lo + (hi - lo) / 2;
        if (at(mid) == identity) {
            slot = mid;
            return true;
        }
        if (identity < at(mid))
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // The last probe is next to the insertion point. With 3, 7, 9 and a search for 8, the probes
    // are slots 2 and 3; 9 is not below 8, so slot is 3. An empty list gives slot 1.
    slot = count_ && at(mid) < identity ? mid + 1 : mid;
    return false;
}

void cCrossComm::AddRef(int32_t identity)
{
    if (identity == 0)
        return;
    if (count_ == 0) {
        registry_.assign(6, 0);
        registry_[0] = identity;
        count_ = 1;
        return;
    }
    int32_t slot = 0;
    if (FindRef(identity, slot))
        return;
    ++count_;
    // Grows with five spare slots: the seventh entry takes the capacity from 6 to 12.
    if (capacity() < size_t(count_))
        registry_.resize(size_t(count_) + 5, 0);
    // Runs from the end down so that no entry is overwritten before it has moved.
    for (int32_t i = count_; i > slot; --i)
        at(i) = at(i - 1);
    at(slot) = identity;
}

void cCrossComm::RemoveRef(int32_t identity)
{
    int32_t slot = 0;
    if (count_ > 0 && FindRef(identity, slot)) {
        if (count_ == 1) {
            registry_.clear();
            registry_.shrink_to_fit();
            count_ = 0;
        } else {
            for (int32_t i = slot; i < count_; ++i)
                at(i) = at(i + 1);
            --count_;
            // Trims only when more than five slots are spare, so alternating adds and removes do
            // not reallocate each time.
            if (capacity() > size_t(count_) + 5) {
                registry_.resize(size_t(count_));
                registry_.shrink_to_fit();
            }
        }
    }
    if (capturedControl_ == identity)
        capturedControl_ = 0;
}

void cCrossComm::ManageGDIToken(ui::Hwnd containerWindow)
{
    if (!containerWindow)
        return;
    ui::Hwnd top = containerWindow;
    for (ui::Hwnd up = desktop::GetParent(top); up; up = desktop::GetParent(top))
        top = up;
    for (ui::Hwnd owner = desktop::GetWindow(top, desktop::GW_OWNER); owner;
         owner = desktop::GetWindow(top, desktop::GW_OWNER))
        top = owner;
    if (ui::FindWindowEx(top, 0, "Static", "GDI+Safe Patch")) {
        gdiToken_ = -1;
        return;
    }
    platform::gdiplus::GdiplusToken token = 0;
    const platform::gdiplus::GdiplusStartupInput input;
    platform::gdiplus::GdiplusStartup(&token, &input);
    if (!token)
        return;
    gdiToken_ = static_cast<int32_t>(token);
    // Without the patch window GDI+ stays started for the life of the process.
    platform::ole::ShutdownGdiplusAfter(top, token);
}

} // namespace picta
