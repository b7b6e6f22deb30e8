/*
 * Brings up a private X server for the whole test program, puts peer programs on it, and turns
 * pictures and X tool output into values that tests can compare. The display is made in a global
 * environment, which GoogleTest sets up before a suite starts its peers. Pictures become Shots,
 * which are compared in memory or written as PNG files for ImageMagick. Peers and the window
 * manager work at their own pace, so waiting goes through eventually, which polls.
 */
#include "CaptureX11Fixture.h"

#include "app/capture/ModCapture.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"

#include <QGuiApplication>

#include <fstream>
#include <memory>
#include <regex>
#include <thread>

namespace capturex11 {

namespace {

// Owns the X session for the whole run. The order in SetUp matters: Qt reads the scaling variable
// when the application is made, and the xcb platform needs a running server to connect to.
class CaptureDisplay : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        session = std::make_unique<capsilo::test::X11Session>("1024x768x24");
        capsilo::test::startGui();
        // A fatal failure here keeps GoogleTest from running the tests, so none runs on another
        // platform plugin.
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    }
    void TearDown() override { session.reset(); }
    static inline std::unique_ptr<capsilo::test::X11Session> session;
};

// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership and deletes the object.
const ::testing::Environment* const kCaptureDisplay = ::testing::AddGlobalTestEnvironment(new CaptureDisplay);

// Gives -1 when the label is absent. Leading blanks are skipped and reading stops at the first
// character that is no digit, so "Width: 484" gives 484; a label without a number after it throws.
long numberAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::stol(text.substr(at + label.size()));
}

// Keeps blanks and shell characters in a path literal. The path must hold no single quote itself.
std::string quoted(const std::filesystem::path& file)
{
    return "'" + file.string() + "'";
}

} // namespace

// The search words go into a shell line as they are, so callers bring their own quotes. Only the
// first match is taken, so a title must be unique on the display. If nothing shows within ten
// seconds the window stays 0, which callers have to check.
Peer startPeer(const std::vector<std::string>& argv, const std::string& search)
{
    Peer peer;
    peer.process = ChildProcess(argv);
    eventually(
        [&] {
            const std::string id
                = runCommand("xdotool search --onlyvisible " + search + " 2>/dev/null | head -n 1");
            if (!id.empty())
                peer.window = static_cast<HWND>(std::stoul(id));
            return peer.window != 0;
        },
        10s, 20ms);
    return peer;
}

// The extents come in the order left, right, top, bottom, hence the crossed indices. A client of
// 100x50 at (300, 200) with extents 1, 1, 20, 5 gives { 299, 180, 401, 255 }. Without extents the
// result is an empty rectangle.
RECT frameOf(HWND window)
{
    const std::string info = runCommand("xwininfo -id " + std::to_string(window));
    const long x = numberAfter(info, "Absolute upper-left X:"),
               y = numberAfter(info, "Absolute upper-left Y:");
    const long w = numberAfter(info, "Width:"), h = numberAfter(info, "Height:");
    const std::string extents = xprop(window, "_NET_FRAME_EXTENTS");
    std::smatch m;
    if (!std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))")))
        return {};
    return { int(x - std::stol(m[1])), int(y - std::stol(m[3])), int(x + w + std::stol(m[2])),
        int(y + h + std::stol(m[4])) };
}

std::string xprop(HWND window, const std::string& property)
{
    return runCommand("xprop -id " + std::to_string(window) + " " + property + " 2>/dev/null");
}

Shot shotOf(const platform::ole::Picture& picture)
{
    Shot shot;
    // A missing picture gives a 0 x 0 shot, which stillScreen recognises by its empty pixels.
    if (!platform::ole::hasPicture(picture))
        return shot;
    shot.width = picture->pixelWidth();
    shot.height = picture->pixelHeight();
    shot.pixels = capsilo::test::readBitmap(picture->Handle(), shot.width, shot.height);
    // Shots are compared as whole words, so the top byte must not differ where the colours agree.
    for (std::uint32_t& p : shot.pixels)
        p &= 0xFFFFFF;
    return shot;
}

// The area must lie within the shot, since nothing is checked here. An empty area counts as
// uniform.
bool isUniform(const Shot& shot, const RECT& area)
{
    const auto at = [&](int x, int y) { return shot.pixels[std::size_t(y) * shot.width + x]; };
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (at(x, y) != at(area.left, area.top))
                return false;
    return true;
}

bool writePng(const Shot& shot, const std::filesystem::path& png)
{
    const std::filesystem::path raw = png.string() + ".bgra";
    {
        // The block closes the stream, so the data is on file before convert reads it. On a
        // little-endian machine a 0x00RRGGBB word lies as blue, green, red, zero, which is the
        // bgra order; the zero would mean transparent, so alpha is switched off.
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(shot.pixels.data()),
            static_cast<std::streamsize>(shot.pixels.size() * sizeof(std::uint32_t)));
    }
    int status = -1;
    runCommand("convert -size " + std::to_string(shot.width) + "x" + std::to_string(shot.height)
            + " -depth 8 bgra:" + quoted(raw) + " -alpha off png:" + quoted(png),
        &status);
    return status == 0;
}

bool rootAsPng(const std::filesystem::path& png)
{
    int status = -1;
    runCommand("xwd -root -silent | convert xwd:- png:" + quoted(png), &status);
    return status == 0;
}

// An area { 20, 30, 120, 80 } becomes the geometry 100x50+20+30. Without +repage the PNG would
// keep its offset in the old canvas.
bool cropPng(const std::filesystem::path& from, const RECT& area, const std::filesystem::path& to)
{
    int status = -1;
    runCommand("convert " + quoted(from) + " -crop " + std::to_string(area.right - area.left) + "x"
            + std::to_string(area.bottom - area.top) + "+" + std::to_string(area.left) + "+"
            + std::to_string(area.top) + " +repage png:" + quoted(to),
        &status);
    return status == 0;
}

long differingPixels(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // compare writes the count to standard error, hence the redirection.
    const std::string out = runCommand("compare -metric AE " + quoted(a) + " " + quoted(b) + " null: 2>&1");
    try {
        // Large counts may be printed with an exponent, such as 1.2e+06, of which an integer parse
        // would read only the 1.
        return static_cast<long>(std::stod(out));
    } catch (const std::exception&) {
        ADD_FAILURE() << "compare said: " << out;
        return -1;
    }
}

// The condition is tested at least once, and the time is looked at only after it fails. A slow
// condition can therefore overrun the limit and still succeed.
bool eventually(
    const std::function<bool()>& condition, std::chrono::milliseconds time, std::chrono::milliseconds every)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}

void CaptureOnX11::SetUpTestSuite()
{
    // Apart, so that no frame covers another and every copy is the same.
    peers = new std::vector<Peer>;
    // The order of these calls must follow PeerIndex, by which the tests pick their peer.
    peers->push_back(startPeer(
        { "xlogo", "-title", "capture logo", "-geometry", "200x200+20+20" }, "--name '^capture logo$'"));
    // After its one line of output the shell becomes cat, which keeps the terminal open and quiet
    // so that the screen can settle.
    peers->push_back(startPeer({ "xterm", "-fn", "fixed", "-T", "capture term", "-geometry", "40x8+300+20",
                                   "-e", "sh", "-c", "echo captured; exec cat" },
        "--name '^capture term$'"));
    peers->push_back(startPeer(
        { "xeyes", "-title", "capture eyes", "-geometry", "150x100+700+20" }, "--name '^capture eyes$'"));
    peers->push_back(startPeer(
        { "xmessage", "-title", "capture message", "-geometry", "+20+400", "-buttons", "One,Two", "hello" },
        "--name '^capture message$'"));
}

void CaptureOnX11::TearDownTestSuite()
{
    delete peers;
    // Suites derived from this fixture run the set-up again and fill a new vector.
    peers = nullptr;
}

Shot CaptureOnX11::desktopShot()
{
    HWND hwnd = 0;
    return shotOf(ModCapture::Capture(state, pictures(), ModCapture::Desktop, hwnd));
}

Shot CaptureOnX11::stillScreen()
{
    const auto painted = [](const Shot& shot) {
        for (const Peer& peer : *peers) {
            RECT size;
            platform::desktop::POINT origin;
            if (!platform::desktop::GetClientRect(peer.window, &size)
                || !platform::desktop::ClientToScreen(peer.window, &origin))
                return false;
            const RECT client { origin.x, origin.y, origin.x + size.right, origin.y + size.bottom };
            // A client of one single colour is taken as not painted yet, so a peer has to show at
            // least two colours. The bounds are tested first because isUniform does not check
            // them.
            if (client.right > shot.width || client.bottom > shot.height || isUniform(shot, client))
                return false;
        }
        return true;
    };
    Shot previous, shot;
    const bool still = eventually(
        [&] {
            shot = desktopShot();
            // The first round cannot succeed, as previous is still empty; at least two copies are
            // made. The cheap tests come before painted, which asks for the geometry of the peers.
            const bool same = !shot.pixels.empty() && shot == previous && painted(shot);
            previous = shot;
            return same;
        },
        10s, 30ms);
    EXPECT_TRUE(still) << "the screen did not settle";
    return shot;
}

} // namespace capturex11
