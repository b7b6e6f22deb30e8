/*
 * Keeps a palette of up to 256 colours, builds standard ones and finds the entry nearest to a
 * given colour. The colours live twice: in a block of 4 bytes per entry (blue, green, red, 0) and
 * in logical_, the red, green, blue list that the searches read. The Create functions fill the
 * block through setEntry and finish with BuildLogicalPalette. SetPalette fills only the block and
 * leaves the list empty, so BuildLogicalPalette must be called before a search.
 */
#include "app/writers/cPal8bpp.h"

#include "platform/core/VbError.h"

#include <algorithm>
#include <cstring>

namespace core = platform::core;

namespace {

constexpr int kMaxEntries = 256;

// Entries that can be read: the count, within the block.
int usableEntries(int16_t entries)
{
    // A negative count becomes 0 and one above 256 becomes 256, so loops over the entries stay
    // inside the block.
    return std::clamp<int>(entries, 0, kMaxEntries);
}

} // namespace

std::array<uint8_t, 1024>& cPal8bpp::block()
{
    if (!block_)
        core::raise(core::vbErrSubscript);
    return *block_;
}

const std::array<uint8_t, 1024>& cPal8bpp::block() const
{
    if (!block_)
        core::raise(core::vbErrSubscript);
    return *block_;
}

// The pointer is valid until the next Initialize or Destroy; without a block an error is raised.
const uint8_t* cPal8bpp::lpPalette() const
{
    return block().data();
}

// The block has its full 1024 bytes whatever the count, so setEntry can write entries beyond it.
void cPal8bpp::Initialize(int16_t InitialEntries)
{
    Destroy();
    entries_ = InitialEntries;
    block_.emplace();
    block_->fill(0);
}

void cPal8bpp::Destroy()
{
    entries_ = 0;
    block_.reset();
    logical_.clear();
}

void cPal8bpp::BuildLogicalPalette()
{
    logical_.clear();
    if (!block_)
        return;
    const int n = usableEntries(entries_);
    for (int i = 0; i < n; ++i)
        logical_.push_back(
            { rgbR(static_cast<uint8_t>(i)), rgbG(static_cast<uint8_t>(i)), rgbB(static_cast<uint8_t>(i)) });
}

void cPal8bpp::SetPalette(std::span<const uint8_t> Palette)
{
    // Only whole entries count: 10 bytes give 2, and bytes after the first 1024 are ignored.
    const size_t n = std::min<size_t>(Palette.size() / 4, kMaxEntries);
    // This discards the old block before the copy, so Palette must not point into this object's
    // own block.
    Initialize(static_cast<int16_t>(n));
    std::memcpy(block_->data(), Palette.data(), n * 4);
}

void cPal8bpp::GetPalette(std::vector<uint8_t>& Palette) const
{
    const size_t n = static_cast<size_t>(usableEntries(entries_));
    Palette.resize(n * 4);
    // An empty palette gives an empty vector; block() would raise an error if it were called
    // without a block.
    if (n > 0)
        std::memcpy(Palette.data(), block().data(), n * 4);
}

// Compares squared distances over red, green and blue, at most 3 * 255 * 255 = 195075 and so below
// the starting value. Only a smaller distance replaces the best one, so among equal colours the
// lowest index wins.
int cPal8bpp::nearestIndex(uint8_t r, uint8_t g, uint8_t b) const
{
    if (logical_.empty())
        core::raise(core::vbErrInvalidCall);
    int best = 0;
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < logical_.size(); ++i) {
        const int dr = logical_[i][0] - r, dg = logical_[i][1] - g, db = logical_[i][2] - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

uint8_t cPal8bpp::ClosestIndex(uint8_t r, uint8_t g, uint8_t b) const
{
    return static_cast<uint8_t>(nearestIndex(r, g, b));
}

// With an empty list the search raises its error before any output is written.
void cPal8bpp::ClosestColor(
    uint8_t r, uint8_t g, uint8_t b, uint8_t& outR, uint8_t& outG, uint8_t& outB) const
{
    const auto& entry = logical_[static_cast<size_t>(nearestIndex(r, g, b))];
    outR = entry[0];
    outG = entry[1];
    outB = entry[2];
}

// Looks only at the counted entries; a palette without entries is not grey.
bool cPal8bpp::isGreyscale() const
{
    const int n = usableEntries(entries_);
    if (n < 1 || !block_)
        return false;
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = block_->data() + i * 4;
        if (e[0] != e[1] || e[1] != e[2])
            return false;
    }
    return true;
}

// index must lie in 0 .. 255; it is not checked here.
void cPal8bpp::setEntry(int index, uint8_t r, uint8_t g, uint8_t b)
{
    uint8_t* e = block().data() + index * 4;
    e[0] = b;
    e[1] = g;
    e[2] = r;
    e[3] = 0;
}

// GreyLevels is a code, not a count: 0, 1 and 2 stand for 2, 16 and 256 greys. Another value
// raises an error after the old palette has been dropped.
void cPal8bpp::CreateGreyScale(int32_t GreyLevels)
{
    Initialize(0);
    int count = 0;
    switch (GreyLevels) {
    case 0:
        count = 2;
        break;
    case 1:
        count = 16;
        break;
    case 2:
        count = 256;
        break;
    default:
        core::raise(core::vbErrDivisionByZero);
    }
    // 255 divides evenly in all three cases (steps 255, 17 and 1), so the last entry is pure
    // white.
    const int step = 255 / (count - 1);
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<uint8_t>(i * step);
        setEntry(i, v, v, v);
    }
    // BuildLogicalPalette copies only the counted entries, so the count has to be set first.
    entries_ = static_cast<int16_t>(count);
    BuildLogicalPalette();
}

// Writes eight entries, so start may be at most 248.
void cPal8bpp::SetDarkSystemColours(int start)
{
    static constexpr uint8_t dark[8][3] = { { 0, 0, 0 }, { 128, 0, 0 }, { 0, 128, 0 }, { 128, 128, 0 },
        { 0, 0, 128 }, { 128, 0, 128 }, { 0, 128, 128 }, { 192, 192, 192 } };
    for (int i = 0; i < 8; ++i)
        setEntry(start + i, dark[i][0], dark[i][1], dark[i][2]);
}

void cPal8bpp::SetLightSystemColours(int start)
{
    static constexpr uint8_t light[8][3] = { { 128, 128, 128 }, { 255, 0, 0 }, { 0, 255, 0 }, { 255, 255, 0 },
        { 0, 0, 255 }, { 255, 0, 255 }, { 0, 255, 255 }, { 255, 255, 255 } };
    for (int i = 0; i < 8; ++i)
        setEntry(start + i, light[i][0], light[i][1], light[i][2]);
}

void cPal8bpp::CreateEGA()
{
    Initialize(16);
    SetDarkSystemColours(0);
    SetLightSystemColours(8);
    BuildLogicalPalette();
}

void cPal8bpp::CreateHalfTone(int32_t HalftoneLevels)
{
    static constexpr int steps[] = { 256, 128, 85, 64, 51 };
    // Checked before Initialize, so a refused level keeps the current palette.
    if (HalftoneLevels < 0 || HalftoneLevels > 4)
        core::raise(core::vbErrInvalidCall);
    const int step = steps[HalftoneLevels];
    // Values per channel: the steps give 2, 3, 4, 5 and 6, hence 8, 27, 64, 125 and 216 colours.
    const int n = 256 / step + 1;
    Initialize(static_cast<int16_t>(n * n * n));
    // The limit matters where the steps overshoot: 4 * 64 = 256 would wrap to 0 in a byte.
    const auto value = [step](int level) { return static_cast<uint8_t>(std::min(level * step, 255)); };
    // Red varies fastest: with n = 6, levels r = 1, g = 2, b = 3 go to entry 1 + 12 + 108 = 121.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                setEntry(r + n * g + n * n * b, value(r), value(g), value(b));
    BuildLogicalPalette();
}

void cPal8bpp::CreateWebsafe()
{
    Initialize(256);
    SetDarkSystemColours(0);
    SetLightSystemColours(248);
    // The cube has 216 colours, of which 8 corners are skipped, so the other 208 fill entries 8 to
    // 215. Entry 216 keeps the zeros from Initialize.
    int k = 8;
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r) {
                // The cube's corners are among the system colours already.
                const auto corner = [](int level) { return level == 0 || level == 5; };
                if (corner(r) && corner(g) && corner(b))
                    continue;
                setEntry(k++, static_cast<uint8_t>(51 * r), static_cast<uint8_t>(51 * g),
                    static_cast<uint8_t>(51 * b));
            }
    // Greys fill the gap up to the light system colours, from 8 at entry 217 to 248 at entry 247.
    for (int i = 217; i < 248; ++i) {
        const auto v = static_cast<uint8_t>(8 * (i - 216));
        setEntry(i, v, v, v);
    }
    BuildLogicalPalette();
}
