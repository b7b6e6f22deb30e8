#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The program's current printer as a print job draws on it; lengths in twips.
class PrinterObject {
public:
    virtual ~PrinterObject() = default;
    // The job's name.
    virtual void DocumentName(const std::string& title) = 0;
    // The printable area.
    virtual int32_t ScaleWidth() const = 0;
    virtual int32_t ScaleHeight() const = 0;
    // The source rectangle of the picture (twips of the picture) stretched
    // into the destination rectangle of the page, with a raster operation.
    virtual void PaintPicture(const platform::ole::Picture& picture, int32_t x, int32_t y, int32_t width,
        int32_t height, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, int32_t rop)
        = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
};
