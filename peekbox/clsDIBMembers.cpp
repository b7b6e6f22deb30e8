/*
 * Exposes clsDIB to callers that reach it by name or dispatch id. members() builds a table whose
 * rows pair a name and id with a lambda; the lambda converts the Variant arguments, calls the
 * object and wraps the result as a Variant again. The small helpers at the top do the conversions
 * that need a bit pattern kept or a type checked. CloneTo takes its own route: it drives the
 * target through dispatch calls and then copies the pixels straight into the target's bitmap
 * section.
 */
#include "peekbox/clsDIB.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/MemberTable.h"
#include "platform/ole/ObjectVariants.h"

#include <cstring>

using platform::core::CBool;
using platform::core::CLng;
using platform::core::CStr;
using platform::core::Variant;
using platform::ole::Arguments;
using platform::ole::Parameter;

namespace {

namespace gdi = platform::gdi;

// Handles and raster operations cross as Longs, bit for bit.
uint32_t bits(const Variant& v)
{
    // A negative Long wraps modulo 2^32, so -1 becomes 0xFFFFFFFF; asLong is the way back.
    return static_cast<uint32_t>(CLng(v));
}

Variant asLong(uint32_t value)
{
    // Values above 0x7FFFFFFF come out negative instead of raising an overflow: 0x80000000 crosses
    // as -2147483648.
    return Variant(static_cast<int32_t>(value));
}

clsDIB::eBPPCts depth(const Variant& v)
{
    // The enum has int32_t beneath it, so a number that is none of its names, such as 5, passes
    // through unchanged and is left for Create to refuse.
    return static_cast<clsDIB::eBPPCts>(CLng(v));
}

clsDIB::eStretchBltModeCts stretchMode(const Variant& v)
{
    return static_cast<clsDIB::eStretchBltModeCts>(CLng(v));
}

// Gives the array inside the Variant, not a copy, so that GetPalette can write into the argument
// itself. Other contents are not converted; they raise a type mismatch.
platform::core::ByteArray& byteArray(Variant& v)
{
    if (!v.holds<platform::core::ByteArray>())
        platform::core::raise(platform::core::vbErrTypeMismatch);
    return v.get<platform::core::ByteArray>();
}

// CloneTo with the target reached through its dispatch interface: any
// object with the members of _clsDIB, ours or not.
Variant cloneThroughDispatch(const clsDIB& self, const Variant& target)
{
    using platform::ole::Argument;
    const platform::ole::Dispatch& oDIB = platform::ole::Dispatch::of(target);
    // An empty source answers 0 before any member of the target is called, so the target keeps
    // what it holds.
    if (!self.hDIB())
        return Variant(0);
    // Size and depth have to be set first: the palette and the pixel block written below belong to
    // the section this call makes.
    oDIB.Call("Create", { Variant(self.Width()), Variant(self.Height()), Variant(int32_t(self.BPP())) });
    if (self.BPP() <= 8) {
        // Four bytes for each of the 2^BPP colours: 8 bytes at 1 bit, 64 at 4 bits, 1024 at 8
        // bits. GetPalette raises 5 for anything shorter.
        Variant palette(platform::core::ByteArray(std::size_t(4) << self.BPP()));
        self.GetPalette(palette.get<platform::core::ByteArray>());
        oDIB.Call("SetPalette", { Argument::ref(palette) });
    }
    // The target's pixels are those of its bitmap section.
    gdi::DIBSECTION section {};
    const auto bitmap = static_cast<gdi::HBITMAP>(bits(oDIB.Get("hDIB")));
    // The copy needs a bitmap whose bits are in memory and whose block holds at least Size()
    // bytes, or memcpy would run past its end. The product is taken in 64 bits so that it can't
    // overflow before the comparison.
    if (bitmap && gdi::GetObject(bitmap, section) && section.dsBm.bmBits
        && int64_t(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight >= self.Size())
        std::memcpy(section.dsBm.bmBits, self.lpBits(), static_cast<std::size_t>(self.Size()));
    // The answer is the depth the target reports after the calls above, not the depth of this
    // object.
    return Variant(CLng(oDIB.Get("BPP")));
}

} // namespace

// The table is a local static, built at the first call and shared by later ones. The parameters
// declared before it end with the call, so the table must own whatever it takes from them.
const platform::ole::MemberTable& clsDIB::members()
{
    using R = platform::ole::MemberTable::Rows<clsDIB>;
    // These defaults repeat the default arguments in the class declaration. Change both together,
    // or callers through dispatch and callers in C++ will get different behaviour.
    const Variant zero(0);
    const Parameter x { "x", false, true, zero }, y { "y", false, true, zero };
    const Parameter rop { "ROP", false, true, Variant(int32_t(gdi::SRCCOPY)) };
    const Parameter mode { "StretchBltMode", false, true, Variant(int32_t(sbmColorOnColor)) };
    // Arguments are read by position, so the order of a row's parameters must match the indexes in
    // its lambda. The lambdas read optional arguments without testing for them and count on the
    // declared default being there.
    static const platform::ole::MemberTable table({
        R::method("Create", 0x6003000A, { { "NewWidth" }, { "NewHeight" }, { "NewBPP" } },
            [](clsDIB& d, Arguments& a) { return Variant(d.Create(CLng(a[0]), CLng(a[1]), depth(a[2]))); }),
        R::method("CreateFromBitmapFile", 0x6003000B, { { "Filename" } },
            [](clsDIB& d, Arguments& a) { return Variant(d.CreateFromBitmapFile(CStr(a[0]))); }),
        R::method("CreateFromResourceBitmap", 0x6003000C, { { "Filename" }, { "ResID" } },
            [](clsDIB& d, Arguments& a) {
                return Variant(d.CreateFromResourceBitmap(CStr(a[0]), CLng(a[1])));
            }),
        R::method("CreateFromStdPicture", 0x6003000D,
            { { "Image", true }, { "Force32bpp", false, true, Variant(false) } },
            [](clsDIB& d, Arguments& a) {
                return Variant(d.CreateFromStdPicture(platform::ole::pictureOf(a[0]), CBool(a[1])));
            }),
        R::method("CreateFromClipboard", 0x6003000E, {},
            [](clsDIB& d, Arguments&) { return Variant(d.CreateFromClipboard()); }),
        R::method("CopyToClipboard", 0x6003000F, {},
            [](clsDIB& d, Arguments&) { return Variant(d.CopyToClipboard()); }),
        R::method("CloneTo", 0x60030010, { { "oDIB", true } },
            [](clsDIB& d, Arguments& a) { return cloneThroughDispatch(d, a[0]); }),
        R::method("Save", 0x60030011, { { "Filename" } },
            [](clsDIB& d, Arguments& a) { return Variant(d.Save(CStr(a[0]))); }),
        R::method("Destroy", 0x60030012, {},
            [](clsDIB& d, Arguments&) {
                d.Destroy();
                // A method without a result answers with an empty Variant.
                return Variant();
            }),
        R::method("LoadBlt", 0x60030013,
            { { "hSrcDC" }, x, y, { "nWidth", false, true, zero }, { "nHeight", false, true, zero } },
            [](clsDIB& d, Arguments& a) {
                return Variant(d.LoadBlt(bits(a[0]), CLng(a[1]), CLng(a[2]), CLng(a[3]), CLng(a[4])));
            }),
        R::method("Paint", 0x60030014, { { "hDC" }, x, y, rop, mode },
            [](clsDIB& d, Arguments& a) {
                return Variant(d.Paint(bits(a[0]), CLng(a[1]), CLng(a[2]), bits(a[3]), stretchMode(a[4])));
            }),
        R::method("Stretch", 0x60030015,
            { { "hDC" }, { "x" }, { "y" }, { "nWidth" }, { "nHeight" }, { "xSrc", false, true, zero },
                { "ySrc", false, true, zero }, { "nSrcWidth", false, true, zero },
                { "nSrcHeight", false, true, zero }, rop, mode },
            [](clsDIB& d, Arguments& a) {
                // Here x and y are required, unlike in Paint, so the row spells them out instead
                // of using the shared optional ones. The optional arguments start at a[5].
                return Variant(d.Stretch(bits(a[0]), CLng(a[1]), CLng(a[2]), CLng(a[3]), CLng(a[4]),
                    CLng(a[5]), CLng(a[6]), CLng(a[7]), CLng(a[8]), bits(a[9]), stretchMode(a[10])));
            }),
        R::method("Cls", 0x60030016, { { "ColorRef", false, true, zero } },
            [](clsDIB& d, Arguments& a) {
                d.Cls(bits(a[0]));
                return Variant();
            }),
        R::method("Reset", 0x60030017, {},
            [](clsDIB& d, Arguments&) {
                d.Reset();
                return Variant();
            }),
        R::method("SetPalette", 0x60030018, { { "Palette", true } },
            [](clsDIB& d, Arguments& a) {
                d.SetPalette(byteArray(a[0]));
                return Variant();
            }),
        R::method("GetPalette", 0x60030019, { { "Palette", true } },
            [](clsDIB& d, Arguments& a) {
                d.GetPalette(byteArray(a[0]));
                return Variant();
            }),
        R::method("GetBestFitInfo", 0x6003001A,
            { { "SrcW" }, { "SrcH" }, { "DstW" }, { "DstH" }, { "bfx", true }, { "bfy", true },
                { "bfW", true }, { "bfH", true }, { "StretchFit", false, true, Variant(false) } },
            [](clsDIB&, Arguments& a) {
                // The results are gathered as plain integers because the output arguments are
                // Variants of whatever type came in. a[4] to a[7] are then replaced by Longs;
                // their earlier values are not read.
                int32_t fit[4] = {};
                GetBestFitInfo(
                    CLng(a[0]), CLng(a[1]), CLng(a[2]), CLng(a[3]), fit[0], fit[1], fit[2], fit[3], CBool(a[8]));
                for (int i = 0; i < 4; ++i)
                    a[4 + i] = Variant(fit[i]);
                return Variant();
            }),
        R::get("hDC", 0x68030008, [](clsDIB& d, Arguments&) { return asLong(d.hDC()); }),
        R::get("hDIB", 0x68030007, [](clsDIB& d, Arguments&) { return asLong(d.hDIB()); }),
        // A pointer crosses as a Long only where it fits one.
        R::get("lpBits", 0x68030006,
            [](clsDIB& d, Arguments&) {
                // The address is compared unsigned and is not wrapped as handles are: 0x7FFFFFFF
                // still passes, 0x80000000 raises an overflow. With no bitmap the pointer is null
                // and the answer is 0.
                const auto address = reinterpret_cast<std::uintptr_t>(d.lpBits());
                if (address > static_cast<std::uintptr_t>(INT32_MAX))
                    platform::core::raise(platform::core::vbErrOverflow);
                return Variant(static_cast<int32_t>(address));
            }),
        R::get("Width", 0x68030005, [](clsDIB& d, Arguments&) { return Variant(d.Width()); }),
        R::get("Height", 0x68030004, [](clsDIB& d, Arguments&) { return Variant(d.Height()); }),
        R::get("BPP", 0x68030003, [](clsDIB& d, Arguments&) { return Variant(int32_t(d.BPP())); }),
        R::get("BytesPerScanline", 0x68030002,
            [](clsDIB& d, Arguments&) { return Variant(d.BytesPerScanline()); }),
        R::get("Size", 0x68030001, [](clsDIB& d, Arguments&) { return Variant(d.Size()); }),
        R::get("Image", 0x68030000,
            [](clsDIB& d, Arguments&) { return platform::ole::pictureVariant(d.Image()); }),
    });
    return table;
}
