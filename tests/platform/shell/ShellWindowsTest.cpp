/*
 * Tests the modal folder picker and the single-instance socket, both of which need a running Qt
 * application. The picker blocks its caller, so a test first queues an action with onNextPicker,
 * which then works the dialog from inside its event loop. SingleInstance is used through static
 * functions with state shared by the whole process, so the socket tests release it when they
 * finish. The last test also changes environment variables and puts them back.
 */
#include "platform/shell/FolderPicker.h"
#include "platform/shell/SingleInstance.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocalSocket>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::shell;

namespace {

class ShellWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
};

// Looks again every 10 ms, by queueing itself anew, until the active modal widget is the picker,
// then runs act once. It has to be called before browseForFolder, which returns only after the
// dialog closes. Whatever act captures by reference must live until then.
void onNextPicker(std::function<void(QDialog&)> act)
{
    QTimer::singleShot(10, [act] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && d->objectName() == "BrowseForFolder")
            act(*d);
        else
            onNextPicker(act);
    });
}

} // namespace

TEST_F(ShellWindows, TheFolderPickerShowsTheTitleLineAndGivesTheChosenFolderOrNothing)
{
    capsilo::test::TempDir folder;
    QString titleLine;
    onNextPicker([&](QDialog& d) {
        titleLine = d.findChild<QLabel*>()->text();
        auto* tree = d.findChild<QTreeView*>();
        // The unchecked cast holds only while the tree shows a QFileSystemModel directly; with a
        // proxy model in between it would be wrong.
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        EXPECT_FALSE(tree->currentIndex().isValid()) << "nothing is chosen at the start";
        tree->setCurrentIndex(model->index(QString::fromStdString(folder.path().string())));
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The argument is only the text of the title line: the result is the folder chosen in the
    // tree, not this path.
    EXPECT_EQ(browseForFolder("/home/bilder/2026"), folder.path().string());
    EXPECT_EQ(titleLine, "/home/bilder/2026");
    // Cancelling gives an empty string, the same value as for no choice.
    onNextPicker([](QDialog& d) { d.reject(); });
    EXPECT_EQ(browseForFolder(""), "");
}

TEST_F(ShellWindows, TheFirstInstanceHoldsAPrivateSocketThatAnswers)
{
    // When no other instance is found, this call also claims the socket; the last test connects to
    // it without calling serve.
    EXPECT_FALSE(SingleInstance::anotherInstanceRuns());
    SingleInstance::serve();
    const std::string path = SingleInstance::socketPath();
    EXPECT_TRUE(path.starts_with(std::getenv("XDG_RUNTIME_DIR")));
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // More tests than the socket's backlog holds: the instance answers each.
    for (int i = 0; i < 100; ++i) {
        QLocalSocket probe;
        probe.connectToServer(QString::fromStdString(path));
        EXPECT_TRUE(probe.waitForConnected(1000)) << i;
        probe.abort();
        // The condition is never true, so this only runs the event loop briefly. The server lives
        // in this same process and needs that time to take the connection.
        capsilo::test::waitFor([] { return false; }, 1);
    }
    SingleInstance::release();
    EXPECT_NE(::stat(path.c_str(), &st), 0) << "the socket goes with the instance";
}

TEST_F(ShellWindows, ARuntimeFolderTooLongForASocketFallsBackToAPrivateFolderOrTheStartIsRefused)
{
    capsilo::test::TempDir root;
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmpdir = std::getenv("TMPDIR");
    // Keeps an unset TMPDIR apart from an empty one, so that the end can restore either. The value
    // is copied because later setenv calls may change what getenv pointed to.
    const std::optional<std::string> temporary = tmpdir ? std::optional<std::string>(tmpdir) : std::nullopt;
    // 108 bytes of a socket address hold no path below this one.
    const std::filesystem::path longFolder = root / std::string(110, 'r');
    std::filesystem::create_directories(longFolder);
    // The name the private folder has to have, for example "capsilo3se-1000" for effective user id
    // 1000. The link made below must use exactly this name to stand in its place.
    const std::string own = "capsilo3se-" + std::to_string(::geteuid());
    std::filesystem::create_directories(root / "tmp");
    std::filesystem::create_directories(root / "linked/target");
    std::filesystem::create_directory_symlink(root / "linked/target", root / "linked" / own);
    const struct {
        const char* shows;
        std::string runtimeFolder; // "" unsets it
        std::filesystem::path temporaryFolder;
        bool refused;
    } cases[] = {
        { "too long a runtime folder: the private temporary folder", longFolder, root / "tmp", false },
        { "no runtime folder: the private temporary folder", "", root / "tmp", false },
        { "a link in place of the private folder is not trusted", longFolder, root / "linked", true },
        { "both too long", longFolder, longFolder, true },
    };
    for (const auto& c : cases) {
        // Gives up the claim of the row before, so that this row starts without a socket.
        SingleInstance::release();
        if (c.runtimeFolder.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", c.runtimeFolder.c_str(), 1);
        setenv("TMPDIR", c.temporaryFolder.c_str(), 1);
        // A refused start also answers true here, as if another instance were running; refused()
        // tells the two cases apart.
        EXPECT_EQ(SingleInstance::anotherInstanceRuns(), c.refused) << c.shows;
        EXPECT_EQ(SingleInstance::refused(), c.refused) << c.shows;
        const std::string path = SingleInstance::socketPath();
        if (c.refused) {
            EXPECT_EQ(path, "") << c.shows;
            continue;
        }
        EXPECT_TRUE(path.starts_with((c.temporaryFolder / own).string() + "/")) << c.shows << ": " << path;
        struct stat st { };
        // lstat looks at the entry itself, where stat would follow a link and report its target.
        ASSERT_EQ(::lstat((c.temporaryFolder / own).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.shows;
        QLocalSocket probe;
        probe.connectToServer(QString::fromStdString(path));
        EXPECT_TRUE(probe.waitForConnected(1000)) << c.shows << ": the claimed socket answers";
    }
    SingleInstance::release();
    // The environment belongs to the whole process, so later tests would otherwise run with the
    // folders of the last row.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (temporary)
        setenv("TMPDIR", temporary->c_str(), 1);
    else
        unsetenv("TMPDIR");
}
