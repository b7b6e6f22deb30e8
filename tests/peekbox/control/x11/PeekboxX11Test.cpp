/*
 * Shows a picture control on a real X display and judges it by what reaches the screen, the
 * clipboard and the scroll position. A global environment opens the display session, and the
 * fixture puts up one form that the cases share, so a case that turns on best fit or zoom sets it
 * back at its end. Each case imports a generated picture, grabs the control's area from the root
 * window and checks single pixels or a PSNR. The coordinates rest on a client area of 320 x 240
 * with the picture centred in it.
 */
#include "platform/ui/Application.h"
#include "tests/peekbox/control/PeekboxHost.h"
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using namespace PeekboxIds;
using capsilo::test::runCommand;

namespace {

class Display : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("1024x768x24");
        ui::ensureApplication();
    }
    void TearDown() override { session.reset(); }
    static inline std::unique_ptr<capsilo::test::X11Session> session;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Display);

// One form on the display for every case: each imports its own picture.
class PeekboxX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = new capsilo::test::PeekboxHost;
        host->form.Show();
        QWidget* w = host->form.viewer->widget();
        // Visibility alone says nothing about the window manager, so the wait also asks for a
        // window in _NET_CLIENT_LIST; screen positions taken before that could still change.
        ASSERT_TRUE(capsilo::test::waitFor([&] {
            return w->isVisible()
                && runCommand("xprop -root _NET_CLIENT_LIST").find("window id") != std::string::npos;
        }));
        capsilo::test::settle(300);
    }
    static void TearDownTestSuite()
    {
        // The form goes first, and its pending deletions run while the host still exists.
        host->form.Unload();
        capsilo::test::flushDeletes();
        delete host;
        host = nullptr;
    }
    capsilo::test::PeekboxHost& h() { return *host; }
    // Where the control's client area lies on the screen.
    QPoint origin() { return host->form.viewer->widget()->mapToGlobal(QPoint(0, 0)); }
    // The control's area of the screen, w x h pixels from (x, y) of it.
    std::string screen(const std::string& name, int x = 0, int y = 0, int w = 320, int h = 240)
    {
        capsilo::test::settle(150);
        const QPoint at = origin() + QPoint(x, y);
        const std::string path = (host->dir / name).string();
        int code = -1;
        // +repage drops the crop's offset from the file, so that pixel coordinates in it start at
        // 0, 0.
        runCommand("import -window root -crop " + std::to_string(w) + "x" + std::to_string(h) + "+"
                + std::to_string(at.x()) + "+" + std::to_string(at.y()) + " +repage " + path + " 2>&1",
            &code);
        EXPECT_EQ(code, 0);
        return path;
    }
    // ImageMagick's PSNR of two pictures in dB ("inf" for equal ones).
    static double psnr(const std::string& a, const std::string& b)
    {
        // compare prints the metric to stderr, hence the redirect. Equal pictures give 1000, so a
        // limit of 1000 asks for equality, and an error text without a leading number becomes 0
        // and fails the limits used here.
        const std::string out = runCommand("compare -metric PSNR " + a + " " + b + " null: 2>&1");
        return out.rfind("inf", 0) == 0 ? 1000 : std::atof(out.c_str());
    }
    static std::string pixel(const std::string& path, int x, int y)
    {
        return runCommand("convert " + path + " -format '%[pixel:p{" + std::to_string(x) + ","
            + std::to_string(y) + "}]' info:");
    }

    static inline capsilo::test::PeekboxHost* host = nullptr;
};

TEST_F(PeekboxX11, TransparentPixelsShowTheBackColour)
{
    h().box().Let(kBackColor, int32_t(0x0000FF00));
    h().box().Let(kBestFitMode, false);
    ASSERT_TRUE(
        h().import(h().picture("half.png", "-size 60x40 xc:none -fill red -draw 'rectangle 0,0 29,39'")));
    const std::string shot = screen("half-shown.png");
    runCommand("cp " + shot + " " CAPSILO_SCREENSHOT_DIR "/peekbox_x11.png");
    // The picture lies at (130, 100)-(190, 140).
    EXPECT_EQ(pixel(shot, 140, 120), "srgb(255,0,0)");
    // Column 175 - 130 = 45 of the picture lies right of the red columns 0 to 29; (10, 10) is
    // outside the picture.
    EXPECT_EQ(pixel(shot, 175, 120), "srgb(0,255,0)") << "the back colour under transparent pixels";
    EXPECT_EQ(pixel(shot, 10, 10), "srgb(0,255,0)");

    // The clipboard gets the frame as shown, at the buffer's size.
    h().box().Call(kCopyImage);
    const std::string copied = (h().dir / "copied.png").string();
    // xclip asks this process for the picture, so it runs as a child while waitFor keeps polling;
    // a blocking call would leave its request unanswered.
    capsilo::test::ChildProcess xclip(
        { "sh", "-c", "xclip -selection clipboard -t image/png -o > " + copied });
    ASSERT_TRUE(capsilo::test::waitFor([&] { return xclip.endsWithin(std::chrono::milliseconds(0)); }));
    EXPECT_EQ(runCommand("identify -format %wx%h " + copied), "60x40");
    EXPECT_GE(psnr(copied, screen("half-frame.png", 130, 100, 60, 40)), 1000);
}

TEST_F(PeekboxX11, BestFitIsCloseToAResizedPicture)
{
    h().box().Let(kBestFitMode, true);
    // 960 x 720 has the shape of the client area, so the fitted picture fills it without a border.
    const std::string smooth = h().picture("smooth.png", "-size 960x720 gradient:navy-orange -swirl 120");
    ASSERT_TRUE(h().import(smooth));
    const std::string reference = (h().dir / "reference.png").string();
    runCommand("convert " + smooth + " -resize 320x240 " + reference);
    const std::string shot = screen("fit-shown.png");
    runCommand("cp " + shot + " " CAPSILO_SCREENSHOT_DIR "/peekbox_x11_fit.png");
    EXPECT_GE(psnr(shot, reference), 35.0);
    h().box().Let(kBestFitMode, false);
}

TEST_F(PeekboxX11, ZoomTwoDoublesWholePixels)
{
    const std::string noise = h().picture("noise.png", "-size 60x40 xc: +noise Random -depth 8");
    ASSERT_TRUE(h().import(noise));
    h().box().Let(kZoom, 2);
    h().box().Call(kRefresh);
    // 120 x 80 at (100, 80).
    const std::string reference = (h().dir / "doubled.png").string();
    // -scale repeats pixels without blending. The 60 x 40 picture becomes 120 x 80, and (320 -
    // 120) / 2 = 100, (240 - 80) / 2 = 80.
    runCommand("convert " + noise + " -scale 200% " + reference);
    EXPECT_GE(psnr(screen("zoom-shown.png", 100, 80, 120, 80), reference), 1000);
    h().box().Let(kZoom, 1);
}

TEST_F(PeekboxX11, DraggingRightMovesThePictureRight)
{
    // A wide picture, its left half red and right half blue: the view opens
    // on the middle, where the colours meet.
    ASSERT_TRUE(h().import(
        h().picture("wide.png", "-size 1000x240 xc:red -fill blue -draw 'rectangle 500,0 999,239'")));
    // (1000 - 320) / 2 = 340, so picture column 500 appears at 500 - 340 = 160, between the two
    // samples below.
    ASSERT_EQ(h().get(kScrollHPos), 340);
    EXPECT_EQ(pixel(screen("before.png"), 159, 120), "srgb(255,0,0)");
    EXPECT_EQ(pixel(screen("before2.png"), 161, 120), "srgb(0,0,255)");

    const QPoint at = origin() + QPoint(100, 120);
    const auto xy = [](QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); };
    // Both moves count from the press point, so the drag is 40 pixels in all, not 55.
    runCommand("xdotool mousemove " + xy(at) + " mousedown 1 mousemove " + xy(at + QPoint(15, 0))
        + " mousemove " + xy(at + QPoint(40, 0)) + " mouseup 1");
    // The drag scrolls back by its length, 340 - 40 = 300, which puts the border at 500 - 300 =
    // 200. The events arrive through the X server, hence the wait.
    EXPECT_TRUE(capsilo::test::waitFor([&] { return h().get(kScrollHPos) == 300; })) << h().get(kScrollHPos);
    const std::string after = screen("after.png");
    EXPECT_EQ(pixel(after, 199, 120), "srgb(255,0,0)") << "the border moved 40 pixels to the right";
    EXPECT_EQ(pixel(after, 201, 120), "srgb(0,0,255)");
}

} // namespace
