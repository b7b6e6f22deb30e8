/*
 * Sends Qt mouse and key events to the widgets of a loaded form and checks what the form's
 * handlers are told. The fixtures load Pad or Answer, whose createControls fills the control
 * pointers that the tests go through. press and type build the events and deliver them with
 * sendEvent, which returns after the widget has handled them, so results are checked without
 * waiting. Handlers write into locals of the test or into the form's own list of clicks.
 */
#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/ui/internal/KeyCodes.h"
#include "tests/support/GuiTest.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform::forms;

namespace {

class Pad : public Form {
public:
    Pad()
        : Form("Pad")
    {
    }
    Label* label = nullptr;
    PictureBox* box = nullptr;
    TextBox* text = nullptr;

protected:
    void createControls() override
    {
        label = &add<Label>("LTitle");
        label->Move(150, 150, 1500, 300);
        box = &add<PictureBox>("PicTray");
        box->Move(1500, 150, 1500, 1500);
        // The label keeps the twips of the form while the box counts in pixels, so one test can
        // tell the two units apart.
        box->ScaleMode(vbPixels);
        text = &add<TextBox>("THotkey");
        text->Move(150, 1800, 1500, 300);
    }
};

using InputEvents = capsilo::test::LoadedFormTest<Pad>;

// A dialog of standard command buttons: OK the default, Abbrechen the
// cancel button.
class Answer : public Form {
public:
    Answer()
        : Form("Answer")
    {
    }
    TextBox* text = nullptr;
    CommandButton* ok = nullptr;
    CommandButton* cancel = nullptr;
    // Keeps the clicks in the order they came, which shows both which button ran and how often.
    std::vector<std::string> clicks;

protected:
    void createControls() override
    {
        text = &add<TextBox>("TName");
        text->Move(150, 150, 1500, 300);
        ok = &add<CommandButton>("btnOK");
        ok->Move(150, 600, 1200, 400);
        cancel = &add<CommandButton>("btnCancel");
        cancel->Move(1500, 600, 1200, 400);
        ok->Default(true);
        cancel->Cancel(true);
        ok->Click = [this] { clicks.push_back("OK"); };
        cancel->Click = [this] { clicks.push_back("Abbrechen"); };
    }
};

using CommandButtonKeys = capsilo::test::LoadedFormTest<Answer>;

void press(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // The buttons argument is the state after the event: a press includes the button just pressed,
    // a release no longer does.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
    QCoreApplication::sendEvent(w, &e);
}

void type(QWidget* w, Qt::Key key, const QString& text)
{
    // sendEvent hands the event to w itself, so the widget need not have the keyboard focus to
    // receive it.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &up);
}

} // namespace

TEST_F(InputEvents, MouseEventsCarryVbsButtonShiftAndPositionInTheControlsUnits)
{
    struct Seen {
        int16_t button, shift;
        float x, y;
    };
    std::vector<Seen> label, box;
    int clicks = 0;
    form.label->MouseDown = [&](int16_t b, int16_t s, float x, float y) { label.push_back({ b, s, x, y }); };
    form.label->Click = [&] { ++clicks; };
    form.box->MouseUp = [&](int16_t b, int16_t s, float x, float y) { box.push_back({ b, s, x, y }); };
    // The right button goes first. Its press reaches MouseDown, but the pair must not count as a
    // click, so the final count of 1 belongs to the left button.
    press(form.label->widget(), QEvent::MouseButtonPress, { 4, 6 }, Qt::RightButton,
        Qt::ControlModifier | Qt::ShiftModifier);
    press(form.label->widget(), QEvent::MouseButtonRelease, { 4, 6 }, Qt::RightButton, Qt::NoModifier);
    press(form.label->widget(), QEvent::MouseButtonPress, { 4, 6 }, Qt::LeftButton, Qt::NoModifier);
    press(form.label->widget(), QEvent::MouseButtonRelease, { 4, 6 }, Qt::LeftButton, Qt::NoModifier);
    press(form.box->widget(), QEvent::MouseButtonPress, { 9, 3 }, Qt::MiddleButton, Qt::AltModifier);
    press(form.box->widget(), QEvent::MouseButtonRelease, { 9, 3 }, Qt::MiddleButton, Qt::AltModifier);
    ASSERT_EQ(label.size(), 2u);
    EXPECT_EQ(label[0].button, vbRightButton);
    EXPECT_EQ(label[0].shift, vbShiftMask | vbCtrlMask);
    // 4 pixels at 15 twips each are 60, and 6 pixels are 90.
    EXPECT_EQ(label[0].x, 60.f) << "twips of the form";
    EXPECT_EQ(label[0].y, 90.f);
    EXPECT_EQ(clicks, 1) << "only the left button clicks";
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].button, vbMiddleButton);
    EXPECT_EQ(box[0].shift, vbAltMask);
    EXPECT_EQ(box[0].x, 9.f) << "the picture box's own pixels";
}

TEST_F(InputEvents, KeyHandlersSeeVirtualKeysAndCanDropOrChangeACharacter)
{
    std::vector<int16_t> codes;
    form.text->KeyDown = [&](int16_t& code, int16_t) { codes.push_back(code); };
    // ascii is a reference: 0 drops the character and another value replaces it. 'a' is 97, so 97
    // - 97 + 65 gives 65, 'A'.
    form.text->KeyPress = [](int16_t& ascii) {
        if (ascii == '1')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii = static_cast<int16_t>(ascii - 'a' + 'A');
    };
    QWidget* w = form.text->widget();
    type(w, Qt::Key_A, "a");
    type(w, Qt::Key_1, "1");
    type(w, Qt::Key_F5, "");
    type(w, Qt::Key_B, "b");
    EXPECT_EQ(form.text->Text(), "AB");
    // KeyDown is told of each key whatever KeyPress does with the character: the dropped 1 is
    // listed as 49, and F5, which carries no text, still gives a code.
    EXPECT_EQ(codes, (std::vector<int16_t> { 65, 49, platform::ui::VK_F1 + 4, 66 }));
}

TEST_F(CommandButtonKeys, EscapeClicksTheCancelButtonAndEnterTheDefaultOneFromAField)
{
    QWidget* field = form.text->widget();
    // The key goes to the text field, yet the button with Cancel set answers it. Return does the
    // same for the one with Default set.
    type(field, Qt::Key_Escape, "\x1b");
    EXPECT_EQ(form.clicks, (std::vector<std::string> { "Abbrechen" }));
    type(field, Qt::Key_Return, "\r");
    EXPECT_EQ(form.clicks, (std::vector<std::string> { "Abbrechen", "OK" }));

    // A cancel button that cannot be used takes nothing.
    form.clicks.clear();
    // Each Escape meets one obstacle alone: first a button that is disabled but visible, then one
    // that is enabled again but hidden.
    form.cancel->Enabled(false);
    type(field, Qt::Key_Escape, "\x1b");
    form.cancel->Enabled(true);
    form.cancel->Visible(false);
    type(field, Qt::Key_Escape, "\x1b");
    EXPECT_TRUE(form.clicks.empty());
}
