/*
 * Paints the main window in the colours of a skin from a fixed table of steps. Each step lists
 * controls and pairs a property with a symbolic value; SetColors looks the controls up, lets
 * valueOf turn the symbol into the skin's colour and assigns it by property name. The editor's
 * canvas takes its colours through its own methods instead. The command bars are redrawn last,
 * after every step has been applied.
 */
#include "app/mainwindow/ModMainColors.h"

#include "app/canvas/EditorCanvas.h"
#include "app/mainwindow/ThemeControls.h"
#include "platform/core/Convert.h"
#include "platform/core/Variant.h"
#include "platform/forms/Control.h"

#include <string_view>
#include <vector>

namespace ModMainColors {

namespace {

// Symbols rather than colours, so that the table can be built once and still serve whichever skin
// is passed in. The last two are gradient settings and do not depend on the skin.
enum class Value { Button, Back, Gradient1, Gradient2, Text, Hover, Linear, Upright };

struct Assignment {
    std::string_view property;
    Value value;
};

// Controls by name, or every control of a type.
struct Step {
    // Control names, or type names when byType is set. A canvas step does not look its entry up.
    std::vector<std::string_view> controls;
    std::vector<Assignment> assignments;
    // -1: every element of an array.
    int16_t element = -1;
    bool byType = false;
    // The editor's canvas, reached through its own interface.
    bool canvas = false;
};

// In this order; later steps overwrite earlier ones where they meet.
const std::vector<Step>& steps()
{
    // Built once, on the first call. The fields left out keep their defaults, so a step without a
    // number after its assignments reaches every element: LGroup gets its colours on all elements,
    // but its gradient type and angle on element 0 only.
    static const std::vector<Step> table {
        { { "MButton" },
            { { "BackColor", Value::Button }, { "BorderColor", Value::Button },
                { "ForeColor", Value::Text } } },
        { { "LGroup" },
            { { "Colour1", Value::Gradient1 }, { "Colour2", Value::Gradient2 },
                { "CaptionColour", Value::Text } } },
        { { "BShadow", "bEffekt", "BMouseCap", "bWatermark", "BEditor", "bDelay" },
            { { "BackColor", Value::Button } } },
        { { "Tab1" }, { { "BackColor", Value::Back } }, 0 },
        { { "PMakros", "Frame_Makros" }, { { "BackColor", Value::Back } } },
        { { "LGroup" }, { { "GradientType", Value::Linear }, { "GradientAngle", Value::Upright } }, 0 },
        { { "LOptionen", "LAusgabe" },
            { { "GradientType", Value::Linear }, { "GradientAngle", Value::Upright },
                { "Colour1", Value::Gradient1 }, { "Colour2", Value::Gradient2 },
                { "CaptionColour", Value::Text } } },
        { { "rxbutton" },
            { { "BackColor", Value::Button }, { "ForeColor", Value::Text },
                { "ForeColorHover", Value::Hover } },
            -1, true },
        { { "Draw" },
            { { "RulerBackColor", Value::Back }, { "RulerForeColor", Value::Text },
                { "ControlBackColor", Value::Back } },
            -1, false, true },
        { { "PMakros", "Frame_Optionen", "PicClient", "DragPanel" }, { { "BackColor", Value::Back } } },
        { { "LTools", "LAufnahme", "LEinstellungen", "LAufnehmen" },
            { { "Colour1", Value::Gradient1 }, { "Colour2", Value::Gradient2 },
                { "CaptionColour", Value::Text } } },
        { { "LFilename", "LFormat", "LQuality" }, { { "ForeColor", Value::Text } } },
        { { "TFileName1", "CoFormat", "CoQuality" },
            { { "BackColor", Value::Back }, { "ForeColor", Value::Text } } },
    };
    return table;
}

platform::core::Variant valueOf(Value value, const ModSkin::SkinValues& skin, int32_t SkinStyle)
{
    // Handed on as a signed 32-bit number with the same bits: a colour with the top bit set, such
    // as 0x80000005, becomes negative and is still the same colour.
    const auto colour = [](uint32_t c) { return platform::core::Variant(static_cast<int32_t>(c)); };
    switch (value) {
    case Value::Button:
        return colour(skin.SkinButtonColor);
    case Value::Back:
        return colour(skin.SkinBackColor);
    case Value::Gradient1:
        return colour(skin.SkinGradientColor1);
    case Value::Gradient2:
        return colour(skin.SkinGradientColor2);
    case Value::Text:
        return colour(skin.SkinTextColor);
    case Value::Hover:
        // Visual Basic colours hold blue, green and red from the high byte down, so 0xFFFF80 is a
        // light cyan and 0x80 a dark red.
        return colour(SkinStyle == ModSkin::SkinBlack ? 0xFFFF80 : 0x80);
    case Value::Linear:
        return platform::core::Variant(int16_t(1));
    case Value::Upright:
        return platform::core::Variant(90.0f);
    }
    return {};
}

// Matches the step's property names against a short list of canvas methods. A name not in that
// list is passed over silently, so a new canvas property needs an entry both in the step and here.
void paintCanvas(EditorCanvas& canvas, const Step& step, const ModSkin::SkinValues& skin, int32_t SkinStyle)
{
    using Let = void (EditorCanvas::*)(int32_t);
    static const std::pair<std::string_view, Let> lets[] = {
        { "RulerBackColor", &EditorCanvas::RulerBackColor },
        { "RulerForeColor", &EditorCanvas::RulerForeColor },
        { "ControlBackColor", &EditorCanvas::ControlBackColor },
    };
    for (const Assignment& a : step.assignments)
        for (const auto& [name, let] : lets)
            if (name == a.property)
                (canvas.*let)(platform::core::CLng(valueOf(a.value, skin, SkinStyle)));
}

} // namespace

void SetColors(const ModSkin::SkinValues& skin, int32_t SkinStyle, ThemeControls& controls)
{
    for (const Step& step : steps()) {
        // Without a canvas the step is skipped. The continue keeps the name "Draw" out of the
        // control lookup below.
        if (step.canvas) {
            if (EditorCanvas* canvas = controls.canvas())
                paintCanvas(*canvas, step, skin, SkinStyle);
            continue;
        }
        for (std::string_view name : step.controls)
            for (platform::forms::Control* control :
                step.byType ? controls.ofType(name) : controls.named(name)) {
                // With element 0 only the control whose Index is 0 passes; the default -1 lets all
                // through.
                if (step.element >= 0 && control->Index() != step.element)
                    continue;
                // One paint for the step's colours, not one for each.
                const platform::forms::HeldPaints held(*control);
                // Assigned in the order of the table. An error raised here leaves the controls
                // painted so far in the new colours and the rest in the old.
                for (const Assignment& a : step.assignments)
                    control->letProperty(a.property, valueOf(a.value, skin, SkinStyle));
            }
    }
    controls.RefreshCommandBars();
}

} // namespace ModMainColors
