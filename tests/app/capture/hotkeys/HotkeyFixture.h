#pragma once

// The hot keys against a capture run that records what a press asks of it,
// with profiles of the test's own and the program's German texts.
#include "app/capture/CaptureRun.h"
#include "app/capture/ModHotKey.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/HotkeySettings.h"
#include "app/profiles/MakroState.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/OwnRunState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hotkeytest {

// What a press did: "SetMakro <index> <quelle>" and "ActivateCapture".
class RecordingRun final : private capsilo::test::OwnRunState, public CaptureRun {
public:
    // OwnRunState is the first base so that ownRunState is constructed before CaptureRun receives
    // it; with the bases swapped, CaptureRun would get an object not yet built.
    RecordingRun()
        : CaptureRun(ownRunState)
    {
    }
    void ActivateCapture(int16_t) override { calls.push_back("ActivateCapture"); }
    void CaptureIt() override { calls.push_back("CaptureIt"); }
    void SetMakro(int16_t& index, int16_t quelle, bool changeQuelle, const std::string& name) override
    {
        calls.push_back("SetMakro " + std::to_string(index) + " " + std::to_string(quelle)
            + (changeQuelle ? " change" : "") + (name.empty() ? "" : " " + name));
    }
    void SetMakroChanged(bool flag) override
    {
        calls.push_back(flag ? "SetMakroChanged" : "SetMakroUnchanged");
    }
    void Arrange_Makros() override { calls.push_back("Arrange_Makros"); }
    void RestoreTrayIcon() override { calls.push_back("RestoreTrayIcon"); }
    void StopCaptureTimer() override { calls.push_back("StopCaptureTimer"); }

    std::vector<std::string> calls;
};

// The message boxes shown while it lives.
class MessageRecorder {
public:
    MessageRecorder()
        : previous_(
            platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
                prompts.push_back(prompt);
                return 1;
            }))
    {
    }
    ~MessageRecorder() { platform::ui::setMsgBoxHandler(previous_); }
    // Declared ahead of previous_, so the list exists before the handler that writes to it is
    // installed.
    std::vector<std::string> prompts;

private:
    // Put back by the destructor, because the installed handler points into this object.
    platform::ui::MsgBoxHandler previous_;
};

inline std::string refusalMessage()
{
    using ModLanguage::GetLangString;
    return GetLangString(539, "german.dll") + "\n" + GetLangString(540, "german.dll") + "\n"
        + GetLangString(541, "german.dll");
}

// Places in the collection count from 1 in the order of adding. uniIndex is the identity that
// AddHotkey is given, and several profiles may share one.
inline void addProfile(MakroState& makros, const std::string& index, int32_t uniIndex, int16_t quelle)
{
    auto profile = std::make_shared<clsMakro>();
    profile->Index = index;
    profile->UniIndex = uniIndex;
    profile->Quelle = quelle;
    makros.MakroCollection.Add(profile);
}

} // namespace hotkeytest
