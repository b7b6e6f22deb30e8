/*
 * Runs the stages that rework a fresh capture, and the playing of its click sound, and checks what
 * they leave behind pixel by pixel or byte by byte. The fixture loads a form with the hidden
 * picture boxes, a host hands those boxes and the watermark settings to the stages, and the
 * profile's values travel in a clsMakro. CapturedPic is the shared state: a test puts a synthetic
 * picture there, calls one stage, and reads the picture back from the same box. The expected
 * pixels come from the generating function, from a slow reference rendering, or from a second box
 * printed with the same text. The sound tests need no form and work on wave bytes.
 */
#include "app/capture/ModCapDC.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModUserName.h"
#include "app/imaging/CDIBShadowCreator.h"
#include "app/imaging/KeyColor.h"
#include "app/imaging/ShadowBlur.h"
#include "app/profiles/run/ModCaptureStages.h"
#include "platform/core/DateTime.h"
#include "platform/core/FileBytes.h"
#include "platform/core/HostName.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/media/WaveImage.h"
#include "platform/media/WavePlayer.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

using platform::forms::PictureBox;
using platform::forms::PictureBoxSurface;

namespace {

// Drops the top byte, so pixels compare by colour whatever alpha the bitmap stores.
constexpr uint32_t kRgbMask = 0xFFFFFF;

// The main window's hidden boxes as the stages see them.
class StageForm : public platform::forms::Form {
public:
    StageForm()
        : Form("FrmCapsilo")
    {
    }
    // The pointers stay null until createControls has run, so the form must be loaded before a
    // stage asks the host for a box.
    PictureBox* CapturedPic = nullptr;
    PictureBox* tmpPicBoxGray = nullptr;
    PictureBox* PicCaptionTemp = nullptr;
    PictureBox* DCPic = nullptr;
    PictureBox* Reference = nullptr;

protected:
    void createControls() override
    {
        CapturedPic = &add<PictureBox>("CapturedPic");
        CapturedPic->BorderStyle(0);
        CapturedPic->Appearance(0);
        // With AutoSize the box takes the size of the picture set into it, which lets the tests
        // read the capture's size from Width and Height.
        CapturedPic->AutoSize(true);
        tmpPicBoxGray = &add<PictureBox>("tmpPicBoxGray");
        PicCaptionTemp = &add<PictureBox>("PicCaptionTemp");
        PicCaptionTemp->BorderStyle(0);
        // An OLE system colour: the high bit marks an index, and index 5 is the window background.
        // The caption test counts on it being white.
        PicCaptionTemp->BackColor(0x80000005);
        DCPic = &add<PictureBox>("DCPic");
        Reference = &add<PictureBox>("Reference");
        Reference->BorderStyle(0);
    }
};

// Answers the stages' questions from the form's boxes and from plain public fields, so a test sets
// up a watermark by assigning members. It keeps a reference to the form and dereferences the box
// pointers at each call, which is why it can be built before the form is loaded.
class TestHost : public CaptureStageHost {
public:
    explicit TestHost(StageForm& form)
        : form_(form)
    {
    }
    PictureBox& CapturedPic() override { return *form_.CapturedPic; }
    PictureBox& tmpPicBoxGray() override { return *form_.tmpPicBoxGray; }
    PictureBox& PicCaptionTemp() override { return *form_.PicCaptionTemp; }
    platform::ole::Picture CopyDCPicture() override
    {
        return ModCapDC::CopyDCPicture(*form_.CapturedPic, *form_.DCPic);
    }
    int16_t WatermarkPos() const override { return position; }
    int16_t WatermarkTransparenz() const override { return opacity; }
    std::string WatermarkPath() const override
    {
        // The hook runs before the path is returned, so an exception from it arises inside the
        // stage that asked for the path.
        if (pathFails)
            pathFails();
        return path;
    }
    std::string LanguageFile() const override { return "german.dll"; }

    std::string path;
    // Position 0 is the top left corner and opacity 255 is full, so a test that sets just a path
    // gets an opaque mark there.
    int16_t position = 0;
    int16_t opacity = 255;
    std::function<void()> pathFails;

private:
    StageForm& form_;
};

// A picture read into memory row by row from the top, w values a row. In a picture 30 wide, at(2,
// 1) reads px[32]. Coordinates are not checked, so callers compare the size first.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & kRgbMask; }
};

Pixels pixelsOf(const platform::ole::Picture& picture)
{
    Pixels p;
    // An empty picture gives a size of 0 x 0, so a size assertion fails before any pixel is read.
    if (!platform::ole::hasPicture(picture))
        return p;
    p.w = picture->pixelWidth();
    p.h = picture->pixelHeight();
    p.px = capsilo::test::readBitmap(picture->Handle(), p.w, p.h);
    return p;
}

// Whether a pixel is text drawn in black on the strip's white.
bool dark(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) < 128 && ((rgb >> 8) & 0xFF) < 128 && (rgb & 0xFF) < 128;
}

// The first row from `from` below which no row up to `to` holds dark pixels
// in the columns; -1 when no row does.
int firstDarkRow(const Pixels& p, int from, int to, int left, int right)
{
    // The bounds `to` and `right` are exclusive, and the scan goes row by row, so the first hit is
    // the topmost one.
    for (int y = from; y < to; ++y)
        for (int x = left; x < right; ++x)
            if (dark(p.at(x, y)))
                return y;
    return -1;
}

// Each test gets a freshly loaded form, a host bound to it, a macro with default values and its
// own temporary folder. Tests that loop over cases share these between the cases and have to reset
// what an earlier case changed.
class CaptureStages : public capsilo::test::LoadedFormTest<StageForm> {
protected:
    void SetUp() override
    {
        // The program folder is set before the form loads, so code that looks there during loading
        // already finds it.
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        LoadedFormTest::SetUp();
        buffer().BackColor(KeyColor);
    }

    PictureBox& buffer() { return *form.CapturedPic; }

    // A capture of w x h pixels (0xRRGGBB a pixel, stored with that alpha)
    // set into the buffer, as a capture source leaves it.
    void capture(int w, int h, const std::function<uint32_t(int, int)>& f, uint32_t alpha = 0xFF000000)
    {
        // The box shrinks to one pixel, 15 twips, first. Its later size then comes from the new
        // picture and not from an earlier case.
        buffer().Width(15);
        buffer().Height(15);
        // The alpha is or-ed onto the colour, so f must leave the top byte clear. With alpha 0,
        // 0x336699 is stored as 0x00336699.
        buffer().Picture(std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(w, h, [&](int x, int y) { return alpha | f(x, y); }), 0, true));
    }

    Pixels result() { return pixelsOf(buffer().Picture()); }

    // A picture file made by ImageMagick, once for its name.
    std::string makeImage(const std::string& name, const std::string& args)
    {
        // The file name is the cache key: two calls with the same name and different arguments
        // would return the first image, so names must tell the images apart.
        const std::string file = (dir / name).string();
        if (std::filesystem::exists(file))
            return file;
        int rc = -1;
        // The exit code is checked without stopping the test, so after a failed conversion the
        // path is still returned and the stage meets a file that may not exist.
        capsilo::test::runCommand("convert " + args + " " + file + " 2>&1", &rc);
        EXPECT_EQ(rc, 0) << args;
        return file;
    }

    TestHost host { form };
    clsMakro makro;
    capsilo::test::TempDir dir;
};

// A window capture with KeyColor corners of 4 x 4 pixels.
uint32_t roundedWindow(int x, int y, int w, int h)
{
    // In a window 30 wide, the corner columns are 0 to 3 and 26 to 29. The rows work alike, and a
    // pixel must be in both ranges to be keyed.
    const bool corner = (x < 4 || x >= w - 4) && (y < 4 || y >= h - 4);
    // Neighbouring pixels differ, so a picture shifted by one pixel shows up as a mismatch. At the
    // sizes used here the sum stays far from 0xFF00FF: for 57 x 31 the largest value is 0x336699 +
    // 56 + 210 = 0x3367A3.
    return corner ? 0xFF00FF : 0x336699 + static_cast<uint32_t>(x + 7 * y);
}

} // namespace

TEST_F(CaptureStages, WithoutShadowKeyColorTakesTheBackgroundAndTheSizeStays)
{
    const int w = 30, h = 20;
    capture(w, h, [&](int x, int y) { return roundedWindow(x, y, w, h); });
    // OLE colours hold blue in the high byte and red in the low one: 0x00C0FFEE is red EE, green
    // FF, blue C0, which is 0xEEFFC0 in the order the pixels are read back.
    makro.CapBackColor = 0x00C0FFEE;
    ModCaptureStages::AddShadow(host, makro);
    const Pixels out = result();
    ASSERT_EQ(out.w, w);
    ASSERT_EQ(out.h, h);
    EXPECT_DOUBLE_EQ(buffer().Width(), w * 15.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The input is recomputed from the same function, so each keyed pixel must have become
            // the background and each other pixel must be unchanged.
            const uint32_t in = roundedWindow(x, y, w, h);
            ASSERT_EQ(out.at(x, y), in == 0xFF00FF ? 0xEEFFC0u : in) << x << "," << y;
        }
    // A stage may work in pixels, but the sizes read from the box afterwards are in twips, so the
    // scale mode has to be twips again.
    EXPECT_EQ(buffer().ScaleMode(), platform::forms::vbTwips);
}

TEST_F(CaptureStages, TheShadowGrowsTheBufferBy200TwipsAndPaintsFromPixel5x5)
{
    const int w = 30, h = 20;
    capture(w, h, [&](int x, int y) { return roundedWindow(x, y, w, h); });
    // The first-run profile's shadow.
    makro.DropShadow = 1;
    makro.DropShadowLeft = 1;
    makro.DropShadowTop = 1;
    makro.DropShadowSize = 3;
    makro.DropShadowOpacity = 127;
    makro.DropShadowColor = 0;
    makro.CapBackColor = 0xFFFFFF;
    ModCaptureStages::AddShadow(host, makro);
    // 650 x 500 twips, in the whole pixels that controls keep.
    EXPECT_DOUBLE_EQ(buffer().Width(), 43 * 15.0);
    EXPECT_DOUBLE_EQ(buffer().Height(), 33 * 15.0);
    const Pixels out = result();
    // 30 pixels are 450 twips; with 200 more they make 650, and 650 / 15 = 43.3 is kept as 43. For
    // the height, (300 + 200) / 15 = 33.3 gives 33.
    ASSERT_EQ(out.w, 43);
    ASSERT_EQ(out.h, 33);
    // The result is painted from (5, 5), so the first five rows and columns hold nothing but the
    // background.
    for (int i = 0; i < 5; ++i) {
        for (int x = 0; x < out.w; ++x)
            ASSERT_EQ(out.at(x, i), 0xFFFFFFu) << "row " << i;
        for (int y = 0; y < out.h; ++y)
            ASSERT_EQ(out.at(i, y), 0xFFFFFFu) << "column " << i;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t in = roundedWindow(x, y, w, h);
            // The keyed corners are left out because the shadow may show through them. The rest of
            // the window must cover the shadow unchanged.
            if (in != 0xFF00FF) {
                ASSERT_EQ(out.at(5 + x, 5 + y), in) << x << "," << y;
            }
        }
    // The shadow falls right of and below the picture.
    EXPECT_LT(out.at(5 + w + 1, 5 + h / 2) & 0xFF, 0xFFu);
    // This samples (20, 26), two rows under the picture's last row, 24. A value below 0xFF means
    // that the white background was darkened there.
    EXPECT_LT(out.at(5 + w / 2, 5 + h + 1) & 0xFF, 0xFFu);
    // Black blended over white at any strength leaves the channels equal. A difference would mean
    // that the shadow colour's bytes were mixed up.
    EXPECT_EQ(out.at(5 + w + 1, 5 + h / 2) & 0xFF, (out.at(5 + w + 1, 5 + h / 2) >> 16) & 0xFF); // grey
}

// One set of shadow settings. The colour is an OLE colour, with red in the low byte.
struct ShadowCase {
    const char* name;
    int16_t dropShadow, left, top, size, opacity;
    int32_t colour;
};

// The shadow stage as its steps read, without shortcuts: the picture copied,
// keyed, resampled to its own width and premultiplied; the shadow of that;
// the prepared picture blended over the shadow; the whole blended over the
// background, at (5, 5) on a buffer 200 twips larger, or at (0, 0).
Pixels straightforwardShadow(const platform::ole::Picture& picture, const ShadowCase& c, uint32_t back)
{
    auto source = std::make_shared<cAlphaDIBSection>();
    source->CreateFromPicture(picture);
    // The work goes on in a clone, which leaves the first section with the picture as it was read.
    const auto keyed = source->Clone();
    keyed->SetColourTransparent(KeyColor, 255, true);
    const auto prepared = keyed->AlphaResample(source->Width());
    // Premultiplying comes after keying and resampling, because it scales the colours by the alpha
    // which those two steps settle.
    prepared->PreMultiplyAlpha();

    // Just the value 1 switches the shadow on. Otherwise all settings become 0, but the same path
    // is still taken, with a result two pixels larger each way than the picture.
    const bool on = c.dropShadow == 1;
    ShadowBlur::Settings settings;
    settings.matrixSize = on ? c.size : 0;
    settings.offsetX = on ? c.left : 0;
    settings.offsetY = on ? c.top : 0;
    settings.opacity = on ? c.opacity : 0;
    const uint32_t colour = on ? static_cast<uint32_t>(c.colour) : 0;
    // The narrowing casts pick out single bytes: 0x3060A0 gives red A0, green 60 and blue 30.
    settings.red = static_cast<uint8_t>(colour);
    settings.green = static_cast<uint8_t>(colour >> 8);
    settings.blue = static_cast<uint8_t>(colour >> 16);
    const int W = prepared->Width(), H = prepared->Height(), M = settings.matrixSize;
    // The result has room for the picture, the offset and a margin of M + 1 on both sides. For a
    // picture 57 x 31 with offsets 1, 1 and size 3 it is 57 + 1 + 8 = 66 by 31 + 1 + 8 = 40.
    const int rw = W + std::abs(settings.offsetX) + 2 * (M + 1);
    const int rh = H + std::abs(settings.offsetY) + 2 * (M + 1);
    // A shadow to the left or upwards needs its room before the picture, so the picture moves by
    // the negative offset's amount: -6 and -4 put it at (6, 4). With positive offsets it stays at
    // (0, 0).
    const int px0 = std::max(-settings.offsetX, 0), py0 = std::max(-settings.offsetY, 0);
    cAlphaDIBSection result;
    result.Create(rw, rh);
    // The shadow is written first, since the picture is then blended over it. In the other order
    // the shadow would lie on the picture.
    ShadowBlur::WriteShadow(
        { prepared->DIBSectionBitsPtr(), W, H }, { result.DIBSectionBitsPtr(), rw, rh }, settings);
    prepared->AlphaPaintPicture(
        result.hDC(), px0, py0, std::min(W, rw - px0), std::min(H, rh - py0), 0, 0, 255);

    const int grow = on ? 200 : 0;
    // The growth is in twips, not pixels: 57 pixels make 855 + 200 = 1055 twips. The surface must
    // round this as the real box does, or the sizes would differ.
    PictureBoxSurface buffer(picture->pixelWidth() * 15.0 + grow, picture->pixelHeight() * 15.0 + grow);
    buffer.BorderStyle(0);
    // AutoRedraw makes the drawing persist in the surface's own bitmap, which Image hands out at
    // the end.
    buffer.AutoRedraw(true);
    buffer.BackColor(back);
    result.AlphaPaintPicture(buffer.hDC(), on ? 5 : 0, on ? 5 : 0, -1, -1, 0, 0, 255);
    return pixelsOf(buffer.Image());
}

// The stage prepares the picture once and takes the short ways of a keyed
// picture; every pixel stays that of the long way.
TEST_F(CaptureStages, TheShadowIsPixelForPixelThatOfTheStraightforwardPath)
{
    const int w = 57, h = 31;
    const struct {
        const char* name;
        std::function<uint32_t(int, int)> pixel;
        // Opaque unless a picture says otherwise. The second picture uses 0 to show that a capture
        // without alpha gives the same result.
        uint32_t alpha = 0xFF000000;
    } pictures[] = {
        { "a window with rounded corners", [&](int x, int y) { return roundedWindow(x, y, w, h); } },
        { "a window stored with alpha 0", [&](int x, int y) { return roundedWindow(x, y, w, h); }, 0 },
        // A freehand outline: keyed inside and outside, some rows without opaque pixels.
        { "a ring",
            [&](int x, int y) {
                // Doubled coordinates keep the centre of an odd size in whole numbers. The limits
                // 300 and 900 are squares in these units, so the ring runs from about 8.7 to 15
                // pixels from the centre. In row 0, dy is -31 and its square, 961, is already over
                // the limit, so the whole row is keyed.
                const int dx = 2 * x - w, dy = 2 * y - h, r = dx * dx + dy * dy;
                return r > 300 && r < 900 ? 0x336699u + static_cast<uint32_t>(x) : 0xFF00FFu;
            } },
        { "keyed all over", [](int, int) { return 0xFF00FFu; } },
    };
    // The first two cases differ in the signs of their offsets, which moves the picture inside the
    // result. The last has the shadow off but its other values set, so a stage that still read
    // them would be caught.
    const ShadowCase cases[] = {
        { "first-run shadow", 1, 1, 1, 3, 127, 0 },
        { "wide soft coloured shadow up and left", 1, -6, -4, 7, 200, 0x3060A0 },
        { "no shadow", 0, 9, 9, 9, 9, 0x123456 },
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        capture(w, h, picture.pixel, picture.alpha);
        // The stage replaces the buffer's picture, so the original is held here, and each case and
        // the reference rendering start from it.
        const platform::ole::Picture source = buffer().Picture();
        for (const ShadowCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The case before left a processed picture and perhaps a larger box. Size, background
            // and picture are all put back before the next run.
            buffer().Width(15);
            buffer().Height(15);
            buffer().BackColor(KeyColor);
            buffer().Picture(source);
            makro.DropShadow = c.dropShadow;
            makro.DropShadowLeft = c.left;
            makro.DropShadowTop = c.top;
            makro.DropShadowSize = c.size;
            makro.DropShadowOpacity = c.opacity;
            makro.DropShadowColor = c.colour;
            makro.CapBackColor = 0x40E0D0;
            ModCaptureStages::AddShadow(host, makro);
            const Pixels expected = straightforwardShadow(source, c, 0x40E0D0);
            const Pixels out = result();
            ASSERT_EQ(out.w, expected.w);
            ASSERT_EQ(out.h, expected.h);
            // This compares the values as they were read, without the mask that at() applies.
            EXPECT_EQ(out.px, expected.px);
        }
    }
}

TEST_F(CaptureStages, AShadowWithoutPictureChangesNothing)
{
    // A background unlike both the key colour and the profile's white, so either of them being set
    // would be noticed.
    buffer().BackColor(0x123456);
    buffer().Picture(nullptr);
    makro.DropShadow = 1;
    makro.CapBackColor = 0xFFFFFF;
    // The width is taken after the picture is removed, because the comparison is about what the
    // stage does and not about what the removal does.
    const double width = buffer().Width();
    ModCaptureStages::AddShadow(host, makro);
    EXPECT_EQ(buffer().BackColor(), 0x123456u);
    EXPECT_DOUBLE_EQ(buffer().Width(), width);
    EXPECT_FALSE(platform::ole::hasPicture(buffer().Picture()));
}

TEST_F(CaptureStages, AFailingShadowNamesTheProcedureAndItsStep)
{
    capture(30, 20, [](int, int) { return 0x808080; });
    makro.DropShadow = 1;
    // By the size rule in straightforwardShadow the width would be 30 + 2 * (-100 + 1) = -168
    // before any offset.
    makro.DropShadowSize = -100; // no room for the result
    try {
        ModCaptureStages::AddShadow(host, makro);
        FAIL() << "no error";
    } catch (const platform::core::VbError& e) {
        // Error 5 is Visual Basic's invalid procedure call or argument. The source names the
        // module and procedure, and the description ends with the step that failed.
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.source(), "Modul: FrmCapsilo\nProz:AddShadow ");
        EXPECT_TRUE(e.description().ends_with("\nLine: 70")) << e.description();
    }
    // The picture was taken out before the shadow maker failed.
    EXPECT_FALSE(platform::ole::hasPicture(buffer().Picture()));
}

TEST_F(CaptureStages, EachEdgeFlagCutsItsOwnSide)
{
    // The values index Case::cut, so their order has to match the order of the four flags written
    // in each row.
    enum Band { Bottom, Top, Left, Right };
    struct Case {
        const char* name;
        int16_t inUse, type, bottom, top, left, right;
        bool cut[4];
    } const cases[] = {
        { "torn bottom", 1, 1, 1, 0, 0, 0, { true, false, false, false } },
        { "zigzag top", 1, 2, 0, 1, 0, 0, { false, true, false, false } },
        { "fringed left", 1, 3, 0, 0, 1, 0, { false, false, true, false } },
        { "torn right", 1, 1, 0, 0, 0, 1, { false, false, false, true } },
        { "all four sides", 1, 2, 1, 1, 1, 1, { true, true, true, true } },
        { "effect type 0 is none", 1, 0, 1, 1, 1, 1, { false, false, false, false } },
        { "effect type 4 is none", 1, 4, 1, 1, 1, 1, { false, false, false, false } },
        { "effects off", 0, 1, 1, 1, 1, 1, { false, false, false, false } },
    };
    const int w = 80, h = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is plain white, so any key colour found afterwards was put there by the edge
        // effect.
        capture(w, h, [](int, int) { return 0xFFFFFF; });
        // The same macro serves all cases, so every effect field is assigned each time and no flag
        // survives from the row before.
        makro.EffectInUse = c.inUse;
        makro.EffectType = c.type;
        makro.EffectBottom = c.bottom;
        makro.EffectTop = c.top;
        makro.EffectLeft = c.left;
        makro.EffectRight = c.right;
        makro.EffectIntensity = 3;
        ModCaptureStages::AddEdgeEffects(host, makro);
        const Pixels out = result();
        ASSERT_EQ(out.w, w);
        ASSERT_EQ(out.h, h);
        // Each side's band: its outer quarter, away from the corners.
        auto cutIn = [&](int x0, int y0, int x1, int y1) {
            // One keyed pixel is enough to count a side as cut, so the test does not depend on the
            // exact shape of the edge.
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (out.at(x, y) == 0xFF00FF)
                        return true;
            return false;
        };
        // For 80 x 60 the bottom band covers columns 20 to 59 and rows 45 to 59. Leaving out the
        // corners keeps a cut on the left or right from counting as one at the bottom.
        EXPECT_EQ(cutIn(w / 4, h * 3 / 4, w * 3 / 4, h), c.cut[Bottom]);
        EXPECT_EQ(cutIn(w / 4, 0, w * 3 / 4, h / 4), c.cut[Top]);
        EXPECT_EQ(cutIn(0, h / 4, w / 4, h * 3 / 4), c.cut[Left]);
        EXPECT_EQ(cutIn(w * 3 / 4, h / 4, w, h * 3 / 4), c.cut[Right]);
        // The middle half of the picture must stay whole, even with all four sides cut.
        EXPECT_FALSE(cutIn(w / 4, h / 4, w * 3 / 4, h * 3 / 4));
    }
}

TEST_F(CaptureStages, TheWatermarkGoesToItsPlaceAtFullOrQuarterSize)
{
    // Positions 0 to 8 count a 3 x 3 grid row by row, and other values fall back to the top left.
    // Position 5 with a mark of 8 x 6 on 40 x 30 gives x = 40 - 8 = 32 and y = (30 - 6) / 2 = 12.
    struct Case {
        const char* name;
        int markW, markH;
        int16_t position;
        // A mark at least as wide as the capture, or one taller than it, is stamped at a quarter
        // of its size and placed by that smaller size: 48 x 8 becomes 12 x 2, centred at (40 - 12)
        // / 2 = 14 and (30 - 2) / 2 = 14.
        int x, y, w, h; // where the stamp lands, in pixels
    } const cases[] = {
        { "0 top left", 8, 6, 0, 0, 0, 8, 6 },
        { "1 top centre", 8, 6, 1, 16, 0, 8, 6 },
        { "2 top right", 8, 6, 2, 32, 0, 8, 6 },
        { "3 middle left", 8, 6, 3, 0, 12, 8, 6 },
        { "4 centre", 8, 6, 4, 16, 12, 8, 6 },
        { "5 middle right", 8, 6, 5, 32, 12, 8, 6 },
        { "6 bottom left", 8, 6, 6, 0, 24, 8, 6 },
        { "7 bottom centre", 8, 6, 7, 16, 24, 8, 6 },
        { "8 bottom right", 8, 6, 8, 32, 24, 8, 6 },
        { "9 is top left", 8, 6, 9, 0, 0, 8, 6 },
        { "-1 is top left", 8, 6, -1, 0, 0, 8, 6 },
        { "as wide as the capture: a quarter", 40, 8, 8, 30, 28, 10, 2 },
        { "wider than the capture: a quarter", 48, 8, 4, 14, 14, 12, 2 },
        { "taller than the capture: a quarter", 8, 32, 2, 38, 0, 2, 8 },
    };
    const int w = 40, h = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is the file name, so the rows with the same 8 x 6 mark share one image.
        host.path = makeImage(std::to_string(c.markW) + "x" + std::to_string(c.markH) + ".png",
            "-size " + std::to_string(c.markW) + "x" + std::to_string(c.markH) + " xc:'#FF0000'");
        host.position = c.position;
        capture(w, h, [](int, int) { return 0xFFFFFF; });
        ModCaptureStages::DrawWatermark(host);
        const Pixels out = result();
        ASSERT_EQ(out.w, w);
        ASSERT_EQ(out.h, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Every pixel outside the stamp must still be white, so a mark drawn twice or a
                // pixel off fails here.
                const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                ASSERT_EQ(out.at(x, y), inside ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
            }
    }
}

TEST_F(CaptureStages, TheWatermarksOpacityAndAMissingFile)
{
    capture(40, 30, [](int, int) { return 0xFFFFFF; });
    host.path = makeImage("mark.png", "-size 8x6 xc:'#FF0000'");
    // At 127 of 255, red over white keeps its red at 255, while green falls to 255 * (255 - 127) /
    // 255 = 128. The tolerance of 3 allows for rounding in the blend.
    host.opacity = 127;
    ModCaptureStages::DrawWatermark(host);
    const uint32_t faint = result().at(2, 2);
    EXPECT_EQ(faint >> 16, 0xFFu);
    EXPECT_NEAR(static_cast<int>((faint >> 8) & 0xFF), 128, 3);

    capture(40, 30, [](int x, int) { return x < 20 ? 0x102030u : 0xFFFFFFu; });
    // The pixels are read before the stage runs, so the comparison is with the capture as the box
    // holds it. A path without a file has to leave them unchanged and raise nothing.
    const std::vector<uint32_t> before = result().px;
    host.path = (dir / "missing.png").string();
    ModCaptureStages::DrawWatermark(host);
    EXPECT_EQ(result().px, before);
}

TEST_F(CaptureStages, AFailingWatermarkAddsItsBlockAndKeepsTheDescription)
{
    capture(10, 10, [](int, int) { return 0xFFFFFF; });
    // The error starts in the host's WatermarkPath and passes through the stage, which appends its
    // own block to the source "Earlier" and leaves the number and the description alone.
    host.pathFails = [] { throw platform::core::VbError(53, "Earlier", "Datei nicht gefunden"); };
    try {
        ModCaptureStages::DrawWatermark(host);
        FAIL() << "no error";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.source(),
            "Earlier\nModul:AddWatermark\nError:53\nDescription:Datei nicht gefunden\nLocation:10\n\n");
        EXPECT_EQ(e.description(), "Datei nicht gefunden");
    }
}

TEST_F(CaptureStages, GreyHasEqualRedGreenAndBlueAndKeepsTheSize)
{
    const int w = 37, h = 23;
    // At 37 x 23 the red reaches 36 * 7 = 252 and the green 22 * 11 = 242, so both fit their byte.
    // The product x * y reaches 792 and is masked to stay out of the green.
    auto colour = [](int x, int y) {
        return static_cast<uint32_t>((x * 7) << 16 | (y * 11) << 8 | ((x * y) & 0xFF));
    };
    capture(w, h, colour);
    ModCaptureStages::AddGrayscale(host);
    const Pixels out = result();
    ASSERT_EQ(out.w, w);
    ASSERT_EQ(out.h, h);
    EXPECT_DOUBLE_EQ(buffer().Width(), w * 15.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t in = colour(x, y);
            // A plain average, rounded down, without weights for the eye. At (1, 1) the channels
            // 7, 11 and 1 add up to 19, which gives 6 in all three.
            const uint32_t g = (((in >> 16) & 0xFF) + ((in >> 8) & 0xFF) + (in & 0xFF)) / 3;
            ASSERT_EQ(out.at(x, y), g << 16 | g << 8 | g) << x << "," << y;
        }
    // The helper box has to be empty again, so that it does not hold on to a copy of the capture.
    EXPECT_FALSE(platform::ole::hasPicture(form.tmpPicBoxGray->Picture()));
}

// The strip's lines as they should read: each text printed in the strip's
// bold 10-point black at x = 40 and its own top, the first line's at 20.
TEST_F(CaptureStages, TheCaptionStripStandsAboveTheCaptureWithItsLines)
{
    // The order matters twice: it is the order of the lines in the strip, and each value is added
    // to 493 to find the line's label among the language strings.
    enum Line { FileName, Date, Time, User, Computer };
    struct Case {
        const char* name;
        std::vector<Line> on;
        int16_t format, frame;
        const char* fileShown; // the file-name line's text after the label; none: left empty
    } const cases[] = {
        { "no line", {}, 0, 0, nullptr },
        { "no line, framed", {}, 0, 1, nullptr },
        { "three lines", { FileName, Date, Time }, 2, 0, "Screenshot_1.png" },
        { "all five, framed", { FileName, Date, Time, User, Computer }, 0, 1, "Screenshot_1.jpg" },
        { "only the user, at the top", { User }, 0, 0, nullptr },
        { "only the computer, at the top", { Computer }, 0, 0, nullptr },
        { "the file name as GIF", { FileName }, 3, 0, "Screenshot_1.gif" },
        { "format 7 keeps the file name's place empty", { FileName, Date }, 7, 0, nullptr },
    };
    const int w = 160, h = 40;
    // A bordered canvas keeps the whole capture as a plain one does.
    for (const int16_t border : { 0, 1 })
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(border ? "bordered canvas" : "plain canvas");
            // Set for each case, since the form and its boxes are shared by all of them.
            form.PicCaptionTemp->BorderStyle(border);
            capture(w, h, [](int x, int) { return x % 2 ? 0x20C020u : 0xC02020u; });
            buffer().BackColor(0xFFFF00); // the profile's background, set by the run
            // A new macro clears the line flags of the case before; the loop below then sets those
            // of this case.
            makro = clsMakro();
            // The conditional chain yields the chosen member itself, not a copy, so the assignment
            // at its end switches on that line's flag.
            for (Line l : c.on)
                (l == FileName      ? makro.AddFileName
                        : l == Date ? makro.AddDate
                        : l == Time ? makro.AddTime
                        : l == User ? makro.AddPCUser
                                    : makro.AddPCName)
                    = 1;
            makro.FileFormat = c.format;
            makro.ShowCaptionFrame = c.frame;
            const double heightBefore = buffer().Height();
            // The clock is read before and after the stage, because the minute or the day may
            // change while the strip is printed. The strip has to match one of the two readings.
            const auto now = platform::core::DateTime::now();
            ModCaptureStages::AddCaptionStrip(host, makro, "Screenshot_1");
            const auto after = platform::core::DateTime::now();

            // The strip's height in twips: three lines give 440 + 3 * 170 = 950. With a capture of
            // 600 twips the box becomes (600 + 950 + 110) / 15 = 110.7, kept as 111 pixels.
            const int H = 440 + 170 * static_cast<int>(c.on.size());
            // Controls keep whole pixels.
            const int heightPixels = static_cast<int>(std::lround((heightBefore + H + 110) / 15));
            EXPECT_DOUBLE_EQ(buffer().Height(), heightPixels * 15.0);
            const Pixels out = result();
            ASSERT_EQ(out.w, w);
            ASSERT_EQ(out.h, heightPixels);
            // The capture begins 10 twips below the strip: (950 + 10) / 15 = row 64 for three
            // lines. Its 40 rows end at 103, and rows 104 to 110 show the background.
            const int top = static_cast<int>(std::lround((H + 10) / 15.0));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(out.at(x, top + y), x % 2 ? 0x20C020u : 0xC02020u) << x << "," << y;
            for (int y = top + h; y < out.h; ++y)
                ASSERT_EQ(out.at(w / 2, y), 0x00FFFFu) << "band row " << y; // OLE 0xFFFF00 is cyan

            const int bottomRow = static_cast<int>(std::lround(H / 15.0));
            // Prints the expected lines into the Reference box with the same font and positions,
            // then compares the strip's inside with it. Both texts come from the same printing
            // code, so no stored image is needed that would depend on the installed fonts.
            auto stripReads = [&](const platform::core::DateTime& stamp) {
                PictureBox& ref = *form.Reference;
                // The reference is as large as the whole result, so both pictures can be read at
                // the same coordinates.
                ref.Width(w * 15.0);
                ref.Height(out.h * 15.0);
                ref.AutoRedraw(true);
                ref.BackColor(0xFFFFFF);
                ref.ForeColor(0);
                ref.Font()->Bold(true);
                ref.Font()->Size(10);
                for (size_t i = 0; i < c.on.size(); ++i) {
                    const Line l = c.on[i];
                    const std::string value = l == FileName ? (c.fileShown ? c.fileShown : "")
                        : l == Date                         ? platform::core::shortDate(stamp)
                        : l == Time                         ? platform::core::shortTime(stamp)
                        : l == User                         ? ModUserName::GetWindowsUserName()
                                                            : platform::core::hostName();
                    // The file name's line is skipped when its text is absent, but its index still
                    // counts: the date after it keeps its place at 20 + 170 = 190 twips.
                    if (l == FileName && !c.fileShown)
                        continue;
                    ref.CurrentX(40);
                    ref.CurrentY(20 + 170.0 * static_cast<double>(i));
                    ref.Print(ModLanguage::GetLangString(493 + l, "german.dll") + ": " + value);
                }
                // The outer four pixels at the top, left and right and the last rows above the
                // strip's bottom are left out of the comparison, so one reference serves both the
                // framed and the unframed cases.
                const Pixels expected = pixelsOf(ref.Image());
                // Inside the frame's lines.
                for (int y = 4; y < bottomRow - 2; ++y)
                    for (int x = 4; x < w - 4; ++x)
                        if (out.at(x, y) != expected.at(x, y))
                            return false;
                return true;
            };
            EXPECT_TRUE(stripReads(now) || stripReads(after));
            if (!c.on.empty() && c.on.front() != FileName) {
                // The text's top lies at CurrentY: capitals begin a few pixels below it.
                const int ink = firstDarkRow(out, 0, bottomRow, 4, w - 4);
                EXPECT_GE(ink, 1);
                EXPECT_LE(ink, 5);
            }

            // The frame: top and left 10 twips in, the right on the edge, the bottom at H.
            const uint32_t blue = 0x0000FF;
            // Comparing two truths covers both directions: a framed case must show blue here and
            // an unframed one must not. 10 twips are two thirds of a pixel, which lands on pixel
            // 1.
            EXPECT_EQ(out.at(w / 2, 1) == blue, c.frame == 1);
            EXPECT_EQ(out.at(1, bottomRow / 2) == blue, c.frame == 1);
            EXPECT_EQ(out.at(w - 1, bottomRow / 2) == blue, c.frame == 1);
            EXPECT_EQ(out.at(0, bottomRow) == blue, c.frame == 1);
            // Three rows above the bottom line, and at row 4 below the top one, there must be no
            // blue, so the frame is a thin line and not a filled or thick one.
            EXPECT_NE(out.at(w / 2, bottomRow - 3), blue);
            EXPECT_NE(out.at(w / 2, 4), blue);
        }
}

TEST(CaptureSound, TheClickIsAWaveOf2202BytesIn16BitMonoPcm)
{
    // The read limit of 1 MiB is far above the expected size, so a longer file would fail the size
    // check and not be cut down to pass it.
    const auto file
        = platform::core::readFileStart(std::string(CAPSILO_PROGRAM_DIR) + "/res/CaptureSound.wav", 1 << 20);
    ASSERT_TRUE(file);
    const std::string& b = *file;
    ASSERT_EQ(b.size(), 2202u);
    // Reads n bytes as a little-endian number, from the highest byte down. The bytes 92 08 00 00
    // give 0x0892 = 2194. Callers must stay inside the file, which the size assertion above
    // ensures.
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
        return v;
    };
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF length leaves out its own 8-byte header: 2202 - 8 = 2194.
    EXPECT_EQ(le(4, 4), 2194u);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(16, 4), 16u);
    EXPECT_EQ(le(20, 2), 1u); // PCM
    EXPECT_EQ(le(22, 2), 1u); // mono
    EXPECT_EQ(le(24, 4), 22050u);
    // The byte rate follows from the other fields: 22050 samples a second of 2 bytes each.
    EXPECT_EQ(le(28, 4), 44100u);
    EXPECT_EQ(le(32, 2), 2u);
    EXPECT_EQ(le(34, 2), 16u);
    EXPECT_EQ(b.substr(36, 4), "data");
    // What remains after the 44 header bytes: 2158 bytes, or 1079 samples, about 49 milliseconds.
    EXPECT_EQ(le(40, 4), 2158u);

    const auto wave = platform::media::ReadWaveImage(b);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->data.size(), 2158u);
    // A click: loud at once, silent at the end.
    int peak = 0;
    // Steps over whole 16-bit samples. They are read from the file at 44 + i, where the data
    // chunk's contents begin. The cast restores the sign before the absolute value is taken.
    for (size_t i = 0; i + 1 < wave->data.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(le(44 + i, 2))));
    EXPECT_GT(peak, 8000);
    // Offset 2200 is the last sample of the file.
    EXPECT_EQ(static_cast<int16_t>(le(2200, 2)), 0);
}

TEST(CaptureSound, WaveImagesThatCannotBePlayedAreRefused)
{
    // Builds a wave image in memory. The declared data size and the number of bytes really written
    // are separate parameters, so a case can make the header disagree with the contents.
    auto wave = [](uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize,
                    size_t dataBytes, bool dataFirst = false) {
        auto u32 = [](uint32_t v) {
            return std::string { char(v), char(v >> 8), char(v >> 16), char(v >> 24) };
        };
        auto u16 = [](uint16_t v) { return std::string { char(v), char(v >> 8) }; };
        // Byte rate and block size are worked out from the other values, so these fields agree
        // with the rest: 22050 Hz, mono, 16 bits gives 44100 and 2.
        const std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate)
            + u32(rate * channels * bits / 8) + u16(static_cast<uint16_t>(channels * bits / 8)) + u16(bits);
        const std::string data = "data" + u32(dataSize) + std::string(dataBytes, '\x10');
        const std::string body = "WAVE" + (dataFirst ? data + fmt : fmt + data);
        // The RIFF length counts the body, which includes the word WAVE.
        return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
    };
    struct Case {
        const char* name;
        std::string image;
        // The size of the sample data in bytes, despite the name; nullopt where the image must be
        // refused. With 2-byte frames, a declared size of 7 leaves three whole frames, which are 6
        // bytes.
        std::optional<size_t> samples;
    } const cases[] = {
        { "16-bit mono", wave(1, 1, 22050, 16, 8, 8), 8 },
        { "8-bit stereo", wave(1, 2, 11025, 8, 6, 6), 6 },
        { "a part frame at the end is left out", wave(1, 1, 22050, 16, 7, 8), 6 },
        { "empty", "", std::nullopt },
        { "no RIFF", "RIFX" + wave(1, 1, 22050, 16, 8, 8).substr(4), std::nullopt },
        { "floating-point samples", wave(3, 1, 22050, 32, 8, 8), std::nullopt },
        { "24 bits", wave(1, 1, 22050, 24, 6, 6), std::nullopt },
        { "three channels", wave(1, 3, 22050, 16, 6, 6), std::nullopt },
        { "no rate", wave(1, 1, 0, 16, 8, 8), std::nullopt },
        { "data before the format", wave(1, 1, 22050, 16, 8, 8, true), std::nullopt },
        { "data longer than the image", wave(1, 1, 22050, 16, 4000, 8), std::nullopt },
        { "cut inside the header", wave(1, 1, 22050, 16, 8, 8).substr(0, 30), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = platform::media::ReadWaveImage(c.image);
        // Stops the test on a mismatch, so the expected size is read below just when there is one.
        ASSERT_EQ(read.has_value(), c.samples.has_value());
        if (read) {
            EXPECT_EQ(read->data.size(), *c.samples);
        }
    }
}

// The test runs twice: with an ALSA configuration that defines no device, as
// on a machine without sound, and with one whose default is the null device.
TEST(CaptureSound, TheClickPlaysOnADeviceAndIsSilenceWithoutOne)
{
    const char* config = std::getenv("ALSA_CONFIG_PATH");
    // The check comes before the view is built, because a string_view made from a null pointer is
    // undefined behaviour.
    ASSERT_NE(config, nullptr);
    // The configuration's file name tells which of the two runs this is, and so whether playing
    // should succeed.
    const bool device = std::string_view(config).ends_with("null-sound-device.conf");
    const auto file
        = platform::core::readFileStart(std::string(CAPSILO_PROGRAM_DIR) + "/res/CaptureSound.wav", 1 << 20);
    ASSERT_TRUE(file);
    EXPECT_EQ(platform::media::sndPlaySound(*file, platform::media::SND_MEMORY), device);
    // Only a sound in memory, and only a wave, is played.
    EXPECT_FALSE(platform::media::sndPlaySound(*file, 0));
    // An empty string is not a wave, so it is refused in both runs, with or without a device.
    EXPECT_FALSE(platform::media::sndPlaySound("", platform::media::SND_MEMORY));
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    EXPECT_NO_THROW(ModCaptureStages::PlayCaptureSound());
    // With a folder that does not exist the sound file cannot be found, and the capture must still
    // go on without an error.
    platform::core::setProgramFolder((std::filesystem::temp_directory_path() / "no-such-folder").string());
    EXPECT_NO_THROW(ModCaptureStages::PlayCaptureSound());
    // The program folder is set for the whole process, so it is put back for the tests that may
    // run afterwards.
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
}
