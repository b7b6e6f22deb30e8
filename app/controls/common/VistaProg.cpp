/*
 * Keeps a value between two limits and paints it as a bar, building the picture pixel by pixel in
 * memory. Creation and loading send Max, Min and Value, in that order, through the public setters.
 * Once Max has been set, these hold 0 <= Min < Max and Min <= Value <= Max. The setters and a
 * resize lead to DrawBar, which rebuilds the whole bar from value_, max_ and the client width, so
 * nothing depends on the picture before it.
 */
#include "app/controls/common/VistaProg.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

using namespace platform::gdi;

namespace {

constexpr uint32_t barGrey(uint32_t v)
{
    return v << 16 | v << 8 | v;
}
// Red is the highest of the three bytes, the reverse of a COLORREF: (0, 210, 40) gives 0x0000D228.
constexpr uint32_t barRgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r << 16 | g << 8 | b;
}

// The picture columns, top row first, as 32-bit DIB words (0x00RRGGBB).
struct BarColumns {
    // The outermost column on both sides, the column next to it while grey and while green, and
    // the columns between for the filled and the empty part.
    uint32_t edge, endOff, endOn, fill, track;
};
// Needs one row for each of the kBarPixels lines; a row left out would be filled with zeros and
// show as black.
constexpr std::array<BarColumns, VistaProg::kBarPixels> kColumns { {
    { barGrey(247), barGrey(201), barGrey(201), barGrey(178), barGrey(178) },
    { barGrey(189), barGrey(218), barRgb(205, 255, 205), barRgb(205, 255, 205), barGrey(243) },
    { barGrey(174), barGrey(243), barRgb(205, 255, 205), barRgb(205, 255, 205), barGrey(252) },
    { barGrey(171), barGrey(237), barRgb(197, 250, 201), barRgb(197, 250, 201), barGrey(239) },
    { barGrey(168), barGrey(229), barRgb(173, 243, 184), barRgb(173, 243, 184), barGrey(230) },
    { barGrey(165), barGrey(224), barRgb(162, 239, 175), barRgb(162, 239, 175), barGrey(222) },
    { barGrey(161), barGrey(221), barRgb(156, 237, 172), barRgb(156, 237, 172), barGrey(219) },
    { barGrey(158), barGrey(209), barRgb(0, 210, 40), barRgb(0, 210, 40), barGrey(202) },
    { barGrey(158), barGrey(209), barRgb(0, 210, 40), barRgb(0, 210, 40), barGrey(202) },
    { barGrey(155), barGrey(209), barRgb(1, 211, 41), barRgb(1, 211, 41), barGrey(204) },
    { barGrey(151), barGrey(210), barRgb(5, 214, 42), barRgb(5, 214, 42), barGrey(206) },
    { barGrey(148), barGrey(209), barRgb(10, 217, 44), barRgb(10, 217, 44), barGrey(209) },
    { barGrey(145), barGrey(211), barRgb(16, 222, 46), barRgb(16, 222, 46), barGrey(213) },
    { barGrey(161), barGrey(195), barRgb(28, 225, 51), barRgb(28, 225, 51), barGrey(234) },
    { barGrey(243), barGrey(158), barGrey(158), barGrey(140), barGrey(140) },
} };

constexpr int kBarTwipsPerPixel = platform::forms::PictureBoxSurface::kTwipsPerPixel;

struct ProgStoredValue {
    const char* key;
    int32_t (VistaProg::*get)() const;
    void (VistaProg::*let)(int32_t);
    int32_t bagDefault;
};
// In the order the bag is read and written, which is also the order of the
// creation defaults: each goes through its setter, so the clamping applies.
constexpr std::array<ProgStoredValue, 3> kProgStored { {
    { "Max", &VistaProg::Max, &VistaProg::Max, 100 },
    { "Min", &VistaProg::Min, &VistaProg::Min, 0 },
    { "Value", &VistaProg::Value, &VistaProg::Value, 50 },
} };

} // namespace

VistaProg::VistaProg(const platform::forms::ControlPlace& place)
    : UserControl(place)
{
    // DrawBar runs only when a property or the size changes, so the image has to persist between
    // paints.
    AutoRedraw(true);
    setPixelGeometry(0, 0, 100, kBarPixels);
}

const platform::forms::PropertyTable& VistaProg::properties() const
{
    using P = platform::forms::PropertyRows<VistaProg>;
    static const platform::forms::PropertyTable table(SurfaceControl::properties(),
        {
            P::value("Value", &VistaProg::Value, &VistaProg::Value),
            P::value("Max", &VistaProg::Max, &VistaProg::Max),
            P::value("Min", &VistaProg::Min, &VistaProg::Min),
        });
    return table;
}

void VistaProg::Value(int32_t v)
{
    if (v > max_)
        v = max_;
    if (v < min_)
        v = min_;
    value_ = v;
    // Repaints and announces even when the value is the same as before.
    DrawBar();
    PropertyChanged("Value");
}

void VistaProg::Max(int32_t v)
{
    if (v < 1)
        v = 1;
    if (v <= min_) {
        if (min_ == std::numeric_limits<int32_t>::max())
            platform::core::raise(platform::core::vbErrOverflow);
        // With Min at 20, a Max of 10 becomes 21, which keeps the range from being empty.
        v = min_ + 1;
    }
    // Stored before Value is called, because Value clamps against it: with Value at 50, a new Max
    // of 40 brings Value to 40.
    max_ = v;
    if (value_ > max_)
        Value(max_);
    DrawBar();
    PropertyChanged("Max");
}

void VistaProg::Min(int32_t v)
{
    if (v >= max_) {
        if (max_ == std::numeric_limits<int32_t>::min())
            platform::core::raise(platform::core::vbErrOverflow);
        // With Max at 100, a Min of 150 becomes 99.
        v = max_ - 1;
    }
    // The floor of 0 comes last, so it also catches what the step above produced: while Max is
    // still 0, a Min of 0 first turns into -1 and then back into 0.
    min_ = std::max(v, 0);
    if (value_ < min_)
        Value(min_);
    DrawBar();
    PropertyChanged("Min");
}

void VistaProg::UserControl_InitProperties()
{
    // Max has to come first. A new control has max_ at 0, so a Value of 50 set before it would be
    // clamped to 0, and a Min above 0 would be lost in the same way.
    for (const ProgStoredValue& s : kProgStored)
        (this->*s.let)(s.bagDefault);
}

void VistaProg::UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag)
{
    // A value the bag cannot give is taken as its default: skipping it would
    // leave Max at 0, and the bar undrawable.
    for (const ProgStoredValue& s : kProgStored) {
        int32_t v = s.bagDefault;
        // Only the reading and the conversion are guarded; the setter runs after the try, so an
        // error it raises still reaches the caller.
        try {
            v = platform::core::CLng(PropBag.ReadProperty(s.key, s.bagDefault));
        } catch (const platform::core::VbError&) {
        }
        (this->*s.let)(v);
    }
}

void VistaProg::UserControl_WriteProperties(platform::forms::PropertyBag& PropBag)
{
    // Passes the same defaults as reading does, so both sides agree on what a missing entry means.
    for (const ProgStoredValue& s : kProgStored)
        PropBag.WriteProperty(s.key, (this->*s.get)(), s.bagDefault);
}

void VistaProg::UserControl_Resize()
{
    // The height is fixed and the width is free. The test also ends the chain if the new geometry
    // brings another resize.
    if (pixelHeight() != kBarPixels)
        setPixelGeometry(pixelLeft(), pixelTop(), pixelWidth(), kBarPixels);
    DrawBar();
}

// The parts in their drawing order, each of whole pixel columns: the track
// from x = 1 across the width, the fill from 0 (stretched, so its columns
// are all alike), and the two-pixel ends over both.
void VistaProg::DrawBar()
{
    // Max is 0 only until its setter first runs; the percentage below divides by it.
    if (max_ == 0)
        return;
    const int32_t width = clientWidthPixels();
    if (width <= 0 || clientHeightPixels() <= 0)
        return;
    // Value 50 of 100 on a bar 100 pixels wide, at 15 twips to the pixel, is 50 percent of 1500
    // twips, so 750 twips or 50 pixels. Working in double keeps value_ * 100 from overflowing.
    const double widthTwips = static_cast<double>(width) * kBarTwipsPerPixel;
    const double percent = static_cast<double>(value_) * 100 / max_;
    // A Value of 0 still fills one pixel, but the edge column painted later covers it, so no green
    // shows.
    const double fillTwips
        = value_ == 0 ? kBarTwipsPerPixel : platform::core::roundHalfEven(widthTwips * percent / 100);
    const auto fillPixels = static_cast<int32_t>(std::clamp(
        platform::core::roundHalfEven(fillTwips / kBarTwipsPerPixel), 0.0, static_cast<double>(width)));
    const bool leftOn = value_ >= 1;
    // The right end waits for Max itself: at 99 of 100 it is still grey, however close the fill
    // has come.
    const bool rightOn = value_ == max_;

    // One word for each pixel, with the top row first.
    std::vector<uint32_t> bits(static_cast<size_t>(width) * kBarPixels);
    for (int y = 0; y < kBarPixels; ++y) {
        const BarColumns& c = kColumns[static_cast<size_t>(y)];
        uint32_t* row = bits.data() + static_cast<size_t>(y) * width;
        // The order matters: the fill covers the track, and the end columns then cover both.
        std::fill(row, row + width, c.track);
        std::fill(row, row + fillPixels, c.fill);
        const uint32_t ends[] = { c.edge, leftOn ? c.endOn : c.endOff, rightOn ? c.endOn : c.endOff, c.edge };
        // On a very narrow bar these positions meet or fall outside the row. At width 1 they are
        // 0, 1, -1 and 0, and the bounds test keeps only the two edges at column 0; where two
        // meet, the later one wins.
        const int32_t at[] = { 0, 1, width - 2, width - 1 };
        for (size_t i = 0; i < 4; ++i)
            if (at[i] >= 0 && at[i] < width)
                row[at[i]] = ends[i];
    }
    BITMAPINFOHEADER header;
    header.biWidth = width;
    // A negative height marks the bitmap as top-down, matching the row order of bits; a positive
    // one would turn the bar upside down.
    header.biHeight = -kBarPixels;
    // Pixels of 32 bits fill whole words, so the rows need no padding at any width.
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    SetDIBitsToDevice(hDC(), 0, 0, static_cast<DWORD>(width), kBarPixels, 0, 0, 0, kBarPixels, bits.data(),
        &header, DIB_RGB_COLORS);
    // The bits went into the persistent image, and this brings them to the screen.
    Refresh();
}
