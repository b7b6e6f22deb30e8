/*
 * Covers two steps applied to a captured picture: inverting its colours through ModInvert and
 * drawing the mouse cursor into it through ModCapMouse. The inversion tests read a picture into a
 * pixel block, invert the block and write it back to the form's picture box, with bitmaps that
 * expose their memory and with device bitmaps that do not. The cursor tests put a window, a
 * pointer and a solid cursor on the fake desktop and search the resulting pixels for the cursor.
 */
#include "app/capture/ModCapMouse.h"
#include "app/capture/ModCapture.h"
#include "app/capture/ModInvert.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiRaii.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform::desktop;
using capsilo::test::pixelsOfPicture;
using capsilo::test::screenPixel;
using platform::ole::Picture;

namespace {

using CursorAndInversion = capsilo::test::ScreenCopyTest;

// Makes a picture over a bitmap whose pixel memory can be reached directly. The final true hands
// the bitmap to the picture, which then frees it; the count of GDI objects further down relies on
// that.
Picture sectionPicture(int w, int h, const capsilo::test::PixelFunction& f)
{
    return platform::ole::OleCreatePictureIndirect(
        { 20, platform::ole::PICTYPE_BITMAP, capsilo::test::makeBitmap(w, h, f), 0 }, true);
}

// A device bitmap, as the screen copies make them: no pixel memory of its
// own to change.
Picture devicePicture(int w, int h, const capsilo::test::PixelFunction& f)
{
    using namespace platform::gdi;
    const HBITMAP device = CreateCompatibleBitmap(0, w, h);
    const capsilo::test::Canvas canvas(w, h, f);
    const UniqueDC to(CreateCompatibleDC(0));
    {
        // The inner block ends the selection before the bitmap is handed on, since a bitmap still
        // selected into one device context cannot be selected into another.
        const ScopedSelect selected(to.get(), device);
        BitBlt(to.get(), 0, 0, w, h, canvas.dc, 0, 0, SRCCOPY);
    }
    return ModCapture::CrBMPPic(device, 0);
}

// Puts x + y in the top byte, so the pixel at 2, 1 carries 3 there. This gives the inversion
// something outside the colour that it has to leave alone.
uint32_t pattern(int x, int y)
{
    return screenPixel(x * 37, y * 11) | (static_cast<uint32_t>(x + y) << 24);
}

TEST_F(CursorAndInversion, InversionFlipsTheColourAndKeepsTheTopByte)
{
    // Only the low 24 bits flip: 0x80123456 becomes 0x80EDCBA9, as 12, 34 and 56 turn into ED, CB
    // and A9 while 80 stays.
    const uint32_t before[] = { 0x00FFFFFF, 0x80123456, 0x00000000, 0xFF00FF00 };
    const uint32_t after[] = { 0x00000000, 0x80EDCBA9, 0x00FFFFFF, 0xFFFF00FF };
    const Picture picture = sectionPicture(4, 1, [&](int x, int) { return before[x]; });
    ModInvert::PixelBlock block;
    PixelArray source, destination;
    ASSERT_TRUE(ModInvert::PictureToPixels(picture, block, source, destination, true, true));
    // The section's own memory is changed, the arrays only hold the copy.
    EXPECT_EQ(block.destination.bitmap.bmBits, [&] {
        platform::gdi::BITMAP b;
        platform::gdi::GetObject(picture->Handle(), b);
        return b.bmBits;
    }());
    EXPECT_TRUE(ModInvert::InvertPixels(block));
    EXPECT_EQ(capsilo::test::readBitmap(picture->Handle(), 4, 1), std::vector<uint32_t>(after, after + 4));
    // The source array still has the values from before the inversion. Its words are signed, so
    // the expected values are converted to int32_t as well.
    EXPECT_EQ(std::vector<int32_t>(source.words.begin(), source.words.end()),
        std::vector<int32_t>(before, before + 4));

    // In place: the box keeps its picture object and shows the new pixels.
    form.CapturedPic->Picture(picture);
    ASSERT_TRUE(ModInvert::PixelsToPicture(*form.CapturedPic, block.destination, false));
    EXPECT_EQ(form.CapturedPic->Picture(), picture);
    // GetPixel returns red in the lowest byte, so the stored 0xEDCBA9 reads as 0xA9CBED.
    EXPECT_EQ(platform::gdi::GetPixel(form.CapturedPic->hDC(), 1, 0), 0xA9CBEDu);
    EXPECT_TRUE(messages.empty());
}

// A device bitmap has no memory to change in place, so the result has to arrive as a new picture.
// Inverting that one again must restore the first pixels, which also shows that neither pass turns
// the rows over.
TEST_F(CursorAndInversion, ACopiedScreenIsInvertedIntoANewPictureAndBackUpright)
{
    const int w = 7, h = 5;
    const Picture original = devicePicture(w, h, pattern);
    const std::vector<uint32_t> originalPixels = capsilo::test::readBitmap(original->Handle(), w, h);
    platform::forms::PictureBox& buffer = *form.CapturedPic;
    // Sized before the count, so that its image is counted.
    buffer.Picture(sectionPicture(w, h, pattern));
    buffer.Picture(nullptr);
    // The baseline for the leak check at the end, taken while the box holds no picture.
    const size_t objects = platform::gdi::GdiObjectCount();

    // The empty second entry means: take what the box holds, which by then is the inverted picture
    // from the first round.
    for (const Picture& from : { original, Picture() }) {
        ModInvert::PixelBlock block;
        PixelArray source, destination;
        ASSERT_TRUE(ModInvert::PictureToPixels(
            from ? from : buffer.Picture(), block, source, destination, true, true));
        ModInvert::InvertPixels(block);
        ASSERT_TRUE(ModInvert::PixelsToPicture(buffer, block.destination, false));
        if (from) {
            ASSERT_NE(buffer.Picture(), original);
            std::vector<uint32_t> inverted = originalPixels;
            // The mask leaves the top byte as it was, so the comparison covers that byte too.
            for (uint32_t& p : inverted)
                p ^= 0xFFFFFF;
            EXPECT_EQ(capsilo::test::readBitmap(buffer.Picture()->Handle(), w, h), inverted);
        }
    }
    EXPECT_EQ(capsilo::test::readBitmap(buffer.Picture()->Handle(), w, h), originalPixels);
    // The last picture has to be released before counting, or its bitmap would show up as an extra
    // object.
    buffer.Picture(nullptr);
    EXPECT_EQ(platform::gdi::GdiObjectCount(), objects);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CursorAndInversion, PixelsFittingTheBoxSectionAreCopiedInUpright)
{
    const int w = 6, h = 4;
    // The layer's own pictures are top-down, the read rows bottom-up.
    const Picture shown = sectionPicture(w, h, [](int, int) { return 0u; });
    platform::forms::PictureBox& buffer = *form.CapturedPic;
    // The box already holds a section of the same size, so the pixels are written into it and the
    // picture object stays the same, as the check on shown confirms.
    buffer.Picture(shown);
    ModInvert::PixelBlock block;
    PixelArray source, destination;
    ASSERT_TRUE(
        ModInvert::PictureToPixels(devicePicture(w, h, pattern), block, source, destination, true, true));
    ModInvert::InvertPixels(block);
    ASSERT_TRUE(ModInvert::PixelsToPicture(buffer, block.destination, false));
    EXPECT_EQ(buffer.Picture(), shown);
    // Compared pixel by pixel because the row order is the point: copied upside down, row 0 would
    // show the pattern of row 3. The top byte is masked out, leaving only the colour to compare.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(
                pixelsOfPicture(shown)[static_cast<size_t>(y) * w + x], (pattern(x, y) ^ 0xFFFFFF) & 0xFFFFFF)
                << x << ", " << y;
}

// Both directions report failure through their return value, for a null picture and for an empty
// header. The last argument only decides whether a message is shown as well.
TEST_F(CursorAndInversion, AMissingPictureFailsWithItsMessageOnlyWhenAsked)
{
    for (bool show : { true, false }) {
        messages.clear();
        ModInvert::PixelBlock block;
        PixelArray source, destination;
        EXPECT_FALSE(ModInvert::PictureToPixels(nullptr, block, source, destination, true, show));
        EXPECT_EQ(messages,
            show ? std::vector<std::string> { "Bildinformationen konnten nicht gelesen werden" }
                 : std::vector<std::string> {});
    }
    messages.clear();
    ModInvert::PixelHeader nothing;
    EXPECT_FALSE(ModInvert::PixelsToPicture(*form.CapturedPic, nothing, true));
    EXPECT_EQ(messages, std::vector<std::string> { "Bildkopie konnte nicht erstellt werden" });
}

// Places the pointer at 150, 170 over a window whose corner is at 100, 100, which puts it 50, 70
// into the window. The cursor is a 3 x 3 block of one colour with its hot spot in the middle.
class CursorDrawing : public CursorAndInversion {
protected:
    static constexpr uint32_t kCursorColour = 0x00C000;
    static constexpr int32_t kHotSpot = 1;

    void SetUp() override
    {
        CursorAndInversion::SetUp();
        FakeDesktop::Window w;
        w.facts.rect = { 100, 100, 300, 260 };
        w.facts.client = { 110, 130, 290, 250 }; // 120 high
        w.facts.visible = true;
        window = desktop->addWindow(w);
        desktop->setPointer({ 150, 170 });
        CursorImage cursor;
        cursor.width = cursor.height = 3;
        cursor.hotSpot = { kHotSpot, kHotSpot };
        // Full alpha makes the drawn pixels exactly kCursorColour, which the search in cursorAt
        // compares for equality.
        cursor.argb.assign(9, 0xFF000000 | kCursorColour);
        cursor.serial = 7;
        desktop->setCursor(cursor);
    }

    // Where the cursor's hot spot lands in the buffer's picture: the offsets
    // place the hot spot, not the image's corner.
    std::optional<POINT> cursorAt(int16_t quelle, const std::string& version)
    {
        // Every call starts from a new black picture of the window's size, 200 x 160, so a cursor
        // drawn by an earlier call cannot be found again.
        platform::forms::PictureBox& buffer = *form.CapturedPic;
        buffer.Picture(platform::ole::OleCreatePictureIndirect(
            { 20, platform::ole::PICTYPE_BITMAP,
                capsilo::test::makeBitmap(200, 160, [](int, int) { return 0u; }), 0 },
            true));
        ModCapMouse::CapMouse(state, quelle, buffer, window, version);
        // CapMouse has to leave the box measuring in twips, whatever unit it draws in.
        EXPECT_EQ(buffer.ScaleMode(), platform::forms::vbTwips);
        const std::vector<uint32_t> pixels = pixelsOfPicture(buffer.Picture());
        // Going row by row, the first match is the top left pixel of the cursor; adding the hot
        // spot gives the point itself, so a match at 49, 69 means 50, 70. Without a match the
        // result is empty. A cursor cut off at the left or top would be reported too far in.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (pixels[static_cast<size_t>(y) * 200 + x] == kCursorColour)
                    return POINT { x + kHotSpot, y + kHotSpot };
        return std::nullopt;
    }

    HWND window = 0;
};

TEST_F(CursorDrawing, TheCursorLandsAtTheOffsetsOfEachSourceAndVersion)
{
    // The pointer lies 50, 70 into the window and 30 below its client top
    // (the window's bottom less the client height); the multi-area origin
    // of 38, -22 twips is 3, -1 pixels.
    state.MCBMLeftTwips = 38;
    // At 15 twips to the pixel, 38 is 2.53 and rounds to 3, and -22 is -1.47 and rounds to -1. The
    // client top used for source 6 is 260 - 120 = 140, which puts the pointer at 170 the stated 30
    // below it.
    state.MCBMTopTwips = -22;
    // Expected hot spots per source. Sources 1, 2, 5 and 10 to 13 give the same point for both
    // versions; the rest depend on the version string.
    const struct {
        int16_t quelle;
        POINT other, vista;
    } cases[] = {
        { 0, { 41, 61 }, { 50, 70 } },
        { 1, { 41, 61 }, { 41, 61 } },
        { 2, { 41, 61 }, { 41, 61 } },
        { 3, { 41, 61 }, { 50, 70 } },
        { 4, { 39, 59 }, { 50, 70 } },
        { 5, { 41, 61 }, { 41, 61 } },
        { 6, { 38, 24 }, { 48, 33 } },
        { 7, { 40, 61 }, { 50, 70 } },
        { 8, { 39, 59 }, { 48, 68 } },
        { 9, { 37, 62 }, { 46, 71 } },
        { 10, { 41, 61 }, { 41, 61 } },
        { 11, { 41, 61 }, { 41, 61 } },
        { 12, { 41, 61 }, { 41, 61 } },
        { 13, { 41, 61 }, { 41, 61 } },
    };
    for (const auto& c : cases)
        for (const auto& [version, expected] :
            { std::pair { "Vista", c.vista }, std::pair { "XP", c.other } }) {
            const std::optional<POINT> at = cursorAt(c.quelle, version);
            // Ends the test if no cursor was drawn, since the optional is dereferenced right
            // after.
            ASSERT_TRUE(at) << c.quelle << " " << version;
            EXPECT_EQ(at->x, expected.x) << c.quelle << " " << version;
            EXPECT_EQ(at->y, expected.y) << c.quelle << " " << version;
        }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CursorDrawing, TheWholeCursorIsCommittedAsThePicture)
{
    platform::forms::PictureBox& buffer = *form.CapturedPic;
    ASSERT_TRUE(cursorAt(7, "Vista"));
    const std::vector<uint32_t> pixels = pixelsOfPicture(buffer.Picture());
    int drawn = 0;
    for (uint32_t p : pixels)
        drawn += p == kCursorColour ? 1 : 0;
    // All nine pixels of the 3 x 3 image, so nothing was cut off or left out of the committed
    // picture.
    EXPECT_EQ(drawn, 9);
    // The 3x3 image around its hot spot at 50, 70.
    EXPECT_EQ(pixels[static_cast<size_t>(71) * 200 + 51], kCursorColour);
    // With the check before it, this pins opposite corners of the block, columns 49 to 51 and rows
    // 69 to 71; an index is the row times the width of 200 plus the column.
    EXPECT_EQ(pixels[static_cast<size_t>(69) * 200 + 49], kCursorColour);
}

} // namespace
