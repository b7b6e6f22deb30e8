#include "app/profiles/ModMakros.h"

#include <array>
#include <utility>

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

} // namespace

void SelectMakro(MakroState& state, const std::string& Index)
{
    clsMakro& current = *state.CurrentMakro;
    const long n = state.MakroCollection.Count();
    for (long i = 1; i <= n; ++i) {
        const clsMakro& item = *state.MakroCollection.Item(i);
        if (item.Index != Index)
            continue;
        for (const MakroField& field : clsMakro::Fields())
            if (field.copied)
                copyField(current, item, field.member);
    }
}

void ClearMakroTargets(MakroState& state)
{
    for (const auto& [code, flag] : kTargetFlags)
        (*state.CurrentMakro).*flag = 0;
}

std::string MakroHotKeyText(const MakroState& state, int16_t position)
{
    const clsMakro& item = *state.MakroCollection.Item(position);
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
    args.Ziel2 = item.ToEditor;
    args.Title = item.MakroName;
    args.Description = item.Description;
    args.Gruppe = item.GroupName;
    args.MakroIndex = item.Index;
    args.sHotkey = MakroHotKeyText(state, position);
    return args;
}

} // namespace ModMakros
