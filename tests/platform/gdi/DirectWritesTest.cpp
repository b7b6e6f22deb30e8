// One-pixel solid lines and same-size DIB copies onto 32-bit pixels are
// written straight into memory when everything in the clipping box shows.
// Each such drawing is compared with the general path, which a clipping
// region of two rectangles forces: drawing once per rectangle must give the
// same pixels, alpha included, and report every pixel it changed. Alpha
// blends onto 32-bit pixels are blended where the pixels lie; they are
// compared with the general reading and writing of pixel values.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/internal/BlitEngine.h"
#include "platform/gdi/internal/DcObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform::gdi;

namespace {

constexpr std::uint32_t kBackground = 0x5A123456; // alpha set, so a lost alpha shows

// A 32-bit drawing target that remembers every area reported as changed, so a test can check both
// the pixels and the reports. It starts filled with kBackground, and a pixel that still has that
// value counts as untouched.
class RecordingSurface : public DcSurface {
public:
    RecordingSurface(int w, int h, bool topDown)
    {
        PixelLayout layout = *PixelLayout::make(w, h, 32, 4);
        layout.topDown = topDown;
        bitmap = BitmapObject::create(layout, BitmapObject::Storage::DibSection);
        std::vector<std::uint32_t> row(static_cast<size_t>(w), kBackground);
        for (int y = 0; y < h; ++y)
            bitmap->writeValues(y, 0, w, row.data());
    }
    std::shared_ptr<BitmapObject> pixels() override { return bitmap; }
    void changed(const RECT& area) override { areas.push_back(area); }

    std::uint32_t at(int x, int y) const
    {
        std::uint32_t v = 0;
        bitmap->readValues(y, x, 1, &v);
        return v;
    }
    // Right and bottom edges are exclusive, as in any RECT, so an empty area covers no pixel.
    bool reported(int x, int y) const
    {
        for (const RECT& r : areas)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    }

    std::shared_ptr<BitmapObject> bitmap;
    std::vector<RECT> areas;
};

// A small generator whose sequence depends on the seed alone, so a failing trial number can be run
// again with the same input. The unsigned arithmetic wraps modulo 2^32 by definition.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // Both ends are included: in(2, 4) takes the remainder by 3 and gives 2, 3 or 4. hi must not
    // be below lo; with hi = lo - 1 the divisor would be 0.
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }
};

// The region is deleted straight after it is selected, so this relies on the DC keeping a copy of
// its own.
void clipTo(HDC dc, const RECT& r)
{
    HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    SelectClipRgn(dc, region);
    DeleteObject(region);
}

// Draws with a clip of a and b together (the general path), and with each of
// them alone (the direct path; a null a means no clip at all); returns a
// description of the first difference, empty when there is none.
std::string compareDirectWithGeneral(
    int w, int h, bool topDown, const RECT* a, const RECT& b, const std::function<void(HDC)>& draw)
{
    // Without a first rectangle the general side clips to the whole canvas, which shows the same
    // pixels as no clip at all.
    const RECT all = a ? *a : RECT { 0, 0, w, h };
    auto general = std::make_shared<RecordingSurface>(w, h, topDown);
    auto direct = std::make_shared<RecordingSurface>(w, h, topDown);
    HDC g = CreateSurfaceDC(general);
    HDC d = CreateSurfaceDC(direct);
    HRGN both = CreateRectRgn(all.left, all.top, all.right, all.bottom);
    HRGN second = CreateRectRgn(b.left, b.top, b.right, b.bottom);
    // The union goes back into the first region, so a single clip covers both rectangles and draw
    // runs once on this side.
    CombineRgn(both, both, second, RGN_OR);
    SelectClipRgn(g, both);
    draw(g);
    if (a)
        clipTo(d, *a);
    draw(d);
    // The second pass draws over the first, so pixels in both rectangles are drawn twice. The draw
    // function must therefore give the same result when repeated; plain copies and solid lines do,
    // a blend would not.
    clipTo(d, b);
    draw(d);
    DeleteObject(both);
    DeleteObject(second);
    DeleteDC(g);
    DeleteDC(d);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t want = general->at(x, y), got = direct->at(x, y);
            const std::string where = " at " + std::to_string(x) + "," + std::to_string(y);
            if (want != got)
                return "pixel " + std::to_string(got) + " instead of " + std::to_string(want) + where;
            // Reports may cover more than was drawn, but no changed pixel may be left out of them.
            if (got != kBackground && !direct->reported(x, y))
                return "changed but not reported" + where;
        }
    return {};
}

// A rectangle inside the canvas or hanging over its edges, sometimes empty.
RECT someRect(Lcg& rng, int w, int h)
{
    // The left edge may equal w and the top h, which puts the rectangle wholly outside the canvas,
    // and a size of 0 makes it empty.
    const int l = rng.in(-5, w), t = rng.in(-5, h);
    return { l, t, l + rng.in(0, w), t + rng.in(0, h) };
}

int someCoordinate(Lcg& rng, int size)
{
    // One value in ten is near the limits of int: the distance from -2000000000 to 2000000000 is
    // 4000000000, which does not fit in 32 signed bits. Another one in ten is far off the canvas,
    // and the rest lie on it or within 20 pixels of it.
    switch (rng.in(0, 9)) {
    case 0:
        return rng.in(0, 1) ? 2000000000 : -2000000000;
    case 1:
        return rng.in(-100000, 100000);
    default:
        return rng.in(-20, size + 20);
    }
}

} // namespace

TEST(GdiDirectWrites, SolidLinesMatchTheGeneralRasteriser)
{
    const int w = 37, h = 23;
    Lcg rng { 12345 };
    for (int trial = 0; trial < 600; ++trial) {
        // The periods 2, 3 and 5 used in this loop share no factor, so every mix of row order,
        // clipping and line kind comes up within 30 trials.
        const bool topDown = trial % 2 == 0;
        const bool unclipped = trial % 3 == 0;
        const RECT a = someRect(rng, w, h), b = someRect(rng, w, h);
        std::vector<POINT> points(static_cast<size_t>(rng.in(2, 4)));
        for (POINT& p : points)
            p = { someCoordinate(rng, w), someCoordinate(rng, h) };
        // Every few trials one line of each kind the direct path tells apart.
        const int row = rng.in(-1, h);
        // A horizontal line, in either direction or of no length. The row may be -1 or h, just
        // outside the canvas.
        if (trial % 5 == 1)
            points = { { rng.in(-3, w + 3), row }, { rng.in(-3, w + 3), row } };
        // A vertical line; points after the second, if there are any, stay as they were drawn.
        if (trial % 5 == 2)
            points[1] = { points[0].x, points[1].y };
        // An exact diagonal, 7 to the right and 7 up. The extreme coordinates leave room for the
        // 7, as 2000000007 is still below the int limit of 2147483647.
        if (trial % 5 == 3)
            points[1] = { points[0].x + 7, points[0].y - 7 };
        const COLORREF colour = RGB(rng.in(0, 255), rng.in(0, 255), rng.in(0, 255));
        const std::string diff
            = compareDirectWithGeneral(w, h, topDown, unclipped ? nullptr : &a, b, [&](HDC dc) {
                  HPEN pen = CreatePen(PS_SOLID, 1, colour);
                  HGDIOBJ old = SelectObject(dc, pen);
                  Polyline(dc, points.data(), static_cast<int>(points.size()));
                  // The pen has to leave the DC before it is deleted, since a selected object is
                  // still in use.
                  SelectObject(dc, old);
                  DeleteObject(pen);
              });
        ASSERT_EQ(diff, "") << "trial " << trial << " from " << points[0].x << "," << points[0].y << " to "
                            << points[1].x << "," << points[1].y;
    }
}

TEST(GdiDirectWrites, UnstretchedDibRowsMatchTheGeneralTransfer)
{
    const int w = 29, h = 17;
    Lcg rng { 777 };
    for (int trial = 0; trial < 400; ++trial) {
        const int bpp = trial % 2 == 0 ? 24 : 32;
        const int dibW = rng.in(1, 40), dibH = rng.in(1, 25);
        BITMAPINFOHEADER header {};
        header.biWidth = dibW;
        // A negative height marks a top-down DIB. With the depth changing every trial and the sign
        // every second one, four trials in a row cover all four pairs.
        header.biHeight = trial % 4 < 2 ? dibH : -dibH;
        header.biBitCount = static_cast<WORD>(bpp);
        // Rows are padded to a multiple of 4 bytes: a width of 3 at 24 bits has 9 bytes, and (9 +
        // 3) / 4 * 4 gives 12.
        const size_t stride = (static_cast<size_t>(dibW) * bpp / 8 + 3) / 4 * 4;
        std::vector<std::uint8_t> bits(stride * static_cast<size_t>(dibH));
        // The top byte is used because the low bits of such a generator repeat after very few
        // steps.
        for (std::uint8_t& byte : bits)
            byte = static_cast<std::uint8_t>(rng.next() >> 24);
        const int x = rng.in(-10, w), y = rng.in(-10, h);
        const DWORD cw = static_cast<DWORD>(rng.in(0, 35)), ch = static_cast<DWORD>(rng.in(0, 25));
        // The source corner may be negative, so the source rectangle can begin outside the DIB as
        // well as run past its end.
        const int xSrc = rng.in(-5, dibW), ySrc = rng.in(-5, dibH);
        // lines is at most dibH, the number of rows that bits holds, while start + lines may go
        // past the height of the DIB.
        const UINT start = static_cast<UINT>(rng.in(0, dibH - 1)), lines = static_cast<UINT>(rng.in(1, dibH));
        const RECT a = someRect(rng, w, h), b = someRect(rng, w, h);
        int results[2] = { -1, -1 };
        int calls = 0;
        const std::string diff
            = compareDirectWithGeneral(w, h, trial % 3 == 0, trial % 5 == 0 ? nullptr : &a, b, [&](HDC dc) {
                  const int r = SetDIBitsToDevice(
                      dc, x, y, cw, ch, xSrc, ySrc, start, lines, bits.data(), &header, DIB_RGB_COLORS);
                  // The drawing runs three times, first on the general side and then twice on the
                  // direct side. Slot 0 takes the general result and slot 1 the last direct one; a
                  // slot never written would stay at -1.
                  results[calls++ == 0 ? 0 : 1] = r;
              });
        ASSERT_EQ(diff, "") << "trial " << trial << ", " << bpp << " bits";
        EXPECT_EQ(results[0], results[1]) << "trial " << trial << ": the same scan-line count either way";
    }
}

TEST(GdiDirectWrites, AlphaBlendsOnto32BitRowsMatchTheGeneralPath)
{
    Lcg rng { 4242 };
    const BYTE constants[] = { 255, 128, 0, 1, 254 };
    for (int trial = 0; trial < 600; ++trial) {
        // This test does not use compareDirectWithGeneral, because blending twice where two
        // rectangles overlap would change the result. Instead each trial blends once onto each of
        // two equal bitmaps, under the same clip.
        const int w = rng.in(1, 30), h = rng.in(1, 20), sw = rng.in(1, 25), sh = rng.in(1, 25);
        PixelLayout layout = *PixelLayout::make(w, h, 32, 4);
        layout.topDown = trial % 2 == 0;
        auto general = BitmapObject::create(layout, BitmapObject::Storage::DibSection);
        auto rows = BitmapObject::create(layout, BitmapObject::Storage::DibSection);
        auto source
            = BitmapObject::create(*PixelLayout::make(sw, sh, 32, 4), BitmapObject::Storage::DibSection);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = rng.next();
                // Both targets start with the same random pixels, alpha included, so any later
                // difference comes from the blend.
                general->writeValues(y, x, 1, &v);
                rows->writeValues(y, x, 1, &v);
            }
        // Opaque, empty, premultiplied and out-of-rule pixels.
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                // Kind 0 is opaque, 1 is all zero, 2 is premultiplied, and 3 keeps random colours
                // that may exceed their alpha, which premultiplied data never does.
                const int kind = rng.in(0, 3);
                const std::uint32_t a = kind == 0 ? 255 : kind == 1 ? 0 : rng.next() >> 24;
                std::uint32_t v = kind == 1 ? 0 : (a << 24) | (rng.next() & 0xFFFFFF);
                // Scales each colour channel by the alpha and rounds down: a channel of 200 with
                // alpha 128 becomes 200 * 128 / 255 = 100.
                if (kind == 2)
                    v = (a << 24) | ((v & 0xFF) * a / 255) | (((v >> 8 & 0xFF) * a / 255) << 8)
                        | (((v >> 16 & 0xFF) * a / 255) << 16);
                source->writeValues(y, x, 1, &v);
            }
        // At 1:1 as a rule, else stretched either way; over each edge.
        const int srcW = rng.in(0, sw), srcH = rng.in(0, sh);
        // The offset is limited to what the size leaves over, so the source rectangle stays inside
        // the source bitmap, though its width or height may be 0.
        const BlitRect srcRect { rng.in(0, sw - srcW), rng.in(0, sh - srcH), srcW, srcH };
        const bool stretched = rng.in(0, 3) == 0;
        // The destination may start up to 8 pixels before the left or top edge and may run past
        // the right or bottom one. About one trial in four picks its own size, possibly 0, and so
        // stretches or shrinks.
        const BlitRect dst { rng.in(-8, w), rng.in(-8, h), stretched ? rng.in(0, 40) : srcW,
            stretched ? rng.in(0, 30) : srcH };
        const BLENDFUNCTION blend { AC_SRC_OVER, 0, constants[rng.in(0, 4)],
            static_cast<BYTE>(rng.in(0, 2) ? AC_SRC_ALPHA : 0) };
        // Stays null, meaning no clip, in about two trials of three; otherwise it is the union of
        // two rectangles that may overlap, lie apart or be empty.
        std::shared_ptr<Region> clip;
        if (rng.in(0, 2) == 0) {
            const RECT a = someRect(rng, w, h), b = someRect(rng, w, h);
            clip = std::make_shared<Region>(Region::combine(Region::rect(a.left, a.top, a.right, a.bottom),
                Region::rect(b.left, b.top, b.right, b.bottom), Region::Op::Or));
        }
        const BlitSource from { source.get(), std::nullopt, nullptr };
        auto generalDC = scratchDC(general), rowsDC = scratchDC(rows);
        generalDC->clip = rowsDC->clip = clip;
        // The final false keeps this call to the general reading and writing of pixel values; the
        // call below leaves that argument at its default. Both must also agree on whether the
        // blend was done.
        const bool generalDone = alphaBlend(*generalDC, from, dst, srcRect, blend, false);
        ASSERT_EQ(alphaBlend(*rowsDC, from, dst, srcRect, blend), generalDone) << "trial " << trial;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint32_t want = 0, got = 0;
                general->readValues(y, x, 1, &want);
                rows->readValues(y, x, 1, &got);
                ASSERT_EQ(got, want) << "trial " << trial << " at " << x << "," << y;
            }
    }
}
