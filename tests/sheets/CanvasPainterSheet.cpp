// The canvas painters for a person to look at: every kind of object plain,
// turned 30 degrees, with its shadow, in each dash style, half opaque, with
// gradients of 0, 45 and 90 degrees, selected with its grips, and at zoom 2,
// each cell labelled. The objects go through the canvas's paint dispatch.
// Writes canvas-painters.png into the folder given as the argument.
#include "app/canvas/ObjectStore.h"
#include "app/canvas/PaintDispatch.h"
#include "app/canvas/Painters.h"
#include "app/canvas/SelectionFrame.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GdiplusStartup.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace gdi = platform::gdi;

namespace {

// Pixels on the finished sheet at zoom 1. The cell size also spaces the zoom 2 grid, where each
// cell takes twice as much room each way.
constexpr int kCellW = 130, kCellH = 100, kLabelW = 150, kHeaderH = 24;
constexpr int32_t kBorder = 0x803000; // OLE colours 0x00BBGGRR
// In the order named above, 0x80E0FF is red FF, green E0, blue 80: a light yellow, not a light
// blue.
constexpr int32_t kFill = 0x80E0FF, kFill2 = 0x2060E0, kShadow = 0x404040;

// Indexed by the same kind number as the table in objectOf, so both lists must keep the same order
// and length. The column count comes from this one; an extra name here alone would read past the
// end of the other.
const char* const kKinds[]
    = { "line", "arrow", "bezier arrow", "rectangle", "ellipse", "rounded", "callout", "text", "image" };

// How one row draws its objects.
struct Look {
    // Rows are built by position ({ label, angle, shadow, style, level, gradient, outline,
    // selected }), so moving or inserting a field silently changes the meaning of the lists in
    // main.
    std::string label;
    float angle = 0;
    bool shadow = false;
    int32_t style = -1;
    int32_t level = 255;
    // A negative value gives the object one colour for both ends of the fill. The default 0 does
    // not: even the plain row gets two colours at angle 0.
    float gradient = 0;
    bool outline = false; // the boxes' FillStyle 1
    bool selected = false;
};

int32_t rounded(double v)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    return int32_t(std::nearbyint(v));
}

// One object of a kind in the cell whose top-left corner is (ox, oy) in
// canvas pixels.
ObjectRecord objectOf(int kind, float ox, float oy, const Look& k, const std::string& picture)
{
    // Parallel to kKinds; kind is used as an index without a range check.
    static const int32_t kinds[] = { KindLine, KindArrow, KindBezierArrow, KindRectangle, KindEllipse,
        KindRoundRect, KindCallout, KindText, KindImage };
    ObjectRecord o;
    o.ObjectType = kinds[kind];
    o.Left = ox + 15;
    o.Top = oy + 20;
    o.Width = 100;
    o.Height = 60;
    o.Angle = k.angle;
    o.BorderColor = kBorder;
    o.FillColor = kFill;
    // The second colour differs only when a gradient is asked for and the box is filled. The dash
    // rows pass gradient -1 and outline, so both colours are kFill there.
    o.FillColor2 = k.gradient >= 0 && !k.outline ? kFill2 : kFill;
    o.GradientAngle = k.gradient;
    o.FillStyle = k.outline ? 1 : 0;
    o.TransparenzLevel = k.level;
    o.BorderWidth = o.ObjectType == KindArrow ? 2 : 3;
    o.Style = k.style;
    o.AddShadow = k.shadow;
    o.ShadowColor = kShadow;
    o.ShadowX = o.ShadowY = 4;
    switch (o.ObjectType) {
    case KindLine:
        o.Left = ox + 10;
        break;
    case KindArrow:
        o.Left = ox + 10;
        o.Top = oy + 80;
        // A negative height makes the arrow climb: it starts at (ox + 10, oy + 80) and ends at (ox
        // + 110, oy + 20).
        o.Height = -60;
        break;
    case KindBezierArrow:
        o.Left = ox + 10;
        o.Top = oy + 80;
        o.Width = 105;
        o.Height = -50;
        // The control points lie at the top and the bottom of the cell, on opposite sides of the
        // curve's ends, which bends it into an S.
        o.BezierX1 = ox + 40;
        o.BezierY1 = oy;
        o.BezierX2 = ox + 80;
        o.BezierY2 = oy + 100;
        break;
    case KindRoundRect:
        o.Radius = 15;
        break;
    case KindCallout:
        o.Top = oy + 10;
        o.Height = 50;
        o.Radius = 10;
        // Only the x of the tail's two base points is set here; paintObject fills in their y from
        // the bottom edge. The tip is (ox + 30, oy + 90), 30 pixels below the box, which ends at
        // oy + 60.
        o.CallX1 = ox + 40;
        o.CallX2 = ox + 30;
        o.CallY2 = oy + 90;
        o.CallX3 = ox + 60;
        break;
    case KindText:
        o.Left = ox + 10;
        o.Width = 110;
        o.Height = 40;
        o.Text = "Text over two lines";
        o.FontName = "Arial";
        o.FontSize = 12;
        o.FontBold = true;
        // Replaces the fill set for all kinds above, so text is drawn in the dark border colour,
        // running to red (0x0000C0) when the look has a gradient.
        o.FillColor = kBorder;
        o.FillColor2 = k.gradient >= 0 ? 0x0000C0 : kBorder;
        break;
    case KindImage:
        o.Filename = picture;
        break;
    default:
        break;
    }
    return o;
}

// The object as the canvas's redraw paints it at zoom z, with its grips
// when the look is selected.
void paintObject(PainterCanvas& canvas, ObjectRecord o, float z, float sheetW, float sheetH, bool selected)
{
    // X2 and Y2 mean different things by kind: the end point for line kinds, the width and height
    // for the rest. A line with Left 160 and Width 100 gives X2 = 260, a rectangle with Left 165
    // gives X2 = 100.
    const bool line = isLineKind(o.ObjectType);
    PaintGeometry at;
    at.X1 = rounded(o.Left);
    at.Y1 = rounded(o.Top);
    at.X2 = rounded(line ? o.Left + o.Width : o.Width);
    at.Y2 = rounded(line ? o.Top + o.Height : o.Height);
    // The tail's base points lie on the bottom edge.
    o.CallY1 = o.CallY3 = o.Top + float(at.Y2);
    // Rounded only after CallY1 and CallY3 were set just above, or the tail's base would take the
    // record's unset values. The record came in by value, so the caller's object keeps its own.
    at.CallX1 = rounded(o.CallX1);
    at.CallX2 = rounded(o.CallX2);
    at.CallX3 = rounded(o.CallX3);
    at.CallY1 = rounded(o.CallY1);
    at.CallY2 = rounded(o.CallY2);
    at.CallY3 = rounded(o.CallY3);
    at.BezierX1 = o.BezierX1;
    at.BezierX2 = o.BezierX2;
    at.BezierY1 = o.BezierY1;
    at.BezierY2 = o.BezierY2;
    PaintObject(canvas, o, at, o.ObjectType, false, z, rounded(z));
    if (!selected)
        return;
    // The selection frame takes its objects from a store, so a throwaway one is filled with this
    // object alone, which is both current and selected at index 0.
    ObjectStore one;
    one.append() = o;
    one.CurrentObject = 0;
    one.AddToSelection(0);
    // The zoom stays on the shared canvas after this call, so each selected object sets it again
    // before its frame is drawn.
    canvas.ZoomFactor = z;
    PaintSelectionFrame(canvas, one, z, sheetW, sheetH);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first. It replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::gdiplus::GdiplusSession gdiplus;

    // A picture with a transparent hole, to show the shaped shadow.
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The image objects refer to the picture by file name, so the file must stay until the last
    // object is painted.
    const std::string picture
        = (std::filesystem::temp_directory_path() / "canvas-painter-sheet.png").string();
    {
        QImage image(80, 48, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(0, 0, 80, 48, QColor(40, 140, 90));
        p.fillRect(0, 0, 40, 24, QColor(230, 200, 40));
        // Clear mode erases the pixels under the rectangle. In the default mode, painting with a
        // transparent colour would leave them as they were and there would be no hole.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(30, 16, 20, 16, Qt::transparent);
        p.end();
        image.save(QString::fromStdString(picture));
    }

    std::vector<Look> looks;
    looks.push_back({ "plain" });
    looks.push_back({ "turned 30 degrees", 30 });
    looks.push_back({ "shadowed", 0, true });
    for (int s = 0; s <= 5; ++s)
        looks.push_back({ "dash style " + std::to_string(s), 0, false, s, 255, -1, true });
    // Level 128 of 255 is about half; the shadow is on as well, so it can be seen through the
    // object.
    looks.push_back({ "half opacity", 0, true, -1, 128 });
    for (const float g : { 0.0f, 45.0f, 90.0f })
        looks.push_back({ "gradient " + std::to_string(int(g)) + " degrees", 0, false, -1, 255, g });
    looks.push_back({ "selected, turned 30 degrees", 30, false, -1, 255, 0, false, true });
    // Kept out of looks because it is painted at another scale and on a grid of its own below the
    // rows.
    const Look zoomed { "zoom 2, turned 30, shadowed, selected", 30, true, -1, 255, 0, false, true };

    const int columns = int(std::size(kKinds));
    const int width = kLabelW + columns * kCellW;
    // Rounds up, so a partly filled last row still gets its space: nine kinds at four per row give
    // (9 + 3) / 4 = 3 rows, each 2 * kCellH high.
    const int zoomPerRow = 4, zoomRows = (columns + zoomPerRow - 1) / zoomPerRow;
    const int height = kHeaderH + int(looks.size()) * kCellH + zoomRows * 2 * kCellH;

    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    // A negative height makes the bitmap top-down, so the first pixel in memory is the top left
    // one, as QImage expects when it reads the bits below.
    header.biHeight = -height;
    // At 32 bits a row is exactly width * 4 bytes with no padding, which lets the fill below treat
    // the bitmap as one run of width * height pixels.
    header.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &bits);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    // The previous bitmap is kept to be put back later, since a bitmap must not be deleted while
    // it is selected into a device context.
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bitmap);
    std::fill_n(static_cast<uint32_t*>(bits), size_t(width) * height, 0xFFFFFFFF);

    PainterCanvas canvas;
    canvas.CompositeBuffer = canvas.WorkBuffer = dc;
    for (size_t row = 0; row < looks.size(); ++row)
        for (int kind = 0; kind < columns; ++kind)
            paintObject(canvas,
                objectOf(kind, float(kLabelW + kind * kCellW), float(kHeaderH + int(row) * kCellH),
                    looks[row], picture),
                1, float(width), float(height), looks[row].selected);
    // At zoom 2 the canvas pixels are half the sheet's.
    const int zoomTop = kHeaderH + int(looks.size()) * kCellH;
    // Positions are halved because painting doubles them. The second kind starts at x = 75 + 130 =
    // 205, which lands on 410 = kLabelW + 2 * kCellW, where its name is drawn later.
    for (int kind = 0; kind < columns; ++kind)
        paintObject(canvas,
            objectOf(kind, float(kLabelW / 2 + (kind % zoomPerRow) * kCellW),
                float(zoomTop / 2 + (kind / zoomPerRow) * kCellH), zoomed, picture),
            2, float(width), float(height), true);

    // The QImage made from bits only borrows the bitmap's memory. The copy must be taken before
    // DeleteObject frees it, and everything after works on the copy.
    QImage sheet = QImage(static_cast<const uchar*>(bits), width, height, QImage::Format_RGB32).copy();
    gdi::SelectObject(dc, old);
    gdi::DeleteDC(dc);
    gdi::DeleteObject(bitmap);
    std::filesystem::remove(picture);

    QPainter p(&sheet);
    p.setFont(QFont("DejaVu Sans", 9));
    p.setPen(QColor(90, 90, 90));
    for (int kind = 0; kind < columns; ++kind)
        p.drawText(QRect(kLabelW + kind * kCellW, 0, kCellW, kHeaderH), Qt::AlignCenter, kKinds[kind]);
    for (size_t row = 0; row < looks.size(); ++row) {
        const int top = kHeaderH + int(row) * kCellH;
        p.drawText(QRect(6, top, kLabelW - 8, kCellH), Qt::AlignVCenter | Qt::AlignLeft,
            QString::fromStdString(looks[row].label));
        p.drawLine(0, top, width, top);
    }
    p.drawLine(0, zoomTop, width, zoomTop);
    p.drawText(QRect(6, zoomTop, kLabelW - 8, 2 * kCellH),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdString(zoomed.label));
    for (int kind = 0; kind < columns; ++kind)
        p.drawText(QRect(kLabelW + (kind % zoomPerRow) * 2 * kCellW + 4,
                       zoomTop + (kind / zoomPerRow) * 2 * kCellH, 2 * kCellW, 16),
            Qt::AlignLeft, kKinds[kind]);
    // The column lines stop at zoomTop, as the cells below are twice as wide and would be cut
    // through.
    for (int col = 0; col <= columns; ++col)
        p.drawLine(kLabelW + col * kCellW, 0, kLabelW + col * kCellW, zoomTop);
    p.end();
    const std::string out = (folder / "canvas-painters.png").string();
    if (!sheet.save(QString::fromStdString(out))) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
