/*
 * Drives the loaded main window as the platform would and checks its hosted user controls and its
 * tray icon record. Properties of a hosted control are read by name through its IDispatch
 * interface, while pointer and click input goes straight into the control's own entry points. Each
 * test calls Load before it looks at a control, and waits where a value changes on a timer.
 */
#include "CaptureRunFixture.h"

#include "platform/core/Convert.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

using platform::core::Variant;
using namespace platform::forms;

namespace {

// Shares the control's object as IUnknown and asks that for IDispatch, so a property can be read
// without the control's concrete type.
platform::ole::Dispatch dispatchOf(UserControl* control)
{
    return platform::ole::Dispatch(platform::ole::ComPtr<platform::ole::IUnknown>::share(control->object())
                                       .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
}

int32_t number(UserControl* control, std::string_view property)
{
    return platform::core::CLng(dispatchOf(control).Get(property));
}

// Geometry in the container's twips.
std::vector<double> placeOf(const Control& control)
{
    return { control.Left(), control.Top(), control.Width(), control.Height() };
}

// Polls rather than reads once, because a timer carries a fade on after the call that began it.
bool opacityReaches(UserControl* button, int32_t opacity)
{
    return capsilo::test::waitFor([&] { return number(button, "Opacity") == opacity; });
}

constexpr int32_t kPngImage = 10;

} // namespace

TEST_F(CaptureRunTest, TheLoadPlacesTheCaptureButtonAndThePreviewAndTheButtonRestsAtHalfOpacity)
{
    main.Load();
    ASSERT_NE(main.PicCapture, nullptr);
    ASSERT_NE(main.DragPanel, nullptr);
    EXPECT_EQ(placeOf(*main.PicCapture), (std::vector<double> { 450, 5940, 1500, 1500 }));
    EXPECT_EQ(placeOf(*main.DragPanel), (std::vector<double> { 5910, 0, 2835, 1875 }));
    EXPECT_EQ(number(main.PicCapture, "ImageType"), kPngImage) << "res/capture.png of the program folder";
    EXPECT_EQ(number(main.PicCapture, "ScaleMethod"), 1);
    EXPECT_EQ(number(main.PicCapture, "HitTest"), 3);
    EXPECT_TRUE(platform::core::CBool(dispatchOf(main.DragPanel).Get("BestFitMode")));
    EXPECT_TRUE(opacityReaches(main.PicCapture, 50));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(CaptureRunTest, ThePointerOverTheCaptureButtonFadesItInAndOutAndAClickStartsACapture)
{
    main.Load();
    main.Show();
    UserControl& button = *main.PicCapture;
    ASSERT_TRUE(opacityReaches(&button, 50));
    ASSERT_TRUE(capsilo::test::waitFor([&] { return button.widget()->isVisible(); }));
    // Each fade takes its first step at once, the others on the window's
    // timer.
    EXPECT_EQ(button.hitTest(50, 50), 3) << "the shutter is opaque";
    // The hit test itself counts as the pointer's entry or exit: from the resting 50 the first
    // step gives 60, and the step on leaving takes it back to 50.
    EXPECT_EQ(number(&button, "Opacity"), 60) << "entering fades towards 100";
    EXPECT_EQ(button.hitTest(1, 1), 0) << "the corner is transparent";
    EXPECT_EQ(number(&button, "Opacity"), 50) << "leaving fades back to 50";

    recordSources();
    current.Quelle = 7;
    current.ShowCounter = 0;
    current.CapDelay = 0;
    button.hitTest(50, 50);
    button.widgetMouse(Control::MouseAction::Down, 1, 0, 50, 50);
    button.widgetMouse(Control::MouseAction::Up, 1, 0, 50, 50);
    button.widgetClick();
    ASSERT_TRUE(main.tmrCapture->Enabled()) << "the profile's capture starts as the hot key starts it";
    main.tmrCapture->TimerEvent();
    EXPECT_EQ(ran, std::vector<int16_t> { 7 });
}

TEST_F(CaptureRunTest, TheTrayRecordNamesTheHiddenPictureBoxAndOnlyALeftClickShowsTheWindow)
{
    main.Load();
    const NOTIFYICONDATA& data = main.TrayIconData;
    ASSERT_NE(main.PicTray, nullptr);
    EXPECT_FALSE(main.PicTray->Visible());
    EXPECT_EQ(data.hWnd, main.PicTray->hWnd());
    EXPECT_NE(data.hWnd, 0u);
    EXPECT_EQ(data.uID, 2u);
    // 7 is 1 + 2 + 4, the flags for a callback message, an icon and a tip.
    EXPECT_EQ(data.uFlags, 7u);
    EXPECT_EQ(data.uCallbackMessage, 512u);
    EXPECT_NE(data.hIcon, 0u);
    // The tip has a fixed length of 128 characters, so only its start is compared.
    EXPECT_TRUE(data.szTip.starts_with("Capsilo 3 SE (Version 3.0.22)\nMakro: ")) << data.szTip;
    EXPECT_EQ(data.szTip.size(), 128u);

    struct TrayCase {
        const char* shows;
        float x;
        bool shown;
    };
    // The message number arrives as the x of a mouse move, at 15 twips to the pixel: 513 * 15 + 7
    // is 7702, and 7702 / 15 is 513.47, which rounds to 513.
    const TrayCase cases[] = {
        { "a move", 512 * 15, false },
        { "the right button", 517 * 15, false },
        { "a double click", 515 * 15, false },
        { "the left button", 513 * 15, true },
        { "rounded to the nearest message", 513 * 15 + 7, true },
    };
    for (const TrayCase& c : cases) {
        main.Hide();
        // The right button's tray menu waits for a choice: none is made.
        if (c.x == 517 * 15)
            QTimer::singleShot(0, [] {
                if (QWidget* menu = QApplication::activePopupWidget())
                    menu->close();
            });
        main.PicTray->MouseMove(0, 0, c.x, 0);
        EXPECT_EQ(main.Visible(), c.shown) << c.shows;
        EXPECT_EQ(main.WindowState(), vbNormal) << c.shows;
    }
    main.PicTray->MouseMove(0, 0, 513 * 15, 0);
    EXPECT_TRUE(main.Visible()) << "a shown window stays shown";
}
