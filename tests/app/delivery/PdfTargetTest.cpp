// The PDF output's page: the picture's place and size in the page content,
// the file checked by qpdf and pdfinfo and its rendering by pdftoppm.
#include "app/delivery/ModZiele.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/FakeCommand.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using capsilo::test::runCommand;
using capsilo::test::TempDir;

namespace {

// A left of -1 means that no green pixel was found. As the edges are inclusive, a width is right -
// left + 1.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1; // pixels at 72 dpi, inclusive
};

// The box of the green pixels of the page rendered at one pixel a point.
Box greenBox(const std::string& pdf, const TempDir& dir, int& width, int& height)
{
    // pdftoppm adds ".ppm" to this name itself, and -singlefile keeps it from adding a page
    // number. A point is 1/72 inch, so 72 dpi gives one pixel a point.
    const std::string ppm = (dir / "page").string();
    runCommand("pdftoppm -r 72 -singlefile '" + pdf + "' '" + ppm + "'");
    std::istringstream in(capsilo::test::readFile(ppm + ".ppm"));
    std::string magic;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Takes the one whitespace byte that ends the header. The pixels are then read with get(),
    // since >> would skip colour bytes that happen to equal a blank or a line break.
    in.get();
    Box box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = in.get(), g = in.get(), b = in.get();
            // The limits leave room for pixels that are not rendered as pure green.
            if (g > 200 && r < 60 && b < 60) {
                if (box.left < 0 || x < box.left)
                    box.left = x;
                if (x > box.right)
                    box.right = x;
                // Rows come from top to bottom, so the first hit is the top and the latest one the
                // bottom; only the columns need comparing.
                if (box.top < 0)
                    box.top = y;
                box.bottom = y;
            }
        }
    return box;
}

} // namespace

TEST(PdfTarget, ThePageHoldsThePictureCentredOrFittedInsideIt)
{
    struct Case {
        const char* name;
        int w, h; // pixels
        int32_t orientation;
        // The vertical position is not part of this text, so it is checked on the rendered page
        // alone.
        std::string placed; // "width 0 0 height x " in points
        const char* pageSize;
    };
    // Worked through for 1500 x 400 across: the width is 842 - 60 = 782, the height 400 * 782 /
    // 1500 = 208.5, so 209, and the left edge (842 - 782) / 2 = 30. For 100 x 400 the height
    // decides: 596 - 60 = 536, the width is 134 and the left edge (842 - 134) / 2 = 354.
    const Case cases[] = {
        { "smaller than the page: its own size, centred", 200, 100, 0, "353 0 0 176 122 ", "596 x 842" },
        { "wider than an upright page: the page's width less 20", 1500, 100, 0, "576 0 0 38 10 ",
            "596 x 842" },
        { "wider across: the page's height less 60", 1500, 400, 1, "782 0 0 209 30 ", "842 x 596" },
        { "tall across: shrunk into the page less 60", 100, 400, 1, "134 0 0 536 354 ", "842 x 596" },
        { "a square larger than an upright page: shrunk into it less 20", 1000, 1000, 0, "576 0 0 576 10 ",
            "596 x 842" },
        { "orientation 2: upright page, the across rules", 1500, 400, 2, "536 0 0 143 30 ", "596 x 842" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const auto picture = std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(c.w, c.h, [](int, int) { return 0xFF00FF00u; }), 0, true);
        std::string path = (dir / "shot.jpg").string();
        // The path is changed by the call: ".pdf" goes after the whole name, so the old extension
        // stays in it.
        ModZiele::SendToPdf(path, picture, c.orientation, 0);
        EXPECT_EQ(path, (dir / "shot.jpg.pdf").string());
        const std::string content = capsilo::test::readFile(path);
        EXPECT_NE(content.find(c.placed), std::string::npos);
        int exitCode = -1;
        runCommand("qpdf --check '" + path + "'", &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_NE(runCommand("pdfinfo '" + path + "'").find(c.pageSize), std::string::npos);
        int width = 0, height = 0;
        const Box box = greenBox(path, dir, width, height);
        std::istringstream placed(c.placed);
        int w = 0, h = 0, x = 0, zero = 0;
        // Splits "353 0 0 176 122 " into w 353, h 176 and x 122; the two zeros are read only to
        // get past them.
        placed >> w >> zero >> zero >> h >> x;
        EXPECT_NEAR(box.left, x, 1);
        EXPECT_NEAR(box.right - box.left + 1, w, 1);
        EXPECT_NEAR(box.bottom - box.top + 1, h, 1);
        // For the first case this is (842 - 176) / 2 = 333 pixels from the top.
        EXPECT_NEAR(box.top, (height - h) / 2, 1) << "centred";
        EXPECT_GT(box.left, 0) << "inside the page, not cut at its edges";
        EXPECT_GT(box.top, 0);
        EXPECT_LT(box.right, width - 1);
        EXPECT_LT(box.bottom, height - 1);
    }
}

TEST(PdfTarget, ShowOpensTheFileWithTheDesktopsProgram)
{
    const TempDir dir;
    const capsilo::test::FakeCommand opener("xdg-open");
    const auto picture = std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(20, 10, [](int, int) { return 0xFF00FF00u; }), 0, true);
    std::string path = (dir / "shot").string();
    // The last argument asks for the file to be opened; the test above passes 0 there.
    ModZiele::SendToPdf(path, picture, 0, 1);
    EXPECT_EQ(path, (dir / "shot.pdf").string());
    // The opener must get the name with ".pdf" added, not the one passed in.
    EXPECT_EQ(opener.arguments(), std::vector<std::string> { path });
}
