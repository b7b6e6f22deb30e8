/*
 * Saves pattern bitmaps through the encoders and has the files judged by command-line checkers, by
 * ImageMagick and by the library's own reader. Other tests cover the encoder list, failed saves,
 * replacing a file and a locked image. In the table tests makeBitmap supplies the image,
 * GdipSaveImageToFile writes it below the fixture's temporary directory, and the outcome is
 * compared with the case. The last test does without the fixture, because it has to stop the
 * library while a bitmap is still alive.
 */
#include "tests/platform/gdiplus/encoders/EncoderFixture.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <sys/stat.h>

using namespace platform::gdiplus;
namespace fs = std::filesystem;

namespace capsilo::test {

namespace {

// Gives the pixels as a file without alpha returns them: 0x40FFFF00 becomes 0xFFFFFF00.
std::vector<ARGB> opaque(std::vector<ARGB> pixels)
{
    for (ARGB& p : pixels)
        p |= 0xFF000000;
    return pixels;
}

TEST_F(EncoderTest, TheEncoderListHoldsItsRecordsAndTheTextsTheyPointAt)
{
    uint32_t count = 0, size = 0;
    ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
    ASSERT_EQ(count, 3u);
    // The size covers the texts as well as the records, so it cannot be worked out from count
    // alone.
    std::vector<uint8_t> buffer(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    // A size one byte short and a count one too high are both refused before the matching pair is
    // tried.
    EXPECT_EQ(GdipGetImageEncoders(count, size - 1, codecs), InvalidParameter);
    EXPECT_EQ(GdipGetImageEncoders(count + 1, size, codecs), InvalidParameter);
    ASSERT_EQ(GdipGetImageEncoders(count, size, codecs), Ok);
    // The pointer was cast when the buffer held plain bytes; launder gives one to the records that
    // the call has put there since.
    codecs = std::launder(codecs);

    const struct {
        const char16_t* mime;
        const platform::core::Guid& clsid;
        const platform::core::Guid& format;
        const char16_t* extensions;
    } expected[] = {
        { u"image/bmp", BmpEncoderClsid, ImageFormatBMP, u"*.BMP;*.DIB;*.RLE" },
        { u"image/tiff", TiffEncoderClsid, ImageFormatTIFF, u"*.TIF;*.TIFF" },
        { u"image/png", PngEncoderClsid, ImageFormatPNG, u"*.PNG" },
    };
    // Accepts addresses from the end of the last record up to the end of the buffer. A text in
    // static storage would fail, and so would one that overlaps the records.
    const auto inBuffer = [&](const void* p) {
        return p >= buffer.data() + sizeof(ImageCodecInfo) * count && p < buffer.data() + buffer.size();
    };
    // Record i is compared with expected[i], so the order BMP, TIFF, PNG is checked too.
    for (uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const ImageCodecInfo& c = codecs[i];
        EXPECT_EQ(std::u16string(c.MimeType), expected[i].mime);
        EXPECT_EQ(std::u16string(c.FilenameExtension), expected[i].extensions);
        EXPECT_EQ(c.Clsid, expected[i].clsid);
        EXPECT_EQ(c.FormatID, expected[i].format);
        EXPECT_TRUE(c.Flags & ImageCodecFlagsEncoder);
        for (const char16_t* text : { c.CodecName, c.FormatDescription, c.FilenameExtension, c.MimeType })
            EXPECT_TRUE(inBuffer(text)) << "texts lie in the buffer, after the records";
    }
}

TEST_F(EncoderTest, SavedFilesPassTheirCheckersAndReadBackWithTheSamePixels)
{
    struct Case {
        const char* name;
        Source source;
        const platform::core::Guid& clsid;
        // Left empty, no parameters are passed at all. That differs from
        // EncoderValueCompressionNone: a TIFF comes out as LZW in the first case and uncompressed
        // in the second.
        std::optional<uint32_t> compression;
        const char* checker; // prints what the file holds; empty for BMP
        std::vector<std::string> shows;
        // Bits per pixel expected in the BMP header; used where checker is empty.
        int bmpBits = 0;
    };
    const Case cases[] = {
        { "PNG of a bitmap handle is 8-bit RGB", Source::Opaque, PngEncoderClsid, {}, "pngcheck -v",
            { "37 x 23 image, 24-bit RGB" } },
        { "PNG keeps straight alpha", Source::Alpha, PngEncoderClsid, {}, "pngcheck -v",
            { "32-bit RGB+alpha" } },
        { "PNG of a 1-bit bitmap is 1-bit grey", Source::Bilevel, PngEncoderClsid, {}, "pngcheck -v",
            { "1-bit grayscale" } },
        { "TIFF without a parameter is LZW", Source::Opaque, TiffEncoderClsid, {}, "tiffinfo",
            { "Image Width: 37 Image Length: 23", "Compression Scheme: LZW", "Samples/Pixel: 3" } },
        { "TIFF with LZW keeps straight alpha", Source::Alpha, TiffEncoderClsid, EncoderValueCompressionLZW,
            "tiffinfo", { "Compression Scheme: LZW", "Samples/Pixel: 4", "unassoc-alpha" } },
        { "TIFF without compression", Source::Opaque, TiffEncoderClsid, EncoderValueCompressionNone,
            "tiffinfo", { "Compression Scheme: None" } },
        { "TIFF with LZW of a 1-bit bitmap is bilevel", Source::Bilevel, TiffEncoderClsid,
            EncoderValueCompressionLZW, "tiffinfo", { "Compression Scheme: LZW", "Bits/Sample: 1" } },
        { "TIFF with CCITT group 3", Source::Bilevel, TiffEncoderClsid, EncoderValueCompressionCCITT3,
            "tiffinfo", { "Compression Scheme: CCITT Group 3", "Bits/Sample: 1" } },
        { "TIFF with CCITT group 4", Source::Bilevel, TiffEncoderClsid, EncoderValueCompressionCCITT4,
            "tiffinfo", { "Image Width: 37 Image Length: 23", "Compression Scheme: CCITT Group 4" } },
        { "TIFF with run-length compression", Source::Bilevel, TiffEncoderClsid, EncoderValueCompressionRle,
            "tiffinfo", { "Compression Scheme: PackBits" } },
        { "BMP of a bitmap handle has 24 bits", Source::Opaque, BmpEncoderClsid, {}, "", {}, 24 },
        { "BMP drops alpha", Source::Alpha, BmpEncoderClsid, {}, "", {}, 24 },
        { "BMP of a 1-bit bitmap has a black and white table", Source::Bilevel, BmpEncoderClsid, {}, "", {},
            1 },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImagePtr image = makeBitmap(c.source);
        ASSERT_TRUE(image);
        // The name has no extension, so the format can come from the CLSID but not from the path.
        const std::string path = file("case" + std::to_string(++n));
        // Declared outside the if, because params points at the value inside the object and both
        // must last through the save. It is built in place, as Compression cannot be copied.
        std::optional<Compression> compression;
        if (c.compression)
            compression.emplace(*c.compression);
        ASSERT_EQ(
            GdipSaveImageToFile(image.get(), path, &c.clsid, compression ? &compression->params : nullptr),
            Ok);

        if (*c.checker) {
            const std::string shown = output(std::string(c.checker) + " '" + path + "'");
            for (const std::string& s : c.shows)
                EXPECT_NE(shown.find(s), std::string::npos) << s << "\n" << shown;
        } else {
            const std::string bytes = readFile(path);
            // The file header takes 14 bytes and the info header 40, so a file with pixels is
            // longer than 54.
            ASSERT_GT(bytes.size(), 54u);
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            // The bit count lies 14 bytes into the info header, hence at 14 + 14 = 28; its low
            // byte is enough for these values.
            EXPECT_EQ(uint8_t(bytes[28]), c.bmpBits);
            // BMP rows are padded to four bytes: 37 * 24 = 888 bits take 112 bytes, and 37 bits at
            // one bit per pixel take 8.
            const size_t stride = (size_t(kWidth) * c.bmpBits + 31) / 32 * 4;
            // A 1-bit file carries two table entries of four bytes. That makes 54 + 8 + 8 * 23 =
            // 246 bytes, against 54 + 112 * 23 = 2630 with 24 bits.
            EXPECT_EQ(bytes.size(), 54 + (c.bmpBits == 1 ? 8 : 0) + stride * kHeight);
        }
        const std::vector<ARGB> source = pixelsOf(image.get());
        const std::vector<ARGB> expected = c.clsid == BmpEncoderClsid ? opaque(source) : source;
        // An outside reader comes first, since a mistake shared by our writer and our reader would
        // cancel out in the check after it.
        EXPECT_TRUE(samePixels(magickPixels(path), expected, kWidth)) << "ImageMagick";
        const ImagePtr back = load(path);
        ASSERT_TRUE(back);
        EXPECT_TRUE(samePixels(pixelsOf(back.get()), expected, kWidth)) << "our own reader";
    }
}

TEST_F(EncoderTest, AFailedSaveReportsWhyAndLeavesNothingBehind)
{
    struct Case {
        const char* name;
        std::string target;
        const platform::core::Guid* clsid;
        Source source = Source::Opaque;
        const EncoderParameters* params = nullptr;
        GpStatus status = InvalidParameter;
        // The errno expected after the save; 0 leaves it unchecked.
        int systemError = 0;
    };
    const fs::path folder = dir_ / "failures";
    fs::create_directories(folder / "a folder.png");
    writeFile(folder / "read-only.png", "old content");
    // Replacing a file by renaming another over it needs write permission on the folder and not on
    // the file, so this case shows that the file's own bits are respected.
    fs::permissions(folder / "read-only.png", fs::perms::owner_read | fs::perms::group_read);
    // The last one holds a valid compression, LZW, so its type is the one thing to refuse.
    const Compression ccitt4(EncoderValueCompressionCCITT4), unknown(7),
        wrongType(EncoderValueCompressionLZW, EncoderParameterValueTypeShort);
    // The copy still points at the value inside ccitt4, which lives as long as the test. CCITT
    // group 4 suits the bilevel source, so the raised count alone makes the save fail.
    EncoderParameters two = ccitt4.params;
    two.Count = 2;
    // A well-formed GUID that belongs to the PNG format and not to its encoder.
    const platform::core::Guid notAnEncoder = ImageFormatPNG;
    const std::string f = folder.string() + "/";
    const Case cases[] = {
        { "a missing folder", f + "missing/x.png", &PngEncoderClsid, Source::Opaque, nullptr, Win32Error,
            ENOENT },
        { "a read-only file stays as it was", f + "read-only.png", &PngEncoderClsid, Source::Opaque, nullptr,
            Win32Error, EACCES },
        { "a folder of that name stays", f + "a folder.png", &PngEncoderClsid, Source::Opaque, nullptr,
            Win32Error, EISDIR },
        { "an empty path", "", &PngEncoderClsid },
        { "no encoder", f + "x.png", nullptr },
        { "a CLSID that is no encoder's", f + "x.png", &notAnEncoder },
        { "CCITT group 4 of a colour bitmap", f + "x.tif", &TiffEncoderClsid, Source::Opaque,
            &ccitt4.params },
        { "a compression GDI+ does not know", f + "x.tif", &TiffEncoderClsid, Source::Bilevel,
            &unknown.params },
        { "a compression of the wrong type", f + "x.tif", &TiffEncoderClsid, Source::Opaque,
            &wrongType.params },
        { "more parameters than the encoders take", f + "x.tif", &TiffEncoderClsid, Source::Bilevel, &two },
    };
    // Comparing the whole listing catches leftover temporary files as well as the target.
    const std::vector<std::string> before = namesIn(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImagePtr image = makeBitmap(c.source);
        // Cleared after the bitmap is made, so that a value left by earlier calls cannot pass for
        // the result of this save.
        errno = 0;
        EXPECT_EQ(GdipSaveImageToFile(image.get(), c.target, c.clsid, c.params), c.status);
        // Looked at before namesIn reads the folder, which could change errno.
        if (c.systemError) {
            EXPECT_EQ(errno, c.systemError);
        }
        EXPECT_EQ(namesIn(folder), before) << "no file made, none left behind";
    }
    EXPECT_EQ(readFile(folder / "read-only.png"), "old content");
}

TEST_F(EncoderTest, SavingOverAFileReplacesItWholeAndKeepsItsPermissions)
{
    const std::string path = file("old.png");
    // Far longer than the new PNG, whose raw rows come to less than 2600 bytes, so a tail of old
    // content would show in the size.
    writeFile(path, std::string(100000, 'x'));
    // This is mode 0640. A new file gets 0644 under the common umask 022, so permissions that were
    // not carried over would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ImagePtr image = makeBitmap(Source::Opaque);
    ASSERT_EQ(GdipSaveImageToFile(image.get(), path, &PngEncoderClsid, nullptr), Ok);
    EXPECT_LT(fs::file_size(path), 100000u);
    EXPECT_TRUE(samePixels(magickPixels(path), pixelsOf(image.get()), kWidth));
    EXPECT_EQ(fs::status(path).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(dir_.path()), std::vector<std::string> { "old.png" });
}

TEST_F(EncoderTest, ALockedImageIsNotSaved)
{
    const ImagePtr image = makeBitmap(Source::Opaque);
    BitmapData data;
    // A read lock is enough to keep both the save and the clone out until it is released.
    ASSERT_EQ(GdipBitmapLockBits(image.get(), nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    EXPECT_EQ(GdipSaveImageToFile(image.get(), file("x.png"), &PngEncoderClsid, nullptr), ObjectBusy);
    GpBitmap* clone = nullptr;
    EXPECT_EQ(GdipCloneBitmapArea(0, 0, 1, 1, PixelFormat32bppARGB, image.get(), &clone), ObjectBusy);
    GdipBitmapUnlockBits(image.get(), &data);
    EXPECT_FALSE(fs::exists(file("x.png")));
}

TEST(EncodersWithoutGdiplus, EveryCallAnswersNotInitialized)
{
    // The library is started to make a real bitmap and then stopped, so the refusals below cannot
    // be blamed on a bad image.
    GdiplusToken token = 0;
    const GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input), Ok);
    Canvas canvas(2, 2, 0x00FFFFFF);
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(canvas.bitmap(), 0, &bitmap), Ok);
    const ImagePtr owner(bitmap);
    ASSERT_EQ(GdiplusShutdown(token), Ok);
    // Shutting down ends one start; if another were still live, the library would go on running
    // and the checks below would mean nothing.
    ASSERT_FALSE(gdiplusRunning());

    const TempDir dir;
    uint32_t count = 0, size = 0;
    EXPECT_EQ(GdipGetImageEncodersSize(&count, &size), GdiplusNotInitialized);
    // Has room for three records but none for their texts, yet the answer is about the stopped
    // library and not about the size.
    ImageCodecInfo info[3];
    EXPECT_EQ(GdipGetImageEncoders(3, sizeof info, info), GdiplusNotInitialized);
    EXPECT_EQ(GdipSaveImageToFile(bitmap, (dir / "x.png").string(), &PngEncoderClsid, nullptr),
        GdiplusNotInitialized);
    GpBitmap* clone = nullptr;
    EXPECT_EQ(GdipCloneBitmapArea(0, 0, 1, 1, PixelFormat1bppIndexed, bitmap, &clone), GdiplusNotInitialized);
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

} // namespace

} // namespace capsilo::test
