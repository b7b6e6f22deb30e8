// Writes <build>/sheets/effects.png: every edge effect on every side and the
// drop shadow, for a person to look at.
#include "app/imaging/CDIBShadowCreator.h"
#include "app/imaging/KeyColor.h"
#include "app/imaging/ModEdgeEffects.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ModEdgeEffects;
using platform::forms::PictureBoxSurface;

namespace {

// A sample capture: a colour gradient with a grid.
platform::ole::Picture sample(int w, int h)
{
    return std::make_shared<platform::ole::StdPicture>(capsilo::test::makeBitmap(w, h,
                                                           [w, h](int x, int y) {
                                                               // Both returns are unsigned, which the lambda needs
                                                               // for its deduced result type.
                                                               if (x % 20 == 0 || y % 20 == 0)
                                                                   return 0xFF303030u;
                                                               // Red grows to the right and green downwards while
                                                               // blue stays fixed. At x = 80 of 160 red is 80 * 255
                                                               // / 160 = 127; x stays below w, so no channel runs
                                                               // over into the next.
                                                               return 0xFF000000u | ((x * 255 / w) << 16)
                                                                   | ((y * 255 / h) << 8) | 0xC0;
                                                           }),
        0, true);
}

std::unique_ptr<PictureBoxSurface> captureBuffer(const platform::ole::Picture& picture)
{
    // Starts at 15 twips, one pixel, each way. AutoSize is switched on before the picture is set,
    // so the box grows to fit it.
    auto b = std::make_unique<PictureBoxSurface>(15, 15);
    b->BorderStyle(0);
    b->AutoRedraw(true);
    b->AutoSize(true);
    b->BackColor(KeyColor);
    b->Picture(picture);
    return b;
}

// The picture over a light background, as the capture run puts it, into a
// bitmap file.
void saveOnBackground(const cAlphaDIBSection& picture, const std::filesystem::path& file)
{
    cAlphaDIBSection canvas;
    // Ten more pixels each way give a margin of 5 on every side. A failed ASSERT leaves only this
    // helper, so the test itself goes on to the next tile.
    ASSERT_TRUE(canvas.Create(picture.Width() + 10, picture.Height() + 10));
    auto* p = reinterpret_cast<uint32_t*>(canvas.DIBSectionBitsPtr());
    for (int i = 0; i < canvas.Width() * canvas.Height(); ++i)
        p[i] = 0xFFF4F4F4;
    // The cast is needed because AlphaPaintPicture is not const; the picture is the source here
    // and the canvas the target.
    const_cast<cAlphaDIBSection&>(picture).AlphaPaintPicture(canvas.hDC(), 5, 5);
    ASSERT_TRUE(canvas.SavePicture(file.string()));
}

} // namespace

TEST(EffectsSheet, WritesEveryEffectAndTheShadow)
{
    capsilo::test::TempDir dir;
    // Collects a label and a file for each tile in drawing order. With four columns and four
    // sides, each effect fills one row, and the two shadow samples start the last one.
    std::string tiles;
    const struct {
        const char* name;
        void (*effect)(PictureBoxSurface&, int16_t, int16_t);
    } effects[] = { { "torn", EdgeTorn }, { "zigzag", EdgeZigzag }, { "fringes", EdgeFringes } };
    const struct {
        const char* name;
        int16_t side;
    } sides[]
        = { { "bottom", SideBottom }, { "top", SideTop }, { "left", SideLeft }, { "right", SideRight } };
    int n = 0;
    for (const auto& effect : effects) {
        for (const auto& side : sides) {
            auto box = captureBuffer(sample(160, 100));
            // At intensity 4 the cuts reach up to 16 pixels into the 160 x 100 sample.
            effect.effect(*box, side.side, 4);
            // With the key colour keyed out and no shadow, as the capture run does.
            auto section = std::make_shared<cAlphaDIBSection>();
            section->CreateFromPicture(box->Picture());
            CDIBShadowCreator keyed;
            keyed.DibSource(section);
            keyed.TransparentColor(KeyColor);
            // Left at their defaults, these values would draw a shadow, so each is set to 0 to
            // leave only the keying. All must be set before CreateShadow, and the result is
            // fetched after it.
            keyed.MatrixSize(0);
            keyed.offsetX(0);
            keyed.offsetY(0);
            keyed.Opacity(0);
            keyed.ShadowColor(0);
            keyed.CreateShadow();
            // The counter runs on through both loops, so no tile overwrites another.
            const auto file = dir / (std::to_string(n++) + ".bmp");
            saveOnBackground(*keyed.DibResult(), file);
            tiles += std::string(" -label '") + effect.name + " " + side.name + "' " + file.string();
        }
    }
    for (bool zigzag : { false, true }) {
        auto box = captureBuffer(sample(160, 100));
        if (zigzag)
            EdgeZigzag(*box, SideBottom, 3);
        auto section = std::make_shared<cAlphaDIBSection>();
        section->CreateFromPicture(box->Picture());
        CDIBShadowCreator shadow;
        shadow.DibSource(section);
        shadow.TransparentColor(KeyColor);
        shadow.CreateShadow(); // the defaults: M 3, offset (4, -4), opacity 128, grey
        const auto file = dir / (std::to_string(n++) + ".bmp");
        saveOnBackground(*shadow.DibResult(), file);
        tiles
            += std::string(" -label '") + (zigzag ? "zigzag + shadow" : "drop shadow") + "' " + file.string();
    }

    // The sheet goes to the build folder rather than the temporary one, as it has to outlast the
    // test.
    const std::filesystem::path sheets = std::filesystem::path(CAPSILO_PROGRAM_DIR) / "sheets";
    std::filesystem::create_directories(sheets);
    const auto out = sheets / "effects.png";
    // An old sheet is removed first, so that a montage that wrote nothing cannot pass with the
    // picture of an earlier run.
    std::filesystem::remove(out);
    // Starts as a failure, so only a command that reports 0 counts as success.
    int rc = -1;
    capsilo::test::runCommand(
        "montage -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 12 -alpha off" + tiles
            + " -tile 4x -geometry +8+8 -background '#d0d0d0' " + out.string() + " 2>&1",
        &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(capsilo::test::runCommand("identify -format '%m' " + out.string()), "PNG");
}
