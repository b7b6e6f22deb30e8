/*
 * Checks the table ModAllWindows::ListWindows builds from the windows of a FakeDesktop. The
 * windows differ in visibility, border, minimised state, owner and text length, and are added
 * bottom first. After a single call the rows are reduced to class and title and compared, in
 * order, with the expected list; the id in the first column is checked by looking the window up
 * again.
 */
#include "app/capture/ModAllWindows.h"
#include "platform/desktop/FakeDesktop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::desktop;

namespace {

struct Listed {
    std::string className;
    std::string title;
    bool operator==(const Listed&) const = default;
};

// Lets a failed comparison print readable entries. The title is cut to 20 characters but its full
// length follows, so 255 and 256 equal letters can still be told apart.
std::ostream& operator<<(std::ostream& out, const Listed& l)
{
    return out << l.className << " \"" << l.title.substr(0, 20) << "\" (" << l.title.size() << ")";
}

TEST(WindowList, ListsUnownedWindowsThenBorderedOnesWithTheirTitlesCut)
{
    auto fake = std::make_unique<FakeDesktop>();
    FakeDesktop& desktop = *fake;
    setBackend(std::move(fake));

    struct Row {
        std::string className, title;
        bool visible = true, bordered = false, iconic = false, owned = false;
    };
    const std::string longClass(70, 'C');
    // Bottom first: the desktop puts each on top of the others.
    const std::vector<Row> rows = {
        { "Bordered", "unowned with a border", true, true },
        { "Plain", "unowned without border" },
        { "Minimised", "minimised", true, true, true },
        { "Untitled", "", true, true },
        { "Hidden", "not visible", false, true },
        { "Dialog", "owned with a border", true, true, false, true },
        { "Tool", "owned without border", true, false, false, true },
        { "Long", std::string(300, 'x') },
        { "Exact", std::string(256, 'y') },
        { longClass, "long class" },
    };
    Hwnd owner = 0;
    for (const Row& row : rows) {
        FakeDesktop::Window w;
        w.facts.className = row.className;
        w.facts.title = row.title;
        w.facts.rect = w.facts.client = { 10, 10, 200, 100 };
        w.facts.visible = row.visible;
        w.facts.bordered = row.bordered;
        w.facts.iconic = row.iconic;
        // The owner is the first window added, whose id is stored at the end of the first round;
        // the rows marked owned must therefore come later.
        w.facts.owner = row.owned ? owner : 0;
        const Hwnd id = desktop.addWindow(w);
        if (!owner)
            owner = id;
    }

    CaptureState state;
    // Leftover rows show that the listing replaces the table instead of appending to it.
    state.WindowTable.assign(3, WindowRow { "1", "stale", "stale" });
    ModAllWindows::ListWindows(state);

    // Top of the stacking order first, the unowned pass before the bordered.
    const std::vector<Listed> expected = {
        { std::string(63, 'C'), "long class" },
        { "Exact", std::string(256, 'y') },
        { "Long", std::string(255, 'x') },
        { "Plain", "unowned without border" },
        { "Bordered", "unowned with a border" },
        { "Dialog", "owned with a border" },
        { "Bordered", "unowned with a border" },
    };
    // Stops here on an empty table, because back() below needs an element.
    ASSERT_FALSE(state.WindowTable.empty());
    std::vector<Listed> listed;
    // Leaves out the closing empty entry; writing i + 1 on the left avoids subtracting from an
    // unsigned size.
    for (size_t i = 0; i + 1 < state.WindowTable.size(); ++i) {
        const WindowRow& row = state.WindowTable[i];
        EXPECT_FALSE(row[0].empty()) << i;
        EXPECT_TRUE(row[3].empty() && row[4].empty() && row[5].empty()) << i;
        EXPECT_EQ(desktop.find(static_cast<Hwnd>(std::stoul(row[0])))->facts.className.substr(0, 63), row[1]);
        listed.push_back({ row[1], row[2] });
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(state.WindowTable.back(), WindowRow {}) << "the table ends with an empty entry";
}

} // namespace
