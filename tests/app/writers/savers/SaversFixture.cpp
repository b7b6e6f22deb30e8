/*
 * Prepares the process-wide state the savers depend on and puts it back after each test. SetUp
 * starts GDI+, changes the program folder and installs a handler that records each message box and
 * returns the fixture's current answer; TearDown undoes this in reverse. The free functions build
 * a picture from a colour function and list the pixels expected from that same function, so a
 * saved file can be compared with its source.
 */
#include "tests/app/writers/savers/SaversFixture.h"

#include "platform/core/ProgramInfo.h"
#include "platform/gdi/Gdi.h"

#include <filesystem>

namespace gdi = platform::gdi;

namespace savers_test {

SaversTest::SaversTest()
    : state(makros, capture)
{
}

void SaversTest::SetUp()
{
    const platform::gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(platform::gdiplus::GdiplusStartup(&token_, &input), platform::gdiplus::Ok);
    savedFolder_ = platform::core::programFolder();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    makros.LanguageFile = "german.dll";
    // The handler captures this, so TearDown must take it out before the fixture is destroyed.
    savedHandler_ = platform::ui::setMsgBoxHandler(
        [this](const std::string& prompt, int style, const std::string& title) {
            shown.push_back({ prompt, style, title });
            return answer;
        });
}

void SaversTest::TearDown()
{
    platform::ui::setMsgBoxHandler(savedHandler_);
    platform::core::setProgramFolder(savedFolder_);
    stopGdiplus();
}

void SaversTest::stopGdiplus()
{
    // A test may stop GDI+ itself; the zeroed token then makes the call from TearDown do nothing.
    if (token_)
        platform::gdiplus::GdiplusShutdown(token_);
    token_ = 0;
}

platform::ole::Picture makePicture(int width, int height, const std::function<uint32_t(int, int)>& colour)
{
    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    // A negative height makes the rows run top-down, so y * width + x addresses the pixel; 32-bit
    // rows need no padding.
    header.biHeight = -height;
    header.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &bits);
    EXPECT_TRUE(bitmap);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = colour(x, y) & 0xFFFFFF;
    return std::make_shared<platform::ole::StdPicture>(bitmap, 0, true);
}

uint32_t pattern(int x, int y)
{
    // For x = 2, y = 3 the channels are 14, 33 and 12, which gives 0x0E210C.
    return uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 11) & 0xFF) << 8 | uint32_t((x * y + 3 * x) & 0xFF);
}

uint32_t noise(int x, int y)
{
    uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return v ^ (v >> 15);
}

std::vector<uint32_t> expectedPixels(int width, int height, const std::function<uint32_t(int, int)>& colour)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(0xFF000000 | (colour(x, y) & 0xFFFFFF));
    return pixels;
}

std::optional<platform::core::VbError> raisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::core::VbError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace savers_test
