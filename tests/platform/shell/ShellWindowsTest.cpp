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

#include <sys/stat.h>

using namespace platform::shell;

namespace {

class ShellWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
};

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
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        EXPECT_FALSE(tree->currentIndex().isValid()) << "nothing is chosen at the start";
        tree->setCurrentIndex(model->index(QString::fromStdString(folder.path().string())));
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(browseForFolder("/home/bilder/2026"), folder.path().string());
    EXPECT_EQ(titleLine, "/home/bilder/2026");
    onNextPicker([](QDialog& d) { d.reject(); });
    EXPECT_EQ(browseForFolder(""), "");
}

TEST_F(ShellWindows, TheFirstInstanceHoldsAPrivateSocketThatAnswers)
{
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
        capsilo::test::waitFor([] { return false; }, 1);
    }
    SingleInstance::release();
    EXPECT_NE(::stat(path.c_str(), &st), 0) << "the socket goes with the instance";
}
