#include "app/capture/FrmCBM.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/ModRegions.h"
#include "app/capture/SelectionWindows.h"
#include "app/foundation/ModErrorChain.h"
#include "app/imaging/KeyColor.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Regions.h"
#include "platform/ui/Application.h"

namespace ModCapModes {

namespace {

constexpr int kObjectCancelKey = 0x1B;

bool objectCancelKeyDown()
{
    return platform::desktop::GetAsyncKeyState(kObjectCancelKey) < 0;
}

constexpr int kLongestEnclosingChain = 256;

// Paints KeyColor where the shapes of the windows that enclose hWnd (its
// parents up to its top-level window, never an owner) leave nothing of it
// on the screen: a control of a shaped window shows only inside that shape.
// target holds hWnd's picture from (0, 0), in pixels.
void keyOutsideEnclosingShapes(platform::desktop::HWND hWnd, platform::forms::PictureBox& target)
{
    using namespace platform::desktop;
    using namespace platform::gdi;
    RECT own;
    if (!GetWindowRect(hWnd, &own))
        return;
    const UniqueGdiObject brush(CreateSolidBrush(static_cast<COLORREF>(KeyColor)));
    HWND child = hWnd;
    for (int steps = 0; steps < kLongestEnclosingChain && (GetWindowLong(child, GWL_STYLE) & WS_CHILD);
         ++steps) {
        const HWND parent = GetParent(child);
        RECT r;
        if (parent == 0 || !GetWindowRect(parent, &r))
            return;
        const UniqueGdiObject shape(CreateRectRgn(0, 0, 0, 0));
        if (GetWindowRgn(parent, shape.get()) != ERROR) {
            OffsetRgn(shape.get(), r.left - own.left, r.top - own.top);
            const UniqueGdiObject outside(CreateRectRgn(0, 0, own.right - own.left, own.bottom - own.top));
            CombineRgn(outside.get(), outside.get(), shape.get(), RGN_DIFF);
            FillRgn(target.hDC(), outside.get(), brush.get());
        }
        child = parent;
    }
}

} // namespace

void CapObject(CaptureSources& sources)
{
    CaptureState& state = sources.state;
    FrmCBM* overlay = sources.selection ? sources.selection->CBM : nullptr;
    // Whatever ends the source, a failure included, leaves no overlay open
    // and the flag clear.
    struct Closing {
        FrmCBM* overlay;
        CaptureState& state;
        ~Closing()
        {
            if (overlay && overlay->Loaded())
                platform::core::resumeNext([this] { overlay->Unload(); });
            state.FrozenSelectionActive = false;
        }
    } closing { overlay, state };
    long line = 0;
    try {
        line = 10;
        if (!overlay)
            platform::core::raise(platform::core::vbErrObjectNotSet);
        state.FrozenSelectionCancelled = false;
        // Before the load, so that whatever closes the overlay from here on
        // ends the wait.
        state.FrozenSelectionActive = true;
        overlay->Load();
        overlay->Move(0, 0);
        overlay->Show();
        overlay->TopMost(true);
        line = 20;
        platform::ui::DoEventsWhile([&] { return state.FrozenSelectionActive && !objectCancelKeyDown(); });
        if (overlay->Loaded()) {
            state.FrozenSelectionCancelled = true;
            overlay->Unload();
        }
        state.FrozenSelectionActive = false;
        if (state.FrozenSelectionCancelled)
            return;
        line = 30;
        platform::forms::PictureBox& buffer = loaded(sources.pictures.CapturedPic);
        buffer.ScaleMode(platform::forms::vbPixels);
        ModRegions::FillOutsideWindowRegion(state.ObjectCapHWND, buffer);
        keyOutsideEnclosingShapes(state.ObjectCapHWND, buffer);
        buffer.ScaleMode(platform::forms::vbTwips);
        buffer.Picture(buffer.Image());
        sources.run.State.CaptureOK = -1;
    } catch (const platform::core::VbError& e) {
        ModErrorChain::ErrorChain(e, "CapObject", line);
    }
}

} // namespace ModCapModes
