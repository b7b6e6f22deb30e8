/*
 * Drives the compose window, the recipient manager and the window for adding an address by filling
 * boxes and clicking buttons, then checks controls, recorded messages and the address book file.
 * The book is a list of addresses, each ended by a semicolon, in Windows-1252; tests write it
 * before a window loads, because loading is when it is read. Sends use an address the client
 * refuses, so they end without a connection. State in the middle of a send is observed through
 * onMessage, which runs when the failure is reported.
 */
#include "MailWindowsFixture.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/ModEMailListen.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "tests/support/AccessibleWalk.h"
#include "tests/support/NextDialog.h"

#include <filesystem>
#include <sys/stat.h>

using capsilo::test::readFile;
using capsilo::test::writeFile;
using platform::forms::ComboBox;

namespace {

// Copies the entries in list order, so a comparison covers order as well as content.
std::vector<std::string> items(const ComboBox& box)
{
    std::vector<std::string> list;
    for (int16_t i = 0; i < box.ListCount(); ++i)
        list.push_back(box.List(i));
    return list;
}

constexpr char kNoRecipient[]
    = "Wählen Sie einen E-Mail Empfänger aus, oder geben Sie eine gültige E-Mail Adresse ein!";

} // namespace

TEST_F(MailWindowsTest, TheComposeWindowShowsItsTextsTheFilledBoxesAndTheAddressBook)
{
    // Has to be written before the window is first shown, which is when the box is filled; the
    // first entry then becomes the chosen one.
    writeFile(book(), "anna@example.org;bert@example.org;\r\n");
    windows.ShowMailWindow("me@example.org", "Screenshot", "/p/Shot7.jpg");
    FrmEMail& compose = windows.EMail;
    ASSERT_TRUE(compose.Visible());
    EXPECT_EQ(compose.Caption(), "E-Mail versenden");
    const std::pair<platform::forms::Label*, const char*> labels[] = { { compose.LAbsender, "Absender" },
        { compose.LEmpfänger, "Empfänger" }, { compose.LBetreff, "Betreff" }, { compose.LAnhang, "Anhang" },
        { compose.LMessage, "Nachricht" } };
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->Caption(), text);
    EXPECT_EQ(compose.btnSend->Caption(), "Senden");
    EXPECT_EQ(compose.btnCancel->Caption(), "Abbrechen");
    EXPECT_EQ(compose.TAbsender->Text(), "me@example.org");
    EXPECT_EQ(compose.TBetreff->Text(), "Screenshot");
    EXPECT_EQ(compose.TAnhang->Text(), "/p/Shot7.jpg");
    EXPECT_EQ(
        items(*compose.CoEmpfänger), (std::vector<std::string> { "anna@example.org", "bert@example.org" }));
    EXPECT_EQ(compose.CoEmpfänger->Text(), "anna@example.org");

    // A further capture refills the three boxes; what the user chose and
    // wrote stays, and the book is not read again.
    compose.CoEmpfänger->Text("typed@example.org");
    compose.RTFMessage->Text("Hallo");
    // The changed book would leave one entry if it were read again; the count of 2 below proves
    // that it was not.
    writeFile(book(), "other@example.org;\r\n");
    windows.ShowMailWindow("me@example.org", "Screenshot", "/p/Shot8.jpg");
    EXPECT_EQ(compose.TAnhang->Text(), "/p/Shot8.jpg");
    EXPECT_EQ(compose.CoEmpfänger->Text(), "typed@example.org");
    EXPECT_EQ(compose.RTFMessage->Text(), "Hallo");
    EXPECT_EQ(compose.CoEmpfänger->ListCount(), 2);
}

TEST_F(MailWindowsTest, WithoutARecipientOrWithAFailedSendTheWindowKeepsWhatTheUserWrote)
{
    host.globalEMail = 1;
    host.global = { "127.0.0.1", "user", "secret", "me@example.org", "Me" };
    windows.ShowMailWindow("me@example.org", "Screenshot", "");
    FrmEMail& compose = windows.EMail;
    compose.RTFMessage->Text("Zeile eins\r\nZeile zwei");

    // There is no book, so the recipient box is empty, and the click leads to the prompt alone;
    // the window stays open.
    compose.btnSend->Click();
    EXPECT_EQ(messages, std::vector<std::string> { kNoRecipient });
    EXPECT_TRUE(compose.Visible());

    // An address the client refuses ends the send before any connection.
    messages.clear();
    compose.CoEmpfänger->Text("kein-empfaenger");
    std::vector<bool> sendEnabled;
    std::vector<bool> held;
    // Runs inside the click, while the failure is being shown. It notes the state at that moment,
    // because afterwards the button is enabled again and the send no longer holds its window.
    onMessage = [&] {
        sendEnabled.push_back(compose.btnSend->Enabled());
        held.push_back(windows.SMTP.SendEMail() != nullptr);
    };
    compose.btnSend->Click();
    EXPECT_EQ(messages,
        std::vector<std::string> {
            "Die E-Mail konnte nicht gesendet werden (Falscher oder fehlender E-Mail Empfänger!\r\n)" });
    EXPECT_EQ(sendEnabled, std::vector<bool> { false }) << "no second send while one runs";
    EXPECT_EQ(held, std::vector<bool> { true });
    EXPECT_EQ(windows.SMTP.SendEMail(), nullptr);
    ASSERT_TRUE(compose.Loaded());
    EXPECT_TRUE(compose.Visible());
    EXPECT_TRUE(compose.btnSend->Enabled());
    EXPECT_EQ(compose.CoEmpfänger->Text(), "kein-empfaenger");
    EXPECT_EQ(compose.RTFMessage->Text(), "Zeile eins\r\nZeile zwei");
    EXPECT_EQ(compose.TBetreff->Text(), "Screenshot");
    EXPECT_FALSE(std::filesystem::exists(book())) << "a typed recipient is not added to the book";
}

TEST_F(MailWindowsTest, ASendsProgressFillsTheStatusBarAndAHundredPercentEmptiesIt)
{
    // The layout counts run on from row to row: the first two steps add one each, while 100 adds
    // two, giving 4. At 100 the value falls back to 0 and the text is cleared, but the range stays
    // 0 to 100.
    const struct {
        int32_t percent;
        std::string text;
        int32_t value;
        int layouts;
    } rows[] = {
        { 0, "E-Mail wird gesendet...", 0, 1 },
        { 40, "E-Mail wird gesendet...", 40, 2 },
        { 100, "", 0, 4 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.percent);
        windows.SMTP.Progress(row.percent);
        EXPECT_EQ(host.text, row.text);
        EXPECT_EQ(host.value, row.value);
        EXPECT_EQ(host.minimum, 0);
        EXPECT_EQ(host.maximum, 100);
        EXPECT_EQ(host.layouts, row.layouts);
    }
}

TEST_F(MailWindowsTest, TheAddressBookReadsEveryAddressThatASemicolonEnds)
{
    // An entry counts only once its semicolon is reached, so the line end after the last one adds
    // nothing and an unfinished entry is dropped. The optional tells a missing file from one that
    // holds just a line end.
    const struct {
        const char* name;
        std::optional<std::string> file;
        std::vector<std::string> list;
    } rows[] = {
        { "two entries and the line end", "a@example.org;b@example.org;\r\n",
            { "a@example.org", "b@example.org" } },
        { "without the final semicolon only the first", "a@example.org;b@example.org", { "a@example.org" } },
        { "Windows-1252 bytes", std::string("j\xE4ger@example.org;\r\n"), { "jäger@example.org" } },
        { "an empty book", "\r\n", {} },
        { "no book", std::nullopt, {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Removing a file that does not exist is no error, so the first row and the one after "no
        // book" need no special case.
        std::filesystem::remove(book());
        if (row.file)
            writeFile(book(), *row.file);
        windows.Empfänger.Show();
        EXPECT_EQ(items(*windows.Empfänger.coEmpfänger), row.list);
        EXPECT_EQ(windows.Empfänger.coEmpfänger->ListIndex(), row.list.empty() ? -1 : 0);
        // Unloading makes the next Show load the window anew and read the next row's book.
        windows.Empfänger.Unload();
    }
}

TEST_F(MailWindowsTest, AddingAndDeletingRewriteTheBookAtOnce)
{
    // Written without a line end on purpose: saving adds one, so a file still without it shows
    // that nothing was saved.
    writeFile(book(), "a@example.org;b@example.org;");
    FrmEmpfänger& manager = windows.Empfänger;
    manager.Show();
    EXPECT_EQ(manager.Caption(), "E-Mail Empfänger bearbeiten");
    // Goes through the real add window. Its assertion leaves only this lambda, and the window must
    // be gone after OK so that the next call starts with a fresh one.
    const auto add = [&](const std::string& address) {
        manager.btnAdd->Click();
        ASSERT_TRUE(windows.AddEMail.Visible());
        EXPECT_EQ(windows.AddEMail.Caption(), "E-Mail Empfänger hinzufügen");
        windows.AddEMail.TEmpfänger->Text(address);
        windows.AddEMail.btnOK->Click();
        EXPECT_FALSE(windows.AddEMail.Loaded());
    };

    // Adding an address already in the list selects it instead of entering it twice.
    add("b@example.org");
    EXPECT_EQ(readFile(book()), "a@example.org;b@example.org;")
        << "a known address leaves the file untouched";
    EXPECT_EQ(manager.coEmpfänger->Text(), "b@example.org");
    EXPECT_EQ(manager.coEmpfänger->ListCount(), 2);

    // The umlaut is two bytes in the box and the single byte 0xE4 in the file.
    add("bär@example.org");
    EXPECT_EQ(readFile(book()), "a@example.org;b@example.org;b\xE4r@example.org;\r\n");
    EXPECT_EQ(manager.coEmpfänger->Text(), "a@example.org") << "the first entry is shown";

    // Three entries are left, and left counts what remains after each deletion: 2, 1, 0. The
    // selection is lost each time, so it has to be set again before the next click.
    for (int left = 2; left >= 0; --left) {
        manager.coEmpfänger->ListIndex(0);
        manager.btnDelete->Click();
        EXPECT_EQ(manager.coEmpfänger->ListCount(), left);
        EXPECT_EQ(manager.coEmpfänger->ListIndex(), -1) << "no entry stays selected";
    }
    // An emptied list still writes the file, which then holds just the line end.
    EXPECT_EQ(readFile(book()), "\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MailWindowsTest, ABookThatCannotBeWrittenIsToldAndKeepsItsOldContent)
{
    writeFile(book(), "a@example.org;\r\n");
    // Readable but not writable: the window can still load the book, and only saving fails. This
    // relies on an ordinary user, since root may write in spite of the mode.
    ASSERT_EQ(::chmod(book().c_str(), 0444), 0);
    FrmEmpfänger& manager = windows.Empfänger;
    manager.Show();
    manager.btnAdd->Click();
    windows.AddEMail.TEmpfänger->Text("neu@example.org");
    windows.AddEMail.btnOK->Click();
    ASSERT_EQ(messages.size(), 1u);
    // Only the beginning is compared, because the path and possibly a reason follow it; the path
    // is checked on its own.
    EXPECT_TRUE(messages[0].starts_with("Die Empfängerliste konnte nicht gespeichert werden")) << messages[0];
    EXPECT_NE(messages[0].find(book()), std::string::npos);
    EXPECT_EQ(readFile(book()), "a@example.org;\r\n");

    // Deleting saves by itself as well, so it must fail with a message of its own and leave the
    // file and the window as they were.
    manager.coEmpfänger->ListIndex(0);
    manager.btnDelete->Click();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(readFile(book()), "a@example.org;\r\n");
    EXPECT_TRUE(manager.Loaded());
}

TEST_F(MailWindowsTest, TheManagersOkHandsItsListToTheShownComposeWindow)
{
    writeFile(book(), "a@example.org;\r\n");
    windows.ShowMailWindow("me@example.org", "Screenshot", "");
    FrmEMail& compose = windows.EMail;
    compose.btnEditAdress->Click();
    FrmEmpfänger& manager = windows.Empfänger;
    ASSERT_TRUE(manager.Visible());
    // Put straight into the box rather than through the add window, so the compose window can only
    // learn of it from the manager's list. Entry 1 is selected to show that the choice is handed
    // over along with the list.
    manager.coEmpfänger->AddItem("z@example.org");
    manager.coEmpfänger->ListIndex(1);
    manager.btnOK->Click();
    EXPECT_FALSE(manager.Loaded());
    EXPECT_EQ(items(*compose.CoEmpfänger), (std::vector<std::string> { "a@example.org", "z@example.org" }));
    EXPECT_EQ(compose.CoEmpfänger->Text(), "z@example.org");
}

TEST_F(MailWindowsTest, AScreenReaderFindsEveryControlOfTheMailWindowsNamed)
{
    // The three windows are shown first, as the walk goes through the live window of a form.
    windows.ShowMailWindow("me@example.org", "Screenshot", "");
    windows.Empfänger.Show();
    windows.AddEMail.Show();
    // The casts give the list one element type; without them the three different pointer types
    // could not be deduced.
    for (platform::forms::Form* form : { static_cast<platform::forms::Form*>(&windows.EMail),
             static_cast<platform::forms::Form*>(&windows.Empfänger),
             static_cast<platform::forms::Form*>(&windows.AddEMail) }) {
        SCOPED_TRACE(form->Caption());
        for (const std::string& fault : capsilo::test::accessibilityFaults(form->window()))
            ADD_FAILURE() << fault;
    }
}

TEST_F(MailWindowsTest, TheAttachmentButtonTakesTheChosenFileAndACancelKeepsTheOldOne)
{
    writeFile(data / "Bericht 2.pdf", "%PDF");
    windows.ShowMailWindow("me@example.org", "Screenshot", "/p/Shot7.jpg");
    FrmEMail& compose = windows.EMail;
    // Has to be registered before the click, because the click does not return until the dialog is
    // closed.
    capsilo::test::onNextDialog<QFileDialog>([](QFileDialog& d) { d.reject(); });
    compose.btnAdd->Click();
    EXPECT_EQ(compose.TAnhang->Text(), "/p/Shot7.jpg");
    EXPECT_TRUE(messages.empty());
    std::string title;
    capsilo::test::onNextDialog<QFileDialog>([&](QFileDialog& d) {
        // The title is copied while the dialog is open; it is checked after the click, when the
        // dialog is done with.
        title = d.windowTitle().toStdString();
        capsilo::test::acceptFileName(d, (data / "Bericht 2.pdf").string());
    });
    compose.btnAdd->Click();
    EXPECT_EQ(title, "Datei öffnen");
    EXPECT_EQ(compose.TAnhang->Text(), (data / "Bericht 2.pdf").string());
}

TEST_F(MailWindowsTest, AWindowClosedWhileItsMailGoesOutStaysClosed)
{
    host.globalEMail = 1;
    host.global = { "127.0.0.1", "user", "secret", "me@example.org", "Me" };
    windows.ShowMailWindow("me@example.org", "Screenshot", "");
    FrmEMail& compose = windows.EMail;
    compose.CoEmpfänger->Text("kein-empfaenger");
    // Cancels the window from within its own send, at the moment the failure is reported. The rest
    // of the send must then neither show the window again nor touch its controls.
    onMessage = [&] { compose.btnCancel->Click(); };
    compose.btnSend->Click();
    // Carries out deletes that were put off, so that the checks see the final state rather than
    // one still pending.
    capsilo::test::flushDeletes();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(compose.Loaded());
    EXPECT_EQ(windows.SMTP.SendEMail(), nullptr);

    // The button was disabled by the interrupted send; a newly loaded window must not inherit
    // that.
    windows.ShowMailWindow("me@example.org", "Screenshot", "");
    EXPECT_TRUE(compose.btnSend->Enabled()) << "a new window sends again";
}
