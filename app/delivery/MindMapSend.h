#pragma once

#include <cstdint>
#include <string>

class MindInsertDialog;
class OfficeTargets;

// The picture file into the mind-map program in the mode FrmMind asks for:
// the dialog is shown modeless with MindDialogOpen set, pending events run
// while the flag holds, then the file goes in unless the user cancelled
// (100) or the program is ending. MindInsert is 0 afterwards, whatever
// happened.
void SendToMindMap(MindInsertDialog& FrmMind, bool& MindDialogOpen, int16_t& MindInsert,
    OfficeTargets& office, const std::string& file);
