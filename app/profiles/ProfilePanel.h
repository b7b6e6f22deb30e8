#pragma once

#include <cstdint>
#include <string>

// The ten arguments of Create_Makro_Button.
struct MakroButtonArgs {
    int16_t QuellIcon = 0; // capture source: the button's main picture
    int16_t Ziel1 = 0; // target-icon code
    int16_t Ziel2 = 0; // 1: the editor icon
    int16_t Ziel3 = 0;
    int16_t Ziel4 = 0;
    std::string Title;
    std::string Description;
    std::string Gruppe;
    std::string MakroIndex;
    std::string sHotkey;
};

// What the profile store uses of the main window's profile panel: the profile
// buttons (element 0 of MButton is the template), the group header labels
// (element 0 of LGroup always exists) and the capture-delay timer.
class ProfilePanel {
public:
    virtual ~ProfilePanel() = default;

    // Elements of MButton, the template included.
    virtual long MButtonCount() const = 0;
    // Removes every profile button but the template.
    virtual void UnloadMakroButtons() = 0;
    // Adds a button with the index one above the highest; a failure is raised to the caller.
    virtual void Create_Makro_Button(const MakroButtonArgs& args) = 0;

    // Sets the caption of label element 0.
    virtual void SetFirstGroupCaption(const std::string& caption) = 0;
    // Adds a visible label with the index one above the highest and this caption.
    virtual void AddGroupLabel(const std::string& caption) = 0;

    // Removes the profile buttons and creates one per profile of the collection.
    virtual void Redraw_Makro_Buttons() = 0;
    // Lays out the group labels and the profile buttons under them.
    virtual void Arrange_Makros() = 0;

    // Interval of the capture-delay timer tmrCapture, in milliseconds.
    virtual void SetCaptureDelayInterval(int32_t milliseconds) = 0;
};
