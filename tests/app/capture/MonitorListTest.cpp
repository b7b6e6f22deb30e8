/*
 * Runs ModMonitore against a FakeDesktop that stands in as the desktop backend. Each test hands
 * the fake a set of monitors, calls into ModMonitore, then compares the returned RECT and the list
 * and count left in CaptureState. One test walks a table of layouts through their enumeration
 * orders. The other lets a good enumeration fill the state, makes the next one fail, and checks
 * what is kept.
 */
#include "app/capture/ModMonitore.h"
#include "platform/desktop/FakeDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform::desktop;

namespace {

class MonitorList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // setBackend takes the fake over, so its address is saved before the move. The raw pointer
        // is good only while this fake remains the backend.
        auto fake = std::make_unique<FakeDesktop>();
        desktop = fake.get();
        setBackend(std::move(fake));
    }
    FakeDesktop* desktop = nullptr;
    CaptureState state;
};

Monitor monitor(RECT rect, bool primary = false)
{
    return Monitor { primary ? "primary" : "other", rect, rect, primary };
}

// An order of monitors to walk all their permutations in.
bool byPlace(const Monitor& a, const Monitor& b)
{
    // Left decides first and top breaks a tie, a strict order as std::sort and
    // std::next_permutation require. Two monitors with the same corner would count as equal, and
    // orders differing only in them would be skipped.
    return a.rect.left < b.rect.left || (a.rect.left == b.rect.left && a.rect.top < b.rect.top);
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MonitorList, ExtentReachesTheFarthestEdgesInEveryOrder)
{
    struct Row {
        const char* shows;
        std::vector<Monitor> monitors;
        // Measured from the origin to the largest right and bottom, not as a bounding box: the
        // lone monitor at 100, 50 gives 900 x 650, not 800 x 600.
        RECT extent;
    } rows[] = {
        { "one monitor", { monitor({ 0, 0, 1280, 1024 }, true) }, { 0, 0, 1280, 1024 } },
        { "one monitor away from the origin", { monitor({ 100, 50, 900, 650 }, true) }, { 0, 0, 900, 650 } },
        { "primary left, the other lower",
            { monitor({ 0, 0, 1280, 1024 }, true), monitor({ 1280, 0, 1920, 480 }) }, { 0, 0, 1920, 1024 } },
        { "primary on the right", { monitor({ 1280, 0, 3200, 1080 }, true), monitor({ 0, 0, 1280, 1024 }) },
            { 0, 0, 3200, 1080 } },
        { "stacked", { monitor({ 0, 0, 1280, 1024 }, true), monitor({ 0, 1024, 1024, 1792 }) },
            { 0, 0, 1280, 1792 } },
        { "three in a row, the middle highest",
            { monitor({ 0, 0, 1024, 768 }), monitor({ 1024, 0, 2944, 1200 }, true),
                monitor({ 2944, 0, 3968, 768 }) },
            { 0, 0, 3968, 1200 } },
        { "three, one stacked under the primary",
            { monitor({ 0, 0, 1280, 1024 }, true), monitor({ 1280, 0, 2560, 720 }),
                monitor({ 0, 1024, 800, 1624 }) },
            { 0, 0, 2560, 1624 } },
    };
    for (Row& row : rows) {
        std::vector<Monitor> order = row.monitors;
        // Starting from the sorted order lets next_permutation reach them all, six for three
        // monitors. It must use the same comparison as the loop condition.
        std::sort(order.begin(), order.end(), byPlace);
        do {
            desktop->setMonitors(order);
            // A fresh state keeps the records of the previous order from satisfying the checks.
            state = CaptureState {};
            const RECT extent = ModMonitore::GetDesktopExtent(state);
            EXPECT_TRUE(sameRect(extent, row.extent))
                << row.shows << ": " << extent.right << " x " << extent.bottom;
            EXPECT_EQ(state.MonitorCount, static_cast<int32_t>(order.size())) << row.shows;
            if (order.size() == 1) {
                EXPECT_TRUE(state.MonitorList.empty()) << row.shows << ": one monitor leaves the list";
                // In a do-while loop this jumps to the condition, where a single element has no
                // further permutation, so the row ends here.
                continue;
            }
            ASSERT_EQ(state.MonitorList.size(), order.size()) << row.shows;
            for (size_t i = 0; i < order.size(); ++i) {
                EXPECT_TRUE(sameRect(state.MonitorList[i].rcMonitor, order[i].rect))
                    << row.shows << " record " << i;
                EXPECT_EQ(state.MonitorList[i].info.dwFlags, order[i].primary ? MONITORINFOF_PRIMARY : 0u);
            }
        } while (std::next_permutation(order.begin(), order.end(), byPlace));
    }
}

TEST_F(MonitorList, AFailedEnumerationKeepsTheListAndReadsWithinIt)
{
    desktop->setMonitors({ monitor({ 0, 0, 1280, 1024 }, true), monitor({ 1280, 0, 1920, 480 }) });
    ModMonitore::GetDesktopExtent(state);
    ASSERT_EQ(state.MonitorList.size(), 2u);

    // The third monitor makes old and new distinguishable: a list of two can only come from the
    // enumeration before the failure.
    desktop->setMonitors({ monitor({ 0, 0, 1280, 1024 }, true), monitor({ 1280, 0, 1920, 480 }),
        monitor({ 1920, 0, 2560, 480 }) });
    desktop->failMonitorEnumeration(true);
    // A copy, so that the direct call cannot alter the state used below.
    std::vector<MonitorRecord> list = state.MonitorList;
    EXPECT_EQ(ModMonitore::GetMonitors(list), 0);
    EXPECT_EQ(list.size(), 2u);

    // The kept list alone would reach only 1920 x 1024. The expected right edge of 2560 belongs to
    // the third monitor, which that list does not hold.
    const RECT extent = ModMonitore::GetDesktopExtent(state);
    ASSERT_EQ(state.MonitorList.size(), 2u);
    EXPECT_TRUE(sameRect(state.MonitorList[1].rcMonitor, { 1280, 0, 1920, 480 }));
    // Without a monitor list the desktop window stands for the screen.
    EXPECT_TRUE(sameRect(extent, { 0, 0, 2560, 1024 })) << extent.right << " x " << extent.bottom;
}

} // namespace
