/*
 * Checks the tooltip's outline and its painted pixels. The first tests need no window: they pass a
 * cursor, a body size and a screen size to ToolTipGeometry::place and probe the regions made from
 * the result. The others open a real tooltip over the fixture's owner, grab its widget as an image
 * and compare single pixels. Colours given to the tooltip have red in the lowest byte, while the
 * fake screen's pixels have it in the third.
 */
#include "ToolTipFixture.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Regions.h"
#include "platform/ui/internal/WindowTable.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

using namespace platform::gdi;

namespace {

// The columns of a row inside a region, as 'x' and '.'.
std::string row(HRGN region, int width, int y)
{
    // A row as text lets a failed comparison show the whole outline and not just one wrong point.
    std::string s;
    for (int x = 0; x < width; ++x)
        s += PtInRegion(region, x, y) ? 'x' : '.';
    return s;
}

} // namespace

TEST(ToolTipShape, TheStemIsATriangleAtTheCursorAndTheCornersAreRound)
{
    const auto p = ToolTipGeometry::place(100, 300, 60, 40, true, 800, 600); // stem at the bottom left
    ASSERT_EQ(p.sx, 17);
    ASSERT_EQ(p.sy, -17);
    const auto shape = ToolTipGeometry::regions(p);
    const int Ht = p.height;
    // The stem grows by one pixel per row upwards from its tip: row Ht - 1 has 1 pixel, row Ht -
    // 16 has 16 and row Ht - 17 has 17, each starting at column 18.
    EXPECT_EQ(row(shape.window.get(), 40, Ht - 1), std::string(18, '.') + "x" + std::string(21, '.'))
        << "the tip";
    EXPECT_EQ(row(shape.window.get(), 40, Ht - 16),
        std::string(18, '.') + std::string(16, 'x') + std::string(6, '.'));
    EXPECT_EQ(row(shape.window.get(), 40, Ht - 17),
        std::string(18, '.') + std::string(17, 'x') + std::string(5, '.'))
        << "the row next to the body";
    // The stem takes the last 17 rows, so the body's rows are 0 to B - 1.
    const int B = Ht - 17;
    EXPECT_EQ(row(shape.window.get(), 8, 0), ".....xxx");
    EXPECT_EQ(row(shape.window.get(), 8, 1), "....xxxx") << "four pixels, not three";
    EXPECT_EQ(row(shape.window.get(), 6, B - 1), ".....x");
    // In the body's last row the window region already leaves out column 55, while the border
    // region still has 55 and 56 and ends before 57.
    EXPECT_FALSE(PtInRegion(shape.window.get(), 60 - 5, B - 1));
    EXPECT_TRUE(PtInRegion(shape.border.get(), 60 - 5, B - 1))
        << "the border keeps the corner's last two pixels";
    EXPECT_TRUE(PtInRegion(shape.border.get(), 60 - 4, B - 1));
    EXPECT_FALSE(PtInRegion(shape.border.get(), 60 - 3, B - 1));
}

TEST(ToolTipShape, TheRectangleStyleHasNoStemAndNoRegion)
{
    const auto p = ToolTipGeometry::place(100, 300, 60, 40, false, 800, 600);
    EXPECT_EQ(p.sx, 0);
    EXPECT_EQ(p.sy, 0);
    // The body lies one pixel right of the cursor and ends at its row: 100 + 1 and 300 - 40.
    EXPECT_EQ(p.x, 101);
    EXPECT_EQ(p.y, 260);
    const auto shape = ToolTipGeometry::regions(p);
    // An empty window region stands for a plain rectangle; the border region still exists and
    // spans the full 60 by 40 body.
    EXPECT_FALSE(shape.window);
    RECT box {};
    GetRgnBox(shape.border.get(), &box);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 40);
}

TEST_F(ToolTipTest, TheImageHasTheBackgroundTheBorderAndTheStyleAsked)
{
    struct Case {
        const char* shows;
        int32_t backStyle;
        uint32_t back, start, end;
        QColor inside, lastRow;
    } cases[] = {
        { "solid", 1, 0x00FF00, 0, 0, QColor(0, 255, 0), QColor(0, 255, 0) },
        { "a picture style without picture paints no background", 4, 0x00FF00, 0, 0, QColor(0, 0, 0),
            QColor(0, 0, 0) },
        { "any other style: top to bottom", 3, 0, 0x0000FF, 0xFF0000, QColor(255, 0, 0), QColor(0, 0, 255) },
    };
    for (const Case& c : cases) {
        clsToolTip t;
        t.DelayTime = 0;
        t.BackStyle = c.backStyle;
        t.BackColor = c.back;
        t.GradientColorStart = c.start;
        t.GradientColorEnd = c.end;
        // This grey is used for nothing else in the cases, so finding it at the edge shows that
        // the border takes the text's colour.
        t.TextColor = 0x808080;
        t.ShowToolTip(owner, "", "", 0, 100);
        moveTo(300, 300);
        handTicks();
        platform::ui::SendMessage(owner, platform::ui::WM_TIMER, 1, 0);
        platform::ui::SendMessage(owner, platform::ui::WM_TIMER, 1, 0);
        QWidget* w = platform::ui::widgetOf(t.toolTipWindow());
        ASSERT_NE(w, nullptr) << c.shows;
        const QImage shot = w->grab().toImage();
        EXPECT_EQ(shot.pixelColor(0, 0), QColor(128, 128, 128)) << c.shows << ": the border";
        EXPECT_EQ(shot.pixelColor(1, 0), QColor(128, 128, 128)) << c.shows;
        const int h = shot.height();
        // The gradient is checked loosely, as the rows next to the border are already a step into
        // the blend. Start 0x0000FF is red at the top and end 0xFF0000 is blue at the bottom.
        if (c.backStyle == 3) {
            // Row 0 is the border; row 1 has the start colour nearly.
            EXPECT_GT(shot.pixelColor(5, 1).red(), 200) << c.shows;
            EXPECT_GT(shot.pixelColor(5, h - 2).blue(), 200) << c.shows;
        } else {
            EXPECT_EQ(shot.pixelColor(5, 1), c.inside) << c.shows;
            EXPECT_EQ(shot.pixelColor(5, h - 2), c.lastRow) << c.shows;
        }
    }
}

TEST_F(ToolTipTest, ATranslucentTooltipMixesWithTheScreenAtItsPlace)
{
    // Even channels that halve without rounding: red the column, green the
    // row, as the screen shows them.
    std::vector<uint32_t>& screen = desktop->screenPixels();
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<uint32_t>((i % 1280 % 100) * 2 << 16 | (i / 1280 % 100) * 2 << 8 | 0x40);
    tip.DelayTime = 0;
    tip.BackColor = 0x00C800;
    tip.ShowToolTip(owner, "", "", 0, 50);
    moveTo(300, 300);
    handTicks();
    tick();
    tick();
    QWidget* w = platform::ui::widgetOf(tip.toolTipWindow());
    ASSERT_NE(w, nullptr);
    const platform::ui::RECT r = tipRect();
    const QImage shot = w->grab().toImage();
    // Two points near opposite corners also catch a background taken from the wrong place on the
    // screen.
    for (const QPoint at : { QPoint(5, 5), QPoint(shot.width() - 6, shot.height() - 6) }) {
        const int sx = r.left + at.x(), sy = r.top + at.y();
        // At 50 percent each channel is the mean of tooltip and screen. For column 306 and row 270
        // the screen has red 12, green 140 and blue 0x40; mixed with green 200 that gives 6, 170
        // and 0x20.
        EXPECT_EQ(shot.pixelColor(at), QColor(sx % 100, 100 + sy % 100, 0x20)) << at.x() << ", " << at.y();
    }
}
