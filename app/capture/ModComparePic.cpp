/*
 * Reduces pictures to one 32-bit signature per row and uses them to find flat pictures and
 * overlaps. Pixels go from a GDI bitmap through GetPicturePixels into a top-down PixelArray and on
 * through GetRowSignatures; overlapOf searches the signatures and asks for pixel words only where
 * they agree. FindScrolledRows compares the pixels themselves, column by column, to measure a
 * scroll between two shots. OverlapSearch keeps the canvas's signatures and the last shot between
 * calls, so Read comes before the first Find, and Joined follows the Find or FindScrolled whose
 * shot was joined.
 */
#include "app/capture/ModComparePic.h"

#include "app/capture/ModCapture.h"
#include "app/capture/ShownPicture.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/DibBits.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace platform::gdi;

namespace ModComparePic {

namespace {

std::vector<uint32_t> signaturesOf(const PixelArray& pixels)
{
    std::vector<uint32_t> signatures;
    GetRowSignatures(signatures, pixels);
    return signatures;
}

PixelArray pixelsOf(HBITMAP bitmap)
{
    PixelArray pixels;
    GetPicturePixels(pixels, bitmap);
    return pixels;
}

bool sameWords(const int32_t* a, const int32_t* b, int32_t width)
{
    return std::equal(a, a + width, b);
}

// Whether row aRow of A holds row bRow of B's pixel words; asked only for
// rows whose signatures agree.
using RowsAlike = std::function<bool(int64_t aRow, int32_t bRow)>;

// Rows agree when their signatures and, as signatures of rows whose words
// repeat every 32 pixels coincide whatever their colours (every plain row
// of a picture 64 pixels or a multiple of that wide has the same one),
// their pixel words do.
int32_t overlapOf(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t& startRow,
    int32_t rowCount, const RowsAlike& alike)
{
    // Rows B does not have compare as 0.
    std::vector<uint32_t> probe(rowCount >= 0 ? static_cast<size_t>(rowCount) + 1 : 1, 0);
    for (size_t t = 0; t < probe.size() && t < b.size(); ++t)
        probe[t] = b[t];
    if (startRow < 0)
        startRow = 0;
    // With rowCount 10 this is 8.0: the first and the last row must agree, and up to two of the
    // rows between them may differ.
    const double needed = static_cast<double>(rowCount) / 100.0 * 80.0;
    const auto heightA = static_cast<int64_t>(a.size());
    const auto heightB = static_cast<int64_t>(b.size());
    const auto agreesAt = [&](int64_t row, int32_t t) {
        if (a[static_cast<size_t>(row)] != probe[static_cast<size_t>(t)])
            return false;
        // Here A's signature equals the 0 that stands for a row B lacks. There are no words to
        // compare, and asking alike would index past B's pixels.
        return t >= heightB || alike(row, t);
    };
    for (int64_t m = startRow; m < heightA; ++m) {
        if (!agreesAt(m, 0))
            continue;
        int32_t agreeing = 0;
        bool lastAgrees = false;
        for (int32_t t = 0; t < rowCount; ++t) {
            const int64_t row = m + t;
            // Rows past A's end let a match start near its bottom. With 100 rows in A, rowCount 10
            // and m = 95, the last five rows agree without a test, so three of the five real ones
            // are enough.
            const bool agrees = row >= heightA || agreesAt(row, t);
            agreeing += agrees ? 1 : 0;
            lastAgrees = agrees;
        }
        // With a rowCount of 0 or less the loop above does not run and lastAgrees stays false, so
        // no row matches.
        if (lastAgrees && agreeing >= needed)
            return static_cast<int32_t>(m);
    }
    return 0;
}

// Columns marked in `ignored` take no part in a comparison.
using ColumnMask = std::vector<char>;

// Indexes b by a's width and row numbers, so both arrays must have the same size; FindScrolledRows
// checks that first.
bool sameRow(const PixelArray& a, const PixelArray& b, int32_t y, const ColumnMask& ignored)
{
    for (int32_t x = 0; x < a.width; ++x)
        if (!ignored[static_cast<size_t>(x)] && a.at(x, y) != b.at(x, y))
            return false;
    return true;
}

// The columns that hold more than one colour in the rows [from, to) of
// either picture; a column of one colour agrees under every scroll.
ColumnMask busyColumns(
    const PixelArray& a, const PixelArray& b, int32_t from, int32_t to, const ColumnMask& ignored)
{
    ColumnMask busy(static_cast<size_t>(a.width), 0);
    // Each picture is held against its own row `from`, so a column that is plain in both but
    // changed its colour in between does not count as busy.
    for (const PixelArray* p : { &a, &b })
        for (int32_t y = from + 1; y < to; ++y)
            for (int32_t x = 0; x < a.width; ++x)
                busy[static_cast<size_t>(x)] |= static_cast<char>(p->at(x, y) != p->at(x, from));
    for (int32_t x = 0; x < a.width; ++x)
        busy[static_cast<size_t>(x)] &= static_cast<char>(!ignored[static_cast<size_t>(x)]);
    return busy;
}

// Strips the unchanged rows at the top and bottom, then tries each upward scroll on the rows
// between. With height 100 and 10 fixed rows at either end, compared is 40: rows 10 to 49 of
// `after` are held against rows 10 + rows to 49 + rows of `before`, so the longest scroll, 40,
// ends at row 89, the last moving one. Equal pictures leave no moving rows and give none.
std::optional<ScrolledView> scrolledOutside(
    const PixelArray& before, const PixelArray& after, int32_t rowCount, const ColumnMask& ignored)
{
    const int32_t height = before.height;
    ScrolledView view;
    while (view.fixedTop < height && sameRow(before, after, view.fixedTop, ignored))
        ++view.fixedTop;
    // The bound shrinks with fixedTop, so no row is counted at both ends.
    while (view.fixedBottom < height - view.fixedTop
        && sameRow(before, after, height - 1 - view.fixedBottom, ignored))
        ++view.fixedBottom;
    // Every scroll is judged on the same rows, the upper half of the moving
    // ones: fewer rows would let a longer scroll agree by chance.
    const int32_t from = view.fixedTop, compared = (height - view.fixedBottom - from) / 2;
    if (compared < rowCount)
        return std::nullopt;
    const ColumnMask busy = busyColumns(before, after, from, from + 2 * compared, ignored);
    const auto busyCount = static_cast<int32_t>(std::count(busy.begin(), busy.end(), 1));
    // A scroll explains the change when more than half of those columns
    // follow it; the first of the best wins.
    int32_t best = busyCount / 2;
    ColumnMask agrees;
    for (int32_t rows = 1; rows <= compared; ++rows) {
        agrees = busy;
        int32_t agreeing = busyCount;
        // Gives up on a scroll once too few columns are left for it to beat the best one so far.
        for (int32_t y = from; y < from + compared && agreeing > best; ++y) {
            const int32_t* a = &before.words[static_cast<size_t>(y + rows) * before.width];
            const int32_t* b = &after.words[static_cast<size_t>(y) * after.width];
            for (int32_t x = 0; x < before.width; ++x)
                if (agrees[static_cast<size_t>(x)] && a[x] != b[x]) {
                    agrees[static_cast<size_t>(x)] = 0;
                    --agreeing;
                }
        }
        // With 5 busy columns best starts at 2, so at least 3 must follow the scroll. Without busy
        // columns it starts at 0 and nothing can exceed it. The strict comparison keeps the
        // smaller of two equally good scrolls.
        if (agreeing > best) {
            best = agreeing;
            view.rows = rows;
        }
    }
    if (view.rows == 0)
        return std::nullopt;
    return view;
}

} // namespace

std::optional<ScrolledView> FindScrolledRows(
    const PixelArray& before, const PixelArray& after, int32_t rowCount)
{
    if (before.width != after.width || before.height != after.height || before.width <= 0 || rowCount < 1)
        return std::nullopt;
    ColumnMask ignored(static_cast<size_t>(before.width), 0);
    if (auto view = scrolledOutside(before, after, rowCount, ignored))
        return view;
    // A scroll bar whose thumb left or reached the view's top or bottom
    // edge hides the fixed rows there: its columns are those that changed
    // in the edge rows, a few of the view's.
    int32_t changed = 0;
    for (int32_t x = 0; x < before.width; ++x)
        for (int32_t y : { 0, before.height - 1 })
            if (!ignored[static_cast<size_t>(x)] && before.at(x, y) != after.at(x, y)) {
                // Marking the column at its first change keeps it from being counted again for the
                // other edge row.
                ignored[static_cast<size_t>(x)] = 1;
                ++changed;
            }
    // At a width of 800, up to 200 changed columns may be left out for the second attempt; more
    // than that end the search.
    if (changed == 0 || changed * 4 > before.width)
        return std::nullopt;
    return scrolledOutside(before, after, rowCount, ignored);
}

void GetPicturePixels(PixelArray& pixels, HBITMAP bitmap)
{
    const ModCapture::WindowDC screen(0, platform::desktop::GetDC(0));
    pixels = PixelArray {};
    BITMAPINFO info {};
    // Without a buffer and with a bit count of 0, GetDIBits only fills in the header, which gives
    // the bitmap's size.
    GetDIBits(screen.get(), bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS);
    const LONG width = info.bmiHeader.biWidth, height = std::abs(info.bmiHeader.biHeight);
    if (width > 0 && height > 0) {
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        pixels.resize(width, height);
        // A negative height asks for rows top down. It is set after resize, which needs the
        // positive value.
        info.bmiHeader.biHeight = -height;
        GetDIBits(
            screen.get(), bitmap, 0, static_cast<UINT>(height), pixels.words.data(), &info, DIB_RGB_COLORS);
    }
}

void GetRowSignatures(std::vector<uint32_t>& signatures, const PixelArray& pixels)
{
    signatures.assign(static_cast<size_t>(pixels.height), 0);
    for (int32_t y = 0; y < pixels.height; ++y) {
        uint32_t h = 0xEDB88320;
        for (int32_t x = 0; x < pixels.width; ++x) {
            const uint32_t negated = 0u - static_cast<uint32_t>(pixels.at(x, y));
            // Mixing h with its own shift cancels out after 32 steps. A run of 32 equal pixels
            // therefore changes at most the lowest bit of h, and 64 of them bring back the start
            // value, so equal signatures alone do not prove equal rows.
            h = ShiftRight1(h) ^ negated ^ h;
        }
        signatures[static_cast<size_t>(y)] = h;
    }
}

bool IsPictureUniform(const platform::ole::Picture& picture)
{
    if (!picture)
        return false;
    const std::vector<uint32_t> rows = signaturesOf(pixelsOf(picture->Handle()));
    if (rows.size() < 2)
        return false;
    uint32_t reference = rows[1];
    // In a picture of 4 rows only rows 1 and 2 are looked at. With exactly two rows there is
    // nothing to compare and the result is true.
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        if (rows[i] != reference)
            return false;
        reference = rows[i];
    }
    return true;
}

int32_t FindPictureOverlap(const platform::forms::PictureBoxSurface& boxA,
    const platform::forms::PictureBoxSurface& boxB, int32_t& startRow, int32_t rowCount)
{
    const PixelArray pixelsA = pixelsOf(shownBitmap(boxA));
    const PixelArray pixelsB = pixelsOf(shownBitmap(boxB));
    return overlapOf(
        signaturesOf(pixelsA), signaturesOf(pixelsB), startRow, rowCount, [&](int64_t aRow, int32_t bRow) {
            // Both rows are read with A's width, so the widths must be known to be equal before
            // any word is touched.
            return pixelsA.width == pixelsB.width
                && sameWords(&pixelsA.words[static_cast<size_t>(aRow) * pixelsA.width],
                    &pixelsB.words[static_cast<size_t>(bRow) * pixelsB.width], pixelsA.width);
        });
}

void OverlapSearch::Read(const platform::forms::PictureBoxSurface& canvas)
{
    canvas_ = signaturesOf(pixelsOf(shownBitmap(canvas)));
}

void OverlapSearch::readShot(const platform::forms::PictureBoxSurface& shot)
{
    shot_ = pixelsOf(shownBitmap(shot));
    shotRows_ = signaturesOf(shot_);
}

// Works on pixels alone and leaves canvas_ as it is. The shot is read before anything can fail, so
// shot_ and shotRows_ describe it even when there is no result.
std::optional<OverlapSearch::Continuation> OverlapSearch::FindScrolled(
    const platform::forms::PictureBoxSurface& canvas, const platform::forms::PictureBoxSurface& shot,
    const platform::forms::PictureBoxSurface& earlier, int32_t at, int32_t rowCount)
{
    readShot(shot);
    PixelArray before;
    if (platform::ole::hasPicture(earlier.Picture()))
        before = pixelsOf(shownBitmap(earlier));
    else {
        before = pixelsOf(shownBitmap(canvas));
        if (before.width != shot_.width || before.height < shot_.height)
            return std::nullopt;
        // Rows lie top down and without gaps, so cutting the words after shot_.height rows leaves
        // exactly the canvas's top part, in the size FindScrolledRows demands.
        before.height = shot_.height;
        before.words.resize(static_cast<size_t>(before.width) * static_cast<size_t>(before.height));
    }
    const std::optional<ScrolledView> view = FindScrolledRows(before, shot_, rowCount);
    if (!view)
        return std::nullopt;
    // With the earlier shot at canvas row 200, a scroll of 30 and 12 fixed rows this gives row 230
    // and fixedTop 12: the shot's row 12 belongs at canvas row 242.
    return Continuation { at + view->rows, view->fixedTop };
}

int32_t OverlapSearch::Find(const platform::forms::PictureBoxSurface& canvas,
    const platform::forms::PictureBoxSurface& shot, int32_t& startRow, int32_t rowCount)
{
    readShot(shot);
    // The canvas's rows are read one by one, as candidates need them.
    const HBITMAP bitmap = shownBitmap(canvas);
    const platform::ole::Picture& picture = canvas.Picture();
    const int32_t width = picture ? picture->pixelWidth() : 0, height = picture ? picture->pixelHeight() : 0;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<int32_t> row(static_cast<size_t>(std::max(width, 0)));
    const ModCapture::WindowDC screen(0, platform::desktop::GetDC(0));
    // The search runs on the kept signatures in canvas_, which must match the canvas's present
    // picture. A row that cannot be read, or that lies past the picture's end, counts as
    // different.
    const int32_t found = overlapOf(canvas_, shotRows_, startRow, rowCount, [&](int64_t aRow, int32_t bRow) {
        if (width != shot_.width || aRow >= height)
            return false;
        const auto scanLine = static_cast<UINT>(height - 1 - aRow);
        return GetDIBits(screen.get(), bitmap, scanLine, 1, row.data(), &info, DIB_RGB_COLORS) == 1
            && sameWords(row.data(), &shot_.words[static_cast<size_t>(bRow) * shot_.width], width);
    });
    return found;
}

void OverlapSearch::Joined(const platform::forms::PictureBoxSurface& canvas, int32_t row, int32_t fromRow)
{
    const platform::ole::Picture& picture = canvas.Picture();
    // Only when the picture ends exactly where the shot does can the signatures be carried on
    // without reading the canvas.
    const bool endsWithShot = picture && row >= 0 && static_cast<size_t>(row) <= canvas_.size()
        && picture->pixelWidth() == shot_.width
        && static_cast<int64_t>(picture->pixelHeight()) == row + static_cast<int64_t>(shotRows_.size());
    if (!endsWithShot) {
        Read(canvas);
        return;
    }
    const size_t kept = std::min(static_cast<size_t>(std::max(fromRow, 0)), shotRows_.size());
    if (static_cast<size_t>(row) + kept > canvas_.size()) {
        Read(canvas);
        return;
    }
    // With row 230, fromRow 12 and a shot of 300 rows, the first 242 signatures stay and the
    // shot's last 288 follow, 530 in all, one for each row of the picture. The check above ensures
    // that resize only shortens, so no made-up zero signatures get in.
    canvas_.resize(static_cast<size_t>(row) + kept);
    canvas_.insert(canvas_.end(), shotRows_.begin() + static_cast<std::ptrdiff_t>(kept), shotRows_.end());
}

} // namespace ModComparePic
