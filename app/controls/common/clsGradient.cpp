/*
 * Paints a two-colour gradient as a series of parallel one-pixel lines. Draw measures the client
 * area and hands it to DrawGradientLines, which turns a line through the centre to lie across the
 * gradient direction, shifts it to the starting edge and copies it pixel by pixel until it has
 * left the far edge. BlendColors then supplies a colour ramp sized to the number of lines, and
 * each line is drawn with its own pen. Angles are wrapped when stored, so the tests on angle_ rely
 * on a single turn.
 */
#include "app/controls/common/clsGradient.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/UpdateLock.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace platform::gdi;

namespace {

struct PointF {
    float x = 0;
    float y = 0;
};

// The system colours the class resolves: indexes below 25.
int32_t storedColour(int32_t lData)
{
    const auto bits = static_cast<uint32_t>(lData);
    if ((bits & 0x80000000u) && (bits & 0x7FFFFFFFu) < 25)
        return static_cast<int32_t>(platform::ole::GetSysColor(bits & 0x7FFFFFFFu));
    return lData;
}

double wrappedDegrees(double degrees)
{
    // Rounding down, not towards zero, brings negative angles into the same turn: -45 gives 315,
    // 725 gives 5 and 360 gives 0.
    return degrees - 360 * std::floor(degrees / 360);
}

double QuotientOrZero(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

void RotatePoint(const PointF& centre, PointF& p, double degrees)
{
    const double a = degrees * 0.017453292519943278;
    // Both offsets are taken before p is written, since the new y also depends on the old x. With
    // y growing downwards, these signs turn the point counter-clockwise on the screen: a point to
    // the right of the centre moves above it at 90 degrees.
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    p.x = static_cast<float>(centre.x + dx * std::cos(a) + dy * std::sin(a));
    p.y = static_cast<float>(centre.y - dx * std::sin(a) + dy * std::cos(a));
}

int32_t whole(double v)
{
    return platform::core::CLng(platform::core::Variant(v));
}

} // namespace

void clsGradient::Color1(int32_t lData)
{
    color1_ = storedColour(lData);
}

void clsGradient::Color2(int32_t lData)
{
    color2_ = storedColour(lData);
}

void clsGradient::Angle(float fData)
{
    angle_ = static_cast<float>(wrappedDegrees(fData));
}

int32_t clsGradient::BlendColors(
    int32_t lColor1, int32_t lColor2, int32_t lSteps, std::vector<int32_t>& laRetColors) const
{
    lSteps = std::max(lSteps, 2);
    const auto channel
        = [](int32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF); };
    const auto step = [&](int shift) {
        return QuotientOrZero(channel(lColor2, shift) - channel(lColor1, shift), static_cast<float>(lSteps));
    };
    const double redStep = step(0);
    const double greenStep = step(8);
    const double blueStep = step(16);
    laRetColors.assign(static_cast<size_t>(lSteps), 0);
    laRetColors.front() = lColor1;
    laRetColors.back() = lColor2;
    // The end colours are copied exactly and only the entries between are computed. Red from 0 to
    // 100 in 4 steps gives 0, 25, 50, 100. Each channel is rounded before it is shifted into
    // place, so that no fraction spills into the channel below.
    for (int32_t i = 1; i <= lSteps - 2; ++i)
        laRetColors[static_cast<size_t>(i)] = whole(i * greenStep + channel(lColor1, 8)) * 256
            + whole(i * redStep + channel(lColor1, 0)) + whole(i * blueStep + channel(lColor1, 16)) * 65536;
    return lSteps;
}

bool clsGradient::Draw(platform::ui::Hwnd TargetHWnd, HDC TargetHDC)
{
    platform::ui::LockWindowUpdate(TargetHWnd);
    RECT client;
    bool drawn = false;
    if (platform::desktop::GetClientRect(TargetHWnd, &client) && client.right > 1 && client.bottom > 1)
        drawn = DrawGradientLines(TargetHDC, client.right, client.bottom) > 0;
    // Passing 0 releases the lock, which Windows grants to one window at a time; it has to be
    // reached whether or not anything was drawn.
    platform::ui::LockWindowUpdate(0);
    return drawn;
}

int32_t clsGradient::DrawGradientLines(HDC dc, int32_t width, int32_t height) const
{
    // A failure draws nothing more and gives 0, without a message.
    try {
        const PointF centre { std::floor(width / 2.0f), std::floor(height / 2.0f) };
        const double r = std::max(width, height);
        // Half the diagonal of a square on the longer side, plus a margin, so that the line still
        // spans the client area when it lies at 45 degrees.
        const auto half = static_cast<float>((std::sqrt(r * r + r * r) + 2) / 2);
        PointF p0 { centre.x - half, centre.y };
        PointF p1 { centre.x + half, centre.y };
        const double turn = wrappedDegrees(static_cast<double>(angle_) + 90);
        RotatePoint(centre, p0, turn);
        RotatePoint(centre, p1, turn);
        const auto dx = static_cast<float>(std::fabs(p0.x - p1.x));
        const auto dy = static_cast<float>(std::fabs(p0.y - p1.y));
        const bool steep = dy >= dx;
        const bool leftHalf = angle_ <= 90 || angle_ > 270; // steep lines step rightwards
        const bool upperHalf = angle_ <= 180; // flat lines step upwards
        float x0 = 0;
        float y0 = 0;
        int32_t xs = 0;
        int32_t ys = 0;
        if (steep) {
            // The shift puts the whole line at or before the edge where the gradient starts, so
            // the first colour begins in the corner the line reaches first.
            x0 = leftHalf ? -std::max(p0.x, p1.x) : width - std::min(p0.x, p1.x);
            xs = leftHalf ? 1 : -1;
        } else {
            y0 = upperHalf ? height - std::min(p0.y, p1.y) : -std::max(p0.y, p1.y);
            ys = upperHalf ? -1 : 1;
        }
        std::vector<POINT> points;
        points.reserve(1000);
        points.push_back({ whole(x0 + p0.x), whole(y0 + p0.y) });
        points.push_back({ whole(x0 + p1.x), whole(y0 + p1.y) });
        const auto beyond = [&](const POINT& p) {
            return (xs == 1 && p.x > width) || (xs == -1 && p.x < 0) || (ys == 1 && p.y > height)
                || (ys == -1 && p.y < 0);
        };
        do {
            // Points are stored as pairs, the two ends of each line, so the point two places back
            // is the same end of the previous line. At angle 0 and width 100 the lines run from x
            // = 0 to 101, giving 204 points and 102 lines.
            const POINT& back = points[points.size() - 2];
            points.push_back({ back.x + xs, back.y + ys });
        } while (!(beyond(points[points.size() - 1]) && beyond(points[points.size() - 2])));
        const auto n = static_cast<int32_t>(points.size());
        std::vector<int32_t> colours;
        BlendColors(color1_, color2_, whole(n / 2.0), colours);
        int32_t lines = 0;
        // The loop above can stop after one end of a line, leaving an odd count; this bound draws
        // complete pairs only.
        for (int32_t k = 0; 2 * k <= n - 2 && k < static_cast<int32_t>(colours.size()); ++k) {
            UniqueGdiObject pen(
                CreatePen(PS_SOLID, 1, static_cast<COLORREF>(colours[static_cast<size_t>(k)])));
            // Declared after the pen so that it is destroyed first: GDI must not delete a pen
            // while it is selected into a device context.
            ScopedSelect selected(dc, pen.get());
            MoveToEx(dc, points[static_cast<size_t>(2 * k)].x, points[static_cast<size_t>(2 * k)].y, nullptr);
            LineTo(dc, points[static_cast<size_t>(2 * k + 1)].x, points[static_cast<size_t>(2 * k + 1)].y);
            ++lines;
        }
        return 2 * lines;
    } catch (const platform::core::VbError&) {
        return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
