#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

// Standard clipboard formats that drops and the clipboard are asked for.
enum ClipboardFormat : int {
    CF_TEXT = 1,
    CF_BITMAP = 2,
    CF_METAFILEPICT = 3,
    CF_DIB = 8,
    CF_UNICODETEXT = 13,
    CF_ENHMETAFILE = 14,
    CF_HDROP = 15,
};

// The data of a drag and drop as a host hands it to its drop handler: the
// MIME types of the drop with their bytes, and its file list.
class DataObject {
public:
    using Format = std::pair<std::string, std::vector<uint8_t>>;

    DataObject() = default;
    // The file list starts as the local files of a text/uri-list among them.
    explicit DataObject(std::vector<Format> formats);

    // Whether the drop offers that clipboard format: files (CF_HDROP) as a
    // text/uri-list, pictures (CF_BITMAP, CF_DIB) as image/*, text as text/plain.
    bool GetFormat(int format) const;
    // The file-drop data underneath the file list: the bytes of the
    // text/uri-list; false when the drop has none.
    bool GetFileDropData(std::vector<uint8_t>& data) const;
    // The text of CF_TEXT or CF_UNICODETEXT: the drop's text/plain, its
    // UTF-8 form where it offers one; false for another format or a drop
    // without text.
    bool GetData(int format, std::string& text) const;

    std::vector<std::string>& Files() { return files_; }
    const std::vector<std::string>& Files() const { return files_; }

private:
    const std::vector<uint8_t>* find(const std::string& mimeType) const;

    std::vector<Format> formats_;
    std::vector<std::string> files_;
};

// The local file paths of a text/uri-list in their order, read no further
// than the data: file URIs of this machine (no host or "localhost"),
// percent-decoded. Comments, other schemes and names with a zero byte are
// left out.
std::vector<std::string> LocalFilesFromUriList(std::span<const uint8_t> data);

} // namespace platform::ui
