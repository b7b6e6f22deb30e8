/*
 * Carries values between the ribbon's controls and the canvas in both directions.
 * EditorControlChanged takes a typed number or a list choice to the canvas, while
 * UpdateEditorCommandState, installed as the ribbon's Update handler, shows the fields of
 * ObjectMirror in the control it is given. Both go by command number, and a number they do not
 * know is left alone. The mirror is only read here; the canvas's events and the command handlers
 * write it.
 */
#include "app/canvas/MorvDraw.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/Convert.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/RibbonControls.h"

#include <optional>
#include <string>

using platform::ribbon::RibbonControl;

// Named, since the unity build puts this beside the other main-window files.
namespace editorstate {

// The fields whose typed number goes to ModifyObject.
struct NumberField {
    int32_t id;
    float ObjectChanges::*value;
};
// The same numbers return as text rows in kStateRows. A typed 10.5 goes out as a float, but the
// mirror holds whole numbers, so a place reported as 10.5 is shown as 10.
constexpr NumberField kNumberFields[] = {
    { 6030, &ObjectChanges::tLeft },
    { 6031, &ObjectChanges::tTop },
    { 6032, &ObjectChanges::TWidth },
    { 6033, &ObjectChanges::THeight },
    { 6039, &ObjectChanges::TAngle },
};
constexpr int32_t kCanvasWidthList = 6057;
constexpr int32_t kCanvasHeightList = 6058;

enum class Shown { Color, Slider, Checked, ListIndex, Text };

// One member of a control from one field of the mirror.
struct StateRow {
    int32_t id;
    Shown shown;
    // A row sets one of these three, chosen by the field's type, and pads the ones before it with
    // nullptr. A Checked row must set the flag, because that case reads it directly.
    int32_t SelectedObjectMirror::*number = nullptr;
    bool SelectedObjectMirror::*flag = nullptr;
    int16_t SelectedObjectMirror::*small = nullptr;
};
constexpr StateRow kStateRows[] = {
    { 6017, Shown::Color, &SelectedObjectMirror::BorderColor },
    { 6019, Shown::Color, &SelectedObjectMirror::FillColor },
    { 6020, Shown::Color, &SelectedObjectMirror::FillColor2 },
    { 6050, Shown::Color, &SelectedObjectMirror::ShadowColor },
    { 6059, Shown::Color, &SelectedObjectMirror::CanvasBackColor },
    { 6021, Shown::Slider, &SelectedObjectMirror::GradientAngle },
    { 6022, Shown::Slider, &SelectedObjectMirror::TransparenzLevel },
    { 6023, Shown::Checked, nullptr, &SelectedObjectMirror::OutlineOnly },
    { 6024, Shown::Checked, nullptr, &SelectedObjectMirror::Locked },
    { 6049, Shown::Checked, nullptr, &SelectedObjectMirror::AddShadow },
    { 6035, Shown::Checked, nullptr, &SelectedObjectMirror::FontBold },
    { 6036, Shown::Checked, nullptr, &SelectedObjectMirror::FontItalic },
    { 6026, Shown::ListIndex, nullptr, nullptr, &SelectedObjectMirror::BorderWidth },
    { 6054, Shown::ListIndex, nullptr, nullptr, &SelectedObjectMirror::Style },
    { 6057, Shown::ListIndex, &SelectedObjectMirror::CanvasWidth },
    { 6058, Shown::ListIndex, &SelectedObjectMirror::CanvasHeight },
    { 6030, Shown::Text, nullptr, nullptr, &SelectedObjectMirror::Left },
    { 6031, Shown::Text, nullptr, nullptr, &SelectedObjectMirror::Top },
    { 6032, Shown::Text, nullptr, nullptr, &SelectedObjectMirror::Width },
    { 6033, Shown::Text, nullptr, nullptr, &SelectedObjectMirror::Height },
    { 6039, Shown::Text, nullptr, nullptr, &SelectedObjectMirror::Angle },
    { 6055, Shown::Text, nullptr, nullptr, &SelectedObjectMirror::ShadowX },
    { 6056, Shown::Text, nullptr, nullptr, &SelectedObjectMirror::ShadowY },
};
// The two font fields stand outside the table, as each has a text to show in place of -1.
constexpr int32_t kFontList = 6029;
constexpr int32_t kFontSize = 6034;
constexpr int32_t kSliderMax = 255;

} // namespace editorstate

MorvDraw* FrmCapsilo::DrawControl() const
{
    // Gives null when Draw is null or points to another kind of canvas; connectEditorView and
    // Form_LinkExecute test for that.
    return dynamic_cast<MorvDraw*>(Draw);
}

void FrmCapsilo::EditorControlChanged(RibbonControl& control, int32_t, int32_t, bool&)
{
    using namespace editorstate;
    const int32_t id = control.Id();
    // The two canvas lists bypass ModifyObject, since they size the canvas and not an object.
    if (id == kCanvasWidthList) {
        Draw->CanvasWidth(control.ListIndex());
        return;
    }
    if (id == kCanvasHeightList) {
        Draw->CanvasHeight(control.ListIndex());
        return;
    }
    for (const NumberField& field : kNumberFields) {
        if (field.id != id)
            continue;
        // Text that is no number is ignored and the canvas keeps its value, whereas the font size
        // and shadow offset commands raise on it.
        const std::optional<double> value = platform::core::parseLocaleNumber(control.Text());
        if (!value)
            return;
        ObjectChanges changes;
        // With command 6031 and the text 40 this sets tTop to 40.0 and leaves the other arguments
        // as constructed.
        changes.*field.value = static_cast<float>(*value);
        Draw->ModifyObject(changes);
        return;
    }
}

void FrmCapsilo::UpdateEditorCommandState(RibbonControl& control)
{
    using namespace editorstate;
    const SelectedObjectMirror& m = ObjectMirror;
    const int32_t id = control.Id();
    if (id == kFontList) {
        // The replacement is only shown; the mirror keeps its -1, and the text tool passes that
        // on.
        control.Text(m.FontName == "-1" ? std::string("Arial") : m.FontName);
        return;
    }
    if (id == kFontSize) {
        control.Text(m.FontSize == -1 ? std::string("8") : platform::core::formatDouble(m.FontSize));
        return;
    }
    for (const StateRow& row : kStateRows) {
        if (row.id != id)
            continue;
        // Whichever member the row names is widened to one type, so a single switch serves them
        // all: a 16-bit -5 stays -5, and a flag becomes 0 or 1.
        const int32_t value = row.number ? m.*row.number
            : row.small                  ? m.*row.small
            : row.flag                   ? int32_t(m.*row.flag)
                                         : 0;
        switch (row.shown) {
        case Shown::Color:
            control.Color(value);
            break;
        case Shown::Slider:
            // The limits are set on every update and ahead of the position, so the position is
            // given with its own range in force.
            control.Min(0);
            control.Max(kSliderMax);
            control.Pos(value);
            break;
        case Shown::Checked:
            control.Checked(m.*row.flag);
            break;
        case Shown::ListIndex:
            control.ListIndex(value);
            break;
        case Shown::Text:
            control.Text(std::to_string(value));
            break;
        }
        return;
    }
}

// Runs when the ribbon reports a resize, through the handler set in connectEditorView.
void FrmCapsilo::LayoutEditorView()
{
    placeCanvas();
    placeTitleRow();
}
