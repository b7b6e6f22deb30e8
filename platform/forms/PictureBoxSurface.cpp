/*
 * Keeps what a picture box shows in a bitmap, image_, selected into one memory device context,
 * dc_. Drawing methods write to dc_, while paintImage, Image and Point read the result back.
 * Setters that affect drawing rebuild the pen and brush through selectTools; those that affect the
 * client size go through resizeImage, which carries the old pixels over. repaint lays down the
 * background and picture again and so wipes drawings. Coordinates come in twips or pixels, by
 * ScaleMode, and are rounded to whole pixels before drawing.
 */
#include "platform/forms/PictureBoxSurface.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/internal/GdiImage.h"

#include <algorithm>
#include <cmath>

namespace platform::forms {

using namespace platform::gdi;

namespace {

int32_t pixelsOf(double twips)
{
    // Halves round to the even pixel: 2.5 pixels' worth of twips gives 2, and 3.5 gives 4. A
    // negative size counts as 0.
    return static_cast<int32_t>(
        std::max(0.0, core::roundHalfEven(twips / PictureBoxSurface::kTwipsPerPixel)));
}

void invalidProperty()
{
    core::raise(380, {}, "Invalid property value");
}

// A picture with transparent pixels laid over what the device context holds,
// as an icon of its colours draws.
void drawTransparent(HDC dc, const ole::Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h)
{
    ICONINFO info;
    info.hbmColor = picture->Handle();
    info.hbmMask = CreateBitmap(picture->pixelWidth(), picture->pixelHeight(), 1, 1, nullptr);
    const HICON icon = CreateIconIndirect(&info);
    // The icon has its own copies of both bitmaps, so the mask can go at once and the colour
    // bitmap stays with the picture.
    DeleteObject(info.hbmMask);
    DrawIconEx(dc, x, y, icon, w, h, 0, 0, DI_NORMAL);
    DestroyIcon(icon);
}

// A pen and brush selected into a device context for one drawing call.
class DrawingTools {
public:
    // Takes over the pen and brush: the destructor deletes them, so callers pass new objects or
    // stock ones, which DeleteObject leaves alone.
    DrawingTools(HDC dc, HPEN pen, HBRUSH brush, int rop2)
        : dc_(dc)
        , pen_(pen)
        , brush_(brush)
    {
        oldPen_ = SelectObject(dc, pen);
        oldBrush_ = SelectObject(dc, brush);
        oldRop_ = SetROP2(dc, rop2);
    }
    ~DrawingTools()
    {
        // The old objects go back in first, because a pen or brush must not be deleted while a
        // device context has it selected.
        SetROP2(dc_, oldRop_);
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    DrawingTools(const DrawingTools&) = delete;
    DrawingTools& operator=(const DrawingTools&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_ = 0, oldBrush_ = 0;
    int oldRop_ = R2_COPYPEN;
};

} // namespace

COLORREF PictureBoxSurface::translated(uint32_t oleColor)
{
    ole::COLORREF rgb = 0;
    // Resolves system colour values to plain RGB. Setters call this before they store a colour, so
    // an invalid one raises and leaves the old colour in place.
    if (ole::OleTranslateColor(oleColor, &rgb) != ole::S_OK)
        core::raise(core::vbErrInvalidCall);
    return rgb;
}

PictureBoxSurface::PictureBoxSurface(double widthTwips, double heightTwips)
    : width_(widthTwips)
    , height_(heightTwips)
{
    // The device context must exist first, since selectTools and resizeImage both select objects
    // into it.
    dc_ = CreateCompatibleDC(0);
    SetBkMode(dc_, TRANSPARENT);
    selectTools();
    resizeImage();
}

PictureBoxSurface::~PictureBoxSurface()
{
    if (image_) {
        // Putting the context's first bitmap back releases image_ so that it can be deleted.
        SelectObject(dc_, initialBitmap_);
        DeleteObject(image_);
    }
    // The pen and brush are still selected here, so the context goes before them.
    DeleteDC(dc_);
    DeleteObject(pen_);
    DeleteObject(brush_);
}

void PictureBoxSurface::selectTools()
{
    const COLORREF fore = translated(foreColor_);
    const HPEN pen = CreatePen(PS_SOLID, drawWidth_, fore);
    const HBRUSH brush = makeFillBrush();
    // The new tools replace the old ones in dc_ before the old ones are deleted.
    SelectObject(dc_, pen);
    SelectObject(dc_, brush);
    DeleteObject(pen_);
    DeleteObject(brush_);
    pen_ = pen;
    brush_ = brush;
    SetROP2(dc_, drawMode_);
    SetTextColor(dc_, fore);
}

void PictureBoxSurface::surfaceFont(ole::Font font)
{
    font_ = std::move(font);
    // A null font falls back to the stock system font.
    SelectObject(dc_, font_ ? font_->hFont() : GetStockObject(SYSTEM_FONT));
}

int32_t PictureBoxSurface::borderPixels() const
{
    // Width of one side: with a border style of 1, a flat box has 1 pixel and a 3-D one 2, on top
    // of frameEdge_. A 3-D border with a frame edge of 3 gives 5.
    return frameEdge_ + (borderStyle_ == 0 ? 0 : appearance_ == 0 ? 1 : 2);
}

void PictureBoxSurface::frameEdge(int32_t pixels)
{
    frameEdge_ = std::max(0, pixels);
    resizeImage();
}

int32_t PictureBoxSurface::clientWidthPixels() const
{
    // The border is taken off both sides: 100 pixels with a border of 2 leave 96. A box smaller
    // than its borders has client size 0, and then there is no image.
    return std::max(0, pixelsOf(width_) - 2 * borderPixels());
}

int32_t PictureBoxSurface::clientHeightPixels() const
{
    return std::max(0, pixelsOf(height_) - 2 * borderPixels());
}

int32_t PictureBoxSurface::toPixelsX(double v) const
{
    // Unlike pixelsOf this keeps negative values, since a drawing may start left of or above the
    // image.
    return static_cast<int32_t>(core::roundHalfEven(scaleMode_ == vbTwips ? v / kTwipsPerPixel : v));
}

int32_t PictureBoxSurface::toPixelsY(double v) const
{
    return toPixelsX(v);
}

double PictureBoxSurface::fromPixels(int32_t px) const
{
    return scaleMode_ == vbTwips ? static_cast<double>(px) * kTwipsPerPixel : px;
}

double PictureBoxSurface::ScaleWidth() const
{
    return fromPixels(clientWidthPixels());
}

double PictureBoxSurface::ScaleHeight() const
{
    return fromPixels(clientHeightPixels());
}

void PictureBoxSurface::ScaleMode(int16_t mode)
{
    // Accepting only these two modes lets the conversions treat every mode but twips as pixels.
    // Width and Height are kept in twips in either mode.
    if (mode != vbTwips && mode != vbPixels)
        invalidProperty();
    scaleMode_ = mode;
}

void PictureBoxSurface::FillStyle(int16_t style)
{
    if (style < 0 || style > 7)
        invalidProperty();
    fillStyle_ = style;
    selectTools();
}

void PictureBoxSurface::ForeColor(uint32_t color)
{
    // Called for its check alone, before anything changes.
    translated(color);
    foreColor_ = color;
    selectTools();
}

void PictureBoxSurface::FillColor(uint32_t color)
{
    translated(color);
    fillColor_ = color;
    selectTools();
}

void PictureBoxSurface::DrawWidth(int16_t width)
{
    if (width < 1)
        invalidProperty();
    drawWidth_ = width;
    selectTools();
}

void PictureBoxSurface::DrawMode(int16_t mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        invalidProperty();
    drawMode_ = mode;
    selectTools();
}

void PictureBoxSurface::BorderStyle(int16_t style)
{
    if (style != 0 && style != 1)
        invalidProperty();
    borderStyle_ = style;
    // The outer size stays the same, so a wider border leaves a smaller client area and image.
    resizeImage();
}

void PictureBoxSurface::Appearance(int16_t value)
{
    if (value != 0 && value != 1)
        invalidProperty();
    appearance_ = value;
    resizeImage();
}

void PictureBoxSurface::Width(double twips)
{
    width_ = twips;
    resizeImage();
}

void PictureBoxSurface::Height(double twips)
{
    height_ = twips;
    resizeImage();
}

void PictureBoxSurface::AutoSize(bool value)
{
    autoSize_ = value;
    // The border is added so that the client area matches the picture: a 100 pixel picture with a
    // border of 2 makes the box 104 wide. Turning AutoSize off keeps the current size.
    if (autoSize_ && ole::hasPicture(picture_)) {
        const double border = 2.0 * borderPixels() * kTwipsPerPixel;
        width_ = picture_->pixelWidth() * static_cast<double>(kTwipsPerPixel) + border;
        height_ = picture_->pixelHeight() * static_cast<double>(kTwipsPerPixel) + border;
        resizeImage();
    }
}

// A new image of the client size: the background, the picture, then what the
// old image held where the two overlap.
void PictureBoxSurface::resizeImage()
{
    const int32_t w = clientWidthPixels(), h = clientHeightPixels();
    if ((image_ && w == imageWidth_ && h == imageHeight_) || growInPlace(w, h))
        return;
    const HBITMAP old = image_;
    const int32_t oldW = imageWidth_, oldH = imageHeight_;
    HBITMAP next = w > 0 && h > 0 ? CreateCompatibleBitmap(0, w, h) : 0;
    // A bitmap can be selected into only one device context at a time, and the old one is selected
    // into another below to be copied.
    if (old)
        SelectObject(dc_, initialBitmap_);
    image_ = next;
    imageWidth_ = next ? w : 0;
    imageHeight_ = next ? h : 0;
    // A picture that is the image comes along with the old image's pixels.
    const bool pictureIsImage = old && picture_ && picture_->Handle() == old;
    if (next) {
        const HGDIOBJ previous = SelectObject(dc_, next);
        // What comes out of dc_ when it had no image is its own first bitmap, kept to release
        // later images.
        if (!old)
            initialBitmap_ = previous;
        // When the picture is the image, the old pixels already contain it, so only the area
        // outside them needs the back colour.
        if (pictureIsImage)
            fillBackground(old ? oldW : 0, old ? oldH : 0);
        else
            repaint();
        if (old) {
            const HDC from = CreateCompatibleDC(0);
            const HGDIOBJ keep = SelectObject(from, old);
            // Going from 100 x 50 to 80 x 70 copies 80 x 50 pixels; rows 50 to 69 keep the fresh
            // background and picture.
            BitBlt(dc_, 0, 0, std::min(w, oldW), std::min(h, oldH), from, 0, 0, SRCCOPY);
            SelectObject(from, keep);
            DeleteDC(from);
        }
    }
    if (old)
        DeleteObject(old);
    if (pictureIsImage)
        CommitImage();
}

void PictureBoxSurface::fillArea(const RECT& area)
{
    // Callers may pass empty rectangles, such as the strip beside a picture as wide as the image.
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    const HBRUSH brush = CreateSolidBrush(translated(backColor_));
    FillRect(dc_, &area, brush);
    DeleteObject(brush);
}

void PictureBoxSurface::fillBackground(int32_t coveredWidth, int32_t coveredHeight)
{
    // Fills the strip to the right of the covered corner, then everything below it. A 100 x 80
    // image covered to 60 x 50 gets (60, 0)-(100, 50) and (0, 50)-(100, 80); with nothing covered,
    // the second rectangle is the whole image. Clamping keeps a picture larger than the image from
    // turning the rectangles inside out.
    coveredWidth = std::clamp(coveredWidth, 0, imageWidth_);
    coveredHeight = std::clamp(coveredHeight, 0, imageHeight_);
    fillArea({ coveredWidth, 0, imageWidth_, coveredHeight });
    fillArea({ 0, coveredHeight, imageWidth_, imageHeight_ });
}

void PictureBoxSurface::repaint()
{
    // The image already shows a picture that is the image.
    if (!image_ || (picture_ && picture_->Handle() == image_))
        return;
    // An opaque bitmap is copied over every pixel of its own that the image
    // holds: the background is filled around it only.
    int32_t coveredWidth = 0, coveredHeight = 0;
    BITMAP bitmap {};
    // If the bitmap can't be read, nothing counts as covered and the background is filled
    // everywhere.
    if (ole::hasPicture(picture_) && !picture_->Transparent() && GetObject(picture_->Handle(), bitmap) != 0) {
        coveredWidth = std::min(picture_->pixelWidth(), static_cast<int32_t>(bitmap.bmWidth));
        coveredHeight = std::min(picture_->pixelHeight(), static_cast<int32_t>(bitmap.bmHeight));
    }
    fillBackground(coveredWidth, coveredHeight);
    // The back colour shows where the picture is transparent.
    if (ole::hasPicture(picture_) && picture_->Transparent()) {
        drawTransparent(dc_, picture_, 0, 0, picture_->pixelWidth(), picture_->pixelHeight());
    } else if (ole::hasPicture(picture_)) {
        const HDC from = CreateCompatibleDC(0);
        const HGDIOBJ keep = SelectObject(from, picture_->Handle());
        // A bitmap that another device context holds is not copied from.
        if (!keep)
            fillArea({ 0, 0, coveredWidth, coveredHeight });
        BitBlt(dc_, 0, 0, picture_->pixelWidth(), picture_->pixelHeight(), from, 0, 0, SRCCOPY);
        // The picture's bitmap is released before its context goes, so that it can be selected
        // again elsewhere.
        SelectObject(from, keep);
        DeleteDC(from);
    }
}

void PictureBoxSurface::Picture(ole::Picture picture)
{
    // An object that holds no picture is stored as null, the same as no picture.
    picture_ = ole::hasPicture(picture) ? std::move(picture) : nullptr;
    // Fits the box to the new picture. repaint has to follow, because a resize copies the old
    // image's pixels over what it has just painted.
    if (autoSize_ && picture_)
        AutoSize(true);
    repaint();
}

ole::Picture PictureBoxSurface::Image() const
{
    HBITMAP copy = 0;
    if (image_) {
        // A copy, so later drawing does not change the picture handed out. Without an image the
        // picture gets handle 0.
        copy = CreateCompatibleBitmap(0, imageWidth_, imageHeight_);
        const HDC to = CreateCompatibleDC(0);
        const HGDIOBJ keep = SelectObject(to, copy);
        BitBlt(to, 0, 0, imageWidth_, imageHeight_, dc_, 0, 0, SRCCOPY);
        SelectObject(to, keep);
        DeleteDC(to);
    }
    return std::make_shared<ole::StdPicture>(copy, 0, true);
}

void PictureBoxSurface::Cls()
{
    repaint();
    currentX_ = 0;
    currentY_ = 0;
}

void PictureBoxSurface::BackColor(uint32_t color)
{
    translated(color);
    backColor_ = color;
    // A new back colour erases what was drawn and moves the current point to 0, 0.
    Cls();
}

HBRUSH PictureBoxSurface::makeFillBrush() const
{
    // The stock null brush leaves interiors unpainted. Callers may delete the result in any case,
    // as deleting a stock object does nothing.
    if (fillStyle_ == 1)
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (fillStyle_ == 0)
        return CreateSolidBrush(translated(fillColor_));
    // Styles 2..7: horizontal, vertical, both diagonals, cross, diagonal cross.
    static constexpr int hatch[]
        = { HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };
    // Style 4 takes entry 2, HS_FDIAGONAL. The range check in FillStyle keeps the index within 0
    // to 5.
    return CreateHatchBrush(hatch[fillStyle_ - 2], translated(fillColor_));
}

void PictureBoxSurface::PaintPicture(const ole::Picture& picture, double x1, double y1,
    std::optional<double> width1, std::optional<double> height1, std::optional<double> x2,
    std::optional<double> y2, std::optional<double> width2, std::optional<double> height2, DWORD opcode)
{
    if (!ole::hasPicture(picture))
        core::raise(core::vbErrInvalidPicture);
    const int32_t pw = picture->pixelWidth(), ph = picture->pixelHeight();
    const int32_t dx = toPixelsX(x1), dy = toPixelsY(y1);
    // Sizes left out default to the picture's own pixel size, and the source corner to 0, 0.
    // Values that are given follow ScaleMode, source ones included.
    const int32_t dw = width1 ? toPixelsX(*width1) : pw, dh = height1 ? toPixelsY(*height1) : ph;
    const int32_t sx = x2 ? toPixelsX(*x2) : 0, sy = y2 ? toPixelsY(*y2) : 0;
    const int32_t sw = width2 ? toPixelsX(*width2) : pw, sh = height2 ? toPixelsY(*height2) : ph;
    // The icon route can only draw a whole picture, so a source part or another raster operation
    // goes to the blits below. Sizes of 0 are kept out because DrawIconEx takes 0 to mean the
    // icon's own size.
    if (picture->Transparent() && opcode == SRCCOPY && sx == 0 && sy == 0 && sw == pw && sh == ph && dw > 0
        && dh > 0) {
        drawTransparent(dc_, picture, dx, dy, dw, dh);
        return;
    }
    const HDC from = CreateCompatibleDC(0);
    const HGDIOBJ keep = SelectObject(from, picture->Handle());
    if (dw == sw && dh == sh)
        BitBlt(dc_, dx, dy, dw, dh, from, sx, sy, opcode);
    else
        StretchBlt(dc_, dx, dy, dw, dh, from, sx, sy, sw, sh, opcode);
    SelectObject(from, keep);
    DeleteDC(from);
}

void PictureBoxSurface::Line(
    double x1, double y1, double x2, double y2, std::optional<uint32_t> color, LineBox box)
{
    // Translated before the current point moves, so an invalid colour raises with nothing changed.
    const COLORREF rgb = translated(color.value_or(foreColor_));
    const int32_t ax = toPixelsX(x1), ay = toPixelsY(y1), bx = toPixelsX(x2), by = toPixelsY(y2);
    currentX_ = x2;
    currentY_ = y2;
    const int32_t left = std::min(ax, bx), top = std::min(ay, by);
    // Rectangle leaves out its right and bottom edges: for corners at 10 and 20 it gets 10 and 21
    // and covers pixels 10 to 20. Taking the minimum and maximum allows the corners in any order.
    const int32_t right = std::max(ax, bx) + 1, bottom = std::max(ay, by) + 1;
    if (box == LineBox::BF) {
        // Pen and brush share the colour, so outline and interior look alike; for B the interior
        // follows FillStyle and FillColor instead.
        DrawingTools tools(dc_, CreatePen(PS_SOLID, drawWidth_, rgb), CreateSolidBrush(rgb), drawMode_);
        Rectangle(dc_, left, top, right, bottom);
        return;
    }
    if (box == LineBox::B) {
        DrawingTools tools(dc_, CreatePen(PS_SOLID, drawWidth_, rgb), makeFillBrush(), drawMode_);
        Rectangle(dc_, left, top, right, bottom);
        return;
    }
    DrawingTools tools(dc_, CreatePen(PS_SOLID, drawWidth_, rgb), CreateSolidBrush(rgb), drawMode_);
    MoveToEx(dc_, ax, ay, nullptr);
    LineTo(dc_, bx, by);
    // The end point too, drawn once, so that the raster operation sees it once.
    LineTo(dc_, bx + 1, by);
}

void PictureBoxSurface::Circle(
    double x, double y, double radius, std::optional<uint32_t> color, double aspect)
{
    const COLORREF rgb = translated(color.value_or(foreColor_));
    currentX_ = x;
    currentY_ = y;
    // The radius stays unrounded until the aspect has been applied, so rounding happens only once.
    const double r = std::abs(scaleMode_ == vbTwips ? radius / kTwipsPerPixel : radius);
    const double a = std::abs(aspect);
    // The longer axis keeps the full radius: with r 100, aspect 2 gives rx 50 and ry 100, and
    // aspect 0.5 gives rx 100 and ry 50.
    const double rx = a > 1 ? r / a : r, ry = a > 1 ? r : r * a;
    const int32_t cx = toPixelsX(x), cy = toPixelsY(y);
    const int32_t hx = static_cast<int32_t>(core::roundHalfEven(rx)),
                  hy = static_cast<int32_t>(core::roundHalfEven(ry));
    DrawingTools tools(dc_, CreatePen(PS_SOLID, drawWidth_, rgb), makeFillBrush(), drawMode_);
    // The extra 1 makes up for the excluded right and bottom edges: cx 50 with hx 10 covers pixels
    // 40 to 60, even on both sides of the centre.
    Ellipse(dc_, cx - hx, cy - hy, cx + hx + 1, cy + hy + 1);
}

void PictureBoxSurface::PSet(double x, double y, std::optional<uint32_t> color)
{
    const COLORREF rgb = translated(color.value_or(foreColor_));
    currentX_ = x;
    currentY_ = y;
    const int32_t px = toPixelsX(x), py = toPixelsY(y);
    if (drawWidth_ <= 1) {
        DrawingTools tools(dc_, CreatePen(PS_SOLID, 1, rgb), CreateSolidBrush(rgb), drawMode_);
        // LineTo leaves out its end point, so this draws exactly one pixel, through the raster
        // operation.
        MoveToEx(dc_, px, py, nullptr);
        LineTo(dc_, px + 1, py);
        return;
    }
    // A round dot of DrawWidth pixels.
    const int32_t lo = -(drawWidth_ / 2), hi = lo + drawWidth_;
    // A DrawWidth of 5 gives lo -2 and hi 3, a dot from px - 2 to px + 2. The null pen draws no
    // outline, and the added 1 makes up for the edge this leaves out.
    DrawingTools tools(dc_, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(rgb), drawMode_);
    Ellipse(dc_, px + lo, py + lo, px + hi + 1, py + hi + 1);
}

void PictureBoxSurface::paintImage(QPainter& painter, int32_t x, int32_t y, const QRegion& area) const
{
    // Without an image the lookup finds no bitmap and nothing is painted.
    if (auto bitmap = lookup<BitmapObject>(image_))
        ui::drawBitmap(painter, QPoint(x, y), *bitmap, area);
}

int32_t PictureBoxSurface::Point(double x, double y) const
{
    // Converted and rounded as in PSet, so the same coordinates reach the same pixel; a place
    // outside the image gives -1.
    const int32_t px = toPixelsX(x), py = toPixelsY(y);
    if (!image_ || px < 0 || py < 0 || px >= imageWidth_ || py >= imageHeight_)
        return -1;
    return static_cast<int32_t>(GetPixel(dc_, px, py));
}

} // namespace platform::forms
