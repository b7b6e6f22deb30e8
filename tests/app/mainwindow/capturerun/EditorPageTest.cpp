// A capture sent to the editor shows on the editor page's real canvas,
// through the profile's editor target and through command 1066.
#include "CaptureRunFixture.h"

#include "app/canvas/MorvDraw.h"
#include "app/profiles/run/ModOutput.h"
#include "platform/forms/PictureBox.h"
#include "platform/ole/StdPicture.h"
#include "platform/ribbon/RibbonControls.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QWidget>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Red in the top-left quarter, blue elsewhere.
uint32_t shot(int x, int y)
{
    // Opaque pixels with red above blue in the number. Only one quarter is red, so a picture that
    // is flipped, turned or has its colour channels swapped shows the wrong colour at some test
    // point.
    return x < 20 && y < 15 ? 0xFFFF0000u : 0xFF0000FFu;
}

class EditorPageTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        // The source of every capture in these tests, 40 by 30 pixels, so the red quarter ends at
        // x 20 and y 15.
        main.CapturedPic->Picture(
            std::make_shared<platform::ole::StdPicture>(capsilo::test::makeBitmap(40, 30, shot), 0, true));
        run.useWriters(writers);
        // Both tests expect the file name tmp0.jpg, so files left by an earlier run must not be
        // there. A folder that does not exist is no error for remove_all.
        fs::remove_all(settings.DataFolder + "/temp");
        settings.ShowActionBoard = 0;
        settings.CopyAllwaysToClipboard = false;
        // Every other target and follow-up step is switched off, which leaves ToEditor below as
        // the only place the capture goes.
        for (auto flag : { &clsMakro::ToFile, &clsMakro::ToExcel, &clsMakro::ToMindmanager, &clsMakro::ToWord,
                 &clsMakro::ToPowerpoint, &clsMakro::ToClipboard, &clsMakro::ToAnwendung, &clsMakro::ToEmail,
                 &clsMakro::ToPDF, &clsMakro::ToFTP, &clsMakro::ShowSave, &clsMakro::ToPrinter,
                 &clsMakro::OpenExplorer, &clsMakro::ShowTray })
            current.*flag = 0;
        current.ShowWindow = 0;
        current.ToEditor = 1;
        main.Show();
    }
    MorvDraw& canvas() { return dynamic_cast<MorvDraw&>(*main.Draw); }
    // The editor page as it shows, the canvas's picture box grabbed.
    QImage shownCanvas()
    {
        main.ShowEditorView();
        return canvas().DrawControl->widget()->grab().toImage();
    }
    // The shown colour is the capture's, through its JPEG file.
    static void expectShot(const QImage& shown, int x, int y)
    {
        // JPEG does not keep colours exactly, so the strong channel only has to be above 200 and
        // the other two below 60.
        const QRgb p = shown.pixel(x, y);
        const bool red = (shot(x, y) & 0xFF0000) != 0;
        EXPECT_GT(red ? qRed(p) : qBlue(p), 200) << x << "," << y;
        EXPECT_LT(red ? qBlue(p) : qRed(p), 60) << x << "," << y;
        EXPECT_LT(qGreen(p), 60) << x << "," << y;
    }

    CaptureRunHost& run = main.Output.Run;
    WritersState writers { makros, main };
    capsilo::test::TempDir folder;
};

} // namespace

TEST_F(EditorPageTest, ACaptureThroughTheEditorTargetShowsOnTheEditorPage)
{
    std::string name = "Shot1";
    // The name is passed as a variable of its own, the folder with a closing slash.
    ModOutput::DeliverCapture(run, folder.path().string() + "/", name);
    ASSERT_EQ(canvas().ObjectQty(), 1);
    const ObjectRecord& image = canvas().objects()[0];
    EXPECT_EQ(image.ObjectType, KindImage);
    EXPECT_EQ(image.Filename, settings.DataFolder + "/temp/tmp0.jpg");
    EXPECT_EQ(image.Width, 40) << "the capture's own size";
    EXPECT_EQ(image.Height, 30);

    const QImage shown = shownCanvas();
    EXPECT_TRUE(main.Tab1(1).Visible());
    EXPECT_TRUE(canvas().DrawControl->widget()->isVisibleTo(main.Tab1(1).widget())) << "on the editor page";
    // One point in each quarter, and only 5, 5 is red. They keep well away from the borders at x
    // 20 and y 15, where JPEG blurs the two colours into each other.
    for (const auto& [x, y] :
        { std::pair { 5, 5 }, std::pair { 33, 25 }, std::pair { 8, 24 }, std::pair { 32, 6 } })
        expectShot(shown, x, y);
    EXPECT_EQ(shown.size(), QSize(40, 30)) << "the canvas fits the capture";
}

TEST_F(EditorPageTest, TheLastCaptureGoesToTheEditorPageByCommand1066)
{
    platform::ribbon::RibbonControl command(platform::ribbon::xtpControlButton, 1066, "", nullptr);
    // The same result by the other way: the command uses the picture already in CapturedPic, and
    // no DeliverCapture call is made by the test.
    main.ExecuteMainCommand(command);
    ASSERT_EQ(canvas().ObjectQty(), 1);
    EXPECT_EQ(canvas().objects()[0].Filename, settings.DataFolder + "/temp/tmp0.jpg");
    const QImage shown = shownCanvas();
    for (const auto& [x, y] : { std::pair { 5, 5 }, std::pair { 33, 25 } })
        expectShot(shown, x, y);
}
