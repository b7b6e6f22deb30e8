/*
 * Drives the dialog that asks how a capture is inserted into a mind map, both alone and through
 * SendToMindMap, which waits until the dialog closes. Show takes the mode by reference: select
 * button i writes i + 1, Cancel writes 100, and closing without a button leaves the number alone.
 * SendToMindMap hands the mode to the recorded office target unless the user cancelled, and then
 * sets the pending mode back to 0.
 */
#include "app/controls/button/Button.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/MindMapSend.h"
#include "app/dialogs/FrmMind.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "platform/ribbon/CommandBars.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/RecordedOfficeTargets.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

#include <functional>

using capsilo::test::DialogTest;

namespace {

class MindDialogTest : public DialogTest {
protected:
    void TearDown() override
    {
        // The dialog is unloaded before the base fixture takes its own state down.
        mind.Unload();
        DialogTest::TearDown();
    }
    // The one routine's wait, ended by what the user does in the dialog.
    void send(const std::function<void(FrmMind&)>& act)
    {
        // SendToMindMap does not return before the dialog closes, so the user's act is queued
        // first and runs from the event loop during the wait.
        QTimer::singleShot(10, [this, act] { act(mind); });
        SendToMindMap(mind, dialogs.MindDialogOpen, main.mindInsert, office, "/tmp/Screenshot1.jpg");
    }
    static void closeBox(FrmMind& dialog)
    {
        QCloseEvent close;
        QCoreApplication::sendEvent(dialog.window(), &close);
    }
    FrmMind mind { context };
    RecordedOfficeTargets office;
};

} // namespace

TEST_F(MindDialogTest, ShowsTheFiveModesInTheLanguagesTexts)
{
    int16_t mode = 0;
    mind.Show(mode);
    EXPECT_EQ(mind.Caption(), "In Mind Manager einfügen");
    EXPECT_EQ(mind.btnSelect.Count(), 5);
    EXPECT_EQ(mind.btnSelect(4).Props().Caption, "Neuer Unterzweig zum ausgewählten Zweig");
    EXPECT_EQ(mind.btnCancel->Caption(), "Abbrechen");
    EXPECT_EQ(mind.LInfo->Caption(), "Wählen sie hier aus, wie die Aufnahme eingefügt werden soll.");
}

TEST_F(MindDialogTest, EachButtonTheCancelTheCloseBoxAndTheCloseItemEndTheWait)
{
    struct Case {
        const char* name;
        std::function<void(FrmMind&)> act;
        // The mode sent, none for no send.
        std::optional<int16_t> sent;
    };
    std::vector<Case> cases;
    for (int16_t i = 0; i < 5; ++i)
        cases.push_back({ "btnSelect", [i](FrmMind& d) { d.btnSelect(i).Click(); }, int16_t(i + 1) });
    cases.push_back({ "btnCancel", [](FrmMind& d) { d.btnCancel->raiseClick(); }, std::nullopt });
    // Closing without a choice is not a cancel: the pending mode is still 0 and the capture is
    // sent with it.
    cases.push_back({ "close box", &closeBox, int16_t(0) });
    cases.push_back({ "1001", [](FrmMind& d) { d.Ribbon->execute(1001); }, int16_t(0) });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        office.calls.clear();
        send(c.act);
        EXPECT_FALSE(mind.Loaded());
        EXPECT_FALSE(dialogs.MindDialogOpen);
        EXPECT_EQ(main.mindInsert, 0) << "set back after use";
        if (c.sent)
            EXPECT_EQ(office.calls,
                std::vector<std::string> {
                    "SendToMindManager " + std::to_string(*c.sent) + " /tmp/Screenshot1.jpg" });
        else
            EXPECT_EQ(office.calls, std::vector<std::string> {}) << "cancelled";
    }
}

TEST_F(MindDialogTest, TheCloseBoxLeavesThePendingModeAsItWas)
{
    int16_t mode = 3;
    // Show is called directly here, so the flag is set by hand to prove that the close box clears
    // it.
    dialogs.MindDialogOpen = true;
    mind.Show(mode);
    closeBox(mind);
    EXPECT_EQ(mode, 3);
    EXPECT_FALSE(dialogs.MindDialogOpen);
    // The same variable runs through all three showings: it is still 3 here, button 4 makes it 5,
    // and Cancel makes it 100.
    mind.Show(mode);
    mind.btnSelect(4).Click();
    EXPECT_EQ(mode, 5);
    mind.Show(mode);
    mind.btnCancel->raiseClick();
    EXPECT_EQ(mode, 100);
}
