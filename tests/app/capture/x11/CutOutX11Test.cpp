/*
 * Checks how the area outside a window's shape is cut. The cut is painted into a hidden picture
 * box as large as the window's frame, cutOut collects the key-coloured pixels from it, and the
 * tests probe points worked out from the client's place in the frame. A shaped client must lose
 * its corners, and an unshaped one must lose nothing.
 */
#include "CaptureX11Fixture.h"

#include "app/capture/ModRegions.h"
#include "app/imaging/KeyColor.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/DibBits.h"
#include "tests/support/GuiTest.h"

namespace capturex11 {

namespace {

using namespace platform::desktop;

// A form with just the picture box that receives the cut. The box has no border, so its client can
// match the frame pixel for pixel, and its black ground keeps untouched pixels apart from the key
// colour.
class CutOutTarget : public platform::forms::Form {
public:
    CutOutTarget()
        : Form("CutOutTarget")
    {
    }
    platform::forms::PictureBox* Target = nullptr;

protected:
    void createControls() override
    {
        Target = &add<platform::forms::PictureBox>("Target");
        Target->Visible(false);
        Target->BorderStyle(0);
        Target->BackColor(0x000000);
    }
};

class CutOutOnX11 : public CaptureOnX11 {
protected:
    void SetUp() override { form.Load(); }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // Where the window's client lies in its frame, and the key-coloured
    // pixels of the cut.
    struct Cut {
        POINT client;
        std::vector<POINT> keyed;
    };
    Cut cutOut(HWND window)
    {
        platform::forms::PictureBox& box = *form.Target;
        ModRegions::FillOutsideWindowRegion(window, box);
        RECT frame;
        GetWindowRect(window, &frame);
        // The scan below takes box pixel (0, 0) for the frame's top left corner, so the sizes have
        // to agree.
        EXPECT_EQ(box.clientWidthPixels(), frame.right - frame.left);
        EXPECT_EQ(box.clientHeightPixels(), frame.bottom - frame.top);
        Cut cut;
        ClientToScreen(window, &cut.client);
        // Turns the screen position into an offset within the frame: a client at (705, 45) in a
        // frame at (700, 20) gives (5, 25).
        cut.client.x -= frame.left;
        cut.client.y -= frame.top;
        for (int y = 0; y < box.clientHeightPixels(); ++y)
            for (int x = 0; x < box.clientWidthPixels(); ++x)
                if (platform::gdi::GetPixel(box.hDC(), x, y) == static_cast<uint32_t>(KeyColor))
                    cut.keyed.push_back({ x, y });
        return cut;
    }
    bool keyed(const Cut& cut, int x, int y)
    {
        for (const POINT& p : cut.keyed)
            if (p.x == x && p.y == y)
                return true;
        return false;
    }

    CutOutTarget form;
};

TEST_F(CutOutOnX11, AShapedClientIsCutToTheTitleBarAndItsShape)
{
    const HWND eyes = (*peers)[Eyes].window;
    const Cut cut = cutOut(eyes);
    // The title bar is probed at half this height; at 0 that point would fall into the client
    // instead.
    ASSERT_GT(cut.client.y, 0) << "no title bar";
    RECT client;
    GetClientRect(eyes, &client);
    // The title bar stays; the client's corners lie outside both eyes, their
    // middles inside.
    EXPECT_FALSE(keyed(cut, cut.client.x + client.right / 2, cut.client.y / 2));
    // For a client of 150x100 the corner probes are (1, 1) and (148, 98), and the eyes are probed
    // at (37, 50) and (112, 50), all counted from the client's corner.
    EXPECT_TRUE(keyed(cut, cut.client.x + 1, cut.client.y + 1));
    EXPECT_TRUE(keyed(cut, cut.client.x + client.right - 2, cut.client.y + client.bottom - 2));
    EXPECT_FALSE(keyed(cut, cut.client.x + client.right / 4, cut.client.y + client.bottom / 2));
    EXPECT_FALSE(keyed(cut, cut.client.x + client.right * 3 / 4, cut.client.y + client.bottom / 2));
}

// The counterpart to the shaped case: a plain rectangular window must come through without a
// single keyed pixel.
TEST_F(CutOutOnX11, AnUnshapedClientKeepsItsWholeFrame)
{
    const Cut cut = cutOut((*peers)[Term].window);
    EXPECT_GT(cut.client.y, 0);
    EXPECT_TRUE(cut.keyed.empty()) << cut.keyed.size() << " pixels cut";
}

} // namespace

} // namespace capturex11
