/*
 * Turns a picture into a JPG, GIF, PNG, BMP or TIFF file and finds the MIME type and GDI+ encoder
 * that belong to a format. Four of the savers hand their writing step as a lambda to one shared
 * routine, which completes the path, settles an existing file and chooses the picture. The GIF
 * saver runs its own course, as its picture first passes through the colour reduction kept in the
 * shared state. Each saver moves a location number forward as it works, and a failure is reported
 * with it. The save by extension stays outside that chain and turns run-time errors into false.
 */
#include "app/writers/ModSaveFiles.h"

#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModFolderExits.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/RecordField.h"
#include "app/writers/ModGifReduction.h"
#include "app/writers/ModGifWriter.h"
#include "app/writers/ModTiff.h"
#include "app/writers/ReportedCall.h"
#include "app/writers/cDib1.h"
#include "app/writers/cImage.h"
#include "app/writers/cJPG.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/SystemError.h"
#include "platform/gdiplus/ImageEncoders.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "platform/ole/SavePicture.h"
#include "platform/ui/MsgBox.h"

#include <cerrno>
#include <new>
#include <string_view>
#include <vector>

namespace gp = platform::gdiplus;
using platform::ole::Picture;

namespace ModSaveFiles {

namespace {

// Only ASCII letters are lowered, so the result does not depend on a locale. A path of fewer than
// four characters comes back whole, because size() - 4 would wrap round: "shot.PNG" gives ".png"
// and "ab" gives "ab".
std::string lastFourLowered(const std::string& path)
{
    std::string tail = path.substr(path.size() < 4 ? 0 : path.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return tail;
}

// Changes the caller's string in place. "a.JPG" stays as it is, while "photo.jpeg" ends in "jpeg"
// rather than ".jpg" and becomes "photo.jpeg.jpg".
void completePath(std::string& path, std::string_view extension)
{
    if (lastFourLowered(path) != extension)
        path += extension;
}

// Whether the saver may write: nothing is there yet, or the user answers Yes.
bool mayReplace(const WritersState& state, const std::string& path)
{
    if (!ModFolderExits::FileExists(path))
        return true;
    const std::string& language = state.makros.LanguageFile;
    const std::string prompt = ModLanguage::GetLangString(533, language) + " " + path + " "
        + ModLanguage::GetLangString(534, language);
    // Any answer other than Yes keeps the existing file.
    return platform::ui::MsgBox(prompt, platform::ui::vbYesNo, ModLanguage::GetLangString(535, language))
        == platform::ui::vbYes;
}

// The course of every saver but SaveGIF: complete the path, settle an
// existing file, write the picture or the capture buffer's. False when the
// user kept the existing file.
template <class Write>
bool saveOneFile(WritersState& state, std::string& path, std::string_view extension, bool ask,
    const Picture& picture, const char* procedure, Write write)
{
    // Lives outside the lambda because reported holds it by reference and reads it after a throw;
    // each new value must be set before the step it stands for.
    long location = 10;
    return reported(procedure, location, [&] {
        // Must come before the question and the write: the savers' lambdas capture this same
        // string, so they see the completed name.
        completePath(path, extension);
        location = 20;
        // With ask false the file is not even looked for, and the write goes ahead.
        if (ask && !mayReplace(state, path))
            return false;
        location = 30;
        write(picture ? picture : state.capture.CapturedPicture());
        return true;
    });
}

// A GDI+ save that did not happen, as the run-time error that reports it;
// nothing for a missing encoder, which its message has told the user.
void raiseUnlessTold(const ModTiff::SaveFailure& failure)
{
    using namespace platform::core;
    switch (failure.status) {
    case ModTiff::kNoEncoder:
        return;
    case gp::Win32Error:
        // The GDI+ status only says that a system call failed; the cause is the errno value that
        // was stored with it.
        raiseSystemError(failure.systemError);
    case gp::OutOfMemory:
        raise(vbErrOutOfMemory);
    case gp::ValueOverflow:
        raise(vbErrOverflow);
    case gp::InvalidParameter:
        raise(vbErrInvalidPicture);
    default:
        raise(vbErrInvalidCall, {}, "GDI+ status " + std::to_string(failure.status));
    }
}

} // namespace

bool SaveJPG(WritersState& state, std::string& path, int16_t quality, bool overwrite, const Picture& picture)
{
    // The shared routine wants to know whether to ask, the opposite of overwrite.
    return saveOneFile(state, path, ".jpg", !overwrite, picture, "SaveJPG", [&](const Picture& source) {
        cJPG encoder;
        cImage image;
        int16_t bitCount = 24;
        image.CopyStdPicture(source, bitCount);
        encoder.Quality(quality);
        encoder.SampleHDC(image.hDC(), image.Width(), image.Height(), 0, 0);
        // The encoder writes only new files: it gets a free name beside the
        // target, which then takes the target's place.
        const int error = platform::core::replaceWithNewFile(
            path, [&](const std::string& fresh) { return encoder.SaveFile(fresh) == 2 ? EEXIST : 0; });
        // Raised inside the lambda, so the error still passes through reported and carries
        // location 30.
        if (error)
            platform::core::raiseSystemError(error);
    });
}

void SaveGIF(
    WritersState& state, std::string& path, int16_t paletteType, int16_t ditherMethod, const Picture& picture)
{
    long location = 10;
    reported("SaveGIF", location, [&] {
        completePath(path, ".gif");
        location = 20;
        ModGifWriter::GifInitMasks();
        ModGifReduction::InitDitherTables(state.Gif);
        // Palette type and dither method are settings in the shared state, so they have to be in
        // place before PrepareGif works on the picture.
        ModGifReduction::SetPaletteType(state.Gif, paletteType);
        ModGifReduction::SetDitherMethod(state.Gif, ditherMethod);
        location = 30;
        cDib1 copy;
        // False keeps the picture's own colour depth instead of forcing 32 bits per pixel.
        copy.CreateFromStdPicture(picture, false);
        ModGifReduction::PrepareGif(state.Gif, copy);
        location = 40;
        // The pixels and the palette both come from the shared state and belong together; -1 marks
        // no colour as transparent.
        ModGifWriter::WriteGif(path, state.Gif.GifImageDib, state.Gif.GifPalette, -1, true, "");
    });
}

void SavePNG(WritersState& state, std::string& path, const Picture& picture)
{
    saveOneFile(state, path, ".png", true, picture, "SavePNG", [&](const Picture& source) {
        ModTiff::SaveFailure failure;
        // A false result always leaves its reason in failure, which decides whether an error is
        // raised or the user already knows.
        if (!ModTiff::SavePngPicture(source, path, &failure))
            raiseUnlessTold(failure);
    });
}

void SaveBMP(WritersState& state, std::string& path, const Picture& picture)
{
    saveOneFile(state, path, ".bmp", true, picture, "SaveBMP",
        [&](const Picture& source) { platform::ole::SavePicture(source, path); });
}

void SaveTIF(WritersState& state, std::string& path, const Picture& picture)
{
    saveOneFile(state, path, ".tif", true, picture, "SaveTIF", [&](const Picture& source) {
        ModTiff::SaveFailure failure;
        // LZW is one of the two compressions that keep the picture's colours; most others would go
        // through a black and white copy.
        if (!ModTiff::SaveTiffPicture(source, path, gp::EncoderValueCompressionLZW, &failure))
            raiseUnlessTold(failure);
    });
}

std::string MimeTypeOfPath(const std::string& path)
{
    const std::string tail = lastFourLowered(path);
    if (tail == ".png")
        return "image/png";
    if (tail == ".gif")
        return "image/gif";
    // The longer endings are compared without their dot because the tail holds just four
    // characters: "photo.jpeg" gives "jpeg".
    if (tail == ".jpg" || tail == "jpeg")
        return "image/jpeg";
    if (tail == ".tif" || tail == "tiff")
        return "image/tiff";
    if (tail == ".bmp")
        return "image/bmp";
    return {};
}

bool SaveByExtension(platform::gdi::HBITMAP hBitmap, const std::string& path)
{
    // The second lambda makes false out of a run-time error, for example one raised while the file
    // is written.
    return platform::core::onRunTimeError(
        [&] {
            const std::string mimeType = MimeTypeOfPath(path);
            if (mimeType.empty())
                return false;
            gp::GpBitmap* bitmap = nullptr;
            if (gp::GdipCreateBitmapFromHBITMAP(hBitmap, 0, &bitmap) != gp::Ok)
                return false;
            const gp::ImagePtr owner(bitmap);
            // The final false suppresses the message box for a missing encoder.
            return ModTiff::SaveBitmapByMime(bitmap, path, mimeType, nullptr, false) == gp::Ok;
        },
        [](const platform::core::VbError&) { return false; });
}

bool EncoderClsidByMime(const std::string& mimeType, platform::core::Guid& clsid)
{
    uint32_t count = 0, size = 0;
    // The size is in bytes for the whole list, not a number of records, so the buffer below is
    // made of bytes.
    if (gp::GdipGetImageEncodersSize(&count, &size) != gp::Ok || size == 0)
        return false;
    // operator new aligns the bytes for the records at their start.
    std::vector<uint8_t> buffer(size);
    auto* codecs = reinterpret_cast<gp::ImageCodecInfo*>(buffer.data());
    if (gp::GdipGetImageEncoders(count, size, codecs) != gp::Ok)
        return false;
    codecs = std::launder(codecs);
    for (uint32_t i = 0; i < count; ++i)
        if (sameName(StringFromPointer(codecs[i].MimeType), mimeType)) {
            // The identifier is copied out by value, since the buffer with the records is gone
            // once the function returns.
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

std::string StringFromPointer(const char16_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (const char16_t* p = text; *p; ++p) {
        char32_t c = *p;
        // Looking at p[1] stays inside the text: *p is not NUL here, so p[1] is at worst the
        // terminator. A pair takes two units, hence the extra step of p: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (*++p - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // a lone surrogate
        // The value picks one to four bytes, with six bits in each byte after the first: 0xE9
        // becomes C3 A9, 0x20AC becomes E2 82 AC and 0x1F600 becomes F0 9F 98 80.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace ModSaveFiles
