/*
 * Makes cTile callable by name or dispatch id from late-bound hosts. Each row converts the Variant
 * arguments, calls the matching cTile method and returns its Boolean, or an empty Variant where
 * the method gives nothing back.
 */
#include "peekbox/cTile.h"

#include "platform/core/Convert.h"
#include "platform/ole/MemberTable.h"
#include "platform/ole/ObjectVariants.h"

using platform::core::CBool;
using platform::core::CLng;
using platform::core::Variant;
using platform::ole::Arguments;

namespace {

// Colours and handles cross as Longs, bit for bit.
uint32_t bitsOfLong(const Variant& v)
{
    // A value with the top bit set arrives as a negative Long: -1 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(CLng(v));
}

} // namespace

const platform::ole::MemberTable& cTile::members()
{
    using R = platform::ole::MemberTable::Rows<cTile>;
    // Built once on first use and shared by all tiles; the tile to act on comes in with each call.
    static const platform::ole::MemberTable table({
        R::method("CreatePatternFromStdPicture", 0x60030001, { { "Image", true } },
            [](cTile& t, Arguments& a) {
                return Variant(t.CreatePatternFromStdPicture(platform::ole::pictureOf(a[0])));
            }),
        R::method("CreatePatternFromHatchBrush", 0x60030002, { { "BrushStyle" }, { "Color" } },
            [](cTile& t, Arguments& a) {
                // The style number is cast without a range check, so GDI decides what a number
                // outside the enum gives.
                return Variant(t.CreatePatternFromHatchBrush(
                    static_cast<HatchBrushStyleCts>(CLng(a[0])), bitsOfLong(a[1])));
            }),
        R::method("CreatePatternFromSolidColor", 0x60030003, { { "Color" } },
            [](cTile& t, Arguments& a) { return Variant(t.CreatePatternFromSolidColor(bitsOfLong(a[0]))); }),
        R::method("Tile", 0x60030004,
            { { "hDC" }, { "x" }, { "y" }, { "Width" }, { "Height" },
                { "ResetBrushOrigin", false, true, Variant(true) } },
            [](cTile& t, Arguments& a) {
                // The row gives ResetBrushOrigin the value True, matching the default in the C++
                // declaration; keep both alike.
                t.Tile(bitsOfLong(a[0]), CLng(a[1]), CLng(a[2]), CLng(a[3]), CLng(a[4]), CBool(a[5]));
                return Variant();
            }),
        R::method("DestroyPattern", 0x60030005, {},
            [](cTile& t, Arguments&) {
                t.DestroyPattern();
                return Variant();
            }),
    });
    return table;
}
