/*
 * Tests the owner of a memory DC with a DIB section selected into it, through its scope, reset,
 * moves and failed construction. Raw handle values are kept aside so that they can be queried
 * after the owner has let go. The count of GDI objects is taken before each scenario and compared
 * afterwards, which shows leaks that a dead handle alone would not.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <utility>

using namespace platform::gdi;

namespace {

// A positive height describes a bottom-up section. Fields not set here stay zero, which for the
// compression means plain BI_RGB pixels.
BITMAPINFO info32(int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

// GetObjectType gives 0 for a value that names no object. The answer holds for a freed handle only
// while its value has not been given to a new object, so ask before creating more.
bool alive(HGDIOBJ handle)
{
    return GetObjectType(handle) != 0;
}

} // namespace

TEST(DibSectionDC, TheSectionIsSelectedForItsLifeAndEverythingGoesWithIt)
{
    const size_t before = GdiObjectCount();
    // Declared outside the block so that the handle values outlive the section that owned them.
    HDC dc = 0;
    HBITMAP bitmap = 0;
    {
        const DibSectionDC section(0, info32(4, 3));
        ASSERT_TRUE(section);
        dc = section.dc();
        bitmap = section.bitmap();
        EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_CURRENT_BITMAP), bitmap);
        DIBSECTION ds {};
        // For a DIB section GetObject fills the larger DIBSECTION and returns its size, which
        // tells it from a plain bitmap.
        ASSERT_EQ(GetObject(bitmap, ds), static_cast<int>(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmBits, section.bits());
        EXPECT_EQ(ds.dsBm.bmWidth, 4);
        // One device context and one bitmap.
        EXPECT_EQ(GdiObjectCount(), before + 2);
        // While selected, the section cannot be deleted behind its owner's back.
        EXPECT_FALSE(DeleteObject(bitmap));
    }
    // A section deleted before it was selected out would still be there.
    EXPECT_FALSE(alive(bitmap));
    EXPECT_FALSE(alive(dc));
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST(DibSectionDC, ResetSelectsTheFirstBitmapBackBeforeDeleting)
{
    const size_t before = GdiObjectCount();
    DibSectionDC section(0, info32(2, 2));
    ASSERT_TRUE(section);
    const HBITMAP bitmap = section.bitmap();
    // After reset the object must read as empty through every accessor, not just have freed its
    // handles.
    section.reset();
    EXPECT_FALSE(section);
    EXPECT_EQ(section.dc(), 0u);
    EXPECT_EQ(section.bitmap(), 0u);
    EXPECT_EQ(section.bits(), nullptr);
    EXPECT_FALSE(alive(bitmap));
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST(DibSectionDC, MovingHandsTheHandlesOverAndAssignmentFreesWhatWasThere)
{
    const size_t before = GdiObjectCount();
    DibSectionDC first(0, info32(3, 1));
    ASSERT_TRUE(first);
    const HDC dc = first.dc();
    const HBITMAP bitmap = first.bitmap();
    uint8_t* const bits = first.bits();

    // A move passes on the same handles with the bitmap still selected, so the count stays at two
    // objects and the source is left empty.
    DibSectionDC moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.dc(), 0u);
    EXPECT_EQ(first.bitmap(), 0u);
    EXPECT_EQ(moved.dc(), dc);
    EXPECT_EQ(moved.bitmap(), bitmap);
    EXPECT_EQ(moved.bits(), bits);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_CURRENT_BITMAP), bitmap);
    EXPECT_EQ(GdiObjectCount(), before + 2);

    DibSectionDC other(0, info32(5, 5));
    const HBITMAP otherBitmap = other.bitmap();
    // Just before this there are four objects, two for each owner. The assignment must free the 5
    // by 5 pair before taking over the 3 by 1 pair, which leaves two.
    other = std::move(moved);
    EXPECT_FALSE(alive(otherBitmap)) << "the section it held is freed";
    EXPECT_EQ(other.bitmap(), bitmap);
    EXPECT_FALSE(moved);
    EXPECT_EQ(GdiObjectCount(), before + 2);

    // Assigning an empty object frees the pair just as reset does.
    other = DibSectionDC();
    EXPECT_FALSE(alive(bitmap));
    EXPECT_FALSE(alive(dc));
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST(DibSectionDC, AFailedStepLeavesItEmptyAndNothingBehind)
{
    const size_t before = GdiObjectCount();
    // A live handle of the wrong type, for the last case. It is itself a GDI object, so the loop
    // expects before + 1 rather than before.
    const HGDIOBJ brush = CreateSolidBrush(0);
    struct Case {
        const char* shows;
        HDC compatible;
        BITMAPINFO info;
    } cases[] = {
        { "no pixels", 0, info32(0, 4) },
        { "a depth sections do not have", 0,
            [] {
                BITMAPINFO i = info32(2, 2);
                i.bmiHeader.biBitCount = 7;
                return i;
            }() },
        { "a compatible handle that is no device context", brush, info32(2, 2) },
    };
    // The cases fail for different reasons: a width of 0, a depth of 7 bits, and a brush passed as
    // a device context. Whatever was created before the failure must be gone again by the time the
    // constructor returns.
    for (const Case& c : cases) {
        const DibSectionDC section(c.compatible, c.info);
        EXPECT_FALSE(section) << c.shows;
        EXPECT_EQ(section.dc(), 0u) << c.shows;
        EXPECT_EQ(section.bitmap(), 0u) << c.shows;
        EXPECT_EQ(GdiObjectCount(), before + 1) << c.shows;
    }
    DeleteObject(brush);
    EXPECT_EQ(GdiObjectCount(), before);
}
