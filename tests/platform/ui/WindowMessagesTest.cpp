/*
 * Sends messages to a real window of the program and checks what hooks, handles, styles and
 * drawing make of them. Each test gets a fresh window from SetUp and finds its widget through the
 * handle when it needs Qt's side. Hooks run before or after a message's own handling, and a before
 * hook may answer in its place. Class styles are shared between windows, so a test that changes
 * one has to put it back.
 */
#include "platform/gdi/Gdi.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RawWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/internal/WindowTable.h"
#include "tests/support/GuiTest.h"

#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ui;
using capsilo::test::waitFor;

namespace {

class WindowMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        hwnd = CreateWindowEx(WS_EX_TOOLWINDOW, "#32770", "Probe", 0, 100, 80, 60, 40);
        ASSERT_NE(hwnd, 0u);
    }
    void TearDown() override { DestroyWindow(hwnd); }

    // The event goes straight to the widget, so the test does not depend on where the real pointer
    // is. The point is given in the widget's own coordinates.
    void moveMouse(int x, int y)
    {
        QMouseEvent move(
            QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widgetOf(hwnd), &move);
    }

    Hwnd hwnd = 0;
};

// One delivery as a hook saw it, copied so that it can be checked after the events have run.
struct Seen {
    uint32_t message;
    WPARAM w;
    LPARAM l;
    bool before;
};

} // namespace

TEST_F(WindowMessages, HooksSeeMouseMovesWithClientCoordinatesAndTimerTicksWithTheirId)
{
    std::vector<Seen> seen;
    const auto record = [&](bool before, bool&, LRESULT&, Hwnd, uint32_t m, WPARAM w, LPARAM l) {
        seen.push_back({ m, w, l, before });
    };
    HookMessage(hwnd, WM_MOUSEMOVE, HookTime::After, record);
    HookMessage(hwnd, WM_TIMER, HookTime::After, record);
    moveMouse(7, 9);
    SetTimer(hwnd, 1, 1);
    // The move is recorded at once by the direct send, the tick only when events run. This is why
    // the move is seen[0] and the tick seen[1].
    ASSERT_TRUE(waitFor([&] { return seen.size() >= 2; }));
    KillTimer(hwnd, 1);
    EXPECT_EQ(seen[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(seen[0].l), 7);
    EXPECT_EQ(GET_Y_LPARAM(seen[0].l), 9);
    EXPECT_FALSE(seen[0].before);
    EXPECT_EQ(seen[1].message, WM_TIMER);
    EXPECT_EQ(seen[1].w, 1u);
}

TEST_F(WindowMessages, AHookThatRemovesHooksDuringDeliveryStopsTheRest)
{
    int calls = 0;
    HookId second = 0;
    // The lambda takes second by reference, because the id is known only after this hook is set.
    // Were the second hook still called after its removal, calls would be 101 and not 1.
    HookMessage(hwnd, WM_HOTKEY, HookTime::After, [&](bool, bool&, LRESULT&, Hwnd, uint32_t, WPARAM, LPARAM) {
        ++calls;
        UnhookMessage(second);
    });
    second = HookMessage(hwnd, WM_HOTKEY, HookTime::After,
        [&](bool, bool&, LRESULT&, Hwnd, uint32_t, WPARAM, LPARAM) { calls += 100; });
    SendMessage(hwnd, WM_HOTKEY, 5, 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(WindowMessages, ABeforeHookThatHandlesAMessageGivesItsResult)
{
    HookMessage(hwnd, WM_HOTKEY, HookTime::Before,
        [](bool before, bool& handled, LRESULT& r, Hwnd, uint32_t, WPARAM, LPARAM) {
            EXPECT_TRUE(before);
            handled = true;
            r = 42;
        });
    int after = 0;
    HookMessage(hwnd, WM_HOTKEY, HookTime::After,
        [&](bool, bool&, LRESULT&, Hwnd, uint32_t, WPARAM, LPARAM) { ++after; });
    // The 42 comes from the before hook, and handled being true also keeps the after hook from
    // running.
    EXPECT_EQ(SendMessage(hwnd, WM_HOTKEY, 0, 0), 42);
    EXPECT_EQ(after, 0);
}

TEST_F(WindowMessages, DestroyingTheWindowSendsWmDestroyAndEndsItsHandle)
{
    int destroyed = 0;
    HookMessage(hwnd, WM_DESTROY, HookTime::After,
        [&](bool, bool&, LRESULT&, Hwnd, uint32_t, WPARAM, LPARAM) { ++destroyed; });
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(isOwnWindow(hwnd));
    // The handle has ended, so a second destruction reports false. TearDown makes the same call
    // once more.
    EXPECT_FALSE(DestroyWindow(hwnd));
}

TEST_F(WindowMessages, GeometryStylesAndClassStyleAreKept)
{
    ASSERT_TRUE(SetWindowPos(hwnd, 0, 30, 40, 90, 70, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT r;
    ASSERT_TRUE(ownWindowRect(hwnd, &r));
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(r.bottom - r.top, 70);
    EXPECT_EQ(ownWindowLong(hwnd, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
    SetWindowLong(hwnd, GWL_EXSTYLE, ownWindowLong(hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    const int32_t before = GetClassLong(hwnd, GCL_STYLE);
    // Set through one window and read through another below, which shows that the style belongs to
    // the class.
    SetClassLong(hwnd, GCL_STYLE, before | CS_DROPSHADOW);
    // The class style holds for windows of the class made later, too.
    const Hwnd later = CreateWindowEx(0, "#32770", "Later", 0, 0, 0, 10, 10);
    EXPECT_EQ(GetClassLong(later, GCL_STYLE) & CS_DROPSHADOW, CS_DROPSHADOW);
    // Later tests make windows of the same class, so the old style is restored.
    SetClassLong(later, GCL_STYLE, before);
    DestroyWindow(later);
    EXPECT_EQ(ownWindowText(hwnd), "Probe");
}

TEST_F(WindowMessages, WhatADeviceContextOfTheWindowDrawsShowsInTheWindowInsideItsRegion)
{
    using namespace platform::gdi;
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    const HDC dc = ownWindowDC(hwnd);
    ASSERT_NE(dc, 0u);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // The right and bottom edges are exclusive, so this covers the whole 60 x 40 window made in
    // SetUp.
    RECT all { 0, 0, 60, 40 };
    FillRect(dc, &all, red);
    DeleteObject(red);
    // The context is gone before the picture is taken, so the red must have been kept by the
    // window and not by the context.
    platform::gdi::DeleteDC(dc);
    // The ellipse fills the 60 x 40 box: its centre (30, 20) is inside and the corner (0, 0) is
    // outside, which the mask is asked about below.
    EXPECT_EQ(SetWindowRgn(hwnd, CreateEllipticRgn(0, 0, 60, 40), true), 1);
    QWidget* w = widgetOf(hwnd);
    ASSERT_TRUE(waitFor([&] { return w->isVisible(); }));
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 20), QColor(255, 0, 0));
    EXPECT_FALSE(w->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(w->mask().contains(QPoint(30, 20)));
}
