/*
 * Lets dialog code run without a main window: the getters hand out public members, and the
 * recorded calls append one line of text each. Settings, AddWatermark and MindInsert return
 * references into the object, so a value written through them lands in the member and leaves no
 * line in calls; a test reads the member instead. A recorded call changes nothing but the list, so
 * SelectFormat leaves settings as it was.
 */
#pragma once

#include "app/dialogs/MainWindowServices.h"

#include <string>
#include <vector>

// The main window's services as a test sees them: its values kept here,
// every call that changes something recorded in calls.
class RecordedMainWindowServices : public MainWindowServices {
public:
    GlobalSettings& Settings() override { return settings; }
    bool WriteSetting(std::string_view name) override
    {
        // The view is made a string first because a string literal cannot be joined to a
        // string_view with +.
        calls.push_back("WriteSetting " + std::string(name));
        // Writing succeeds for every name, so callers take their success path.
        return true;
    }
    int16_t MakroButtonCount() const override { return buttons; }
    void PressMakroButton(int16_t index, bool pressed) override
    {
        calls.push_back("PressMakroButton " + std::to_string(index) + (pressed ? " pressed" : " released"));
    }
    void AddGroupLabel(const std::string& caption) override { calls.push_back("AddGroupLabel " + caption); }
    void OutputFolderCaption(const std::string& caption) override
    {
        calls.push_back("OutputFolderCaption " + caption);
    }
    void SelectFormat(int16_t position) override
    {
        calls.push_back("SelectFormat " + std::to_string(position));
    }
    void SelectQuality(int16_t position) override
    {
        calls.push_back("SelectQuality " + std::to_string(position));
    }
    void ShowShadow(bool on) override { calls.push_back(on ? "ShowShadow on" : "ShowShadow off"); }
    void ShowEffect(bool on) override { calls.push_back(on ? "ShowEffect on" : "ShowEffect off"); }
    void SetColors() override { calls.push_back("SetColors"); }
    void ActivateHotkeys() override { calls.push_back("ActivateHotkeys"); }
    void ShowHotKeyInPane() override { calls.push_back("ShowHotKeyInPane"); }
    bool& AddWatermark() override { return addWatermark; }
    int16_t& MindInsert() override { return mindInsert; }
    platform::ole::Picture Picture(std::string_view, int16_t) const override { return {}; }

    GlobalSettings settings;
    int16_t buttons = 1;
    bool addWatermark = false;
    int16_t mindInsert = 0;
    std::vector<std::string> calls;
};
