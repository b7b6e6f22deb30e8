/*
 * Turns a ribbon command that changes an object's properties into a single ModifyObject call.
 * EditorPropertyCommand searches four tables in turn by command number; the row found fills one
 * argument of a fresh ObjectChanges, either straight from the control or by way of a field of
 * ObjectMirror. Where the mirror is involved it is changed first, and the canvas then gets the
 * mirror's value.
 */
#include "app/canvas/ObjectChanges.h"
#include "app/mainwindow/CommandRows.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/Convert.h"
#include "platform/ribbon/RibbonControls.h"

#include <cstdint>
#include <string>

using platform::core::CInt;
using platform::core::CLng;
using platform::ribbon::RibbonControl;

namespace {

using Changes = ObjectChanges;
using Mirror = SelectedObjectMirror;

// Each command sets one argument of ModifyObject; every other one keeps its
// unchanged marker.
struct ValueCommand {
    int32_t id;
    void (*set)(const RibbonControl&, Changes&);
};
// These rows read the control and do not write the mirror; Draw_ObjSelected fills the matching
// mirror fields when the canvas reports a selection.
constexpr ValueCommand kValueCommands[] = {
    { 6017, [](const RibbonControl& c, Changes& o) { o.tBorderColor = c.Color(); } },
    { 6019, [](const RibbonControl& c, Changes& o) { o.tFillColor = c.Color(); } },
    { 6020, [](const RibbonControl& c, Changes& o) { o.tFillColor2 = c.Color(); } },
    { 6021, [](const RibbonControl& c, Changes& o) { o.tGradientAngle = static_cast<float>(c.Pos()); } },
    { 6022, [](const RibbonControl& c, Changes& o) { o.tTransparenzlevel = c.Pos(); } },
    { 6026, [](const RibbonControl& c, Changes& o) { o.tBorderWidth = CInt(c.ListIndex()); } },
    { 6029, [](const RibbonControl& c, Changes& o) { o.tFontName = c.Text(); } },
    // The size box's text as a whole number; any other text fails here.
    { 6034, [](const RibbonControl& c, Changes& o) { o.tFontSize = CLng(std::string(c.Text())); } },
    { 6050, [](const RibbonControl& c, Changes& o) { o.tShadowColor = c.Color(); } },
    { 6054, [](const RibbonControl& c, Changes& o) { o.tStyle = CInt(c.ListIndex()); } },
};

// The toggles follow the mirror, not the objects' own state.
struct ToggleCommand {
    int32_t id;
    // Pointers to members name a field without an object; the command applies this one to
    // ObjectMirror and the next to the changes it is building.
    bool Mirror::*flag;
    int32_t Changes::*argument;
};
// Switching OutlineOnly on sends fill style 1 and switching it off sends 0, in line with the test
// for 1 in Draw_ObjSelected.
constexpr ToggleCommand kToggleCommands[] = {
    { 6023, &Mirror::OutlineOnly, &Changes::tFillStyle },
    { 6035, &Mirror::FontBold, &Changes::tFontBold },
    { 6036, &Mirror::FontItalic, &Changes::tFontItalic },
    { 6049, &Mirror::AddShadow, &Changes::tShadow },
};

// The offset field's text goes to the mirror, and the mirror to the canvas.
struct OffsetCommand {
    int32_t id;
    int16_t Mirror::*offset;
    int16_t Changes::*argument;
};
constexpr OffsetCommand kOffsetCommands[] = {
    { 6055, &Mirror::ShadowX, &Changes::TShadowX },
    { 6056, &Mirror::ShadowY, &Changes::TShadowY },
};

// The colour dialog on the mirror's colour; given up, nothing changes.
struct FurtherColourCommand {
    int32_t id;
    int32_t Mirror::*colour;
    int32_t Changes::*argument;
};
constexpr FurtherColourCommand kFurtherColourCommands[] = {
    { 8010, &Mirror::BorderColor, &Changes::tBorderColor },
    { 8011, &Mirror::FillColor, &Changes::tFillColor },
    { 8012, &Mirror::FillColor2, &Changes::tFillColor2 },
    { 8013, &Mirror::ShadowColor, &Changes::tShadowColor },
};

} // namespace

// The result tells whether the command number is known here, not whether anything was changed.
bool FrmCapsilo::EditorPropertyCommand(RibbonControl& control)
{
    const int32_t id = control.Id();
    ObjectChanges changes;
    if (const ValueCommand* row = rowOf(kValueCommands, id))
        row->set(control, changes);
    else if (const ToggleCommand* row = rowOf(kToggleCommands, id))
        changes.*row->argument = ToggleMirrorFlag(ObjectMirror.*row->flag);
    else if (const OffsetCommand* row = rowOf(kOffsetCommands, id)) {
        // The text is converted before the assignment, so text that is no number, or one beyond 16
        // bits, raises with the mirror's old offset intact and nothing sent to the canvas.
        ObjectMirror.*row->offset = CInt(std::string(control.Text()));
        changes.*row->argument = ObjectMirror.*row->offset;
    } else if (const FurtherColourCommand* row = rowOf(kFurtherColourCommands, id)) {
        // A cancelled dialog still counts as handled, but returns before ModifyObject is reached.
        if (!ChooseEditorColor(ObjectMirror.*row->colour))
            return true;
        changes.*row->argument = ObjectMirror.*row->colour;
    } else
        return false;
    // Reached only with one argument filled, since the other outcomes have returned above.
    Draw->ModifyObject(changes);
    return true;
}
