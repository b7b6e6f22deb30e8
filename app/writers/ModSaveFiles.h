#pragma once

#include "app/writers/WritersState.h"
#include "platform/core/Guid.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The savers through which every picture reaches a file in one of the file
// output's formats, the name of a capture's file, and the GDI+ save by file
// extension.
namespace ModSaveFiles {

// Every saver first completes path with its extension (".jpg", ".gif",
// ".png", ".bmp", ".tif") unless the path's last four characters already are
// that extension in any case; the caller's variable keeps the completed path,
// also when nothing is written. A file already there is replaced only once
// the user has answered Yes to the overwrite question (texts 533, 534 and
// 535), No returning at once; SaveJPG with overwrite True replaces it without
// asking, and SaveGIF never asks. The new file takes the place of the old one
// only when it is complete, so a failed write leaves the old file as it was
// and no partial file behind. A saver given no picture takes the capture
// buffer's (SaveGIF has none). Failures, a write that did not happen
// included, reach the caller through the error chain ("Modul:SaveJPG", ...).
// SaveJPG tells whether it wrote: false when the user kept the old file.
bool SaveJPG(WritersState& state, std::string& path, int16_t quality, bool overwrite,
    const platform::ole::Picture& picture = nullptr);
// paletteType is a GifPaletteType, ditherMethod a GifDitherMethod.
void SaveGIF(WritersState& state, std::string& path, int16_t paletteType, int16_t ditherMethod,
    const platform::ole::Picture& picture);
void SavePNG(WritersState& state, std::string& path, const platform::ole::Picture& picture = nullptr);
void SaveBMP(WritersState& state, std::string& path, const platform::ole::Picture& picture = nullptr);
// LZW-compressed.
void SaveTIF(WritersState& state, std::string& path, const platform::ole::Picture& picture = nullptr);

// The file name (without folder and extension) of the next capture from the
// current profile's naming fields: the base name, then the running number
// (padded with zeros when asked), or instead "_" and the date-time stamp.
// A numbered name advances the running number and stores the profile, once
// the name is made; a running number that cannot advance (2^31 - 1) fails
// with 6 and changes nothing.
std::string CreateFilename(WritersState& state);
// The date-time stamp of the state's clock: year, month, day, hour, minute
// and second, as in 2011_08_05_14_03_09.
std::string GetTimeDate(const WritersState& state);

// "image/png", "image/gif", "image/jpeg", "image/tiff" or "image/bmp" by the
// path's last four characters in any case (".jpg" or "jpeg", ".tif" or
// "tiff"); "" for any other ending.
std::string MimeTypeOfPath(const std::string& path);
// Saves the bitmap in the format of the path's ending without encoder
// parameters; false for another ending, a bitmap or format that GDI+ does
// not take, and any failure. Never raises and never shows a message.
bool SaveByExtension(platform::gdi::HBITMAP hBitmap, const std::string& path);
// The CLSID of the first GDI+ encoder whose MIME type equals mimeType,
// ignoring case; false when none has it.
bool EncoderClsidByMime(const std::string& mimeType, platform::core::Guid& clsid);
// The UTF-16 text at an address, up to its NUL character, as UTF-8; "" for
// no address.
std::string StringFromPointer(const char16_t* text);

} // namespace ModSaveFiles
