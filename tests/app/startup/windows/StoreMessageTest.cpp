/*
 * Starts the program with something unusable where the settings store should be, and checks the
 * message and the untouched file. Each case prepares a path, records what it holds, then runs
 * ModMain::Main with the store redirected there and message boxes captured. The prompt must
 * contain the texts for the reason in the chosen language and the path itself. After the store is
 * closed, the path is compared with the earlier record.
 */
#include "StartupFixture.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModMain.h"
#include "platform/forms/ComboBox.h"
#include "platform/registry/Store.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TempDir.h"

#include <QTimer>

#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct StoreCase {
    const char* shows;
    // Puts the obstacle at the path before the store is pointed to it; the usable case leaves the
    // path empty.
    std::function<void(const fs::path& file)> make;
    const char* language; // chosen in the chooser
    int32_t reason; // the reason's text number; 0 for no message
};

// What a path holds: the bytes of a file, the names in a folder.
std::string held(const fs::path& path)
{
    if (!fs::exists(path))
        return "missing";
    if (!fs::is_directory(path))
        return capsilo::test::readFile(path);
    std::string names = "folder:";
    for (const std::string& name : capsilo::test::namesIn(path))
        names += " " + name;
    return names;
}

// The store at another file and the message boxes recorded, for one scope.
struct StoreAt {
    explicit StoreAt(const fs::path& file)
    {
        platform::registry::Store::instance().setPath(file);
        // The handler answers OK at once, so no box waits for a user. It keeps a pointer to this
        // object, so a StoreAt must stay where it was built until the destructor has put the
        // previous handler back.
        saved = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
            prompts.push_back(prompt);
            return static_cast<int>(platform::ui::vbOK);
        });
    }
    ~StoreAt()
    {
        platform::ui::setMsgBoxHandler(saved);
        platform::registry::Store::instance().setPath({});
    }
    platform::ui::MsgBoxHandler saved;
    std::vector<std::string> prompts;
};

} // namespace

TEST_F(StartupTest, AStoreThatCannotKeepTheSettingsIsNamedWithItsReasonAndTheStartGoesOnWithoutTouchingIt)
{
    const StoreCase cases[] = {
        { "random bytes", [](const fs::path& f) { capsilo::test::writeFile(f, std::string(4000, '\x5A')); },
            "german", 637 },
        { "another program's database",
            [](const fs::path& f) {
                // Needs the sqlite3 command line tool on the machine that runs the tests.
                capsilo::test::runCommand("sqlite3 '" + f.string() + "' 'CREATE TABLE notes (x)'");
            },
            "german", 638 },
        { "a folder in its place, in the language chosen",
            [](const fs::path& f) { capsilo::test::writeFile(f / "note", "x"); }, "english", 639 },
        { "a usable store shows nothing", [](const fs::path&) {}, "german", 0 },
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.shows);
        capsilo::test::TempDir scratch;
        const fs::path file = scratch / "registry.db";
        c.make(file);
        const std::string before = held(file);
        {
            // Declared first in this block and so destroyed last: the windows are gone before the
            // handler and the path are reset.
            StoreAt store(file);
            FoundationState fresh;
            MainWindowProbe main;
            FrmSelectLanguage chooser(fresh);
            FrmSplash splash(fresh, main);
            StartupWindows windows { chooser, splash, main };
            // Without a language that can be read, the chooser asks first.
            QTimer::singleShot(50, [&] {
                chooser.CoSprache->Text(c.language);
                chooser.btnOK->raiseClick();
            });
            ModMain::Main(fresh, windows);
            EXPECT_EQ(main.loads, 1);
            platform::forms::UnloadAllForms();
            capsilo::test::flushDeletes();
            // Closed before the comparison, so that what held() reads is final.
            platform::registry::Store::instance().close();

            const std::string language = std::string(c.language) + ".dll";
            if (c.reason == 0) {
                EXPECT_TRUE(store.prompts.empty());
                // A usable store may create its file, which was "missing" before, so the
                // comparison after this block is skipped.
                continue;
            }
            ASSERT_EQ(store.prompts.size(), 1u);
            const std::string& prompt = store.prompts[0];
            // The message is built from three texts, the middle one naming the reason: the folder
            // case needs 635, 639 and 642 from english.dll, the random bytes 635, 637 and 642 from
            // german.dll.
            for (int32_t text : { 635, c.reason, 642 })
                EXPECT_NE(prompt.find(ModLanguage::GetLangString(text, language)), std::string::npos)
                    << prompt;
            EXPECT_NE(prompt.find(file.string()), std::string::npos) << prompt;
        }
        EXPECT_EQ(held(file), before);
    }
}
