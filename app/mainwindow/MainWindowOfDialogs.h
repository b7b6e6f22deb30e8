#pragma once

#include "app/dialogs/MainWindowServices.h"

class FrmCapsilo;
class MainWindowState;

// The main window as the dialogs see it: its controls, redraws, option
// mirrors and public values. A control the window does not hold (it is not
// loaded) is left alone.
class MainWindowOfDialogs : public MainWindowServices {
public:
    MainWindowOfDialogs(FrmCapsilo& main, MainWindowState& state)
        : main_(main)
        , state_(state)
    {
    }

    GlobalSettings& Settings() override;
    bool WriteSetting(std::string_view name) override;
    int16_t MakroButtonCount() const override;
    void PressMakroButton(int16_t index, bool pressed) override;
    void AddGroupLabel(const std::string& caption) override;
    void OutputFolderCaption(const std::string& caption) override;
    void SelectFormat(int16_t position) override;
    void SelectQuality(int16_t position) override;
    void ShowShadow(bool on) override;
    void ShowEffect(bool on) override;
    void SetColors() override;
    void ActivateHotkeys() override;
    void ShowHotKeyInPane() override;
    bool& AddWatermark() override;
    int16_t& MindInsert() override;
    platform::ole::Picture Picture(std::string_view array, int16_t index) const override;

private:
    FrmCapsilo& main_;
    MainWindowState& state_;
};
