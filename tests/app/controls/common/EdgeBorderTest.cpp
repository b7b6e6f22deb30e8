/*
 * Checks how ModRuler::SetEdgeBorder turns an edge style into window style bits, a smaller client
 * area and painted edge pixels, and how the frame painting and window properties of the platform
 * layer behave beneath it. The fixture's form carries one picture box, which most tests change and
 * then read back through its style bits, client rectangle and shown pixels. What the edge needs to
 * remember stays on the window itself, in the properties SED_BORDERS and SED_OLDPROC, so the last
 * test covers the property store on its own.
 */
#include "app/controls/common/ModRuler.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/WindowProperties.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ShownPixels.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::forms::PictureBox;

namespace {

class EdgeHost : public platform::forms::Form {
public:
    EdgeHost()
        : Form("EdgeHost")
    {
    }
    PictureBox* Picture2 = nullptr;

protected:
    void createControls() override
    {
        Picture2 = &add<PictureBox>("Picture2");
        // Positions and sizes are in twips, 15 to the pixel: 600 by 300 gives 40 by 20 pixels,
        // with (39, 19) as the last one.
        Picture2->Move(0, 0, 40 * 15, 20 * 15);
    }
};

using EdgeBorder = capsilo::test::LoadedFormTest<EdgeHost>;

constexpr uint32_t kLight = 0xC8D0D4; // COLORREF of RGB(212, 208, 200)
// These three are greys, so they read the same in either byte order; kLight does not.
constexpr uint32_t kHighlight = 0xFFFFFF;
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kDark = 0x404040;

} // namespace

TEST_F(EdgeBorder, StylesSetTheirEdgeShrinkTheClientAreaAndPaintTheWholeWindow)
{
    struct Case {
        const char* name;
        int32_t style;
        int32_t exStyle; // of the three edge bits
        int edge;
        // inner is compared only where the edge is two pixels wide, so the thin styles leave it 0.
        uint32_t outer, inner, bottomRight;
    };
    const Case cases[] = {
        { "sunken", 1, WS_EX_CLIENTEDGE, 2, kShadow, kDark, kHighlight },
        { "thin sunken", 2, WS_EX_STATICEDGE, 1, kShadow, 0, kHighlight },
        { "raised", 3, WS_EX_CLIENTEDGE, 2, kLight, kHighlight, kDark },
        { "thin raised", 4, WS_EX_STATICEDGE, 1, kHighlight, 0, kShadow },
        { "bump", 5, WS_EX_CLIENTEDGE, 2, kLight, kDark, kDark },
        { "etched", 6, WS_EX_CLIENTEDGE, 2, kShadow, kHighlight, kHighlight },
        { "none", 0, 0, 0, 0, 0, 0 },
        { "unknown styles strip the edge", 9, 0, 0, 0, 0, 0 },
    };
    const Hwnd hwnd = form.Picture2->hWnd();
    // The loop starts with both border bits set, and the unrelated bit 0x1 shows that
    // SetEdgeBorder removes just the borders.
    SetWindowLong(hwnd, GWL_STYLE, WS_BORDER | WS_THICKFRAME | 0x1);
    for (const Case& c : cases) {
        // WS_EX_WINDOWEDGE comes back in each pass and the previous case's edge bit is still
        // there, so each style must clear old bits as well as set its own.
        SetWindowLong(hwnd, GWL_EXSTYLE, ownWindowLong(hwnd, GWL_EXSTYLE) | WS_EX_WINDOWEDGE);
        EXPECT_TRUE(ModRuler::SetEdgeBorder(hwnd, c.style)) << c.name;
        EXPECT_EQ(ownWindowLong(hwnd, GWL_STYLE), 0x1) << c.name;
        EXPECT_EQ(ownWindowLong(hwnd, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE),
            c.exStyle)
            << c.name;
        EXPECT_EQ(GetProp(hwnd, "SED_BORDERS"), c.style) << c.name;
        RECT client;
        ASSERT_TRUE(ownClientRect(hwnd, &client));
        // The edge is taken from both sides: a width of 2 leaves 36 by 16, a width of 1 leaves 38
        // by 18.
        EXPECT_EQ(client.right, 40 - 2 * c.edge) << c.name;
        EXPECT_EQ(client.bottom, 20 - 2 * c.edge) << c.name;
        if (c.edge == 0)
            continue;
        QWidget& shown = *form.Picture2->widget();
        EXPECT_EQ(capsilo::test::shownPixel(shown, 0, 5), c.outer) << c.name;
        EXPECT_EQ(capsilo::test::shownPixel(shown, 39, 19), c.bottomRight) << c.name;
        if (c.edge == 2) {
            EXPECT_EQ(capsilo::test::shownPixel(shown, 1, 5), c.inner) << c.name;
        }
    }
}

TEST_F(EdgeBorder, TheEdgeProcedureIsInstalledOnceAndRepaintsOnResizing)
{
    form.Show();
    const Hwnd hwnd = form.Picture2->hWnd();
    ModRuler::SetEdgeBorder(hwnd, 1);
    // SED_OLDPROC holds the id of the installed hook. A second call must remove the first hook
    // before adding its own, which is why unhooking the first id fails below.
    const auto first = static_cast<HookId>(GetProp(hwnd, "SED_OLDPROC"));
    ModRuler::SetEdgeBorder(hwnd, 2);
    const auto second = static_cast<HookId>(GetProp(hwnd, "SED_OLDPROC"));
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_FALSE(UnhookMessage(first)) << "the first edge procedure was put back";

    int paints = 0;
    HookMessage(hwnd, WM_NCPAINT, HookTime::Before,
        [&](bool, bool&, LRESULT&, Hwnd, uint32_t, WPARAM, LPARAM) { ++paints; });
    form.Picture2->Move(0, 0, 60 * 15, 30 * 15);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(capsilo::test::shownPixel(*form.Picture2->widget(), 59, 29), kHighlight)
        << "the edge follows the new size";
    // Style 2 is a thin one, and resizing must not widen its edge.
    EXPECT_EQ(nonClientEdge(hwnd), 1);
}

TEST_F(EdgeBorder, ClientEdgesWithoutAnEdgeProcedureDrawTheStandardEdgeWhenTheFrameChanges)
{
    const Hwnd hwnd = form.Picture2->hWnd();
    // The bits are set directly, without SetEdgeBorder, so no SED_ hook paints here.
    SetWindowLong(hwnd, GWL_EXSTYLE, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    RECT client;
    ownClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 40) << "nothing changes before SWP_FRAMECHANGED";
    int paints = 0;
    HookMessage(hwnd, WM_NCPAINT, HookTime::After,
        [&](bool, bool&, LRESULT&, Hwnd, uint32_t, WPARAM, LPARAM) { ++paints; });
    // The flags make the zero position, size and order count for nothing; the call only has the
    // frame worked out again.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    ownClientRect(hwnd, &client);
    // The static edge takes one pixel and the client edge two, so 3 go on each side: 40 - 6 = 34
    // and 20 - 6 = 14.
    EXPECT_EQ(client.right, 34);
    EXPECT_EQ(client.bottom, 14);
    EXPECT_EQ(paints, 1);
    QWidget& shown = *form.Picture2->widget();
    EXPECT_EQ(capsilo::test::shownPixel(shown, 0, 5), kShadow) << "the static edge outside";
    EXPECT_EQ(capsilo::test::shownPixel(shown, 1, 5), kShadow) << "the client edge inside it";
    EXPECT_EQ(capsilo::test::shownPixel(shown, 2, 5), kDark);
}

TEST_F(EdgeBorder, WindowPropertiesLastAsLongAsTheirWindow)
{
    const Hwnd hwnd = form.Picture2->hWnd();
    EXPECT_TRUE(SetProp(hwnd, "Sed_Test", 42));
    EXPECT_EQ(GetProp(hwnd, "SED_TEST"), 42) << "names ignore case";
    EXPECT_TRUE(SetProp(hwnd, "SED_TEST", 43));
    EXPECT_EQ(GetProp(hwnd, "sed_test"), 43);
    EXPECT_EQ(GetProp(hwnd, "OTHER"), 0);
    EXPECT_EQ(RemoveProp(hwnd, "SED_TEST"), 43);
    EXPECT_EQ(GetProp(hwnd, "SED_TEST"), 0);
    // A missing property reads as 0, just like a stored 0, so callers cannot tell the two apart.
    EXPECT_EQ(RemoveProp(hwnd, "SED_TEST"), 0);
    EXPECT_FALSE(SetProp(0, "SED_TEST", 1));

    const Hwnd raw = CreateWindowEx(0, "PropTest", "", 0, 0, 0, 10, 10);
    SetProp(raw, "KEPT", 7);
    DestroyWindow(raw);
    EXPECT_EQ(GetProp(raw, "KEPT"), 0) << "the window's end removes its properties";
}
