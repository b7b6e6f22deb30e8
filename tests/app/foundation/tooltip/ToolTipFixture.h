#pragma once

#include "app/foundation/clsToolTip.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"

// A borderless form over the whole screen with one big button: the
// tooltip's owner, under the cursor wherever it is.
class OwnerForm : public platform::forms::Form {
public:
    OwnerForm()
        : Form("FrmCapsilo")
    {
        BorderStyle(platform::forms::vbBSNone);
        StartUpPosition(platform::forms::vbStartUpManual);
    }
    platform::forms::CommandButton* button = nullptr;

protected:
    void createControls() override
    {
        ScaleMode(platform::forms::vbPixels);
        button = &add<platform::forms::CommandButton>("btnCapture");
    }
};

class ToolTipTest : public capsilo::test::LoadedFormTest<OwnerForm> {
protected:
    void SetUp() override
    {
        auto fake = std::make_unique<platform::desktop::FakeDesktop>();
        desktop = fake.get();
        platform::desktop::setBackend(std::move(fake));
        LoadedFormTest::SetUp();
        screenW = static_cast<int>(platform::forms::Screen().Width() / 15);
        screenH = static_cast<int>(platform::forms::Screen().Height() / 15);
        form.Move(0, 0, screenW * 15.0, screenH * 15.0);
        form.button->Move(0, 0, screenW, screenH);
        form.Show();
        owner = form.button->hWnd();
    }

    // Puts the cursor there and tells the owner, as a move of the mouse does.
    void moveTo(int x, int y)
    {
        platform::desktop::SetCursorPos(x, y);
        platform::ui::SendMessage(owner, platform::ui::WM_MOUSEMOVE, 0, 0);
    }
    // One tick of the owner's timer, driven by the test.
    void tick() { platform::ui::SendMessage(owner, platform::ui::WM_TIMER, 1, 0); }
    // Takes the timer over: the test ticks by hand.
    void handTicks() { platform::ui::KillTimer(owner, 1); }

    platform::ui::RECT tipRect() const
    {
        platform::ui::RECT r {};
        platform::desktop::GetWindowRect(tip.toolTipWindow(), &r);
        return r;
    }

    clsToolTip tip;
    platform::desktop::FakeDesktop* desktop = nullptr;
    platform::ui::Hwnd owner = 0;
    int screenW = 0, screenH = 0;
};
