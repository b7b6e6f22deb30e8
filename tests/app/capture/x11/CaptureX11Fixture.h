#pragma once

// The capture engine on a private X server: the widget application on the
// xcb platform (made before the first desktop call, so that the desktop
// layer takes the server), four peers placed apart, and the X tools'
// answers to check the copies and lists against.
#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "platform/desktop/Desktop.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace capturex11 {

using namespace std::chrono_literals;
using capsilo::test::ChildProcess;
using capsilo::test::runCommand;
using platform::desktop::HWND;
using platform::desktop::RECT;

// A program of the peers and its client window.
struct Peer {
    ChildProcess process;
    HWND window = 0;
};
// Starts the program and waits until a visible window that `xdotool search`
// finds with the words shows.
Peer startPeer(const std::vector<std::string>& argv, const std::string& search);

// The window's frame: its client from xwininfo widened by the window
// manager's _NET_FRAME_EXTENTS.
RECT frameOf(HWND window);
std::string xprop(HWND window, const std::string& property);

// Pixels 0x00RRGGBB, top row first.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool operator==(const Shot&) const = default;
};
Shot shotOf(const platform::ole::Picture& picture);
bool isUniform(const Shot& shot, const RECT& area);
// Through ImageMagick, from the pixels as they lie in memory.
bool writePng(const Shot& shot, const std::filesystem::path& png);

// `xwd -root` as ImageMagick converts it to PNG.
bool rootAsPng(const std::filesystem::path& png);
// The area of a PNG, cut out by ImageMagick.
bool cropPng(const std::filesystem::path& from, const RECT& area, const std::filesystem::path& to);
// The pixels in which the two files differ, as ImageMagick's compare counts
// them; -1 when it could not compare.
long differingPixels(const std::filesystem::path& a, const std::filesystem::path& b);

// Polls every few milliseconds until the condition holds or the time is up.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds time = 5s,
    std::chrono::milliseconds every = 5ms);

class CaptureOnX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    CapturePictures pictures() { return { noBox_, noBox_, noBox_ }; }
    // The picture of the Desktop mode.
    Shot desktopShot();
    // The Desktop copy once every peer is painted and two copies in a row,
    // a little apart, agree.
    Shot stillScreen();

    enum PeerIndex { Logo, Term, Eyes, Message };
    static inline std::vector<Peer>* peers = nullptr;
    CaptureState state;

private:
    platform::forms::PictureBox* noBox_ = nullptr;
};

} // namespace capturex11
