// The keys of DrawControl: zoom, nudging the selection and stepping through
// the objects.
#include "app/canvas/MorvDraw.h"
#include "app/canvas/ObjectChanges.h"

namespace {

constexpr int16_t kEscape = 27;
constexpr int16_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int16_t kCtrl = 2;

} // namespace

void MorvDraw::DrawControl_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    if (Shift == 0) {
        if (KeyCode == kEscape)
            AreaSelectArmed = false;
        if (stepZoomByKey(KeyCode)) {
            ZoomChanged = true;
            UserControl_Resize();
            Redraw(true, false);
        }
        const int32_t qty = objects_.SelectionQty();
        if (qty > 0) {
            const int32_t current = objects_.CurrentObject;
            const bool grouped
                = current >= 0 && current < objects_.ObjectQty() && objects_[current].GroupMember > 0;
            // Each selected object's change of nothing records a group's undo
            // step after that object moved; only the last one repaints.
            for (int32_t k = 0; k < qty; ++k) {
                const int32_t i = objects_.SelectionList[static_cast<size_t>(k)];
                if (i >= 0 && i < objects_.ObjectQty()) {
                    // One canvas pixel whatever ArrowStep says.
                    ObjectRecord& o = objects_[i];
                    if (KeyCode == kLeft)
                        o.Left -= 1;
                    else if (KeyCode == kUp)
                        o.Top -= 1;
                    else if (KeyCode == kRight)
                        o.Left += 1;
                    else if (KeyCode == kDown)
                        o.Top += 1;
                }
                if (grouped && k < qty - 1)
                    SaveUndoStep();
            }
            ObjectChanges none;
            ModifyObject(none);
        }
    } else if (Shift == kCtrl) {
        int32_t& current = objects_.CurrentObject;
        const int32_t qty = objects_.ObjectQty();
        if (KeyCode == kLeft || KeyCode == kDown)
            current -= 1;
        else if (KeyCode == kUp || KeyCode == kRight)
            current += 1;
        if (current <= -1)
            current = qty - 1;
        if (current >= qty)
            current = 0;
        // With no objects there is none to make current.
        if (qty == 0)
            current = -1;
        objects_.AddToSelection(-1);
        objects_.AddToSelection(current);
    }
    KeyDown(KeyCode, Shift);
}

void MorvDraw::DrawControl_KeyPress(int16_t& KeyAscii)
{
    KeyPress(KeyAscii);
}

void MorvDraw::DrawControl_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    if (Shift == 0 && KeyCode >= kLeft && KeyCode <= kDown && objects_.CurrentObject >= 0)
        SaveUndoStep();
    KeyUp(KeyCode, Shift);
}
