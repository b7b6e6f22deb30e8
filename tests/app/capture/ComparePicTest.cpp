/*
 * Checks the picture comparisons that work row by row: row signatures, the uniform test, equality,
 * the overlap search and the search for scrolled rows. The pictures are synthetic, mostly with a
 * distinct colour for each row, so that an expected offset can be read off the row numbers.
 * Depending on what the function under test takes, they go in as raw pixel arrays, as picture
 * objects or inside picture boxes. Each test walks a table of named cases and prints the name when
 * one fails. The fixture installs a fake desktop backend before every test.
 */
#include "app/capture/ModComparePic.h"
#include "app/capture/ModisPicEqual.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/PictureBoxSurface.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using platform::forms::PictureBoxSurface;

namespace {

class ComparePic : public ::testing::Test {
protected:
    // Each test gets a new FakeDesktop, which replaces the one before it. Nothing puts an earlier
    // backend back, so the last one stays installed after the tests.
    void SetUp() override
    {
        platform::desktop::setBackend(std::make_unique<platform::desktop::FakeDesktop>());
    }
};

// Builds a w by h bitmap whose pixel at (x, y) has the colour f(x, y) and wraps it in a shared
// picture object.
platform::ole::Picture pictureOf(int w, int h, const capsilo::test::PixelFunction& f)
{
    return std::make_shared<platform::ole::StdPicture>(capsilo::test::makeBitmap(w, h, f), 0, true);
}

// Rows of one colour each, three pixels wide.
platform::ole::Picture rowsPicture(const std::vector<uint32_t>& rows)
{
    // The lambda refers to the caller's `rows`, so it must have done its work by the time
    // pictureOf returns.
    return pictureOf(
        3, static_cast<int>(rows.size()), [&](int, int y) { return rows[static_cast<size_t>(y)]; });
}

// A null picture is allowed and gives an empty box, which the equality cases use.
std::unique_ptr<PictureBoxSurface> boxShowing(platform::ole::Picture picture)
{
    auto box = std::make_unique<PictureBoxSurface>();
    box->Picture(std::move(picture));
    return box;
}

// A row colour that no row of "A" has.
constexpr uint32_t kOther = 0xABCDEF;

// Distinct row colours, row y of "A" being 0x10000 + y.
std::vector<uint32_t> rowsFrom(int first, int count)
{
    // rowsFrom(7, 30) holds 0x10007 to 0x10024, the same colours as rows 7 to 36 of rowsFrom(0,
    // 60), so a search should place it at row 7.
    std::vector<uint32_t> rows;
    for (int y = first; y < first + count; ++y)
        rows.push_back(0x10000u + static_cast<uint32_t>(y));
    return rows;
}

TEST_F(ComparePic, RowSignaturesFollowTheHashOfTheFormat)
{
    // One and two pixels of the same colour have different signatures, so the row's width counts
    // as well as its colours.
    struct Row {
        const char* shows;
        std::vector<int32_t> words;
        uint32_t signature;
    } rows[] = {
        { "one black pixel", { 0 }, 0x9B64C2B0 },
        { "one white pixel", { 0x00FFFFFF }, 0x6464C2B1 },
        { "two black pixels", { 0, 0 }, 0xD6D6A3E8 },
        { "two white pixels", { 0x00FFFFFF, 0x00FFFFFF }, 0xA956A3E8 },
    };
    for (const Row& row : rows) {
        // A single row as wide as the word list; the words are then replaced as a whole, which
        // keeps width times height equal to their number.
        PixelArray pixels;
        pixels.resize(static_cast<int32_t>(row.words.size()), 1);
        pixels.words = row.words;
        std::vector<uint32_t> signatures;
        ModComparePic::GetRowSignatures(signatures, pixels);
        ASSERT_EQ(signatures.size(), 1u) << row.shows;
        EXPECT_EQ(signatures[0], row.signature) << row.shows;
    }
}

TEST_F(ComparePic, UniformWhenTheInnerRowsAreAlike)
{
    constexpr uint32_t kGrey = 0x808080, kRed = 0xFF0000;
    // Grey, five pixels wide, with one pixel of the stripe colour in column 2 of the given row.
    // Row -1 does not exist and leaves the picture flat.
    const auto stripeAt = [](int height, int stripeRow, uint32_t stripe) {
        return pictureOf(5, height, [=](int x, int y) { return y == stripeRow && x == 2 ? stripe : kGrey; });
    };
    struct Row {
        const char* shows;
        platform::ole::Picture picture;
        // The first and last rows are left out, so of six rows only 1 to 4 decide. Three rows
        // leave a single inner row and two leave none, which counts as uniform, while one row, no
        // bitmap and no picture do not. Words are compared with all 32 bits, the top byte
        // included.
        bool uniform;
    } rows[] = {
        { "three rows whatever they hold", rowsPicture({ 1, 2, 3 }), true },
        { "two rows, nothing compared", rowsPicture({ 1, 2 }), true },
        { "one row", rowsPicture({ 1 }), false },
        { "a stripe in row 1", stripeAt(6, 1, kRed), false },
        { "a stripe in an inner row", stripeAt(6, 3, kRed), false },
        { "a stripe in row 0", stripeAt(6, 0, kRed), true },
        { "a stripe in the last row", stripeAt(6, 5, kRed), true },
        { "only the top byte differs", stripeAt(6, 2, kGrey | 0xFF000000), false },
        { "a flat picture", stripeAt(6, -1, kRed), true },
        { "a picture without bitmap", std::make_shared<platform::ole::StdPicture>(0, 0, true), false },
        { "no picture object", nullptr, false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(ModComparePic::IsPictureUniform(row.picture), row.uniform) << row.shows;
}

TEST_F(ComparePic, PicturesAreEqualOnlyWithTheSameSizeAndWords)
{
    const auto grey = [](int, int) { return 0x808080u; };
    // Differs from grey by the lowest bit of one pixel, so a comparison with any tolerance would
    // miss it.
    const auto onePixelOff = [](int x, int y) { return x == 3 && y == 1 ? 0x808081u : 0x808080u; };
    struct Row {
        const char* shows;
        platform::ole::Picture a, b;
        bool equal;
    } rows[] = {
        { "identical pixels", pictureOf(4, 3, grey), pictureOf(4, 3, grey), true },
        { "one pixel differs", pictureOf(4, 3, grey), pictureOf(4, 3, onePixelOff), false },
        { "wider, the common area alike", pictureOf(4, 3, grey), pictureOf(5, 3, grey), false },
        { "higher, the common area alike", pictureOf(4, 3, grey), pictureOf(4, 4, grey), false },
        { "two empty boxes", nullptr, nullptr, true },
        { "one empty box", pictureOf(4, 3, grey), nullptr, false },
    };
    for (const Row& row : rows) {
        const auto a = boxShowing(row.a), b = boxShowing(row.b);
        EXPECT_EQ(ModisPicEqual::IsPicEqual(*a, *b), row.equal) << row.shows;
    }
}

TEST_F(ComparePic, OverlapSearchFindsTheFirstRowThatContinuesThePicture)
{
    // B = A's rows from 7 on, with the rows at the given offsets replaced.
    const auto shiftedWithChanges = [](std::vector<int> changed) {
        std::vector<uint32_t> rows = rowsFrom(7, 30);
        // Adding t keeps the replaced rows different from one another as well as from A.
        for (int t : changed)
            rows[static_cast<size_t>(t)] = kOther + static_cast<uint32_t>(t);
        return rows;
    };
    // The colours repeat every 25 rows, so a B that starts at row 4 also fits in full at row 29.
    // The search has to return the earlier one.
    std::vector<uint32_t> periodic;
    for (int y = 0; y < 60; ++y)
        periodic.push_back(0x20000u + static_cast<uint32_t>(y % 25));
    struct Row {
        const char* shows;
        std::vector<uint32_t> a, b;
        int32_t start, rowCount, found;
        // Set only where the call changes its start argument, as when -5 becomes 0; otherwise the
        // start must come back as it went in.
        std::optional<int32_t> startAfter = std::nullopt;
    } rows[] = {
        { "a picture with itself: 0, as for no match", rowsFrom(0, 60), rowsFrom(0, 60), 0, 20, 0 },
        { "B shifted up by 7", rowsFrom(0, 60), rowsFrom(7, 30), 0, 20, 7 },
        { "a negative start searches from 0", rowsFrom(0, 60), rowsFrom(7, 30), -5, 20, 7, 0 },
        { "a start past the match finds nothing", rowsFrom(0, 60), rowsFrom(7, 30), 8, 20, 0 },
        { "16 of 20 with first and last", rowsFrom(0, 60), shiftedWithChanges({ 3, 6, 9, 12 }), 0, 20, 7 },
        { "15 of 20 with first and last", rowsFrom(0, 60), shiftedWithChanges({ 3, 6, 9, 12, 15 }), 0, 20,
            0 },
        { "16 of 20 but row 19 differs", rowsFrom(0, 60), shiftedWithChanges({ 3, 6, 9, 19 }), 0, 20, 0 },
        { "phantom rows carry a match near A's bottom", rowsFrom(0, 40),
            [] {
                // Only ten rows of A remain from row 30 on. B's other rows lie opposite rows past
                // A's end, and those count as matches, so all 20 agree.
                std::vector<uint32_t> rows = rowsFrom(30, 10);
                rows.resize(30, kOther);
                return rows;
            }(),
            0, 20, 30 },
        { "phantom rows and 5 existing ones reach only 15", rowsFrom(0, 40),
            [] {
                // Five of the ten real rows are spoilt; the other five and the ten phantom ones
                // make 15, one short of the 16 that a count of 20 requires.
                std::vector<uint32_t> rows = rowsFrom(30, 10);
                for (size_t t = 1; t <= 5; ++t)
                    rows[t] = kOther + static_cast<uint32_t>(t);
                rows.resize(30, kOther);
                return rows;
            }(),
            0, 20, 0 },
        { "the first of two matches wins", periodic,
            [&] { return std::vector(periodic.begin() + 4, periodic.end()); }(), 0, 20, 4 },
        { "no rows to compare accepts nothing", rowsFrom(0, 60), rowsFrom(7, 30), 0, 0, 0 },
    };
    for (const Row& row : rows) {
        const auto a = boxShowing(rowsPicture(row.a)), b = boxShowing(rowsPicture(row.b));
        // A copy, because the call takes the start by reference and may rewrite it.
        int32_t start = row.start;
        EXPECT_EQ(ModComparePic::FindPictureOverlap(*a, *b, start, row.rowCount), row.found) << row.shows;
        EXPECT_EQ(start, row.startAfter.value_or(row.start)) << row.shows;
    }
}

// A view of a document of distinct rows: `border` rows of one colour at
// the top and the bottom, and a scroll bar `bar` pixels wide at the left
// edge whose thumb stands at `thumb`.
PixelArray viewAt(int top, int border, int bar, int thumb)
{
    constexpr int kWidth = 40, kHeight = 100;
    PixelArray view;
    // 40 by 100 pixels. The colour of a content row depends on its place in the document, top + y,
    // so row y of a view at 12 equals row y + 12 of a view at 0.
    view.resize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            int32_t word = 0x202020;
            // The bar is tested before the borders, so it runs the full height and its thumb can
            // cover border rows.
            if (x < bar)
                word = y >= thumb && y < thumb + 30 ? 0x808080 : 0xC0C0C0;
            else if (y >= border && y < kHeight - border)
                word = static_cast<int32_t>(0x10000 * (top + y) + (x * 7 + (top + y) * 3) % 5);
            view.words[static_cast<size_t>(y) * kWidth + x] = word;
        }
    return view;
}

TEST_F(ComparePic, TheScrolledRowsAreFoundBesideFixedRowsAndColumns)
{
    struct Row {
        const char* shows;
        PixelArray before, after;
        std::optional<int32_t> rows;
        int32_t fixedTop, fixedBottom;
    };
    // In the scroll bar case the rows move by 9 and the thumb by 4, so the bar's columns must not
    // decide the result; the border rows still count as fixed although the thumb changes their bar
    // pixels. Unmoved views give no result rather than 0. Views at 0 and 90 still share document
    // rows 90 to 99, but these ten are not enough for a search called with 20.
    const Row rows[] = {
        { "plain rows", viewAt(0, 0, 0, 0), viewAt(12, 0, 0, 0), 12, 0, 0 },
        { "borders above and below stay", viewAt(0, 3, 0, 0), viewAt(30, 3, 0, 0), 30, 3, 3 },
        { "a scroll bar's thumb moves at its own pace", viewAt(0, 2, 6, 0), viewAt(9, 2, 6, 4), 9, 2, 2 },
        { "nothing moved", viewAt(5, 2, 6, 3), viewAt(5, 2, 6, 3), std::nullopt, 0, 0 },
        { "no rows in common", viewAt(0, 0, 0, 0), viewAt(90, 0, 0, 0), std::nullopt, 0, 0 },
        { "shots of two sizes", viewAt(0, 0, 0, 0), PixelArray {}, std::nullopt, 0, 0 },
    };
    for (const Row& row : rows) {
        const std::optional<ModComparePic::ScrolledView> found
            = ModComparePic::FindScrolledRows(row.before, row.after, 20);
        // Fatal on a mismatch, since the checks below read both optionals.
        ASSERT_EQ(found.has_value(), row.rows.has_value()) << row.shows;
        if (found) {
            EXPECT_EQ(found->rows, *row.rows) << row.shows;
            EXPECT_EQ(found->fixedTop, row.fixedTop) << row.shows;
            EXPECT_EQ(found->fixedBottom, row.fixedBottom) << row.shows;
        }
    }
}

} // namespace
