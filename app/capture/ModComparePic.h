#pragma once

#include "app/capture/PixelArray.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::forms {
class PictureBoxSurface;
}

// Whether a picture is one flat colour, and where a newer shot continues an
// older one. Pixels are compared as whole 32-bit words, top byte included,
// without tolerance.
namespace ModComparePic {

// The bitmap's pixels, rows top down; a bitmap whose size cannot be read
// leaves the 1 x 1 zero array.
void GetPicturePixels(PixelArray& pixels, platform::gdi::HBITMAP bitmap);

// One signature per row of the array.
void GetRowSignatures(std::vector<uint32_t>& signatures, const PixelArray& pixels);

constexpr uint32_t ShiftRight1(uint32_t value)
{
    return value >> 1;
}

// True when rows 1 to height - 2 all have the same signature; the first and
// the last row are never compared. Fewer than two rows, an unreadable or a
// missing picture: false.
bool IsPictureUniform(const platform::ole::Picture& picture);

// The first row m of A's picture, from startRow on, at which B's picture
// continues: B's row 0 equals A's row m, B's row rowCount - 1 equals A's row
// m + rowCount - 1, and at least 80 % of the rowCount rows agree (rows past
// A's end agree). Rows agree when their signatures do and, since plain rows
// of many widths share one signature, their pixel words too. 0 when none is
// found, as for a match at row 0. A negative startRow becomes 0 in the
// caller's variable.
int32_t FindPictureOverlap(const platform::forms::PictureBoxSurface& boxA,
    const platform::forms::PictureBoxSurface& boxB, int32_t& startRow, int32_t rowCount);

// How the content moved between two shots of one view: the rows it scrolled
// up by, and the rows at the view's top and bottom that stayed (borders, a
// header, a margin). Columns that change without following the content, as
// a scroll bar's, do not count.
struct ScrolledView {
    int32_t rows = 0;
    int32_t fixedTop = 0;
    int32_t fixedBottom = 0;
};

// The upward scroll under which the most of the columns that show something
// in the moving rows agree (the smallest of equals), when that is more than
// half of them; judged on at least rowCount rows that both shots hold. None
// when the shots differ in size, nothing moved or no scroll explains the
// change.
std::optional<ScrolledView> FindScrolledRows(
    const PixelArray& before, const PixelArray& after, int32_t rowCount);

// FindPictureOverlap for a canvas that shots are joined to: the canvas's row
// signatures are read once and then follow the joins (rows above a join
// never change), so a search reads the new shot only. Its results are
// FindPictureOverlap's as long as the canvas's picture changes only by the
// joins it is told of.
class OverlapSearch {
public:
    // Reads every row of the canvas's picture.
    void Read(const platform::forms::PictureBoxSurface& canvas);
    // FindPictureOverlap(canvas, shot, startRow, rowCount); of the canvas it
    // reads only the rows whose signatures agree with the shot's.
    int32_t Find(const platform::forms::PictureBoxSurface& canvas,
        const platform::forms::PictureBoxSurface& shot, int32_t& startRow, int32_t rowCount);
    // Where the shot continues the canvas when the earlier shot lies at
    // canvas row `at`: that row plus the rows the view scrolled since, and
    // the fixed rows at the shot's top, which the canvas keeps from before.
    // An earlier shot without picture stands for the canvas's top rows.
    struct Continuation {
        int32_t row = 0;
        int32_t fixedTop = 0;
    };
    std::optional<Continuation> FindScrolled(const platform::forms::PictureBoxSurface& canvas,
        const platform::forms::PictureBoxSurface& shot, const platform::forms::PictureBoxSurface& earlier,
        int32_t at, int32_t rowCount);
    // The canvas's picture now holds the shot of the last Find or
    // FindScrolled from row + fromRow on, its rows from fromRow. A canvas
    // not exactly of that shot's width, or not ending with it, is read
    // again.
    void Joined(const platform::forms::PictureBoxSurface& canvas, int32_t row, int32_t fromRow = 0);

private:
    void readShot(const platform::forms::PictureBoxSurface& shot);

    std::vector<uint32_t> canvas_;
    PixelArray shot_;
    std::vector<uint32_t> shotRows_;
};

} // namespace ModComparePic
