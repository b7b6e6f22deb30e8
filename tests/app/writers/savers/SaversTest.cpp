/*
 * Drives the five savers, and the encoder routines beside them, on one small picture and judges
 * the files with outside tools, adding a pixel comparison where the format is lossless. Most tests
 * walk a table of rows; save() maps a row's Saver to the matching call, and the path goes in by
 * reference and comes back completed. Replies to message boxes are chosen through the fixture's
 * answer and checked in shown, while raised errors are caught by raisedBy.
 */
#include "app/writers/ModSaveFiles.h"
#include "app/writers/ModTiff.h"
#include "tests/app/writers/savers/SaversFixture.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <filesystem>

namespace fs = std::filesystem;
using platform::ole::Picture;

namespace savers_test {

namespace {

// The sides differ, so swapped dimensions would show, and 29 pixels do not fill a whole number of
// four-byte units at 24, 8 or 1 bit: at 24 bits a row has 87 bytes and is padded to 88.
constexpr int kW = 29, kH = 17;

// The order matters: the overwrite test uses the value as an index into its list of extensions.
enum class Saver { JPG, GIF, PNG, BMP, TIF };

// One saver as the capture run calls it; picture null for the default.
// Whether it wrote, as SaveJPG tells; the others say nothing of it.
bool save(WritersState& state, Saver saver, std::string& path, const Picture& picture, bool overwrite = false)
{
    // Only SaveJPG receives overwrite; for the other savers the argument has no effect.
    switch (saver) {
    case Saver::JPG:
        return ModSaveFiles::SaveJPG(state, path, 90, overwrite, picture);
    case Saver::GIF:
        ModSaveFiles::SaveGIF(state, path, 1, 0, picture);
        break;
    case Saver::PNG:
        ModSaveFiles::SavePNG(state, path, picture);
        break;
    case Saver::BMP:
        ModSaveFiles::SaveBMP(state, path, picture);
        break;
    case Saver::TIF:
        ModSaveFiles::SaveTIF(state, path, picture);
        break;
    }
    return true;
}

std::string identify(const std::string& path)
{
    int code = -1;
    // Standard error is merged into the output, so when identify fails its own words appear in the
    // test message. The format has no newline, hence the result compares directly with text such
    // as "JPEG 29x17". The path must not contain a single quote.
    const std::string out
        = capsilo::test::runCommand("identify -format '%m %wx%h' '" + path + "' 2>&1", &code);
    EXPECT_EQ(code, 0) << out;
    return out;
}

TEST_F(SaversTest, EverySaverCompletesThePathAndWritesItsFormat)
{
    const Picture picture = makePicture(kW, kH, pattern);
    const struct {
        const char* name;
        Saver saver;
        const char* given;
        const char* completed;
        const char* format;
        bool exact; // lossless
    } rows[] = {
        { "JPEG gets its extension", Saver::JPG, "shot", "shot.jpg", "JPEG", false },
        { "an upper-case extension is kept", Saver::JPG, "upper.JPG", "upper.JPG", "JPEG", false },
        { "a five-letter extension gets a second one", Saver::JPG, "photo.jpeg", "photo.jpeg.jpg", "JPEG",
            false },
        { "GIF", Saver::GIF, "anim", "anim.gif", "GIF", false },
        { "PNG in mixed case is kept", Saver::PNG, "mixed.PnG", "mixed.PnG", "PNG", true },
        { "BMP after another extension", Saver::BMP, "pic.png", "pic.png.bmp", "BMP3", true },
        { "TIFF after .tiff", Saver::TIF, "scan.tiff", "scan.tiff.tif", "TIFF", true },
    };
    // The rows share one folder, so their completed names must differ; a repeated name would meet
    // an existing file and could bring up the overwrite question.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::string path = file(r.given);
        save(state, r.saver, path, picture);
        EXPECT_EQ(path, file(r.completed));
        EXPECT_EQ(identify(path), std::string(r.format) + " 29x17");
        // JPEG is lossy, and a GIF palette holds at most 256 colours while the pattern has 29 * 17
        // = 493 different ones, so for these two just format and size are compared.
        if (r.exact) {
            EXPECT_TRUE(capsilo::test::samePixels(
                capsilo::test::magickPixels(path), expectedPixels(kW, kH, pattern), kW));
        }
    }
    EXPECT_TRUE(shown.empty()) << "no file was there: no question";
}

TEST_F(SaversTest, TheOverwriteQuestionDecidesWhetherAnExistingFileIsReplaced)
{
    const Picture picture = makePicture(kW, kH, pattern);
    const struct {
        const char* name;
        Saver saver;
        bool overwrite;
        int answer;
        bool asked;
        bool replaced;
    } rows[] = {
        { "PNG: Yes replaces", Saver::PNG, false, platform::ui::vbYes, true, true },
        { "PNG: No keeps the old file", Saver::PNG, false, platform::ui::vbNo, true, false },
        { "BMP: No keeps the old file", Saver::BMP, false, platform::ui::vbNo, true, false },
        { "TIFF: Yes replaces", Saver::TIF, false, platform::ui::vbYes, true, true },
        { "JPEG: Yes replaces", Saver::JPG, false, platform::ui::vbYes, true, true },
        { "JPEG: No keeps the old file", Saver::JPG, false, platform::ui::vbNo, true, false },
        { "JPEG with overwrite replaces without asking", Saver::JPG, true, platform::ui::vbNo, false, true },
        { "GIF never asks and replaces a longer file", Saver::GIF, false, platform::ui::vbNo, false, true },
    };
    // Text that no decoder takes for a picture, so the old content cannot pass for a new file. It
    // is also far longer than the picture, whose raw pixels take 29 * 17 * 4 = 1972 bytes.
    const std::string old(200000, 'o');
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const char* extensions[] = { ".jpg", ".gif", ".png", ".bmp", ".tif" };
        const std::string base = file("old" + std::to_string(++n));
        // The old file is put under the completed name while the saver gets the bare one, so the
        // question can appear only if the saver looks for the file after adding the extension.
        const std::string target = base + extensions[int(r.saver)];
        capsilo::test::writeFile(target, old);
        // The handler appends to shown, so it is emptied for each row to count the boxes of this
        // save alone.
        shown.clear();
        // The handler reads answer when a box is shown, so setting it here is enough. Rows that
        // expect no question answer No, and a replaced file then proves that the answer was not
        // needed.
        answer = r.answer;
        std::string path = base;
        const bool wrote = save(state, r.saver, path, picture, r.overwrite);
        EXPECT_EQ(path, target) << "the completed path, whatever the answer";
        if (r.saver == Saver::JPG) {
            EXPECT_EQ(wrote, r.replaced) << "SaveJPG tells whether it wrote";
        }
        // This has to be an ASSERT, because the checks below read shown[0].
        ASSERT_EQ(shown.size(), r.asked ? 1u : 0u);
        if (r.asked) {
            EXPECT_EQ(
                shown[0].prompt, "Die Datei " + target + " ist bereits vorhanden. Möchten Sie sie ersetzen?");
            EXPECT_EQ(shown[0].title, "Datei ersetzen");
            EXPECT_EQ(shown[0].style, platform::ui::vbYesNo);
        }
        if (r.replaced) {
            EXPECT_NE(identify(target).find(" 29x17"), std::string::npos) << "the new picture, whole";
        } else {
            EXPECT_EQ(capsilo::test::readFile(target), old);
        }
    }
    // Each row has its own base name, so eight rows leave eight files; a temporary file left
    // behind would raise the count.
    EXPECT_EQ(files().size(), std::size(rows)) << "nothing left beside the targets";
}

TEST_F(SaversTest, ASaverGivenNoPictureWritesTheCaptureBuffersPicture)
{
    // The state was constructed with a reference to this buffer object, so a picture assigned now
    // is the one the savers get from it.
    capture.picture = makePicture(kW, kH, pattern);
    for (const Saver saver : { Saver::PNG, Saver::BMP, Saver::TIF }) {
        SCOPED_TRACE(int(saver));
        std::string path = file("capture" + std::to_string(int(saver)));
        save(state, saver, path, nullptr);
        EXPECT_TRUE(capsilo::test::samePixels(
            capsilo::test::magickPixels(path), expectedPixels(kW, kH, pattern), kW));
    }
    // JPEG changes the pixels, so here the format and size have to do.
    std::string path = file("capture");
    save(state, Saver::JPG, path, nullptr);
    EXPECT_EQ(identify(path), "JPEG 29x17");

    // With neither an argument nor a captured picture, the saver must raise error 91, object
    // variable not set, and name its own routine in the error's source.
    capture.picture = nullptr;
    path = file("empty");
    const auto error = raisedBy([&] { save(state, Saver::PNG, path, nullptr); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), platform::core::vbErrObjectNotSet);
    EXPECT_NE(error->source().find("\nModul:SavePNG\nError:91\n"), std::string::npos) << error->source();
}

TEST_F(SaversTest, AFailedSaveReachesTheCallerThroughTheErrorChain)
{
    const Picture picture = makePicture(kW, kH, pattern);
    const struct {
        const char* name;
        Saver saver;
        const char* block;
        // Rows that leave out the last value take this default, path not found (76); the JPEG row
        // overrides it with 1.
        int32_t error = platform::core::vbErrPathNotFound;
    } rows[] = {
        { "JPEG, with the encoder's own error", Saver::JPG,
            "\nModul:SaveJPG\nError:1\nDescription:Can't Write File: No such file or "
            "directory\nLocation:30\n\n",
            1 },
        { "GIF", Saver::GIF, "\nModul:SaveGIF\nError:76\nDescription:Path not found\nLocation:40\n\n" },
        { "PNG", Saver::PNG, "\nModul:SavePNG\nError:76\nDescription:Path not found\nLocation:30\n\n" },
        { "BMP", Saver::BMP, "\nModul:SaveBMP\nError:76\nDescription:Path not found\nLocation:30\n\n" },
        { "TIFF", Saver::TIF, "\nModul:SaveTIF\nError:76\nDescription:Path not found\nLocation:30\n\n" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The folder "missing" does not exist, so opening the file fails after the saver has
        // accepted the picture and the path.
        std::string path = file("missing/shot");
        const auto error = raisedBy([&] { save(state, r.saver, path, picture); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number(), r.error);
        // The source text is searched for the saver's block rather than compared whole, so callers
        // may add blocks of their own around it.
        EXPECT_NE(error->source().find(r.block), std::string::npos) << error->source();
    }
    // The savers must not create the missing folder either: it would be listed here.
    EXPECT_TRUE(files().empty());
}

TEST_F(SaversTest, TiffCompressionsKeepTheSizeAndTheLayoutTheyName)
{
    const Picture picture = makePicture(kW, kH, pattern);
    const struct {
        const char* name;
        int32_t compression;
        const char* shows;
    } rows[] = {
        { "LZW keeps the colours", 2, "Compression Scheme: LZW" },
        { "none keeps the colours", 6, "Compression Scheme: None" },
        { "CCITT group 4 is bilevel", 4, "Compression Scheme: CCITT Group 4" },
        { "CCITT group 3 is bilevel", 3, "Compression Scheme: CCITT Group 3" },
        { "run-length is bilevel", 5, "Compression Scheme: PackBits" },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = file("c" + std::to_string(r.compression) + ".tif");
        // SaveTiffPicture is called directly, with a finished path, and tells success by its
        // result.
        ASSERT_TRUE(ModTiff::SaveTiffPicture(picture, path, r.compression));
        int code = -1;
        const std::string info = capsilo::test::runCommand("tiffinfo '" + path + "' 2>&1", &code);
        EXPECT_EQ(code, 0);
        EXPECT_NE(info.find("Image Width: 29 Image Length: 17"), std::string::npos) << info;
        EXPECT_NE(info.find(r.shows), std::string::npos) << info;
        // Compressions 2 and 6 keep 8 bits for each sample. The other three must reduce the
        // picture to black and white, which shows as 1 bit.
        EXPECT_NE(info.find(r.compression == 2 || r.compression == 6 ? "Bits/Sample: 8" : "Bits/Sample: 1"),
            std::string::npos)
            << info;
    }
}

TEST_F(SaversTest, TheGdiplusSaveByExtensionChoosesTheMimeTypeByTheLastFourCharacters)
{
    const struct {
        const char* name;
        const char* path;
        const char* mime;
        bool saved;
    } rows[] = {
        { "PNG", "a.png", "image/png", true },
        { "upper-case TIFF", "a.TIF", "image/tiff", true },
        { "five-letter TIFF", "a.tiff", "image/tiff", true },
        { "BMP", "a.bmp", "image/bmp", true },
        { "JPEG has no GDI+ encoder here", "a.jpg", "image/jpeg", false },
        { "five-letter JPEG", "a.jpeg", "image/jpeg", false },
        { "GIF has no GDI+ encoder here", "a.gif", "image/gif", false },
        { "three letters of JPEG", "a.jpe", "", false },
        { "TGA", "a.tga", "", false },
        { "shorter than four characters", "png", "", false },
    };
    const Picture picture = makePicture(kW, kH, pattern);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The last four characters decide: "a.png" gives ".png" and "a.tiff" gives "tiff", both
        // known, while "a.jpe" gives ".jpe", which matches nothing. Case is ignored, as "a.TIF"
        // shows.
        EXPECT_EQ(ModSaveFiles::MimeTypeOfPath(r.path), r.mime);
        // Having a MIME type is not enough: JPEG and GIF paths get one, but the save still fails
        // for want of an encoder, and the next check wants no file left in that case.
        EXPECT_EQ(ModSaveFiles::SaveByExtension(picture->Handle(), file(r.path)), r.saved);
        EXPECT_EQ(fs::exists(file(r.path)), r.saved);
    }
    // The extension is a good one here, so the failure comes from the handle.
    EXPECT_FALSE(ModSaveFiles::SaveByExtension(0xBAD, file("b.png"))) << "a bitmap GDI+ does not take";
    EXPECT_TRUE(shown.empty()) << "never a message";

    platform::core::Guid clsid;
    // The MIME type is compared without regard to case but in full: "image/pn", a mere beginning
    // of a known type, must find nothing.
    EXPECT_TRUE(ModSaveFiles::EncoderClsidByMime("IMAGE/PNG", clsid));
    EXPECT_EQ(clsid, platform::gdiplus::PngEncoderClsid);
    EXPECT_FALSE(ModSaveFiles::EncoderClsidByMime("image/x-none", clsid));
    EXPECT_FALSE(ModSaveFiles::EncoderClsidByMime("image/pn", clsid));
}

TEST_F(SaversTest, AJpegQualityOutsideOneToHundredWritesAtTheDefault92)
{
    const Picture picture = makePicture(kW, kH, pattern);
    // Each quality needs a name of its own, because overwrite is false and a second save to the
    // same path would ask.
    const auto bytesAt = [&](int16_t quality, const std::string& name) {
        std::string path = file(name);
        ModSaveFiles::SaveJPG(state, path, quality, false, picture);
        return capsilo::test::readFile(path);
    };
    const std::string at92 = bytesAt(92, "q92");
    EXPECT_EQ(bytesAt(0, "q0"), at92);
    EXPECT_EQ(bytesAt(101, "q101"), at92);
    // The counter-check: a quality within the range changes the bytes, so the equal files above do
    // not come from a quality that is ignored.
    EXPECT_NE(bytesAt(50, "q50"), at92);
}

TEST_F(SaversTest, WithoutGdiplusTheEncoderRoutinesFailWithoutAMessage)
{
    const Picture picture = makePicture(kW, kH, pattern);
    // The picture is a plain GDI bitmap and outlives GDI+. TearDown calls stopGdiplus again, which
    // finds the token at zero.
    stopGdiplus();
    ASSERT_FALSE(platform::gdiplus::gdiplusRunning());
    EXPECT_FALSE(ModTiff::SavePngPicture(picture, file("a.png")));
    EXPECT_FALSE(ModTiff::SaveTiffPicture(picture, file("a.tif"), 2));
    // Compression 4 is tried beside 2 so that both the colour and the black-and-white output are
    // covered.
    EXPECT_FALSE(ModTiff::SaveTiffPicture(picture, file("b.tif"), 4));
    EXPECT_FALSE(ModSaveFiles::SaveByExtension(picture->Handle(), file("a.png")));
    platform::core::Guid clsid;
    EXPECT_FALSE(ModSaveFiles::EncoderClsidByMime("image/png", clsid));
    std::string path = file("c");
    // The encoder routines just return false, but the saver on top turns the failure into error 5
    // carrying GDI+ status 18, which means that GDI+ is not initialized.
    const auto error = raisedBy([&] { ModSaveFiles::SavePNG(state, path, picture); });
    ASSERT_TRUE(error) << "the saver reports what did not happen";
    EXPECT_NE(
        error->source().find("\nModul:SavePNG\nError:5\nDescription:GDI+ status 18\n"), std::string::npos)
        << error->source();
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(files().empty());
}

TEST(StringFromPointer, ReadsUtf16UpToItsNul)
{
    // The camera sign is the UTF-16 pair D83D DCF7 and must become one four-byte UTF-8 sequence. A
    // lone D800 has no partner, so it becomes the replacement character EF BF BD, and reading goes
    // on to the z. A null address gives an empty string.
    const struct {
        const char* name;
        const char16_t* text;
        std::string expected;
    } rows[] = {
        { "no address", nullptr, "" },
        { "ASCII", u"image/png", "image/png" },
        { "up to the first NUL", u"ab\0cd", "ab" },
        { "beyond ASCII", u"Größe", "Größe" },
        { "a surrogate pair", u"\U0001F4F7", "\xF0\x9F\x93\xB7" },
        { "a lone surrogate", u"a\xD800z", "a\xEF\xBF\xBDz" },
    };
    for (const auto& r : rows)
        EXPECT_EQ(ModSaveFiles::StringFromPointer(r.text), r.expected) << r.name;
}

} // namespace

} // namespace savers_test
