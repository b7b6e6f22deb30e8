#pragma once

#include "app/profiles/MakroState.h"

#include <cstdint>
#include <string>

// The profile store: loading, saving, first-run defaults, factory reset and
// selection of capture profiles and groups, on the holders of one MakroState.
namespace ModMakros {

// Rebuilds both collections and the profile buttons from the registry and
// selects the first profile. Reads only; a failing step is skipped.
void LoadMakros(MakroState& state);
// The first step of LoadMakros: the groups and their header labels.
void ReadGroups(MakroState& state);

// Stores the current profile under Index and copies it into the collection item
// with that Index; sets the capture-delay timer from its delay.
void SaveMakro(MakroState& state, const std::string& Index);
// Writes the profile list and every profile of the collection.
void SaveAllMakros(MakroState& state);
// Writes the group list and every group, with member lists rebuilt from the profiles.
void SaveGroups(MakroState& state);

// Start-up: loads the stored profiles, or writes and loads the ten defaults
// when there is no profile key.
void Read_Makros(MakroState& state);
// Factory reset: the user's profiles and groups give way to the defaults.
void ResetMakros(MakroState& state);

// Copies the profile with exactly this Index into CurrentMakro (the last such
// item wins); CurrentMakro stays as it is when none has it. When the Index
// changes, the state's listeners are told after the copy.
void SelectMakro(MakroState& state, const std::string& Index);
// Switches off every output target of CurrentMakro but the editor.
void ClearMakroTargets(MakroState& state);

// Display texts of the profile at a 1-based position of MakroCollection; a
// position outside the collection raises 9.
std::string MakroHotKeyText(const MakroState& state, int16_t position);
int16_t MakroTargetIcon(const MakroState& state, int16_t position);
// The arguments of Create_Makro_Button for that profile.
MakroButtonArgs MakroButtonFor(const MakroState& state, int16_t position);

} // namespace ModMakros
