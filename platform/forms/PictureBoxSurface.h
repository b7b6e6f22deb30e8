#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdFont.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QPainter;
class QRegion;

namespace platform::forms {

enum ScaleModeConstants : int16_t {
    vbTwips = 1,
    vbPixels = 3,
};

// Box forms of Line.
enum class LineBox { None, B, BF };

// The drawing surface of a picture box: its persistent image (a bitmap of the
// client size, selected into a memory device context), the background
// picture, the scale and the drawing state. Until a window shows it, every
// drawing goes into the persistent image, whatever AutoRedraw says.
//
// Positions and sizes of the drawing methods are in the scale mode's units
// (twips or pixels, 15 twips a pixel); Width and Height are twips, border
// included. Colours are OLE colours.
class PictureBoxSurface {
public:
    static constexpr int kTwipsPerPixel = 15;

    explicit PictureBoxSurface(double widthTwips = 1500, double heightTwips = 1500);
    ~PictureBoxSurface();
    PictureBoxSurface(const PictureBoxSurface&) = delete;
    PictureBoxSurface& operator=(const PictureBoxSurface&) = delete;

    // The device context of the persistent image. It holds, kept current, a
    // pen of ForeColor, DrawWidth and DrawMode, the FillStyle brush (the
    // null brush while transparent), ForeColor as text colour on a
    // transparent background, and the surface font: a caller drawing on it
    // with these needs to select nothing.
    gdi::HDC hDC() const { return dc_; }

    bool AutoRedraw() const { return autoRedraw_; }
    void AutoRedraw(bool value) { autoRedraw_ = value; }

    // The background picture; a picture whose handle is 0 counts as none.
    // Setting it repaints the image with the background colour and the
    // picture; with AutoSize the box takes the picture's size.
    const ole::Picture& Picture() const { return picture_; }
    void Picture(ole::Picture picture);
    // A copy of the persistent image as a new picture (handle 0 when the
    // image has no pixels).
    ole::Picture Image() const;
    // Makes the persistent image the picture without copying it: picture
    // and image stay one bitmap, drawing on the box draws on its picture
    // too, and the picture follows the image's size, until the box is given
    // another picture. For a box whose picture is only ever what was drawn
    // on it, such as a canvas that grows by joined shots.
    void CommitImage();

    // Clears the image to the background colour, draws the picture again and
    // sets CurrentX and CurrentY to 0.
    void Cls();

    uint32_t BackColor() const { return backColor_; }
    // Setting it clears, as Cls does.
    void BackColor(uint32_t color);
    uint32_t ForeColor() const { return foreColor_; }
    // A colour that does not translate raises error 5 and changes nothing.
    void ForeColor(uint32_t color);
    uint32_t FillColor() const { return fillColor_; }
    void FillColor(uint32_t color);
    // 0 solid, 1 transparent (the default), 2..7 hatches.
    int16_t FillStyle() const { return fillStyle_; }
    void FillStyle(int16_t style);
    int16_t DrawWidth() const { return drawWidth_; }
    void DrawWidth(int16_t width);
    // The binary raster operation of pens, 1..16 (13: copy pen).
    int16_t DrawMode() const { return drawMode_; }
    void DrawMode(int16_t mode);

    int16_t ScaleMode() const { return scaleMode_; }
    // vbTwips or vbPixels; other values raise error 380.
    void ScaleMode(int16_t mode);
    double ScaleWidth() const;
    double ScaleHeight() const;

    double Width() const { return width_; }
    double Height() const { return height_; }
    void Width(double twips);
    void Height(double twips);

    bool AutoSize() const { return autoSize_; }
    void AutoSize(bool value);
    // 0 none, 1 fixed single.
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t style);
    // 0 flat (a one-pixel border), 1 3-D (two pixels).
    int16_t Appearance() const { return appearance_; }
    void Appearance(int16_t value);

    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void CurrentX(double x) { currentX_ = x; }
    void CurrentY(double y) { currentY_ = y; }

    // Draws the picture, or its part (x2, y2, width2, height2), at (x1, y1)
    // stretched to width1 x height1 with a raster operation; omitted sizes are
    // the picture's own. Negative sizes mirror. A Transparent picture drawn
    // whole with SRCCOPY is blended by its alpha, as an icon is.
    void PaintPicture(const ole::Picture& picture, double x1, double y1, std::optional<double> width1 = {},
        std::optional<double> height1 = {}, std::optional<double> x2 = {}, std::optional<double> y2 = {},
        std::optional<double> width2 = {}, std::optional<double> height2 = {},
        gdi::DWORD opcode = gdi::SRCCOPY);
    // A line from (x1, y1) to (x2, y2), both ends drawn; B draws the box of
    // the two corners (filled as FillStyle says), BF fills it with the colour.
    // CurrentX/CurrentY move to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::optional<uint32_t> color = {},
        LineBox box = LineBox::None);
    // A circle of the radius (along x), or an ellipse: aspect is height over
    // width; above 1 the radius is the vertical one. Filled as FillStyle says.
    void Circle(double x, double y, double radius, std::optional<uint32_t> color = {}, double aspect = 1.0);
    void PSet(double x, double y, std::optional<uint32_t> color = {});
    // The RGB colour at the point, or -1 outside the image.
    int32_t Point(double x, double y) const;
    // Writes the text at (CurrentX, CurrentY) in ForeColor with a transparent
    // background; each line moves CurrentY down a line and CurrentX to 0.
    void Print(const std::string& text);
    // Measured in the font selected into hDC (the surface font unless a
    // caller selected another), in the scale mode's units: the widest line,
    // and the line height times the number of lines (CR LF, LF or CR each
    // end one); "" is one line high. 0 when no font can be measured.
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;
    // The surface font's face and size in points; setting them changes that
    // font object. An empty name, or a size not above 0 or above 2160
    // points, raises 380 and changes nothing.
    std::string FontName() const;
    void FontName(const std::string& name);
    double FontSize() const;
    void FontSize(double points);

    // Size of the persistent image (the client area) in pixels.
    int32_t clientWidthPixels() const;
    int32_t clientHeightPixels() const;
    // Platform only: the window's non-client edge in pixels, outside the
    // border; the client area lies inside both and shrinks by them.
    void frameEdge(int32_t pixels);
    int32_t frameEdgePixels() const { return frameEdge_; }
    // Platform only: the client area's top-left pixel in the box.
    int32_t clientOrigin() const { return borderPixels(); }
    // Platform only: the font that text on hDC uses; the surface keeps it.
    void surfaceFont(ole::Font font);
    // Platform only: paints the persistent image's part inside the area
    // (painter coordinates), its top-left pixel at (x, y).
    void paintImage(QPainter& painter, int32_t x, int32_t y, const QRegion& area) const;
    // Platform only: the persistent image's bitmap (0 while it has no pixels).
    gdi::HBITMAP imageBitmap() const { return image_; }

private:
    int32_t borderPixels() const;
    int32_t toPixelsX(double v) const;
    int32_t toPixelsY(double v) const;
    double fromPixels(int32_t px) const;
    void resizeImage();
    void repaint();
    // Fills the image with the background colour but for its top-left
    // coveredWidth x coveredHeight pixels, which the caller paints.
    void fillBackground(int32_t coveredWidth = 0, int32_t coveredHeight = 0);
    void fillArea(const gdi::RECT& area);
    // A box whose picture is its image and that only grows taller keeps its
    // rows where they are; false when it cannot.
    bool growInPlace(int32_t w, int32_t h);
    gdi::HBRUSH makeFillBrush() const;
    // Puts the pen, brush and text settings of the drawing state into hDC.
    void selectTools();
    // An OLE colour as RGB; one that does not translate raises error 5.
    static gdi::COLORREF translated(uint32_t oleColor);

    gdi::HDC dc_ = 0;
    gdi::HBITMAP image_ = 0;
    gdi::HGDIOBJ initialBitmap_ = 0;
    gdi::HPEN pen_ = 0;
    gdi::HBRUSH brush_ = 0;
    ole::Font font_;
    int32_t imageWidth_ = 0;
    int32_t imageHeight_ = 0;
    ole::Picture picture_;
    bool autoRedraw_ = false;
    bool autoSize_ = false;
    uint32_t backColor_ = 0x8000000F;
    uint32_t foreColor_ = 0x80000012;
    uint32_t fillColor_ = 0;
    int16_t fillStyle_ = 1;
    int16_t drawWidth_ = 1;
    int16_t drawMode_ = 13;
    int16_t scaleMode_ = vbTwips;
    int16_t borderStyle_ = 1;
    int16_t appearance_ = 1;
    int32_t frameEdge_ = 0;
    double width_;
    double height_;
    double currentX_ = 0;
    double currentY_ = 0;
};

} // namespace platform::forms
