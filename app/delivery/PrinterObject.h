#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The program's current printer as a print job draws on it; lengths in
// twips of the printable area. Drawing starts the job, which is named by the
// program's title; EndDoc sends it.
class PrinterObject {
public:
    virtual ~PrinterObject() = default;
    // The printable area.
    virtual int32_t ScaleWidth() const = 0;
    virtual int32_t ScaleHeight() const = 0;
    // The source rectangle of the picture (twips of the picture) stretched
    // into the destination rectangle of the page, with a raster operation.
    virtual void PaintPicture(const platform::ole::Picture& picture, int32_t x, int32_t y, int32_t width,
        int32_t height, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, int32_t rop)
        = 0;
    // A line in an OLE colour; the print position moves to its end.
    virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) = 0;
    // The print position.
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void CurrentX(double x) = 0;
    virtual void CurrentY(double y) = 0;
    // One line of text at the print position, which moves to the next line.
    virtual void Print(const std::string& text) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
};
