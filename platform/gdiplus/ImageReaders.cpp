#include "platform/gdiplus/ImageReaders.h"

namespace platform::gdiplus {

DecodeStatus readImage(std::span<const uint8_t> bytes, DecodedImage& out)
{
    // Each reader answers UnknownImageFormat unless the first bytes are its own.
    for (auto reader : { readPng, readJpeg, readGif, readBmp, readTiff, readIco }) {
        DecodedImage image;
        const DecodeStatus s = reader(bytes, image);
        if (s.status == UnknownImageFormat)
            continue;
        if (s.status == Ok)
            out = std::move(image);
        return s;
    }
    return notMine();
}

} // namespace platform::gdiplus
