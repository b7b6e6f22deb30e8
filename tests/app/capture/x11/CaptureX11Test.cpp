/*
 * Checks the capture engine and the desktop layer against what the X command line tools say of the
 * same server: copies, window table, windows at a point, key state and monitors. The helpers at
 * the top parse tool output into clients and rectangles, and the tests put the same question to
 * the code and compare. The peers come from the fixture and are shared by the tests here, so a
 * test must leave them where they are.
 */
#include "CaptureX11Fixture.h"

#include "app/capture/ModAllWindows.h"
#include "app/capture/ModCapture.h"
#include "app/capture/ModMonitore.h"

#include <array>
#include <map>
#include <regex>
#include <sstream>

namespace capturex11 {

namespace {

using namespace platform::desktop;
using ModCapture::Capture;

constexpr int kVkEscape = 27;

// An array lets GoogleTest compare the four numbers in one check and print them when they differ.
std::array<long, 4> corners(const RECT& r)
{
    return { r.left, r.top, r.right, r.bottom };
}

// What the tools say of one managed client.
struct Client {
    HWND id = 0;
    std::string className, title;
    bool hidden = false, owned = false;
};

// The window manager's clients, top first.
std::vector<Client> clientsTopFirst()
{
    // Titles come from wmctrl and the stacking order from the root window's property; the window
    // id joins the two.
    std::map<HWND, std::string> titles;
    std::istringstream lines(runCommand("wmctrl -l"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string id, desktop, host;
        words >> id >> desktop >> host;
        std::string title;
        // After three words the rest of "0x01200003  0 host capture logo" is " capture logo", so
        // one leading blank is cut off. An untitled window ends as an empty string whether or not
        // that blank is there.
        std::getline(words, title);
        titles[static_cast<HWND>(std::stoul(id, nullptr, 16))] = title.empty() ? "" : title.substr(1);
    }
    std::vector<Client> clients;
    const std::string stacking = runCommand("xprop -root _NET_CLIENT_LIST_STACKING");
    const std::regex id("0x[0-9a-f]+");
    for (auto it = std::sregex_iterator(stacking.begin(), stacking.end(), id); it != std::sregex_iterator();
         ++it) {
        Client c;
        c.id = static_cast<HWND>(std::stoul(it->str(), nullptr, 16));
        // Throws if wmctrl did not list the window, so no client may open between the two tool
        // calls.
        c.title = titles.at(c.id);
        std::smatch m;
        const std::string wmClass = xprop(c.id, "WM_CLASS");
        // WM_CLASS holds the instance name and then the class name; from "xlogo", "XLogo" the
        // second is taken.
        if (std::regex_search(wmClass, m, std::regex(R"re(= ".*", "(.*)")re")))
            c.className = m[1];
        c.hidden = xprop(c.id, "_NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
        c.owned = xprop(c.id, "WM_TRANSIENT_FOR").find(" = ") != std::string::npos;
        // The property lists the windows from bottom to top, so putting each in front leaves the
        // topmost first.
        clients.insert(clients.begin(), c);
    }
    return clients;
}

// The absolute rectangles of a window's descendants that lie lowest, as
// `xwininfo -tree` gives them.
std::vector<std::pair<HWND, RECT>> lowestDescendants(HWND window)
{
    const std::string out = runCommand("xwininfo -tree -id " + std::to_string(window));
    // Captures the id, the size and the absolute position, and passes over the position relative
    // to the parent. A line ending in "60x24+10+40  +30+440" gives { 30, 440, 90, 464 }. Lines
    // without a geometry do not match.
    const std::regex line(R"(^ *(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)$)");
    std::vector<std::pair<HWND, RECT>> lowest;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line))
            continue;
        const int x = std::stoi(m[4]), y = std::stoi(m[5]);
        const RECT r { x, y, x + std::stoi(m[2]), y + std::stoi(m[3]) };
        // Only windows sharing the greatest top so far are kept. After one at 380, a window at 400
        // starts the list anew, a second at 400 joins it, and a later one at 390 is passed over.
        if (!lowest.empty() && r.top > lowest.front().second.top)
            lowest.clear();
        if (lowest.empty() || r.top == lowest.front().second.top)
            lowest.emplace_back(static_cast<HWND>(std::stoul(m[1], nullptr, 16)), r);
    }
    return lowest;
}

} // namespace

TEST_F(CaptureOnX11, TheDesktopModeCopiesTheRootWindowAsXwdDoesAndEachPeerAsItsFrameThere)
{
    for (const Peer& peer : *peers)
        ASSERT_NE(peer.window, 0u) << "a peer did not show";
    // Called for the wait alone. The copy is made again below because the window handle that
    // Capture writes back is checked too.
    stillScreen();
    HWND hwnd = 0;
    const Shot screen = shotOf(Capture(state, pictures(), ModCapture::Desktop, hwnd));
    EXPECT_EQ(hwnd, GetDesktopWindow());
    ASSERT_EQ(screen.width, 1024);
    ASSERT_EQ(screen.height, 768);
    capsilo::test::TempDir dir;
    ASSERT_TRUE(writePng(screen, dir / "desktop.png"));
    ASSERT_TRUE(rootAsPng(dir / "root.png"));
    // Both files have gone through ImageMagick, and a count of 0 demands equality in every pixel.
    EXPECT_EQ(differingPixels(dir / "desktop.png", dir / "root.png"), 0);

    for (const Peer& peer : *peers) {
        SCOPED_TRACE(xprop(peer.window, "WM_NAME"));
        const RECT frame = frameOf(peer.window);
        RECT rect;
        ASSERT_TRUE(GetWindowRect(peer.window, &rect));
        EXPECT_EQ(corners(rect), corners(frame));
        // Capture takes the handle by reference, so a copy is passed and then checked to be
        // unchanged.
        HWND given = peer.window;
        const Shot window = shotOf(Capture(state, pictures(), ModCapture::GivenWindow, given));
        EXPECT_EQ(given, peer.window);
        ASSERT_EQ(window.width, frame.right - frame.left);
        ASSERT_EQ(window.height, frame.bottom - frame.top);
        ASSERT_TRUE(writePng(window, dir / "window.png"));
        // The expected image is cut from the earlier root dump, which is why the windows must stay
        // still through the loop.
        ASSERT_TRUE(cropPng(dir / "root.png", frame, dir / "frame.png"));
        EXPECT_EQ(differingPixels(dir / "window.png", dir / "frame.png"), 0);
    }
    // Nothing moved meanwhile.
    EXPECT_EQ(desktopShot(), screen);
}

TEST_F(CaptureOnX11, TheWindowTableListsShownTitledClientsTwiceOwnedOnesOnceAndNoMinimisedOrUntitledOne)
{
    const HWND logo = peers->at(Logo).window;
    Peer minimised = startPeer({ "xlogo", "-title", "capture minimised", "-geometry", "100x100+300+400" },
        "--name '^capture minimised$'");
    // With an empty title there is no name to search for, so the window is found by its instance
    // name.
    Peer untitled = startPeer({ "xeyes", "-name", "untitled", "-title", "", "-geometry", "100x80+500+400" },
        "--classname '^untitled$'");
    Peer owned = startPeer({ "xmessage", "-title", "capture owned", "-geometry", "+700+400", "hello" },
        "--name '^capture owned$'");
    ASSERT_TRUE(minimised.window && untitled.window && owned.window);
    runCommand("xdotool windowminimize " + std::to_string(minimised.window));
    // xmessage does not make itself an owned window; setting the property by hand makes the logo
    // its owner.
    runCommand("xprop -id " + std::to_string(owned.window) + " -f WM_TRANSIENT_FOR 32x -set WM_TRANSIENT_FOR "
        + std::to_string(logo));
    // The EWMH name goes before WM_NAME.
    runCommand("xprop -id " + std::to_string(owned.window)
        + " -f _NET_WM_NAME 8u -set _NET_WM_NAME 'capture owned, by its EWMH name'");
    // The window manager acts on these requests in its own time, so the test waits until the
    // desktop layer sees all three changes before it lists anything.
    ASSERT_TRUE(eventually([&] {
        return IsIconic(minimised.window) && GetWindowLong(owned.window, GWL_HWNDPARENT) == int32_t(logo)
            && GetWindowText(owned.window, 256) == "capture owned, by its EWMH name";
    }));

    ModAllWindows::ListWindows(state);
    ASSERT_FALSE(state.WindowTable.empty());
    // An empty row closes the table, which is why the loop below stops one row short.
    EXPECT_EQ(state.WindowTable.back(), WindowRow {});
    const std::vector<Client> clients = clientsTopFirst();
    // The fixture's four peers and the three started here.
    ASSERT_EQ(clients.size(), 7u);
    std::map<HWND, const Client*> byId;
    for (const Client& c : clients)
        byId[c.id] = &c;
    EXPECT_TRUE(byId.at(minimised.window)->hidden);
    EXPECT_EQ(byId.at(untitled.window)->title, "");
    EXPECT_TRUE(byId.at(owned.window)->owned);
    EXPECT_EQ(byId.at(owned.window)->title, "capture owned, by its EWMH name");

    // Pass one takes the unowned clients, pass two the bordered ones (all
    // framed clients are); the window manager's own windows may stand
    // between them.
    std::vector<HWND> expected, listed;
    // With an owned window O above the logo L, the first pass gives L and the second O, L, so the
    // list is L, O, L. Minimised and untitled clients fall out of both passes.
    for (bool ownedToo : { false, true })
        for (const Client& c : clients)
            if (!c.title.empty() && !c.hidden && (ownedToo || !c.owned))
                expected.push_back(c.id);
    for (size_t i = 0; i + 1 < state.WindowTable.size(); ++i) {
        const WindowRow& row = state.WindowTable[i];
        SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2]);
        ASSERT_FALSE(row[0].empty());
        EXPECT_FALSE(row[2].empty());
        EXPECT_TRUE(row[3].empty() && row[4].empty() && row[5].empty());
        const HWND id = static_cast<HWND>(std::stoul(row[0]));
        const auto client = byId.find(id);
        // Rows of windows that are not managed clients are checked for their form only and left
        // out of the order.
        if (client == byId.end())
            continue;
        listed.push_back(id);
        EXPECT_EQ(row[1], client->second->className);
        EXPECT_EQ(row[2], client->second->title);
    }
    // Comparing the whole sequence covers order, repeats and omissions at once.
    EXPECT_EQ(listed, expected);
}

TEST_F(CaptureOnX11, AMessageBoxsButtonsAreTheWindowsAtTheirCentres)
{
    const HWND message = peers->at(Message).window;
    // The buttons stand below the message text, so the descendants with the greatest top are the
    // buttons.
    const auto buttons = lowestDescendants(message);
    ASSERT_EQ(buttons.size(), 2u) << "One and Two";
    for (const auto& [id, r] : buttons) {
        EXPECT_EQ(WindowFromPoint({ (r.left + r.right) / 2, (r.top + r.bottom) / 2 }), id) << std::hex << id;
        // Two steps up, from the button to its form and from there to the client.
        EXPECT_EQ(GetParent(GetParent(id)), message) << "the button's form is the client's child";
    }
}

TEST_F(CaptureOnX11, EscapeReadsDownWhileItIsHeldAndUpAfter)
{
    // The top bit of the 16-bit result says that the key is down now. The other bits are masked
    // out.
    const auto down = [] { return (static_cast<uint16_t>(GetAsyncKeyState(kVkEscape)) & 0x8000) != 0; };
    EXPECT_FALSE(down());
    runCommand("xdotool keydown Escape");
    // An expectation and not an assertion, so that the key is released below even when this fails.
    // A key left down would reach later tests on the same server.
    EXPECT_TRUE(down());
    runCommand("xdotool keyup Escape");
    EXPECT_FALSE(down());
}

TEST_F(CaptureOnX11, TheDesktopExtentIsTheOneScreenAndLeavesTheMonitorListAsItWas)
{
    const std::string root = runCommand("xwininfo -root");
    ASSERT_NE(root.find("Width: 1024"), std::string::npos) << root;
    ASSERT_NE(root.find("Height: 768"), std::string::npos) << root;
    MonitorRecord earlier;
    // A marker value: finding it again afterwards shows that the list was neither refilled nor
    // cleared, while the count was still set.
    earlier.hMonitor = 77;
    state.MonitorList = { earlier };
    EXPECT_EQ(corners(ModMonitore::GetDesktopExtent(state)), corners({ 0, 0, 1024, 768 }));
    EXPECT_EQ(state.MonitorCount, 1);
    ASSERT_EQ(state.MonitorList.size(), 1u);
    EXPECT_EQ(state.MonitorList[0].hMonitor, 77u);

    std::vector<MonitorRecord> monitors;
    // Unlike the extent call, this one fills the list it is given and returns the number of
    // monitors.
    ASSERT_EQ(ModMonitore::GetMonitors(monitors), 1);
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(corners(monitors[0].rcMonitor), corners({ 0, 0, 1024, 768 }));
    EXPECT_EQ(corners(monitors[0].info.rcMonitor), corners({ 0, 0, 1024, 768 }));
    EXPECT_TRUE(monitors[0].info.dwFlags & MONITORINFOF_PRIMARY);
}

} // namespace capturex11
