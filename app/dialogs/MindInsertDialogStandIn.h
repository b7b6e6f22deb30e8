#pragma once

#include "app/dialogs/MindDialogOpen.h"
#include "app/dialogs/MindInsertDialog.h"

#include <string>
#include <vector>

// Until the dialog is there it closes at once with its answer: cancel
// unless told otherwise.
class RecordedMindInsertDialog : public MindInsertDialog {
public:
    void Show(int16_t& MindInsert) override
    {
        log->push_back("FrmMind.Show");
        MindInsert = answer;
        MindDialogOpen = false;
    }
    bool Loaded() const override { return false; }
    int16_t answer = kCancel;
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
};
