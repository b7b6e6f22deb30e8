/*
 * Feeds damaged picture files to the image loader and expects a failure status with no image. The
 * fixture has convert write one intact picture per format, and each case changes a copy of its
 * bytes through a Damage function, writes it out and loads it. A separate test hands the PNG
 * reader a huge declared chunk length and bounds the memory it may take.
 */
#include "platform/gdiplus/ImageReaders.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <functional>

using namespace platform::gdiplus;

namespace capsilo::test {

namespace {

using Damage = std::function<void(std::string&)>;

// Keeps the leading part, rounded down: 0.5 of 1001 bytes leaves 500.
Damage cutTo(double fraction)
{
    return [fraction](std::string& b) { b.resize(size_t(double(b.size()) * fraction)); };
}
// The count may not exceed the file size, as the unsigned difference would wrap.
Damage cutLast(size_t count)
{
    return [count](std::string& b) { b.resize(b.size() - count); };
}
// The file has to be longer than count, because resize would otherwise pad it with zeros.
Damage keepFirst(size_t count)
{
    return [count](std::string& b) { b.resize(count); };
}
// Overwrites in place, so the file keeps its length. Bytes that contain a zero must come as a
// std::string with an explicit length, since a plain literal ends at its first zero.
Damage patch(size_t offset, std::string bytes)
{
    return [offset, bytes](std::string& b) { b.replace(offset, bytes.size(), bytes); };
}
// Changes a byte a little behind the first occurrence of a marker.
Damage patchAfter(std::string marker, size_t distance, std::string bytes)
{
    // The distance counts from the start of the marker: 6 after "IDAT" is the third byte of the
    // chunk's data. The marker has to occur in the file, as npos plus a distance wraps to a small
    // offset.
    return [marker, distance, bytes](
               std::string& b) { b.replace(b.find(marker) + distance, bytes.size(), bytes); };
}

class DamagedFiles : public GdiplusTest {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        const std::string picture = "-size 40x30 gradient:red-blue -fill white -draw 'circle 20,15 28,20' ";
        struct Made {
            const char* name;
            const char* options;
            const char* coder;
        };
        // The file extension picks the format unless a coder prefix such as BMP3: is put before
        // the name.
        for (const Made& m : {
                 Made { "p.png", "", "" },
                 Made { "p.jpg", "", "" },
                 Made { "p.gif", "", "" },
                 Made { "p.bmp", "", "BMP3:" },
                 Made { "rle.bmp", "+dither -colors 64 -type Palette -compress RLE", "BMP3:" },
                 Made { "p.tif", "-compress lzw", "" },
                 Made { "p.ico", "", "" },
             })
            sh("convert " + picture + m.options + " " + m.coder + file(m.name));
    }
};

TEST_F(DamagedFiles, LoadAsFailureWithoutAnImage)
{
    struct Case {
        const char* name;
        const char* file;
        Damage damage;
        // ValueOverflow is expected for pictures whose declared dimensions are too large,
        // GenericError for the other kinds of damage.
        GpStatus expected;
    };
    const std::string noCrc = "\0\0\0\0";
    // The offsets follow each format's header. PNG width is at 8 + 4 + 4 = 16, big-endian, so 00
    // 01 86 A0 is 100000; the end chunk takes 12 bytes. JPEG height follows the marker, length and
    // precision, 2 + 2 + 1 = 5. GIF dimensions start at 6. In a BMP, 10 holds the pixel offset, 18
    // the width (70 11 01 00 is 70000, little-endian) and 28 the bits per pixel. TIFF keeps its
    // directory offset at 4, and ICO the first image offset at 6 + 12 = 18.
    const Case cases[] = {
        { "PNG cut in its image data", "p.png", cutTo(0.5), GenericError },
        { "PNG without its end chunk", "p.png", cutLast(12), GenericError },
        { "PNG with a changed image byte", "p.png", patchAfter("IDAT", 6, "\x55"), GenericError },
        { "PNG of 100000 pixels across", "p.png", patch(16, std::string("\0\x01\x86\xA0", 4)),
            ValueOverflow },
        { "JPEG cut in its scan", "p.jpg", cutTo(0.6), GenericError },
        { "JPEG without its end marker", "p.jpg", cutLast(2), GenericError },
        { "JPEG cut in its header", "p.jpg", keepFirst(100), GenericError },
        { "JPEG of height 0", "p.jpg", patchAfter("\xFF\xC0", 5, std::string("\0\0", 2)), GenericError },
        { "GIF cut in its image data", "p.gif", cutTo(0.5), GenericError },
        { "GIF without its trailer", "p.gif", cutLast(1), GenericError },
        { "GIF of 65535 x 65535 pixels", "p.gif", patch(6, "\xFF\xFF\xFF\xFF"), ValueOverflow },
        { "BMP cut in its header", "p.bmp", keepFirst(20), GenericError },
        { "BMP cut in its pixels", "p.bmp", cutLast(10), GenericError },
        { "BMP of 7 bits a pixel", "p.bmp", patch(28, std::string("\x07\0", 2)), GenericError },
        { "BMP with its pixels beyond the end", "p.bmp", patch(10, std::string("\xFF\xFF\0\0", 4)),
            GenericError },
        { "BMP of 70000 pixels across", "p.bmp", patch(18, std::string("\x70\x11\x01\0", 4)), ValueOverflow },
        { "BMP run-length data cut", "rle.bmp", cutLast(30), GenericError },
        { "TIFF cut before its directory", "p.tif", cutTo(0.5), GenericError },
        { "TIFF with damaged compressed data", "p.tif", patch(8, std::string(16, '\xFF')), GenericError },
        { "TIFF header only", "p.tif", keepFirst(8), GenericError },
        { "TIFF directory beyond the end", "p.tif", patch(4, "\xF0\xFF\xFF\x7F"), GenericError },
        { "ICO cut in its directory", "p.ico", keepFirst(12), GenericError },
        { "ICO cut in its entry", "p.ico", cutLast(40), GenericError },
        { "ICO entry beyond the end", "p.ico", patch(18, "\xF0\xFF\xFF\x7F"), GenericError },
    };
    for (const Case& c : cases) {
        // Read afresh for each case, so damage never adds up.
        std::string bytes = readFile(file(c.file));
        c.damage(bytes);
        writeFile(file("damaged"), bytes);
        // A marker value that is neither null nor a real image, so that the null expected below
        // must have been written by the loader.
        GpImage* image = reinterpret_cast<GpImage*>(1);
        EXPECT_EQ(GdipLoadImageFromFile(file("damaged"), &image), c.expected) << c.name;
        EXPECT_EQ(image, nullptr) << c.name;
        // Disposes only of a real image returned against expectation, not of null or the marker
        // value.
        if (image && image != reinterpret_cast<GpImage*>(1))
            GdipDisposeImage(image);
    }
}

// A picture of one pixel followed by the header of a chunk whose length field
// claims almost 2 GB, and nine of those bytes: 50 bytes in all.
TEST(DamagedPng, DeclaredChunkLengthAllocatesNoMoreThanTheFileHolds)
{
    // The explicit length keeps the embedded zeros: 8 bytes of signature, 25 of the IHDR chunk and
    // 4 of the next chunk's length make 37. That length is 0x7FFFFFF0, or 2147483632.
    const std::string start("\x89PNG\r\n\x1a\n"
                            "\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90\x77\x53\xde"
                            "\x7f\xff\xff\xf0",
        37);
    for (const char* chunk : { "tEXt", "zTXt", "iTXt", "eXIf", "sPLT" }) {
        // 37 bytes, the 4 letters of the chunk type and 9 of data give the 50 checked below.
        const std::string bytes = start + chunk + std::string("Comment\0x", 9);
        ASSERT_EQ(bytes.size(), 50u);
        DecodedImage image;
        CodecMemory memory;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(readPng({ data, bytes.size() }, image, memory).status, GenericError) << chunk;
        // libpng's own structures and buffers take a few kilobytes.
        EXPECT_LT(memory.total, 256u << 10) << chunk;
    }
}

} // namespace

} // namespace capsilo::test
