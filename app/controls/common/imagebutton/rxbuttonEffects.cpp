/*
 * Draws the button's picture, or a one-colour silhouette of it, onto the surface with opacity,
 * grey and brightening effects. DrawButtonPicture chooses between a path that uses the picture's
 * alpha and one that leaves out a key colour, and PictureLookOf turns the button's state into the
 * settings both take. Each path reads the picture and the surface's area into memory in one
 * format, changes the pixels there and writes the area back in one block. A silhouette of -1
 * stands for the picture itself; the shadow and hover looks draw silhouettes first and the picture
 * over them.
 */
#include "app/controls/common/imagebutton/rxbuttonEffects.h"

#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/NearestColor.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace platform::gdi;

namespace rxbuttonPaint {

namespace {

// What a source pixel becomes before it is blended: the silhouette colour,
// its grey, or its channels through the effect table. Pixels are words of
// the bytes blue, green, red (alpha) from the lowest up. One type each, so
// that the pixel loops keep their inputs in registers.
struct CopyTarget {
    // Drops the top byte; the alpha path puts it back where it is wanted.
    uint32_t operator()(uint32_t s) const { return s & 0xFFFFFF; }
};

struct TableTarget {
    // Borrowed, and indexed by a whole byte, so it must have 256 entries.
    const uint8_t* table;
    uint32_t operator()(uint32_t s) const
    {
        return table[s & 255] | table[s >> 8 & 255] << 8 | static_cast<uint32_t>(table[s >> 16 & 255]) << 16;
    }
};

struct GreyTarget {
    uint32_t operator()(uint32_t s) const
    {
        // The red term is rounded on its own first.
        const double red = std::nearbyint(0.3 * (s >> 16 & 255));
        const auto g = static_cast<uint32_t>(std::nearbyint(red + 0.59 * (s >> 8 & 255) + 0.11 * (s & 255)));
        // The multiplication puts the grey into all three colour bytes: a pixel with only green
        // 100 gives 59, so 0x3B3B3B.
        return g * 0x010101;
    }
};

struct SilhouetteTarget {
    uint32_t word;
    uint32_t operator()(uint32_t) const { return word; }
};

// Calls pass with the target of the look, a silhouette first.
template <class Pass> void withTarget(const PictureLook& look, bool silhouette, int32_t colour, Pass&& pass)
{
    // Only effects 1 and 2 have a table; any other value leaves the colours as they are.
    const uint8_t* table = look.effect == 1 ? look.brightenTable
        : look.effect == 2                  ? look.darkenTable
                                            : nullptr;
    // A colour value has red in its lowest byte, a pixel word has blue there, so the ends change
    // places: red 0x0000FF becomes 0xFF0000. A silhouette wins over grey, and grey over a table.
    if (silhouette)
        pass(SilhouetteTarget { static_cast<uint32_t>((colour / 65536) & 255)
            | static_cast<uint32_t>((colour / 256) & 255) << 8 | static_cast<uint32_t>(colour & 255) << 16 });
    else if (look.grey)
        pass(GreyTarget {});
    else if (table)
        pass(TableTarget { table });
    else
        pass(CopyTarget {});
}

// d := (l x x + (255 - l) x d) \ 256 per colour channel, d's top byte kept:
// a division by 256, so only l = 255 (copied by the callers) reproduces x.
// Blue and red share a word; no lane carries, since the weights add to 255.
uint32_t blendWord(uint32_t x, uint32_t d, uint32_t l)
{
    // l must not exceed 255, or this wraps around. For one channel with x = 200, d = 100 and l =
    // 128, the sum 25600 + 12700 divided by 256 gives 149.
    const uint32_t inv = 255 - l;
    // The mask after the shift removes the fraction that red leaves in the byte between the two
    // channels.
    const uint32_t rb = (((x & 0xFF00FF) * l + (d & 0xFF00FF) * inv) >> 8) & 0xFF00FF;
    const uint32_t g = (((x & 0xFF00) * l + (d & 0xFF00) * inv) >> 8) & 0xFF00;
    return rb | g | (d & 0xFF000000);
}

uint32_t load3(const uint8_t* p)
{
    return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16;
}

void store3(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8), p[2] = static_cast<uint8_t>(v >> 16);
}

BITMAPINFO bottomUpInfo(int32_t width, int32_t height, WORD bits)
{
    BITMAPINFO info {};
    info.bmiHeader.biWidth = width;
    // A positive height means that the bottom row comes first. Source and surface copy both use
    // it, so equal offsets are equal places.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

size_t strideOf(int32_t width, int32_t bits)
{
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes and
    // not 15.
    return static_cast<size_t>((width * bits + 31) / 32 * 4);
}

// The surface's area, read once into a DIB section of the path's format;
// written back in one block.
class SurfaceArea {
public:
    SurfaceArea(HDC surface, int32_t x, int32_t y, int32_t width, int32_t height, WORD bits)
        : surface_(surface)
        , x_(x)
        , y_(y)
        , info_(bottomUpInfo(width, height, bits))
        , copy_(surface, info_)
    {
        // If the surface cannot be read, the copy is dropped and the object tests false; callers
        // then draw nothing instead of blending with an empty area.
        if (copy_ && !BitBlt(copy_.dc(), 0, 0, width, height, surface, x, y, SRCCOPY))
            copy_.reset();
    }
    explicit operator bool() const { return static_cast<bool>(copy_); }
    uint8_t* bits() const { return copy_.bits(); }
    void writeBack() const
    {
        const BITMAPINFOHEADER& h = info_.bmiHeader;
        SetDIBitsToDevice(surface_, x_, y_, static_cast<DWORD>(h.biWidth), static_cast<DWORD>(h.biHeight), 0,
            0, 0, static_cast<UINT>(h.biHeight), copy_.bits(), &info_, DIB_RGB_COLORS);
    }

private:
    HDC surface_;
    int32_t x_, y_;
    // Must stay ahead of copy_, which is built from it: members are initialised in the order of
    // their declaration.
    BITMAPINFO info_;
    DibSectionDC copy_;
};

// The picture's top-left width x height in the path's format. A bitmap is
// read as it stands; anything else is drawn as an icon over the key colour.
std::vector<uint8_t> readSource(HDC surface, const platform::ole::Picture& picture, int32_t width,
    int32_t height, WORD bits, int32_t keyColour)
{
    BITMAPINFO info = bottomUpInfo(width, height, bits);
    std::vector<uint8_t> out(strideOf(width, bits) * static_cast<size_t>(height), 0);
    if (picture->Type() == platform::ole::PICTYPE_BITMAP) {
        const UniqueDC dc(CreateCompatibleDC(surface));
        // A failed read gives an empty buffer, which the callers take as nothing to draw.
        if (!GetDIBits(
                dc.get(), picture->Handle(), 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS))
            out.clear();
        return out;
    }
    const DibSectionDC canvas(surface, info);
    if (!canvas)
        return {};
    // The brush paints the ground under the icon, so its transparent parts come out in the key
    // colour, which the masked path can leave out.
    const UniqueGdiObject key(CreateSolidBrush(static_cast<COLORREF>(keyColour)));
    DrawIconEx(canvas.dc(), 0, 0, picture->Handle(), width, height, 0, key.get(), DI_NORMAL);
    // Copied out here because the canvas ends with this function.
    std::copy_n(canvas.bits(), out.size(), out.begin());
    return out;
}

bool nothingToDraw(
    int32_t width, int32_t height, const platform::ole::Picture& picture, const PictureLook& look)
{
    // Past this test sizes and opacity are positive, which the callers' casts to unsigned types
    // and the buffer sizes rely on.
    return width <= 0 || height <= 0 || !platform::ole::hasPicture(picture) || look.opacity <= 0;
}

} // namespace

PictureLook PictureLookOf(const rxbuttonModel& button, bool alphaPath, bool grey)
{
    PictureLook look;
    // Only the hot and down states carry an effect; in any other state the picture keeps its
    // colours.
    look.effect = button.ButtonState == StateHot ? button.PictureEffectOnOver
        : button.ButtonState == StateDown        ? button.PictureEffectOnDown
                                                 : 0;
    int32_t disabledOpacity = 0;
    look.grey = grey;
    // Mode 0 draws a disabled picture faintly at 52 of 255. Mode 1 draws it grey at three quarters
    // of its own opacity, so 200 becomes 150. Any other mode leaves 0, with which nothing is
    // drawn.
    if (!button.Enabled) {
        if (button.DisabledPictureMode == 0) {
            disabledOpacity = 52;
        } else if (button.DisabledPictureMode == 1) {
            disabledOpacity = static_cast<int32_t>(std::nearbyint(button.PictureOpacity * 0.75));
            look.grey = true;
        }
    }
    const bool hot = button.ButtonState == StateHot;
    // The paths rank the states differently: with alpha, disabled comes before hot; without it,
    // hot comes before disabled.
    if (alphaPath)
        look.opacity = !button.Enabled ? disabledOpacity
            : hot                      ? button.PictureOpacityOnOver
                                       : button.PictureOpacity;
    else
        look.opacity = hot   ? button.PictureOpacityOnOver
            : button.Enabled ? button.PictureOpacity
                             : disabledOpacity;
    look.useMaskColor = button.UseMaskColor;
    // The look only points into the button's tables, so it must not outlive the button.
    look.brightenTable = button.BrightenTable.data();
    look.darkenTable = button.DarkenTable.data();
    return look;
}

void DrawPictureMasked(HDC surface, int32_t x, int32_t y, int32_t width, int32_t height,
    const platform::ole::Picture& picture, int32_t keyColour, int32_t silhouette, const PictureLook& look)
{
    if (nothingToDraw(width, height, picture, look))
        return;
    const std::vector<uint8_t> source = readSource(surface, picture, width, height, 24, keyColour);
    const SurfaceArea area(surface, x, y, width, height, 24);
    if (source.empty() || !area)
        return;
    const size_t stride = strideOf(width, 24);
    const auto key = static_cast<COLORREF>(keyColour);
    const auto opacity = static_cast<uint32_t>(look.opacity);
    const bool useMask = look.useMaskColor;
    uint8_t* const out = area.bits();
    // Here any negative silhouette means the picture itself.
    withTarget(look, silhouette >= 0, silhouette, [&](auto target) {
        for (int32_t r = 0; r < height; ++r) {
            const uint8_t* s = source.data() + static_cast<size_t>(r) * stride;
            uint8_t* d = out + static_cast<size_t>(r) * stride;
            for (int32_t c = 0; c < width; ++c, s += 3, d += 3) {
                // The bytes are stored blue first and are turned into a colour value with red
                // lowest before the comparison. The key is compared with the nearest colour the
                // surface can show, and a match leaves the surface's pixel as it was.
                if (useMask && GetNearestColor(surface, s[2] | s[1] << 8 | s[0] << 16) == key)
                    continue;
                const uint32_t x = target(load3(s));
                // Full opacity is copied, since blending at 255 would still darken: 255 x 255 /
                // 256 gives 254.
                store3(d, opacity >= 255 ? x : blendWord(x, load3(d), opacity));
            }
        }
    });
    area.writeBack();
}

void DrawPictureAlpha(HDC surface, int32_t x, int32_t y, int32_t width, int32_t height,
    const platform::ole::Picture& picture, int32_t silhouette, const PictureLook& look)
{
    if (nothingToDraw(width, height, picture, look))
        return;
    const std::vector<uint8_t> source = readSource(surface, picture, width, height, 32, 0);
    const SurfaceArea area(surface, x, y, width, height, 32);
    if (source.empty() || !area)
        return;
    const bool shape = silhouette != -1;
    // Rows of 32-bit pixels need no padding, so the whole area is one run of words.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto opacity = static_cast<uint32_t>(look.opacity);
    const uint8_t* const in = source.data();
    uint8_t* const out = area.bits();
    // Each alpha's opacity m = (A x opacity) \ 255, worked out once a call.
    std::array<uint32_t, 256> weight {};
    // For example, alpha 128 at opacity 128 gives 16384 / 255 = 64.
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        weight[alpha] = alpha * opacity / 255;
    // A fully covered pixel takes over the picture's alpha byte; under a silhouette that byte
    // becomes 0.
    const uint32_t keptAlpha = shape ? 0 : 0xFF000000;
    withTarget(look, shape, silhouette, [&](auto target) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t sp, dp;
            // The buffers are bytes; memcpy reads a word from them without breaking the aliasing
            // and alignment rules.
            std::memcpy(&sp, in + i * 4, 4);
            const uint32_t m = weight[sp >> 24];
            // Wholly transparent pixels leave the surface untouched, its top byte included.
            if (m == 0)
                continue;
            std::memcpy(&dp, out + i * 4, 4);
            const uint32_t x = target(sp);
            dp = m >= 255 ? x | (sp & keptAlpha) : blendWord(x, dp, m);
            std::memcpy(out + i * 4, &dp, 4);
        }
    });
    area.writeBack();
}

uint8_t BrightenLevel(uint8_t value)
{
    // About 15 percent brighter: 100 becomes 114. From 222 upwards the result reaches 255 and is
    // held there, since the cast would otherwise wrap it to a dark value.
    return static_cast<uint8_t>(std::min(255, value * 293 / 255));
}

uint8_t DarkenLevel(uint8_t value)
{
    // About 15 percent darker: 100 becomes 85 and 255 becomes 217, so no upper limit is needed.
    return static_cast<uint8_t>(value * 217 / 255);
}

void BuildPictureTables(rxbuttonModel& button)
{
    // The counter is an int, since a byte could never reach 256 and the loop would not end.
    for (int v = 0; v < 256; ++v) {
        button.BrightenTable[static_cast<size_t>(v)] = BrightenLevel(static_cast<uint8_t>(v));
        button.DarkenTable[static_cast<size_t>(v)] = DarkenLevel(static_cast<uint8_t>(v));
    }
}

int32_t ScreenColorDepth()
{
    // A context compatible with the screen answers for the screen.
    const UniqueDC screen(CreateCompatibleDC(0));
    // Bits per pixel count for one plane, so the product is the full depth.
    return platform::desktop::GetDeviceCaps(screen.get(), platform::desktop::BITSPIXEL)
        * platform::desktop::GetDeviceCaps(screen.get(), platform::desktop::PLANES);
}

void DrawButtonPicture(rxbuttonModel& button, const RECT& rect, int32_t silhouette)
{
    const platform::ole::Picture& picture = button.CurrentPicture;
    if (!platform::ole::hasPicture(picture) || button.PictureWidth == 0 || button.PictureHeight == 0)
        return;
    // The alpha path needs both a 32-bit screen and a picture that carries alpha; everything else,
    // icons without alpha included, takes the masked path.
    if (ScreenColorDepth() == 32 && IsAlphaBitmap(picture))
        DrawPictureAlpha(button.hDC, rect.left, rect.top, button.PictureWidth, button.PictureHeight, picture,
            silhouette, PictureLookOf(button, true, false));
    else
        DrawPictureMasked(button.hDC, rect.left, rect.top, button.PictureWidth, button.PictureHeight, picture,
            0, silhouette, PictureLookOf(button, false, false));
}

void DrawPicturePushedOnHover(rxbuttonModel& button)
{
    const RECT at = button.PictureRect;
    // The silhouette marks the picture's own place and must come first, because the picture, two
    // pixels up and to the left, covers most of it.
    DrawButtonPicture(button, at, TranslateColor(0xC0C0C0));
    const RECT lifted { at.left - 2, at.top - 2, at.right - 2, at.bottom - 2 };
    DrawButtonPicture(button, lifted, -1);
}

void DrawPictureShadow(rxbuttonModel& button)
{
    const int32_t mix = MixColors(TranslateColor(0x808080), TranslateColor(button.BackColor));
    const RECT at = button.PictureRect;
    const auto offset = [&](int32_t by) {
        return RECT { at.left + by, at.top + by, at.right + by, at.bottom + by };
    };
    // Drawn from the farthest to the nearest: the shadow two pixels away, the one a single pixel
    // away, then the picture in its place, each over the one before. A different order would put a
    // shadow on top of the picture.
    DrawButtonPicture(button, offset(2), ShiftColor(mix, 0.05F));
    DrawButtonPicture(button, offset(1), ShiftColor(mix, -0.1F));
    DrawButtonPicture(button, at, -1);
}

} // namespace rxbuttonPaint
