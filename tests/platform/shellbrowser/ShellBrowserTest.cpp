/*
 * Drives a folder tree, two file lists and the link between them on a real form, against files in
 * a temporary folder made for each test. Most tests set a path or a selection, let the control
 * read the disk, and then compare its items, its events and the files themselves. Handlers are
 * plain callbacks that count or record, so the tests can check how often and in what order they
 * run. Thumbnails and newly arriving files come asynchronously, so those tests wait for a
 * condition before they compare. The thumbnail cache is also tested alone, without a form.
 */
#include "platform/forms/Form.h"
#include "platform/shellbrowser/JamShellLink.h"
#include "platform/shellbrowser/JamShellList.h"
#include "platform/shellbrowser/JamShellTree.h"
#include "platform/shellbrowser/ThumbnailCache.h"
#include "platform/shellbrowser/ThumbnailWorkers.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RaisedError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QListView>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

using namespace platform::shellbrowser;
using capsilo::test::TempDir;
using capsilo::test::waitFor;
namespace fs = std::filesystem;

namespace {

// The form under test. Its pointers are null until createControls has run, and they refer to
// controls that were added to the form.
class FrmBrowse : public platform::forms::Form {
public:
    FrmBrowse()
        : Form("FrmBrowse")
    {
        Move(0, 0, 12000, 8000);
    }
    JamShellTree* Folder = nullptr;
    JamShellList* Thumbs = nullptr;
    JamShellList* ThumbsRight = nullptr;
    JamShellLink* Link = nullptr;

protected:
    void createControls() override
    {
        Folder = &add<JamShellTree>("Folder");
        Folder->Move(0, 0, 3000, 6000);
        Thumbs = &add<JamShellList>("Thumbs");
        Thumbs->Move(3000, 0, 4000, 6000);
        ThumbsRight = &add<JamShellList>("ThumbsRight");
        ThumbsRight->Move(7000, 0, 4000, 6000);
        Link = &add<JamShellLink>("JamShellLink");
    }
};

void writePicture(const fs::path& file, int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    // A failed assertion leaves this helper but not the test that called it; the test goes on and
    // fails later on the missing picture.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), format)) << file;
}

// Keeps the list's own order, so comparing the result checks sorting as well as content.
std::vector<std::string> itemsOf(const JamShellList& list)
{
    std::vector<std::string> items;
    for (int32_t i = 0; i < list.ItemsCount(); ++i)
        items.push_back(list.Items(i));
    return items;
}

class ShellBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override { form.Show(); }
    void TearDown() override
    {
        // The form is unloaded while the temporary folder still exists; dir is declared after form
        // and is therefore destroyed first. Pending deletions are flushed here so that they do not
        // run into the next test.
        form.Unload();
        capsilo::test::flushDeletes();
    }
    FrmBrowse form;
    TempDir dir;
};

using Names = std::vector<std::string>;

TEST_F(ShellBrowser, TheTreeStartsAtHomeAndRootAndSelectingAFolderOpensItAndReportsOnce)
{
    EXPECT_EQ(form.Folder->topFolders(), (Names { QDir::homePath().toStdString(), "/" }));
    fs::create_directories(dir / "a/b/c");
    int changes = 0;
    std::vector<std::string> seen;
    form.Folder->OnChange = [&] {
        ++changes;
        seen.push_back(form.Folder->SelectedFolder());
    };
    const std::string deep = (dir / "a/b/c").string();
    form.Folder->SelectedFolder(deep);
    // Opening the tree passes through a and b on the way to c, yet a single change is reported.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form.Folder->SelectedFolder(), deep);
    auto* view = static_cast<QTreeView*>(form.Folder->widget());
    EXPECT_TRUE(view->isExpanded(view->currentIndex().parent())) << "the tree is opened down to the folder";
    EXPECT_EQ(view->currentIndex().data().toString().toStdString(), "c");

    form.Folder->SelectedFolder(deep);
    EXPECT_EQ(changes, 2) << "the same folder again reports again";
    form.Folder->SelectedFolder((dir / "missing").string());
    EXPECT_EQ(changes, 2) << "a folder that does not exist changes nothing";
    EXPECT_EQ(form.Folder->SelectedFolder(), deep);

    // With a as its root, the tree lists a as its one top folder. Folders below it can be
    // selected, while dir itself lies above it and leaves the selection at a/b.
    form.Folder->RootedAtFileSystemFolder((dir / "a").string());
    EXPECT_EQ(form.Folder->topFolders(), (Names { (dir / "a").string() }));
    form.Folder->SelectedFolder((dir / "a/b").string());
    EXPECT_EQ(form.Folder->SelectedFolder(), (dir / "a/b").string());
    form.Folder->SelectedFolder(dir.path().string());
    EXPECT_EQ(form.Folder->SelectedFolder(), (dir / "a/b").string())
        << "above its root the tree holds nothing";
}

TEST_F(ShellBrowser, ALinkedListShowsTheTreesFolder)
{
    fs::create_directories(dir / "left");
    capsilo::test::writeFile(dir / "left/one.jpg", "x");
    // Both controls join the same link before the selection, which then sets the list's path.
    // ThumbsRight is given no link and serves as the counter-check.
    form.Folder->ShellLink(form.Link);
    form.Thumbs->ShellLink(form.Link);
    form.Folder->SelectedFolder((dir / "left").string());
    EXPECT_EQ(form.Thumbs->Path(), (dir / "left").string());
    EXPECT_EQ(itemsOf(*form.Thumbs), (Names { "one.jpg" }));
    EXPECT_TRUE(form.ThumbsRight->Path().empty()) << "an unlinked list stays";
}

TEST_F(ShellBrowser, TheFilterAdmitsNamesByItsPatternsWithoutRegardToCase)
{
    // The names mix upper and lower case on purpose. The hidden file matches *.jpg and *, yet
    // appears in none of the expected lists.
    for (const char* name : { "a.JPG", "b.png", "c.gif", "d.txt", "E.Tif", ".hidden.jpg" })
        capsilo::test::writeFile(dir / name, "x");
    fs::create_directories(dir / "sub");
    struct Case {
        const char* name;
        const char* filter;
        bool folders;
        Names items;
    };
    // Expected items stand in display order: folders first, then names sorted without regard to
    // case, so E.Tif follows d.txt. The order of the patterns has no influence: "*.txt;;*.jpg"
    // still gives a.JPG before d.txt. Its empty part admits nothing, or b.png and c.gif would be
    // listed too.
    const Case cases[] = {
        { "the browser's patterns, folders first", "*.jpg;*.bmp;*.png;*.gif;*.tif", true,
            { "sub", "a.JPG", "b.png", "c.gif", "E.Tif" } },
        { "one pattern", "*.png", true, { "sub", "b.png" } },
        { "without folders", "*.gif", false, { "c.gif" } },
        { "everything", "*", false, { "a.JPG", "b.png", "c.gif", "d.txt", "E.Tif" } },
        { "an empty part between separators", "*.txt;;*.jpg", false, { "a.JPG", "d.txt" } },
    };
    for (const Case& c : cases) {
        form.Thumbs->ShowFolders(c.folders);
        form.Thumbs->Filter(c.filter);
        int added = 0;
        // The counter is attached after the filter and folder settings and before the path, so it
        // counts what setting the path adds. The path is the same in each case, which shows that
        // setting it again reads the folder anew.
        form.Thumbs->OnAddItem = [&] { ++added; };
        form.Thumbs->Path(dir.path().string());
        EXPECT_EQ(itemsOf(*form.Thumbs), c.items) << c.name;
        EXPECT_EQ(added, int(c.items.size())) << c.name << ": OnAddItem once per entry";
    }
    // The list is still as the last case left it: a.JPG at 0 and d.txt at 1. An index beyond the
    // end gives an empty path.
    EXPECT_EQ(form.Thumbs->GetFullPath(1), (dir / "d.txt").string());
    EXPECT_EQ(form.Thumbs->GetFullPath(99), "");
    form.Thumbs->select(1);
    EXPECT_EQ(form.Thumbs->Selected(), 1);
    EXPECT_EQ(form.Thumbs->SelectedFiles().Count(), 1);
    // The selected file holds the single byte "x".
    EXPECT_EQ(form.Thumbs->SelectedFilesSize(), 1.0);
    form.Thumbs->Clear();
    EXPECT_EQ(form.Thumbs->ItemsCount(), 0);
    EXPECT_EQ(form.Thumbs->Selected(), -1);
}

TEST_F(ShellBrowser, ViewStylesShowIconsAListOrAReport)
{
    struct Case {
        int16_t style;
        bool report;
        QListView::ViewMode mode;
    };
    for (const Case& c : { Case { 0, false, QListView::IconMode }, Case { 2, false, QListView::ListMode },
             Case { 3, true, QListView::ListMode } }) {
        form.Thumbs->ViewStyle(c.style);
        QWidget* shown = form.Thumbs->shownView();
        EXPECT_EQ(qobject_cast<QTreeView*>(shown) != nullptr, c.report) << c.style;
        // The report is a tree view without a view mode, so for style 3 the cast gives null and
        // the mode in the table is not compared.
        if (auto* list = qobject_cast<QListView*>(shown)) {
            EXPECT_EQ(list->viewMode(), c.mode) << c.style;
        }
    }
    // A style outside the known ones raises an error instead of being ignored.
    EXPECT_EQ(capsilo::test::raised([&] { form.Thumbs->ViewStyle(4); }), 380);
}

TEST_F(ShellBrowser, AFileArrivingInTheShownFolderAppears)
{
    form.Thumbs->Filter("*.png");
    form.Thumbs->Path(dir.path().string());
    int added = 0;
    // Attached once the empty folder is shown, so the count covers arrivals alone. The text file
    // is written as well, to show that the filter also applies to files that arrive later.
    form.Thumbs->OnAddItem = [&] { ++added; };
    capsilo::test::writeFile(dir / "capture.png", "x");
    capsilo::test::writeFile(dir / "notes.txt", "x");
    ASSERT_TRUE(waitFor([&] { return form.Thumbs->ItemsCount() == 1; }));
    EXPECT_EQ(itemsOf(*form.Thumbs), (Names { "capture.png" }));
    EXPECT_EQ(added, 1);
}

TEST_F(ShellBrowser, ThumbnailsComeForPicturesAndNotForDamagedFiles)
{
    writePicture(dir / "big.jpg", 1600, 1200, "JPG");
    writePicture(dir / "small.png", 40, 30, "PNG");
    // Starts with the bytes of a JPEG, so the damage shows when the picture is decoded and not
    // from its signature.
    capsilo::test::writeFile(dir / "broken.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "garbage");
    capsilo::test::writeFile(dir / "empty.png", "");
    form.Thumbs->ThumbnailWidth(64);
    form.Thumbs->ThumbnailHeight(64);
    form.Thumbs->ViewStyle(0);
    form.Thumbs->Thumbnails(true);
    int updates = 0;
    form.Thumbs->OnThumbnailUpdated = [&](int32_t) { ++updates; };
    form.Thumbs->Path(dir.path().string());
    ASSERT_TRUE(waitFor([&] { return updates == 2; }));
    // Two updates are what is expected, but a wrong third could still be under way. Letting the
    // workers finish and the events settle gives it the time to show up before the count is
    // checked again.
    form.Thumbs->thumbnailWorkers().waitIdle();
    capsilo::test::settle(20);
    EXPECT_EQ(updates, 2);
    for (int32_t i = 0; i < form.Thumbs->ItemsCount(); ++i) {
        const std::string name = form.Thumbs->Items(i);
        EXPECT_EQ(form.Thumbs->showsThumbnail(i), name == "big.jpg" || name == "small.png") << name;
    }
    EXPECT_EQ(form.Thumbs->thumbnailCache().count(), 2u);
    const auto big = decodeThumbnail((dir / "big.jpg").string(), 64);
    ASSERT_TRUE(big);
    // The longer side decides the scale: 64 / 1600 = 0.04, and 1200 * 0.04 = 48, so the
    // proportions are kept.
    EXPECT_EQ(big->size(), QSize(64, 48)) << "fitted into the thumbnail's square";
}

TEST_F(ShellBrowser, ALeftFoldersThumbnailsNeverArrive)
{
    fs::create_directories(dir / "many");
    fs::create_directories(dir / "other");
    for (int i = 0; i < 12; ++i)
        writePicture(dir / ("many/p" + std::to_string(i) + ".jpg"), 800, 600, "JPG");
    writePicture(dir / "other/q.png", 50, 50, "PNG");
    form.Thumbs->ViewStyle(0);
    form.Thumbs->Thumbnails(true);
    std::vector<std::string> arrived;
    // Records the full path and not the index, because an index alone would not tell which folder
    // the thumbnail belongs to.
    form.Thumbs->OnThumbnailUpdated = [&](int32_t i) { arrived.push_back(form.Thumbs->GetFullPath(i)); };
    form.Thumbs->Path((dir / "many").string());
    // The folder is changed at once, without running the event loop in between, so the work for
    // the twelve pictures is still outstanding.
    form.Thumbs->Path((dir / "other").string());
    EXPECT_EQ(form.Thumbs->thumbnailWorkers().queued(), 1u) << "only the new folder's work stays queued";
    ASSERT_TRUE(waitFor([&] { return !arrived.empty(); }));
    // Work on an old picture may already have begun when the folder changed. Waiting for the
    // workers to finish makes sure that such a result would have been recorded if it were
    // delivered.
    form.Thumbs->thumbnailWorkers().waitIdle();
    capsilo::test::settle(20);
    EXPECT_EQ(arrived, (Names { (dir / "other/q.png").string() }));
}

TEST(ThumbnailCacheBound, TheLeastRecentlyUsedGoOnceTheBytesPassTheBound)
{
    const QImage thumb(32, 32, QImage::Format_ARGB32_Premultiplied); // 4096 bytes
    ThumbnailCache cache(3 * 4096);
    // Keys made here differ in their path alone; the other numbers are part of the key too, as the
    // lookup with 2 in place of 1 shows below.
    auto key = [](const char* path) { return ThumbnailKey { path, 1, 1, 32 }; };
    cache.put(key("a"), thumb);
    cache.put(key("b"), thumb);
    cache.put(key("c"), thumb);
    EXPECT_NE(cache.find(key("a")), nullptr); // a used again: b is the oldest
    cache.put(key("d"), thumb);
    // With d the cache would hold 4 * 4096 = 16384 bytes against a bound of 12288, so one entry
    // goes. Filling the bound exactly is allowed.
    EXPECT_EQ(cache.bytes(), 3u * 4096);
    EXPECT_EQ(cache.find(key("b")), nullptr);
    EXPECT_NE(cache.find(key("a")), nullptr);
    EXPECT_EQ(cache.find(ThumbnailKey { "a", 2, 1, 32 }), nullptr) << "a changed file is another key";
    // 128 * 128 * 4 = 65536 bytes exceed the whole bound. The picture is turned away without
    // pushing out the three that are there.
    cache.put(key("huge"), QImage(128, 128, QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(cache.find(key("huge")), nullptr) << "a thumbnail beyond the bound is not kept";
    EXPECT_EQ(cache.count(), 3u);
}

TEST_F(ShellBrowser, DeleteFromTheContextMenuTellsFirstThenMovesTheFileIntoTheTrash)
{
    capsilo::test::writeFile(dir / "shot.png", "picture");
    form.Thumbs->Path(dir.path().string());
    std::vector<std::string> events;
    // Looks at the disk while the handler runs, which proves that the command is announced before
    // the file is touched.
    form.Thumbs->OnContextMenuSelect = [&](const std::string& command) {
        events.push_back(command + (fs::exists(dir / "shot.png") ? " (file there)" : " (file gone)"));
    };
    form.Thumbs->OnOperation = [&] { events.push_back("operation"); };
    form.Thumbs->select(0);
    form.Thumbs->contextCommand("delete");
    EXPECT_EQ(events, (Names { "delete (file there)", "operation" }));
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    // XDG_DATA_HOME must be set in the test's environment, since a path cannot be built from a
    // null pointer. The trash keeps the file under files and a record of the same name under info.
    const fs::path trash = fs::path(getenv("XDG_DATA_HOME")) / "Trash";
    EXPECT_EQ(capsilo::test::readFile(trash / "files/shot.png"), "picture");
    EXPECT_TRUE(fs::exists(trash / "info/shot.png.trashinfo"));
    EXPECT_EQ(form.Thumbs->ItemsCount(), 0);
}

// Imitates a drag from another program by sending the enter and drop events straight to the
// widget. Both copying and moving are offered, so the Ctrl modifier is what tells them apart.
// sendEvent returns after the event is handled, so the data may live on the stack.
void dropOn(QWidget& target, const QPoint& at, const std::string& file, bool ctrl)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(file)) });
    const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
    QCoreApplication::sendEvent(&target, &drop);
}

TEST_F(ShellBrowser, EveryViewOfAListTakesFileDrops)
{
    fs::create_directories(dir / "from");
    fs::create_directories(dir / "to");
    form.ThumbsRight->Path((dir / "to").string());
    int operations = 0;
    form.ThumbsRight->OnOperation = [&] { ++operations; };
    // Each style shows a different view or mode, and a newly shown view has to accept drops as
    // well. A name per style keeps the files from colliding in the target folder.
    for (const int16_t style : { 0, 2, 3 }) {
        const std::string name = "v" + std::to_string(style) + ".png";
        capsilo::test::writeFile(dir / "from" / name, "x");
        form.ThumbsRight->ViewStyle(style);
        auto* view = static_cast<QAbstractItemView*>(form.ThumbsRight->shownView());
        ASSERT_TRUE(view->viewport()->acceptDrops()) << style;
        ASSERT_TRUE(view->dragEnabled()) << style;
        // Item views receive drag and drop events on their viewport, not on the view itself.
        dropOn(*view->viewport(), QPoint(5, 5), (dir / "from" / name).string(), false);
        EXPECT_TRUE(fs::exists(dir / "to" / name)) << style;
    }
    EXPECT_EQ(operations, 3);
}

TEST_F(ShellBrowser, FilesDroppedOnAListOrAFolderMoveAndWithCtrlAreCopied)
{
    fs::create_directories(dir / "from");
    fs::create_directories(dir / "to");
    fs::create_directories(dir / "tree");
    // Each file contains its own name, so a later read tells which file ended up at a path.
    for (const char* name : { "m.png", "c.png", "t.png" })
        capsilo::test::writeFile(dir / "from" / name, name);
    form.ThumbsRight->Path((dir / "to").string());
    std::vector<std::string> events;
    form.ThumbsRight->OnBeforeShellDrop = [&] {
        events.push_back(std::string("before, ") + (fs::exists(dir / "to/m.png") ? "there" : "not yet"));
    };
    form.ThumbsRight->OnOperation = [&] { events.push_back("operation"); };
    form.ThumbsRight->dropFiles({ (dir / "from/m.png").string() }, (dir / "to").string(), false);
    // Compared before the second drop, whose handlers append to the same list.
    EXPECT_EQ(events, (Names { "before, not yet", "operation" }));
    EXPECT_FALSE(fs::exists(dir / "from/m.png")) << "moved";
    EXPECT_EQ(itemsOf(*form.ThumbsRight), (Names { "m.png" }));
    form.ThumbsRight->dropFiles({ (dir / "from/c.png").string() }, (dir / "to").string(), true);
    EXPECT_TRUE(fs::exists(dir / "from/c.png")) << "copied with Ctrl";
    EXPECT_EQ(capsilo::test::readFile(dir / "to/c.png"), "c.png");

    // Sets up a name clash: of the two files dropped next, t.png can move, while c.png meets a
    // file of its name. The clash leaves both c.png files in place and does not stop the other
    // move, and OnBeforeShellDrop runs once for the drop, not once per file.
    capsilo::test::writeFile(dir / "tree/c.png", "kept");
    int before = 0;
    form.Folder->OnBeforeShellDrop = [&] { ++before; };
    form.Folder->dropFiles(
        { (dir / "from/t.png").string(), (dir / "from/c.png").string() }, (dir / "tree").string(), false);
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(fs::exists(dir / "tree/t.png"));
    EXPECT_FALSE(fs::exists(dir / "from/t.png"));
    EXPECT_EQ(capsilo::test::readFile(dir / "tree/c.png"), "kept")
        << "a file of the same name is not overwritten";
    EXPECT_TRUE(fs::exists(dir / "from/c.png"));
}

TEST_F(ShellBrowser, TheColourSchemeReachesTheControlsByName)
{
    // Sets the properties through their names and reads them back through the typed getters, so a
    // name that reached the wrong property would show.
    form.Thumbs->letProperty("FontColor", platform::core::Variant(int32_t(0xFFFFFF)));
    form.Thumbs->letProperty("Color", platform::core::Variant(int32_t(0x404040)));
    form.Folder->letProperty("Color", platform::core::Variant(int32_t(0x404040)));
    EXPECT_EQ(form.Thumbs->FontColor(), 0xFFFFFFu);
    EXPECT_EQ(form.Thumbs->Color(), 0x404040u);
    EXPECT_EQ(form.Folder->Color(), 0x404040u);
    EXPECT_EQ(form.Folder->TypeName(), "JamShellTree");
    EXPECT_EQ(form.Thumbs->TypeName(), "JamShellList");
}

} // namespace
