// Picture files stay decoded while they stay as they were.
#include "app/canvas/ImageFileCache.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace gp = platform::gdiplus;

namespace {

void writePng(const std::string& path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

float widthOf(gp::GpImage* image)
{
    // Starts at 0, so a call that fails without writing gives a width no test expects.
    float w = 0, h = 0;
    gp::GdipGetImageDimension(image, &w, &h);
    return w;
}

} // namespace

TEST(ImageFileCache, AFileIsDecodedOnceUntilItChangesOnDisk)
{
    // Declared before the cache and therefore destroyed after it: GDI+ images have to be released
    // before GDI+ shuts down.
    gp::GdiplusSession gdiplus;
    capsilo::test::TempDir folder;
    const std::string path = (folder.path() / "shot.png").string();
    writePng(path, 30, 20);
    ImageFileCache cache;
    gp::GpImage* first = cache.image(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(widthOf(first), 30);
    // The same pointer means the file was not decoded a second time.
    EXPECT_EQ(cache.image(path), first) << "kept";

    writePng(path, 45, 20);
    // A rewrite within the clock's grain still shows by its size; make the
    // time differ as well.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    gp::GpImage* second = cache.image(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(widthOf(second), 45) << "read again";

    std::filesystem::remove(path);
    EXPECT_EQ(cache.image(path), nullptr) << "a missing file is no picture";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cache looks.
    std::ofstream(path) << "not a picture";
    EXPECT_EQ(cache.image(path), nullptr);
    // The second call also covers a failure the cache may have remembered.
    EXPECT_EQ(cache.image(path), nullptr) << "and stays none";
}
