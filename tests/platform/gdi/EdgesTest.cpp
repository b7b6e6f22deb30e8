/*
 * Tests the drawing of 3-D edges and the adjustment of the rectangle they are drawn in. Drawn
 * pixels are turned into a text map of colour letters, so that a whole edge can be compared with
 * one string and a failure shows its shape. The adjustment is tested apart from the pixels, by
 * comparing the four sides after the call.
 */
#include "platform/gdi/Edges.h"
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

// One letter a pixel: L 3-D light, H highlight, S shadow, D dark shadow,
// '.' untouched; rows joined by '|'.
std::string edgeMap(const GdiCanvas& c)
{
    std::string s;
    for (int y = 0; y < c.height(); ++y) {
        if (y > 0)
            s += '|';
        for (int x = 0; x < c.width(); ++x) {
            // The top byte is masked off, so just the colour decides the letter.
            switch (c.word(x, y) & 0xFFFFFF) {
            case 0xD4D0C8:
                s += 'L';
                break;
            case 0xFFFFFF:
                s += 'H';
                break;
            case 0x808080:
                s += 'S';
                break;
            case 0x404040:
                s += 'D';
                break;
            default:
                s += '.';
            }
        }
    }
    return s;
}

} // namespace

TEST(GdiEdges, EdgeKindsDrawTheirTwoRingsWithTheBottomRightColourInTheOuterCorners)
{
    struct Case {
        const char* name;
        UINT edge;
        UINT flags;
        const char* map;
    };
    // In "sunken" the outer ring is S with H at the bottom right, and the inner one D with L. On 5
    // by 4 pixels the inner ring is 3 by 2, so its rows DDL and LLL leave nothing untouched. The
    // bottom-right colour takes the top-right and bottom-left corners too, unless its sides are
    // not drawn: with left and top alone, S fills the whole first row and column.
    const Case cases[] = {
        { "raised outer", BDR_RAISEDOUTER, BF_RECT, "LLLLD|L...D|L...D|DDDDD" },
        { "sunken outer", BDR_SUNKENOUTER, BF_RECT, "SSSSH|S...H|S...H|HHHHH" },
        { "raised inner alone stays on the edge", BDR_RAISEDINNER, BF_RECT, "HHHHS|H...S|H...S|SSSSS" },
        { "sunken", EDGE_SUNKEN, BF_RECT, "SSSSH|SDDLH|SLLLH|HHHHH" },
        { "raised", EDGE_RAISED, BF_RECT, "LLLLD|LHHSD|LSSSD|DDDDD" },
        { "etched", EDGE_ETCHED, BF_RECT, "SSSSH|SHHSH|SSSSH|HHHHH" },
        { "bump", EDGE_BUMP, BF_RECT, "LLLLD|LDDLD|LLLLD|DDDDD" },
        { "left and top run to the corners without their neighbours", BDR_SUNKENOUTER, BF_LEFT | BF_TOP,
            "SSSSS|S....|S....|S...." },
        { "bottom alone", EDGE_RAISED, BF_BOTTOM, ".....|.....|SSSSS|DDDDD" },
        { "no edge bits draw nothing", 0, BF_RECT, ".....|.....|.....|....." },
    };
    for (const Case& c : cases) {
        GdiCanvas canvas(5, 4);
        // A colour that is none of the four edge colours, so that untouched pixels map to a dot.
        canvas.fill(0x123456);
        RECT r { 0, 0, 5, 4 };
        EXPECT_TRUE(DrawEdge(canvas.dc, &r, c.edge, c.flags)) << c.name;
        EXPECT_EQ(edgeMap(canvas), c.map) << c.name;
        EXPECT_EQ(r.right, 5) << c.name << ": the rectangle stays without BF_ADJUST";
    }
}

TEST(GdiEdges, AdjustMovesTheDrawnSidesInwardsByTheirWidth)
{
    struct Case {
        const char* name;
        UINT edge;
        UINT flags;
        RECT expected;
    };
    // Each ring moves a drawn side by 1: two rings take { 10, 20, 40, 50 } to { 12, 22, 38, 48 }.
    // Sides without their flag stay, so left and bottom alone change just 10 to 12 and 50 to 48.
    const Case cases[] = {
        { "two rings on every side", EDGE_SUNKEN, BF_RECT | BF_ADJUST, { 12, 22, 38, 48 } },
        { "one ring", BDR_SUNKENOUTER, BF_RECT | BF_ADJUST, { 11, 21, 39, 49 } },
        { "left and bottom only", EDGE_BUMP, BF_LEFT | BF_BOTTOM | BF_ADJUST, { 12, 20, 40, 48 } },
        { "no edge, no change", 0, BF_RECT | BF_ADJUST, { 10, 20, 40, 50 } },
    };
    for (const Case& c : cases) {
        GdiCanvas canvas(60, 60);
        RECT r { 10, 20, 40, 50 };
        DrawEdge(canvas.dc, &r, c.edge, c.flags);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
    GdiCanvas canvas(4, 4);
    // A missing rectangle is reported as failure, unlike an edge of 0, which succeeds and draws
    // nothing.
    EXPECT_FALSE(DrawEdge(canvas.dc, nullptr, EDGE_RAISED, BF_RECT));
}
