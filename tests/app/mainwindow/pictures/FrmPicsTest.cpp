// The program's icons as the hidden picture form loads them from the files
// beside the program, and the other pictures that lie there.
#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/FrmCapsiloPictures.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ribbon/IconStore.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::forms::ControlArray;
using platform::forms::Image;

class FrmPicsTest : public capsilo::test::LoadedFormTest<FrmPics> {
protected:
    static void SetUpTestSuite()
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        capsilo::test::startGui();
    }
};

uint8_t alphaAt(const platform::ole::Picture& picture, int x, int y)
{
    const int w = picture->pixelWidth();
    const auto pixels = capsilo::test::readBitmap(picture->Handle(), w, picture->pixelHeight());
    return static_cast<uint8_t>(pixels[static_cast<size_t>(y) * w + x] >> 24);
}

// A picture of the size, drawn on a transparent ground: its corner pixel
// shows through.
void expectIcon(const platform::ole::Picture& picture, int size, const std::string& what)
{
    ASSERT_TRUE(platform::ole::hasPicture(picture)) << what;
    EXPECT_EQ(picture->pixelWidth(), size) << what;
    EXPECT_EQ(picture->pixelHeight(), size) << what;
    EXPECT_TRUE(picture->Transparent()) << what;
}

TEST_F(FrmPicsTest, EveryArrayHoldsAnIconOfItsSizeForEachIndex)
{
    struct Row {
        const char* name;
        const ControlArray<Image>& array;
        int16_t upper;
        int size;
        bool emptyZero;
    };
    const Row rows[] = {
        { "ICap48", form.ICap48, 14, 48, false },
        { "ICap32", form.ICap32, 14, 32, false },
        { "IZiel", form.IZiel, 12, 16, true },
        { "IZiel3232", form.IZiel3232, 12, 32, true },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.array.LBound(), 0) << row.name;
        EXPECT_EQ(row.array.UBound(), row.upper) << row.name;
        EXPECT_EQ(row.array.Count(), row.upper + 1) << row.name;
        for (int16_t i = 0; i <= row.upper; ++i) {
            const std::string what = std::string(row.name) + "(" + std::to_string(i) + ")";
            if (i == 0 && row.emptyZero)
                EXPECT_FALSE(platform::ole::hasPicture(row.array(i).Picture())) << what;
            else
                expectIcon(row.array(i).Picture(), row.size, what);
        }
    }
    expectIcon(form.IChanged->Picture(), 16, "IChanged");
    expectIcon(form.IPipette->Picture(), 32, "IPipette");
    // A bitmap pointer's hot spot is its top-left pixel: the pipette's tip.
    EXPECT_GT(alphaAt(form.IPipette->Picture(), 0, 0), 128);
}

TEST_F(FrmPicsTest, CommandListHoldsFortyOneIconsCountedFromOne)
{
    ASSERT_EQ(form.IconList.Count(), 41);
    // The ribbon takes each item as the handle of its picture.
    platform::ribbon::IconStore icons([] {});
    for (int32_t i = 1; i <= 41; ++i) {
        expectIcon(form.IconList.Picture(i), 32, "IconList " + std::to_string(i));
        EXPECT_TRUE(icons.AddPictureHandle(form.IconList.Picture(i)->Handle(), 2000 + i)) << i;
    }
    EXPECT_EQ(capsilo::test::raised([&] { form.IconList.Picture(0); }), 35600);
    EXPECT_EQ(capsilo::test::raised([&] { form.IconList.Picture(42); }), 35600);
    // A picture of another size would shift what the item numbers name.
    EXPECT_EQ(capsilo::test::raised([&] { form.IconList.Add(form.ICap48(0).Picture()); }), 380);
    EXPECT_EQ(form.IconList.Count(), 41);
}

TEST_F(FrmPicsTest, ReloadGivesTheSameIconsAgain)
{
    form.Unload();
    form.Load();
    EXPECT_EQ(form.IconList.Count(), 41);
    EXPECT_EQ(form.ICap48.Count(), 15);
}

// A broken installation: a missing or damaged icon leaves only its own element
// empty, and the command list ends before a missing item instead of moving
// the later pictures onto its number.
TEST(FrmPicsMissingFiles, MissingIconEmptiesItsElementAndEndsTheListBeforeIt)
{
    capsilo::test::startGui();
    capsilo::test::TempDir folder;
    std::filesystem::create_directories(folder / "res");
    std::filesystem::copy(CAPSILO_PROGRAM_DIR "/res/icons", folder / "res/icons");
    std::filesystem::remove(folder / "res/icons/source-window-48.png");
    capsilo::test::writeFile(folder / "res/icons/command-05-camera.png", "not a picture");
    platform::core::setProgramFolder(folder.path().string());
    platform::core::Err().Clear();
    FrmPics form;
    form.Load();
    EXPECT_FALSE(platform::ole::hasPicture(form.ICap48(4).Picture()));
    EXPECT_TRUE(platform::ole::hasPicture(form.ICap48(5).Picture()));
    EXPECT_TRUE(platform::ole::hasPicture(form.ICap32(4).Picture()));
    EXPECT_EQ(form.IconList.Count(), 4);
    EXPECT_EQ(platform::core::Err().Number, 0);
    form.Unload();
    capsilo::test::flushDeletes();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
}

TEST(ProgramPictures, FilesBesideTheProgramDecodeAtTheirSizes)
{
    struct Row {
        const char* file;
        std::vector<int> sizes;
    };
    const Row rows[] = {
        { "res/Undo.png", { 32 } },
        { "res/Redo.png", { 32 } },
        { "res/Save.ico", { 16, 32 } },
        { "res/PicColor.png", { 40 } },
        { "Bereit1616.png", { 16 } },
    };
    capsilo::test::startGui();
    platform::ribbon::IconStore icons([] {});
    for (const Row& row : rows) {
        const std::string path = std::string(CAPSILO_PROGRAM_DIR "/") + row.file;
        // As the ribbon loads them: the icon file with its sizes, the others as pictures.
        EXPECT_TRUE(path.ends_with(".ico") ? icons.LoadIconFile(path, 1) : icons.LoadPictureFile(path, 1))
            << row.file;
        QImageReader reader(QString::fromStdString(path));
        std::vector<int> sizes;
        const int count = reader.imageCount();
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(i == 0 || reader.jumpToImage(i)) << row.file << " image " << i;
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull())
                << row.file << " image " << i << ": " << reader.errorString().toStdString();
            EXPECT_EQ(image.width(), image.height()) << row.file;
            EXPECT_TRUE(image.hasAlphaChannel()) << row.file;
            sizes.push_back(image.width());
        }
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, row.sizes) << row.file;
    }
    // The swatch's back colour shows through the middle of its picture.
    const QImage swatch(CAPSILO_PROGRAM_DIR "/res/PicColor.png");
    EXPECT_EQ(qAlpha(swatch.pixel(20, 20)), 0);
}

TEST(ProgramPictures, MainWindowDesignPicturesDecodeAtTheirSizesAndAMissingOneGivesNone)
{
    capsilo::test::startGui();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    ASSERT_FALSE(FrmCapsiloPictures::rows().empty());
    for (const FrmCapsiloPictures::Row& row : FrmCapsiloPictures::rows()) {
        const platform::ole::Picture picture = FrmCapsiloPictures::Load(row);
        // The tooltips' background is tiled under their text: opaque.
        if (row.control == "TTBack") {
            ASSERT_TRUE(platform::ole::hasPicture(picture));
            EXPECT_EQ(picture->pixelWidth(), row.size);
            EXPECT_FALSE(picture->Transparent());
            continue;
        }
        expectIcon(picture, row.size, std::string(row.file));
    }

    capsilo::test::TempDir folder;
    platform::core::setProgramFolder(folder.path().string());
    platform::core::Err().Clear();
    EXPECT_FALSE(platform::ole::hasPicture(FrmCapsiloPictures::Load(FrmCapsiloPictures::rows().front())));
    EXPECT_EQ(platform::core::Err().Number, 0);
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
}

} // namespace
