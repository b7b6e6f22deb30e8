/*
 * Paints objects into a white bitmap in memory and judges the painters by the pixels left there.
 * Shapes are compared by overlap with masks that a Python script draws from the same numbers;
 * shadows, transparency and gradients are compared with computed levels at chosen pixels. White
 * and blue are told apart by the red channel, since both have full blue. A Buffer carries the
 * painter's state besides its pixels, so a new one is taken where earlier painting must not count.
 * Pictures and masks come from outside commands, so convert and python3 must be installed.
 */
#include "app/canvas/Painters.h"
#include "app/canvas/ImageFileCache.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace capsilo::test {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
// OLE colours keep red in the lowest byte and blue in the third, so this value is pure blue and
// shows in the buffer as ARGB 0xFF0000FF.
constexpr int32_t kBlue = 0xFF0000; // OLE colour
constexpr int32_t kOleWhite = 0xFFFFFF;

// Buffer pixels are ARGB, with red in bits 16 to 23, unlike the OLE colours given to the painters.
int red(uint32_t c)
{
    return int((c >> 16) & 0xFF);
}
int green(uint32_t c)
{
    return int((c >> 8) & 0xFF);
}

// A white 32-bit buffer that is both of a painter's buffers.
struct Buffer {
    Buffer(int w, int h)
        : pixels(w, h, kWhite)
        , width(w)
        , height(h)
    {
        // Both handles name the same device context, so whichever buffer a painter draws to, the
        // result lands where at() reads it.
        canvas.CompositeBuffer = canvas.WorkBuffer = pixels.dc();
    }
    Canvas pixels;
    int width, height;
    // Keeps values from one painter call to the next, such as LastPainterShadowBias, so a
    // painter's result can depend on what was painted before on the same Buffer.
    PainterCanvas canvas;

    uint32_t at(int x, int y) const { return pixels.at(x, y); }
    // What a blue object covers more than half of.
    std::vector<bool> inked() const
    {
        std::vector<bool> out(size_t(width) * height);
        // Red falls from 255 on white to 0 under opaque blue, so a value below 128 means more than
        // half covered. The blue channel is 255 in both and would tell nothing.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out[size_t(y) * width + x] = red(at(x, y)) < 128;
        return out;
    }
};

// Reads a binary PGM mask, row by row in the same order as inked(). If the file is missing, the
// header check fails and the mask stays empty, so the comparison fails as well and the test goes
// on to its next case.
std::vector<bool> readMask(const std::string& path, int width, int height)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, depth = 0;
    in >> magic >> w >> h >> depth;
    // Takes the single whitespace character that ends the header; left in place, it would count as
    // the first pixel and shift the whole mask by one.
    in.get();
    EXPECT_TRUE(magic == "P5" && w == width && h == height) << path;
    std::vector<bool> out(size_t(width) * height);
    for (size_t i = 0; i < out.size() && in; ++i)
        out[i] = uint8_t(in.get()) > 127;
    return out;
}

// Both masks must have the same size, as the loop runs over the first one. With 90 pixels in both
// and 100 in at least one the result is 0.9. Two empty masks give 0, so a painter that draws
// nothing cannot pass.
double intersectionOverUnion(const std::vector<bool>& a, const std::vector<bool>& b)
{
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / double(either) : 0;
}

class Painters : public GdiplusTest {
protected:
    // An opaque picture file of one colour.
    std::string pictureFile(const std::string& name, const std::string& colour, int w = 40, int h = 30)
    {
        const std::string path = file(name);
        // xc: makes a picture of one solid colour. An existing file of the same name is
        // overwritten, which the test of a changed picture file relies on.
        sh("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:" + colour + " " + path);
        return path;
    }
};

using V = std::vector<float>;

// Blue, opaque, no shadow, each kind's shape from the numbers of its mask.
void paintShape(PainterCanvas& c, const std::string& kind, const V& v, int radius, const std::string& picture)
{
    // The numbers in v are laid out differently for the kinds and must match what the script
    // expects. For rounded shapes and callouts v[4] is the radius the mask is drawn with, while
    // the painter gets radius and has to arrive at the same corner itself. The bezier numbers
    // follow the curve, with the end in v[6] and v[7], but the painter takes the end right after
    // the start.
    if (kind == "rectangle")
        PaintRectangleObject(c, v[0], v[1], v[2], v[3], v[4], 0, kBlue, kBlue, kBlue, 0, 255, false, 1, false,
            false, 0, -1, 0, 0);
    else if (kind == "ellipse")
        PaintEllipseObject(
            c, v[0], v[1], v[2], v[3], v[4], 0, kBlue, kBlue, kBlue, 255, 1, false, 0, false, 0, -1, 0, 0);
    else if (kind == "rounded")
        PaintRoundRectObject(c, v[0], v[1], v[2], v[3], radius, false, int32_t(v[5]), kBlue, kBlue, kBlue, 1,
            255, 0, false, 0, -1, 0, 0);
    else if (kind == "callout") // its shadow, always there, in white
        PaintCalloutObject(c, v[0], v[1], v[2], v[3], radius, false, 0, kBlue, kBlue, kBlue, 1, 255, 0, v[5],
            v[6], v[7], v[8], v[9], v[10], kOleWhite, -1, 0, 0);
    else if (kind == "line")
        PaintLineObject(c, v[0], v[1], v[2], v[3], 255, int32_t(v[4]), false, kBlue, false, 0, -1, 0, 0);
    else if (kind == "arrow")
        PaintArrowObject(c, v[0], v[1], v[2], v[3], v[5], v[5], 255, false, kBlue, int32_t(v[4]), false, 0, 2,
            2, -1, 0, 0);
    else if (kind == "bezier")
        PaintBezierArrowObject(c, v[0], v[1], v[6], v[7], v[2], v[3], v[4], v[5], v[9], v[9], 255, false,
            kBlue, int32_t(v[8]), -1, 0, 0, false);
    else if (kind == "image")
        PaintImageObject(c, nullptr, v[0], v[1], v[2], v[3], v[4], picture, 255, false, 0, 0, 0, false);
}

TEST_F(Painters, EachKindCoversItsShape)
{
    struct Case {
        const char* name;
        int width, height; // of the buffer
        const char* kind;
        V mask; // the shape's numbers (painted and drawn by Pillow)
        // Stays at -1 for the kinds whose painters take no radius.
        int radius = -1; // what the rounded painters are given
    };
    // The zoom cases simply pass doubled coordinates: 40, 30, 120, 70 becomes 80, 60, 240, 140. A
    // negative size runs back from the far corner, so 160, 100, -120, -70 covers the same box,
    // from 40 to 160 across and from 30 to 100 down.
    const Case cases[] = {
        { "rectangle", 200, 150, "rectangle", { 40, 30, 120, 70, 0 } },
        { "rectangle_zoom_2", 400, 300, "rectangle", { 80, 60, 240, 140, 0 } },
        { "rectangle_turned_30", 200, 150, "rectangle", { 40, 30, 120, 70, 30 } },
        { "rectangle_turned_minus_30_zoom_2", 400, 300, "rectangle", { 80, 60, 240, 140, -30 } },
        { "rectangle_of_negative_size", 200, 150, "rectangle", { 160, 100, -120, -70, 0 } },
        { "ellipse", 200, 150, "ellipse", { 40, 30, 120, 70, 0 } },
        { "ellipse_turned_30_zoom_2", 400, 300, "ellipse", { 80, 60, 240, 140, 30 } },
        { "ellipse_turned_minus_30", 200, 150, "ellipse", { 40, 30, 120, 70, -30 } },
        { "ellipse_of_negative_size", 200, 150, "ellipse", { 160, 100, -120, -70, 0 } },
        // Radius 30 on a box 40 high: half the height, 20.
        { "rounded_radius_clamped_by_height", 200, 150, "rounded", { 40, 30, 100, 40, 20, 0 }, 30 },
        // 30 wide: the height keeps 30, the width makes it 15.
        { "rounded_radius_clamped_by_width", 200, 150, "rounded", { 40, 20, 30, 100, 15, 0 }, 30 },
        { "rounded_turned_30", 200, 150, "rounded", { 40, 30, 120, 70, 12, 30 }, 12 },
        // The radius is not zoomed.
        { "rounded_zoom_2_turned_minus_30", 400, 300, "rounded", { 80, 60, 240, 140, 12, -30 }, 12 },
        { "callout_tail_on_the_bottom_edge", 200, 170, "callout",
            { 40, 30, 120, 60, 10, 70, 90, 60, 140, 100, 90 }, 10 },
        { "callout_zoom_2", 400, 340, "callout", { 80, 60, 240, 120, 10, 140, 180, 120, 280, 200, 180 }, 10 },
        { "line", 200, 150, "line", { 30, 40, 170, 120, 6 } },
        { "line_zoom_2", 400, 300, "line", { 60, 80, 340, 240, 12 } },
        // The head: 6 pen widths long and wide, its tip on (x2, y2).
        { "arrow_head_at_the_end", 200, 150, "arrow", { 30, 110, 170, 40, 3, 6 } },
        { "arrow_zoom_2", 400, 300, "arrow", { 60, 220, 340, 80, 4, 12 } },
        { "bezier_arrow", 200, 150, "bezier", { 20, 120, 60, 10, 130, 140, 180, 40, 5, 4 } },
        { "image_turned_30", 200, 150, "image", { 40, 30, 120, 70, 30 } },
        { "image_zoom_2", 400, 300, "image", { 80, 60, 240, 140, 0 } },
        { "image_of_negative_width", 200, 150, "image", { 160, 30, -120, 70, 0 } },
    };
    const std::string picture = pictureFile("blue.png", "blue");
    // The cases are gathered into one list so that Python starts once and not for every shape.
    std::ostringstream lines;
    for (const Case& c : cases) {
        // Blanks separate the values, so names and kinds must not contain any. The name also
        // becomes the name of the mask file.
        lines << c.name << ' ' << c.width << ' ' << c.height << ' ' << c.kind;
        for (float v : c.mask)
            lines << ' ' << v;
        lines << '\n';
    }
    // The stream is a temporary that is closed at the end of this statement, so the list is
    // completely on disk before the script opens it.
    std::ofstream(file("cases.txt")) << lines.str();
    sh(std::string("/usr/bin/python3 ") + CAPSILO_TEST_DATA_DIR + "/painter_masks.py " + file("cases.txt")
        + " " + dir_.path().string());
    for (const Case& c : cases) {
        Buffer buffer(c.width, c.height);
        paintShape(buffer.canvas, c.kind, c.mask, c.radius, picture);
        const double iou = intersectionOverUnion(
            buffer.inked(), readMask(file(std::string(c.name) + ".pgm"), c.width, c.height));
        // The margin of a tenth allows for edges that the two renderers draw differently. A failed
        // case does not stop the others.
        EXPECT_GE(iou, 0.9) << c.name;
    }
}

TEST_F(Painters, ShadowAlphasFollowTheLevel)
{
    // Black shadows 10 pixels off over white; the object white, so only the
    // shadow darkens. The rectangle's edges lie on pixel borders (x + 0.5);
    // the painters that round their points put the two passes' edges in one
    // pixel, so those are read where both passes lie.
    struct Case {
        const char* name;
        std::function<void(PainterCanvas&)> paint;
        int x, y; // a pixel under the first pass only, or under both (-1: the darkest pixel)
        int alpha;
    };
    // Combines two black passes by multiplying the light they let through. For 98 and 93 that is
    // 157 * 162 / 255, rounded to 100, so the alpha is 155; for 115 twice it is 178.
    const auto both = [](int a0, int a1) { return 255 - int(std::lround((255 - a0) * (255 - a1) / 255.0)); };
    // The object ends at 60.5 and its first shadow pass at 70.5; the second pass, one pixel up and
    // left, ends at 69.5. So pixel 70 sees the first pass only, and pixel 65 sees both without the
    // object.
    const auto rectangle = [](PainterCanvas& c) {
        PaintRectangleObject(c, 20.5f, 20.5f, 40, 40, 0, 0, kOleWhite, kOleWhite, kOleWhite, 0, 255, false, 1,
            false, true, 0, -1, 10, 10);
    };
    // The 4 wide line covers 28.5 to 32.5 and its shadow, 10 lower, 38.5 to 42.5. Row 41 therefore
    // lies fully in the shadow and clear of the line.
    const auto line = [](PainterCanvas& c) {
        PaintLineObject(c, 10, 30.5f, 60, 30.5f, 255, 4, false, kOleWhite, true, 0, -1, 0, 10);
    };
    const Case cases[] = {
        { "filled rectangle, first pass: 98", rectangle, 70, 50, 98 },
        { "filled rectangle, both: 98 and 93 one pixel up and left", rectangle, 65, 50, both(98, 93) },
        { "filled ellipse: 98 and 93",
            [](PainterCanvas& c) {
                // Seen from the object's centre (40, 40) the pixel (62, 45) is about 22.6 away and
                // outside the radius of 20. From the pass centres (50, 50) and (49, 49) it is 13
                // and about 13.6 away, so both passes cover it.
                PaintEllipseObject(c, 20, 20, 40, 40, 0, 0, kOleWhite, kOleWhite, kOleWhite, 255, 1, false, 0,
                    true, 0, -1, 10, 10);
            },
            62, 45, both(98, 93) },
        { "rounded rectangle: 98 and 93",
            [](PainterCanvas& c) {
                PaintRoundRectObject(c, 20, 20, 40, 40, 0, false, 0, kOleWhite, kOleWhite, kOleWhite, 1, 255,
                    0, true, 0, -1, 10, 10);
            },
            65, 50, both(98, 93) },
        { "callout, shadow switch or not: its colour at 115 in both passes",
            [](PainterCanvas& c) {
                PaintCalloutObject(c, 20, 20, 40, 40, 0, false, 0, kOleWhite, kOleWhite, kOleWhite, 1, 255, 0,
                    30, 60, 40, 60, 50, 60, 0, -1, 10, 10);
            },
            65, 40, both(115, 115) },
        { "text: 115",
            [](PainterCanvas& c) {
                // The character is a full block. Where it lands depends on the font, so the
                // darkest pixel of the buffer is read instead of a fixed one; the text itself is
                // white and cannot darken anything.
                PaintTextObject(c, "\xE2\x96\x88", 10, 10, 80, 40, "DejaVu Sans", 30, 0, false, false, false,
                    kOleWhite, kOleWhite, 255, 0, true, 0, 10, 10);
            },
            -1, -1, 115 },
        { "line on a fresh canvas: 115", line, 30, 41, 115 },
        { "line after a box painter: 109",
            [&](PainterCanvas& c) {
                // The line painter subtracts the bias that the painter before it left behind: 115
                // - 6 = 109.
                c.LastPainterShadowBias = 6;
                line(c);
            },
            30, 41, 109 },
        { "line after a grip: 107",
            [&](PainterCanvas& c) {
                // The grip lies at 200, 200, outside the 120 by 100 buffer, so it leaves no pixels
                // but only its bias. That lowers the line's shadow by 8, from 115 to 107.
                DrawGripEllipse(c, 200, 200, 6, 6, 0, 0, kOleWhite, kOleWhite, 0, 255, 1, false);
                line(c);
            },
            30, 41, 107 },
        { "arrow: 115",
            [](PainterCanvas& c) {
                PaintArrowObject(
                    c, 10, 30.5f, 70, 30.5f, 6, 6, 255, false, kOleWhite, 4, true, 0, 2, 2, -1, 0, 10);
            },
            30, 41, 115 },
        { "opaque bezier arrow: black at 115 whatever its shadow colour",
            [](PainterCanvas& c) {
                PaintBezierArrowObject(c, 10, 30.5f, 70, 30.5f, 30, 30.5f, 50, 30.5f, 6, 6, 255, false,
                    kOleWhite, 4, -1, 0, 10, true);
            },
            30, 41, 115 },
        { "bezier arrow at level 200: no shadow",
            [](PainterCanvas& c) {
                // Differs from the case above only in the level, 200 instead of 255: this painter
                // casts its shadow only for an opaque object here.
                PaintBezierArrowObject(c, 10, 30.5f, 70, 30.5f, 30, 30.5f, 50, 30.5f, 6, 6, 200, false,
                    kOleWhite, 4, -1, 0, 10, true);
            },
            30, 41, 0 },
    };
    for (const Case& c : cases) {
        // The new Buffer matters as much for the bias as for the pixels; the case called a fresh
        // canvas would fail on a reused one.
        Buffer buffer(120, 100);
        c.paint(buffer.canvas);
        int darkest = 255;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x)
                darkest = std::min(darkest, red(buffer.at(x, y)));
        // Black of alpha a over white leaves red at 255 - a, so 255 minus red gives the alpha
        // back.
        EXPECT_NEAR(255 - (c.x < 0 ? darkest : red(buffer.at(c.x, c.y))), c.alpha, 2) << c.name;
    }
}

TEST_F(Painters, HalfOpaqueObjectsMixWithWhite)
{
    const std::function<void(PainterCanvas&)> paints[] = {
        [](PainterCanvas& c) {
            PaintRectangleObject(
                c, 20, 20, 60, 40, 0, 0, kBlue, kBlue, kBlue, 0, 128, false, 1, false, false, 0, -1, 0, 0);
        },
        [](PainterCanvas& c) {
            PaintEllipseObject(
                c, 20, 20, 60, 40, 0, 0, kBlue, kBlue, kBlue, 128, 1, false, 0, false, 0, -1, 0, 0);
        },
        [](PainterCanvas& c) {
            PaintRoundRectObject(
                c, 20, 20, 60, 40, 5, false, 0, kBlue, kBlue, kBlue, 1, 128, 0, false, 0, -1, 0, 0);
        },
        [](PainterCanvas& c) {
            PaintLineObject(c, 10, 40, 90, 40, 128, 9, false, kBlue, false, 0, -1, 0, 0);
        },
        [](PainterCanvas& c) {
            PaintImageObject(c, nullptr, 20, 20, 60, 40, 0, "", 128, false, 0, 0, 0, false);
        },
    };
    const std::string picture = pictureFile("blue.png", "blue");
    int i = 0;
    for (const auto& paint : paints) {
        Buffer buffer(100, 80);
        // Index 4 is the image, the one kind here that needs the path of the picture made above,
        // so the order of paints matters.
        if (i == 4)
            PaintImageObject(buffer.canvas, nullptr, 20, 20, 60, 40, 0, picture, 128, false, 0, 0, 0, false);
        else
            paint(buffer.canvas);
        // Alpha 128 leaves 127 of 255 of the white's red and green. Blue is full in both colours
        // and must stay exactly 255.
        EXPECT_NEAR(red(buffer.at(50, 40)), 127, 2) << i;
        EXPECT_NEAR(green(buffer.at(50, 40)), 127, 2) << i;
        EXPECT_EQ(buffer.at(50, 40) & 0xFF, 255u) << i;
        ++i;
    }
}

// The expected red is the share of the way along the gradient times 255. At 0 degrees, x = 5 of
// 200 gives 6; at 90 degrees, y = 5 of 100 gives 13. At 45 degrees the two shares are averaged:
// (198, 2) has 0.99 and 0.02, which makes about 128.
TEST_F(Painters, GradientsRunAlongTheirAngles)
{
    // Black to white over 200 x 100: the share of white at a point.
    struct Case {
        const char* name;
        std::function<void(PainterCanvas&)> paint;
        std::vector<std::array<int, 3>> expected; // x, y, red
    };
    const auto rectangle = [](float angle) {
        // The angle is captured by value, because the parameter is gone by the time the returned
        // function runs.
        return [angle](PainterCanvas& c) {
            PaintRectangleObject(
                c, 0, 0, 200, 100, 0, 0, 0, kOleWhite, 0, angle, 255, false, 0, false, false, 0, -1, 0, 0);
        };
    };
    const Case cases[] = {
        { "rectangle at 0 degrees: left to right", rectangle(0),
            { { 5, 50, 6 }, { 100, 20, 128 }, { 195, 80, 249 } } },
        { "rectangle at 90 degrees: top to bottom", rectangle(90),
            { { 100, 5, 13 }, { 20, 50, 128 }, { 180, 95, 242 } } },
        // Scalable: the gradient's middle runs through the other two corners.
        { "rectangle at 45 degrees: corner to corner", rectangle(45),
            { { 2, 2, 4 }, { 198, 2, 128 }, { 2, 98, 128 }, { 198, 98, 251 } } },
        { "rounded rectangle: left to right whatever the angle",
            [](PainterCanvas& c) {
                PaintRoundRectObject(
                    c, 0, 0, 200, 100, 0, false, 0, 0, kOleWhite, 0, 0, 255, 0, false, 0, -1, 0, 0);
            },
            { { 5, 50, 6 }, { 100, 5, 128 }, { 195, 50, 249 } } },
        { "unturned callout: left to right",
            [](PainterCanvas& c) {
                // The three tail points coincide on the bottom edge, so the tail adds no area and
                // the gradient is seen on the box alone.
                PaintCalloutObject(c, 0, 0, 200, 100, 0, false, 0, 0, kOleWhite, 0, 0, 255, 0, 50, 100, 50,
                    100, 50, 100, kOleWhite, -1, 0, 0);
            },
            { { 5, 50, 6 }, { 100, 5, 128 }, { 195, 50, 249 } } },
    };
    for (const Case& c : cases) {
        Buffer buffer(200, 100);
        c.paint(buffer.canvas);
        for (const auto& [x, y, r] : c.expected)
            EXPECT_NEAR(red(buffer.at(x, y)), r, 6) << c.name << " at " << x << ", " << y;
    }
}

TEST_F(Painters, ImageShadowIsSoftShapedAndMirrorsWithTheImage)
{
    // A picture with a 20 x 20 hole: no shadow shows through the hole.
    const std::string holed = file("holed.png");
    // The region option limits the change of alpha to 20 x 20 pixels at (20, 20). Painted at its
    // own size from (20, 20), the picture has its hole from 40 to 60 in the buffer.
    sh("convert -size 60x60 xc:blue -fill none -draw 'color 30,30 point' -region 20x20+20+20 -alpha set "
       "-channel A -evaluate set 0 +channel "
        + holed);
    Buffer buffer(120, 120);
    PaintImageObject(buffer.canvas, nullptr, 20, 20, 60, 60, 0, holed, 255, false, -1, 0, 0, false);
    EXPECT_EQ(buffer.at(50, 50), kWhite); // in the hole, past the passes
    // Pass i covers 20 + i .. 80 + i: below the picture's left edge only the
    // first, right of it all six, far right only the last.
    EXPECT_NEAR(255 - red(buffer.at(21, 80)), 30.5, 2);
    // The light let through by the six passes is multiplied, as their alphas do not simply add up.
    // About 0.566 remains, so the expected darkening is about 111, not the plain sum of 138.
    double clear = 1;
    for (double v : { 30.5, 27.5, 24.5, 21.5, 18.5, 15.5 })
        clear *= 1 - v / 255;
    EXPECT_NEAR(255 - red(buffer.at(80, 30)), 255 * (1 - clear), 3); // each pass rounds its alpha
    EXPECT_NEAR(255 - red(buffer.at(85, 40)), 15.5, 2);

    // A flag of 1 is not True: no shadow.
    Buffer plain(120, 120);
    PaintImageObject(plain.canvas, nullptr, 20, 20, 60, 60, 0, holed, 255, false, 1, 0, 0, false);
    EXPECT_EQ(plain.at(85, 40), kWhite);

    // Level 0: no picture, a faint grey shadow of 5 and 2.
    Buffer faint(120, 120);
    PaintImageObject(faint.canvas, nullptr, 20, 20, 60, 60, 0, holed, 0, false, -1, 0, 0, false);
    // Equal red and blue show that no blue of the picture is left, only the grey of the shadow.
    EXPECT_EQ(red(faint.at(30, 30)), faint.at(30, 30) & 0xFF);
    EXPECT_NEAR(255 - red(faint.at(21, 80)), 5, 1);
    // Both faint passes cover this point, and at such low alphas they nearly add up: 5 + 2 = 7. At
    // (21, 80) only the first one counts.
    EXPECT_NEAR(255 - red(faint.at(30, 30)), 7, 1);
    EXPECT_EQ(faint.at(85, 40), kWhite);

    // Red left half, blue right half: a negative width swaps them.
    const std::string halves = file("halves.png");
    sh("convert -size 40x20 xc:red -fill blue -draw 'rectangle 20,0 39,19' " + halves);
    Buffer mirrored(120, 60);
    // A width of -80 from x = 100 covers 20 to 100, so x = 30 falls into the mirrored right half
    // and x = 90 into the left half.
    PaintImageObject(mirrored.canvas, nullptr, 100, 10, -80, 40, 0, halves, 255, false, 0, 0, 0, false);
    EXPECT_EQ(mirrored.at(30, 30), 0xFF0000FF);
    EXPECT_EQ(mirrored.at(90, 30), 0xFFFF0000);
}

TEST_F(Painters, AChangedPictureFileShowsAtTheNextPaint)
{
    ImageFileCache cache;
    Buffer buffer(60, 60);
    buffer.canvas.ImageFiles = &cache;
    const std::string path = pictureFile("changing.png", "red", 20, 20);
    // This first paint puts the red picture into the cache. The path stays the same below, so a
    // cache that looked only at the path would show red again.
    PaintImageObject(buffer.canvas, nullptr, 10, 10, 40, 40, 0, path, 255, false, 0, 0, 0, false);
    EXPECT_EQ(buffer.at(30, 30), 0xFFFF0000);
    // Another size: the file is read again.
    pictureFile("changing.png", "blue", 21, 21);
    PaintImageObject(buffer.canvas, nullptr, 10, 10, 40, 40, 0, path, 255, false, 0, 0, 0, false);
    EXPECT_EQ(buffer.at(30, 30), 0xFF0000FF);
}

TEST_F(Painters, TextShowsUpToFiftyPixelsBelowItsBox)
{
    Buffer buffer(200, 200);
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "word ";
    PaintTextObject(buffer.canvas, many, 20, 20, 160, 30, "Arial", 12, 0, false, false, false, kBlue, kBlue,
        255, 0, false, 0, 0, 0);
    // Rows are visited from top to bottom, so the last match is the lowest row with ink. If no
    // text is drawn the value stays -1 and the first check fails.
    int lowest = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (red(buffer.at(x, y)) < 200)
                lowest = y;
    EXPECT_GT(lowest, 60); // beyond the box's bottom at 50
    EXPECT_LE(lowest, 100); // and cut off 50 below it
}

// Red and blue change places while green stays: 0x123456 becomes 0x563412. An alpha of -40 becomes
// 0 and 300 becomes 255, so neither spills into the colour bytes. Nothing is painted, so the test
// does without the fixture.
TEST(PainterColours, OleColoursBecomeArgbWithTheirAlphaClamped)
{
    EXPECT_EQ(uint32_t(GetRGB_VB2GDIP(0x0000FF, 255)), 0xFFFF0000u);
    EXPECT_EQ(uint32_t(GetRGB_VB2GDIP(0xFFFFFF, 0)), 0x00FFFFFFu);
    EXPECT_EQ(uint32_t(GetRGB_VB2GDIP(int32_t(0x80000005), 255)), 0xFF050000u); // system colour flag ignored
    EXPECT_EQ(uint32_t(GetRGB_VB2GDIP(0x123456, -40)), 0x00563412u);
    EXPECT_EQ(uint32_t(GetRGB_VB2GDIP(0x123456, 300)), 0xFF563412u);
}

} // namespace

} // namespace capsilo::test
