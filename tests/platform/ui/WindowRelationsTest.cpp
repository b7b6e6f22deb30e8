/*
 * Builds a small family of windows under one top window and asks for parents, owners and children,
 * then checks which ids timers report to their callbacks. An owned window and a child are made by
 * the same call with the same last argument; WS_CHILD alone decides which it becomes. The fixture
 * makes and destroys the top window around each test.
 */
#include "platform/ui/WindowRelations.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ui;
using capsilo::test::waitFor;
using platform::desktop::GetParent;
using platform::desktop::GetWindow;
using platform::desktop::GW_OWNER;

namespace {

class WindowRelations : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        top = CreateWindowEx(0, "#32770", "Top", 0, 10, 10, 80, 60);
        ASSERT_NE(top, 0u);
    }
    void TearDown() override { DestroyWindow(top); }

    Hwnd top = 0;
};

} // namespace

TEST_F(WindowRelations, ParentsOwnersAndChildrenByClassAndTitle)
{
    const Hwnd owned = CreateWindowEx(0, "#32770", "Owned", 0, 0, 0, 20, 20, top);
    const Hwnd patch = CreateWindowEx(0, "Static", "GDI+Safe Patch", WS_CHILD, 0, 0, 0, 0, top);
    const Hwnd other = CreateWindowEx(0, "Static", "Other", WS_CHILD, 0, 0, 0, 0, top);
    ASSERT_NE(patch, 0u);
    EXPECT_FALSE(ownWindowVisible(patch)) << "hidden";
    EXPECT_EQ(GetParent(patch), top);
    EXPECT_EQ(GetWindow(patch, GW_OWNER), 0u) << "a child has no owner";
    // GetParent answers for both kinds of relation, while GetWindow with GW_OWNER tells them
    // apart: it gives top for the owned window and 0 for the child.
    EXPECT_EQ(GetParent(owned), top) << "an owned window's owner";
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    EXPECT_EQ(GetParent(top), 0u);
    EXPECT_EQ(GetWindow(top, GW_OWNER), 0u);

    EXPECT_EQ(FindWindowEx(top, 0, "Static", "GDI+Safe Patch"), patch);
    EXPECT_EQ(FindWindowEx(top, 0, "Static", "Other"), other);
    // The search starts behind the given child, so the match itself is not found again.
    EXPECT_EQ(FindWindowEx(top, patch, "Static", "GDI+Safe Patch"), 0u) << "after the only one";
    EXPECT_EQ(FindWindowEx(top, 0, "Button", "GDI+Safe Patch"), 0u);
    EXPECT_TRUE(DestroyWindow(patch));
    EXPECT_EQ(FindWindowEx(top, 0, "Static", "GDI+Safe Patch"), 0u);
    DestroyWindow(owned);
}

TEST_F(WindowRelations, TimerCallbacksGetTheCallersIdsAndThreadTimersTheirOwn)
{
    std::vector<std::pair<Hwnd, uintptr_t>> ticks;
    // Each callback kills its own timer, so one tick is recorded for each timer set.
    const auto record = [&](Hwnd hwnd, uint32_t message, uintptr_t id, uint32_t) {
        EXPECT_EQ(message, WM_TIMER);
        ticks.emplace_back(hwnd, id);
        KillTimer(hwnd, id);
    };
    // A negative number as an id becomes a very large unsigned one, with 64 bits
    // 0xFFFFFFFFFFFFEDCC. It must come back whole, not cut to 32 bits.
    const auto negated = static_cast<uintptr_t>(-0x1234);
    EXPECT_EQ(SetTimer(top, negated, 10, record), negated);
    ASSERT_TRUE(waitFor([&] { return !ticks.empty(); }));
    EXPECT_EQ(ticks.front(), std::make_pair(top, negated));

    ticks.clear();
    // With no window the caller's id is not used. The returned id is the one the tick carries and
    // the one that KillTimer needs.
    const uintptr_t thread = SetTimer(0, 0, 10, record);
    ASSERT_NE(thread, 0u);
    ASSERT_TRUE(waitFor([&] { return !ticks.empty(); }));
    EXPECT_EQ(ticks.front(), std::make_pair(Hwnd(0), thread));
    EXPECT_FALSE(KillTimer(0, thread)) << "killed by its own tick";
}
