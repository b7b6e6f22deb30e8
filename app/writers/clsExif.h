#pragma once

#include "app/writers/ExifValueText.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::core {
class IniFile;
}

// The EXIF data of a picture file as display texts: the main image directory
// and the Exif sub-directory of the first 4096 bytes, one text per entry, with
// value texts and display formats from "exif.ini" in the program folder.
class clsExif {
public:
    clsExif();

    platform::core::Variant ImageFile() const { return ImageFile_; }
    // Stores the value, taken as text, as the path and parses that file.
    void setImageFile(const platform::core::Variant& vNewValue);

    bool IntelByteAlignment() const { return IntelByteAlignment_; }

    // The text of the first entry with tag l_ID in StringData, and its value as
    // a Long (overflow error 6 beyond the range); 0 and "Tag <n> not found." when
    // there is none. Error 10 when the file has no EXIF block, 11 when it could
    // not be parsed; error 9 before any file was given.
    int32_t MetaInfo(int32_t l_ID, std::string& StringData) const;

    // The display name of a tag, "Tag #<n>" for one the table lacks.
    std::string GetTagName(int32_t lID) const;

    // "Name: text" lines (CR LF) of the entries at the listed positions of the
    // list; "Keine EXIF Informationen vorhanden." without an EXIF block, "" when
    // the file could not be parsed; error 9 before any file was given.
    std::string ListInfo() const;

private:
    enum ParseState : uint8_t {
        Parsed = 0,
        NoExif = 1,
        Broken = 2,
    };

    void ReadMetaInfo();
    // Appends the entries of the directory at `offset` (from the TIFF header);
    // the numeric value of the watched tag's text, when the directory holds it.
    std::optional<double> ParseIFD(const ExifBytes& tiff, double offset, int32_t watchedTag,
        const platform::core::IniFile& ini, std::vector<ExifEntry>& entries) const;
    void ApplyIniTexts(const platform::core::IniFile& ini, ExifEntry& entry) const;
    void RequireEntries() const;

    std::string ImageFile_;
    bool IntelByteAlignment_ = false;
    ParseState ParseState_ = Parsed;
    // Position 0 holds an empty entry once a file was parsed; empty before.
    std::vector<ExifEntry> Entries_;
    std::string IniPath_;
};
