// The classes as a client of the library reaches them: by name and DISPID
// through their dispatch interfaces.
#include "peekbox/cTile.h"
#include "peekbox/clsDIB.h"
#include "platform/core/Convert.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ole/server/InprocServer.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

namespace gdi = platform::gdi;
namespace ole = platform::ole;
using capsilo::test::raised;
using platform::core::Variant;
using Arg = ole::Argument;

// The test serves no classes of its own.
const ole::ServerDefinition& ole::inprocServerDefinition()
{
    // A local static, so the reference returned below stays valid for the whole run.
    static const ServerDefinition definition { {}, "1.0", {} };
    return definition;
}

namespace {

// Wraps a new T as a client would receive it and also hands out the plain pointer, so a test can
// compare both views. The pointer is taken before the object is moved into the server object and
// does not own it: it may be used only while the wrapped object is alive.
template <class T> Variant served(T*& self)
{
    auto object = std::make_unique<T>();
    self = object.get();
    return Variant(ole::Dispatch::object(
        ole::ServerObject::make({ { { T::kInterfaceId, &T::members() } }, {} }, std::move(object))));
}

} // namespace

TEST(PeekboxMembers, NamesAnswerWithTheirDispids)
{
    clsDIB* dib = nullptr;
    cTile* tile = nullptr;
    const Variant dibObject = served(dib), tileObject = served(tile);
    const ole::Dispatch& d = ole::Dispatch::of(dibObject);
    const ole::Dispatch& t = ole::Dispatch::of(tileObject);
    // Methods count up from 0x6003000A and properties down from 0x68030008. A client bound early
    // stores the number instead of the name, so a member that is moved or renumbered would break
    // it.
    const std::pair<const char*, ole::DISPID> dibMembers[] = { { "Create", 0x6003000A },
        { "CreateFromBitmapFile", 0x6003000B }, { "CreateFromResourceBitmap", 0x6003000C },
        { "CreateFromStdPicture", 0x6003000D }, { "CreateFromClipboard", 0x6003000E },
        { "CopyToClipboard", 0x6003000F }, { "CloneTo", 0x60030010 }, { "Save", 0x60030011 },
        { "Destroy", 0x60030012 }, { "LoadBlt", 0x60030013 }, { "Paint", 0x60030014 },
        { "Stretch", 0x60030015 }, { "Cls", 0x60030016 }, { "Reset", 0x60030017 },
        { "SetPalette", 0x60030018 }, { "GetPalette", 0x60030019 }, { "GetBestFitInfo", 0x6003001A },
        { "hDC", 0x68030008 }, { "hDIB", 0x68030007 }, { "lpBits", 0x68030006 }, { "Width", 0x68030005 },
        { "Height", 0x68030004 }, { "BPP", 0x68030003 }, { "BytesPerScanline", 0x68030002 },
        { "Size", 0x68030001 }, { "Image", 0x68030000 } };
    for (const auto& [name, id] : dibMembers)
        EXPECT_EQ(d.idOfName(name), id) << name;
    const std::pair<const char*, ole::DISPID> tileMembers[] = { { "CreatePatternFromStdPicture", 0x60030001 },
        { "CreatePatternFromHatchBrush", 0x60030002 }, { "CreatePatternFromSolidColor", 0x60030003 },
        { "Tile", 0x60030004 }, { "DestroyPattern", 0x60030005 } };
    for (const auto& [name, id] : tileMembers)
        EXPECT_EQ(t.idOfName(name), id) << name;
}

TEST(PeekboxMembers, ClsDibCallsTakeTheirArgumentsAndRaiseTheirErrors)
{
    clsDIB* dib = nullptr;
    const Variant object = served(dib);
    const ole::Dispatch& d = ole::Dispatch::of(object);
    // Three pixels of 24 bits take 9 bytes, rounded up to 12 for a row, and two rows make 24.
    EXPECT_EQ(d.Call("Create", { Variant(3), Variant(2), Variant(24) }), Variant(-1));
    EXPECT_EQ(d.Get("BytesPerScanline"), Variant(12));
    EXPECT_EQ(d.Get("Size"), Variant(24));
    EXPECT_EQ(d.Get("hDC"), Variant(int32_t(dib->hDC())));

    // Pixel 2,1 is the last one of the 3 by 2 bitmap, so the fill is checked at its far corner.
    d.Call("Cls", { Variant(int32_t(gdi::RGB(10, 20, 30))) });
    EXPECT_EQ(gdi::GetPixel(dib->hDC(), 2, 1), gdi::RGB(10, 20, 30));
    const Variant picture = d.Get("Image");
    ASSERT_TRUE(picture.isObject());
    // The object's own image is loaded back into it, once without and once with the optional
    // second argument; the colour must survive both.
    EXPECT_EQ(d.Call("CreateFromStdPicture", { Arg(picture) }), Variant(32));
    EXPECT_EQ(d.Call("CreateFromStdPicture", { Arg(picture), Variant(true) }), Variant(32));
    EXPECT_EQ(gdi::GetPixel(dib->hDC(), 2, 1), gdi::RGB(10, 20, 30));

    Variant x, y, w, h;
    // The width limits the fit: 400 / 1000 is 0.4 and 400 / 500 is 0.8, so the smaller factor
    // gives 400 by 200, centred with (400 - 200) / 2 = 100 above. The four results come back
    // through the references.
    d.Call("GetBestFitInfo",
        { Variant(1000), Variant(500), Variant(400), Variant(400), Arg::ref(x), Arg::ref(y), Arg::ref(w),
            Arg::ref(h) });
    EXPECT_EQ((std::vector<Variant> { x, y, w, h }),
        (std::vector<Variant> { Variant(0), Variant(100), Variant(400), Variant(200) }));

    // A 1-bit bitmap has two palette entries of four bytes. The array starts out filled with 0x55,
    // so the zeros expected below prove that GetPalette wrote to it.
    Variant palette(platform::core::ByteArray(8, 0x55));
    d.Call("Create", { Variant(1), Variant(1), Variant(1) });
    d.Call("GetPalette", { Arg::ref(palette) });
    EXPECT_EQ(palette, Variant(platform::core::ByteArray(8, 0)));

    EXPECT_EQ(raised([&] { d.Call("CreateFromBitmapFile", { Variant("/nonexistent/x.bmp") }); }), 53);
    // 65536 * 4 bytes for a row times 65536 rows is 2^34, beyond 32 bits, and raises overflow (6).
    // A missing file raises 53 on loading, whereas a failed Save answers false.
    EXPECT_EQ(raised([&] { d.Call("Create", { Variant(65536), Variant(65536), Variant(32) }); }), 6);
    EXPECT_EQ(d.Call("Save", { Variant("/nonexistent/x.bmp") }), Variant(false));
}

TEST(PeekboxMembers, CloneToFillsAnotherObjectThroughItsInterface)
{
    clsDIB *source = nullptr, *target = nullptr;
    const Variant sourceObject = served(source), targetObject = served(target);
    ASSERT_EQ(source->Create(2, 2, clsDIB::_08_bpp), -1);
    // Palette entries are stored blue, green, red, reserved, so the second entry, 7, 8, 9, is the
    // colour RGB(9, 8, 7).
    source->SetPalette({ 0, 0, 0, 0, 7, 8, 9, 0 });
    // Two 8-bit pixels are padded to a row of 4 bytes, so index 4 begins the second row in memory.
    // The rows run bottom-up, which makes it the top left pixel.
    source->lpBits()[4] = 1;
    Variant into = targetObject;
    // The target is passed by reference and filled in place: target still points to the same
    // object afterwards.
    EXPECT_EQ(ole::Dispatch::of(sourceObject).Call("CloneTo", { Arg::ref(into) }), Variant(8));
    EXPECT_EQ(target->Width(), 2);
    EXPECT_EQ(gdi::GetPixel(target->hDC(), 0, 0), gdi::RGB(9, 8, 7));
    EXPECT_EQ(gdi::GetPixel(target->hDC(), 1, 0), gdi::RGB(0, 0, 0));

    // A Variant that holds an empty object reference raises error 91 instead of being filled with
    // a new object.
    Variant nothing { platform::core::Object {} };
    EXPECT_EQ(raised([&] { ole::Dispatch::of(sourceObject).Call("CloneTo", { Arg::ref(nothing) }); }), 91);
}

TEST(PeekboxMembers, CTileCallsTakeTheirDefaults)
{
    cTile* tile = nullptr;
    const Variant object = served(tile);
    const ole::Dispatch& t = ole::Dispatch::of(object);
    Variant nothing { platform::core::Object {} };
    EXPECT_EQ(raised([&] { t.Call("CreatePatternFromStdPicture", { Arg::ref(nothing) }); }), 91);
    EXPECT_EQ(t.Call("CreatePatternFromSolidColor", { Variant(int32_t(gdi::RGB(5, 6, 7))) }), Variant(true));

    clsDIB canvas;
    ASSERT_EQ(canvas.Create(4, 4, clsDIB::_32_bpp), -1);
    // The last argument, whether to reset the origin, is left out. The area covers columns and
    // rows 1 and 2, so 2,2 is painted and 3,3 keeps the black of a new bitmap.
    t.Call("Tile", { Variant(int32_t(canvas.hDC())), Variant(1), Variant(1), Variant(2), Variant(2) });
    EXPECT_EQ(gdi::GetPixel(canvas.hDC(), 2, 2), gdi::RGB(5, 6, 7));
    EXPECT_EQ(gdi::GetPixel(canvas.hDC(), 3, 3), gdi::RGB(0, 0, 0));
    // Left plus width is 0x7FFFFFFF + 1, which no longer fits 32 signed bits.
    EXPECT_EQ(raised([&] {
        t.Call("Tile",
            { Variant(int32_t(canvas.hDC())), Variant(0x7FFFFFFF), Variant(0), Variant(1), Variant(1) });
    }),
        6);
}
