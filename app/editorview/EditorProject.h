#pragma once

#include <cstdint>
#include <string>

// The editor's project as the exit asks about it: whether the canvas holds
// unsaved changes, the project's file, and the two ways of saving it.
class EditorProject {
public:
    virtual ~EditorProject() = default;
    // Writes the drawing as a project file of that name.
    virtual void SaveProjects(const std::string& fileName) = 0;
    // Writes the canvas picture with the writer of a save-filter position
    // 1 to 6: JPEG (quality 100, no question), BMP, GIF (the current
    // profile's palette and dither), PNG, TIFF, PDF.
    virtual void SavePicture(int16_t filterIndex, const std::string& fileName) = 0;

    // Set by the editor view when the canvas changes; the exit clears it.
    bool EditorChanged = false;
    // Empty while the project has never been saved.
    std::string ProjectFileName;
};
