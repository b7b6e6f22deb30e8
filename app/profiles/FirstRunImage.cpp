/*
 * Seeds the registry with default profiles and their groups when no profile key is found. Each
 * table row becomes a profile with a new identity, texts from the language file and a group, and
 * its GUID is added to that group's member list. The group records and the index list are written
 * from those collected lists, so they have to come after the loop over the profiles.
 */
#include "app/profiles/FirstRunImage.h"

#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/MakroValues.h"
#include "app/profiles/ModGuid.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace platform::core;
using namespace MakroValues;
using platform::registry::HKEY_CURRENT_USER;
using RegistryLayout::GruppenKey;
using RegistryLayout::GruppenValue;
using RegistryLayout::MakrosKey;
using RegistryLayout::MakrosValue;

namespace FirstRunImage {

namespace {

// Capture sources of the default profiles.
constexpr int16_t SourceRectangle = 0;
constexpr int16_t SourceEllipse = 2;
constexpr int16_t SourcePolygon = 3;
constexpr int16_t SourceWindow = 4;
constexpr int16_t SourceAllWindows = 5;
constexpr int16_t SourceClientArea = 6;
constexpr int16_t SourceDesktop = 7;
constexpr int16_t SourceObject = 8;
constexpr int16_t SourceMultiObject = 9;
constexpr int16_t SourceScrolling = 10;

// The two text fields are numbers of language-file strings; group indexes the GUID, member and
// name arrays alike.
struct DefaultProfile {
    int16_t Quelle;
    int32_t nameText;
    int32_t descriptionText;
    const char* HotKeyKey; // with Ctrl
    int group; // 0 or 1
};

// Row order decides the order of profiles inside each group's list. The first row is built ahead
// of the others in WriteIfMissing.
const DefaultProfile kDefaultProfiles[] = {
    { SourceRectangle, 284, 285, "1", 0 },
    { SourceEllipse, 286, 287, "2", 0 },
    { SourcePolygon, 288, 289, "3", 0 },
    { SourceWindow, 290, 291, "4", 1 },
    { SourceClientArea, 292, 293, "5", 1 },
    { SourceAllWindows, 294, 295, "6", 1 },
    { SourceDesktop, 296, 297, "7", 1 },
    { SourceObject, 298, 299, "8", 0 },
    { SourceMultiObject, 300, 301, "9", 1 },
    { SourceScrolling, 302, 303, "0", 0 },
};

const char* const kDefaultGroupNames[] = { "Auswahlaufnahme", "Fensteraufnahmen" };
// Stored in both groups without counting: five rows above have group 0 and five have group 1, so
// moving or adding rows means checking this number.
constexpr int32_t kDefaultGroupCount = 5;

// Hot-key identities in use: every profile's and the one-key hot key's.
std::vector<int32_t> usedUniIndexes(const MakroState& state, clsRegistry& registry)
{
    std::vector<int32_t> used;
    for (const auto& makro : state.MakroCollection)
        used.push_back(makro->UniIndex);
    // Stays 0, and so reserves nothing, when the setting is missing or its text does not convert
    // to a number.
    int32_t oneKey = 0;
    if (auto setting = registry.ReadSetting(
            HKEY_CURRENT_USER, RegistryLayout::SettingsKey, RegistryLayout::Settings::OHKUniKey))
        resumeNext([&] { oneKey = CLng(setting->Setting()); });
    if (oneKey != 0)
        used.push_back(oneKey);
    return used;
}

// What a default profile holds before it is written, but for its printer.
clsMakro defaultProfile(MakroState& state, const DefaultProfile& preset, std::vector<int32_t>& usedIds,
    const std::string (&groupGuids)[2], std::string (&members)[2])
{
    clsMakro makro;
    // The predicate reports identities already taken. The new one joins usedIds at once, so the
    // next profile's search sees it.
    makro.UniIndex
        = ModGuid::NewUniIndex([&](int32_t id) { return std::ranges::find(usedIds, id) != usedIds.end(); });
    usedIds.push_back(makro.UniIndex);
    makro.Quelle = preset.Quelle;
    makro.MakroName = ModLanguage::GetLangString(preset.nameText, state.LanguageFile);
    makro.Description = ModLanguage::GetLangString(preset.descriptionText, state.LanguageFile);
    makro.Index = ModGuid::NewGuid();
    // The line feed follows every GUID, the last one too, which lets lists be joined without a
    // separator.
    members[preset.group] += makro.Index + "\n";
    makro.GroupIndex = groupGuids[preset.group];
    makro.GroupName = kDefaultGroupNames[preset.group];
    makro.HotKeyKey = preset.HotKeyKey;
    makro.Folder = state.PicturesFolder;
    return makro;
}

// The printer lookup runs with failures ignored; nothing when the name could not be read.
std::optional<std::string> defaultPrinterName(MakroState& state)
{
    // A failed lookup skips the assignment and leaves this without a value, which differs from an
    // empty name.
    std::optional<std::string> name;
    resumeNext([&] { name = state.printerName(); });
    return name;
}

} // namespace

void WriteIfMissing(MakroState& state)
{
    clsRegistry registry;
    std::string groupGuids[2], members[2];
    std::vector<int32_t> usedIds;
    clsMakro first;
    // Tells the error chain how far the preparation got: 10 key test, 20 group GUIDs, 30
    // identities in use, 40 first profile.
    int location = 10;
    try {
        // Only -1 leads on to writing; with any other result the call ends before anything is
        // stored.
        if (registry.HasSettings(HKEY_CURRENT_USER, MakrosKey) != -1)
            return;
        location = 20;
        for (std::string& guid : groupGuids)
            guid = ModGuid::NewGuid();
        location = 30;
        usedIds = usedUniIndexes(state, registry);
        location = 40;
        // Built inside the try block, so a VbError while making it reaches the error chain with
        // location 40; one from a later row goes straight to the caller.
        first = defaultProfile(state, kDefaultProfiles[0], usedIds, groupGuids, members);
    } catch (const VbError& e) {
        ModErrorChain::ErrorChain(e, "Read_Makros", location);
    }
    for (const DefaultProfile& preset : kDefaultProfiles) {
        // Comparing addresses finds the first row, whose profile is already made. Making it again
        // would put a second GUID for it into the member list.
        clsMakro makro = &preset == &kDefaultProfiles[0]
            ? std::move(first)
            : defaultProfile(state, preset, usedIds, groupGuids, members);
        const std::optional<std::string> printer = defaultPrinterName(state);
        // The record gets an empty name in both cases; the flag passed to the writer keeps "no
        // printer" apart from "name not readable".
        makro.PrinterName = printer.value_or(std::string());
        WriteFirstRunProfile(registry, ProfileSection(makro.Index), makro, printer.has_value());
    }
    registry.WriteSetting(
        HKEY_CURRENT_USER, GruppenKey, GruppenValue, groupGuids[0] + "\n" + groupGuids[1] + "\n");
    for (int g = 0; g < 2; ++g) {
        clsGroup group;
        group.Count = kDefaultGroupCount;
        group.GroupName = kDefaultGroupNames[g];
        group.Makros = members[g];
        group.GroupGuid = groupGuids[g];
        WriteGroup(registry, GroupSection(group.GroupGuid), group);
    }
    // Group 0's profiles come first whatever the table order, so by hot key the list runs 1, 2, 3,
    // 8, 0, then 4, 5, 6, 7, 9.
    registry.WriteSetting(HKEY_CURRENT_USER, MakrosKey, MakrosValue, members[0] + members[1]);
}

} // namespace FirstRunImage
