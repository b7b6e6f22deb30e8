#pragma once

#include "app/profiles/GlobalSettings.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the dialogs use of the main window beyond its capture run
// (SetMakro, SetMakroChanged, Arrange_Makros, SelectedMakroIndex) and its
// profile panel: its controls, its redraws, its option mirrors and its
// public values. The main window is the one implementation.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The program-wide options as the main window keeps them.
    virtual GlobalSettings& Settings() = 0;
    // Writes the one option of that name from its mirror, with the registry
    // type of its row; false for a name without a row or a store that refused.
    virtual bool WriteSetting(std::string_view name) = 0;

    // MButton: the profile buttons with the template 0; element index shown
    // pressed or released. An index without a button raises 340.
    virtual int16_t MakroButtonCount() const = 0;
    virtual void PressMakroButton(int16_t index, bool pressed) = 0;
    // LGroup: one more group header after the last, visible, with this caption.
    virtual void AddGroupLabel(const std::string& caption) = 0;
    // LAusgabe's caption.
    virtual void OutputFolderCaption(const std::string& caption) = 0;
    // CoFormat's and CoQuality's entries chosen from code, with the work of
    // a choice (the format and quality of CurrentMakro).
    virtual void SelectFormat(int16_t position) = 0;
    virtual void SelectQuality(int16_t position) = 0;
    // BShadow and bEffekt shown pressed or released.
    virtual void ShowShadow(bool on) = 0;
    virtual void ShowEffect(bool on) = 0;

    virtual void SetColors() = 0;
    virtual void ActivateHotkeys() = 0;
    virtual void ShowHotKeyInPane() = 0;

    // The public values: the watermark switch and the mind-map insert mode
    // (0 none pending, 1 .. 5 a mode, 100 cancelled).
    virtual bool& AddWatermark() = 0;
    virtual int16_t& MindInsert() = 0;
    // A picture of one of FrmPics' picture arrays (ICap48, IZiel ...), or
    // none when the array has no such element.
    virtual platform::ole::Picture Picture(std::string_view array, int16_t index) const = 0;
};
