/*
 * Saves pictures with ole::SavePicture and checks the BMP files it writes and the errors it
 * raises. The first test paints a canvas of a given depth, reads back the colours it shows and
 * compares them with what ImageMagick finds in the file. The second walks through the failures,
 * with raisedBy turning a thrown VbError into its number, and makes sure the folder is left as it
 * was.
 */
#include "platform/ole/SavePicture.h"
#include "platform/core/VbError.h"
#include "tests/platform/gdiplus/encoders/EncoderFixture.h"

#include <filesystem>

using namespace platform::gdiplus;
namespace gdi = platform::gdi;
namespace ole = platform::ole;
namespace fs = std::filesystem;

namespace capsilo::test {

namespace {

// The pixels a device context shows, as opaque ARGB.
std::vector<ARGB> shownPixels(gdi::HDC dc, int width, int height)
{
    std::vector<ARGB> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const gdi::COLORREF c = gdi::GetPixel(dc, x, y);
            // A COLORREF has red in its lowest byte and ARGB has blue there, so the two change
            // places: 0x00332211 becomes 0xFF112233.
            pixels.push_back(0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
        }
    return pixels;
}

// Gives 0 when nothing was raised. Exceptions of other types pass through and fail the test.
int32_t raisedBy(const ole::Picture& picture, const std::string& path)
{
    try {
        ole::SavePicture(picture, path);
    } catch (const platform::core::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(EncoderTest, SavePictureWritesABitmapFileOfThePicturesOwnDepth)
{
    const struct {
        const char* name;
        int depth;
        int fileDepth;
    } cases[] = {
        { "one bit with its colour table", 1, 1 },
        { "four bits with its colour table", 4, 4 },
        { "eight bits with its colour table", 8, 8 },
        { "sixteen bits", 16, 16 },
        { "24 bits", 24, 24 },
        { "32 bits, which carry no alpha, in 24", 32, 24 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(kWidth, kHeight, 0, c.depth);
        if (c.depth <= 8) {
            gdi::RGBQUAD table[256];
            const int entries = 1 << c.depth;
            // The second member, 255 - i, differs for each of up to 256 entries, so no two colours
            // in the table are the same.
            for (int i = 0; i < entries; ++i)
                table[i] = { uint8_t(i * 37), uint8_t(255 - i), uint8_t(i * 11 + 1), 0 };
            gdi::SetDIBColorTable(canvas.dc(), 0, gdi::UINT(entries), table);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    // With two entries this gives a chequerboard; with 256 the index climbs to 36
                    // + 3 * 22 = 102.
                    const gdi::RGBQUAD& e = table[(x + 3 * y) % entries];
                    gdi::SetPixel(canvas.dc(), x, y, gdi::RGB(e.rgbRed, e.rgbGreen, e.rgbBlue));
                }
        } else {
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t p = patternColour(x, y);
                    gdi::SetPixel(canvas.dc(), x, y, gdi::RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
                }
        }
        // The reference is read back and not computed, because a 16-bit canvas cannot hold the
        // 24-bit colours exactly as they were set.
        const std::vector<ARGB> shown = shownPixels(canvas.dc(), kWidth, kHeight);
        // The bitmap stays selected: the picture reads it all the same.
        const ole::Picture picture = std::make_shared<ole::StdPicture>(canvas.bitmap(), 0, false);
        const std::string path = file("depth" + std::to_string(c.depth) + ".bmp");
        ASSERT_EQ(raisedBy(picture, path), 0);

        const std::string bytes = readFile(path);
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(uint8_t(bytes[28]), c.fileDepth);
        // Four bytes for each of 2^depth entries: 8 at one bit, 64 at four bits and 1024 at eight.
        const size_t table = c.fileDepth <= 8 ? size_t(4) << c.fileDepth : 0;
        // Rows are padded to four bytes: at four bits 37 pixels need 148 bits and take 20 bytes,
        // at 16 bits they take 76.
        const size_t stride = (size_t(kWidth) * c.fileDepth + 31) / 32 * 4;
        EXPECT_EQ(bytes.size(), 54 + table + stride * kHeight);
        EXPECT_TRUE(samePixels(magickPixels(path), shown, kWidth)) << "ImageMagick";
    }
}

TEST_F(EncoderTest, SavePictureRaisesForNoPictureAndAFileThatCannotBeWritten)
{
    Canvas canvas(2, 2, 0x00FF0000);
    const ole::Picture picture = std::make_shared<ole::StdPicture>(canvas.bitmap(), 0, false);
    writeFile(file("read-only.bmp"), "old");
    fs::permissions(file("read-only.bmp"), fs::perms::owner_read);
    const struct {
        const char* name;
        ole::Picture picture;
        std::string path;
        int32_t error;
    } cases[] = {
        { "no picture object", nullptr, file("a.bmp"), platform::core::vbErrObjectNotSet },
        { "a picture without a bitmap", std::make_shared<ole::StdPicture>(0, 0, false), file("a.bmp"),
            platform::core::vbErrInvalidPicture },
        { "a missing folder", picture, file("missing/a.bmp"), platform::core::vbErrPathNotFound },
        { "a read-only file", picture, file("read-only.bmp"), platform::core::vbErrPermissionDenied },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Equality with the expected number also fails when nothing is raised, as that gives 0.
        EXPECT_EQ(raisedBy(c.picture, c.path), c.error);
    }
    EXPECT_FALSE(fs::exists(file("a.bmp")));
    EXPECT_EQ(readFile(file("read-only.bmp")), "old");
    // The one entry is read-only.bmp, so the failed saves left no temporary file and did not
    // create the absent folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator {}), 1);
}

} // namespace

} // namespace capsilo::test
