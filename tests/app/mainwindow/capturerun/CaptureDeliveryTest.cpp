#include "CaptureRunFixture.h"
#include "app/browser/ActionBoardStandIn.h"
#include "tests/support/RecordedMailTargets.h"
#include "tests/support/RecordedMindInsertDialog.h"
#include "tests/support/RecordedPrintTargets.h"

#include "app/delivery/DeliveryState.h"
#include "app/delivery/ModZiele.h"
#include "app/delivery/OfficePrograms.h"
#include "app/dialogs/FrmFolie.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/run/ModOutput.h"
#include "platform/core/Locale.h"
#include "platform/forms/PictureBox.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/FakeCommand.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/RecordedEditorCanvas.h"
#include "tests/support/RecordedFtp.h"
#include "tests/support/RecordedOfficeTargets.h"
#include "tests/support/RecordedProgram.h"
#include "tests/support/RecordedSaveDialog.h"
#include "tests/support/TempDir.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using capsilo::test::FakeCommand;
using capsilo::test::namesIn;
using capsilo::test::TempDir;

namespace {

constexpr int kEscape = 27;

// A printer the first-run profiles and the printout name.
class NamedPrinter : public DefaultPrinter {
public:
    std::optional<std::string> DeviceName() override { return std::string("Laser 1"); }
};

// An FTP control that logs in, changes folder and sends the local file in
// blocks of 1024 bytes, raising its events as the real control does; a
// disconnect in between makes the next block fail.
class FakeFtp : public RecordedFtp {
public:
    bool Connect(const std::string&, const std::string& URL, const std::string&, const std::string&,
        const std::string&, const std::string&, const std::string&) override
    {
        log.push_back("Connect " + URL);
        connected = true;
        Events->FtpMessage(0);
        return true;
    }
    bool SetDirectory(const std::string& Direc) override
    {
        log.push_back("SetDirectory " + Direc);
        if (Direc != missingFolder)
            return true;
        Events->FtpError("550 No such folder", "SetDirectory", 12003);
        return false;
    }
    void UploadFile(
        const std::string& FileToWrite, const std::string& FileToSave, const std::string&) override
    {
        log.push_back("UploadFile " + FileToWrite);
        const auto total = static_cast<int32_t>(fs::file_size(FileToSave));
        for (int32_t sent = 0; sent < total;) {
            if (!connected) {
                Events->FtpError("Write failed", "UploadFile", 12031);
                break;
            }
            sent = std::min(sent + 1024, total);
            Events->FtpProgress(total, sent);
            percents.push_back(panes->value);
            texts.push_back(panes->text);
        }
        Events->FtpMessage(4);
    }
    void Disconnect() override
    {
        log.push_back("Disconnect");
        connected = false;
        Events->FtpMessage(5);
    }
    void GetDirectoryListing(const std::string& sFilter) override
    {
        log.push_back("GetDirectoryListing " + sFilter);
    }

    bool connected = false;
    std::string missingFolder = "/missing";
    const FrmCapsiloOutput::StatusPanes* panes = nullptr;
    std::vector<std::string> log;
    std::vector<int32_t> percents;
    std::vector<std::string> texts;
};

} // namespace

// The main window after its load with a capture of 40 x 30 pixels in its
// buffer, red in its top-left quarter; each channel a stand-in that logs
// into one list.
class DeliveryTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        main.CapturedPic->Picture(std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(
                40, 30, [](int x, int y) { return x < 20 && y < 15 ? 0xFFFF0000u : 0xFF0000FFu; }),
            0, true));
        run.useWriters(writers);
        run.Clock = [] { return platform::core::DateTime { 2009, 12, 14, 10, 0, 0 }; };
        fs::remove_all(archive());
        fs::remove_all(settings.DataFolder + "/temp");
        for (auto* log : { &office.log, &mail.log, &mind.log, &print.log, &board.log, &canvas.log, &ftp.log })
            *log = &calls;
        out.OfficeChannel = &office;
        out.MailChannel = &mail;
        out.MindDialog = &mind;
        out.PrintChannel = &print;
        out.DragIt = &board;
        main.Draw = &canvas;
        main.FTP = &ftp;
        main.SaveDialog = &saveDialog;
        makros.setPrinter(printer);
        fakeFtp.panes = &out.Panes;
        settings.ShowActionBoard = 0;
        settings.CopyAllwaysToClipboard = false;
        settings.GlobalEMail = 0;
        clearTargets();
    }

    // The profile's output switches.
    std::vector<int16_t*> targetFlags()
    {
        return { &current.ToFile, &current.ToEditor, &current.ToExcel, &current.ToMindmanager,
            &current.ToWord, &current.ToPowerpoint, &current.ToClipboard, &current.ToAnwendung,
            &current.ToEmail, &current.ToPDF, &current.ToFTP, &current.ShowSave, &current.ToPrinter,
            &current.OpenExplorer, &current.ShowTray };
    }
    void clearTargets()
    {
        for (int16_t* flag : targetFlags())
            *flag = 0;
        current.ShowWindow = 0;
        current.PDFShow = 0;
        current.FileFormat = 0;
    }

    std::string deliver(std::string name)
    {
        ModOutput::DeliverCapture(run, target(), name);
        return name;
    }
    std::string target() const { return folder.path().string() + "/"; }
    std::string archive() const { return settings.SettingsDataFolder + "/AllCaptures/2009_12_14"; }
    std::string temp() const { return settings.DataFolder + "/temp/"; }

    FrmCapsiloOutput& out = main.Output;
    CaptureRunHost& run = main.Output.Run;
    WritersState writers { makros, main };
    TempDir folder;
    std::vector<std::string> calls;
    RecordedOfficeTargets office;
    RecordedMailTargets mail;
    RecordedMindInsertDialog mind { out.Dialogs };
    RecordedPrintTargets print;
    RecordedActionBoard board;
    RecordedEditorCanvas canvas;
    RecordedFtp ftp;
    capsilo::test::RecordedSaveDialog saveDialog;
    FakeFtp fakeFtp;
    NamedPrinter printer;
};

TEST_F(DeliveryTest, EveryTargetOnRunsInTheFixedOrderAndNamesTheFileOfTheCapture)
{
    FakeCommand viewer("view");
    FakeCommand opener("xdg-open");
    for (int16_t* flag : targetFlags())
        *flag = 1;
    current.ShowWindow = 1;
    settings.ShowActionBoard = 1;
    current.ApplicationPath = "view";
    current.SMTPEMailName = "me@example.org";
    current.SendWithClient = 0;
    current.FTPServer = "ftp.example.org";
    current.FTPUser = "anna";
    current.PrinterName.clear();
    mind.answer = 3;
    main.Hide();

    const std::string name = deliver("Shot7");

    const std::string file = target() + "Shot7.jpg";
    EXPECT_EQ(name, "Shot7.jpg");
    EXPECT_EQ(run.State.LastCapturedFile, file);
    const std::string editorFile = temp() + "tmp0.jpg";
    EXPECT_EQ(calls,
        (std::vector<std::string> { "FrmDragIt.Show", "AddObject 5 " + editorFile, "FitToSize",
            "SendToExcel " + file, "FrmMind.Show", "SendToMindManager 3 " + file,
            "SendToWord " + file + " [] Arial 10 0", "SendToPowerPoint",
            "FrmEMail me@example.org Screenshot " + file, "Connect Capsilo3Pro ftp.example.org 21 anna",
            "PrintPicture Laser 1 position " + std::to_string(current.PrintPosition) + " size "
                + std::to_string(current.PrintSize) + " colour " + std::to_string(current.PrintColorMode) }));
    EXPECT_EQ(run.State.MindInsert, 0);
    EXPECT_EQ(current.PrinterName, "Laser 1") << "the current printer's name is kept";
    EXPECT_EQ(run.State.TempFileCounter, 1);
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(saveDialog.shown.size(), 1u) << "a cancel there still lets the printer and the archive run";
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::exists(target() + "Shot7.jpg.pdf"));
    EXPECT_EQ(namesIn(archive()), std::vector<std::string> { "Shot7.jpg" });
    EXPECT_EQ(viewer.arguments(), std::vector<std::string> { file });
    EXPECT_EQ(opener.arguments(), std::vector<std::string> { target() });
    const QImage copied = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    EXPECT_EQ(copied.size(), QSize(40, 30));
    EXPECT_EQ(copied.pixel(0, 0), qRgb(255, 0, 0)) << "upright";
    EXPECT_EQ(copied.pixel(0, 29), qRgb(0, 0, 255));
    EXPECT_EQ(copied.pixel(39, 0), qRgb(0, 0, 255));
    // The unreachable server's failure stays readable after the run.
    EXPECT_FALSE(out.Panes.text.empty());
    EXPECT_EQ(out.Panes.tooltip, out.Panes.text);
}

TEST_F(DeliveryTest, TheCaptureFileTakesItsNameFromTheTargetFileOrTheTemporaryOne)
{
    struct Case {
        const char* name;
        int16_t toFile, fileFormat, toEditor, toPdf;
        int32_t counterBefore;
        std::string expectedFile; // relative to the target folder, or "temp/..."
        std::string expectedName;
        std::vector<std::string> expectedFiles; // beside it in the same folder
        int32_t counterAfter;
    };
    const Case cases[] = {
        { "a JPEG target file", 1, 0, 0, 0, 0, "Shot7.jpg", "Shot7.jpg", { "Shot7.jpg" }, 0 },
        { "a PDF target and its PDF copy", 1, 5, 0, 1, 0, "Shot7.pdf", "Shot7.pdf",
            { "Shot7.pdf", "Shot7.pdf.pdf" }, 0 },
        { "a format without a writer: as no target file", 1, 9, 0, 0, 4, "temp/Screenshot4.jpg",
            "Screenshot4.jpg", { "Screenshot4.jpg" }, 5 },
        { "no target file", 0, 0, 0, 0, 4, "temp/Screenshot4.jpg", "Screenshot4.jpg", { "Screenshot4.jpg" },
            5 },
        { "no target file, into the editor", 0, 0, 1, 0, 4, "temp/Screenshot5.jpg", "Screenshot5.jpg",
            { "Screenshot5.jpg", "tmp4.jpg" }, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(archive());
        fs::remove_all(temp());
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove_all(entry.path());
        calls.clear();
        current.ToFile = c.toFile;
        current.FileFormat = c.fileFormat;
        current.ToEditor = c.toEditor;
        current.ToPDF = c.toPdf;
        current.ToExcel = 1;
        current.Filename = "Screenshot";
        run.State.TempFileCounter = c.counterBefore;

        EXPECT_EQ(deliver("Shot7"), c.expectedName);

        const bool inTemp = c.expectedFile.starts_with("temp/");
        const std::string file = inTemp ? temp() + c.expectedFile.substr(5) : target() + c.expectedFile;
        EXPECT_EQ(run.State.LastCapturedFile, file);
        EXPECT_EQ(calls.back(), "SendToExcel " + file);
        EXPECT_EQ(namesIn(inTemp ? temp() : target()), c.expectedFiles);
        EXPECT_EQ(namesIn(archive()), std::vector<std::string> { c.expectedName });
        EXPECT_EQ(run.State.TempFileCounter, c.counterAfter);
    }
}

TEST_F(DeliveryTest, TheArchiveKeepsEveryCaptureOfTheSameNameInTheDaysFolderOfAnyLocale)
{
    using platform::core::Locale;
    current.ToFile = 1;
    for (const Locale& locale : { Locale::german(), Locale::english(), Locale::german() }) {
        platform::core::setUserLocale(locale);
        deliver("Shot7");
    }
    EXPECT_EQ(namesIn(archive()), (std::vector<std::string> { "Shot7.jpg", "Shot7_1.jpg", "Shot7_2.jpg" }));
    capsilo::test::writeFile(archive() + "/README", "x");
    EXPECT_EQ(ModOutput::ArchiveCopyPath(archive(), "README"), archive() + "/README_1");
    EXPECT_EQ(ModOutput::ArchiveCopyPath(archive() + "/", "new.png"), archive() + "/new.png");
}

TEST_F(DeliveryTest, TheApplicationGetsTheFileAsItsOneArgumentWhateverTheNameHolds)
{
    FakeCommand viewer("view");
    current.ToFile = 1;
    current.ToAnwendung = 1;
    current.ApplicationPath = "view";
    deliver("My \"best\" shot; rm -rf x");
    EXPECT_EQ(viewer.arguments(), std::vector<std::string> { target() + "My \"best\" shot; rm -rf x.jpg" });
}

TEST_F(DeliveryTest, AnFtpUploadShowsItsPercentageAndEndsWithEmptyPanes)
{
    FakeFtp& fake = fakeFtp;
    main.FTP = &fake;
    current.ToFile = 1;
    current.ToFTP = 1;
    settings.GlobalFTP = 1;
    settings.FTPServer = "global.example.org";
    settings.FTPFolder = "/up";
    current.FTPServer = "profile.example.org";

    deliver("Shot7");

    EXPECT_EQ(fake.log,
        (std::vector<std::string> { "Connect global.example.org", "GetDirectoryListing ", "SetDirectory /up",
            "UploadFile Shot7.jpg", "Disconnect" }));
    ASSERT_FALSE(fake.percents.empty());
    EXPECT_EQ(fake.percents.back(), 100);
    EXPECT_EQ(fake.texts.front(), "Sende auf FTP Server...");
    EXPECT_EQ(out.Panes.maximum, 100);
    EXPECT_EQ(out.Panes.value, 0);
    EXPECT_EQ(out.Panes.text, "");
    EXPECT_EQ(out.Panes.tooltip, "");
    EXPECT_EQ(namesIn(archive()), std::vector<std::string> { "Shot7.jpg" });
}

TEST_F(DeliveryTest, AFolderThatCannotBeEnteredGetsNoUploadAndTheConnectionCloses)
{
    FakeFtp& fake = fakeFtp;
    main.FTP = &fake;
    current.ToFile = 1;
    current.ToFTP = 1;
    current.FTPServer = "ftp.example.org";
    current.FTPFolder = "/missing";

    deliver("Shot7");

    EXPECT_EQ(fake.log,
        (std::vector<std::string> {
            "Connect ftp.example.org", "GetDirectoryListing ", "SetDirectory /missing", "Disconnect" }));
    EXPECT_EQ(out.Panes.text, "550 No such folder");
    EXPECT_EQ(namesIn(archive()), std::vector<std::string> { "Shot7.jpg" }) << "the run goes on";
}

TEST_F(DeliveryTest, EscapeDuringAnUploadDisconnectsAndTheRunGoesOn)
{
    FakeFtp& fake = fakeFtp;
    main.FTP = &fake;
    current.ToFile = 1;
    current.FileFormat = 1; // a bitmap: several blocks
    current.ToFTP = 1;
    desktop->setKeyDown(kEscape, true);

    deliver("Shot7");
    desktop->setKeyDown(kEscape, false);

    EXPECT_EQ(fake.percents.size(), 1u) << "no block after the disconnect";
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "Disconnect"), 2) << "the handler's and the run's";
    EXPECT_EQ(out.Panes.value, 0);
    EXPECT_EQ(out.Panes.text, "Write failed") << "the failed upload stays visible";
    EXPECT_EQ(namesIn(archive()), std::vector<std::string> { "Shot7.bmp" });
}

TEST_F(DeliveryTest, FtpHandlersShowTheFailuresAndRoundThePercentage)
{
    FtpUploadStatus& status = run.FtpStatus;
    main.FTP = &ftp;
    run.FTP();
    status.FtpError("Login Incorrect", "Connect", 12014);
    EXPECT_TRUE(messages.empty()) << "only number 1 gets a message box";
    EXPECT_EQ(out.Panes.text, "Login Incorrect");
    status.FtpMessage(4);
    status.FtpMessage(5);
    EXPECT_EQ(out.Panes.text, "Login Incorrect") << "until the next connection";
    status.FtpMessage(0);
    EXPECT_EQ(calls.back(), "GetDirectoryListing ");
    status.FtpMessage(4);
    EXPECT_EQ(out.Panes.text, "");
    status.FtpError("Kaputt", "UploadFile", 1);
    EXPECT_EQ(messages, std::vector<std::string> { "Kaputt" });

    struct Case {
        int32_t total, current;
        int16_t percent;
    };
    for (const Case c : { Case { 2048, 1024, 50 }, Case { 2048, 2048, 100 }, Case { 3000, 1024, 35 },
             Case { 1000, 500, 50 }, Case { 1000, 510, 52 }, Case { 0, 0, 100 } })
        EXPECT_EQ(FtpUploadStatus::Percent(c.total, c.current), c.percent) << c.total << " " << c.current;
}

namespace {

// The disk fills up once Excel has the file: after the target file, before
// the archive copy.
class FillingOffice : public RecordedOfficeTargets {
public:
    void SendToExcel(const std::string& path) override
    {
        RecordedOfficeTargets::SendToExcel(path);
        limit.emplace(64);
    }
    std::optional<capsilo::test::FileSizeLimit> limit;
};

} // namespace

TEST_F(DeliveryTest, AFileThatCannotBeWrittenIsToldWithItsNameAndCauseAndTheCaptureStays)
{
    capsilo::test::writeFile(folder / "file", "x");
    struct Case {
        const char* name;
        std::string targetFolder;
        bool fullDisk, fullAfterTarget;
        std::string toldFile;
        std::string cause;
        std::vector<std::string> called;
    };
    const auto text = [](int32_t n) { return ModLanguage::GetLangString(n, "german.dll"); };
    // The JPEG encoder names the cause in its own error, the rest by the file
    // system's error.
    const Case cases[] = {
        { "a missing folder", target() + "missing/", false, false, target() + "missing/Shot7.jpg",
            "Can't Write File: No such file or directory", {} },
        { "a file where the folder should be", target() + "file/", false, false, target() + "file/Shot7.jpg",
            text(648), {} },
        { "a full disk", target(), true, false, target() + "Shot7.jpg", "Can't Write File: File too large",
            {} },
        { "a disk full before the archive copy", target(), false, true, archive() + "/Shot7.jpg", text(646),
            { "SendToExcel " + target() + "Shot7.jpg" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(archive());
        fs::remove(folder / "Shot7.jpg");
        calls.clear();
        messages.clear();
        current.ToFile = 1;
        current.ToExcel = 1;
        FillingOffice filling;
        filling.log = &calls;
        if (c.fullAfterTarget)
            out.OfficeChannel = &filling;
        std::string name = "Shot7";
        {
            std::optional<capsilo::test::FileSizeLimit> full;
            if (c.fullDisk)
                full.emplace(64);
            EXPECT_NO_THROW(ModOutput::DeliverCapture(run, c.targetFolder, name));
        }
        filling.limit.reset();
        out.OfficeChannel = &office;
        ASSERT_EQ(messages.size(), 1u);
        const std::string& told = messages[0];
        for (const std::string& part : { text(644), c.toldFile, c.cause, text(645) })
            EXPECT_NE(told.find(part), std::string::npos) << part << " in " << told;
        EXPECT_EQ(calls, c.called) << "the later targets are left out";
        EXPECT_TRUE(!fs::exists(archive()) || namesIn(archive()).empty())
            << "nothing under the archive copy's name";
        if (c.fullDisk) {
            EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "file" }) << "no part of the file";
        }
        EXPECT_TRUE(platform::ole::hasPicture(run.CapturedPicture())) << "save as can still keep it";
    }
}

TEST_F(DeliveryTest, ANameThatIsNotAPlainFileNameIsRefusedAndNothingIsWritten)
{
    const char* const names[] = { "../../x", "a/b", "..", "a\\b", "/tmp/x" };
    for (const char* bad : names) {
        for (const int16_t toFile : { 1, 0 }) {
            SCOPED_TRACE(std::string(bad) + (toFile ? ", target file" : ", temporary file"));
            fs::remove_all(archive());
            fs::remove_all(temp());
            calls.clear();
            messages.clear();
            current.ToFile = toFile;
            current.ToExcel = 1;
            current.Filename = bad;
            run.State.LastCapturedFile.clear();
            deliver(bad);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(ModLanguage::GetLangString(650, "german.dll")), std::string::npos);
            EXPECT_NE(messages[0].find(bad), std::string::npos) << messages[0];
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(run.State.LastCapturedFile.empty());
            EXPECT_TRUE(namesIn(folder.path()).empty());
            EXPECT_FALSE(fs::exists(folder.path().parent_path() / "x.jpg"));
            EXPECT_TRUE(!fs::exists(archive()) || namesIn(archive()).empty());
            EXPECT_TRUE(!fs::exists(temp()) || namesIn(temp()).empty());
        }
    }
    current.Filename = "Screenshot";
    EXPECT_TRUE(ModOutput::IsPlainFileName("Shot 7..final"));
    EXPECT_TRUE(ModOutput::IsPlainFileName(".hidden"));
}

TEST_F(DeliveryTest, TheOfficeProgramsGetTheCaptureInTheRunsOrderThroughAutomation)
{
    std::vector<std::string> log;
    std::vector<std::unique_ptr<capsilo::test::RecordedProgram>> programs;
    for (const auto& [progId, root] :
        { std::pair { "Excel.Application", "Excel" }, { "MindManager.Application", "MindManager" },
            { "Word.Application", "Word" }, { "PowerPoint.Application", "PowerPoint" } }) {
        programs.push_back(std::make_unique<capsilo::test::RecordedProgram>(progId, root, &log));
        programs.back()->install();
    }
    programs.front()->value("Excel.ActiveSheet.Index", 1);
    DeliveryState state;
    FrmFolie slides { dialogContext };
    OfficePrograms office { state, slides, main };
    out.OfficeChannel = &office;
    for (int16_t* flag : { &current.ToExcel, &current.ToMindmanager, &current.ToWord, &current.ToPowerpoint })
        *flag = 1;
    mind.answer = 1;
    deliver("Shot7");
    out.OfficeChannel = &this->office;
    std::vector<std::string> started;
    for (const std::string& line : log)
        if (line.rfind("new ", 0) == 0)
            started.push_back(line);
    EXPECT_EQ(
        started, (std::vector<std::string> { "new Excel", "new MindManager", "new Word", "new PowerPoint" }));
    const std::string file = temp() + "Screenshot0.jpg";
    EXPECT_NE(
        std::find(log.begin(), log.end(), "Excel.Worksheets(1).Pictures.Insert(\"" + file + "\")"), log.end())
        << "the temporary file";
    EXPECT_EQ(log.back(), "PowerPoint.Windows(1).View.Paste");
}
