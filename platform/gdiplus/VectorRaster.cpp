#include "platform/gdiplus/VectorRaster.h"

#include "platform/gdi/Fonts.h"
#include "platform/gdi/GlyphRenderer.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdiplus/Compositing.h"
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/StrokeOutline.h"

#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <list>
#include <optional>
#include <vector>

namespace platform::gdiplus {

namespace {

// 96 dpi, so that point sizes become the pixels the layer computed.
constexpr int kDotsPerMeter = 3780;

QTransform deviceTransform(const GpGraphics& graphics)
{
    const GpGraphics::Matrix& m = graphics.world;
    return QTransform(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy) * QTransform::fromTranslate(0.5, 0.5);
}

QBrush qtBrush(const GpBrush& brush)
{
    // A gradient between one colour and itself is that colour, and Qt fills
    // a solid colour several times faster.
    if (brush.kind == GpBrush::Kind::Solid || brush.colour1 == brush.colour2)
        return QBrush(QColor::fromRgba(brush.colour1));
    PointF start, end;
    brush.gradientLine(start, end);
    QLinearGradient gradient(QPointF(start.X, start.Y), QPointF(end.X, end.Y));
    gradient.setColorAt(0, QColor::fromRgba(brush.colour1));
    gradient.setColorAt(1, QColor::fromRgba(brush.colour2));
    return QBrush(gradient);
}

QRegion regionOf(const gdi::Region& region)
{
    QRegion out;
    std::vector<QRect> rects;
    for (const gdi::RECT& r : region.rects())
        rects.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
    out.setRects(rects.data(), int(rects.size()));
    return out;
}

// Draws with the painter, or on the image's pixels within the area (image
// coordinates, inside the clip) where the painter's clip shows.
using Paint = std::function<void(QPainter&, const QTransform&, QImage& image, const QRect& area)>;

// Runs paint on the device context's pixels within extent (device pixels),
// grown by a pixel for antialiasing; paint gets the transform from world
// coordinates to the painter's.
GpStatus paintOnDc(GpGraphics& graphics, const QRectF& extent, const Paint& paint)
{
    auto dc = gdi::lookup<gdi::DcObject>(graphics.hdc());
    if (!dc)
        return Win32Error;
    auto target = dc->target();
    if (!target)
        return Win32Error;
    const gdi::RECT visible = dc->visibleBounds(target->width(), target->height());
    if (!std::isfinite(extent.left()) || !std::isfinite(extent.right()) || !std::isfinite(extent.top())
        || !std::isfinite(extent.bottom()) || visible.right <= visible.left)
        return Ok;
    const auto clampTo = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    const int left = clampTo(std::floor(extent.left()) - 1, visible.left, visible.right);
    const int right = clampTo(std::ceil(extent.right()) + 1, visible.left, visible.right);
    const int top = clampTo(std::floor(extent.top()) - 1, visible.top, visible.bottom);
    const int bottom = clampTo(std::ceil(extent.bottom()) + 1, visible.top, visible.bottom);
    if (left >= right || top >= bottom)
        return Ok;
    const QRect area(left, top, right - left, bottom - top);
    QRegion clip = dc->clip ? regionOf(*dc->clip) & area : QRegion(area);
    if (clip.isEmpty())
        return Ok;
    const bool antialias = graphics.smoothingMode == SmoothingModeAntiAlias
        || graphics.smoothingMode == SmoothingModeHighQuality;
    const auto run = [&](QImage& image, const QTransform& toImage) {
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        QPainter painter(&image);
        painter.setClipRegion(toImage.map(clip));
        painter.setRenderHint(QPainter::Antialiasing, antialias);
        painter.setRenderHint(QPainter::TextAntialiasing, antialias);
        paint(painter, deviceTransform(graphics) * toImage, image, toImage.mapRect(area));
    };
    const int width = target->width(), height = target->height();
    if (target->bpp() == 32) {
        // Row 0 in memory is the bottom row of a bottom-up bitmap.
        QImage image(target->bits(), width, height, qsizetype(target->layout().stride),
            QImage::Format_ARGB32_Premultiplied);
        run(image, target->layout().topDown ? QTransform() : QTransform(1, 0, 0, -1, 0, height));
    } else {
        // Other depths are opaque: drawn on a copy of the area, and the pixels
        // that changed take the nearest value the bitmap can show.
        QImage scratch(area.size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<gdi::ColorWord> colours(size_t(area.width()));
        std::vector<uint32_t> values(size_t(area.width()));
        for (int y = 0; y < area.height(); ++y) {
            target->readColors(top + y, left, area.width(), colours.data());
            auto* line = reinterpret_cast<uint32_t*>(scratch.scanLine(y));
            for (int x = 0; x < area.width(); ++x)
                line[x] = colours[size_t(x)] | 0xFF000000;
        }
        const QImage before = scratch.copy();
        run(scratch, QTransform::fromTranslate(-left, -top));
        for (int y = 0; y < area.height(); ++y) {
            const auto* now = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
            const auto* was = reinterpret_cast<const uint32_t*>(before.constScanLine(y));
            target->readValues(top + y, left, area.width(), values.data());
            for (int x = 0; x < area.width(); ++x)
                if (now[x] != was[x])
                    values[size_t(x)] = target->valueOfColor(now[x] & 0xFFFFFF);
            target->writeValues(top + y, left, area.width(), values.data());
        }
    }
    dc->changed({ left, top, right, bottom });
    return Ok;
}

// The coverage of a shape in the mask of an area, kept between fills: a
// moved shape is the same shape shifted by whole pixels, and drawing its
// coverage afresh costs Qt a round trip through its fill threads. Only
// shapes whose points map to the mask by a unit scale or flip and a shift
// are kept, as then the mask's device points are exactly those of the
// earlier fill.
class CoverageCache {
public:
    struct Key {
        std::vector<double> values;
        bool operator==(const Key&) const = default;
    };

    // The key of shape drawn through transform into a mask of size under
    // clip (mask coordinates); none for a shape that is not kept.
    static std::optional<Key> keyOf(const QPainterPath& shape, const QTransform& transform, QSize size,
        const QRegion& clip, int hints, const std::vector<double>& drawing)
    {
        if (transform.type() > QTransform::TxScale || std::abs(transform.m11()) != 1
            || std::abs(transform.m22()) != 1 || shape.elementCount() == 0)
            return std::nullopt;
        // The shape less a whole-pixel shift; the shift goes into the
        // translation, which must take it without rounding. Clip and
        // drawing values are not negative, so -1 parts them.
        const double ox = std::floor(shape.elementAt(0).x), oy = std::floor(shape.elementAt(0).y);
        if (!std::isfinite(ox) || !std::isfinite(oy) || std::abs(ox) > 1e7 || std::abs(oy) > 1e7)
            return std::nullopt;
        double dx = 0, dy = 0;
        if (!exactSum(transform.dx(), ox * transform.m11(), dx)
            || !exactSum(transform.dy(), oy * transform.m22(), dy))
            return std::nullopt;
        Key key;
        key.values.reserve(size_t(shape.elementCount()) * 3 + 16);
        key.values.insert(key.values.end(),
            { transform.m11(), transform.m22(), dx, dy, double(size.width()), double(size.height()),
                double(hints), double(shape.fillRule()) });
        for (const QRect& r : clip)
            key.values.insert(
                key.values.end(), { double(r.x()), double(r.y()), double(r.width()), double(r.height()) });
        key.values.push_back(-1);
        key.values.insert(key.values.end(), drawing.begin(), drawing.end());
        key.values.push_back(-1);
        for (int i = 0; i < shape.elementCount(); ++i) {
            const QPainterPath::Element& e = shape.elementAt(i);
            key.values.insert(key.values.end(), { double(e.type), e.x - ox, e.y - oy });
        }
        return key;
    }

    // sum = a + b with no rounding (the error term of the two-sum is zero).
    static bool exactSum(double a, double b, double& sum)
    {
        sum = a + b;
        const double bb = sum - a;
        return (a - (sum - bb)) + (b - bb) == 0;
    }

    // The entry of key, made first; a shape seen once has no mask yet.
    QImage* find(const Key& key, bool& found)
    {
        found = false;
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->key == key) {
                entries_.splice(entries_.begin(), entries_, it);
                found = true;
                if (!entries_.front().mask.isNull())
                    ++reused_;
                return &entries_.front().mask;
            }
        entries_.push_front({ key, QImage() });
        trim();
        return &entries_.front().mask;
    }

    // Counts a mask drawn into an entry that find gave.
    void drawn(const QImage& mask)
    {
        bytes_ += size_t(mask.sizeInBytes());
        trim();
    }

    uint64_t reused() const { return reused_; }

private:
    void trim()
    {
        while (entries_.size() > 1 && (entries_.size() > kEntries || bytes_ > kBytes)) {
            bytes_ -= size_t(entries_.back().mask.sizeInBytes());
            entries_.pop_back();
        }
    }

    // Enough for a moved selection's shapes at zoom 4.
    static constexpr size_t kEntries = 64, kBytes = size_t(32) << 20;
    struct Entry {
        Key key;
        QImage mask;
    };
    std::list<Entry> entries_;
    size_t bytes_ = 0;
    uint64_t reused_ = 0;
};

CoverageCache& coverageCache()
{
    thread_local CoverageCache cache;
    return cache;
}

// The coverage Qt gives draw in the mask of area (alpha 0 to 255, the same
// in every channel), where draw paints white with the painter's hints and
// clip through transform less the area's corner. shape and drawing (what
// else draw depends on) make the key under which it is kept. A shape seen
// for the first time is not kept and gets none unless always is set: one
// that changes at every move is drawn straight by Qt.
const QImage* coverageMask(const GpGraphics& graphics, const QPainter& painter, const QTransform& transform,
    const QRect& area, const QPainterPath& shape, const std::vector<double>& drawing,
    const std::function<void(QPainter&)>& draw, QImage& scratch, bool always)
{
    const QTransform toMask = transform * QTransform::fromTranslate(-area.left(), -area.top());
    const QRegion maskClip = painter.clipRegion().translated(-area.topLeft());
    std::optional<CoverageCache::Key> key;
    if (!graphics.pixelByPixel)
        key = CoverageCache::keyOf(shape, toMask, area.size(), maskClip, int(painter.renderHints()), drawing);
    QImage* into = &scratch;
    if (key) {
        bool found = false;
        QImage* entry = coverageCache().find(*key, found);
        if (!entry->isNull())
            return entry;
        if (found)
            into = entry;
        else
            key.reset();
    }
    if (!key && !always)
        return nullptr;
    *into = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    into->fill(0);
    {
        QPainter coverage(into);
        coverage.setRenderHints(painter.renderHints());
        coverage.setClipRegion(maskClip);
        coverage.setTransform(toMask);
        draw(coverage);
    }
    if (key)
        coverageCache().drawn(*into);
    return into;
}

// Qt's own solid source-over: x times a / 255 in each channel, rounded as
// its raster engine does.
uint32_t byteMul(uint32_t x, uint32_t a)
{
    uint64_t t = ((uint64_t(x) | (uint64_t(x) << 24)) & 0x00FF00FF00FF00FFull) * a;
    t = ((t + ((t >> 8) & 0x00FF00FF00FF00FFull) + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
    return uint32_t(t) | uint32_t(t >> 24);
}

// The premultiplied colour Qt fills with for a colour, as its raster engine
// makes it; the last few are kept, as a painter costs more than a blend.
ARGB qtSolid(const QColor& colour)
{
    struct Made {
        QRgb from = 0;
        ARGB to = 0;
    };
    thread_local std::array<Made, 8> made {};
    thread_local size_t count = 0, next = 0;
    const QRgb from = colour.rgba();
    for (size_t i = 0; i < count; ++i)
        if (made[i].from == from)
            return made[i].to;
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(0);
    {
        QPainter painter(&one);
        painter.fillRect(QRect(0, 0, 1, 1), colour);
    }
    made[next] = { from, *reinterpret_cast<const uint32_t*>(one.constScanLine(0)) };
    next = (next + 1) % made.size();
    count = std::min(count + 1, made.size());
    return made[(next + made.size() - 1) % made.size()].to;
}

// A solid colour laid on image within area by a coverage mask, pixel for
// pixel as Qt's raster engine blends it.
void blendSolid(QImage& image, const QRect& area, const QImage& mask, ARGB colour)
{
    const bool opaque = alphaOf(colour) == 255;
    for (int y = 0; y < area.height(); ++y) {
        const auto* cover = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const uint32_t c = cover[x] >> 24;
            if (c == 0)
                continue;
            if (c == 255 && opaque) {
                row[x] = colour;
                continue;
            }
            const uint32_t source = c == 255 ? colour : byteMul(colour, c);
            row[x] = source + byteMul(row[x], 255 - alphaOf(source));
        }
    }
}

GpStatus fillShape(GpGraphics& graphics, const QPainterPath& shape, const QBrush& brush)
{
    const QRectF extent = deviceTransform(graphics).map(shape).boundingRect();
    if (brush.style() == Qt::SolidPattern && !graphics.pixelByPixel) {
        return paintOnDc(graphics, extent,
            [&](QPainter& painter, const QTransform& transform, QImage& image, const QRect& area) {
                QImage scratch;
                if (const QImage* mask = coverageMask(
                        graphics, painter, transform, area, shape, { 0 },
                        [&](QPainter& coverage) { coverage.fillPath(shape, Qt::white); }, scratch, false)) {
                    blendSolid(image, area, *mask, qtSolid(brush.color()));
                    return;
                }
                painter.setTransform(transform);
                painter.fillPath(shape, brush);
            });
    }
    return paintOnDc(
        graphics, extent, [&](QPainter& painter, const QTransform& transform, QImage&, const QRect&) {
            painter.setTransform(transform);
            painter.fillPath(shape, brush);
        });
}

// Qt's gradient fills hand their spans to a thread pool and wait for it,
// several times the cost of a solid fill; so Qt gives the shape's coverage
// in a solid colour and the colours are mixed here, along the line from
// start to end, the first colour before it and the second after it.
GpStatus fillGradient(GpGraphics& graphics, const QPainterPath& shape, const GpBrush& brush)
{
    const QRectF extent = deviceTransform(graphics).map(shape).boundingRect();
    PointF start, end;
    brush.gradientLine(start, end);
    const double gx = double(end.X) - start.X, gy = double(end.Y) - start.Y, length2 = gx * gx + gy * gy;
    // The premultiplied colour at 256 steps along the line.
    std::array<ARGB, 256> colours;
    for (int i = 0; i < 256; ++i) {
        const auto mix = [&](int shift) {
            const int from = int((brush.colour1 >> shift) & 0xFF), to = int((brush.colour2 >> shift) & 0xFF);
            return uint32_t(from + ((to - from) * i + (to > from ? 127 : -127)) / 255);
        };
        colours[size_t(i)] = premultiply(makeArgb(mix(24), mix(16), mix(8), mix(0)));
    }
    return paintOnDc(graphics, extent,
        [&](QPainter& painter, const QTransform& transform, QImage& image, const QRect& area) {
            bool invertible = false;
            const QTransform toWorld = transform.inverted(&invertible);
            if (!invertible || length2 <= 0)
                return;
            QImage scratch;
            const QImage& mask = *coverageMask(
                graphics, painter, transform, area, shape, { 1 },
                [&](QPainter& coverage) { coverage.fillPath(shape, Qt::white); }, scratch, true);
            // Along a row the share of the second colour grows by a constant
            // step: 256 table steps, in 1/65536 of a step.
            const auto fixed
                = [](double v) { return int64_t(std::llround(std::clamp(v, -1e12, 1e12) * 65536)); };
            const int64_t step = fixed((toWorld.m11() * gx + toWorld.m12() * gy) / length2 * 255);
            for (int y = 0; y < area.height(); ++y) {
                const auto* cover = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
                auto* row = reinterpret_cast<uint32_t*>(image.scanLine(area.top() + y)) + area.left();
                const QPointF first = toWorld.map(QPointF(area.left() + 0.5, area.top() + y + 0.5));
                int64_t t = fixed(((first.x() - start.X) * gx + (first.y() - start.Y) * gy) / length2 * 255);
                for (int x = 0; x < area.width(); ++x, t += step) {
                    const uint32_t c = cover[x] >> 24;
                    if (c == 0)
                        continue;
                    ARGB source = colours[size_t(std::clamp<int64_t>((t + 32768) >> 16, 0, 255))];
                    if (c < 255)
                        source = makeArgb(mul255(alphaOf(source), c), mul255(redOf(source), c),
                            mul255(greenOf(source), c), mul255(blueOf(source), c));
                    row[x] = sourceOver(source, row[x]);
                }
            }
        });
}

const QImage& metricsDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

GpStatus fillPath(GpGraphics& graphics, const GpBrush& brush, const GpPath& path)
{
    QPainterPath shape = figuresOf(path);
    shape.setFillRule(path.fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    if (brush.kind == GpBrush::Kind::LinearGradient && brush.colour1 != brush.colour2)
        return fillGradient(graphics, shape, brush);
    return fillShape(graphics, shape, qtBrush(brush));
}

GpStatus strokePath(GpGraphics& graphics, const GpPen& pen, const GpPath& path)
{
    const QColor colour = QColor::fromRgba(pen.colour);
    if (!qtStrokesAlike(pen))
        return fillShape(graphics, strokeOutline(pen, path), QBrush(colour));
    // Qt's own pen draws the same outline, faster.
    const QPainterPath figures = figuresOf(path);
    const double width = pen.drawnWidth();
    const double reach = width * kMiterLimit / 2 + 1;
    const QRectF extent
        = deviceTransform(graphics).mapRect(figures.boundingRect().adjusted(-reach, -reach, reach, reach));
    QPen qtPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    qtPen.setMiterLimit(kMiterLimit);
    if (const std::vector<double> pattern = dashPattern(pen.dashStyle); !pattern.empty())
        qtPen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    // Pens of a pixel or less Qt draws line by line, and where lines meet
    // it blends twice: those go straight to Qt.
    if (width > 1 && !graphics.pixelByPixel) {
        std::vector<double> drawing { 2, width };
        for (const qreal dash : qtPen.dashPattern())
            drawing.push_back(dash);
        QPen white = qtPen;
        white.setColor(Qt::white);
        return paintOnDc(graphics, extent,
            [&](QPainter& painter, const QTransform& transform, QImage& image, const QRect& area) {
                QImage scratch;
                if (const QImage* mask = coverageMask(
                        graphics, painter, transform, area, figures, drawing,
                        [&](QPainter& coverage) { coverage.strokePath(figures, white); }, scratch, false)) {
                    blendSolid(image, area, *mask, qtSolid(colour));
                    return;
                }
                painter.setTransform(transform);
                painter.strokePath(figures, qtPen);
            });
    }
    return paintOnDc(
        graphics, extent, [&](QPainter& painter, const QTransform& transform, QImage&, const QRect&) {
            painter.setTransform(transform);
            painter.strokePath(figures, qtPen);
        });
}

uint64_t reusedCoverage()
{
    return coverageCache().reused();
}

std::string installedFamily(std::string_view name)
{
    if (name.find_first_not_of(' ') == std::string_view::npos || !gdi::guiAvailable())
        return {};
    const QString face = QString::fromStdString(gdi::installedFace(name));
    for (const QString& family : QFontDatabase::families())
        if (family.compare(face, Qt::CaseInsensitive) == 0)
            return family.toStdString();
    return {};
}

GpStatus drawString(GpGraphics& graphics, std::string_view text, const GpFont& gpFont, const RectF& layout,
    const GpStringFormat* format, const GpBrush& brush)
{
    if (!gdi::guiAvailable())
        return GenericError;
    QFont font(QString::fromStdString(gpFont.family));
    font.setPointSizeF(double(gpFont.emPixels) * 72 / 96);
    font.setBold(gpFont.style & FontStyleBold);
    font.setItalic(gpFont.style & FontStyleItalic);
    font.setUnderline(gpFont.style & FontStyleUnderline);
    font.setStrikeOut(gpFont.style & FontStyleStrikeout);

    QString content = QString::fromUtf8(text.data(), qsizetype(text.size()));
    content.remove(QLatin1Char('\r'));
    content.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const StringAlignment align = format ? format->align : StringAlignmentNear;
    const bool wraps = layout.Width > 0, clipsBelow = layout.Height > 0;
    // The default format leaves a sixth of the em free on either side.
    const double pad = gpFont.emPixels / 6.0;
    const double lineWidth = std::max(0.0, double(layout.Width) - 2 * pad);

    QTextLayout lines(content, font, &metricsDevice());
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    lines.setTextOption(option);
    lines.beginLayout();
    double y = 0;
    QRectF inked;
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(wraps ? lineWidth : 1e6);
        const double natural = line.naturalTextWidth();
        const double room = wraps ? lineWidth : 0;
        const double x = align == StringAlignmentCenter ? (room - natural) / 2
            : align == StringAlignmentFar               ? room - natural
                                                        : 0;
        line.setPosition(QPointF(x, y));
        inked |= QRectF(x, y, natural, line.height());
        y += line.height();
    }
    lines.endLayout();

    const QPointF origin(layout.X + pad, layout.Y);
    QRectF clipRect(layout.X, layout.Y, wraps ? layout.Width : 1e7, clipsBelow ? layout.Height : 1e7);
    if (!wraps)
        clipRect.moveLeft(layout.X - 5e6);
    const double ink = gpFont.emPixels / 2.0 + 1;
    const QRectF drawn = inked.translated(origin).adjusted(-ink, -ink, ink, ink) & clipRect;
    if (drawn.isEmpty())
        return Ok;
    const QBrush textBrush = qtBrush(brush);
    return paintOnDc(graphics, deviceTransform(graphics).mapRect(drawn),
        [&](QPainter& painter, const QTransform& transform, QImage&, const QRect&) {
            painter.setTransform(transform);
            painter.setClipRect(clipRect, Qt::IntersectClip);
            painter.setPen(QPen(textBrush, 0));
            lines.draw(&painter, origin);
        });
}

} // namespace platform::gdiplus
