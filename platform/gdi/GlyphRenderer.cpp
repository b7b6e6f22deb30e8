/*
 * Turns a logical font into a renderer and draws one line of text as horizontal runs of pixels.
 * GlyphRenderer::of builds the renderer on first use and stores it in the font object, so later
 * calls return the same one. A renderer works in one of two modes: a nonzero symbolCell draws
 * built-in symbols as rectangles, zero draws through a QFont. Measuring and drawing both branch on
 * that field and must stay in step. Drawing goes through a scratch coverage image, which is then
 * cut into runs for the callback.
 */
#include "platform/gdi/GlyphRenderer.h"

#include "platform/gdi/internal/SymbolGlyphs.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::gdi {

namespace {

// Returned by reference so that the setter and guiAvailable share one variable; being a local
// static, it is also ready for a caller that runs during static initialisation.
GuiApplicationHook& guiApplicationHook()
{
    static GuiApplicationHook hook = nullptr;
    return hook;
}

struct FaceTwin {
    const char* windows;
    const char* installed;
};

// The keys must be lower case, since installedFace lowers the requested name before comparing and
// matches whole names only.
constexpr FaceTwin kTwins[] = {
    { "arial", "Liberation Sans" },
    { "helvetica", "Liberation Sans" },
    { "ms sans serif", "DejaVu Sans" },
    { "microsoft sans serif", "DejaVu Sans" },
    { "ms shell dlg", "DejaVu Sans" },
    { "ms shell dlg 2", "DejaVu Sans" },
    { "tahoma", "DejaVu Sans" },
    { "verdana", "DejaVu Sans" },
    { "segoe ui", "DejaVu Sans" },
    { "system", "DejaVu Sans" },
    { "times new roman", "Liberation Serif" },
    { "times", "Liberation Serif" },
    { "courier new", "Liberation Mono" },
    { "courier", "Liberation Mono" },
    { "lucida console", "Liberation Mono" },
};

constexpr int kDefaultCellHeight = 16;
constexpr int kLargestPixelSize = 4096;

} // namespace

void setGuiApplicationHook(GuiApplicationHook hook)
{
    guiApplicationHook() = hook;
}

bool guiAvailable()
{
    // The hook runs only when there is no application object at all. An existing QCoreApplication
    // without GUI support is left in place and the answer is false.
    if (!QCoreApplication::instance() && guiApplicationHook())
        guiApplicationHook()();
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

std::string installedFace(std::string_view faceName)
{
    std::string lower;
    // Only the first 31 bytes count, and only ASCII letters are lowered, so "Arial" finds "arial"
    // and yields "Liberation Sans".
    for (char c : faceName.substr(0, 31))
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const FaceTwin& twin : kTwins)
        if (lower == twin.windows)
            return twin.installed;
    // A name without a twin keeps its original case and is left to Qt's own font matching.
    return lower.empty() ? "DejaVu Sans" : std::string(faceName.substr(0, 31));
}

struct GlyphRenderer::Face {
    QFont font;
    // The built-in symbol glyphs, in square cells of this many pixels.
    int symbolCell = 0;
};

GlyphRenderer::GlyphRenderer(std::unique_ptr<Face> face)
    : face_(std::move(face))
{
}

// Defined here because unique_ptr can destroy a Face only where that type is complete.
GlyphRenderer::~GlyphRenderer() = default;

std::shared_ptr<GlyphRenderer> GlyphRenderer::of(const FontObject& object)
{
    if (object.renderer)
        return object.renderer;
    // This failure is not cached, so the same font can still get a renderer once an application
    // exists.
    if (!guiAvailable())
        return nullptr;
    const LOGFONT& log = object.log;
    auto face = std::make_unique<Face>();
    if (isSymbolFace(log.lfFaceName))
        return symbolRenderer(object, std::move(face));
    QFont& font = face->font;
    font.setFamily(QString::fromStdString(installedFace(log.lfFaceName)));
    // Weight 0 means no preference and becomes normal; other values are held to the 1 to 1000 that
    // QFont accepts.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp<LONG>(log.lfWeight ? log.lfWeight : FW_NORMAL, 1, 1000)));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    font.setStyleStrategy(QFont::NoAntialias);
    // A negative height is the character (em) height, a positive one the
    // cell height, ascent plus descent.
    long long pixels = log.lfHeight < 0 ? -static_cast<long long>(log.lfHeight) : 0;
    if (pixels == 0) {
        const long long cell = log.lfHeight > 0 ? log.lfHeight : kDefaultCellHeight;
        // The em size for a wanted cell height is found by measuring at 1000 pixels and scaling:
        // if ascent plus descent is 1250 there, a cell of 20 gives 20 * 1000 / 1250 = 16.
        font.setPixelSize(1000);
        const QFontMetricsF probe(font);
        pixels = std::llround(
            static_cast<double>(cell) * 1000 / std::max(1.0, probe.ascent() + probe.descent()));
    }
    font.setPixelSize(static_cast<int>(std::clamp<long long>(pixels, 1, kLargestPixelSize)));
    if (log.lfWidth > 0) {
        // Measured after the final pixel size is set, because the stretch is a percentage of the
        // natural width: lfWidth 9 over a natural 6 gives 150. The lower bound of 1 prevents a
        // division by zero.
        const int natural = std::max(1, QFontMetrics(font).averageCharWidth());
        font.setStretch(static_cast<int>(std::clamp<long long>(100LL * log.lfWidth / natural, 1, 4000)));
    }

    auto renderer = std::shared_ptr<GlyphRenderer>(new GlyphRenderer(std::move(face)));
    const QFontMetrics fm(renderer->face_->font);
    TEXTMETRIC& m = renderer->metrics_;
    m.tmAscent = fm.ascent();
    m.tmDescent = fm.descent();
    m.tmHeight = m.tmAscent + m.tmDescent;
    // The part of the cell beyond the em size: height 19 at pixel size 16 gives 3.
    m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - renderer->face_->font.pixelSize());
    m.tmExternalLeading = std::max(0, fm.leading());
    m.tmAveCharWidth = fm.averageCharWidth();
    m.tmMaxCharWidth = fm.maxWidth();
    m.tmWeight = log.lfWeight ? log.lfWeight : FW_NORMAL;
    m.tmItalic = log.lfItalic;
    m.tmUnderlined = log.lfUnderline;
    m.tmStruckOut = log.lfStrikeOut;
    m.tmCharSet = log.lfCharSet;
    m.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR;
    // Despite its name, the Windows flag TMPF_FIXED_PITCH marks a variable-pitch font, hence the
    // negation.
    if (!QFontInfo(renderer->face_->font).fixedPitch())
        m.tmPitchAndFamily |= TMPF_FIXED_PITCH;
    // lfEscapement is in tenths of a degree, so 900 becomes 90.0.
    renderer->escapement_ = log.lfEscapement / 10.0;
    object.renderer = renderer;
    return renderer;
}

// Builds the metrics from the cell size alone, ignoring the sign of lfHeight. A cell of 16 gets
// descent 2 and ascent 14, and every symbol is as wide as it is high.
std::shared_ptr<GlyphRenderer> GlyphRenderer::symbolRenderer(
    const FontObject& object, std::unique_ptr<Face> face)
{
    const LOGFONT& log = object.log;
    const long long height
        = log.lfHeight ? std::llabs(static_cast<long long>(log.lfHeight)) : kDefaultCellHeight;
    face->symbolCell = static_cast<int>(std::clamp<long long>(height, 1, kLargestPixelSize));
    auto renderer = std::shared_ptr<GlyphRenderer>(new GlyphRenderer(std::move(face)));
    TEXTMETRIC& m = renderer->metrics_;
    m.tmHeight = renderer->face_->symbolCell;
    m.tmDescent = m.tmHeight / 8;
    m.tmAscent = m.tmHeight - m.tmDescent;
    m.tmAveCharWidth = m.tmMaxCharWidth = m.tmHeight;
    m.tmWeight = FW_NORMAL;
    m.tmCharSet = log.lfCharSet;
    m.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR;
    renderer->escapement_ = log.lfEscapement / 10.0;
    object.renderer = renderer;
    return renderer;
}

int GlyphRenderer::advance(std::string_view utf8) const
{
    // Counts code points, not bytes, matching the one-cell step per code point in render: three
    // symbols in cells of 16 advance 48.
    if (face_->symbolCell)
        return face_->symbolCell
            * static_cast<int>(
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4().size());
    return QFontMetrics(face_->font)
        .horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void GlyphRenderer::render(std::string_view utf8, double refX, double refY, double ox, double oy,
    const RECT& window, const std::function<void(int, int, int)>& f) const
{
    const int width = window.right - window.left, height = window.bottom - window.top;
    if (width <= 0 || height <= 0 || utf8.empty())
        return;
    QImage scratch(width, height, QImage::Format_Alpha8);
    scratch.fill(0);
    {
        // The inner scope ends the painter before the scratch pixels are read.
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(face_->font);
        painter.setPen(QColor(255, 255, 255, 255));
        // Translating before rotating makes (refX, refY) the centre of rotation. QPainter turns
        // clockwise for positive angles, so the counter-clockwise escapement is negated.
        painter.translate(refX - window.left, refY - window.top);
        painter.rotate(-escapement_);
        if (face_->symbolCell) {
            const int cell = face_->symbolCell;
            double x = ox;
            for (const char32_t c :
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
                for (const RECT& r : symbolGlyph(c, cell))
                    painter.fillRect(
                        QRectF(x + r.left, oy + r.top, r.right - r.left, r.bottom - r.top), Qt::white);
                x += cell;
            }
        } else {
            // drawText places the baseline, so the ascent is added to the top of the cell.
            painter.drawText(QPointF(ox, oy + metrics_.tmAscent),
                QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        }
    }
    for (int y = 0; y < height; ++y) {
        const uchar* row = scratch.constScanLine(y);
        int x = 0;
        while (x < width) {
            // Coverage 0, 200, 255, 90, 128 in a window starting at 10 reports the runs [11, 13)
            // and [14, 15).
            while (x < width && row[x] < 128)
                ++x;
            int e = x;
            while (e < width && row[e] >= 128)
                ++e;
            if (x < e)
                f(window.top + y, window.left + x, window.left + e);
            x = e;
        }
    }
}

} // namespace platform::gdi
