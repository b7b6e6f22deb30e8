// The window calls for the program's own windows and for other programs'.
#include "DesktopFixture.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Regions.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"

#include <vector>

using namespace platform::desktop;

namespace {

// A borderless form at (600, 400), 200 x 100 pixels, its left half a button.
class PlacedForm : public platform::forms::Form {
public:
    // Without a border the window and client rectangles have the same size, and the manual start
    // position leaves the placing to Move. The caption has umlauts, so its length in characters
    // differs from its length in bytes.
    PlacedForm()
        : Form("FrmPlaced")
    {
        BorderStyle(platform::forms::vbBSNone);
        StartUpPosition(platform::forms::vbStartUpManual);
        Caption("Größe");
    }
    platform::forms::CommandButton* button = nullptr;

protected:
    // The scale mode has to come before Move, so that 100 means pixels. The button pointer stays
    // null until this has run.
    void createControls() override
    {
        ScaleMode(platform::forms::vbPixels);
        button = &add<platform::forms::CommandButton>("btnLeft");
        button->Move(0, 0, 100, 100);
    }
};

// Gives each test a loaded and shown form beside the in-memory desktop, so own and foreign windows
// can be asked through the same calls.
class DesktopWindows : public DesktopTest {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        // The backend has to be in place before the form loads and shows, as the desktop is told
        // about the form's windows.
        DesktopTest::SetUp();
        form.Load();
        // The form is moved in twips, 15 to a pixel: 600 * 15 = 9000 puts its left edge at pixel
        // 600.
        form.Move(600 * 15.0, 400 * 15.0, 200 * 15.0, 100 * 15.0);
        form.Show();
        own = form.hWnd();
        button = form.button->hWnd();
    }
    void TearDown() override
    {
        // The reverse of the set-up: the form is unloaded and the pending deletions run while the
        // fake desktop still exists, and only then is the backend taken away.
        form.Unload();
        capsilo::test::flushDeletes();
        DesktopTest::TearDown();
    }

    PlacedForm form;
    Hwnd own = 0, button = 0;
};

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Collects what an enumeration passes to its callback. The callback answers false once stopAfter
// windows are in the list, and the window that reaches the limit is kept: with 1, the first is
// stored and 1 < 1 ends it.
std::vector<Hwnd> listed(const std::function<bool(const WNDENUMPROC&)>& enumerate, size_t stopAfter = 100)
{
    std::vector<Hwnd> seen;
    enumerate([&](Hwnd hwnd) {
        seen.push_back(hwnd);
        return seen.size() < stopAfter;
    });
    return seen;
}

} // namespace

// One table puts the same questions to own windows, foreign windows and the desktop, so the caller
// needn't know which kind a handle is.
TEST_F(DesktopWindows, OwnWindowsAnswerFromTheFormsAndOthersFromTheDesktop)
{
    const Hwnd frame = addForeign("Notepad", "Unbenannt", { 10, 20, 310, 220 });
    const Hwnd child = addForeign("Edit", "", { 14, 44, 306, 216 }, frame);
    const Hwnd owned = addForeign("#32770", "Suchen", { 50, 50, 150, 100 });
    // Set after adding, because addForeign knows only parents. The dialog stays a top-level window
    // with a border, but now has an owner.
    fake->find(owned)->facts.owner = frame;
    fake->find(owned)->facts.iconic = true;
    // Only these four bits are compared. They follow from the window's state, and other style bits
    // may be set without failing a row.
    constexpr std::int32_t kFacts = WS_VISIBLE | WS_BORDER | WS_MINIMIZE | WS_CHILD;
    struct Case {
        const char* shows;
        Hwnd hwnd;
        // The window rectangle is in screen coordinates, while the client rectangle starts at (0,
        // 0) and gives a size: the 300 x 200 frame loses 4 + 4 pixels of width and 24 + 4 of
        // height, which leaves 292 x 172.
        RECT rect, client;
        const char* className;
        Hwnd parent, owner;
        std::int32_t style; // the facts' bits of GWL_STYLE
    } cases[] = {
        { "our borderless form", own, { 600, 400, 800, 500 }, { 0, 0, 200, 100 }, "ThunderRT6FormDC", 0, 0,
            WS_VISIBLE },
        { "our button: a child of the form", button, { 600, 400, 700, 500 }, { 0, 0, 100, 100 },
            "ThunderRT6Control", own, 0, WS_VISIBLE | WS_CHILD },
        { "another program's framed window", frame, { 10, 20, 310, 220 }, { 0, 0, 292, 172 }, "Notepad", 0, 0,
            WS_VISIBLE | WS_BORDER },
        { "its child", child, { 14, 44, 306, 216 }, { 0, 0, 284, 144 }, "Edit", frame, 0,
            WS_VISIBLE | WS_CHILD },
        { "an owned minimised dialog: its parent is the owner", owned, { 50, 50, 150, 100 }, { 0, 0, 92, 22 },
            "#32770", frame, frame, WS_VISIBLE | WS_BORDER | WS_MINIMIZE },
        { "the desktop", GetDesktopWindow(), { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 }, "", 0, 0,
            0 /* not asked */ },
    };
    for (const Case& c : cases) {
        RECT rect, client;
        ASSERT_TRUE(IsWindow(c.hwnd)) << c.shows;
        ASSERT_TRUE(GetWindowRect(c.hwnd, &rect)) << c.shows;
        ASSERT_TRUE(GetClientRect(c.hwnd, &client)) << c.shows;
        EXPECT_TRUE(rect == c.rect) << c.shows << ": " << rect.left << "," << rect.top << "," << rect.right
                                    << "," << rect.bottom;
        EXPECT_TRUE(client == c.client) << c.shows;
        EXPECT_EQ(GetClassName(c.hwnd, 256), c.className) << c.shows;
        EXPECT_EQ(GetParent(c.hwnd), c.parent) << c.shows;
        EXPECT_EQ(GetWindow(c.hwnd, GW_OWNER), c.owner) << c.shows;
        // GWL_HWNDPARENT names the owner, unlike GetParent: the child row expects frame from
        // GetParent but 0 here, and the owned dialog gets frame from both.
        EXPECT_EQ(static_cast<Hwnd>(GetWindowLong(c.hwnd, GWL_HWNDPARENT)), c.owner) << c.shows;
        if (c.hwnd != GetDesktopWindow()) {
            EXPECT_EQ(GetWindowLong(c.hwnd, platform::ui::GWL_STYLE) & kFacts, c.style) << c.shows;
        }
    }
    POINT corner;
    // The client corner (0, 0) lies a 4-pixel frame and a 20-pixel title bar inside the window at
    // (10, 20).
    ASSERT_TRUE(ClientToScreen(frame, &corner));
    EXPECT_EQ(corner.x, 14);
    EXPECT_EQ(corner.y, 44);

    // The program's own words are kept beside the facts.
    platform::ui::SetWindowLong(own, platform::ui::GWL_STYLE, 0x00010000 | WS_MINIMIZE);
    // The window isn't minimised, so the WS_MINIMIZE just written doesn't come back, while
    // WS_VISIBLE does although it was left out. Only bits that aren't facts keep the written
    // value.
    EXPECT_EQ(GetWindowLong(own, platform::ui::GWL_STYLE), 0x00010000 | WS_VISIBLE);

    // Removing the frame takes its child with it. Queries on the dead handle then fail or give an
    // empty string.
    fake->removeWindow(frame);
    RECT gone;
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(GetWindowRect(frame, &gone));
    EXPECT_EQ(GetClassName(frame, 256), "");
    EXPECT_FALSE(IsWindow(0));
}

// The buffer size includes the terminator, so n leaves room for n - 1 characters, and an umlaut
// counts as one. With 13, the title of 12 characters fits whole and the class name of 13 loses its
// last.
TEST_F(DesktopWindows, ClassNamesAndTitlesFitTheBufferInCharacters)
{
    const Hwnd other = addForeign("Shell_traywnd", "Größe ändern", { 0, 0, 10, 10 });
    struct Case {
        const char* shows;
        Hwnd hwnd;
        int bufferSize;
        const char* className;
        const char* title;
    } cases[] = {
        { "no room", other, 0, "", "" },
        { "room for the terminator only", other, 1, "", "" },
        { "one character", other, 2, "S", "G" },
        { "an umlaut is one character", other, 4, "She", "Grö" },
        { "room for the title, the class a character longer", other, 13, "Shell_traywn", "Größe ändern" },
        { "more than enough", other, 260, "Shell_traywnd", "Größe ändern" },
        { "our form's caption", own, 3, "Th", "Gr" },
        { "our form's caption in full", own, 6, "Thund", "Größe" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetClassName(c.hwnd, c.bufferSize), c.className) << c.shows;
        EXPECT_EQ(GetWindowText(c.hwnd, c.bufferSize), c.title) << c.shows;
    }
    // The length leaves out the terminator, so a caller has to add one for the buffer.
    EXPECT_EQ(GetWindowTextLength(other), 12);
    EXPECT_EQ(GetWindowTextLength(own), 5);
}

// The form and the foreign frame don't overlap, so stacking plays no part here. Right edges are
// exclusive: the form spans x from 600 to 799, and 800 already belongs to the desktop.
TEST_F(DesktopWindows, WindowFromPointFindsTheDeepestWindowOursOrAnothers)
{
    const Hwnd frame = addForeign("Notepad", "", { 10, 20, 310, 220 });
    const Hwnd child = addForeign("Edit", "", { 50, 60, 150, 160 }, frame);
    struct Case {
        const char* shows;
        POINT at;
        Hwnd expected;
    } cases[] = {
        { "another program's child", { 100, 100 }, child },
        { "its frame outside the child", { 20, 30 }, frame },
        { "our button", { 650, 450 }, button },
        { "our form beside the button", { 750, 450 }, own },
        { "just past our form's right edge", { 800, 450 }, GetDesktopWindow() },
        { "nothing but the desktop", { 1000, 900 }, GetDesktopWindow() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.at), c.expected) << c.shows;
}

TEST_F(DesktopWindows, EnumerationsListOursWithTheDesktopsWindows)
{
    const Hwnd lower = addForeign("Lower", "", { 0, 0, 10, 10 });
    const Hwnd upper = addForeign("Upper", "", { 0, 0, 10, 10 });
    const Hwnd child = addForeign("Child", "", { 0, 0, 5, 5 }, lower);
    const Hwnd grandchild = addForeign("Grandchild", "", { 0, 0, 2, 2 }, child);
    const auto top = listed(EnumWindows);
    ASSERT_GE(top.size(), 3u);
    EXPECT_NE(std::find(top.begin(), top.end(), own), top.end()) << "our form is listed too";
    // Searched for rather than expected at a fixed index, since the program's own windows are in
    // the list too. The window added last lies on top, so upper comes directly before lower.
    const auto upperAt = std::find(top.begin(), top.end(), upper);
    ASSERT_NE(upperAt, top.end());
    ASSERT_NE(upperAt + 1, top.end());
    EXPECT_EQ(*(upperAt + 1), lower) << "top first";
    EXPECT_EQ(listed(EnumWindows, 1).size(), 1u) << "a callback's false stops it";

    // Child enumeration goes down through all levels, each window ahead of its own children, so
    // the grandchild is listed under lower as well.
    EXPECT_EQ(listed([&](const WNDENUMPROC& f) { return EnumChildWindows(lower, f); }),
        (std::vector<Hwnd> { child, grandchild }));
    EXPECT_EQ(listed([&](const WNDENUMPROC& f) { return EnumChildWindows(own, f); }),
        (std::vector<Hwnd> { button }));
    EXPECT_TRUE(listed([&](const WNDENUMPROC& f) { return EnumChildWindows(0, f); }).empty());

    DWORD process = 0;
    EXPECT_EQ(GetWindowThreadProcessId(upper, &process), 77u);
    // The child and grandchild carry thread 77 too, but a thread's enumeration names only
    // top-level windows.
    EXPECT_EQ(listed([&](const WNDENUMPROC& f) { return EnumThreadWindows(77, f); }),
        (std::vector<Hwnd> { upper, lower }));
    const DWORD ours = GetWindowThreadProcessId(own, &process);
    const auto oursListed = listed([&](const WNDENUMPROC& f) { return EnumThreadWindows(ours, f); });
    EXPECT_NE(std::find(oursListed.begin(), oursListed.end(), own), oursListed.end());
    EXPECT_EQ(std::find(oursListed.begin(), oursListed.end(), upper), oursListed.end());
}

TEST_F(DesktopWindows, AWindowsShapeComesFromItsOwnerInWindowCoordinates)
{
    const Hwnd shaped = addForeign("Shaped", "", { 100, 100, 200, 200 });
    // Two rectangles with a gap from x = 10 to 20 make the region complex. They count from the
    // window's corner, so (25, 5) is inside although the window stands at (100, 100).
    fake->find(shaped)->shape = { { 0, 0, 10, 10 }, { 20, 0, 30, 10 } };
    const Hwnd plain = addForeign("Plain", "", { 0, 0, 50, 50 });
    platform::ui::SetWindowRgn(own, platform::gdi::CreateRectRgn(5, 5, 15, 25), false);
    // GetWindowRgn fills a region that must already exist, so an empty one is made and used for
    // all four queries.
    const platform::gdi::HRGN region = platform::gdi::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(shaped, region), COMPLEXREGION);
    EXPECT_TRUE(platform::gdi::PtInRegion(region, 25, 5));
    EXPECT_FALSE(platform::gdi::PtInRegion(region, 15, 5));
    EXPECT_EQ(GetWindowRgn(own, region), SIMPLEREGION);
    EXPECT_TRUE(platform::gdi::PtInRegion(region, 5, 24));
    // This point was inside after the first query, so the second one replaced the region's
    // contents instead of adding to them.
    EXPECT_FALSE(platform::gdi::PtInRegion(region, 25, 5));
    // A window without a shape gives ERROR, and so does the button: it doesn't take on the shape
    // of its form.
    EXPECT_EQ(GetWindowRgn(plain, region), ERROR);
    EXPECT_EQ(GetWindowRgn(button, region), ERROR);
    platform::gdi::DeleteObject(region);
}

TEST_F(DesktopWindows, StayOnTopAndTheTaskBarEntryAreToldTheDesktop)
{
    using platform::ui::HWND_NOTOPMOST;
    using platform::ui::HWND_TOPMOST;
    // With both flags the zero position and size are ignored, and only the stacking changes.
    constexpr std::uint32_t kOnlyOrder = platform::ui::SWP_NOMOVE | platform::ui::SWP_NOSIZE;
    ASSERT_TRUE(platform::ui::SetWindowPos(own, HWND_TOPMOST, 0, 0, 0, 0, kOnlyOrder));
    EXPECT_TRUE(fake->hasWindowState(own, WindowState::StayOnTop));
    EXPECT_EQ(platform::desktop::GetWindowLong(own, platform::ui::GWL_EXSTYLE) & platform::ui::WS_EX_TOPMOST,
        platform::ui::WS_EX_TOPMOST);
    ASSERT_TRUE(platform::ui::SetWindowPos(own, HWND_NOTOPMOST, 0, 0, 0, 0, kOnlyOrder));
    EXPECT_FALSE(fake->hasWindowState(own, WindowState::StayOnTop));

    // Checked before the first change, so that the states seen below must come from ShowInTaskbar.
    EXPECT_FALSE(fake->hasWindowState(own, WindowState::SkipTaskbar));
    form.ShowInTaskbar(false);
    EXPECT_TRUE(fake->hasWindowState(own, WindowState::SkipTaskbar));
    form.ShowInTaskbar(true);
    EXPECT_FALSE(fake->hasWindowState(own, WindowState::SkipTaskbar));
}
