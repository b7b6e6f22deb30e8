// A bitmap put on the clipboard is a picture for other programs, and theirs
// is a bitmap for us: xclip plays the other program.
#include "peekbox/clsDIB.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "tests/support/ClipboardPeer.h"
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

namespace gdi = platform::gdi;
using capsilo::test::ChildProcess;
using capsilo::test::runAlongside;
using capsilo::test::runCommand;
using capsilo::test::TempDir;

// GoogleTest owns the environment from here on and sets it up before the first test.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new capsilo::test::ClipboardDesktop);

} // namespace

TEST(ClipboardX11, APutBitmapReadsBackAsPng)
{
    const TempDir dir;
    clsDIB dib;
    ASSERT_EQ(dib.Create(3, 2, clsDIB::_24_bpp), -1);
    dib.Cls(gdi::RGB(0, 0, 255));
    gdi::SetPixel(dib.hDC(), 0, 0, gdi::RGB(255, 0, 0));
    gdi::SetPixel(dib.hDC(), 2, 1, gdi::RGB(0, 255, 0));
    EXPECT_NE(dib.CopyToClipboard(), 0);

    const std::string png = (dir / "out.png").string();
    // This process owns the clipboard and has to answer xclip while it runs, so the command runs
    // alongside instead of blocking.
    ASSERT_EQ(runAlongside("xclip -selection clipboard -t image/png -o > '" + png + "'"), 0);
    const std::string reference = (dir / "reference.png").string();
    runCommand("convert -size 3x2 xc:blue -fill red -draw 'point 0,0' -fill lime -draw 'point 2,1' '"
        + reference + "'");
    // AE counts the pixels that differ.
    EXPECT_EQ(runCommand("compare -metric AE '" + png + "' '" + reference + "' null: 2>&1"), "0");
    EXPECT_EQ(runAlongside("xclip -selection clipboard -t TARGETS -o | grep -qx image/bmp"), 0);
}

TEST(ClipboardX11, AnotherProgramsPngReadsAsABottomUpDib)
{
    const TempDir dir;
    const std::string png = (dir / "in.png").string();
    runCommand(
        "convert -size 2x3 xc:white -fill red -draw 'point 0,0' -fill blue -draw 'point 1,2' '" + png + "'");
    // -quiet keeps xclip in the foreground, so the child held here is the clipboard's owner itself
    // and not a parent that has already forked and left.
    ChildProcess xclip({ "xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", png });
    ASSERT_TRUE(xclip.started());
    // Until xclip owns the clipboard we may still own it from the test before,
    // and must answer the question ourselves.
    ASSERT_TRUE(capsilo::test::waitFor([] {
        return runAlongside("xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png") == 0;
    }));

    clsDIB dib;
    // A successful read answers the bit depth, 32 here and 8 or 24 in the test below.
    ASSERT_EQ(dib.CreateFromClipboard(), 32);
    EXPECT_EQ(dib.Width(), 2);
    EXPECT_EQ(dib.Height(), 3);
    // Bottom-up: the top-left pixel starts the last row in memory.
    const uint8_t* top = dib.lpBits() + 2 * dib.BytesPerScanline();
    // Memory order is B, G, R, so this is the red pixel at (0, 0).
    EXPECT_EQ(std::vector<uint8_t>(top, top + 3), (std::vector<uint8_t> { 0, 0, 255 }));
    // Four bytes into the first row of memory is the second pixel of the bottom row, the blue one
    // at (1, 2).
    EXPECT_EQ(std::vector<uint8_t>(dib.lpBits() + 4, dib.lpBits() + 7), (std::vector<uint8_t> { 255, 0, 0 }));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 1), gdi::RGB(255, 255, 255));
}

TEST(ClipboardX11, OwnDibsComeBackInTheirDepthAndUpright)
{
    clsDIB indexed;
    ASSERT_EQ(indexed.Create(2, 1, clsDIB::_08_bpp), -1);
    // Entries are B, G, R and a spare byte: 30, 20, 10 is entry 1 and reads back as RGB(10, 20,
    // 30).
    indexed.SetPalette({ 0, 0, 0, 0, 30, 20, 10, 0 });
    indexed.lpBits()[1] = 1;
    ASSERT_NE(indexed.CopyToClipboard(), 0);
    clsDIB back;
    ASSERT_EQ(back.CreateFromClipboard(), 8);
    EXPECT_EQ(gdi::GetPixel(back.hDC(), 1, 0), gdi::RGB(10, 20, 30));
    EXPECT_EQ(gdi::GetPixel(back.hDC(), 0, 0), gdi::RGB(0, 0, 0));

    // A top-down DIB of another writer, rows top first.
    gdi::BITMAPINFOHEADER header;
    header.biWidth = 1;
    // A negative height marks rows stored top first; the reader must turn them over, and Height
    // still answers 2.
    header.biHeight = -2;
    header.biBitCount = 24;
    // One 24-bit pixel takes 3 bytes and a row is padded to 4: blue on top, red below.
    const uint8_t rows[8] = { 255, 0, 0, 0, 0, 0, 255, 0 };
    namespace ui = platform::ui;
    const ui::HGLOBAL block = ui::GlobalAlloc(ui::GMEM_MOVEABLE, sizeof header + sizeof rows);
    auto* p = static_cast<uint8_t*>(ui::GlobalLock(block));
    std::memcpy(p, &header, sizeof header);
    std::memcpy(p + sizeof header, rows, sizeof rows);
    ui::GlobalUnlock(block);
    ASSERT_TRUE(ui::clipboard::OpenClipboard(0));
    // Drops the indexed bitmap from above, so the next read can only find the new block.
    ui::clipboard::EmptyClipboard();
    // On success the clipboard takes over the block, so it is not freed here.
    ASSERT_EQ(ui::clipboard::SetClipboardData(ui::CF_DIB, block), block);
    ui::clipboard::CloseClipboard();

    ASSERT_EQ(back.CreateFromClipboard(), 24);
    EXPECT_EQ(back.Height(), 2);
    EXPECT_EQ(gdi::GetPixel(back.hDC(), 0, 0), gdi::RGB(0, 0, 255));
    EXPECT_EQ(gdi::GetPixel(back.hDC(), 0, 1), gdi::RGB(255, 0, 0));
}
