/*
 * Follows a capture dragged out of the main window as a file. A press on the drag panel writes the
 * buffer to the data folder and offers the path, while a marker trails the cursor until the button
 * is up. ModDragOut works on a host and its State: the press sets DStart, the drag-state step
 * activates the marker and later ends the drag, and the mouse step moves the marker in between.
 * The host, marker and board here record what they are asked. The pipette shares the keyboard tick
 * with the drag-state step.
 */
#include "CaptureRunFixture.h"
#include "app/browser/ActionBoardStandIn.h"

#include "app/profiles/run/ModDragOut.h"
#include "app/profiles/run/ModPipette.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/OLEDrag.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/gdi/Regions.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/GdiPictures.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The marker's calls, places in twips.
class RecordedMarker : public DragMarker {
public:
    // Places are cut to whole twips for the log, so 2257.5 is recorded as 2257.
    void Open(double left, double top) override
    {
        open = true;
        calls.push_back("Open " + std::to_string(int(left)) + " " + std::to_string(int(top)));
    }
    void Paint(const platform::ole::Picture&) override { calls.push_back("Paint"); }
    void Move(double left, double top) override
    {
        calls.push_back("Move " + std::to_string(int(left)) + " " + std::to_string(int(top)));
    }
    void Close() override
    {
        // Only the closing of an open marker is logged, so a repeated Close leaves no trace in
        // calls.
        if (open)
            calls.push_back("Close");
        open = false;
    }
    bool Exists() const override { return open; }

    bool open = false;
    std::vector<std::string> calls;
};

// The main window's drag-out with the platform's drag loop left out: the
// data and effects the start leaves are kept, and the problem report is
// recorded.
class RecordingDragOut : public FrmCapsiloDragOut {
public:
    using FrmCapsiloDragOut::FrmCapsiloDragOut;
    void DragPicDrag(const StartDrag& start, const CompleteDrag& complete) override
    {
        // Each drag starts with empty data and both effects, so what is found afterwards was left
        // by this start. A start that gives up shows as no data and copy plus move.
        data = {};
        effects = platform::forms::vbDropEffectCopy | platform::forms::vbDropEffectMove;
        start(data, effects);
        ++drags;
        // Completion follows at once with the effects the start left, so both callbacks have run
        // when press returns.
        complete(effects);
    }
    void ReportFailure(const platform::core::VbError& failure, const std::string& handler, long) override
    {
        // Handler and number are joined, as in "PicDrag_OLEStartDrag 75", so a test can compare
        // both in one string.
        failures.push_back(handler + " " + std::to_string(failure.number()));
    }

    platform::ui::DataObject data;
    int32_t effects = 0;
    int drags = 0;
    std::vector<std::string> failures;
};

// Reads up to n bytes in binary mode and cuts the result to what was read, so a short or missing
// file gives a shorter or empty string and not one filled up with zeros.
std::string head(const std::string& path, size_t n)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

} // namespace

// The main window after its load with a 20 x 10 capture in its buffer; the
// drag-out works through a recording host, the marker is recorded.
class DragOutTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        // The window is loaded only after the base has set the desktop and the program folder, and
        // the buffer, name and format are filled after the load.
        CaptureRunTest::SetUp();
        main.Load();
        main.CapturedPic->Picture(std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(20, 10, [](int, int) { return 0xFF2040C0u; }), 0, true));
        host.MarkerWindow = &marker;
        main.Output.DragIt = &board;
        // The board gets the address of the flag in the host's State, so both sides work with the
        // same value.
        board.DragActionboard = &host.State.DragActionboard;
        current.PDFShow = 0;
        main.TFileName1->Text("Shot");
        main.CoFormat->ListIndex(0);
        main.CoQuality->ListIndex(89);
        // Those were a user's choices; the tests start from a saved profile.
        current.IsChanged = false;
        // The folder starts empty in each test, since the tests judge by which files exist in it.
        fs::remove_all(settings.DataFolder);
        fs::create_directories(settings.DataFolder);
    }

    void press(int16_t button) { ModDragOut::DragPanel_MouseDown(host, host.State, button); }
    std::string inData(const std::string& name) const { return settings.DataFolder + "/" + name; }

    RecordingDragOut host { main, errorWindow };
    RecordedMarker marker;
    RecordedActionBoard board;
};

TEST_F(DragOutTest, ALeftPressWritesTheCaptureInTheChosenFormatAndOffersOnlyThatFileForCopy)
{
    struct Case {
        int16_t format;
        const char* file;
        std::string magic;
    };
    // The last column holds the first bytes that mark each format, so a file with the right
    // extension but the content of another format fails.
    const Case cases[] = {
        { 0, "Shot.jpg", "\xFF\xD8" },
        { 1, "Shot.bmp", "BM" },
        { 2, "Shot.png", "\x89PNG" },
        { 3, "Shot.gif", "GIF8" },
        { 4, "Shot.tif", "II*" },
        { 5, "Shot.pdf", "%PDF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = inData(c.file);
        // A file already there is replaced without a question.
        std::ofstream(path) << "old";
        main.CoFormat->ListIndex(c.format);
        press(1);
        // &c - cases is the index of the row, so each press must give exactly one drag: 1 after
        // the first row and 6 after the last.
        EXPECT_EQ(host.drags, 1 + (&c - cases));
        EXPECT_TRUE(host.data.GetFormat(platform::ui::CF_HDROP));
        EXPECT_EQ(host.data.Files(), std::vector<std::string> { path });
        // The start takes away the move effect that DragPicDrag had allowed, so a target can copy
        // the file but is not offered to move it.
        EXPECT_EQ(host.effects, platform::forms::vbDropEffectCopy);
        EXPECT_EQ(head(path, c.magic.size()), c.magic);
        EXPECT_TRUE(messages.empty()) << "no overwrite question";
    }
    EXPECT_TRUE(host.failures.empty());
    // The PDF has to be written under the very path that is offered, with no second extension.
    EXPECT_FALSE(fs::exists(inData("Shot.pdf.pdf")));
}

TEST_F(DragOutTest, TheNameIsUsedAsTypedAndNoFormatOffersAnEmptyFileList)
{
    main.TFileName1->Text("a.jpg");
    press(1);
    EXPECT_EQ(host.data.Files(), std::vector<std::string> { inData("a.jpg.jpg") }) << "the extension twice";

    // With no format selected the drag still begins and declares a file list, but there is no file
    // to put into it.
    main.CoFormat->ListIndex(-1);
    press(1);
    EXPECT_TRUE(host.data.GetFormat(platform::ui::CF_HDROP)) << "the file list is declared";
    EXPECT_TRUE(host.data.Files().empty());
    EXPECT_EQ(host.effects, platform::forms::vbDropEffectCopy);
}

TEST_F(DragOutTest, AnEmptyNameOrAnEmptyBufferStartsNothingAndTheRightButtonShowsPopDrag)
{
    // The two empty cases stop at different points. An empty name ends the press before a drag, so
    // drags stays 0; an empty buffer is noticed only in the start callback, so drags becomes 1
    // while data and effects stay as DragPicDrag set them.
    main.TFileName1->Text("");
    press(1);
    EXPECT_EQ(host.drags, 0);
    EXPECT_FALSE(host.State.DStart);
    EXPECT_TRUE(marker.calls.empty());

    int popups = 0;
    host.PopDrag = [&] { ++popups; };
    press(2);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(host.drags, 0);

    main.TFileName1->Text("Shot");
    main.CapturedPic->Picture(nullptr);
    press(1);
    EXPECT_EQ(host.drags, 1);
    EXPECT_FALSE(host.data.GetFormat(platform::ui::CF_HDROP)) << "the data stays empty";
    EXPECT_EQ(host.effects, platform::forms::vbDropEffectCopy | platform::forms::vbDropEffectMove);
    EXPECT_FALSE(fs::exists(inData("Shot.jpg")));
    EXPECT_TRUE(marker.calls.empty());
}

TEST_F(DragOutTest, AFailedWriteGoesToTheProblemReportAndAFolderAtThePathIsKept)
{
    for (int16_t format : { 0, 2 }) {
        SCOPED_TRACE(format);
        main.CoFormat->ListIndex(format);
        const std::string folder = inData(format == 0 ? "Shot.jpg" : "Shot.png");
        // A folder with the file's name blocks the path. The start fails before it offers
        // anything, and the failure arrives at ReportFailure instead of leaving the press.
        fs::create_directory(folder);
        press(1);
        EXPECT_TRUE(fs::is_directory(folder)) << "an empty folder is not deleted either";
        EXPECT_TRUE(host.data.Files().empty());
        EXPECT_EQ(host.failures.back(), "PicDrag_OLEStartDrag 75");
    }

    // The writer's own failure: the data folder is gone.
    fs::remove_all(settings.DataFolder);
    // Emptied so that the count of one below means this failure alone.
    host.failures.clear();
    main.CoFormat->ListIndex(1);
    press(1);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_TRUE(host.data.Files().empty());
    EXPECT_EQ(board.calls, std::vector<std::string> {}) << "the main window is shown after the drag";
}

TEST_F(DragOutTest, WithTheActionBoardOptionTheBoardIsCreatedHiddenNamesTheFileAndShowsAfterwards)
{
    settings.ShowActionBoard = 1;
    main.CoFormat->ListIndex(2);
    press(1);
    EXPECT_TRUE(host.State.DragActionboard);
    // With the board in use, name and format no longer come from the main window: Shot and the PNG
    // entry are set there, yet the file is Screenshot.jpg.
    EXPECT_EQ(host.data.Files(), std::vector<std::string> { inData("Screenshot.jpg") });
    EXPECT_EQ(board.calls, (std::vector<std::string> { "FrmDragIt.Hide", "FrmDragIt.Show" }));

    // The board's own panel takes no name test: an empty name is the
    // extension alone.
    board.Filename = "";
    ModDragOut::ActionBoard_MouseDown(host, host.State, 1);
    EXPECT_EQ(host.data.Files(), std::vector<std::string> { inData(".jpg") });
}

TEST_F(DragOutTest, TheMarkerStartsCentredOnTheCursorFollowsItWhileTheButtonIsDownAndEndsOnRelease)
{
    const auto follow = [&] { ModDragOut::tMousePos_Timer(host, host.State); };
    const auto dragState = [&] { ModDragOut::DragStateStep(host, host.State); };
    desktop->setPointer({ 200, 100 });
    follow();
    // The drag-state step asks the desktop whether the button is down, so the key has to be set
    // besides calling the handler.
    desktop->setKeyDown(1, true);
    press(1);
    // 200 x 15 - 1485 / 2, 100 x 15 - 1230 / 2
    EXPECT_EQ(marker.calls, (std::vector<std::string> { "Open 2257 885", "Paint" }));
    EXPECT_TRUE(host.State.DStart);

    follow();
    EXPECT_EQ(marker.calls.size(), 2u) << "it stands still until the drag-state step";
    // The first step with the button down sets DragMarkerActive, and only from then on does the
    // mouse step move the marker.
    dragState();
    EXPECT_TRUE(host.State.DragMarkerActive);
    desktop->setPointer({ 210, 120 });
    follow();
    // 210 x 15 - 742.5 - 2 is 2405.5, logged as 2405, and 120 x 15 - 615 - 2 is 1183.
    EXPECT_EQ(marker.calls.back(), "Move 2405 1183") << "2 twips further up and left";

    desktop->setKeyDown(1, false);
    dragState();
    EXPECT_FALSE(host.State.DStart);
    EXPECT_FALSE(host.State.DragMarkerActive);
    EXPECT_EQ(marker.calls.back(), "Close");
}

TEST(DragMarkerShape, TheHoleAndTheSquareRoundHalvesToEven)
{
    // 99 x 82 pixels are the marker's 1485 x 1230 twips at 15 to the pixel. The results fit a hole
    // reaching 4 and a square reaching 50 to each side of the centre at 49.5, 41: across, 45.5
    // becomes 46, 53.5 becomes 54, -0.5 becomes 0 and 99.5 becomes 100, while down the values are
    // whole already.
    const ModDragOut::MarkerShape s = ModDragOut::MarkerRegion(99, 82);
    EXPECT_EQ((std::vector<int> { s.holeLeft, s.holeTop, s.holeRight, s.holeBottom }),
        (std::vector<int> { 46, 37, 54, 45 }));
    EXPECT_EQ((std::vector<int> { s.squareLeft, s.squareTop, s.squareRight, s.squareBottom }),
        (std::vector<int> { 0, -9, 100, 91 }));
}

TEST_F(CaptureRunTest, TheMarkerWindowIsTranslucentAndHasAHoleUnderTheCursor)
{
    main.Load();
    FrmDrag drag;
    drag.Open(1500, 1500);
    drag.Paint(std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(40, 40, [](int, int) { return 0xFFFF0000u; }), 0, true));
    EXPECT_EQ(drag.Opacity(), 128);
    EXPECT_EQ(drag.Width(), 1485);
    EXPECT_EQ(drag.Height(), 1230);
    // GetWindowRgn fills a region that must already exist, so an empty one is made first; it
    // belongs to the test, which deletes it below.
    const platform::gdi::HRGN region = platform::gdi::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(platform::desktop::GetWindowRgn(drag.hWnd(), region), platform::gdi::ERROR);
    EXPECT_TRUE(platform::gdi::PtInRegion(region, 10, 10));
    EXPECT_FALSE(platform::gdi::PtInRegion(region, 49, 41)) << "the hole under the hot spot";
    // At 15 twips to the pixel this is x = 50, beyond the 40 pixels of the picture, so the colour
    // is there only if the picture was stretched. Red is the low byte of an OLE colour, hence
    // 0x0000FF.
    EXPECT_EQ(drag.Point(750, 600), 0x0000FF) << "the capture stretched over it";
    platform::gdi::DeleteObject(region);
    drag.Close();
    EXPECT_FALSE(drag.Exists());
}

// The pipette on the in-memory screen: one colour left of x = 100, another
// right of it.
class PipetteTest : public DragOutTest {
protected:
    void SetUp() override
    {
        DragOutTest::SetUp();
        // The pixels lie row by row, so i % 200 is the x of a pixel and each row changes colour at
        // x = 100.
        std::vector<uint32_t> pixels(200 * 100);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 200 < 100 ? 0x123456u : 0xABCDEFu;
        desktop->setScreenPixels(200, 100, pixels);
        main.PicColor->BackColor(0xFFFFFF);
        // The swatch starts in pixels because sampling sets it to twips; the scale mode thus tells
        // whether a sample was taken.
        main.PicColor->ScaleMode(platform::forms::vbPixels);
        current.CapBackColor = 0xFFFFFF;
    }
    void tick() { main.tmrKeyBoard->TimerEvent(); }
};

TEST_F(PipetteTest, AMovedCursorIsSampledIntoTheSwatchAndTheProfileAndARestingOneSkipsTheTick)
{
    mainState.PipetteActive = true;
    desktop->setPointer({ 10, 10 });
    tick();
    EXPECT_EQ(current.CapBackColor, 0x563412) << "OLE colour of #123456";
    EXPECT_EQ(main.PicColor->BackColor(), 0x563412u);
    EXPECT_EQ(main.PicColor->ScaleMode(), platform::forms::vbTwips);
    EXPECT_FALSE(main.PicColor->AutoRedraw());
    EXPECT_FALSE(current.IsChanged) << "the release marks the profile";

    // Resting: no sample and no drag-state step (DStart survives a button
    // that is up).
    main.DragOut.State.DStart = true;
    // 1 is the colour of neither half of the screen, so it remains only if the tick took no
    // sample.
    current.CapBackColor = 1;
    tick();
    EXPECT_EQ(current.CapBackColor, 1);
    EXPECT_TRUE(main.DragOut.State.DStart);

    // Moving into the right half ends the rest: the tick samples again and then goes on to the
    // drag-state step, which clears DStart as the button is up.
    desktop->setPointer({ 150, 10 });
    tick();
    EXPECT_EQ(current.CapBackColor, 0xEFCDAB);
    EXPECT_FALSE(main.DragOut.State.DStart);
}

TEST_F(PipetteTest, WithThePipetteOffTheTickGoesStraightToTheDragStateStep)
{
    main.DragOut.State.DStart = true;
    desktop->setPointer({ 10, 10 });
    tick();
    EXPECT_EQ(current.CapBackColor, 0xFFFFFF);
    EXPECT_EQ(main.PicColor->ScaleMode(), platform::forms::vbPixels) << "left as it was";
    EXPECT_FALSE(main.DragOut.State.DStart);
}

TEST_F(DragOutTest, TheFilesTheRunMadeForItselfGoWhenTheProgramEndsAndTheUsersFilesStay)
{
    press(1);
    // Two calls give two files with running numbers, so the end of the program has more than one
    // editor copy to remove.
    main.LastCapture->LastCaptureToEditor();
    main.LastCapture->LastCaptureToEditor();
    const std::vector<std::string> made { inData("Shot.jpg"), inData("temp/tmp0.jpg"),
        inData("temp/tmp1.jpg") };
    for (const std::string& file : made)
        ASSERT_TRUE(fs::exists(file)) << file;
    // What the user put there, beside them, and a capture kept under its own name.
    capsilo::test::writeFile(inData("temp/mine.jpg"), "x");
    capsilo::test::writeFile(inData("Notes.txt"), "x");
    capsilo::test::writeFile(inData("AllCaptures/2009_12_14/Shot.jpg"), "x");

    mainState.ExitRequested = true;
    main.Unload(platform::forms::vbFormCode);
    for (const std::string& file : made)
        EXPECT_FALSE(fs::exists(file)) << file;
    // The kept files share the folders with the removed ones, and one is also called Shot.jpg.
    // Emptying temp or deleting by bare name would therefore fail here.
    for (const char* kept : { "temp/mine.jpg", "Notes.txt", "AllCaptures/2009_12_14/Shot.jpg" })
        EXPECT_TRUE(fs::exists(inData(kept))) << kept;
}
