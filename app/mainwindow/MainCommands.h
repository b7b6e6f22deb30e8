#pragma once

#include "app/profiles/clsMakro.h"

#include <cstdint>
#include <string_view>

// The commands of the main command bars that change the current profile
// directly: where the bars show them (caption text numbers), what their
// check mark reflects and what choosing them changes.
namespace MainCommands {

// No command carries 1054: from source 4 on the id is 1051 + source.
struct SourceCommand {
    int32_t id;
    int32_t text;
    int16_t quelle;
};
inline constexpr SourceCommand kSourceCommands[] = {
    { 1050, 8, 0 },
    { 1051, 9, 1 },
    { 1052, 10, 2 },
    { 1053, 11, 3 },
    { 1055, 13, 4 },
    { 1056, 14, 5 },
    { 1057, 15, 6 },
    { 1058, 16, 7 },
    { 1059, 17, 8 },
    { 1060, 18, 9 },
    { 1061, 19, 10 },
    { 1062, 20, 11 },
};

// The code is the target's number in the icon arrays (id - 1500); the editor,
// code 11, has no command.
struct TargetCommand {
    int32_t id;
    int32_t text;
    int16_t clsMakro::*flag;
    int16_t code;
};
inline constexpr TargetCommand kTargetCommands[] = {
    { 1501, 21, &clsMakro::ToFile, 1 },
    { 1502, 22, &clsMakro::ToPrinter, 2 },
    { 1503, 23, &clsMakro::ToPDF, 3 },
    { 1504, 24, &clsMakro::ToFTP, 4 },
    { 1505, 25, &clsMakro::ToEmail, 5 },
    { 1506, 26, &clsMakro::ToExcel, 6 },
    { 1507, 27, &clsMakro::ToWord, 7 },
    { 1508, 28, &clsMakro::ToPowerpoint, 8 },
    { 1509, 29, &clsMakro::ToMindmanager, 9 },
    { 1510, 30, &clsMakro::ToAnwendung, 10 },
    { 1512, 32, &clsMakro::ToClipboard, 12 },
};

// Each switches a profile field between 1 and 0, as its side-panel toggle does.
struct OptionCommand {
    int32_t id;
    int32_t text;
    int16_t clsMakro::*field;
    std::string_view toggle;
};
inline constexpr OptionCommand kOptionCommands[] = {
    { 1075, 632, &clsMakro::CapMouse, "BMouseCap" },
    { 1076, 633, &clsMakro::DropShadow, "BShadow" },
    { 1078, 634, &clsMakro::EffectInUse, "bEffekt" },
};

} // namespace MainCommands
