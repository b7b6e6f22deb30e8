// The clipboard outputs as another program reads them: xclip plays it.
#include "app/delivery/DeliveryState.h"
#include "app/delivery/ModZiele.h"
#include "app/delivery/OfficePrograms.h"
#include "app/dialogs/SlideDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/ole/SavePicture.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/Application.h"
#include "tests/support/ClipboardPeer.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using capsilo::test::ChildProcess;
using capsilo::test::runAlongside;
using capsilo::test::runCommand;
using capsilo::test::TempDir;

// The variable exists only so that its initializer runs before the tests start, as an environment
// must be registered by then. GoogleTest takes ownership of the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new capsilo::test::ClipboardDesktop);

// A capture buffer as the main window holds it.
class Buffer : public platform::forms::Form, public CaptureBuffer {
public:
    Buffer()
        : Form("Buffer")
    {
    }
    platform::ole::Picture CapturedPicture() const override { return Pic->Picture(); }
    platform::forms::PictureBox* Pic = nullptr;

protected:
    void createControls() override
    {
        Pic = &Controls().make<platform::forms::PictureBox>({ this, this, "Pic", -1 });
        Pic->AutoRedraw(true);
        Pic->ScaleMode(platform::forms::vbPixels);
        Pic->BorderStyle(0);
        // 15 twips make a pixel, so the box is 40 by 30 pixels, exactly the size of the bitmap the
        // test puts in.
        Pic->Move(0, 0, 40 * 15, 30 * 15);
    }
};

// Answers that no slide is selected or chosen, so the presentation output can run without a dialog
// on the screen.
class NoSlides : public SlideDialog {
public:
    void Show(int32_t, int16_t&, std::function<void(int32_t)>) override { }
    bool SlideSelection() const override { return false; }
    bool Chosen() const override { return false; }
};

// The clipboard's PNG against the picture, pixel for pixel (ImageMagick).
std::string differingPixels(const TempDir& dir, const platform::ole::Picture& expected)
{
    const std::string png = (dir / "clipboard.png").string();
    // The test's own process owns the clipboard and has to answer while xclip asks for the data,
    // so the command runs beside it.
    if (runAlongside("xclip -selection clipboard -t image/png -o > '" + png + "'") != 0)
        return "no PNG";
    const std::string bmp = (dir / "expected.bmp").string();
    platform::ole::SavePicture(expected, bmp);
    // The count of differing pixels goes to stderr, hence the redirection; "null:" throws the
    // difference image away. "0" means that the two are equal.
    return runCommand("compare -metric AE '" + png + "' '" + bmp + "' null: 2>&1");
}

} // namespace

TEST(ClipboardOutputX11, TheClipboardGetsTheBuffersImageAndThePresentationOutputItsPicture)
{
    const TempDir dir;
    Buffer form;
    form.Load();
    const auto picture = std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(40, 30, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; }), 0,
        true);
    form.Pic->Picture(picture);
    // The green line is in Image but not in Picture, so the two differ along row 10 and neither
    // check below can pass with the other's content.
    form.Pic->Line(0, 10, 40, 10, 0x00FF00);
    const platform::ole::Picture image = form.Pic->Image();
    ASSERT_TRUE(platform::ole::hasPicture(image));
    ASSERT_EQ(image->pixelWidth(), 40);

    ASSERT_TRUE(ModZiele::SendToClipboard(image));
    // Asks for the list of offered formats first; -x demands a whole line, so a longer type name
    // does not count.
    EXPECT_EQ(runAlongside("xclip -selection clipboard -t TARGETS -o | grep -qx image/png"), 0);
    EXPECT_EQ(differingPixels(dir, image), "0") << "with the line drawn after the picture";

    DeliveryState state;
    NoSlides slides;
    OfficePrograms(state, slides, form).SendToPowerPoint(nullptr);
    // This also shows that the second output replaced what the first had left on the clipboard.
    EXPECT_EQ(differingPixels(dir, picture), "0") << "the picture, without the line";
}
