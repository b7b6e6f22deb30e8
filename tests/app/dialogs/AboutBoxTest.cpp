/*
 * Checks the about box: which web address each edition shows and opens, how the link's colour
 * follows the pointer, and which version and notices appear. Pointer moves and clicks are sent
 * straight to the label's widget, and a fake xdg-open records what would be opened, so no browser
 * starts. The same box is shown and closed again and again, with the edition set before each
 * showing.
 */
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/FrmInfo.h"
#include "app/foundation/Edition.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/RibbonControls.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/FakeCommand.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

class AboutBoxTest : public capsilo::test::DialogTest {
protected:
    void TearDown() override
    {
        // Some tests have closed the box already, so this also runs on one that is not loaded. It
        // comes before the base class clears up what the box was built with.
        about.Unload();
        DialogTest::TearDown();
    }
    // The pointer over the middle of a label of the box, and a click there.
    static void moveOver(platform::forms::Label& label, Qt::MouseButton click = Qt::NoButton)
    {
        QWidget* widget = label.widget();
        const QPointF at = widget->rect().center();
        // The move is sent as an event instead of moving the real pointer, so the result does not
        // depend on where the pointer is.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, {}, {});
        QCoreApplication::sendEvent(widget, &move);
        if (click != Qt::NoButton) {
            QTest::mousePress(widget, click, {}, at.toPoint());
            QTest::mouseRelease(widget, click, {}, at.toPoint());
        }
    }
    FrmInfo about { context };
};

} // namespace

TEST_F(AboutBoxTest, TheBuildsEditionIsTheCacheSetting)
{
    EXPECT_EQ(EditionName, CAPSILO_EDITION);
    // The box starts with the build's edition; the tests below overwrite it to reach the others.
    EXPECT_EQ(about.Edition, EditionName);
}

TEST_F(AboutBoxTest, EachEditionShowsAndOpensItsAddressWithAnyButton)
{
    struct Case {
        const char* edition;
        const char* shown;
        // None: the click opens nothing.
        const char* opened;
        Qt::MouseButton button;
    };
    const Case cases[] = {
        { "Morvida", CAPSILO_MAKER_WEB_ADDRESS, CAPSILO_MAKER_WEB_ADDRESS, Qt::LeftButton },
        { "Varnholt", CAPSILO_DISTRIBUTOR_WEB_ADDRESS, CAPSILO_DISTRIBUTOR_WEB_ADDRESS, Qt::LeftButton },
        { "Tessaflow", CAPSILO_DISTRIBUTOR_WEB_ADDRESS, CAPSILO_DISTRIBUTOR_WEB_ADDRESS, Qt::RightButton },
        { "Somebody", CAPSILO_MAKER_WEB_ADDRESS, nullptr, Qt::LeftButton },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // A new one for every row, so that a call recorded in one row cannot count for the next.
        capsilo::test::FakeCommand opener("xdg-open");
        about.Edition = c.edition;
        about.Show();
        EXPECT_EQ(about.LBSupport->Caption(), c.shown);
        moveOver(*about.LBSupport, c.button);
        if (c.opened) {
            const auto args = opener.arguments();
            ASSERT_TRUE(args);
            EXPECT_EQ(*args, (std::vector<std::string> { std::string("http://") + c.opened }));
        } else {
            // An unknown edition still shows the maker's address, but the click must do nothing,
            // which takes a short wait to see.
            capsilo::test::settle(100);
            EXPECT_FALSE(opener.called());
        }
        about.btnOK->raiseClick();
        EXPECT_FALSE(about.Loaded());
    }
}

TEST_F(AboutBoxTest, TheLinkTurnsBlueOverItselfAndBackOnlyOverTheNotices)
{
    about.Show();
    // Read from the skin, since the link's resting colour is the skin's text colour and not a
    // fixed one.
    const uint32_t text = foundation.Skin.SkinTextColor;
    EXPECT_EQ(about.LBSupport->ForeColor(), text);
    moveOver(*about.LBSupport);
    EXPECT_EQ(about.LBSupport->ForeColor(), FrmInfo::kHoverColor);
    moveOver(*about.LVersion);
    EXPECT_EQ(about.LBSupport->ForeColor(), FrmInfo::kHoverColor) << "another label keeps it blue";
    for (platform::forms::Label* notice : { about.Label2, about.Label8 }) {
        // Turns the link blue again first; otherwise the second notice would be tested on a link
        // that is already back to normal.
        moveOver(*about.LBSupport);
        moveOver(*notice);
        EXPECT_EQ(about.LBSupport->ForeColor(), text) << notice->Name();
    }
}

TEST_F(AboutBoxTest, ShowsTheVersionNumbersTheNoticesAndTheFrame)
{
    about.Show();
    const platform::forms::AppObject& app = platform::forms::App();
    EXPECT_EQ(about.LVersion->Caption(),
        std::to_string(app.Major()) + "." + std::to_string(app.Minor()) + "."
            + std::to_string(app.Revision()));
    EXPECT_EQ(about.LCopyright->Caption(), CAPSILO_RIGHTS_NOTICE);
    EXPECT_EQ(about.Label2->Caption(), CAPSILO_LEGAL_NOTICE);
    EXPECT_EQ(about.Caption(), "Info über Capsilo 3 SE");
    platform::ribbon::RibbonBar* bar = about.Ribbon->ActiveRibbonBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->systemButton(), nullptr);
    // Find gives null for an unknown id, so this makes sure the close item is there before it is
    // run by the same number.
    EXPECT_NE(bar->systemButton()->CommandBar().Find(1001), nullptr);
    about.Ribbon->execute(1001);
    EXPECT_FALSE(about.Loaded()) << "the close item closes the box";
}
