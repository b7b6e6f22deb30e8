#pragma once

#include "app/writers/cDib1.h"
#include "app/writers/cPal8bpp.h"

#include <cstdint>
#include <string>

// The GIF file writer: one image with a global colour table, LZW data and,
// when asked, a comment and a transparent colour.
namespace ModGifWriter {

// The writer's bit masks are built in; kept so that the route reads as it
// always has.
void GifInitMasks();

// Writes FileName (the full path, extension included) from an 8-bit picture
// whose pixels index palette, and returns true. The file is built beside its
// name and renamed into place, so an older file of that name is replaced
// whole, and a failed write leaves it as it was. A palette of one colour is
// written as a table of two.
//
// TransparentIndex: -1 (or below) none, else the index marked transparent.
// Interlaced rows go out in four passes for pictures of more than 4 rows.
// Comment: empty for none; written in the ANSI code page.
//
// Raises: "Overflow" for a transparent index above 255, a comment above 255
// characters, a picture wider or taller than 32767 pixels or a palette of
// more than 256 entries; "Invalid procedure call" for a picture that is empty
// or not 8 bits per pixel and for a palette without entries; the file
// system's error (path not found, permission denied, disk full, ...) when the
// file cannot be written.
bool WriteGif(const std::string& FileName, const cDib1& picture, const cPal8bpp& palette,
    int16_t TransparentIndex, bool Interlaced, const std::string& Comment);

} // namespace ModGifWriter
