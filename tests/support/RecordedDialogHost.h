#pragma once

// The main window as the dialogs see it, for tests and sheets without one:
// a capture run that records what the dialogs ask of it, and services that
// keep the values the dialogs set.
#include "app/capture/CaptureRun.h"
#include "app/dialogs/MainWindowServices.h"

#include <string>
#include <vector>

namespace capsilo::test {

class RecordedRun final : public CaptureRun {
public:
    RecordedRun()
        : CaptureRun(state_)
    {
    }
    void ActivateCapture(int16_t) override { }
    void CaptureIt() override { }
    // The first argument stays as the caller passed it, since only the call is noted.
    void SetMakro(int16_t&, int16_t, bool, const std::string&) override { calls.push_back("SetMakro"); }
    void SetMakroChanged(bool flag) override { calls.push_back(flag ? "SetMakroChanged True" : "False"); }
    void Arrange_Makros() override { calls.push_back("Arrange_Makros"); }
    void RestoreTrayIcon() override { }
    void StopCaptureTimer() override { }
    std::vector<std::string> calls;

private:
    CaptureRunState state_;
};

class QuietMainWindow final : public MainWindowServices {
public:
    GlobalSettings& Settings() override { return settings_; }
    // Reports success without storing anything; changed values live only in what Settings() refers
    // to.
    bool WriteSetting(std::string_view) override { return true; }
    int16_t MakroButtonCount() const override { return 0; }
    void PressMakroButton(int16_t, bool) override { }
    void AddGroupLabel(const std::string&) override { }
    void OutputFolderCaption(const std::string& caption) override { outputFolder = caption; }
    void SelectFormat(int16_t) override { }
    void SelectQuality(int16_t) override { }
    void ShowShadow(bool) override { }
    void ShowEffect(bool) override { }
    void SetColors() override { }
    void ActivateHotkeys() override { }
    void ShowHotKeyInPane() override { }
    bool& AddWatermark() override { return watermark_; }
    int16_t& MindInsert() override { return mindInsert; }
    platform::ole::Picture Picture(std::string_view, int16_t) const override { return {}; }
    // The starting text lets a test tell a caption that was never set from one set to empty.
    std::string outputFolder = "unchanged";
    int16_t mindInsert = 0;

private:
    GlobalSettings settings_;
    bool watermark_ = false;
};

} // namespace capsilo::test
