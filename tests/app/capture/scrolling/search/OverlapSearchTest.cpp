/*
 * Checks two forms of the overlap search, the plain FindPictureOverlap and the OverlapSearch that
 * keeps what it read of the canvas, against a third one written here on bare row colours. Canvas
 * and shot exist twice, as pictures in the boxes and as vectors of row colours, and both must
 * change together on a join. OverlapSearch is given the canvas once through Read and afterwards
 * hears of changes through Joined, so each join has to be reported before the next Find.
 */
#include "app/capture/ModComparePic.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/PictureBoxSurface.h"
#include "platform/gdi/Blit.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using platform::forms::PictureBoxSurface;

namespace {

constexpr int kTwips = PictureBoxSurface::kTwipsPerPixel;

// Plain rows of the colours, width pixels wide.
void showRows(PictureBoxSurface& box, int width, const std::vector<uint32_t>& rows)
{
    const auto h = static_cast<int>(rows.size());
    box.Width(width * kTwips);
    box.Height(h * kTwips);
    box.Picture(std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(width, h, [&](int, int y) { return rows[static_cast<size_t>(y)]; }), 0,
        true));
}

// The search as its rules read, on the rows' colours.
int32_t expectedOverlap(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t start)
{
    // A negative start counts as 0. The first row that fits wins, not the best one.
    for (size_t m = static_cast<size_t>(std::max(start, 0)); m < a.size(); ++m) {
        int agreeing = 0;
        bool last = false;
        for (size_t t = 0; t < 20; ++t) {
            // Rows past the canvas's end count as agreeing. On a canvas of 40 rows, m = 39
            // compares one row only and gets the other 19 for nothing.
            last = m + t >= a.size() || (t < b.size() && a[m + t] == b[t]);
            agreeing += last ? 1 : 0;
            if (t == 0 && !last)
                break;
        }
        // The first and the last of the 20 rows must agree, and at most four between them may
        // differ.
        if (last && agreeing >= 16)
            return static_cast<int32_t>(m);
    }
    // Also the answer for a match at row 0, so a caller can't tell the two apart.
    return 0;
}

// Canvases of few row colours and shots cut from them with some rows
// changed: the searches meet near misses, matches past the canvas's end and
// joins at every depth. At 64 pixels every plain row has the same
// signature, whatever its colour.
TEST(OverlapSearch, FindsWhatThePlainSearchFindsAsShotsAreJoined)
{
    platform::desktop::setBackend(std::make_unique<platform::desktop::FakeDesktop>());
    for (unsigned seed = 1; seed <= 16; ++seed) {
        const int width = seed % 2 ? 3 : 64;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << width << " pixels wide");
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const auto colour = [&] { return 0x100u * static_cast<uint32_t>(pick(3)); };

        std::vector<uint32_t> canvasRows(static_cast<size_t>(40 + pick(40)));
        for (uint32_t& row : canvasRows)
            row = colour();
        PictureBoxSurface canvas, shot;
        canvas.BorderStyle(0);
        shot.BorderStyle(0);
        showRows(canvas, width, canvasRows);
        ModComparePic::OverlapSearch search;
        search.Read(canvas);

        int32_t start = 0, lastJoin = 0, joins = 0;
        for (int pass = 0; pass < 60; ++pass) {
            const int height = 20 + pick(20);
            // May lie up to 7 rows past the canvas's end, which gives shots that share no row with
            // it.
            const int from = pick(static_cast<int>(canvasRows.size()) + 8);
            std::vector<uint32_t> shotRows(static_cast<size_t>(height));
            for (int t = 0; t < height; ++t) {
                const size_t row = static_cast<size_t>(from + t);
                shotRows[static_cast<size_t>(t)]
                    = row < canvasRows.size() && pick(12) != 0 ? canvasRows[row] : colour();
            }
            showRows(shot, width, shotRows);
            if (pick(10) == 0)
                start = -pick(5);

            int32_t plainStart = start, cachedStart = start;
            const int32_t plain = ModComparePic::FindPictureOverlap(canvas, shot, plainStart, 20);
            const int32_t cached = search.Find(canvas, shot, cachedStart, 20);
            ASSERT_EQ(plain, expectedOverlap(canvasRows, shotRows, start)) << "pass " << pass;
            ASSERT_EQ(cached, plain) << "pass " << pass;
            ASSERT_EQ(cachedStart, plainStart);
            start = cached;
            // The start has moved on even when nothing is joined. A join never goes above the
            // previous one.
            if (cached < lastJoin || cached == 0)
                continue;
            // The canvas gets its new height before the copy: an overlap at 35 with a shot of 24
            // rows makes 59.
            canvas.Height((cached + height) * static_cast<double>(kTwips));
            platform::gdi::BitBlt(
                canvas.hDC(), 0, cached, width, height, shot.hDC(), 0, 0, platform::gdi::SRCCOPY);
            canvas.CommitImage();
            search.Joined(canvas, cached);
            canvasRows.resize(static_cast<size_t>(cached));
            canvasRows.insert(canvasRows.end(), shotRows.begin(), shotRows.end());
            lastJoin = cached;
            ++joins;
        }
        // Without a join, Joined would have gone untested.
        EXPECT_GT(joins, 0);
    }
}

} // namespace
