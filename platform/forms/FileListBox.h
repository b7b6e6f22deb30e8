#pragma once

#include "platform/forms/ListBox.h"

#include <string>
#include <string_view>

namespace platform::forms {

// The file list box: the files of a folder that match its pattern, sorted
// by name without regard to case. Hidden files (names with a leading dot)
// are left out unless Hidden is set.
class FileListBox : public ListBox {
public:
    explicit FileListBox(const ControlPlace& place);
    std::string TypeName() const override { return "FileListBox"; }
    const PropertyTable& properties() const override;

    const std::string& Path() const { return path_; }
    // Reads the folder; 76 when it does not exist.
    void Path(std::string folder);
    // Patterns separated by ";", matched without regard to case ("*.dll").
    const std::string& Pattern() const { return pattern_; }
    void Pattern(std::string pattern);
    bool Hidden() const { return hidden_; }
    void Hidden(bool value);
    // The selected file's name, "" without one.
    std::string FileName() const { return Text(); }
    // Reads the folder again.
    void Refresh();

private:
    void reread();

    std::string path_;
    std::string pattern_ = "*.*";
    bool hidden_ = false;
};

// Whether a name matches a pattern of "*" and "?" without regard to (ASCII)
// case; "*.*" matches every name, also one without a dot.
bool matchesFilePattern(std::string_view name, std::string_view pattern);
// Whether a name matches one of the ";"-separated patterns ("*.jpg;*.png").
bool matchesFilePatterns(std::string_view name, std::string_view patterns);

} // namespace platform::forms
