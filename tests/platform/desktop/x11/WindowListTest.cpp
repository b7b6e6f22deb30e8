/*
 * Checks how X windows appear as desktop windows: which ones are listed, and with what title,
 * class, rectangle, kind, owner and thread. Peer programs and windows made by the test supply the
 * cases, while wmctrl and the window's own properties supply the expected values. Handles are the
 * X ids of the client windows, so the tests convert between the two by a cast. Changes made from
 * outside reach the backend through the server or the window manager with a delay, and are
 * therefore waited for.
 */
#include "X11DesktopFixture.h"

#include <sstream>

namespace desktoptest {

namespace {

using platform::desktop::Hwnd;
using platform::desktop::WindowFacts;
using platform::desktop::WindowKind;

bool contains(const std::vector<Hwnd>& list, Window w)
{
    return std::ranges::find(list, static_cast<Hwnd>(w)) != list.end();
}

// The windows `wmctrl -lG` lists: id, client width and height, title.
struct WmctrlRow {
    Window id = 0;
    int width = 0, height = 0;
    std::string title;
};
std::vector<WmctrlRow> wmctrlRows()
{
    // Each line holds id, desktop, x, y, width, height, host and title. The position is read to
    // get past it but not kept.
    std::istringstream lines(runCommand("wmctrl -lG"));
    std::vector<WmctrlRow> rows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string id, desktop, host;
        int x, y;
        WmctrlRow row;
        words >> id >> desktop >> x >> y >> row.width >> row.height >> host;
        // The title is the rest of the line, since it may contain spaces; std::ws first drops the
        // blanks between host and title.
        std::getline(words >> std::ws, row.title);
        // The ids are hexadecimal, and base 16 accepts their 0x prefix.
        row.id = std::stoul(id, nullptr, 16);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(WindowList, ClientsStandForTheirFramesWithClassTitleAndTheFramedRectangle)
{
    Peer message
        = startPeer({ "xmessage", "-name", "listprobe", "-title", "list probe", "hello" }, "^list probe$");
    Peer logo = startPeer({ "xlogo", "-title", "list logo" }, "^list logo$");
    ASSERT_TRUE(message.window && logo.window);
    auto desktop = openDesktop();
    const std::vector<Hwnd> top = desktop->topLevelWindows();
    const std::vector<WmctrlRow> rows = wmctrlRows();
    // Both peers must be listed, or the loop below could pass without checking anything.
    ASSERT_GE(rows.size(), 2u);
    for (const WmctrlRow& row : rows) {
        SCOPED_TRACE(row.title);
        ASSERT_TRUE(contains(top, row.id)) << "the client, not its frame";
        const auto facts = desktop->window(static_cast<Hwnd>(row.id));
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->title, row.title);
        EXPECT_EQ(facts->client.right - facts->client.left, row.width);
        EXPECT_EQ(facts->client.bottom - facts->client.top, row.height);
        const WindowInfo info = windowInfo(row.id);
        ASSERT_EQ(info.frameExtents.size(), 4u);
        // The frame extents come as left, right, top, bottom. A client of 200 x 50 at (100, 100)
        // with extents 1, 1, 20, 5 has the framed rectangle 99, 80, 301, 155.
        const platform::desktop::RECT expected { info.x - int(info.frameExtents[0]),
            info.y - int(info.frameExtents[2]), info.x + info.width + int(info.frameExtents[1]),
            info.y + info.height + int(info.frameExtents[3]) };
        EXPECT_EQ(facts->rect.left, expected.left);
        EXPECT_EQ(facts->rect.top, expected.top);
        EXPECT_EQ(facts->rect.right, expected.right);
        EXPECT_EQ(facts->rect.bottom, expected.bottom);
        EXPECT_TRUE(facts->visible);
        EXPECT_FALSE(facts->iconic);
        EXPECT_TRUE(facts->bordered);
        EXPECT_EQ(facts->parent, 0u);
        EXPECT_EQ(facts->owner, 0u);
        EXPECT_EQ(facts->kind, WindowKind::Normal);
    }
    EXPECT_EQ(desktop->window(static_cast<Hwnd>(message.window))->className, "Xmessage");
    EXPECT_EQ(desktop->window(static_cast<Hwnd>(logo.window))->className, "XLogo");
    // The logo came later, so it lies above.
    const auto at = [&](Window w) { return std::ranges::find(top, static_cast<Hwnd>(w)) - top.begin(); };
    // The list runs from the top of the stack down, so the smaller index lies above.
    EXPECT_LT(at(logo.window), at(message.window));
    // Neither a Desktop-typed window nor a dock is running.
    for (Hwnd w : top) {
        const auto f = desktop->window(w);
        // A window may go away between the listing and this query, so one without facts is passed
        // over.
        EXPECT_TRUE(!f || f->className != "Progman");
    }
}

TEST(WindowList, UnicodeTitlesIconicWindowsTransientsAndClientsShareTheirThread)
{
    Peer message = startPeer({ "xmessage", "-title", "state probe", "hello" }, "^state probe$");
    Peer other = startPeer({ "xmessage", "-title", "owned probe", "hello" }, "^owned probe$");
    ASSERT_TRUE(message.window && other.window);
    auto desktop = openDesktop();
    const Hwnd probe = static_cast<Hwnd>(message.window);

    // The format 8u makes xprop store the text as UTF-8, so the title tests characters outside
    // ASCII.
    runCommand(
        "xprop -id " + std::to_string(message.window) + " -f _NET_WM_NAME 8u -set _NET_WM_NAME 'Grüße ✓'");
    EXPECT_TRUE(eventually([&] { return desktop->window(probe)->title == "Grüße ✓"; }));

    // The hint names the window that this one belongs to, which the backend reports as its owner.
    // The parent is a different relation and is checked on a child further down.
    runCommand("xprop -id " + std::to_string(other.window) + " -f WM_TRANSIENT_FOR 32x -set WM_TRANSIENT_FOR "
        + std::to_string(message.window));
    EXPECT_TRUE(eventually([&] { return desktop->window(static_cast<Hwnd>(other.window))->owner == probe; }));

    const auto facts = desktop->window(probe);
    const std::vector<Hwnd> children = desktop->childWindows(probe);
    ASSERT_FALSE(children.empty());
    const auto child = desktop->window(children.front());
    ASSERT_TRUE(child);
    EXPECT_NE(child->parent, 0u);
    // Windows of one client share a thread value, and the second xmessage, a client of its own,
    // has another.
    EXPECT_EQ(child->thread, facts->thread);
    EXPECT_NE(desktop->window(static_cast<Hwnd>(other.window))->thread, facts->thread);

    runCommand("xdotool windowminimize " + std::to_string(message.window));
    ASSERT_TRUE(eventually([&] { return desktop->window(probe)->iconic; }));
    EXPECT_FALSE(desktop->window(probe)->visible);
    // A minimised window is no longer visible but stays in the list, so callers that want only
    // what is on screen must look at the facts.
    EXPECT_TRUE(contains(desktop->topLevelWindows(), message.window));
}

TEST(WindowList, TypedWindowsTakeTheClassNamesOfTheirKindsAndUndecoratedOnesHaveNoBorder)
{
    XClient client;
    struct Case {
        const char* shows;
        const char* type;
        bool overrideRedirect;
        WindowKind kind;
        const char* className;
        const char* title;
        bool bordered;
        bool undecorated = false; // by the Motif hints
    };
    // All windows get the name "menu" and the class "Typed", so a different expected value shows
    // what the kind replaces: the desktop and the dock change both, a popup only the class. A menu
    // type counts as a popup when the window is override-redirect; one left to the window manager
    // is a normal window.
    const Case cases[] = {
        { "the desktop", "_NET_WM_WINDOW_TYPE_DESKTOP", false, WindowKind::Desktop, "Progman",
            "Program Manager", false },
        { "a dock", "_NET_WM_WINDOW_TYPE_DOCK", false, WindowKind::Dock, "Shell_traywnd", "", false },
        { "a popup menu", "_NET_WM_WINDOW_TYPE_POPUP_MENU", true, WindowKind::PopupMenu, "#32768", "menu",
            false },
        { "a dropdown menu", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", true, WindowKind::PopupMenu, "#32768",
            "menu", false },
        { "a managed menu type is a normal window", "_NET_WM_WINDOW_TYPE_MENU", false, WindowKind::Normal,
            "Typed", "menu", true },
        { "a normal window", "_NET_WM_WINDOW_TYPE_NORMAL", false, WindowKind::Normal, "Typed", "menu", true },
        { "an undecorated window", "_NET_WM_WINDOW_TYPE_NORMAL", false, WindowKind::Normal, "Typed", "menu",
            false, true },
    };
    auto desktop = openDesktop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        const Window w = client.window(10, 10, 50, 40, c.overrideRedirect);
        client.setAtoms(w, "_NET_WM_WINDOW_TYPE", { c.type });
        // The first value says that the decorations field is set, and the third, that field, asks
        // for none. The window manager then leaves off the frame.
        if (c.undecorated)
            client.setCardinals(w, "_MOTIF_WM_HINTS", { 2, 0, 0, 0, 0 }, "_MOTIF_WM_HINTS");
        XStoreName(client.display(), w, "menu");
        // The Xlib struct wants plain char pointers though the strings are only read here, hence
        // the casts.
        XClassHint hint { const_cast<char*>("typed"), const_cast<char*>("Typed") };
        XSetClassHint(client.display(), w, &hint);
        client.map(w);
        // A window is mapped before the window manager has framed it.
        ASSERT_TRUE(eventually([&] {
            const auto f = desktop->window(static_cast<Hwnd>(w));
            return f && f->visible && f->bordered == c.bordered;
        }));
        const auto facts = desktop->window(static_cast<Hwnd>(w));
        EXPECT_EQ(facts->kind, c.kind);
        EXPECT_EQ(facts->className, c.className);
        EXPECT_EQ(facts->title, c.title);
        EXPECT_EQ(facts->bordered, c.bordered);
        EXPECT_TRUE(contains(desktop->topLevelWindows(), w));
        // Destroyed before the next case, so that no desktop, dock or menu remains beside the
        // window under test.
        client.destroy(w);
    }
}

TEST(WindowList, AWindowThatWentAwayIsNoWindowAndTheConnectionCarriesOn)
{
    XClient client;
    const Window gone = client.window(10, 10, 50, 40, false);
    // Leaves an id that was valid a moment ago, as a caller holds when a window closes between two
    // calls.
    client.destroy(gone);
    auto desktop = openDesktop();
    const Hwnd h = static_cast<Hwnd>(gone);
    // A request for a destroyed window brings an X error, and Xlib's default handler ends the
    // process on one. Each of these calls must turn it into an empty or false answer instead.
    EXPECT_FALSE(desktop->window(h));
    EXPECT_TRUE(desktop->childWindows(h).empty());
    EXPECT_FALSE(desktop->windowShape(h));
    EXPECT_FALSE(desktop->activate(h));
    // The same connection still answers.
    EXPECT_FALSE(desktop->topLevelWindows().empty());
    EXPECT_FALSE(copyScreen(*desktop, { 0, 0, 8, 8 }).pixels.empty());
}

} // namespace desktoptest
