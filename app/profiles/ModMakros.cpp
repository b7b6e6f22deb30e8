/*
 * Keeps the collections of one MakroState, the registry and the profile panel in step. Read_Makros
 * and ResetMakros first see that defaults are written where needed, then call LoadMakros, which
 * reads groups and profiles, rebuilds the buttons and selects the first profile. SelectMakro
 * copies a collection item into CurrentMakro, and SaveMakro carries that copy back to the
 * collection and the registry. Writes are gathered in a Batch and need its commit. Many steps run
 * under resumeNext, so one failure costs that step and not the whole run.
 */
#include "app/profiles/ModMakros.h"

#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/profiles/FirstRunImage.h"
#include "app/profiles/MakroValues.h"
#include "platform/core/VbError.h"
#include "platform/registry/Batch.h"
#include "platform/registry/ReadScope.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace platform::core;
using namespace MakroValues;
using platform::registry::Batch;
using platform::registry::HKEY_CURRENT_USER;
using RegistryLayout::GruppenKey;
using RegistryLayout::GruppenValue;
using RegistryLayout::MakrosKey;
using RegistryLayout::MakrosValue;

namespace ModMakros {

namespace {

// The output targets by their icon code, in the order MakroTargetIcon tests them;
// ClearMakroTargets switches off the same flags.
const std::array<std::pair<int16_t, int16_t clsMakro::*>, 11> kTargetFlags { {
    { 1, &clsMakro::ToFile },
    { 2, &clsMakro::ToPrinter },
    { 3, &clsMakro::ToPDF },
    { 4, &clsMakro::ToFTP },
    { 5, &clsMakro::ToEmail },
    { 6, &clsMakro::ToExcel },
    { 7, &clsMakro::ToWord },
    { 8, &clsMakro::ToPowerpoint },
    { 9, &clsMakro::ToMindmanager },
    { 10, &clsMakro::ToAnwendung },
    { 12, &clsMakro::ToClipboard },
} };

// The capture-delay timer takes 1 to 65535 ms; no delay still waits 1 ms.
int32_t captureDelayInterval(int16_t CapDelay)
{
    // A delay of 5 gives 5000, while 0 or a negative delay gives 1 and 66 is cut from 66000 to
    // 65535. Widening before the multiplication keeps the product from overflowing even for the
    // largest int16_t.
    return std::clamp<int32_t>(int32_t(CapDelay) * 1000, 1, 65535);
}

} // namespace

void ReadGroups(MakroState& state)
{
    state.GroupCollection = {};
    clsRegistry registry;
    ProfilePanel& panel = state.panel();
    for (const std::string& entry : ListEntries(ReadText(registry, GruppenKey, GruppenValue))) {
        // A damaged group is left out alone: the groups after it still load, so
        // the next save keeps them.
        auto group = std::make_shared<clsGroup>();
        if (!ReadGroup(registry, GroupSection(entry), *group))
            continue;
        state.GroupCollection.Add(group);
        // Counts the groups that loaded, not the list entries, so a damaged first entry does not
        // leave label element 0 without a caption.
        if (state.GroupCollection.Count() == 1)
            panel.SetFirstGroupCaption(group->GroupName);
        else
            panel.AddGroupLabel(group->GroupName);
    }
}

void LoadMakros(MakroState& state)
{
    {
        // One snapshot for every value of every profile.
        const platform::registry::ReadScope reading;
        // Has its own resumeNext so that a failure among the groups does not keep the profiles
        // from loading.
        resumeNext([&] { ReadGroups(state); });
        state.MakroCollection = {};
        resumeNext([&] {
            clsRegistry registry;
            for (const std::string& entry : ListEntries(ReadText(registry, MakrosKey, MakrosValue))) {
                auto makro = std::make_shared<clsMakro>();
                // A failure here ends only this profile's reading; the profile is still added
                // below with the values it has.
                resumeNext([&] { ReadProfile(registry, ProfileSection(entry), *makro); });
                // Without its own "Index" value a profile is the one its entry names;
                // an empty Index would drop it from the next list and aim its save at
                // the profile key itself.
                if (makro->Index.empty())
                    makro->Index = entry;
                state.MakroCollection.Add(makro);
            }
        });
    }
    ProfilePanel& panel = state.panel();
    resumeNext([&] {
        // The count includes the template, so more than 1 means there are profile buttons to
        // remove.
        if (panel.MButtonCount() > 1)
            panel.UnloadMakroButtons();
    });
    // Each button is guarded alone, so one that cannot be created does not stop the ones after it.
    for (long i = 1; i <= state.MakroCollection.Count(); ++i)
        resumeNext([&] { panel.Create_Makro_Button(MakroButtonFor(state, static_cast<int16_t>(i))); });
    // With only the template on the panel nothing is selected, and CurrentMakro keeps what it
    // held.
    resumeNext([&] {
        if (panel.MButtonCount() > 1)
            SelectMakro(state, state.MakroCollection.Item(1)->Index);
    });
}

void SaveMakro(MakroState& state, const std::string& Index)
{
    const clsMakro& current = *state.CurrentMakro;
    // An empty Index names no subkey of its own, so nothing is written for it. There is no
    // resumeNext here: a failed write reaches the caller before the collection item is touched.
    if (!Index.empty()) {
        Batch batch;
        clsRegistry registry;
        WriteProfile(registry, ProfileSection(Index), current);
        batch.commit();
    }
    for (long i = 1; i <= state.MakroCollection.Count(); ++i) {
        clsMakro& item = *state.MakroCollection.Item(i);
        if (item.Index != Index)
            continue;
        // Only stored fields are copied; the item's other fields keep their values. The loop ends
        // at the first match, and without a match the timer interval is left alone.
        for (const MakroField& field : clsMakro::Fields())
            if (field.stored())
                copyField(item, current, field.member);
        state.panel().SetCaptureDelayInterval(captureDelayInterval(current.CapDelay));
        break;
    }
}

void SaveAllMakros(MakroState& state)
{
    // A failure outside the inner guard skips the commit, and the caller is not told.
    resumeNext([&] {
        Batch batch;
        clsRegistry registry;
        std::string list;
        // Each entry ends with a line feed, the last one too, because ListEntries drops text after
        // the last line feed. Profiles with an empty Index are left out here and in the loop
        // below.
        for (const auto& makro : state.MakroCollection)
            if (!makro->Index.empty())
                list += makro->Index + "\n";
        registry.WriteSetting(HKEY_CURRENT_USER, MakrosKey, MakrosValue, list);
        for (long i = 1; i <= state.MakroCollection.Count(); ++i)
            resumeNext([&] {
                const clsMakro& makro = *state.MakroCollection.Item(i);
                if (!makro.Index.empty())
                    WriteProfile(registry, ProfileSection(makro.Index), makro);
            });
        batch.commit();
    });
}

void SaveGroups(MakroState& state)
{
    resumeNext([&] {
        Batch batch;
        clsRegistry registry;
        std::string list;
        for (const auto& group : state.GroupCollection)
            list += group->GroupGuid + "\n";
        registry.WriteSetting(HKEY_CURRENT_USER, GruppenKey, GruppenValue, list);
        // A profile belongs to the group whose GroupGuid equals its GroupIndex. The member lists
        // are rebuilt for all groups before the first is written, replacing whatever Makros held.
        for (const auto& group : state.GroupCollection) {
            std::string members;
            for (const auto& makro : state.MakroCollection)
                if (makro->GroupIndex == group->GroupGuid)
                    members += makro->Index + "\n";
            group->Makros = members;
        }
        for (const auto& group : state.GroupCollection)
            resumeNext([&] { WriteGroup(registry, GroupSection(group->GroupGuid), *group); });
        batch.commit();
    });
}

void Read_Makros(MakroState& state)
{
    {
        // The batch is committed and its scope closed before LoadMakros opens its snapshot, so
        // freshly written defaults are among what it reads.
        Batch batch;
        FirstRunImage::WriteIfMissing(state);
        batch.commit();
    }
    LoadMakros(state);
}

void ResetMakros(MakroState& state)
{
    {
        // The user's profiles give way to the defaults in one step: an
        // interrupted reset leaves the old profiles or the new ones.
        Batch batch;
        clsRegistry registry;
        // Both trees must go before WriteIfMissing runs below, since it writes the defaults only
        // where they are missing.
        registry.RegDelTree(HKEY_CURRENT_USER, MakrosKey);
        registry.RegDelTree(HKEY_CURRENT_USER, GruppenKey);
        state.hotkeys().RemoveAllHotkeys();
        // Removes from the end, so no remaining item changes its position.
        for (long n = state.MakroCollection.Count(); n > 0; --n)
            state.MakroCollection.Remove(state.MakroCollection.Count());
        // The collection is empty by now, so this clears the old profile buttons; LoadMakros
        // creates the new ones, and Arrange_Makros can lay them out only after that.
        state.panel().Redraw_Makro_Buttons();
        FirstRunImage::WriteIfMissing(state);
        batch.commit();
    }
    LoadMakros(state);
    state.panel().Arrange_Makros();
}

void SelectMakro(MakroState& state, const std::string& Index)
{
    clsMakro& current = *state.CurrentMakro;
    // A copy, not a reference, because copying the fields below may overwrite current.Index.
    const std::string before = current.Index;
    const long n = state.MakroCollection.Count();
    for (long i = 1; i <= n; ++i) {
        const clsMakro& item = *state.MakroCollection.Item(i);
        if (item.Index != Index)
            continue;
        for (const MakroField& field : clsMakro::Fields())
            if (field.copied)
                copyField(current, item, field.member);
    }
    // Tested after the loop, so listeners are told once even if several items matched. Selecting
    // the same Index again refreshes the fields without telling anyone.
    if (current.Index != before)
        state.tellIndexChanged();
}

void ClearMakroTargets(MakroState& state)
{
    // Changes only the working copy; the collection item keeps its targets until SaveMakro.
    for (const auto& [code, flag] : kTargetFlags)
        (*state.CurrentMakro).*flag = 0;
}

std::string MakroHotKeyText(const MakroState& state, int16_t position)
{
    const clsMakro& item = *state.MakroCollection.Item(position);
    // The order is fixed as Alt, Shift, Ctrl: Alt and Ctrl with the key "F5" give "Alt+Ctrl+F5".
    // Only the value 1 counts as set.
    std::string text;
    if (item.HotKeyAlt == 1)
        text = "Alt+";
    if (item.HotKeyShift == 1)
        text += "Shift+";
    if (item.HotKeyCtrl == 1)
        text += "Ctrl+";
    return text + item.HotKeyKey;
}

int16_t MakroTargetIcon(const MakroState& state, int16_t position)
{
    const clsMakro& item = *state.MakroCollection.Item(position);
    int16_t code = 0;
    // Runs through the whole table, so the last flag set wins: ToFile with ToPDF gives 3, and
    // adding ToClipboard gives 12. No flag set gives 0.
    for (const auto& [flagCode, flag] : kTargetFlags)
        if (item.*flag == 1)
            code = flagCode;
    return code;
}

MakroButtonArgs MakroButtonFor(const MakroState& state, int16_t position)
{
    const clsMakro& item = *state.MakroCollection.Item(position);
    MakroButtonArgs args;
    args.QuellIcon = item.Quelle;
    args.Ziel1 = MakroTargetIcon(state, position);
    // The editor is not in kTargetFlags, so it gets its own slot and can show beside the Ziel1
    // icon. Ziel3 and Ziel4 keep their 0.
    args.Ziel2 = item.ToEditor;
    args.Title = item.MakroName;
    args.Description = item.Description;
    args.Gruppe = item.GroupName;
    args.MakroIndex = item.Index;
    args.sHotkey = MakroHotKeyText(state, position);
    return args;
}

} // namespace ModMakros
