/*
 * Checks what a picture box tells its handlers when files and text from a drag source, or another
 * control of the form, are dropped on it. The fixture shows a Board form and converts points of
 * the box's client area to widget points with at. External drags are real Qt enter and drop events
 * sent to the widget, and OLEDragDrop decides through Effect what the source is answered. Drags of
 * a control go in through widgetControlDrag instead and come out as DragOver or DragDrop.
 */
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/DataObject.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::forms;
using platform::ui::DataObject;

namespace {

class Board : public Form {
public:
    Board()
        : Form("Board")
    {
    }
    PictureBox* box = nullptr;
    Label* handle = nullptr;

protected:
    void createControls() override
    {
        box = &add<PictureBox>("DrawControl");
        box->Move(300, 300, 3000, 3000);
        box->ScaleMode(vbPixels);
        // The 4 is the control's index, which DragOver later reads back through Source.Index().
        handle = &add<Label>("Picker", this, 4);
    }
};

class PictureBoxDrop : public capsilo::test::LoadedFormTest<Board> {
protected:
    void SetUp() override
    {
        LoadedFormTest::SetUp();
        form.Show();
        // A fatal failure here keeps the test body from running, so no drop is sent to a box that
        // never became visible.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return form.box->widget()->isVisible(); }));
    }

    QWidget* widget() const { return form.box->widget(); }
    // The widget's point of a point of the box's client area.
    QPointF at(double x, double y) const
    {
        // Qt counts from the widget's corner, the handlers from inside the border. Adding the edge
        // lets at(40, 25) arrive as 40 and 25 whatever the border's width.
        const double edge = form.box->frameEdgePixels();
        return { x + edge, y + edge };
    }
};

TEST_F(PictureBoxDrop, ADropGivesFilesTextEffectButtonShiftAndTheBoxsPixels)
{
    struct Dropped {
        std::vector<std::string> files;
        std::string text;
        bool hasText = false;
        int32_t effect = 0;
        int16_t button = 0, shift = 0;
        float x = 0, y = 0;
    };
    std::vector<std::string> log;
    Dropped got;
    form.box->OLEDragOver = [&](platform::core::Object&, int32_t&, int16_t&, int16_t&, float&, float&,
                                int16_t& State) { log.push_back("over " + std::to_string(State)); };
    form.box->OLEDragDrop = [&](platform::core::Object& Data, int32_t& Effect, int16_t& Button,
                                int16_t& Shift, float& X, float& Y) {
        log.push_back("drop");
        // A failed ASSERT returns from this handler alone. The cast below, which needs the object
        // to be a DataObject, is then not reached.
        ASSERT_EQ(Data.typeName, "DataObject");
        const auto& data = *std::static_pointer_cast<DataObject>(Data.ptr);
        // The text starts empty and hasText false; GetData on the next line writes the text
        // through its second argument and returns whether there was any.
        got = { data.Files(), {}, false, Effect, Button, Shift, X, Y };
        got.hasText = data.GetData(platform::ui::CF_TEXT, got.text);
    };

    QMimeData mime;
    mime.setData(
        "text/uri-list", "file:///tmp/a.png\r\nhttp://example.invalid/b.png\r\nfile:///tmp/c%20d.png\r\n");
    mime.setText("Hallo Welt");
    QDragEnterEvent refused(at(10, 10).toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget(), &refused);
    EXPECT_FALSE(refused.isAccepted()) << "OLEDropMode 0 takes no drops";
    EXPECT_TRUE(log.empty());

    EXPECT_THROW(form.box->OLEDropMode(2), platform::core::VbError);
    form.box->OLEDropMode(1);
    // With the mode now 1 the same kind of event gets through. Entering already calls OLEDragOver
    // with State 0, which is why the log begins with "over 0".
    QDragEnterEvent enter(at(10, 10).toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget(), &enter);
    // Copy (1) and move (2) are both offered, so the handler reads an Effect of 3. It leaves that
    // value unchanged, and the source is then answered with a copy.
    QDropEvent drop(at(40, 25), Qt::CopyAction | Qt::MoveAction, &mime, Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "a source told of a move may delete the file";
    EXPECT_EQ(log, (std::vector<std::string> { "over 0", "drop" }));
    // Three URIs give two paths: the http entry is left out, and %20 is decoded to a space.
    EXPECT_EQ(got.files, (std::vector<std::string> { "/tmp/a.png", "/tmp/c d.png" })) << "local files only";
    EXPECT_TRUE(got.hasText);
    EXPECT_EQ(got.text, "Hallo Welt");
    EXPECT_EQ(got.effect, 3) << "copy and move offered";
    EXPECT_EQ(got.button, 2);
    EXPECT_EQ(got.shift, 1);
    EXPECT_EQ(got.x, 40);
    EXPECT_EQ(got.y, 25) << "pixels of the box inside its border";

    // What a drop of copy or move answers the source, by the Effect its
    // handler leaves; 0 refuses the drop.
    int answers = 0;
    // An Effect of 2 answers the source with a move. With 0 the drop is not accepted, so there is
    // no action to compare.
    for (const int32_t effect : { 2, 0 }) {
        form.box->OLEDragDrop
            = [&](platform::core::Object&, int32_t& Effect, int16_t&, int16_t&, float&, float&) {
                  ++answers;
                  Effect = effect;
              };
        QDragEnterEvent again(at(1, 1).toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(widget(), &again);
        QDropEvent answered(at(1, 1), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(widget(), &answered);
        EXPECT_EQ(answered.isAccepted(), effect != 0) << effect;
        if (effect != 0) {
            EXPECT_EQ(answered.dropAction(), Qt::MoveAction);
        }
    }
    // Both rounds reached the handler, so the refusal comes from the 0 it left and not from a drop
    // that was never delivered.
    EXPECT_EQ(answers, 2);
}

TEST_F(PictureBoxDrop, AControlDraggedOverAndDroppedNamesItsSource)
{
    std::vector<std::string> log;
    form.box->DragOver = [&](Control& Source, float X, float Y, int16_t State) {
        log.push_back("over " + Source.Name() + " " + std::to_string(Source.Index()) + " "
            + std::to_string(int(X)) + "," + std::to_string(int(Y)) + " " + std::to_string(State));
    };
    form.box->DragDrop = [&](Control& Source, float X, float Y) {
        log.push_back("drop " + Source.Name() + " " + std::to_string(int(X)) + "," + std::to_string(int(Y)));
    };
    const QPointF p = at(12, 7);
    // States 0 and 2 call DragOver with that state, while -1 calls DragDrop. The point includes
    // the border, and both handlers get 12,7 without it.
    form.box->widgetControlDrag(*form.handle, p.x(), p.y(), 0);
    form.box->widgetControlDrag(*form.handle, p.x(), p.y(), 2);
    form.box->widgetControlDrag(*form.handle, p.x(), p.y(), -1);
    EXPECT_EQ(log,
        (std::vector<std::string> { "over Picker 4 12,7 0", "over Picker 4 12,7 2", "drop Picker 12,7" }));
}

} // namespace
