// Project files: what a save writes, what an open takes, and what a damaged
// file or a failed save leaves.
#include "CanvasHost.h"

#include "app/canvas/FieldCodec.h"
#include "app/canvas/ProjectArchive.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/RaisedError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using capsilo::test::readFile;
using capsilo::test::writeFile;

namespace {

// Every path below root with its content ("<dir>" for folders, "-> x" for links).
std::map<std::string, std::string> treeOf(const fs::path& root)
{
    // The map sorts by relative path, so two snapshots compare with == whatever order the
    // directory walk gives. The walk does not descend into linked folders, so a link adds one
    // entry and nothing from behind it.
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        // The link test must come first: is_directory() follows links, so a link to a folder would
        // otherwise be listed as "<dir>" and its target lost.
        if (it->is_symlink())
            tree[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            tree[name] = "<dir>";
        else
            tree[name] = readFile(it->path());
    }
    return tree;
}

// Builds the archive in memory from name and data pairs. The first pair takes the place of the
// project text, the rest are pictures. The sink returns 0 for each piece, and the pieces are
// joined in the order they arrive.
std::string archiveOf(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::vector<ProjectArchive::Entry> entries;
    for (const auto& [name, data] : files)
        entries.push_back({ name, data });
    std::string out;
    ProjectArchive::write(entries, [&](std::string_view piece) {
        out += piece;
        return 0;
    });
    return out;
}

// A record of 56 fields as a foreign writer gives it, field 33 the file.
std::string record(const std::string& file, int32_t left = 10)
{
    // Fields not named in the chain become a decimal 0, so a record stays readable with just the
    // file and Left chosen by the test. Fields 2, 30 and 31 are written in hex: 500 becomes 1F4.
    std::string out;
    FieldCodec::RecordWriter w(out);
    w.begin();
    for (int i = 0; i < 56; ++i) {
        if (i == 2)
            w.hex(left);
        else if (i == 12 || i == 18)
            w.text("Arial");
        else if (i == 13)
            w.text("8");
        else if (i == 33)
            w.text(file);
        else if (i == 30 || i == 31)
            w.hex(int32_t { 500 });
        else
            w.dec(0);
    }
    return out;
}

// Gives each test its own folder tree and a canvas whose data folder lies in it. The program
// folder and the message box handler are set through free functions outside the fixture, so the
// old values are kept and put back in TearDown.
class ProjectFileTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        draw().DataFolder = (dir / "data").string();
        draw().LanguageFile = "german.dll";
        savedFolder = platform::core::programFolder();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        fs::create_directories(dir / "data" / "temp");
        // A leftover in the unpack folder. It must be gone after an open that succeeds and still
        // be there after one that fails, so the tree comparisons show whether the folder was
        // emptied too early.
        writeFile(dir / "data" / "temp" / "capture1.jpg", "a capture of the drawing");
        // Logged into the same list as the form's own events, so a test can check the order
        // between them.
        draw().ProjectOpended = [this] { form.events.push_back("ProjectOpended"); };
        // Records the prompt and answers 1 at once, so no test waits for a box. An empty list
        // proves that no message was shown.
        saved = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
            boxes.push_back(prompt);
            return 1;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        platform::ui::setMsgBoxHandler(saved);
        platform::core::setProgramFolder(savedFolder);
        CanvasTest::TearDown();
    }

    // Appends straight to the object list instead of going through AddObject. The returned
    // reference is the live record, so a test can set further fields on it before saving.
    ObjectRecord& add(int32_t kind, float left, const std::string& file = {})
    {
        ObjectRecord& o = draw().objects().append();
        o.ObjectType = kind;
        o.Left = left;
        o.Top = 20;
        o.Width = 30;
        o.Height = 40;
        o.Filename = file;
        return o;
    }

    // Returns the number of the raised error, or 0 if none was raised. The result of OpenProjects
    // is dropped, so 0 also covers an open that returned false. The description is written only
    // when an error is raised.
    int openRaising(const fs::path& file, std::string* description = nullptr)
    {
        try {
            draw().OpenProjects(file.string());
        } catch (const platform::core::VbError& e) {
            if (description)
                *description = e.description();
            return e.number();
        }
        return 0;
    }

    capsilo::test::TempDir dir;
    std::vector<std::string> boxes;
    platform::ui::MsgBoxHandler saved;
    std::string savedFolder;
};

} // namespace

// Saves six objects, reads the archive back directly, then opens it. The rectangle and the text
// have no file, so four pictures plus the project text make five entries.
TEST_F(ProjectFileTest, ASavedDrawingOpensWithItsObjectsAndBothPictures)
{
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    writeFile(dir / "a" / "shot.png", "picture A");
    // The two names differ only in case and lie in different folders, with different contents, so
    // a mix-up would show in the bytes.
    writeFile(dir / "b" / "SHOT.png", "picture B");
    add(KindRectangle, -5.6f).FillColor = 65535;
    add(KindImage, 1, (dir / "a" / "shot.png").string());
    add(KindImage, 2, (dir / "b" / "SHOT.png").string());
    add(KindImage, 3, (dir / "a" / "shot.png").string());
    add(KindImage, 4, (dir / "gone.png").string());
    // Line breaks, a character of three UTF-8 bytes and a font size that is not whole must all
    // survive the text form of the record.
    ObjectRecord& text = add(KindText, 5);
    text.Text = "zwei\r\nZeilen \xE2\x82\xAC";
    text.FontSize = 10.5f;
    text.FontBold = true;
    const fs::path project = dir / "p.cap";
    draw().SaveProjects(project.string());
    EXPECT_FALSE(draw().IsChanged);
    EXPECT_FALSE(draw().ProjektLoading);
    EXPECT_FALSE(fs::exists(dir / "p.TMP"));
    EXPECT_FALSE(fs::exists(dir / "gone.png")) << "a missing picture is stored empty, not made";

    std::vector<ProjectArchive::Entry> entries;
    const std::string bytes = readFile(project);
    // read() gives an empty string on success and the reason otherwise.
    ASSERT_EQ(ProjectArchive::read(bytes, entries), "");
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].Name, (dir / "p.TMP").string());
    EXPECT_EQ(entries[1].Name, (dir / "a" / "shot.png").string());
    // Names are compared without case and without their folder: SHOT.png clashes with shot.png, so
    // it is stored as SHOT_2.png while its folder part stays.
    EXPECT_EQ(entries[2].Name, (dir / "b" / "SHOT_2.png").string())
        << "another folder's file name gets a free one";
    // The archive holds one entry per object with a file, so shot.png is stored twice under the
    // same name.
    EXPECT_EQ(entries[3].Name, entries[1].Name) << "objects on one file share its name";
    EXPECT_EQ(entries[4].Data, "");

    // Cleared so that the objects and events checked below can only come from the open.
    draw().objects().clear();
    form.events.clear();
    ASSERT_TRUE(draw().OpenProjects(project.string()));
    EXPECT_EQ(
        form.events, (std::vector<std::string> { "UndoRedo", "UndoRedo", "Prompt2Save", "ProjectOpended" }));
    const fs::path temp = dir / "data" / "temp";
    // The project text is unpacked next to the pictures, and the two shot.png entries end up as
    // one file.
    EXPECT_EQ(treeOf(temp),
        (std::map<std::string, std::string> { { "p.TMP", std::string(entries[0].Data) },
            { "shot.png", "picture A" }, { "SHOT_2.png", "picture B" }, { "gone.png", "" } }))
        << "the open empties the unpack folder first";
    ASSERT_EQ(draw().ObjectQty(), 6);
    // Left is stored as a whole number, so -5.6 comes back as -6.
    EXPECT_EQ(draw().objects()[0].Left, -6.0f);
    EXPECT_EQ(draw().objects()[0].FillColor, 65535);
    // The record's empty file field is joined to the unpack folder, which leaves the folder with a
    // trailing slash.
    EXPECT_EQ(draw().objects()[0].Filename, temp.string() + "/") << "no file: the folder itself";
    EXPECT_EQ(readFile(draw().objects()[1].Filename), "picture A");
    EXPECT_EQ(readFile(draw().objects()[2].Filename), "picture B");
    EXPECT_EQ(draw().objects()[3].Filename, draw().objects()[1].Filename);
    EXPECT_EQ(draw().objects()[5].Text, "zwei\r\nZeilen \xE2\x82\xAC");
    EXPECT_EQ(draw().objects()[5].FontSize, 10.5f);
    EXPECT_TRUE(draw().objects()[5].FontBold);
    EXPECT_EQ(draw().CurrentObject(), -1);
    EXPECT_EQ(draw().ZoomFactor(), 1.0f);

    // This save starts from records whose files now point into the unpack folder. The check below
    // reads the live record without another open, so the save itself changes Filename.
    draw().SaveProjects(project.string());
    EXPECT_EQ(draw().objects()[0].Filename, "") << "the folder's path turns back into no file";
}

TEST_F(ProjectFileTest, AnEmptyDrawingIsAProjectOfTheMagicAlone)
{
    const fs::path project = dir / "empty.cap";
    draw().SaveProjects(project.string());
    std::vector<ProjectArchive::Entry> entries;
    const std::string bytes = readFile(project);
    ASSERT_EQ(ProjectArchive::read(bytes, entries), "");
    ASSERT_EQ(entries.size(), 1u);
    // The length 10 is given because the constructor would otherwise stop at the first zero byte.
    // The ten bytes are seven letters and three zeros.
    EXPECT_EQ(entries[0].Data, std::string("capsilo\0\0\0", 10));
    // Without this object, a count of 0 after the open would not show that the drawing was
    // replaced.
    add(KindRectangle, 1);
    EXPECT_TRUE(draw().OpenProjects(project.string()));
    EXPECT_EQ(draw().ObjectQty(), 0);
}

TEST_F(ProjectFileTest, DamagedFilesFailWithTheirReasonAndChangeNothing)
{
    const std::string text = "capsilo" + std::string(3, '\0') + record("C:\\x\\shot.png");
    // A valid archive. The cut and patched cases below are made from it, so each differs from a
    // readable file in one place.
    const std::string good = archiveOf({ { "C:\\x\\p.TMP", text }, { "C:\\x\\shot.png", "PNG" } });
    struct Case {
        std::string name;
        std::string bytes;
        std::string reason;
    };
    // The patches go by position: byte 0 for the dimensions, bytes 2 to 5 for the count, byte 6
    // for the lower bound and the last four bytes for the closing Long. The count FF FF FF 0F, low
    // byte first, is 268435455. An empty reason matches any description, so those cases check only
    // the error number.
    std::vector<Case> cases = {
        { "a wrong closing Long", good.substr(0, good.size() - 4) + std::string("\x05\0\0\0", 4),
            "upper bound" },
        { "two dimensions", std::string("\x02", 1) + good.substr(1), "dimensions" },
        { "lower bound 1", good.substr(0, 6) + std::string("\x01", 1) + good.substr(7), "lower bound" },
        { "a count beyond the bytes", good.substr(0, 2) + "\xFF\xFF\xFF\x0F" + good.substr(6),
            "entry count" },
        { "a name with a parent step last", archiveOf({ { "p.TMP", text }, { "/tmp/x/..", "PNG" } }),
            "file name" },
        { "an empty name", archiveOf({ { "p.TMP", text }, { "", "PNG" } }), "file name" },
        { "a name ending in a backslash", archiveOf({ { "p.TMP", text }, { "C:\\x\\", "PNG" } }),
            "file name" },
        { "a name with a line break", archiveOf({ { "p.TMP", text }, { "/tmp/a\nb.png", "PNG" } }),
            "control" },
        { "no text entry", archiveOf({}), "no text part" },
        { "a text without the magic", archiveOf({ { "p.TMP", "hello" } }), "magic" },
        { "not an archive", "capsilo is the first word of this text file", "" },
    };
    // Cuts at 0, 7, 14 and so on, starting with an empty file and stopping short of the full
    // length, which would be valid.
    for (size_t cut = 0; cut < good.size(); cut += 7)
        cases.push_back({ "cut short at " + std::to_string(cut), good.substr(0, cut), "" });

    add(KindRectangle, 3).Text = "kept";
    const fs::path project = dir / "damaged.cap";
    for (const Case& c : cases) {
        writeFile(project, c.bytes);
        // Taken after the damaged file is written, so that file is in both snapshots and only what
        // the open does can differ.
        const auto before = treeOf(dir.path());
        std::string description;
        EXPECT_EQ(openRaising(project, &description), 321) << c.name;
        EXPECT_NE(description.find(c.reason), std::string::npos) << c.name << ": " << description;
        EXPECT_EQ(treeOf(dir.path()), before) << c.name;
        // An assertion, because the next line indexes object 0.
        ASSERT_EQ(draw().ObjectQty(), 1) << c.name;
        EXPECT_EQ(draw().objects()[0].Text, "kept") << c.name;
    }
    EXPECT_TRUE(boxes.empty());
}

// Only the last part of a name is used, with both slash and backslash as separators, so
// ..\..\p.TMP unpacks as p.TMP.
TEST_F(ProjectFileTest, ParentStepsInANameStayInsideTheUnpackFolder)
{
    const std::string text = "capsilo" + std::string(3, '\0') + record("../../escape.png");
    const fs::path project = dir / "steps.cap";
    writeFile(project, archiveOf({ { "..\\..\\p.TMP", text }, { "../../escape.png", "PNG" } }));
    ASSERT_TRUE(draw().OpenProjects(project.string()));
    EXPECT_EQ(treeOf(dir / "data" / "temp"),
        (std::map<std::string, std::string> { { "p.TMP", text }, { "escape.png", "PNG" } }));
    // From data/temp, two parent steps lead to the test's own folder, where the file would land if
    // the steps were obeyed. The next check covers one level higher.
    EXPECT_FALSE(fs::exists(dir / "escape.png"));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.png"));
}

TEST_F(ProjectFileTest, ALinkInTheUnpackFolderIsRemovedNotFollowed)
{
    fs::create_directories(dir / "outside");
    writeFile(dir / "outside" / "keep.txt", "outside");
    fs::create_directory_symlink(dir / "outside", dir / "data" / "temp" / "linked");
    const fs::path project = dir / "p.cap";
    add(KindRectangle, 1);
    draw().SaveProjects(project.string());
    ASSERT_TRUE(draw().OpenProjects(project.string()));
    EXPECT_EQ(readFile(dir / "outside" / "keep.txt"), "outside");
    // The folder outside still exists, so a false exists() means the link itself is gone and not
    // merely dangling.
    EXPECT_FALSE(fs::exists(dir / "data" / "temp" / "linked"));
}

TEST_F(ProjectFileTest, ARecordThatCannotBeReadIsShownAndChangesNothing)
{
    std::string text = "capsilo" + std::string(3, '\0') + record("") + record("");
    // The search from the end leaves the first record readable. Reading gets past one good object
    // before it fails, so nothing may be applied to the drawing until the whole text has been
    // read.
    text.replace(text.rfind(FieldCodec::ObjectSeparator) + 15 + 2, 1, "Z"); // the second record's Top
    const fs::path project = dir / "bad.cap";
    writeFile(project, archiveOf({ { "bad.TMP", text } }));
    add(KindRectangle, 3).Text = "kept";
    const auto before = treeOf(dir.path());
    form.events.clear();
    // Unlike a damaged archive, a bad record raises no error to the caller: the open returns false
    // and shows one message.
    EXPECT_FALSE(draw().OpenProjects(project.string()));
    EXPECT_EQ(boxes, (std::vector<std::string> { "Fehler!Type mismatch2" }));
    EXPECT_FALSE(draw().ProjektLoading);
    EXPECT_EQ(treeOf(dir.path()), before);
    ASSERT_EQ(draw().ObjectQty(), 1);
    EXPECT_EQ(draw().objects()[0].Text, "kept");
    // No event at all, so neither a redraw nor ProjectOpended was reported for the failed open.
    EXPECT_TRUE(form.events.empty());
}

TEST_F(ProjectFileTest, AFailedSaveKeepsTheOldProjectAndLeavesNothingBeside)
{
    const fs::path project = dir / "old.cap";
    writeFile(project, "the old project");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> undo;
    };
    const Case cases[] = {
        { "an unreadable picture",
            [&] {
                // A folder with the picture's name exists but cannot be read as a file. That fails
                // the save, whereas a missing picture is stored empty.
                fs::create_directories(dir / "pics" / "shot.png");
                add(KindImage, 1, (dir / "pics" / "shot.png").string());
            },
            [&] { draw().objects().clear(); } },
        { "a read-only target", [&] { ::chmod(project.c_str(), 0444); },
            [&] { ::chmod(project.c_str(), 0644); } },
    };
    add(KindRectangle, 1);
    for (const Case& c : cases) {
        c.prepare();
        // Taken after prepare(), so what the case itself sets up does not count as a change.
        const auto before = treeOf(dir.path());
        // Only that the save raises is checked, not which number.
        EXPECT_NE(capsilo::test::raised([&] { draw().SaveProjects(project.string()); }), 0) << c.name;
        EXPECT_EQ(readFile(project), "the old project") << c.name;
        EXPECT_EQ(treeOf(dir.path()), before) << c.name;
        c.undo();
    }
}
