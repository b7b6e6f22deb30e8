/*
 * Checks how clsPDF puts pictures on a page, from the bytes it writes to the pixels a viewer
 * shows. Bitmaps are painted by small pixel functions, and the same function later supplies the
 * expected bytes or colours. The byte tests compare whole inline images, the run-length encoder
 * and the errors for unusable pictures. The last test goes the full way: draw, save, check with
 * qpdf, render with poppler and compare pixel by pixel, allowing for smoothing at colour edges.
 */
#include "app/writers/clsPDF.h"
#include "platform/core/VbError.h"
#include "tests/app/writers/pdf/PdfText.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace capsilo::test;
using namespace std::string_literals;
using platform::core::Variant;

namespace {

// A picture object owning a 32-bit bitmap made from 0xAARRGGBB pixels.
Variant picture(int w, int h, const PixelFunction& f)
{
    platform::ole::PICTDESC desc;
    desc.hbitmap = makeBitmap(w, h, f);
    // Passing true hands the bitmap to the picture object, so callers of this helper have no
    // handle to free.
    return clsPDF::pictureVariant(platform::ole::OleCreatePictureIndirect(desc, true));
}

// The inline image that DrawPicture wrote on an open page.
std::string drawnPicture(int32_t x, int32_t y, int16_t w, int16_t h, Variant pic, bool grey = false)
{
    // pic is a copy on purpose: DrawPicture can replace the variant it is given, as the file name
    // test below shows, and the caller's value stays as it was.
    return drawnOnOpenPage([&](clsPDF& pdf) { pdf.DrawPicture(x, y, w, h, pic, grey); });
}

// Three bytes a pixel, top row first, as the colour form of the inline image.
std::string rgbBytes(int w, int h, const PixelFunction& f)
{
    std::string out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = f(x, y);
            // The casts keep the low eight bits, so 0xFF102030 gives 10 20 30 and the alpha byte
            // drops out without a mask.
            out += static_cast<char>(p >> 16);
            out += static_cast<char>(p >> 8);
            out += static_cast<char>(p);
        }
    return out;
}

// Turns a raised VbError into its number, with 0 for a step that raised none. Other exceptions
// pass through and fail the test.
int errorOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::core::VbError& e) {
        return e.number();
    }
    return 0;
}

// A 24-bit bottom-up bitmap file of 2 x 2 pixels: red, green / blue, white.
std::string bitmapFile()
{
    // Bitmap headers are little-endian, so the lowest byte goes first: 70 becomes 46 00 00 00.
    const auto le32 = [](uint32_t v) {
        return std::string { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24) };
    };
    // 70 is the whole file: 14 bytes of file header, 40 of info header and 16 of pixels. 54 is the
    // offset where the pixels start.
    std::string file = "BM" + le32(70) + le32(0) + le32(54);
    file += le32(40) + le32(2) + le32(2) + std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(16)
        + le32(2835) + le32(2835) + le32(0) + le32(0);
    // Pixels are stored blue, green, red, and a row of 6 bytes is padded to a multiple of four,
    // hence the two zeros at its end. The explicit length of 8 keeps the zero bytes, at which a
    // plain C string would stop.
    file += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8); // bottom row: blue, white
    file += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8); // top row: red, green
    return file;
}

} // namespace

TEST(PdfPicture, InlineImageForms)
{
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint32_t> noise(15);
    for (uint32_t& p : noise)
        p = 0xFF000000u | (random() & 0xFFFFFF);
    // The factor 5 is the picture's width and must match the 5 x 3 size used below, which also
    // accounts for the 15 values.
    const PixelFunction noisy = [&](int x, int y) { return noise[static_cast<size_t>(y * 5 + x)]; };
    const uint32_t primaries[] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF };

    // The last two numbers before cm place the image's origin, with y counted from the bottom of
    // an 842-point page: y 10 and height 4 give 842 - 10 - 4 = 828. A negative size moves the
    // origin to the opposite edge, so the box stays the same: width -40 from 140 covers 100 to
    // 140, and height -30 from 832 covers 802 to 832. The white picture's 96 equal bytes become A1
    // FF, since 257 - 96 = 161, followed by the end mark 80.
    const struct {
        const char* name;
        std::string drawn;
        std::string expected;
    } cases[] = {
        { "all-white picture is RunLength-compressed",
            drawnPicture(10, 10, 8, 4, picture(8, 4, [](int, int) { return 0xFFFFFFFFu; })),
            lines({ "q", "8 0 0 4 10 828 cm", "BI", "/W 8", "/H 4", "/BPC 8", "/CS /RGB", "/F /RL",
                "ID \xA1\xFF\x80", "EI", "Q" }) },
        { "random pixels are written raw", drawnPicture(0, 0, 5, 3, picture(5, 3, noisy)),
            lines({ "q", "5 0 0 3 0 839 cm", "BI", "/W 5", "/H 3", "/BPC 8", "/CS /RGB",
                "ID " + rgbBytes(5, 3, noisy), "EI", "Q" }) },
        { "grey is weighted 77, 151, 28",
            drawnPicture(0, 0, 4, 1, picture(4, 1, [&](int x, int) { return primaries[x]; }), true),
            lines({ "q", "4 0 0 1 0 841 cm", "BI", "/W 4", "/H 1", "/BPC 8", "/CS /G", "ID \x4D\x96\x1C\xFF",
                "EI", "Q" }) },
        { "negative width moves x right by the width",
            drawnPicture(100, 10, -40, 30, picture(1, 1, [](int, int) { return 0xFF102030u; })),
            lines({ "q", "-40 0 0 30 140 802 cm", "BI", "/W 1", "/H 1", "/BPC 8", "/CS /RGB",
                "ID \x10\x20\x30", "EI", "Q" }) },
        { "negative height moves y down by the height",
            drawnPicture(100, 10, 40, -30, picture(1, 1, [](int, int) { return 0xFF102030u; })),
            lines({ "q", "40 0 0 -30 100 832 cm", "BI", "/W 1", "/H 1", "/BPC 8", "/CS /RGB",
                "ID \x10\x20\x30", "EI", "Q" }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.drawn, c.expected);
    }
}

TEST(PdfPicture, RunLengthEncode)
{
    // A length byte below 128 announces that many plus one literal bytes, and one above 128
    // repeats the next byte 257 minus length times. So FF 05 is two fives, 81 is 128 repeats and
    // B9 is 72. A pair inside a literal run stays there because a run of its own would save
    // nothing. The encoder adds no end mark; DrawPicture's output above has one.
    const struct {
        const char* name;
        std::string data;
        std::string encoded;
    } cases[] = {
        { "pair at the start is a repeat run", "\x05\x05\x07", "\xFF\x05\x00\x07"s },
        { "pair inside a literal run stays literal", "\x01\x02\x02\x03", "\x03\x01\x02\x02\x03" },
        { "200 equal bytes are runs of 128 and 72", std::string(200, '\0'), "\x81\x00\xB9\x00"s },
        { "two different bytes", "\x01\x02", "\x01\x01\x02" },
        { "nothing", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clsPDF::RunLengthEncode(c.data), c.encoded);
    }

    // Decoded by the format's rule, any data comes back whole.
    std::mt19937 random(3);
    // Up to 1999 bytes drawn from four values, about half of them zero, mix short runs, long runs
    // and literals. Empty data can come up too.
    for (int round = 0; round < 50; ++round) {
        std::string data(random() % 2000, '\0');
        for (char& b : data)
            b = static_cast<char>(random() % 3 == 0 ? 0 : random() % 4);
        const std::string encoded = clsPDF::RunLengthEncode(data);
        // Data without repeats grows by one length byte per literal run, so this bound fails an
        // encoder that cuts literals into needlessly short pieces.
        EXPECT_LE(encoded.size(), data.size() * 128 / 127 + 2);
        std::string decoded;
        for (size_t i = 0; i < encoded.size();) {
            const auto length = static_cast<unsigned char>(encoded[i]);
            // 128 is the end mark. Inside the encoded data it would make a reader stop early.
            ASSERT_NE(length, 128);
            if (length < 128) {
                // Length 3 copies 4 bytes and moves on by 5, the length byte included.
                decoded.append(encoded, i + 1, length + 1u);
                i += length + 2u;
            } else {
                decoded.append(257u - length, encoded[i + 1]);
                i += 2;
            }
        }
        EXPECT_EQ(decoded, data);
    }
}

// A picture that cannot be read raises an error and leaves no part of an
// inline image behind.
TEST(PdfPicture, UnreadablePicturesRaiseAndWriteNothing)
{
    // The folder has to outlive the loop, because the variants hold only paths and the files are
    // looked up when the picture is drawn.
    TempDir dir;
    writeFile(dir / "text.bmp", "no picture at all");
    // 424 is Visual Basic's "Object required" and 438 its "Object doesn't support this property or
    // method". The two file rows differ in that text.bmp exists but holds no picture, so it must
    // not be reported as missing.
    const struct {
        const char* name;
        Variant pic;
        int error;
    } cases[] = {
        { "handle of no bitmap", Variant(int32_t { 12345 }), platform::core::vbErrSubscript },
        { "empty", Variant(), 424 },
        { "16-bit integer is no handle", Variant(int16_t { 1 }), 424 },
        { "object of another kind", Variant(platform::core::Object { std::make_shared<int>(1), "clsMakro" }),
            438 },
        { "missing file", Variant((dir / "missing.png").string()), platform::core::vbErrFileNotFound },
        { "file that is no picture", Variant((dir / "text.bmp").string()),
            platform::core::vbErrInvalidPicture },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int error = 0;
        const std::string drawn = drawnOnOpenPage([&](clsPDF& pdf) {
            // The rows are const and DrawPicture needs a variant it may change, so each row is
            // drawn from a copy.
            Variant pic = c.pic;
            error = errorOf([&] { pdf.DrawPicture(0, 0, 10, 10, pic); });
        });
        // The number is checked along with the empty output, since a draw that silently did
        // nothing would leave the page empty as well.
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(drawn, "");
    }
}

TEST(PdfPicture, FileNameIsLoadedAndReplacedByThePicture)
{
    TempDir dir;
    writeFile(dir / "four.bmp", bitmapFile());
    // Red, green, blue, white: the file's bottom-up BGR rows have to come out top row first and as
    // RGB. The s suffix keeps the zero bytes in the string.
    const std::string fourPixels = "ID \xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF\rEI\r"s;
    clsPDF pdf;
    Variant pic = (dir / "four.bmp").string();
    pdf.DrawPicture(0, 0, 20, 20, pic);
    // The caller's variant now holds the loaded picture in place of the name. This is an ASSERT
    // because the next line reads the variant as an object.
    ASSERT_TRUE(pic.isObject());
    EXPECT_EQ(pic.get<platform::core::Object>().typeName, "Picture");
    pdf.PrintLine("");
    EXPECT_NE(pdf.Value().find(fourPixels), std::string::npos);

    // A bitmap handle as a 32-bit integer reads the same picture.
    const auto object
        = std::static_pointer_cast<platform::ole::StdPicture>(pic.get<platform::core::Object>().ptr);
    // pic and object still hold the picture, so its bitmap handle stays valid while the second
    // document draws from it.
    Variant handle = static_cast<int32_t>(object->Handle());
    clsPDF byHandle;
    byHandle.DrawPicture(0, 0, 20, 20, handle);
    byHandle.PrintLine("");
    EXPECT_NE(byHandle.Value().find(fourPixels), std::string::npos);
}

namespace {

// A rendered page as three bytes a pixel, top row first. Width and height stay 0 when rendering
// failed, which the size checks of the caller then catch.
struct Rendered {
    int width = 0;
    int height = 0;
    std::string rgb;
    uint32_t at(int x, int y) const
    {
        // There is no range check, so x and y must lie on the page. The bytes go through unsigned
        // char because a plain char of 0xFF could be negative and would spill ones into the higher
        // channels.
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return static_cast<uint32_t>(static_cast<unsigned char>(rgb[i])) << 16
            | static_cast<uint32_t>(static_cast<unsigned char>(rgb[i + 1])) << 8
            | static_cast<unsigned char>(rgb[i + 2]);
    }
};

// Page 1 rendered by poppler at 72 dpi: one pixel per point.
Rendered render(const std::filesystem::path& pdf)
{
    const std::filesystem::path prefix = pdf.parent_path() / "page";
    int exitCode = -1;
    // With -singlefile the output is named page.ppm without a page number. It lies beside the PDF,
    // and each later case overwrites it.
    runCommand("pdftoppm -r 72 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" + prefix.string() + "' 2>&1",
        &exitCode);
    Rendered page;
    if (exitCode != 0)
        return page;
    const std::string ppm = readFile(prefix.string() + ".ppm");
    int maxValue = 0;
    int headerLength = 0;
    // %n stores how many characters were read but does not count as a conversion, so a complete
    // header returns 3. A maximum of 255 means one byte per channel, which the size check below
    // relies on.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &page.width, &page.height, &maxValue, &headerLength) != 3
        || maxValue != 255)
        return {};
    // Exactly one whitespace character separates the header from the pixels, hence the + 1.
    // Skipping more could swallow pixel bytes that happen to look like whitespace.
    page.rgb = ppm.substr(static_cast<size_t>(headerLength) + 1);
    if (page.rgb.size() != static_cast<size_t>(page.width) * page.height * 3)
        return {};
    return page;
}

// The largest difference in any one channel: 0x102030 against 0x102232 gives 2. The values are
// made signed before subtracting, as unsigned ones would wrap around.
int channelDistance(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

// The grey that DrawPicture is expected to write, repeated in all three channels to compare with
// an RGB page. The weights add up to 256, so white stays 255; pure red gives (77 * 255 + 127) >> 8
// = 77, the 4D of the test above.
uint32_t greyOf(uint32_t p)
{
    const uint32_t v = (77 * ((p >> 16) & 0xFF) + 151 * ((p >> 8) & 0xFF) + 28 * (p & 0xFF) + 127) >> 8;
    return v << 16 | v << 8 | v;
}

} // namespace

// The capture as the PDF output target writes it: a page opened by 70 empty
// lines, the picture drawn on it, the file saved and rendered by poppler.
TEST(PdfPicture, RenderedWhereItWasPlaced)
{
    // Blocks of one colour; the grey blocks compress.
    const PixelFunction colourBlocks = [](int x, int y) {
        // Within the 40 x 32 picture each 8 x 8 block gets its own seed, and the odd factor 37
        // keeps the red values apart. No two blocks share a colour, so a shifted or mirrored
        // picture cannot pass.
        const uint32_t seed = static_cast<uint32_t>((x / 8) * 7 + (y / 8) * 13);
        return 0xFF000000u | ((seed * 37) % 256) << 16 | ((seed * 91) % 256) << 8 | ((seed * 53 + 11) % 256);
    };
    const PixelFunction greyBlocks = [](int x, int y) {
        const uint32_t v = static_cast<uint32_t>(((x / 5) * 60 + (y / 5) * 90) % 240);
        return 0xFF000000u | v << 16 | v << 8 | v;
    };
    // The compressed column follows from the bytes. Equal channels repeat even in RGB, so the grey
    // blocks shrink, while colour triplets do not. Drawn in grey, a colour block has one byte a
    // pixel and gives runs of at least eight.
    const struct {
        const char* name;
        int w, h;
        PixelFunction pixel;
        int32_t x, y;
        int16_t width, height;
        bool grey;
        bool compressed;
    } cases[] = {
        { "colour pixels one to one", 40, 32, colourBlocks, 50, 60, 40, 32, false, false },
        { "grey blocks scaled by three", 20, 10, greyBlocks, 200, 300, 60, 30, false, true },
        { "colour drawn in grey", 40, 32, colourBlocks, 300, 500, 80, 64, true, true },
        { "mirrored by a negative width", 40, 32, colourBlocks, 100, 700, -80, 64, false, false },
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsPDF pdf;
        pdf.Orientation(0);
        // The lines must all fit on the first page, because only page 1 is rendered.
        for (int i = 0; i < 70; ++i)
            pdf.PrintLine("");
        Variant pic = picture(c.w, c.h, c.pixel);
        pdf.DrawPicture(c.x, c.y, c.width, c.height, pic, c.grey);
        const std::filesystem::path file = dir / "picture.pdf";
        pdf.SavePDF(file.string());
        EXPECT_EQ(readFile(file).find("/F /RL\r") != std::string::npos, c.compressed);
        EXPECT_EQ(qpdfCheck(file).exitCode, 0);

        const Rendered page = render(file);
        // The sizes come first because at() below would read outside an empty page.
        ASSERT_EQ(page.width, 596);
        ASSERT_EQ(page.height, 842);
        const int boxWidth = std::abs(c.width);
        // Picture pixels per point: 40 pixels drawn 80 points wide give 0.5.
        const double scaleX = static_cast<double>(c.w) / boxWidth;
        const double scaleY = static_cast<double>(c.h) / c.height;
        // The picture pixel under a point of the page, mirrored for a negative width.
        const auto expected = [&](double px, double py) {
            // Mirroring comes before clamping. In the mirrored case the point 100.5 gives 0.5 *
            // 0.5, floored to 0, and so the last column, 39. Clamping then lets the neighbour
            // samples reach past the box and still find the border pixel.
            int u = static_cast<int>(std::floor((px - c.x) * scaleX));
            const int v = static_cast<int>(std::floor((py - c.y) * scaleY));
            if (c.width < 0)
                u = c.w - 1 - u;
            const uint32_t p = c.pixel(std::clamp(u, 0, c.w - 1), std::clamp(v, 0, c.h - 1)) & 0xFFFFFF;
            return c.grey ? greyOf(p) : p;
        };

        // Smoothing blends the two picture pixels nearest to a point: half a
        // picture pixel each way, and a point more.
        const double marginX = 0.5 / scaleX + 1;
        const double marginY = 0.5 / scaleY + 1;
        int compared = 0;
        int worst = 0;
        for (int py = c.y; py < c.y + c.height; ++py)
            for (int px = c.x; px < c.x + boxWidth; ++px) {
                // Only where a pixel's neighbours show the same colour, so that
                // smoothing at colour edges does not count.
                const uint32_t want = expected(px + 0.5, py + 0.5);
                bool uniform = true;
                for (double sign : { -1.0, 1.0 })
                    uniform = uniform && expected(px + 0.5 + sign * marginX, py + 0.5) == want
                        && expected(px + 0.5, py + 0.5 + sign * marginY) == want;
                // The outermost pixels of the box are left out too, as the renderer may blend them
                // with the white page.
                if (!uniform || px == c.x || py == c.y || px == c.x + boxWidth - 1
                    || py == c.y + c.height - 1)
                    continue;
                worst = std::max(worst, channelDistance(page.at(px, py), want));
                ++compared;
            }
        // Without this a box where every pixel was skipped would pass with worst still at 0.
        EXPECT_GT(compared, boxWidth * c.height / 5);
        EXPECT_LE(worst, 2);

        // Outside the box the page is white: right outside the left and top
        // edges; poppler fills the pixel column and row that end a picture's
        // right and bottom edges, so there one pixel further out.
        int coloured = 0;
        // For x 50 and width 40 the box covers columns 50 to 89. Columns 49 and 91 must be white,
        // and column 90 is not looked at.
        for (int px = c.x - 1; px <= c.x + boxWidth + 1; ++px)
            coloured += (page.at(px, c.y - 1) != 0xFFFFFFu) + (page.at(px, c.y + c.height + 1) != 0xFFFFFFu);
        for (int py = c.y; py < c.y + c.height; ++py)
            coloured += (page.at(c.x - 1, py) != 0xFFFFFFu) + (page.at(c.x + boxWidth + 1, py) != 0xFFFFFFu);
        EXPECT_EQ(coloured, 0);
    }
}
