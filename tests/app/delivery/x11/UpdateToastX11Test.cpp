// The update toast on a real X server: at the primary screen's right edge and
// stacked above a dock (trayer along the bottom edge), as xwininfo sees it.
#include "app/delivery/FrmUpdateHinweis.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Timer.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sstream>

namespace {

using capsilo::test::ChildProcess;
using capsilo::test::runCommand;

// Without a line end the find gives npos, and the whole text is returned.
std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// The top-level frame that holds a window: its ancestor just below the root.
std::string frameOf(const std::string& window)
{
    std::string id = window;
    // Climbs one parent at a time, since a window manager may wrap a window more than once. The
    // limit of 8 ends the climb in any case.
    for (int depth = 0; depth < 8; ++depth) {
        const std::string tree = runCommand("xwininfo -tree -id " + id + " 2>/dev/null");
        const size_t at = tree.find("Parent window id: ");
        if (at == std::string::npos)
            return id;
        // 18 is the length of "Parent window id: "; the id runs from there to the next blank.
        const std::string parent = tree.substr(at + 18, tree.find(' ', at + 18) - at - 18);
        // The root's mark counts only on the parent's own line, before its line end. The id then
        // is already a child of the root.
        if (tree.find("(the root window)", at) < tree.find('\n', at))
            return id;
        id = parent;
    }
    return id;
}

// The root's children, lowest first.
std::vector<std::string> stacking()
{
    std::vector<std::string> ids;
    std::istringstream lines(runCommand("xwininfo -root -children"));
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("0x");
        if (at != std::string::npos && line.find("children") == std::string::npos)
            ids.push_back(line.substr(at, line.find(' ', at) - at));
    }
    // xwininfo lists the topmost first.
    return { ids.rbegin(), ids.rend() };
}

int geometryValue(const std::string& info, const std::string& name)
{
    const size_t at = info.find(name);
    // -1 stands for a name that is not in the text; atoi stops at the first character that is no
    // digit.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
}

TEST(UpdateToastX11, RisesAtTheScreensRightEdgeAboveADock)
{
    // On the executable's own display (640 x 480).
    platform::ui::ensureApplication();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    ChildProcess dock({ "trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width",
        "400", "--heighttype", "pixel", "--height", "60" });
    std::string dockWindow;
    // The dock must be on the screen before the toast appears, or there would be nothing to be
    // stacked above.
    ASSERT_TRUE(capsilo::test::waitFor([&] {
        dockWindow = firstLine(runCommand("xdotool search --onlyvisible --class trayer 2>/dev/null"));
        return !dockWindow.empty();
    }));

    FoundationState foundation;
    foundation.LanguageFile = "english.dll";
    int32_t black = ModSkin::SkinBlack;
    ModSkin::ApplySkin(foundation.Skin, black);
    // The callback may stay empty, because OK is never clicked here.
    FrmUpdateHinweis toast(foundation, {});
    toast.ShowNotice();
    // Risen through its own timer, as it runs.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return toast.TWarten->Enabled(); }, 10000));
    capsilo::test::settle(100);

    const std::string window = std::to_string(toast.hWnd());
    const std::string frame = frameOf(window);
    const std::string info = runCommand("xwininfo -id " + frame);
    const int right = geometryValue(info, "Absolute upper-left X:  ") + geometryValue(info, "Width: ");
    EXPECT_EQ(right, 640) << info;
    const int bottom = geometryValue(info, "Absolute upper-left Y:  ") + geometryValue(info, "Height: ");
    EXPECT_LE(bottom, 480 + 4) << "risen onto the screen";

    const std::vector<std::string> order = stacking();
    const auto place = [&](const std::string& id) {
        const std::string hex = [&] {
            std::ostringstream out;
            // The ids come in two forms, decimal from hWnd and hexadecimal from xwininfo. Base 0
            // reads both, so 16 and 0x10 both become "0x10", the form used in the list.
            out << "0x" << std::hex << std::stoul(id, nullptr, 0);
            return out.str();
        }();
        return std::find(order.begin(), order.end(), hex) - order.begin();
    };
    const auto toastAt = place(frame);
    const auto dockAt = place(frameOf(dockWindow));
    // An id that is not in the list gets the list's size as its place. Without this check a toast
    // that was not found would count as the topmost window.
    ASSERT_LT(toastAt, static_cast<long>(order.size()));
    ASSERT_LT(dockAt, static_cast<long>(order.size()));
    // The list runs from the lowest window up, so the greater place is the higher one.
    EXPECT_GT(toastAt, dockAt) << "stacked above the dock";
    toast.Unload();
    capsilo::test::flushDeletes();
}

} // namespace
