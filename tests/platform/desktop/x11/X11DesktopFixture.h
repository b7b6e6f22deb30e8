#pragma once

// The x11 tests of the desktop backend: one private display and one Qt
// application for the executable, other programs as peers, a second X
// client of the test's own for what no tool can make (override-redirect
// windows, a competing key grab), and the reference tools' answers.
// Qt's headers come before Xlib's, whose macros they would not survive.
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

#include "platform/desktop/internal/X11Desktop.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktoptest {

using namespace std::chrono_literals;
using capsilo::test::ChildProcess;
using capsilo::test::runCommand;
using platform::desktop::X11Desktop;

class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static inline std::unique_ptr<capsilo::test::X11Session> session;
    static inline std::unique_ptr<QGuiApplication> app;
};

// Polls the condition every few milliseconds until it holds or the time is
// up; returns the condition.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds time = 5s);

std::unique_ptr<X11Desktop> openDesktop(bool sharedMemory = true);

// A program of the peers, and the id of its client window once it shows.
struct Peer {
    ChildProcess process;
    Window window = 0;
};
// Starts the command line (words split at blanks) and waits for a visible
// window whose name matches the pattern.
Peer startPeer(const std::vector<std::string>& argv, const std::string& namePattern);

// What xwininfo and xprop say of a window.
struct WindowInfo {
    int x = 0, y = 0, width = 0, height = 0; // client, screen pixels
    std::vector<long> frameExtents; // left, right, top, bottom
};
WindowInfo windowInfo(Window window);
std::string xprop(Window window, const std::string& property);
// The lines of `xwininfo -tree` below the window: id, size and absolute
// position of every descendant.
struct TreeEntry {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int depth = 0;
};
std::vector<TreeEntry> windowTree(Window window);

// A screen copy as the backend made it, 0x00RRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Picture&) const = default;
};
Picture copyScreen(platform::desktop::Backend& desktop, const platform::desktop::RECT& area);
void writePpm(const std::filesystem::path& file, const Picture& picture);
// The number of pixels in which our copy differs from `xwd -root`, as
// ImageMagick reads both; -1 when the tools failed.
long differenceFromXwd(const Picture& picture);

// A client of the display of the test's own.
class XClient {
public:
    // A client of the display named, or of the test's own display.
    explicit XClient(const char* displayName = nullptr);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    Display* display() const { return display_; }
    Window window(int x, int y, int width, int height, bool overrideRedirect, long events = 0);
    void setAtoms(Window window, const char* property, const std::vector<const char*>& values);
    // CARDINAL values, or of the type named.
    void setCardinals(
        Window window, const char* property, const std::vector<long>& values, const char* type = nullptr);
    void map(Window window);
    void destroy(Window window);
    // Whether the server gave the grab.
    bool grabKey(KeySym key, unsigned int modifiers);
    void ungrabKey(KeySym key, unsigned int modifiers);
    // The next event of the type on the window, within the time.
    bool nextEvent(int type, XEvent* event, std::chrono::milliseconds time = 5s);

private:
    Display* display_;
};

} // namespace desktoptest
