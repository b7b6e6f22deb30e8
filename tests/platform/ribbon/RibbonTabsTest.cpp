/*
 * Tests ribbon tabs, groups and their controls on two levels. The model tests build controls, bars
 * and icon stores without an owner and check their rules directly. The window tests show a form
 * with one frame, let the layout pass create the widgets, then act on those as a user would. Three
 * handlers log what comes back: executed commands with their colour, update calls counted by id,
 * and notifications of user changes. Keeping these logs apart lets a test show that values set by
 * the update handler are not reported as the user's.
 */
#include "platform/forms/Form.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <map>
#include <vector>

using namespace platform::ribbon;

namespace {

// Holds a single frame at the top of the form. Frame is null until createControls has run, so the
// form must be shown before it is used.
class EditorWindow : public platform::forms::Form {
public:
    EditorWindow()
        : Form("FrmTabs")
    {
        Move(0, 0, 12000, 6000);
    }
    CommandBarsFrame* Frame = nullptr;

protected:
    void createControls() override
    {
        Frame = &add<CommandBarsFrame>("Frame");
        Frame->Move(0, 0, 11000, 3000);
    }
};

// Returns the first visible widget with the id that is of the given Qt class or derives from it.
// The class narrows the search where an id belongs to a container as well as to the part inside. A
// widget without the property reads as 0, so use this with non-zero ids only.
QWidget* widgetOf(const CommandBars& bars, int id, const char* type = "QWidget")
{
    for (QWidget* w : bars.widget()->findChildren<QWidget*>())
        if (w->property("commandId").toInt() == id && w->inherits(type) && w->isVisible())
            return w;
    return nullptr;
}

// Opens no window, but still starts the GUI because the icon test works with pixmaps, which need a
// running application.
class RibbonModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
};

// The handlers are attached in SetUp before a test adds controls, so the first update pass is
// counted too.
class Tabs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        form.Show();
        CommandBarsFrame& frame = *form.Frame;
        bar = &frame.AddRibbonBar("Edit");
        frame.Execute = [this](RibbonControl& c) { executed.push_back({ c.Id(), c.Color() }); };
        frame.Update = [this](RibbonControl& c) {
            ++updates[c.Id()];
            // What the program sets is never a change of the user's.
            if (c.Id() == 30)
                c.Text("12");
            if (c.Id() == 21) {
                c.Min(0);
                c.Max(255);
                // Set after the range because a position is held within it. Set before the
                // maximum, 200 could be cut down to an earlier limit.
                c.Pos(200);
            }
            if (c.Id() == 58)
                c.ListIndex(3);
        };
        frame.ControlNotify
            = [this](RibbonControl& c, int32_t, int32_t, bool&) { notified.push_back(c.Id()); };
    }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }
    // A tab with an edit field 30, a slider 21, a list 58 of 1 .. 5 and a
    // colour button 17 with its grid and one button 8010 below.
    void buildControls()
    {
        CommandBarsFrame& frame = *form.Frame;
        RibbonTab& tab = bar->InsertTab(0, "&Fill");
        RibbonGroup& group = tab.AddGroup("&Size", 333);
        group.Controls().Add(xtpControlEdit, 30, "X:").Width(60);
        // Controls created by class name come without an id, which is why it is assigned in a
        // separate step.
        RibbonControl& slider = group.Controls().Add(frame.CreateControl("CXTPControlScrollBar"));
        slider.Id(21);
        RibbonControl& list = group.Controls().Add(xtpControlComboBox, 58, "Height");
        for (int n = 1; n <= 5; ++n)
            list.AddItem(n, n);
        RibbonControl& colour = group.Controls().Add(frame.CreateControl("CXTPControlPopupColor"));
        colour.Id(17);
        CommandBar& drop = frame.AddCommandBar("Line colour", 5);
        drop.ToolBarPopup(true);
        colour.DropDownBar(&drop);
        // The grid carries the button's id 17. An update pass therefore asks 17 twice, and a
        // colour picked in the grid is reported under the button's id.
        drop.Add(frame.CreateControl("CXTPControlColorSelector")).Id(17);
        drop.Add(xtpControlButton, 8010, "More colours");
        // Comes last, since this pass updates the controls and makes their widgets.
        frame.RecalcLayout();
    }

    EditorWindow form;
    RibbonBar* bar = nullptr;
    std::vector<std::pair<int, int>> executed;
    std::map<int, int> updates;
    std::vector<int> notified;
};

} // namespace

TEST_F(RibbonModel, ListsKeepThePositionsTheyWereAddedAtAndSlidersStayInTheirRange)
{
    RibbonControl box(xtpControlComboBox, 1, "", nullptr);
    box.AddItem("solid", 0);
    box.AddItem("dash", 1);
    // Without a position the number becomes the text "8" and the entry takes index 2, the next
    // free one.
    box.AddItem(8);
    EXPECT_EQ(box.ListCount(), 3);
    EXPECT_EQ(box.List(2), "8");
    EXPECT_EQ(box.ListPosition(2), 2) << "without a position, its own index";
    EXPECT_EQ(box.ListIndex(), -1);
    box.ListIndex(1);
    EXPECT_EQ(box.Text(), "dash");
    // Setting a text looks for an entry with the same text and moves the index along with it, here
    // to 2.
    box.Text("8");
    EXPECT_EQ(box.ListIndex(), 2);
    box.Text("Tahoma");
    EXPECT_EQ(box.ListIndex(), -1) << "a text of no entry chooses none";
    box.ListIndex(7);
    EXPECT_EQ(box.ListIndex(), -1);
    // Three entries have the indexes 0 to 2, so 3 is the first one that throws.
    EXPECT_THROW(box.List(3), platform::core::VbError);

    RibbonControl slider(xtpControlScrollBar, 2, "", nullptr);
    slider.Max(255);
    // With a maximum of 255 and the lower end at 0, 300 becomes 255, -4 becomes 0, and 128 is
    // kept.
    for (auto [pos, kept] : { std::pair { 300, 255 }, { -4, 0 }, { 128, 128 } }) {
        slider.Pos(pos);
        EXPECT_EQ(slider.Pos(), kept) << pos;
    }
}

TEST_F(RibbonModel, TabsStandInTheOrderOfTheirPositionsAndTheFirstIsSelected)
{
    RibbonBar bar("Edit", nullptr);
    RibbonTab& a = bar.InsertTab(0, "A");
    // Position 5 lies past the end when only one tab exists, and the tab simply goes last. The
    // next one, at position 1, then lands between the two.
    RibbonTab& c = bar.InsertTab(5, "C");
    RibbonTab& b = bar.InsertTab(1, "B");
    EXPECT_EQ(&bar.Tab(0), &a);
    EXPECT_EQ(&bar.Tab(1), &b);
    EXPECT_EQ(&bar.Tab(2), &c);
    // No tab was selected by a call, so the first one added holds the selection until another
    // takes it.
    EXPECT_TRUE(a.Selected());
    c.Selected(true);
    EXPECT_EQ(bar.SelectedTab(), &c);
    EXPECT_FALSE(a.Selected());
    b.AddGroup("one", 333).Controls().Add(xtpControlButton, 6044, "Copy");
    c.AddGroup("two", 333).Controls().Add(xtpControlButton, 6045, "Paste");
    // The search starts at the bar and reaches a control inside a group of one of its tabs.
    ASSERT_NE(bar.Find(6045), nullptr);
    EXPECT_EQ(bar.Find(6045)->Caption(), "Paste");
}

TEST_F(RibbonModel, APictureStripIsCutIntoOnePicturePerIdWithTheMaskColourTransparent)
{
    capsilo::test::TempDir dir;
    // Six pixels shared by three ids give pictures of 2 by 2. The pixel at x = 4 therefore belongs
    // to the third picture, at its column 0.
    QImage strip(6, 2, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    strip.setPixel(0, 0, qRgb(10, 20, 30));
    strip.setPixel(4, 1, qRgb(40, 50, 60));
    const std::string file = (dir.path() / "strip.png").string();
    ASSERT_TRUE(strip.save(QString::fromStdString(file)));
    IconStore store(nullptr);
    // Magenta has equal red and blue parts, so the value reads the same in either byte order.
    store.MaskColor(0xFF00FF);
    ASSERT_TRUE(store.LoadPicture(file, { 1, 2, 3 }));
    for (int id : { 1, 2, 3 }) {
        ASSERT_TRUE(store.Has(id)) << id;
        // Column 1 of the top row was left in the mask colour in all three pictures, so one check
        // serves each of them.
        const QImage shown = store.icon(id)->pixmap(QSize(2, 2)).toImage();
        EXPECT_EQ(shown.width(), 2) << id;
        EXPECT_EQ(qAlpha(shown.pixel(1, 0)), 0) << "magenta is transparent: " << id;
    }
    EXPECT_EQ(store.icon(1)->pixmap(QSize(2, 2)).toImage().pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(store.icon(3)->pixmap(QSize(2, 2)).toImage().pixel(0, 1), qRgb(40, 50, 60));
    ASSERT_TRUE(store.LoadPicture(file, { 9 }));
    EXPECT_EQ(store.icon(9)->availableSizes().value(0), QSize(6, 2)) << "a single id takes the whole picture";
    // A file that cannot be read returns false and creates no entry for its id.
    EXPECT_FALSE(store.LoadPicture((dir.path() / "none.png").string(), { 4 }));
    EXPECT_FALSE(store.Has(4));
}

TEST_F(Tabs, EveryControlIsAskedForItsStateBeforeItShowsAndTheAnswersAreNoChangesOfTheUser)
{
    buildControls();
    auto* edit = qobject_cast<QLineEdit*>(widgetOf(*form.Frame, 30, "QLineEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "12") << "shown with what the update pass set";
    EXPECT_EQ(updates[30], 1);
    EXPECT_EQ(updates[17], 2) << "the colour button and the grid in its drop-down";
    auto* slider = widgetOf(*form.Frame, 21)->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 200);
    EXPECT_EQ(slider->maximum(), 255);
    auto* list = widgetOf(*form.Frame, 58)->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText(), "3");
    EXPECT_TRUE(notified.empty()) << "the pass moved nothing of the user's";

    // Requests until the loop turns make one pass; it raises no notification.
    updates.clear();
    // Two requests in a row must lead to one pass. The extra turn of the event loop after the wait
    // gives a second pass the chance to show itself in the count.
    form.Frame->UpdateControls();
    form.Frame->UpdateControls();
    ASSERT_TRUE(capsilo::test::waitFor([&] { return updates[30] > 0; }));
    QApplication::processEvents();
    EXPECT_EQ(updates[30], 1);
    EXPECT_TRUE(notified.empty());

    // A change of the user's is told once, and the state is asked again.
    updates.clear();
    edit->setFocus();
    edit->setText("40");
    // Setting the text from code does not emit this signal, so the test emits it to stand for the
    // user leaving the field.
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(notified, std::vector<int> { 30 });
    // Read before the event loop turns, because the update pass that follows puts "12" back into
    // control 30.
    EXPECT_EQ(form.Frame->ActiveRibbonBar()->Find(30)->Text(), "40");
    list->setCurrentIndex(4);
    // Changing the index from code does not emit activated, which Qt reserves for a choice by the
    // user.
    Q_EMIT list->activated(4);
    EXPECT_EQ(notified, (std::vector<int> { 30, 58 }));
    ASSERT_TRUE(capsilo::test::waitFor([&] { return updates[58] > 0; }));
    EXPECT_EQ(updates[58], 1);
}

TEST_F(Tabs, AColourPickedInTheDropDownIsReportedWithTheButtonsId)
{
    buildControls();
    auto* button = qobject_cast<QToolButton*>(widgetOf(*form.Frame, 17, "QToolButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    QWidget* grid = nullptr;
    // The drop-down is a window of its own and may appear only after some turns of the event loop.
    // The assignment inside the condition is intended, as it keeps the grid for the search below.
    ASSERT_TRUE(capsilo::test::waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (grid = top->findChild<QWidget*>("ColorSelector")))
                return true;
        return false;
    }));
    QToolButton* cell = nullptr;
    for (auto* b : grid->findChildren<QToolButton*>())
        if (b->property("oleColor").toInt() == 0x0000FF)
            cell = b;
    ASSERT_NE(cell, nullptr);
    cell->click();
    // One click gives one command, reported with the colour, and the button's control in the model
    // has taken the colour too.
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0], (std::pair { 17, 0x0000FF }));
    EXPECT_EQ(form.Frame->ActiveRibbonBar()->Find(17)->Color(), 0x0000FF);
}

TEST_F(Tabs, AGalleryTellsItsChoosingClickOnceAsPressedAndRepaintsPlainly)
{
    CommandBarsFrame& frame = *form.Frame;
    ItemStore& store = frame.CreateItemStore(17000);
    store.AddLabel("Lines");
    store.AddItem(6001, "Pointer");
    store.AddItem(6002, "Line");
    std::vector<std::pair<int, bool>> draws;
    // Logs each drawing call with its pressed flag, which is how a gallery tells its owner about a
    // click.
    store.DrawItem = [&](GalleryDrawItem& d) { draws.push_back({ d.Item.Id, d.Pressed }); };
    RibbonGroup& group = bar->InsertTab(0, "Draw").AddGroup("Shapes", 333);
    RibbonControl& gallery = group.Controls().Add(xtpControlGallery, 334, "");
    gallery.Items(&store);
    gallery.Height(60);
    frame.RecalcLayout();
    auto* view = qobject_cast<QAbstractScrollArea*>(widgetOf(frame, 334, "QAbstractScrollArea"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(capsilo::test::waitFor([&] { return !draws.empty(); }));
    for (const auto& d : draws)
        EXPECT_FALSE(d.second) << "a repaint is never a press";
    draws.clear();
    // With cells 32 pixels wide, x = 48 is the middle of the second one, which holds item 6002.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(32 + 16, 16));
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.front(), (std::pair { 6002, true }));
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].first, 334);
    ASSERT_NE(gallery.SelectedItem(), nullptr);
    EXPECT_EQ(gallery.SelectedItem()->Id, 6002);
    // Forces a repaint at once. The flags are then added up over the click and the repaint, and
    // the sum must stay at 1.
    view->viewport()->repaint();
    int pressed = 0;
    for (const auto& d : draws)
        pressed += d.second;
    EXPECT_EQ(pressed, 1);
    EXPECT_GT(draws.size(), 1u) << "the repaint drew the items again";
}

TEST_F(Tabs, TheSelectedTabShowsAndAHiddenTabIsNotOffered)
{
    RibbonTab& project = bar->InsertTab(0, "Project");
    RibbonTab& text = bar->InsertTab(1, "Text");
    RibbonTab& draw = bar->InsertTab(2, "Draw");
    // The three buttons share the id 100 and differ only in their captions, so here the tabs are
    // told apart by name.
    for (RibbonTab* tab : { &project, &text, &draw })
        tab->AddGroup(tab->Caption(), 1).Controls().Add(xtpControlButton, 100, tab->Caption());
    text.Visible(false);
    draw.Selected(true);
    form.Frame->RecalcLayout();
    auto* tabBar = form.Frame->widget()->findChild<QTabBar*>();
    ASSERT_NE(tabBar, nullptr);
    // With the middle tab hidden, Draw has index 1 in the widget but 2 in the model, so the two
    // numberings must not be mixed.
    ASSERT_EQ(tabBar->count(), 2);
    EXPECT_EQ(tabBar->tabText(1), "Draw");
    EXPECT_EQ(tabBar->currentIndex(), 1);
    // Switching in the widget has to select the tab in the model as well.
    tabBar->setCurrentIndex(0);
    EXPECT_TRUE(project.Selected());
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    form.Frame->GetClientRect(left, top, right, bottom);
    // 100 pixels are 1500 twips. This is a lower bound, so the exact height of the groups may
    // vary.
    EXPECT_GE(top, 100 * 15) << "the canvas goes below the groups";
}
