/*
 * Reads the start of a picture file, finds its EXIF block and turns the directory entries into
 * display texts. Setting the file parses it at once: the main directory first, then the
 * sub-directory whose offset the main one holds. The outcome is kept in ParseState_ and Entries_,
 * and the queries answer from these without touching the file again. A failed read changes the
 * state but leaves the older entries in place, so a query has to check the state before it looks
 * at the list.
 */
#include "app/writers/clsExif.h"

#include "platform/core/Convert.h"
#include "platform/core/FileBytes.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"

#include <array>
#include <cmath>
#include <limits>
#include <new>

namespace {

using platform::core::IniFile;

constexpr size_t kBytesRead = 4096;

constexpr int32_t kExifOffsetTag = 34665;
constexpr int32_t kInteroperabilityOffsetTag = 40965;

struct TagName {
    int32_t tag;
    const char* name;
};

// The display names as the program has always shown them, German and English mixed.
constexpr std::array<TagName, 54> kExifTagTable { {
    { 270, "Image Beschreibung" },
    { 271, "Hersteller" },
    { 272, "Modell" },
    { 274, "Ausrichtung" },
    { 282, "Breite(Pixel)" },
    { 283, "Höhe(Pixel)" },
    { 296, "Auflösung" },
    { 305, "Software" },
    { 306, "Datum/Zeit" },
    { 318, "WhitePoint" },
    { 319, "PrimaryChromaticities" },
    { 529, "YCbCrCoefficients" },
    { 531, "YCbCrPositioning" },
    { 532, "ReferenceBlackWhite" },
    { 33432, "Copyright" },
    { 34665, "ExifOffset" },
    { 33434, "ExposureTime" },
    { 33437, "FNumber" },
    { 34850, "ExposureProgram" },
    { 34855, "ISO Speed Ratings" },
    { 36864, "Exif Version" },
    { 36867, "Datum/Zeit Original" },
    { 36868, "Datum/Zeit digitalisiert" },
    { 37121, "Components Configuration" },
    { 37122, "Compressed Bits Per Pixel" },
    { 37377, "Shutter Speed Value" },
    { 37378, "Aperture Value" },
    { 37379, "Brightness Value" },
    { 37380, "Exposure Bias Value" },
    { 37381, "Max Aperture Value" },
    { 37382, "Subject Distance" },
    { 37383, "Metering Mode" },
    { 37384, "Lichtquelle" },
    { 37385, "Blitz" },
    { 37386, "FocalLength" },
    { 37500, "Herstellernotiz" },
    { 37510, "Benutzerhinweis" },
    { 37520, "SubsecTime" },
    { 37521, "SubsecTimeOriginal" },
    { 37522, "SubsecTimeDigitized" },
    { 40960, "FlashPixVersion" },
    { 40961, "Farbraum" },
    { 40962, "Exif Image Breite" },
    { 40963, "Exif Image Höhe" },
    { 40964, "RelatedSoundFile" },
    { 40965, "ExifInteroperabilityOffset" },
    { 41486, "FocalPlaneXResolution" },
    { 41487, "FocalPlaneYResolution" },
    { 41488, "FocalPlaneResolutionUnit" },
    { 41493, "ExposureIndex" },
    { 41495, "SensingMethod" },
    { 41728, "Dateiquelle" },
    { 41729, "SceneType" },
    { 41730, "CFAPattern" },
} };

// The positions of the entry list (file order, not tags) that the listing shows.
constexpr int kListedPositions[]
    = { 1, 2, 7, 8, 10, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 26, 30, 32, 34, 35 };

// The search goes on behind the inserted text, so a replacement that contains the search text is
// not expanded again. The search text must not be empty, or the loop would not end.
void replaceAll(std::string& text, std::string_view what, std::string_view with)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

clsExif::clsExif()
{
    const std::string& folder = platform::core::programFolder();
    IniPath_ = folder + (folder.ends_with('/') ? "" : "/") + "exif.ini";
}

// A directory that cannot be parsed raises nothing here; the error comes with the next MetaInfo
// call.
void clsExif::setImageFile(const platform::core::Variant& vNewValue)
{
    ImageFile_ = platform::core::CStr(vNewValue);
    ReadMetaInfo();
}

std::string clsExif::GetTagName(int32_t lID) const
{
    for (const TagName& row : kExifTagTable)
        if (row.tag == lID)
            return row.name;
    return "Tag #" + std::to_string(lID);
}

// Parsed is also the state before the first file, so an empty list is what tells that none was
// given. A parsed file leaves at least the placeholder at position 0.
void clsExif::RequireEntries() const
{
    if (Entries_.empty())
        platform::core::raise(platform::core::vbErrSubscript);
}

int32_t clsExif::MetaInfo(int32_t l_ID, std::string& StringData) const
{
    if (ParseState_ == NoExif)
        platform::core::raise(10, "MetaInfo", "File is not in EXIF format.");
    if (ParseState_ == Broken)
        platform::core::raise(11, "MetaInfo", "Error parsing the file.");
    RequireEntries();
    for (size_t i = 1; i < Entries_.size(); ++i) {
        if (Entries_[i].tag == l_ID) {
            // The text is handed over before the conversion, so it is already set when a value
            // such as 4294967295 does not fit a Long and raises.
            StringData = Entries_[i].text;
            return platform::core::CLng(Entries_[i].value);
        }
    }
    StringData = "Tag " + std::to_string(l_ID) + " not found.";
    return 0;
}

std::string clsExif::ListInfo() const
{
    if (ParseState_ == NoExif)
        return "Keine EXIF Informationen vorhanden.";
    if (ParseState_ == Broken)
        return {};
    RequireEntries();
    std::string listing;
    for (const int position : kListedPositions) {
        // The positions ascend, so the first one past the end finishes the listing. With 10
        // entries the list has size 11: positions 1, 2, 7, 8 and 10 are shown, and 13 stops the
        // loop.
        if (static_cast<size_t>(position) >= Entries_.size())
            break;
        const ExifEntry& entry = Entries_[static_cast<size_t>(position)];
        listing += entry.name + ": " + entry.text + "\r\n";
    }
    return listing;
}

void clsExif::ReadMetaInfo()
{
    IntelByteAlignment_ = false;
    const std::string text = platform::core::readFileStart(ImageFile_, kBytesRead).value_or(std::string());
    if (text.empty()) {
        ParseState_ = Broken;
        return;
    }
    // The length is given because the zero byte belongs to the marker and would otherwise end the
    // literal.
    const size_t marker = text.find(std::string_view("Exif\0", 5));
    if (marker == std::string::npos) {
        ParseState_ = NoExif;
        return;
    }
    const uint64_t header = marker + 6;
    // When the marker ends the text, the header lies one past its size, and substr would throw
    // without the clamp. Anything but "II" counts as big-endian.
    IntelByteAlignment_ = std::string_view(text).substr(std::min<size_t>(header, text.size()), 2) == "II";
    try {
        const ExifBytes tiff(text, header, IntelByteAlignment_);
        const IniFile ini(IniPath_);
        // The empty first element makes positions count from 1, as kListedPositions and the search
        // in MetaInfo expect.
        std::vector<ExifEntry> entries(1);
        const double ifd0 = static_cast<double>(tiff.number(header + 4, 4));
        if (const auto exifOffset = ParseIFD(tiff, ifd0, kExifOffsetTag, ini, entries))
            ParseIFD(tiff, *exifOffset, kInteroperabilityOffsetTag, ini, entries);
        // Stored only after both directories were read, so a failure halfway does not leave a
        // partial list.
        Entries_ = std::move(entries);
        ParseState_ = Parsed;
    } catch (const ExifBroken&) {
        ParseState_ = Broken;
    } catch (const platform::core::VbError&) {
        ParseState_ = Broken;
    } catch (const std::bad_alloc&) {
        ParseState_ = Broken;
    }
}

// The offset is a double because the one for the sub-directory is read back from a display text.
// The range test is written as a negation so that NaN fails it too. Fractions are rounded half to
// even: 8.5 becomes 8.
std::optional<double> clsExif::ParseIFD(const ExifBytes& tiff, double offset, int32_t watchedTag,
    const IniFile& ini, std::vector<ExifEntry>& entries) const
{
    // An offset that came from an entry's text may be anything a number can be.
    if (!(offset >= 0 && offset <= static_cast<double>(kBytesRead)))
        throw ExifBroken {};
    uint64_t p = tiff.header() + static_cast<uint64_t>(platform::core::roundHalfEven(offset));
    const uint64_t n = tiff.number(p, 2);
    p += 2;
    // All n entries lie within the bytes read, or the directory is broken.
    tiff.bytes(p, 12 * n);
    std::optional<double> watched;
    // An entry takes 12 bytes: tag at 0, type at 2, count at 4, and at 8 the value or the place
    // where it is stored.
    for (uint64_t i = 0; i < n; ++i, p += 12) {
        ExifEntry entry;
        entry.tag = static_cast<int32_t>(tiff.number(p, 2));
        entry.type = static_cast<int32_t>(tiff.number(p + 2, 2));
        const uint64_t count = tiff.number(p + 4, 4);
        if (count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw ExifBroken {};
        entry.count = static_cast<int32_t>(count);
        entry.value = static_cast<double>(tiff.number(p + 8, 4));
        entry.name = GetTagName(entry.tag);
        entry.text = ExifValueText(tiff, p, entry);
        ApplyIniTexts(ini, entry);
        // This reads the text after the ini file was applied, so a mapping or format for the
        // watched tag also changes the offset. If the tag occurs twice, the last one counts here,
        // while MetaInfo answers with the first.
        if (entry.tag == watchedTag)
            watched = platform::core::Val(entry.text);
        entries.push_back(std::move(entry));
    }
    return watched;
}

// Both lookups use the original text, before either result is applied. An empty answer counts as
// no setting. If text "1" is mapped to "Auto" and the format is "Mode: @X", the entry ends as
// "Mode: Auto"; without a mapping it would be "Mode: 1".
void clsExif::ApplyIniTexts(const IniFile& ini, ExifEntry& entry) const
{
    const std::string mapped = ini.value(entry.name, entry.text);
    const std::string format = ini.value(entry.name, "Format");
    if (!mapped.empty())
        entry.text = mapped;
    if (!format.empty()) {
        std::string text = format;
        replaceAll(text, "@X", entry.text);
        entry.text = std::move(text);
    }
}
