#pragma once

// A form with a hidden picture box that receives the tray icon's callback,
// as a main window keeps one; it records what its handlers are given.
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/shell/NotifyIcon.h"
#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace capsilo::test {

class TrayForm : public platform::forms::Form {
public:
    TrayForm()
        : Form("TrayForm")
    {
    }

    platform::forms::PictureBox* PicTray = nullptr;
    // The X of every MouseMove of PicTray, in twips.
    std::vector<float> trayMoves;
    std::vector<int16_t> queryUnloadModes;
    int unloads = 0;

    // The record as the main window fills it: flags 7, id 2, the mouse-move
    // message as the callback.
    platform::shell::NOTIFYICONDATA record(platform::gdi::HICON icon, std::string tip) const
    {
        platform::shell::NOTIFYICONDATA data;
        data.hWnd = PicTray->hWnd();
        data.uID = 2;
        data.uFlags = platform::shell::NIF_MESSAGE | platform::shell::NIF_ICON | platform::shell::NIF_TIP;
        data.uCallbackMessage = platform::ui::WM_MOUSEMOVE;
        data.hIcon = icon;
        data.szTip = std::move(tip);
        return data;
    }

protected:
    void createControls() override
    {
        PicTray = &add<platform::forms::PictureBox>("PicTray");
        PicTray->Visible(false);
        PicTray->MouseMove = [this](int16_t, int16_t, float x, float) { trayMoves.push_back(x); };
    }
    void Form_QueryUnload(int16_t&, int16_t UnloadMode) override { queryUnloadModes.push_back(UnloadMode); }
    void Form_Unload(int16_t&) override { ++unloads; }
};

} // namespace capsilo::test
