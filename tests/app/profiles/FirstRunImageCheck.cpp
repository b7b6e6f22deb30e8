// The registry image of a first run, typed from the table of default values.
#include "app/profiles/MakroValues.h"
#include "tests/app/profiles/ProfileStoreFixture.h"

#include <regex>
#include <set>

using platform::registry::REG_DWORD;
using platform::registry::REG_SZ;

namespace profiles_test {

namespace {

// A value whose data belongs to the profile (its identity, names, source, key,
// group, folder, printer) rather than to the table.
constexpr const char* kOwn = "<own>";

// One expected registry value, where the type decides which of the last two members counts: REG_SZ
// rows use text, REG_DWORD rows use number. The unused member is filled with 0 or nullptr by sz
// and dw and is not compared.
struct Row {
    const char* name;
    uint32_t type;
    const char* text; // REG_SZ
    int64_t number; // REG_DWORD
};

Row sz(const char* name, const char* text)
{
    return { name, REG_SZ, text, 0 };
}
// A negative number marks data that belongs to the profile, as kOwn does for text. That is why
// UniIndex and Quelle stand in the table as -1: expectValue then takes the number from the
// caller's own text.
Row dw(const char* name, int64_t number)
{
    return { name, REG_DWORD, nullptr, number };
}

// Every value of a first-run profile, in the order written.
const std::vector<Row>& profileRows()
{
    // The order is part of the check, because the rows are compared with the dumped values by
    // position. UniIndex has to stay at position 5, where expectFirstRunImage reads it directly.
    static const std::vector<Row> rows {
        sz("Index", kOwn),
        sz("MakroName", kOwn),
        sz("MakroDescription", kOwn),
        sz("GroupIndex", kOwn),
        sz("GroupName", kOwn),
        dw("UniIndex", -1),
        dw("Quelle", -1),
        sz("ToFile", "1"),
        sz("ToPrinter", "0"),
        sz("ToPDF", "0"),
        sz("ToFTP", "0"),
        sz("ToEMAIL", "0"),
        sz("ToExcel", "0"),
        sz("ToWord", "0"),
        sz("ToPower", "0"),
        sz("ToMind", "0"),
        sz("ToApplication", "0"),
        sz("ToEditor", "0"),
        sz("ToClipboard", "0"),
        sz("Fileformat", "0"),
        sz("FileQuality", "100"),
        sz("GifOption1", "0"),
        sz("GifOption2", "0"),
        sz("Filename", "Screenshot"),
        dw("FileNameNumber", 1),
        sz("FileNameWithDate", "1"),
        sz("FileNameWithNumber", "0"),
        sz("FileNameWithZeros", "0"),
        sz("FileZerosCount", "0"),
        sz("ShowLupe", "1"),
        sz("HotKeyShift", "0"),
        sz("HotKeyAlt", "0"),
        sz("HotKeyCtrl", "1"),
        sz("HotKeyKey", kOwn),
        dw("CapBackColor", 16777215),
        dw("CapMouse", 0),
        dw("HideWindow", 0),
        dw("ShowWindow", 0),
        sz("ShowTray", "0"),
        sz("DropShadow", "0"),
        dw("DropShadowColor", 0),
        dw("DropShadowLeft", 1),
        dw("DropShadowOpacity", 127),
        dw("DropShadowSize", 3),
        dw("DropShadowTop", 1),
        dw("EffectType", 1),
        dw("EffectIntensity", 3),
        dw("EffectLeft", 0),
        dw("EffectTop", 0),
        dw("EffectRight", 1),
        dw("EffectBottom", 1),
        dw("EffectInUse", 0),
        dw("Grayscale", 0),
        sz("Folder", kOwn),
        dw("PDFOrientation", 0),
        dw("PDFShow", 0),
        dw("CapDelay", 0),
        dw("UseCapLimit", 0),
        dw("CapLimit", 1),
        dw("UseAutoCap", 0),
        dw("Interval", 5),
        dw("ShowCounter", 0),
        sz("PrinterName", kOwn),
        sz("PrinterLeft", "0"),
        sz("PrinterRight", "0"),
        sz("PrinterTop", "0"),
        sz("PrinterBottom", "0"),
        dw("PrintQuality", 3),
        dw("PrinterOrientation", 0),
        dw("PrintPosition", 0),
        dw("PrintSize", 99),
        dw("PrinterPaperBox", 0),
        dw("PrinterPaperType", 8),
        dw("SendWithClient", 1),
        dw("SendWithSMTP", 0),
        dw("SendUseOutlook", 0),
        dw("SMTPAuth", 1),
        sz("SMTPUser", ""),
        sz("SMTPPass", ""),
        sz("SMTPServer", ""),
        sz("SMTPEMailName", ""),
        sz("SMTPRealName", ""),
        dw("AddCaption", 0),
        dw("AddPCName", 0),
        dw("AddPCUser", 0),
        dw("AddFileName", 0),
        dw("AddTime", 0),
        dw("AddDate", 0),
        dw("ShowCaptionFrame", 0),
    };
    return rows;
}

// The default profiles in list order: profile number, capture source, key, group (0 or 1).
struct Preset {
    int profile;
    int Quelle;
    const char* key;
    int group;
};
// Source and key can differ from the profile number. Profile 5 captures from source 6 and profile
// 6 from source 5, while profile 10 sits on key 0. Both groups get five profiles, which is the
// Count expected of them below.
const Preset kListOrder[] = {
    { 1, 0, "1", 0 },
    { 2, 2, "2", 0 },
    { 3, 3, "3", 0 },
    { 8, 8, "8", 0 },
    { 10, 10, "0", 0 },
    { 4, 4, "4", 1 },
    { 5, 6, "5", 1 },
    { 6, 5, "6", 1 },
    { 7, 7, "7", 1 },
    { 9, 9, "9", 1 },
};
const char* const kGroupNames[] = { "Auswahlaufnahme", "Fensteraufnahmen" };

bool isGuid(const std::string& text)
{
    // Braces and upper-case hex digits are required, and regex_match has to cover the whole text,
    // so a lower-case GUID or one with a trailing line feed fails. The static keeps the pattern
    // from being built again for each call.
    static const std::regex guid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    return std::regex_match(text, guid);
}

std::vector<std::string> entriesOf(const std::string& list)
{
    // An entry is ended by its line feed, not separated by it, so a text that stops without one
    // would lose its last piece when split.
    EXPECT_TRUE(list.empty() || list.back() == '\n') << "a list ends with a line feed";
    return MakroValues::ListEntries(list);
}

// The one text value a key holds.
std::string listValue(const RegistryDump& dump, const std::string& key, const std::string& name)
{
    // A missing key, an extra value, another name and another type all end here as one failure.
    // The empty text returned then yields no entries, so the caller stops at its size check.
    const auto it = dump.find(key);
    if (it == dump.end() || it->second.size() != 1 || it->second[0].name != name
        || it->second[0].type != REG_SZ) {
        ADD_FAILURE() << key << " should hold the one text value " << name;
        return {};
    }
    return textOf(it->second[0]);
}

void expectValue(const std::string& key, const DumpedValue& actual, const Row& row, const std::string& own)
{
    // Puts the full value path in front of the failures below, since the same checks run for every
    // row of every profile and group.
    SCOPED_TRACE(key + "\\" + row.name);
    EXPECT_EQ(actual.name, row.name) << "value name as the writer spells it";
    EXPECT_EQ(actual.type, row.type);
    // The text is compared with kOwn by address, so a row has to pass the constant itself to be
    // taken as the profile's own; a literal with the same characters would not count. For numbers,
    // the sign makes that choice.
    if (row.type == REG_SZ)
        EXPECT_EQ(textOf(actual), row.text == kOwn ? own : std::string(row.text));
    else if (row.number >= 0)
        EXPECT_EQ(numberOf(actual), row.number);
    else
        EXPECT_EQ(numberOf(actual), std::stoll(own));
}

} // namespace

FirstRunImage expectFirstRunImage(const RegistryDump& dump, const std::string& picturesFolder,
    const std::optional<std::string>& printer, const std::function<std::string(int)>& names)
{
    FirstRunImage image;
    image.profiles = entriesOf(listValue(dump, kMakros, "Makros"));
    image.groups = entriesOf(listValue(dump, kGruppen, "Gruppen"));
    EXPECT_EQ(image.profiles.size(), 10u);
    EXPECT_EQ(image.groups.size(), 2u);
    // The loops below index ten profiles and two groups, so a list of another length has to end
    // the check here.
    if (image.profiles.size() != 10 || image.groups.size() != 2)
        return image;
    // Counts by path prefix, so a stray subkey at any depth under the two list keys is found too:
    // 1 + 1 + 10 + 2 = 14.
    size_t storeKeys = 0;
    for (const auto& [path, values] : dump)
        if (path.starts_with(kMakros) || path.starts_with(kGruppen))
            ++storeKeys;
    EXPECT_EQ(storeKeys, 14u) << "the two list keys, ten profiles, two groups and nothing else";

    // Collects the text expected in each group's Makros value: the GUIDs of its members in list
    // order, each followed by a line feed.
    std::string members[2];
    std::set<int64_t> uniIndexes;
    for (size_t i = 0; i < 10; ++i) {
        const Preset& preset = kListOrder[i];
        const std::string& index = image.profiles[i];
        SCOPED_TRACE("profile " + std::to_string(preset.profile));
        EXPECT_TRUE(isGuid(index)) << index;
        // Comes before the subkey lookup, so a profile that fails below still counts as a member
        // and does not make its group fail as well.
        members[preset.group] += index + "\n";
        const std::string key = kMakros + "\\" + index;
        const auto it = dump.find(key);
        if (it == dump.end()) {
            ADD_FAILURE() << "no subkey " << key;
            continue;
        }
        const std::vector<DumpedValue>& values = it->second;
        // A copy, because a row may be erased for this call while the static table is shared by
        // later calls.
        std::vector<Row> rows = profileRows();
        // No printer text means the lookup failed and the value must be absent, so its row goes.
        // An empty text keeps the row and expects an empty value.
        if (!printer)
            std::erase_if(rows, [](const Row& row) { return std::string(row.name) == "PrinterName"; });
        // Without equal sizes the comparison by position could run past the end, and one missing
        // value would shift every later one into a failure.
        if (values.size() != rows.size()) {
            ADD_FAILURE() << key << " holds " << values.size() << " values, not " << rows.size();
            continue;
        }
        // The number differs from run to run, so it is read from the dump and then also serves as
        // the expected data. The range here and the set after the loop are what really test it;
        // data that is not four bytes gives -1 and fails the lower bound.
        const int64_t uniIndex = numberOf(values[5]);
        EXPECT_GE(uniIndex, 1);
        EXPECT_LE(uniIndex, 65535);
        uniIndexes.insert(uniIndex);
        image.uniIndexes.push_back(static_cast<int32_t>(uniIndex));
        // The name texts come in pairs by profile number, not by list position. Profile 1 uses 284
        // and 285; the fourth entry is profile 8 and uses 284 + 2 * 7 = 298 and 299.
        const std::map<std::string, std::string> own {
            { "Index", index },
            { "MakroName", names(284 + 2 * (preset.profile - 1)) },
            { "MakroDescription", names(285 + 2 * (preset.profile - 1)) },
            { "GroupIndex", image.groups[preset.group] },
            { "GroupName", kGroupNames[preset.group] },
            { "UniIndex", std::to_string(uniIndex) },
            { "Quelle", std::to_string(preset.Quelle) },
            { "HotKeyKey", preset.key },
            { "Folder", picturesFolder },
            { "PrinterName", printer.value_or("") },
        };
        // Rows whose data comes from the table find nothing in own and get an empty text, which
        // expectValue ignores for them.
        for (size_t v = 0; v < rows.size(); ++v) {
            const auto ownValue = own.find(rows[v].name);
            expectValue(key, values[v], rows[v], ownValue == own.end() ? std::string() : ownValue->second);
        }
    }
    EXPECT_EQ(uniIndexes.size(), 10u) << "every profile has a hot-key identity of its own";

    for (int g = 0; g < 2; ++g) {
        const std::string& guid = image.groups[g];
        EXPECT_TRUE(isGuid(guid)) << guid;
        const std::string key = kGruppen + "\\" + guid;
        const auto it = dump.find(key);
        if (it == dump.end()) {
            ADD_FAILURE() << "no subkey " << key;
            continue;
        }
        // A group has four values in this order. Only Makros and GroupGuid are marked as own, so
        // the loop below hands the member list to position 1 and the GUID to the others, where
        // GroupName and Count ignore it.
        const std::vector<Row> rows { sz("GroupName", kGroupNames[g]), sz("Makros", kOwn), dw("Count", 5),
            sz("GroupGuid", kOwn) };
        if (it->second.size() != rows.size()) {
            ADD_FAILURE() << key << " holds " << it->second.size() << " values, not " << rows.size();
            continue;
        }
        for (size_t v = 0; v < rows.size(); ++v)
            expectValue(key, it->second[v], rows[v], v == 1 ? members[g] : guid);
    }
    return image;
}

} // namespace profiles_test
