// The program's window capture with the picker on, as the capture run calls
// it: Escape on the picker leaves no capture and the last pick as it was; a
// release captures the window under the pointer.
#include "app/mainwindow/CapsiloProgram.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/PictureBox.h"
#include "tests/app/capture/x11/CaptureX11Fixture.h"
#include "tests/support/GuiTest.h"

#include <QTimer>

// Last: the macros of Xlib would take the names of the headers above.
#include "tests/app/capture/object/x11/InputHeld.h"

namespace capturex11 {

namespace {

using namespace platform::desktop;

class PickerRunOnX11 : public CaptureOnX11 {
protected:
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        program.mainWindow.Load();
        program.settings.SelectWindow = 1;
        program.makros.CurrentMakro->Quelle = 4;
        program.makros.CurrentMakro->CapMouse = 0;
        runCommand("xdotool mousemove 600 500");
        stillScreen();
    }
    void TearDown() override
    {
        program.windowPicker.Unload();
        program.mainWindow.Unload();
        capsilo::test::flushDeletes();
    }

    // One capture of the run; the xdotool commands go once the picker
    // holds the pointer and the keys. The buffer's picture.
    Shot capture(const std::string& xdotool)
    {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            FrmSelectWindow& picker = program.windowPicker;
            if (!picker.Loaded() || !picker.Visible() || !inputHeld())
                return;
            poll.stop();
            runCommand("xdotool " + xdotool);
        });
        poll.start();
        program.mainWindow.CaptureIt();
        EXPECT_FALSE(poll.isActive()) << "the picker never showed";
        EXPECT_FALSE(program.windowPicker.Loaded());
        return shotOf(program.mainWindow.CapturedPic->Picture());
    }

    CapsiloProgram program;
};

TEST_F(PickerRunOnX11, EscapeCapturesNothingAndAReleaseTheWindowUnderThePointer)
{
    const HWND logo = peers->at(Logo).window;
    RECT frame;
    ASSERT_TRUE(GetWindowRect(logo, &frame));
    const int x = (frame.left + frame.right) / 2, y = (frame.top + frame.bottom) / 2;
    const Shot shot
        = capture("mousemove 600 300 mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    EXPECT_EQ(program.mainWindow.State.CaptureOK, -1);
    const HWND picked = program.mainWindow.State.WindowCapHWND;
    ASSERT_NE(picked, 0u);
    EXPECT_TRUE(picked == logo || GetParent(picked) == logo);
    RECT r;
    GetWindowRect(picked, &r);
    EXPECT_EQ(shot.width, r.right - r.left);
    EXPECT_EQ(shot.height, r.bottom - r.top);

    // The run goes on to effects and outputs only with CaptureOK.
    capture("key Escape");
    EXPECT_EQ(program.mainWindow.State.CaptureOK, 0) << "no capture";
    EXPECT_EQ(program.mainWindow.State.WindowCapHWND, picked) << "the last pick stays";
}

} // namespace

} // namespace capturex11
