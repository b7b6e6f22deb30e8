/*
 * Builds a form with a single canvas and records some of the canvas's events, which the tests read
 * back through form. CanvasHost makes the canvas in createControls, so its pointer is null until
 * that has run; CanvasTest's draw() dereferences it and needs the form loaded.
 */
#pragma once

// A form that hosts one canvas as a new instance, and what its events said.
#include "app/canvas/MorvDraw.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"

#include <string>
#include <vector>

// An object placed at once.
inline CanvasObject placedAt(int32_t kind, float left, float top, float width, float height)
{
    CanvasObject o;
    o.tObjectType = kind;
    o.tLeft = left;
    o.tTop = top;
    o.TWidth = width;
    o.THeight = height;
    return o;
}

class CanvasHost : public platform::forms::Form {
public:
    CanvasHost()
        : Form("CanvasHost")
    {
        // Move counts in twips, 15 to a pixel, so the form is 1200 x 900 pixels.
        Move(0, 0, 1200 * 15, 900 * 15);
    }
    MorvDraw* canvas = nullptr;
    std::vector<std::string> events;
    std::vector<std::pair<float, float>> resizes;

protected:
    void createControls() override
    {
        canvas = &add<MorvDraw>("Draw");
        canvas->Move(0, 0, 1100 * 15, 800 * 15);
        canvas->NewDrawingEnd = [this] { events.push_back("NewDrawingEnd"); };
        canvas->Prompt2Save = [this] { events.push_back("Prompt2Save"); };
        canvas->UndoRedo = [this](bool&, bool&) { events.push_back("UndoRedo"); };
        // The height comes first, in the event and in the pair.
        canvas->CanvasResize = [this](float& height, float& width) { resizes.emplace_back(height, width); };
    }
};

class CanvasTest : public capsilo::test::LoadedFormTest<CanvasHost> {
protected:
    MorvDraw& draw() { return *form.canvas; }
};
