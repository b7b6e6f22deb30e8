/*
 * Writes no files: both kinds of save append a line to one list, so their order can be read back.
 */
#pragma once

#include "app/editorview/EditorProject.h"

#include <string>
#include <vector>

// Until the editor is there, its saves are recorded.
class RecordedEditorProject : public EditorProject {
public:
    void SaveProjects(const std::string& fileName) override { saved.push_back("project " + fileName); }
    void SavePicture(int16_t filterIndex, const std::string& fileName) override
    {
        // Position 4 and "a.png" give "picture 4 a.png".
        saved.push_back("picture " + std::to_string(filterIndex) + " " + fileName);
    }
    std::vector<std::string> saved;
};
