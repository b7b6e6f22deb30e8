/*
 * Drives the editor's ribbon commands and shape gallery against recorders and checks what reaches
 * the canvas, the disk and the delivery channels. The office, mail and mind-map commands enter
 * through ExecuteEditorCommand, fetch the drawing with GetThePic, write it as a JPEG into a
 * temporary folder and then hand it on. The drawing tools enter through the gallery's draw event
 * and are judged by the object the canvas was given. The recorders share one call list, so a test
 * can check the order across channels. The last test uses the real canvas instead, to see values
 * written back.
 */
#include "CaptureRunFixture.h"

#include "app/canvas/MorvDraw.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/ItemStore.h"
#include "tests/support/FakeCommand.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/RecordedEditorCanvas.h"
#include "tests/support/RecordedMailTargets.h"
#include "tests/support/RecordedMindInsertDialog.h"
#include "tests/support/RecordedOfficeTargets.h"
#include "tests/support/RecordedSaveDialog.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace platform::ribbon;
using capsilo::test::FakeCommand;
using capsilo::test::TempDir;

namespace {

// Every value AddObject was given, in its parameter order.
std::string arguments(const CanvasObject& o)
{
    // Two objects are compared as text, so a mismatch prints all the fields side by side. The
    // picture is reduced to "yes" or "no"; a test that cares which picture it is has to compare
    // the pointers as well.
    std::ostringstream s;
    s << o.tObjectType << " | " << o.tTop << " " << o.tLeft << " " << o.THeight << " " << o.TWidth << " | "
      << o.TAngle << " | " << o.tFillColor << " " << o.tFillStyle << " " << o.tBorderColor << " "
      << o.tBorderWidth << " | pic " << (o.tPicture ? "yes" : "no") << " | '" << o.tFontName << "' "
      << o.tFontSize << " " << o.tFontBold << o.tFontItalic << o.tFontUnderline << o.tFontStrikethru << " '"
      << o.tText << "' " << o.tTextAlign << " | " << o.tPointQty << " " << o.tPosX0 << " " << o.tPosY0 << " "
      << o.tPosX1 << " " << o.tPosY1 << " " << o.tPosX2 << " " << o.tPosY2 << " " << o.tPosX3 << " "
      << o.tPosY3 << " | " << o.tGroupMember << " " << o.tAspect << " " << o.tStyle << " " << o.tLocked
      << " '" << o.TFilename << "' | " << o.tFillColor2 << " " << o.tGradientAngle << " "
      << o.tTransparenzlevel << " " << o.tEdir << " " << o.tRadius << " | " << o.tCallX1 << " " << o.tCallX2
      << " " << o.tCallX3 << " " << o.tCallY1 << " " << o.tCallY2 << " " << o.tCallY3 << " | " << o.AddShadow
      << " " << o.ShadowColor << " " << o.ShadowIntens << " " << o.ShadowX << " " << o.ShadowY;
    return s.str();
}

std::string readAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The editor's ribbon after the main window's load, with a recording canvas
// whose drawing is 40 x 30 pixels, and the delivery channels logging into
// one list.
class EditorSends : public CaptureRunTest {
protected:
    void SetUp() override
    {
        // The window is loaded before the recorders go in, and the ribbon is asserted because
        // control() and the gallery tests depend on it. A fatal failure here keeps the test body
        // from running.
        CaptureRunTest::SetUp();
        main.Load();
        ASSERT_NE(main.EditRibbonBar, nullptr);
        // One shared list keeps the calls of all four recorders in the order they happened, which
        // separate logs could not show.
        for (auto* log : { &office.log, &mail.log, &mind.log, &canvas.log })
            *log = &calls;
        out.OfficeChannel = &office;
        out.MailChannel = &mail;
        out.MindDialog = &mind;
        main.Draw = &canvas;
        main.SaveDialog = &openDialog;
        // 40 x 30 is the size by which expectDrawingIn recognises the drawing.
        canvas.picture = std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(40, 30, [](int, int) { return 0xFF3366CCu; }), 0, true);
        // The folder is given without a trailing slash and the name without an extension, so the
        // writer has to add both. With number and date switched off the result stays at the path
        // that file() returns.
        current.Folder = folder.path().string();
        current.Filename = "Zeichnung";
        current.FileNameWithNumber = 0;
        current.FileNameWithDate = 0;
        current.FileQuality = 90;
        settings.GlobalEMail = 0;
    }
    RibbonControl& control(int32_t id) const
    {
        // The id has to exist on the editor's ribbon, because the found pointer is dereferenced
        // for the return value.
        RibbonControl* c = main.EditRibbonBar->Find(id);
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
    void execute(int32_t id) { main.ExecuteEditorCommand(control(id)); }
    // The draw event of a shape gallery item, pressed or a repaint.
    void drawItem(int32_t id, bool pressed)
    {
        for (const auto& item : *main.GalleryShapeItems) {
            if (item->Id != id)
                continue;
            // The event names the gallery, control 334, along with the item, as the handler
            // receives both.
            GalleryDrawItem draw { control(334), *item };
            draw.Pressed = pressed;
            main.GalleryShapeItems->DrawItem(draw);
            return;
        }
        // Without this a mistyped id would look like a tool that does nothing, which is just what
        // the repaint test expects.
        ADD_FAILURE() << "no item " << id;
    }
    std::string file() const { return folder.path().string() + "/Zeichnung.jpg"; }
    // The file is a JPEG of the drawing, not of the capture buffer.
    void expectDrawingIn(const std::string& path) const
    {
        EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(40, 30)) << path;
    }

    // Declared ahead of mind, whose initialiser reads out.Dialogs: members are initialised in the
    // order of their declaration.
    FrmCapsiloOutput& out = main.Output;
    std::vector<std::string> calls;
    RecordedOfficeTargets office;
    RecordedMailTargets mail;
    RecordedMindInsertDialog mind { out.Dialogs };
    RecordedEditorCanvas canvas;
    capsilo::test::RecordedSaveDialog openDialog;
    TempDir folder;
};

} // namespace

TEST_F(EditorSends, EachSendWritesTheDrawingAsTheProfilesJpegAndHandsThatFileOn)
{
    // The expected calls are built by a function because they contain the file's path, which
    // exists only once the fixture has its temporary folder.
    struct Case {
        int32_t id;
        std::function<std::vector<std::string>(const std::string&)> calls;
    };
    const Case cases[] = {
        { 7004,
            [](const std::string& f) {
                return std::vector<std::string> { "GetThePic", "SendToExcel " + f };
            } },
        { 7005,
            [](const std::string& f) {
                return std::vector<std::string> { "GetThePic", "SendToWord " + f + " [] Arial 10 0" };
            } },
        { 7006,
            [](const std::string&) {
                // For PowerPoint the drawing is fetched twice and the logged send carries no path,
                // so the file itself is checked by expectDrawingIn alone.
                return std::vector<std::string> { "GetThePic", "GetThePic", "SendToPowerPoint" };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Removing the file keeps the overwrite question away and makes sure the picture checked
        // below was written by this row's command.
        fs::remove(file());
        calls.clear();
        execute(c.id);
        EXPECT_EQ(calls, c.calls(file())) << "the folder without its \"/\" gets one";
        expectDrawingIn(file());
    }

    // A name that ends in ".jpg" in any case is the name of the file.
    current.Filename = "Plan.JPG";
    calls.clear();
    execute(7004);
    EXPECT_EQ(calls.back(), "SendToExcel " + folder.path().string() + "/Plan.JPG");
    expectDrawingIn(folder.path().string() + "/Plan.JPG");
    // The doubled extension would appear if the comparison with ".jpg" minded the case.
    EXPECT_FALSE(fs::exists(folder.path() / "Plan.JPG.jpg"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditorSends, TheMailTakesTheRouteOfTheGlobalOrTheProfilesSettings)
{
    // Two different senders let the logged call show whose settings were used.
    settings.SMTPEMail = "global@example.org";
    current.SMTPEMailName = "profile@example.org";
    // Each row sets both groups of options, often in conflict, so that reading the wrong group
    // changes the route. With 1, 0, 1, 1, 1 the global group rules: its client flag is 0, so the
    // compose window opens with the global address although the profile asks for Outlook. Rows two
    // and four also show that the Outlook flag counts only while the client flag is set.
    struct Case {
        int16_t global, globalClient, globalOutlook, client, outlook;
        std::string call;
        std::string outlookSubject;
    };
    const std::string f = file();
    const Case cases[] = {
        { 1, 1, 1, 0, 0, "SendOutlookMail " + f, "Screenshot" },
        { 1, 0, 1, 1, 1, "FrmEMail global@example.org Screenshot " + f, "" },
        { 0, 1, 1, 1, 1, "SendOutlookMail " + f, "ScreenVideo" },
        { 0, 1, 1, 0, 1, "FrmEMail profile@example.org Screenshot " + f, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + " " + c.outlookSubject);
        fs::remove(f);
        settings.GlobalEMail = c.global;
        settings.GlobalSendClient = c.globalClient;
        settings.GlobalSendOutlook = c.globalOutlook;
        current.SendWithClient = c.client;
        current.SendUseOutlook = c.outlook;
        mail.outlookSubjects.clear();
        calls.clear();
        execute(7008);
        EXPECT_EQ(calls, (std::vector<std::string> { "GetThePic", c.call }));
        // An empty subject in the row stands for a route without Outlook, where the list of
        // subjects must stay empty. The subject also differs by group: "Screenshot" for the global
        // settings, "ScreenVideo" for the profile's.
        EXPECT_EQ(mail.outlookSubjects,
            c.outlookSubject.empty() ? std::vector<std::string> {}
                                     : std::vector<std::string> { c.outlookSubject });
        expectDrawingIn(f);
    }

    // The global mail program: the mail client with the subject
    // "Screenshot" and the file.
    FakeCommand client("xdg-email");
    // Client on and Outlook off is the combination the table leaves out, since it ends in an
    // external command instead of a recorder.
    settings.GlobalEMail = 1;
    settings.GlobalSendClient = 1;
    settings.GlobalSendOutlook = 0;
    fs::remove(f);
    execute(7008);
    const auto args = client.arguments();
    ASSERT_TRUE(args);
    // Joined into one string, the arguments can be searched without fixing their position or the
    // options around them.
    std::string all;
    for (const std::string& a : *args)
        all += a + "|";
    EXPECT_NE(all.find("Screenshot"), std::string::npos) << all;
    EXPECT_NE(all.find(f), std::string::npos) << all;
}

TEST_F(EditorSends, AnOverwriteTheUserDeclinesSendsNothingAndKeepsTheOlderFile)
{
    // The handler captures this variable by reference, so setting it to vbYes further down changes
    // the reply without installing another handler.
    int answer = platform::ui::vbNo;
    platform::ui::setMsgBoxHandler([&](const std::string& prompt, int, const std::string&) {
        messages.push_back(prompt);
        return answer;
    });
    // The prepared answer differs from 0, the value State.MindInsert must still have after the
    // loop.
    mind.answer = 2;
    for (int32_t id : { 7004, 7005, 7006, 7007, 7008 }) {
        SCOPED_TRACE(id);
        {
            // The temporary stream closes at the end of the statement, so "older" is on disk
            // before the command runs.
            std::ofstream(file(), std::ios::binary) << "older";
        }
        calls.clear();
        messages.clear();
        execute(id);
        EXPECT_EQ(messages.size(), 1u) << "the writer asks";
        // The drawing is fetched before the question is asked, and nothing follows a "no". Even
        // 7006, which otherwise fetches it twice, stops after the first.
        EXPECT_EQ(calls, std::vector<std::string> { "GetThePic" });
        EXPECT_EQ(readAll(file()), "older");
    }
    EXPECT_EQ(main.State.MindInsert, 0);

    // The file still holds "older" from the last round, so the writer has something to ask about,
    // and this time the drawing replaces it.
    answer = platform::ui::vbYes;
    calls.clear();
    execute(7004);
    EXPECT_EQ(calls.back(), "SendToExcel " + file());
    expectDrawingIn(file());
}

namespace {

// FrmMind answering from the event loop, some time after its show, as a
// user does.
class LaterMindDialog : public MindInsertDialog {
public:
    explicit LaterMindDialog(DialogsState& dialogs)
        : dialogs_(dialogs)
    {
    }
    // Returns at once and writes the answer through the reference 20 ms later. The caller's
    // variable and this object must therefore outlive the timer, and an event loop has to run for
    // the answer to arrive.
    void Show(int16_t& MindInsert) override
    {
        // " open" is logged if the flag was already set on entry, which makes it the caller's job
        // to raise MindDialogOpen before showing the dialog.
        log->push_back(std::string("FrmMind.Show") + (dialogs_.MindDialogOpen ? " open" : ""));
        QTimer::singleShot(20, [this, &MindInsert] {
            log->push_back("answer");
            MindInsert = answer;
            // Loaded() reports this flag, so a caller waiting for it to drop finds the answer
            // already stored.
            dialogs_.MindDialogOpen = false;
        });
    }
    bool Loaded() const override { return dialogs_.MindDialogOpen; }
    int16_t answer = 0;
    // Has to be set before Show, which dereferences it without a check.
    std::vector<std::string>* log = nullptr;

private:
    DialogsState& dialogs_;
};

} // namespace

TEST_F(EditorSends, TheMindMapSendWaitsForTheDialogAndInsertsInTheModeChosenThere)
{
    // Built on the program's own dialog state, so the flag cleared by the timer is the one the
    // send command waits on.
    LaterMindDialog later { *out.Dialogs };
    later.log = &calls;
    out.MindDialog = &later;
    // 0 is tested beside 5 because it is also the resting value of State.MindInsert; it must still
    // count as a mode and not as a cancel.
    for (int16_t mode : { int16_t(5), int16_t(0) }) {
        SCOPED_TRACE(mode);
        fs::remove(file());
        later.answer = mode;
        calls.clear();
        execute(7007);
        // "answer" standing before the send proves the wait: a command that went on directly after
        // Show would have logged the send first, or none.
        EXPECT_EQ(calls,
            (std::vector<std::string> { "GetThePic", "FrmMind.Show open", "answer",
                "SendToMindManager " + std::to_string(mode) + " " + file() }))
            << "0 is the close box's";
        // The mode is reset after use, so the next send doesn't start with an old choice.
        EXPECT_EQ(main.State.MindInsert, 0);
        EXPECT_FALSE(out.Dialogs->MindDialogOpen);
    }

    // Cancel: the file is there, nothing is inserted.
    later.answer = 100;
    fs::remove(file());
    calls.clear();
    execute(7007);
    EXPECT_EQ(calls, (std::vector<std::string> { "GetThePic", "FrmMind.Show open", "answer" }));
    expectDrawingIn(file());
    EXPECT_EQ(main.State.MindInsert, 0);
}

TEST_F(EditorSends, TheDrawingTakesThePlaceOfTheLastCapture)
{
    execute(7011);
    EXPECT_EQ(calls, (std::vector<std::string> { "GetThePic", "GetThePic" }));
    // These compare pointers: both picture boxes and the window's captured picture must share the
    // canvas's picture object, not hold equal copies.
    EXPECT_EQ(main.PicDrag->Picture(), canvas.picture);
    EXPECT_EQ(main.CapturedPic->Picture(), canvas.picture);
    EXPECT_EQ(main.CapturedPicture(), canvas.picture);
}

TEST_F(EditorSends, AClipArtItemAddsItsPictureToBePlacedWithTheMouse)
{
    RibbonControl& gallery = control(336);
    // Starts from no selection, so the first command has neither a current nor an earlier choice
    // to fall back on.
    gallery.SelectedItem(nullptr);
    execute(336);
    EXPECT_TRUE(canvas.objects.empty()) << "before any choice";

    // Labels are skipped because they sit in the same list as the real items. The pointer returned
    // still belongs to main.ItemsStyles.
    const auto item = [&](int32_t id) -> const GalleryItem* {
        for (const auto& i : *main.ItemsStyles)
            if (i->Id == id && !i->Label)
                return i.get();
        return nullptr;
    };
    gallery.SelectedItem(item(17));
    execute(336);
    ASSERT_EQ(canvas.objects.size(), 1u);
    CanvasObject want;
    want.tObjectType = 5;
    // The file number is the item's id plus 999, so item 17 is 1016.png and item 5 further down is
    // 1004.png.
    want.TFilename = std::string(CAPSILO_PROGRAM_DIR) + "/Graphics/1016.png";
    want.tTransparenzlevel = 255;
    EXPECT_EQ(arguments(canvas.objects[0]), arguments(want)) << "the default shadow, top and left -1";
    EXPECT_TRUE(fs::exists(want.TFilename));

    gallery.SelectedItem(item(5));
    execute(336);
    // With the selection gone again the command falls back on LastClipArtId, unlike the first call
    // of this test, which had nothing to repeat.
    gallery.SelectedItem(nullptr);
    execute(336);
    ASSERT_EQ(canvas.objects.size(), 3u);
    EXPECT_EQ(canvas.objects[1].TFilename, std::string(CAPSILO_PROGRAM_DIR) + "/Graphics/1004.png");
    EXPECT_EQ(canvas.objects[2].TFilename, canvas.objects[1].TFilename) << "the last choice again";
    EXPECT_EQ(main.LastClipArtId, 5);
}

TEST_F(EditorSends, TheArtworkIsThereForEveryIconToolAndClipArtItem)
{
    // Each loaded from its file of the layout's name, in its case.
    for (int32_t id : { 6012, 6013, 6014, 6015, 6016, 6017, 6019, 6020, 6050, 6059, 6035, 6036, 6040, 6042,
             6044, 6043, 6045, 6048, 7004, 7005, 7006, 7007, 7011, 6053, 6051, 6052, 336, 7008, 7012, 6001,
             6002, 6003, 6047, 6004, 6005, 6028, 6008, 6009, 6007, 6027 })
        EXPECT_TRUE(main.RibbonEdit->Icons().Has(id)) << id;
    // The clip art runs from 1000.png for n = 1 to 1095.png for n = 96, the numbering the clip art
    // command uses.
    for (int n = 1; n <= 96; ++n) {
        const QImage picture(QString::fromStdString(
            std::string(CAPSILO_PROGRAM_DIR) + "/Graphics/" + std::to_string(999 + n) + ".png"));
        EXPECT_FALSE(picture.isNull()) << n;
        EXPECT_TRUE(picture.hasAlphaChannel()) << n;
    }
    for (int k = 1; k <= 6; ++k) {
        const QImage strip(QString::fromStdString(
            std::string(CAPSILO_PROGRAM_DIR) + "/res/Forms_" + std::to_string(k) + ".png"));
        // A strip is sixteen square cells in a row, so one 24 pixels high would be 384 wide.
        EXPECT_EQ(strip.width(), 16 * strip.height()) << k;
    }
}

TEST_F(EditorSends, EachDrawingToolStartsItsObjectWithTheValuesOfItsColumn)
{
    // Border and fill get different colours, and the font differs from the canvas default, so a
    // swapped or ignored setting shows up in the comparison.
    main.ObjectMirror.BorderColor = 0x0000AA;
    main.ObjectMirror.FillColor = 0x00BB00;
    main.ObjectMirror.FontName = "Verdana";
    main.ObjectMirror.FontSize = 14;
    // Returns a function that writes just the values the tool is expected to set. Everything else
    // stays at CanvasObject's defaults, and arguments() compares those too.
    const auto lineTool = [](int32_t kind) {
        return [kind](CanvasObject& o) {
            o.tObjectType = kind;
            o.tFillColor = 0x00BB00;
            o.tBorderColor = 0x0000AA;
            o.tBorderWidth = 3;
        };
    };
    // Unlike the line tools these also set the fill style, the transparency level and tCallX1.
    const auto shape = [](int32_t kind) {
        return [kind](CanvasObject& o) {
            o.tObjectType = kind;
            o.tFillColor = 0x00BB00;
            o.tFillStyle = 1;
            o.tBorderColor = 0x0000AA;
            o.tBorderWidth = 3;
            o.tTransparenzlevel = 255;
            o.tCallX1 = 255;
        };
    };
    struct Case {
        int32_t id;
        std::function<void(CanvasObject&)> column;
    };
    const Case cases[] = {
        { 6002, lineTool(0) },
        { 6003, lineTool(12) },
        { 6047, lineTool(13) },
        { 6004, shape(3) },
        { 6005, shape(2) },
        { 6028,
            [](CanvasObject& o) {
                // Differs from the plain shapes by a second fill colour and a radius, while
                // tCallX1 stays at its default.
                o.tObjectType = 8;
                o.tFillColor = 0x00BB00;
                o.tFillStyle = 1;
                o.tBorderColor = 0x0000AA;
                o.tBorderWidth = 3;
                o.tFillColor2 = 255;
                o.tTransparenzlevel = 255;
                o.tRadius = 15;
            } },
        { 6027,
            [](CanvasObject& o) {
                // Fill and border are a fixed 255 here; the colours set in ObjectMirror must not
                // come through.
                o.tObjectType = 9;
                o.tFillColor = 255;
                o.tFillStyle = 1;
                o.tBorderColor = 255;
                o.tBorderWidth = 3;
                o.tFillColor2 = 255;
                o.tTransparenzlevel = 255;
                o.tRadius = 15;
            } },
        { 6009,
            [](CanvasObject& o) {
                // The text tool takes its font from ObjectMirror but not its colours, which are 0.
                o.tObjectType = 4;
                o.tFillColor = 0;
                o.tBorderColor = 0;
                o.tBorderWidth = 1;
                o.tFontName = "Verdana";
                o.tFontSize = 14;
                o.tText = "Text";
                o.tTextAlign = 2;
                o.tFillColor2 = 0;
                o.tTransparenzlevel = 255;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        canvas.objects.clear();
        drawItem(c.id, true);
        ASSERT_EQ(canvas.objects.size(), 1u);
        CanvasObject want;
        c.column(want);
        EXPECT_EQ(arguments(canvas.objects[0]), arguments(want));
    }

    // Set by hand, as if a tool were waiting for its gesture, because the recorded canvas has to
    // show the change to false.
    canvas.NewObj = true;
    drawItem(6001, true);
    EXPECT_FALSE(canvas.NewObj) << "the pointer gives the waiting tool up";
    calls.clear();
    drawItem(6008, true);
    EXPECT_EQ(calls, std::vector<std::string> { "DoSelection" });
}

TEST_F(EditorSends, ARepaintOfAnyToolRunsNothing)
{
    // A pressed pointer item would clear this flag, so its staying true shows that item 6001 was
    // only painted.
    canvas.NewObj = true;
    for (const auto& item : *main.GalleryShapeItems)
        if (!item->Label)
            drawItem(item->Id, false);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(canvas.objects.empty());
    EXPECT_TRUE(canvas.NewObj);
    EXPECT_TRUE(openDialog.opened.empty()) << "no dialog for the image tool";
}

TEST_F(EditorSends, TheImageToolPlacesTheChosenPictureAtTheTopLeftCorner)
{
    // A PNG is chosen although the dialog's filter offers JPG, BMP and GIF, so the tool must not
    // refuse a file for its extension.
    const std::string picture = std::string(CAPSILO_PROGRAM_DIR) + "/Graphics/1000.png";
    openDialog.answer = SaveFileDialog::Choice { 1, picture };
    drawItem(6007, true);
    EXPECT_EQ(openDialog.opened,
        std::vector<std::string> { "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif" });
    ASSERT_EQ(canvas.objects.size(), 1u);
    ASSERT_TRUE(main.PicEdit->Picture());
    CanvasObject want;
    want.tObjectType = 5;
    // Unlike clip art, which keeps -1 for both and waits for the mouse, the image gets a fixed
    // position.
    want.tTop = want.tLeft = 0;
    want.tFillStyle = 1;
    want.tPicture = main.PicEdit->Picture();
    want.TFilename = picture;
    want.tTransparenzlevel = 255;
    EXPECT_EQ(arguments(canvas.objects[0]), arguments(want));
    // arguments() says only that there is a picture; this checks that it is the one loaded into
    // PicEdit.
    EXPECT_EQ(canvas.objects[0].tPicture, main.PicEdit->Picture());

    // Cancel adds nothing and says nothing; a file that is no picture adds
    // nothing and names the file.
    openDialog.answer = std::nullopt;
    drawItem(6007, true);
    EXPECT_EQ(canvas.objects.size(), 1u);
    EXPECT_TRUE(messages.empty());
    const fs::path broken = folder.path() / "broken.jpg";
    // The name ends in ".jpg" but the content is text, so the failure comes from reading the
    // picture and not from its name.
    std::ofstream(broken) << "no picture";
    openDialog.answer = SaveFileDialog::Choice { 1, broken.string() };
    drawItem(6007, true);
    EXPECT_EQ(canvas.objects.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(broken.string()), std::string::npos) << messages[0];
}

// The tools on the canvas itself, which writes its default font back.
TEST_F(CaptureRunTest, TheTextToolGivesAnEmptyFontTheCanvasDefaultWhichTheSettingsKeep)
{
    main.Load();
    // The cast to a reference throws if the window's canvas is of another type, which ends the
    // test here.
    MorvDraw& draw = dynamic_cast<MorvDraw&>(*main.Draw);
    RibbonControl& gallery = *main.EditRibbonBar->Find(334);
    // Does the work of the other fixture's drawItem, which isn't available on plain
    // CaptureRunTest.
    const auto press = [&](int32_t id) {
        for (const auto& item : *main.GalleryShapeItems)
            if (item->Id == id) {
                GalleryDrawItem pressed { gallery, *item };
                pressed.Pressed = true;
                main.GalleryShapeItems->DrawItem(pressed);
            }
    };
    main.ObjectMirror.FontName.clear();
    press(6009);
    EXPECT_TRUE(draw.NewObj) << "the text waits for its gesture";
    // The canvas replaced the empty name with its default and wrote it back into ObjectMirror,
    // where the next text object will find it.
    EXPECT_EQ(main.ObjectMirror.FontName, "Arial");
    // The object already exists while NewObj is still true; it is created on the press and not at
    // the end of the gesture.
    EXPECT_EQ(draw.ObjectQty(), 1);
    EXPECT_EQ(draw.objects()[0].FontName, "Arial");
    press(6001);
    EXPECT_FALSE(draw.NewObj);
}
