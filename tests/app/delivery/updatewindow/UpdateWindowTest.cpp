/*
 * Drives the update window, its animation and the update toast as a user would, against a local
 * HTTP peer that serves files from a temporary folder. A test puts Update.txt, Setup.exe and its
 * signature into that folder, clicks a button and waits for the download to end, then looks at the
 * controls, the message boxes and the files on disk. Boxes answers each message box from a queue,
 * so no click can hang on a question. The animation and the toast need no peer: their timer events
 * are called directly, which makes the tick counts exact.
 */
#include "app/controls/common/VistaProg.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/DownloadAni.h"
#include "app/delivery/FrmUpdate.h"
#include "app/delivery/FrmUpdateHinweis.h"
#include "app/delivery/clsDownload.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/internal/WindowTable.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/SigningKey.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <deque>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using capsilo::test::PeerProcess;
using capsilo::test::SigningKey;
using capsilo::test::TempDir;
using capsilo::test::waitFor;
using capsilo::test::writeFile;

// The language file and the skin have to be in place before a form is shown, since captions and
// colours are compared with them.
void prepare(FoundationState& foundation)
{
    capsilo::test::startGui();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    foundation.LanguageFile = "english.dll";
    int32_t black = ModSkin::SkinBlack;
    ModSkin::ApplySkin(foundation.Skin, black);
}

// Looks the expected text up by its number, so that the tests hold no copy of the wording.
std::string english(int32_t n)
{
    return ModLanguage::GetLangString(n, "english.dll");
}

void saveSheet(QWidget* widget, const std::string& name)
{
    ASSERT_NE(widget, nullptr);
    QDir().mkpath(CAPSILO_PROGRAM_DIR "/sheets");
    widget->grab().toImage().save(QString::fromStdString(CAPSILO_PROGRAM_DIR "/sheets/" + name));
}

// Every message box, answered from a queue (OK when it is empty).
struct Boxes {
    struct Box {
        std::string prompt;
        int style;
        std::string title;
    };
    std::vector<Box> shown;
    std::deque<int> answers;
    // Declared after the two containers because the handler uses them: they exist before it is
    // installed. It keeps this object's address, so a Boxes must stay where it was made.
    platform::ui::MsgBoxHandler before = platform::ui::setMsgBoxHandler(
        [this](const std::string& prompt, int style, const std::string& title) {
            shown.push_back({ prompt, style, title });
            if (answers.empty())
                return static_cast<int>(platform::ui::vbOK);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    // Puts the former handler back; otherwise the next message box would reach into a destroyed
    // object.
    ~Boxes() { platform::ui::setMsgBoxHandler(before); }
};

// Each test gets its own peer, folders and window. The members are built in the order they are
// declared: the peer needs the served folder's path, and the form takes the foundation and the
// data folder's path.
class UpdateWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        ASSERT_GT(peer.port(), 0);
        // The addresses in sources name no port, so the peer's port has to be handed to the
        // download class before the first click.
        clsDownload::HttpPort = peer.port();
        prepare(foundation);
        form.Sources = sources;
        // Fixed here so that the expected results do not move with the program's real version.
        form.ProgramVersion = { 3, 0, 5 };
        form.Load();
        form.Show();
    }
    void TearDown() override
    {
        // Several tests end with the window already closed, so it is unloaded only when still
        // loaded.
        if (form.Loaded())
            form.Unload();
        capsilo::test::flushDeletes();
    }
    void offer(const std::string& text) { writeFile(served.path() / "Update.txt", text); }
    // Clicks and waits until the window has no download left.
    bool click(rxbutton* button)
    {
        button->Click();
        // The window lets go of its download when it ends, well or badly, so a null download is
        // the sign to wait for. The result is false after 10 seconds without it.
        return waitFor([&] { return form.FileDownload() == nullptr; }, 10000);
    }
    void serveSetup(const std::string& bytes) { writeFile(served.path() / "Setup.exe", bytes); }

    TempDir served;
    TempDir data;
    PeerProcess peer { { CAPSILO_SOURCE_DIR "/tests/app/delivery/download/http_peer.py",
        served.path().string() } };
    std::vector<UpdateSources::Source> sources { { "Morvida", "http://127.0.0.1/file/Update.txt" },
        { "Varnholt", "http://127.0.0.1/slow/Update.txt" } };
    FoundationState foundation;
    std::string dataFolder = data.path().string();
    int ready = 0;
    // Counts how often the window reports a setup that is ready to run.
    FrmUpdate form { foundation, dataFolder, [this] { ++ready; } };
    Boxes boxes;
};

// Versions compare in order over the program's 3.0.5.
TEST_F(UpdateWindowTest, TheUpdateTextsVersionDecidesWhetherTheDownloadIsOffered)
{
    struct Case {
        const char* text;
        bool offered;
    };
    const Case cases[] = {
        { "3.0.6\r\nFixes", true },
        { "3.1.0", true },
        { "4.1.0", true },
        { "4.0.9", true },
        { "2.9.9", false },
        { "3.0.5", false },
        { "3.0.5.9\r\nA fourth part", false },
        { "3.0.6.1", true },
    };
    ASSERT_FALSE(form.btnDownload->Visible());
    ASSERT_FALSE(form.LBeenden->Visible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The button is hidden and the boxes cleared by hand, so that an offer from the row before
        // cannot pass for this one's.
        form.btnDownload->Visible(false);
        boxes.shown.clear();
        offer(c.text);
        ASSERT_TRUE(click(form.btnStart));
        EXPECT_FALSE(form.Checking());
        EXPECT_EQ(form.btnDownload->Visible(), c.offered);
        if (c.offered) {
            // The whole text is shown, notes included: "3.0.6\r\nFixes" appears in full after the
            // program's own version.
            EXPECT_EQ(
                form.TUpdate->Text(), english(271) + ":3.0.5\r\n" + english(267) + ":" + std::string(c.text));
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].prompt, english(268));
        } else {
            EXPECT_EQ(form.TUpdate->Text(), english(269) + " (3.0.5) " + english(270));
            EXPECT_TRUE(boxes.shown.empty());
        }
    }
    // 5 characters of version, 2 of line end and 2553 of filling make 2560 bytes, exactly 2.5
    // Kbyte. The older version keeps a message box out of the way.
    offer("3.0.4\r\n" + std::string(2553, 'x'));
    ASSERT_TRUE(click(form.btnStart));
    EXPECT_EQ(form.LProgress->Caption(), "2/2 Kbyte") << "2.5 Kbyte, halves to even";
    EXPECT_EQ(form.Progress1->Max(), 2560);
    EXPECT_EQ(form.Progress1->Value(), 2560);
}

TEST_F(UpdateWindowTest, ATextWithoutThreePartsOrNoTextAtAllSaysSoAndOffersNothing)
{
    // Three ways to get no version: the third part missing from the first line although the second
    // line is complete, an empty text, and no file on the server at all.
    for (const char* text : std::initializer_list<const char*> { "3.0\r\n3.0.9", "", nullptr }) {
        SCOPED_TRACE(text ? text : "none");
        if (text)
            offer(text);
        else
            fs::remove(served.path() / "Update.txt");
        ASSERT_TRUE(click(form.btnStart));
        EXPECT_EQ(form.TUpdate->Text(), english(272));
        EXPECT_TRUE(form.Checking()) << "checking stays on";
        EXPECT_FALSE(form.btnDownload->Visible());
        EXPECT_FALSE(form.DownloadAni->Timer1->Enabled()) << "the animation stops";
    }
}

TEST_F(UpdateWindowTest, AnEditionWithoutAddressesRunsTheAnimationAndStartsNothing)
{
    form.Edition = "Somebody";
    form.btnStart->Click();
    EXPECT_TRUE(form.DownloadAni->Timer1->Enabled());
    EXPECT_TRUE(form.Checking());
    EXPECT_TRUE(fs::is_directory(form.UpdatesFolder())) << "the folder is made all the same";
    // That nothing is sent can only be seen by waiting, so the peer gets 300 ms to report a
    // request.
    EXPECT_EQ(peer.line(std::chrono::milliseconds(300)), "") << "no request";
    saveSheet(platform::ui::widgetOf(form.hWnd()), "update-checking.png");
}

// The setup program and its signature: run only when it verifies.
TEST_F(UpdateWindowTest, TheSetupIsReadyOnlyWithASignatureThatVerifies)
{
    const SigningKey key;
    const SigningKey otherKey;
    struct Case {
        const char* shows;
        // Sign with: 0 none, 1 the key, 2 another key, 3 the key over other bytes.
        int signature;
        bool withKey;
        bool ready;
        bool kept;
    };
    // A setup that fails the check against a key is deleted. Without a key nothing can be checked,
    // so even a rightly signed setup is not reported as ready, but it is kept.
    const Case cases[] = {
        { "signed", 1, true, true, true },
        { "unsigned", 0, true, false, false },
        { "another key's signature", 2, true, false, false },
        { "tampered after signing", 3, true, false, false },
        { "no key in the build", 1, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        ready = 0;
        boxes.shown.clear();
        // A fresh load for every row, because the row before leaves the buttons either hidden or
        // offered again.
        form.Unload();
        form.Load();
        form.Show();
        form.PublicKey = c.withKey ? key.publicKey : "";
        offer("3.0.6\r\nNotes");
        ASSERT_TRUE(click(form.btnStart));
        ASSERT_TRUE(form.btnDownload->Visible());
        const fs::path setup = served.path() / "Setup.exe";
        const fs::path signature = served.path() / "Setup.exe.sig";
        // The signature of the row before would otherwise still be served, and the unsigned row
        // would not be unsigned.
        fs::remove(signature);
        // For the tampered row the "other" script is served and signed first, then replaced by the
        // "setup" script. Both have the same length, so only the signature can tell them apart.
        serveSetup(c.signature == 3 ? "#!/bin/sh\necho other\n" : "#!/bin/sh\necho setup\n");
        if (c.signature == 1 || c.signature == 3)
            key.sign(served.path() / "Setup.exe", signature);
        if (c.signature == 2)
            otherKey.sign(setup, signature);
        if (c.signature == 3)
            serveSetup("#!/bin/sh\necho setup\n");
        // Drops the message about the newer version, so that what is counted below comes from the
        // setup download alone.
        boxes.shown.clear();
        ASSERT_TRUE(click(form.btnDownload));
        EXPECT_FALSE(form.SetupRunning());
        EXPECT_EQ(ready, c.ready ? 1 : 0);
        EXPECT_EQ(fs::exists(form.SetupFile()), c.kept);
        EXPECT_EQ(form.LBeenden->Visible(), c.ready);
        EXPECT_EQ(form.btnOK->Visible(), true);
        EXPECT_EQ(form.btnDownload->Visible(), !c.ready) << "offered again unless ready";
        EXPECT_EQ(form.btnStart->Visible(), !c.ready);
        EXPECT_EQ(form.btnCancel->Visible(), !c.ready);
        if (!c.withKey) {
            // The signature stays beside the setup, and both the message and the text box name the
            // file, so the user can find what was not verified.
            EXPECT_TRUE(fs::exists(form.SetupFile() + ".sig"));
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].prompt, english(659) + "\r\n" + form.SetupFile());
            EXPECT_NE(form.TUpdate->Text().find(form.SetupFile()), std::string::npos);
            saveSheet(platform::ui::widgetOf(form.hWnd()), "update-not-verified.png");
        } else {
            EXPECT_TRUE(boxes.shown.empty());
        }
        if (c.ready)
            saveSheet(platform::ui::widgetOf(form.hWnd()), "update-ready.png");
        if (c.signature == 0 && c.withKey)
            saveSheet(platform::ui::widgetOf(form.hWnd()), "update-offered.png");
    }
}

// Cancel asks only while the setup downloads; No lets it finish after the
// window has closed, Yes ends it.
TEST_F(UpdateWindowTest, CancelAsksOnlyWhileTheSetupDownloadsAndNoLetsItFinish)
{
    const SigningKey key;
    form.PublicKey = key.publicKey;
    // Cancel before any download and after the update text alone: no question.
    form.btnCancel->Click();
    EXPECT_FALSE(form.Loaded());
    form.Load();
    offer("3.0.6");
    ASSERT_TRUE(click(form.btnStart));
    form.btnCancel->Click();
    EXPECT_FALSE(form.Loaded());
    // The box comes from the check that found 3.0.6; neither cancel added a question.
    EXPECT_TRUE(boxes.shown.size() == 1u) << "only the newer version's message";

    // This edition's source leads to the peer's slow path. The file "go" is written only after the
    // question is answered, so the cancel falls into a download that is still running.
    form.Edition = "Varnholt";
    serveSetup("#!/bin/sh\nexit 0\n" + std::string(4000, '#'));
    // Signed after serving, because the signature is made over the bytes of the served file. The
    // No round needs it: without a valid signature the setup would not be reported as ready.
    key.sign(served.path() / "Setup.exe", served.path() / "Setup.exe.sig");
    for (const int answer : { platform::ui::vbNo, platform::ui::vbYes }) {
        SCOPED_TRACE(answer == platform::ui::vbNo ? "No" : "Yes");
        // Left over from the round before, "go" would let the download finish before the cancel.
        fs::remove(served.path() / "go");
        ready = 0;
        boxes.shown.clear();
        form.Load();
        form.Show();
        // Shown by hand, which spares a version check and its message box in each round.
        form.btnDownload->Visible(true);
        form.btnDownload->Click();
        // A caption other than "0/0 Kbyte" shows that bytes have arrived, so the download is
        // really under way when cancel is clicked.
        ASSERT_TRUE(waitFor([&] { return form.LProgress->Caption() != "0/0 Kbyte"; }));
        // Queued before the click, because the box is answered while the click is still being
        // handled.
        boxes.answers.push_back(answer);
        form.btnCancel->Click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].prompt, english(544));
        EXPECT_EQ(boxes.shown[0].title, english(545));
        // The second button is No, so pressing Enter keeps the download.
        EXPECT_EQ(boxes.shown[0].style,
            platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2);
        EXPECT_FALSE(form.Loaded()) << "closed whatever the answer";
        writeFile(served.path() / "go", "");
        if (answer == platform::ui::vbNo) {
            // Only the window has closed; the form object lives on, and its callback still
            // arrives.
            EXPECT_TRUE(waitFor([&] { return ready == 1; }, 10000)) << "finished after the window closed";
            EXPECT_TRUE(fs::exists(form.SetupFile()));
        } else {
            // Gives a download that wrongly went on the time to finish, now that "go" lets it.
            capsilo::test::settle(300);
            EXPECT_EQ(ready, 0);
            EXPECT_FALSE(fs::exists(form.SetupFile()));
        }
        // The next round checks that no setup exists, so the one from this round must go.
        fs::remove(form.SetupFile());
    }
}

TEST_F(UpdateWindowTest, ANewStartEndsTheSetupDownloadStillRunning)
{
    form.Edition = "Varnholt";
    form.PublicKey = SigningKey().publicKey;
    // An older version, so the new check ends with the plain "no newer version" text and needs no
    // answer to a box.
    offer("2.0.0");
    serveSetup(std::string(8000, 'x'));
    form.btnDownload->Visible(true);
    form.btnDownload->Click();
    ASSERT_TRUE(waitFor([&] { return form.LProgress->Caption() != "0/0 Kbyte"; }));
    // Written before the click, since the new check uses the slow path too. The old setup download
    // could now finish as well, so a missing file shows that the start ended it.
    writeFile(served.path() / "go", "");
    ASSERT_TRUE(click(form.btnStart));
    capsilo::test::settle(200);
    EXPECT_FALSE(fs::exists(form.SetupFile()));
    EXPECT_FALSE(fs::exists(form.SetupFile() + ".part")) << "nothing of it left";
    EXPECT_EQ(form.TUpdate->Text(), english(269) + " (3.0.5) " + english(270));
    EXPECT_FALSE(form.SetupRunning());
}

// The sprite slides in 50 twips a tick to 1800 twips, is wiped 2 pixels a
// tick, and starts again at 4000 twips.
TEST_F(UpdateWindowTest, TheAnimationsSpriteMovesAndIsWipedTickByTick)
{
    DownloadAni& ani = *form.DownloadAni;
    ani.StartAni();
    EXPECT_TRUE(ani.Timer1->Enabled());
    EXPECT_EQ(ani.Timer1->Interval(), 40);
    // Calls the event itself, so the count of steps does not depend on real time.
    const auto tick = [&] { ani.Timer1->TimerEvent(); };
    // Whether the sprite's row 15 from the column on shows at x.
    const auto spriteAt = [&](int x, int column) {
        for (int i = 0; column + i < 55; ++i)
            if (ani.PicFull->Point(x + i, DownloadAni::kSpriteTop + 15) != ani.PicLeft->Point(column + i, 15))
                return false;
        return true;
    };
    tick();
    EXPECT_EQ(ani.Pos(), 3950);
    // The tick draws at the old position and then moves on: 4000 / 15 is 266.7, rounded to 267,
    // while Pos() already says 3950.
    EXPECT_TRUE(spriteAt(267, 2)) << "drawn at pos / 15 (266.7) from column src";
    // The same strip must not match one pixel further left; otherwise a plain row of one colour
    // would pass at any place.
    EXPECT_FALSE(spriteAt(266, 2));
    int slides = 1;
    while (ani.Pos() > 1800) {
        tick();
        ++slides;
    }
    // From 4000 down to 1800 are 2200 twips, at 50 a tick 44 ticks, the first one above included.
    EXPECT_EQ(slides, 44);
    saveSheet(platform::ui::widgetOf(ani.PicFull->hWnd()), "downloadani-sliding.png");
    tick();
    EXPECT_EQ(ani.Src(), 4);
    EXPECT_EQ(ani.Pos(), 1800);
    // The position now stands still at 1800 / 15 = 120 pixels while the columns are eaten from the
    // left.
    EXPECT_TRUE(spriteAt(120, 4));
    int wipes = 1;
    while (ani.Src() != 2) {
        if (wipes == 13)
            saveSheet(platform::ui::widgetOf(ani.PicFull->hWnd()), "downloadani-wiping.png");
        tick();
        ++wipes;
    }
    // After wipe n the column is 2 + 2n: 4 after the first and 56 after the 27th, past the
    // sprite's 55 columns, so the 28th starts over.
    EXPECT_EQ(wipes, 28) << "src 4 to 56, then back to 2";
    EXPECT_EQ(ani.Pos(), 4000);
    ani.StopAni();
    EXPECT_FALSE(ani.Timer1->Enabled());
    // Pixel 200 lies on the sprite's path; stopping has to bring the background back there.
    EXPECT_EQ(ani.PicFull->Point(200, DownloadAni::kSpriteTop + 15),
        ani.PBack->Point(200, DownloadAni::kSpriteTop + 15));
    saveSheet(platform::ui::widgetOf(ani.PicFull->hWnd()), "downloadani-stopped.png");
}

// A toast 1800 twips high rises in 36 ticks, waits 10 s and sinks in 37.
TEST(UpdateToast, RisesWaitsAndSinksFiftyTwipsATick)
{
    FoundationState foundation;
    prepare(foundation);
    int shown = 0;
    FrmUpdateHinweis toast(foundation, [&] { ++shown; });
    toast.ShowNotice();
    const double screenHeight = platform::forms::Screen().Height();
    EXPECT_EQ(toast.Caption(), "Capsilo 3 Update");
    EXPECT_EQ(toast.Left(), platform::forms::Screen().Width() - toast.Width());
    // The toast starts just below the visible screen. 15 twips are one pixel, the most that
    // placing on whole pixels may shift it.
    EXPECT_NEAR(toast.Top(), screenHeight, 15);
    EXPECT_TRUE(toast.TopMost());
    EXPECT_EQ(toast.btnLater->Caption(), english(358));
    EXPECT_EQ(toast.LUpdateHinweis->Caption(), english(357));
    ASSERT_TRUE(toast.TLoad->Enabled());
    EXPECT_EQ(toast.TLoad->Interval(), 10);
    // The window's frame may make it a little higher than the 1800 twips
    // asked: it rises until the offset reaches its height.
    const int32_t height = static_cast<int32_t>(toast.Height());
    // Rounds up: 1800 gives 1849 / 50 = 36 ticks, and a frame that makes it 1815 gives 37.
    const int32_t ticksUp = (height + 49) / 50;
    int up = 0;
    // The bound of 100 turns a toast that never stops rising into a failed count instead of an
    // endless loop.
    while (toast.TLoad->Enabled() && up < 100) {
        toast.TLoad->TimerEvent();
        ++up;
        EXPECT_EQ(toast.Offset(), 50 * up);
    }
    EXPECT_EQ(up, ticksUp);
    // The last top set, on whole pixels.
    QCoreApplication::sendPostedEvents();
    // The top is one step behind the offset: after 36 ticks the offset is 1800, but the toast
    // stands 35 * 50 = 1750 twips above the edge.
    EXPECT_NEAR(toast.Top(), screenHeight - 50 * (up - 1), 15);
    if (height == 1800) {
        EXPECT_EQ(up, 36);
    }
    saveSheet(platform::ui::widgetOf(toast.hWnd()), "update-toast.png");
    ASSERT_TRUE(toast.TWarten->Enabled());
    EXPECT_EQ(toast.TWarten->Interval(), 10000);
    toast.TWarten->TimerEvent();
    EXPECT_FALSE(toast.TWarten->Enabled());
    ASSERT_TRUE(toast.TAusblenden->Enabled());
    int down = 0;
    while (toast.Loaded() && down < 100) {
        toast.TAusblenden->TimerEvent();
        ++down;
    }
    EXPECT_EQ(down, ticksUp + 1) << "down to the screen's bottom edge";
    // A toast that nobody answers goes away without opening the update window.
    EXPECT_EQ(shown, 0);
    // OK opens the update window and closes the toast.
    toast.ShowNotice();
    toast.btnOK->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(toast.Loaded());
    capsilo::test::flushDeletes();
}

} // namespace
