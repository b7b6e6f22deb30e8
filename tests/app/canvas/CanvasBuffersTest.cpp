// The two off-screen buffers: their fill, the kept composite, the copies
// and blits of what changed, and sizes beyond the layer's picture limit.
#include "app/canvas/CanvasBuffers.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Shapes.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace gdi = platform::gdi;

namespace {

constexpr int kW = 64, kH = 48;

// A 32-bit reference context, as a picture box's is.
class Reference {
public:
    // Once the bitmap is selected the context has a colour surface of 8 x 8 pixels; previous_
    // keeps what it held before, for the destructor.
    Reference()
        : dc_(gdi::CreateCompatibleDC(0))
        , bitmap_(gdi::CreateCompatibleBitmap(0, 8, 8))
    {
        previous_ = gdi::SelectObject(dc_, bitmap_);
    }
    ~Reference()
    {
        // GDI refuses to delete a bitmap that is still selected into a context, so the old object
        // goes back in first.
        gdi::SelectObject(dc_, previous_);
        gdi::DeleteObject(bitmap_);
        gdi::DeleteDC(dc_);
    }
    gdi::HDC dc() const { return dc_; }

private:
    gdi::HDC dc_;
    gdi::HBITMAP bitmap_;
    gdi::HGDIOBJ previous_ = 0;
};

std::vector<uint32_t> pixelsOf(const OffscreenBuffer& buffer)
{
    return capsilo::test::readBitmap(buffer.bitmap, buffer.width, buffer.height);
}

void fill(gdi::HDC dc, gdi::RECT area, gdi::COLORREF colour)
{
    // A COLORREF holds red in its low byte, so 0x0000FF is red and 0xFF0000 blue. FillRect leaves
    // out the right and bottom edge, so { 5, 5, 20, 30 } covers 15 x 25 pixels.
    gdi::UniqueGdiObject brush(gdi::CreateSolidBrush(colour));
    gdi::FillRect(dc, &area, static_cast<gdi::HBRUSH>(brush.get()));
}

} // namespace

// Creating the composite a second time has to wipe what was drawn on it, since the bitmap itself
// is reused. Both buffers end with the same fill and the same small rectangle, so a leftover of
// the first two rectangles on the kept one would make the pixels differ.
TEST(CanvasBuffers, AKeptCompositeHoldsThePixelsOfANewOne)
{
    struct Case {
        const char* name;
        std::optional<uint32_t> fill;
    };
    const Case cases[] = {
        { "filled white", 0xFFFFFF },
        { "filled black, which a flood fill leaves as the new bitmap is", 0x000000 },
        { "in a system colour", 0x80000005 },
        { "board mode, not filled", std::nullopt },
    };
    Reference reference;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasBuffers kept, fresh;
        kept.CreateCompositeBuffer(reference.dc(), kW, kH, c.fill);
        fill(kept.CompositeBuffer.dc, { 5, 5, 20, 30 }, 0x0000FF);
        fill(kept.CompositeBuffer.dc, { 40, 2, 60, 10 }, 0x00FF00);
        const gdi::HBITMAP before = kept.CompositeBuffer.bitmap;
        kept.CreateCompositeBuffer(reference.dc(), kW, kH, c.fill);
        EXPECT_EQ(kept.CompositeBuffer.bitmap, before) << "the bitmap stays while its size does";
        fill(kept.CompositeBuffer.dc, { 10, 10, 15, 15 }, 0xFF0000);

        fresh.CreateCompositeBuffer(reference.dc(), kW, kH, c.fill);
        fill(fresh.CompositeBuffer.dc, { 10, 10, 15, 15 }, 0xFF0000);
        EXPECT_EQ(pixelsOf(kept.CompositeBuffer), pixelsOf(fresh.CompositeBuffer));
    }
    // A kept bitmap that changes its fill, or goes to board mode.
    CanvasBuffers kept, fresh;
    // The grey of the first call must not show through once the buffer is made without a fill;
    // afterwards both bitmaps are kept ones and go from board mode to a fill.
    kept.CreateCompositeBuffer(reference.dc(), kW, kH, 0x808080);
    kept.CreateCompositeBuffer(reference.dc(), kW, kH, std::nullopt);
    fresh.CreateCompositeBuffer(reference.dc(), kW, kH, std::nullopt);
    EXPECT_EQ(pixelsOf(kept.CompositeBuffer), pixelsOf(fresh.CompositeBuffer));
    kept.CreateCompositeBuffer(reference.dc(), kW, kH, 0x00FF00);
    fresh.CreateCompositeBuffer(reference.dc(), kW, kH, 0x00FF00);
    EXPECT_EQ(pixelsOf(kept.CompositeBuffer), pixelsOf(fresh.CompositeBuffer));
}

TEST(CanvasBuffers, TheWorkBufferFollowsTheCompositeAndTheTargetTheWorkBuffer)
{
    Reference reference;
    CanvasBuffers buffers;
    buffers.CreateWorkBuffer(reference.dc(), kW, kH, 0x8000000F);
    buffers.CreateCompositeBuffer(reference.dc(), kW, kH, 0xFFFFFF);
    // The target starts black and the composite is white, so the pixels can match only if the
    // composite went through the work buffer to the target.
    capsilo::test::Canvas target(kW, kH, [](int, int) { return 0xFF000000u; });

    buffers.CopyCompositeToWork(0, 0, 0, 0, 0, 0);
    gdi::RECT shown = buffers.BlitWorkBuffer(target.dc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(shown.right - shown.left, kW) << "a new work buffer goes whole";
    EXPECT_EQ(target.pixels(), pixelsOf(buffers.WorkBuffer));

    // A drag preview on the work buffer, then the drawing changes elsewhere.
    fill(buffers.WorkBuffer.dc, { 30, 30, 40, 40 }, 0x00FFFF);
    // Same size and fill, so the composite's bitmap is kept while its content starts afresh; the
    // work buffer still carries the preview until the next copy.
    buffers.CreateCompositeBuffer(reference.dc(), kW, kH, 0xFFFFFF);
    fill(buffers.CompositeBuffer.dc, { 2, 3, 6, 8 }, 0x0000FF);
    buffers.CopyCompositeToWork(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(pixelsOf(buffers.WorkBuffer), pixelsOf(buffers.CompositeBuffer))
        << "the preview is gone and the change is there";
    // The blit covers both the erased preview and the new rectangle: left min(2, 30), top min(3,
    // 30), right max(6, 40), bottom max(8, 40).
    shown = buffers.BlitWorkBuffer(target.dc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(shown.left, 2);
    EXPECT_EQ(shown.top, 3);
    EXPECT_EQ(shown.right, 40);
    EXPECT_EQ(shown.bottom, 40);
    EXPECT_EQ(target.pixels(), pixelsOf(buffers.WorkBuffer));
    shown = buffers.BlitWorkBuffer(target.dc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(shown.right - shown.left, 0) << "nothing changed since";

    // After this the target can no longer be assumed to hold the last blit, so the next one goes
    // whole although the buffers are unchanged.
    buffers.TargetLost();
    shown = buffers.BlitWorkBuffer(target.dc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(shown.right - shown.left, kW);
}

TEST(CanvasBuffers, ABufferBeyondThePictureLimitStaysReleasedAndCopiesNothing)
{
    Reference reference;
    CanvasBuffers buffers;
    // 12000 x 12000 is more than 2^27 pixels.
    buffers.CreateWorkBuffer(reference.dc(), 12000, 12000, 0x8000000F);
    // 12000 * 12000 is 144,000,000 against 134,217,728, so both creations leave handles and sizes
    // at 0, which the copy and the blit below must cope with.
    buffers.CreateCompositeBuffer(reference.dc(), 12000, 12000, 0xFFFFFF);
    for (const OffscreenBuffer* b : { &buffers.CompositeBuffer, &buffers.WorkBuffer }) {
        EXPECT_EQ(b->dc, 0u);
        EXPECT_EQ(b->bitmap, 0u);
        EXPECT_EQ(b->width, 0);
        EXPECT_EQ(b->height, 0);
    }
    capsilo::test::Canvas target(kW, kH, [](int, int) { return 0xFF102030u; });
    const std::vector<uint32_t> before = target.pixels();
    buffers.CopyCompositeToWork(0, 0, 0, 0, 0, 0);
    const gdi::RECT shown = buffers.BlitWorkBuffer(target.dc, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(shown.right - shown.left, 0);
    EXPECT_EQ(target.pixels(), before);

    buffers.CreateCompositeBuffer(0, kW, kH, 0xFFFFFF);
    EXPECT_EQ(buffers.CompositeBuffer.width, 0) << "no reference context, no buffer";
}
