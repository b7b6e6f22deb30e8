/*
 * Opens menus with PopupMenu and checks what the popup shows, where it stands and what a choice or
 * a plain close returns. PopupMenu blocks in a modal loop, so each test first queues a step with
 * whenShown and only then opens the menu. The step runs inside that loop, copies what it sees into
 * locals of the test and may trigger an action. The checks on those locals follow once PopupMenu
 * has returned.
 */
#include "platform/forms/Menu.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

using namespace platform::forms;

namespace {

class PopupMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }

    // Runs the step on the popup once its modal loop runs.
    static void whenShown(std::function<void(QMenu&)> step)
    {
        // The zero timer fires as soon as the popup's loop handles events; queued after PopupMenu,
        // it would come too late. The step is copied into the timer's function, so the caller's
        // temporary may end first.
        QTimer::singleShot(0, [step] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup) {
                ADD_FAILURE() << "no popup";
                return;
            }
            step(*popup);
            // A popup left open by the step would keep the modal loop, and with it the test, from
            // ending.
            if (popup->isVisible())
                popup->close();
        });
    }

    static QAction* actionOf(QMenu& popup, const QString& text)
    {
        for (QAction* a : popup.actions())
            if (a->text() == text)
                return a;
        // Null means that no action has exactly this text.
        return nullptr;
    }
};

} // namespace

TEST_F(PopupMenuTest, ItemsShowTheirStateAndTheChosenArrayItemClicksWithItsIndex)
{
    Menu mnuMenu("mnuMenu");
    mnuMenu.addArray("mnuMode", { "Zentimeter", "Inch", "Pixel", "Twip" });
    int opened = 0;
    // The check mark is set only in this handler, so a checked Inch in the popup shows that the
    // items are brought up to date after it ran.
    mnuMenu.Click = [&](int16_t) {
        ++opened;
        for (const auto& item : mnuMenu.items())
            item->Checked(item->Index() == 1);
    };
    // Pixel, index 2, is disabled here and also passed as the default item below, so it has to be
    // both disabled and bold.
    mnuMenu.item("mnuMode", 2)->Enabled(false);
    mnuMenu.item("mnuMode", 3)->Visible(false);
    int16_t clicked = -1;
    for (const auto& item : mnuMenu.items())
        item->Click = [&](int16_t index) { clicked = index; };

    struct Seen {
        bool checked[4] {}, enabled[4] {}, visible[4] {};
        bool boldDefault = false;
    } seen;
    whenShown([&](QMenu& popup) {
        const QString captions[] = { "Zentimeter", "Inch", "Pixel", "Twip" };
        for (int i = 0; i < 4; ++i) {
            QAction* a = actionOf(popup, captions[i]);
            // A failed ASSERT leaves only the step, and whenShown still closes the popup.
            ASSERT_NE(a, nullptr) << i;
            seen.checked[i] = a->isChecked();
            seen.enabled[i] = a->isEnabled();
            seen.visible[i] = a->isVisible();
        }
        QAction* def = popup.defaultAction();
        seen.boldDefault = def && def->text() == "Pixel" && def->font().bold();
        // Choosing Inch makes PopupMenu return true and hands its index, 1, to the item's Click.
        actionOf(popup, "Inch")->trigger();
    });
    EXPECT_TRUE(PopupMenu(mnuMenu, 0, platform::gdi::POINT { 100, 100 }, mnuMenu.item("mnuMode", 2)));
    EXPECT_EQ(opened, 1) << "the menu's own Click comes as it opens";
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(seen.checked[0]);
    EXPECT_TRUE(seen.checked[1]);
    EXPECT_TRUE(seen.enabled[1]);
    EXPECT_FALSE(seen.enabled[2]) << "disabled";
    EXPECT_FALSE(seen.visible[3]) << "hidden";
    EXPECT_TRUE(seen.visible[0]);
    EXPECT_TRUE(seen.boldDefault);
}

TEST_F(PopupMenuTest, AlignmentFlagsPlaceThePopupAndClosingChoosesNothing)
{
    Menu menu("mnuPopup");
    menu.add("mnuOne", "Eins");
    menu.add("mnuTwo", "Zwei");
    bool clicked = false;
    menu.item("mnuOne")->Click = [&](int16_t) { clicked = true; };
    struct Case {
        const char* name;
        uint32_t flags;
        bool rightEdge, bottomEdge;
    };
    const Case cases[] = {
        { "top-left corner at the point", TPM_LEFTALIGN | TPM_TOPALIGN, false, false },
        { "right edge at the point", TPM_RIGHTALIGN, true, false },
        { "bottom edge at the point", TPM_BOTTOMALIGN, false, true },
        { "bottom-right corner at the point", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true, true },
    };
    for (const Case& c : cases) {
        QRect shown;
        // The geometry is copied while the popup is open. whenShown then closes it with nothing
        // chosen, so PopupMenu returns false.
        whenShown([&](QMenu& popup) { shown = popup.geometry(); });
        EXPECT_FALSE(PopupMenu(menu, c.flags, platform::gdi::POINT { 400, 300 })) << c.name;
        // x + width is used because QRect::right() is one less: a popup 100 wide that starts at
        // 300 ends at 400, but right() gives 399.
        EXPECT_EQ(c.rightEdge ? shown.x() + shown.width() : shown.x(), 400) << c.name;
        EXPECT_EQ(c.bottomEdge ? shown.y() + shown.height() : shown.y(), 300) << c.name;
    }
    EXPECT_FALSE(clicked);
}
