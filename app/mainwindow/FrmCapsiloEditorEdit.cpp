/*
 * Runs the arranging, clipboard, grouping and canvas commands of the drawing ribbon through one
 * table that pairs a command number with a small function. EditorArrangeCommand looks up the
 * control's number, runs the row it finds and reports whether there was one. The rows act on the
 * canvas behind Draw and share ObjectMirror, the window's own copy of object and canvas values.
 * ChooseEditorColor and ToggleMirrorFlag change a mirror field first, so that its new value can
 * then be handed to the canvas.
 */
#include "app/canvas/ObjectChanges.h"
#include "app/canvas/OrderMove.h"
#include "app/mainwindow/CommandRows.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/RibbonControls.h"

#include <cstdint>
#include <limits>

using platform::ribbon::RibbonControl;

namespace {

// One unit beyond a mirror position, which stays a 16-bit value at its top.
float pastePosition(int16_t reported)
{
    // The sum is made in float, so 32766 gives 32767.0, and 32767 is the one value passed on
    // without the extra unit.
    return reported < std::numeric_limits<int16_t>::max() ? reported + 1.0f : reported;
}

void orderCurrent(FrmCapsilo& w, OrderMove order)
{
    w.Draw->SetObjectOrder(w.Draw->CurrentObject(), order);
}

} // namespace

bool FrmCapsilo::EditorArrangeCommand(RibbonControl& control)
{
    struct Command {
        int32_t id;
        void (*run)(FrmCapsilo&, RibbonControl&);
    };
    static constexpr Command commands[] = {
        { 6012, [](FrmCapsilo& w, RibbonControl&) { w.Draw->FitToSize(); } },
        { 6013, [](FrmCapsilo& w, RibbonControl&) { orderCurrent(w, OrderToFront); } },
        { 6014, [](FrmCapsilo& w, RibbonControl&) { orderCurrent(w, OrderToBack); } },
        { 6015, [](FrmCapsilo& w, RibbonControl&) { orderCurrent(w, OrderForward); } },
        { 6016, [](FrmCapsilo& w, RibbonControl&) { orderCurrent(w, OrderBackward); } },
        // The lock follows the mirror, not the objects' own state.
        { 6024,
            [](FrmCapsilo& w, RibbonControl&) {
                ObjectChanges changes;
                changes.tLocked = ToggleMirrorFlag(w.ObjectMirror.Locked);
                w.Draw->ModifyObject(changes);
            } },
        // Cut only deletes: the clipboard keeps what was copied before.
        { 6043, [](FrmCapsilo& w, RibbonControl&) { w.Draw->DeleteObj(); } },
        { 6044, [](FrmCapsilo& w, RibbonControl&) { w.Draw->CopyObject(); } },
        { 6045,
            [](FrmCapsilo& w, RibbonControl&) {
                float x = pastePosition(w.ObjectMirror.Left);
                float Y = pastePosition(w.ObjectMirror.Top);
                w.Draw->PasteObject(x, Y);
            } },
        { 6051, [](FrmCapsilo& w, RibbonControl&) { w.Draw->GroupObjects(); } },
        { 6052, [](FrmCapsilo& w, RibbonControl&) { w.Draw->UnGroupObjects(); } },
        { 6053, [](FrmCapsilo& w, RibbonControl&) { w.Draw->SelectAllObjects(); } },
        { 6057, [](FrmCapsilo& w, RibbonControl& c) { w.Draw->CanvasWidth(c.ListIndex()); } },
        { 6058, [](FrmCapsilo& w, RibbonControl& c) { w.Draw->CanvasHeight(c.ListIndex()); } },
        // The button then shows what the canvas holds.
        { 6059,
            [](FrmCapsilo& w, RibbonControl& c) {
                w.Draw->BackColor(c.Color());
                w.ObjectMirror.CanvasBackColor = w.Draw->BackColor();
            } },
        { 8014,
            [](FrmCapsilo& w, RibbonControl&) {
                // The helper writes the chosen colour into the mirror itself, so the canvas can
                // take it from there; a cancelled dialog leaves both as they were.
                if (w.ChooseEditorColor(w.ObjectMirror.CanvasBackColor))
                    w.Draw->BackColor(w.ObjectMirror.CanvasBackColor);
            } },
        { 8015,
            [](FrmCapsilo& w, RibbonControl&) {
                w.ObjectMirror.CanvasBackColor = static_cast<int32_t>(w.PicColor->BackColor());
                w.Draw->BackColor(w.ObjectMirror.CanvasBackColor);
            } },
    };
    const Command* command = rowOf(commands, control.Id());
    if (command)
        command->run(*this, control);
    return command != nullptr;
}

// The target is both the colour passed to the dialog and the place for the answer. It is written
// only when the result is true, so callers need no copy of the old colour.
bool FrmCapsilo::ChooseEditorColor(int32_t& target)
{
    if (!BackColorDialog)
        return false;
    // The casts keep the bit pattern in both directions: -1 goes in as 4294967295, and that answer
    // would be stored as -1 again.
    const std::optional<uint32_t> chosen = BackColorDialog->ChooseColor(*this, static_cast<uint32_t>(target));
    if (!chosen)
        return false;
    target = static_cast<int32_t>(*chosen);
    return true;
}

// Flips the flag in place and returns the new state as a number for an ObjectChanges field. A
// second call would undo the first, so a command calls it once.
int32_t FrmCapsilo::ToggleMirrorFlag(bool& flag)
{
    flag = !flag;
    return flag ? 1 : 0;
}
