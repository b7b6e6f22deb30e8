// The canvas painters for a person to look at: every kind of object plain,
// turned 30 degrees, with its shadow, in each dash style, half opaque, with
// gradients of 0, 45 and 90 degrees, and at zoom 2, each cell labelled.
// Writes canvas-painters.png into the folder given as the argument.
#include "app/canvas/Painters.h"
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

constexpr int kCellW = 130, kCellH = 100, kLabelW = 150, kHeaderH = 24;
constexpr int32_t kBorder = 0x803000; // OLE colours 0x00BBGGRR
constexpr int32_t kFill = 0x80E0FF, kFill2 = 0x2060E0, kShadow = 0x404040;

const char* const kKinds[]
    = { "line", "arrow", "bezier arrow", "rectangle", "ellipse", "rounded", "callout", "text", "image" };

// How one row draws its objects.
struct Look {
    std::string label;
    float angle = 0;
    bool shadow = false;
    int32_t style = -1;
    int32_t level = 255;
    float gradient = 0;
    bool outline = false; // the boxes' FillStyle 1
    float zoom = 1;
};

int32_t rounded(double v)
{
    return int32_t(std::nearbyint(v));
}

// One object of a kind in the cell at (ox, oy), zoomed as the canvas's
// dispatch zooms each painter's values.
void paintKind(PainterCanvas& c, int kind, float ox, float oy, const Look& k, const std::string& picture)
{
    const float z = k.zoom;
    const auto X = [&](float v) { return ox + v * z; };
    const auto Y = [&](float v) { return oy + v * z; };
    const int32_t width = rounded(3 * z), fillStyle = k.outline ? 1 : 0, sx = rounded(4 * z);
    const int32_t fill2 = k.gradient >= 0 && !k.outline ? kFill2 : kFill;
    switch (kind) {
    case 0:
        PaintLineObject(c, X(10), Y(20), X(110), Y(80), k.level, width, false, kBorder, k.shadow, kShadow,
            k.style, sx, sx);
        break;
    case 1:
        PaintArrowObject(c, X(10), Y(80), X(110), Y(20), 6 * z, 6 * z, k.level, false, kBorder,
            2 * rounded(z), k.shadow, kShadow, 2, 2, k.style, sx, sx);
        break;
    case 2:
        PaintBezierArrowObject(c, X(10), Y(80), X(115), Y(30), X(40), Y(0), X(80), Y(100), 6 * z, 6 * z,
            k.level, false, kBorder, width, k.style, sx, sx, k.shadow);
        break;
    case 3:
        PaintRectangleObject(c, X(15), Y(20), 100 * z, 60 * z, k.angle, fillStyle, kFill, fill2, kBorder,
            k.gradient, k.level, false, width, false, k.shadow, kShadow, k.style, sx, sx);
        break;
    case 4:
        PaintEllipseObject(c, X(15), Y(20), 100 * z, 60 * z, k.angle, fillStyle, kFill, fill2, kBorder,
            k.level, width, false, rounded(k.gradient), k.shadow, kShadow, k.style, 4, 4);
        break;
    case 5:
        PaintRoundRectObject(c, X(15), Y(20), 100 * z, 60 * z, 15, false, rounded(k.angle), kFill, fill2,
            kBorder, width, k.level, fillStyle, k.shadow, kShadow, k.style, sx, sx);
        break;
    case 6:
        PaintCalloutObject(c, X(15), Y(10), 100 * z, 50 * z, 10, false, rounded(k.angle), kFill, fill2,
            kBorder, width, k.level, fillStyle, X(40), Y(60), X(30), Y(90), X(60), Y(60), kShadow, k.style,
            sx, sx);
        break;
    case 7:
        PaintTextObject(c, "Text over two lines", X(10), Y(20), 110 * z, 40 * z, "Arial", 12 * z, k.angle,
            true, false, false, kBorder, k.gradient >= 0 ? 0x0000C0 : kBorder, k.level, rounded(k.gradient),
            k.shadow, kShadow, sx, sx);
        break;
    case 8:
        PaintImageObject(c, nullptr, X(15), Y(20), 100 * z, 60 * z, k.angle, picture, k.level, false,
            k.shadow ? -1 : 0, 4, 4, false);
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::gdiplus::GdiplusSession gdiplus;

    // A picture with a transparent hole, to show the shaped shadow.
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::string picture
        = (std::filesystem::temp_directory_path() / "canvas-painter-sheet.png").string();
    {
        QImage image(80, 48, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(0, 0, 80, 48, QColor(40, 140, 90));
        p.fillRect(0, 0, 40, 24, QColor(230, 200, 40));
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
    looks.push_back({ "half opacity", 0, true, -1, 128 });
    for (const float g : { 0.0f, 45.0f, 90.0f })
        looks.push_back({ "gradient " + std::to_string(int(g)) + " degrees", 0, false, -1, 255, g });
    Look zoomed { "zoom 2, turned 30, shadowed", 30, true };
    zoomed.zoom = 2;

    const int columns = int(std::size(kKinds));
    const int width = kLabelW + columns * kCellW;
    const int zoomPerRow = 4, zoomRows = (columns + zoomPerRow - 1) / zoomPerRow;
    const int height = kHeaderH + int(looks.size()) * kCellH + zoomRows * 2 * kCellH;

    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &bits);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bitmap);
    std::fill_n(static_cast<uint32_t*>(bits), size_t(width) * height, 0xFFFFFFFF);

    PainterCanvas canvas;
    canvas.CompositeBuffer = canvas.WorkBuffer = dc;
    for (size_t row = 0; row < looks.size(); ++row)
        for (int kind = 0; kind < columns; ++kind)
            paintKind(canvas, kind, float(kLabelW + kind * kCellW), float(kHeaderH + int(row) * kCellH),
                looks[row], picture);
    const int zoomTop = kHeaderH + int(looks.size()) * kCellH;
    canvas.ZoomFactor = 2;
    for (int kind = 0; kind < columns; ++kind)
        paintKind(canvas, kind, float(kLabelW + (kind % zoomPerRow) * 2 * kCellW),
            float(zoomTop + (kind / zoomPerRow) * 2 * kCellH), zoomed, picture);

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
