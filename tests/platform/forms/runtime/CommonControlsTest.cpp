/*
 * Drives the tree view and the image combo both through their own interface and through the Qt
 * widgets beneath, and checks that the two agree. The fixture loads a form with one of each, and
 * every test fills them itself. The tree tests cover placing nodes by relative key, sorting and
 * clicks. The combo test covers pictures, selection by code and typing, which must have no effect.
 */
#include "platform/forms/Form.h"
#include "platform/forms/ImageCombo.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "platform/gdi/Bitmaps.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::forms;
using capsilo::test::raised;

namespace {

class Picker : public Form {
public:
    Picker()
        : Form("Picker")
    {
    }
    TreeView* tree = nullptr;
    ImageCombo* combo = nullptr;

protected:
    void createControls() override
    {
        tree = &add<TreeView>("Tree");
        combo = &add<ImageCombo>("ICEffect");
    }
};

using CommonControls = capsilo::test::LoadedFormTest<Picker>;

// Makes a 16 by 16 picture of a single colour. CreateBitmap copies the pixels, so the vector may
// end with the function, and passing true hands the bitmap over to the picture, which then frees
// it.
ole::Picture filled(uint32_t argb)
{
    std::vector<uint32_t> pixels(16 * 16, argb);
    return ole::OleCreatePictureIndirect(
        { 16, ole::PICTYPE_BITMAP, gdi::CreateBitmap(16, 16, 1, 32, pixels.data()), 0 }, true);
}

} // namespace

TEST_F(CommonControls, NodesAddBuildsTheTreeAndRefusesAKeyInUse)
{
    TreeView& tree = *form.tree;
    tree.PathSeparator("/");
    Node& pub = tree.AddNode("", tvwLast, "/pub", "pub");
    tree.AddNode("/pub", tvwChild, "/pub/a", "a");
    Node& b = tree.AddNode("/pub/a", tvwNext, "/pub/b", "b");
    Node& deep = tree.AddNode("/pub/b", tvwChild, "/pub/b/c", "c");
    // Placed relative to a, tvwFirst means ahead of all its siblings, so the children of pub are
    // now 0, a, b.
    tree.AddNode("/pub/a", tvwFirst, "", "0");
    struct Case {
        const char* what;
        // The entries are evaluated from top to bottom while the array is being filled. The two
        // failing adds therefore run before NodeCount is read, and 5 shows that neither left a
        // node behind.
        int got, want;
    } cases[] = {
        { "root has three children", pub.Children(), 3 },
        { "child of a child", deep.Parent() == &b, 1 },
        { "first goes in front", pub.childNodes()[0]->Text() == "0", 1 },
        { "duplicate key", raised([&] { tree.AddNode("", tvwLast, "/pub/a", "again"); }), 35602 },
        { "unknown relative", raised([&] { tree.AddNode("nope", tvwChild, "x", "x"); }), 35601 },
        { "nothing added by failures", tree.NodeCount(), 5 },
        { "widget mirrors",
            tree.widget() ? static_cast<QTreeWidget*>(tree.widget())->topLevelItem(0)->childCount() : -1, 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(deep.FullPath(), "pub/b/c");
    tree.PathSeparator("\\");
    // Nodes added earlier follow the new separator too, so the path is not fixed when a node is
    // added.
    EXPECT_EQ(deep.FullPath(), "pub\\b\\c");
}

TEST_F(CommonControls, ASortedTreeKeepsItsRootsInCaseBlindOrder)
{
    TreeView& tree = *form.tree;
    tree.AddNode("", tvwLast, "g2", "beta");
    tree.AddNode("", tvwLast, "g1", "Alpha");
    // Sorting reorders the roots already there and also governs later adds: Gamma asks for the
    // front with tvwFirst and still ends up last. Alpha and alpha compare equal, so they stay in
    // the order they were added.
    tree.Sorted(true);
    tree.AddNode("", tvwLast, "g3", "alpha");
    tree.AddNode("", tvwFirst, "g4", "Gamma");
    std::vector<std::string> texts, shown;
    for (Node* n : tree.roots())
        texts.push_back(n->Text());
    auto* view = static_cast<QTreeWidget*>(tree.widget());
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        shown.push_back(view->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(texts, (std::vector<std::string> { "Alpha", "alpha", "beta", "Gamma" }));
    EXPECT_EQ(shown, texts);
}

TEST_F(CommonControls, AClickOnANodeSelectsItAndRaisesNodeClickOnce)
{
    TreeView& tree = *form.tree;
    tree.AddNode("", tvwLast, "k1", "one");
    Node& two = tree.AddNode("", tvwLast, "k2", "two");
    std::vector<std::string> clicked;
    tree.NodeClick = [&](Node& n) { clicked.push_back(n.Key()); };
    // The form must be shown before the item's rectangle is read and clicked.
    form.Show();
    auto* view = static_cast<QTreeWidget*>(tree.widget());
    const QRect rect = view->visualItemRect(view->topLevelItem(1));
    // The click goes to the viewport, since that is where an item view receives the mouse and what
    // visualItemRect measures from.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(tree.SelectedItem(), &two);
    EXPECT_EQ(clicked, (std::vector<std::string> { "k2" }));
    // Clicking the node that is already selected must still raise the event, so it cannot depend
    // on a change of selection.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(clicked, (std::vector<std::string> { "k2", "k2" }));
    tree.SelectedItem(&tree.NodeByKey("k1"));
    EXPECT_EQ(tree.SelectedItem()->Text(), "one");
    EXPECT_EQ(clicked.size(), 2u) << "a selection by code is no click";
}

TEST_F(CommonControls, TheImageComboShowsPicturesAndIgnoresTyping)
{
    forms::ImageList pictures(16, 16);
    pictures.Add(filled(0xFFFF0000));
    pictures.Add(filled(0xFF00FF00));
    ImageCombo& combo = *form.combo;
    combo.ImageList(&pictures);
    combo.AddItem("Torn", 1);
    // Picture numbers start at 1, so 2 is the green one; 0 means no picture, and 3 is refused
    // below because the list holds two.
    combo.AddItem("Zigzag", 2);
    combo.AddItem("Fransen", 0);
    int clicks = 0;
    combo.Click = [&] { ++clicks; };
    // Adding items selects none of them. SelectedIndex starts at 1 with 0 for no selection, while
    // Qt's index starts at 0, so itemIcon(1) belongs to Zigzag.
    EXPECT_EQ(combo.SelectedIndex(), 0);
    auto* box = static_cast<QComboBox*>(combo.widget());
    EXPECT_EQ(box->itemIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0, 255, 0));
    EXPECT_TRUE(box->itemIcon(2).isNull());
    EXPECT_EQ(raised([&] { combo.AddItem("x", 3); }), 35600);
    // Unlike in the tree view, a selection made by code does raise Click here.
    combo.SelectedIndex(2);
    EXPECT_EQ(combo.Text(), "Zigzag");
    EXPECT_EQ(clicks, 1);
    // The letters begin Torn and Fransen, so a search by typing would move the selection away from
    // Zigzag.
    QTest::keyClicks(box, "tF");
    EXPECT_EQ(combo.SelectedIndex(), 2);
    EXPECT_EQ(clicks, 1);
    // With three items, 4 is the first number past the end.
    EXPECT_EQ(raised([&] { combo.SelectedIndex(4); }), 380);
}
