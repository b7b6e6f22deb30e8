#pragma once

#include "app/dialogs/DialogsState.h"
#include "app/dialogs/MindInsertDialog.h"

#include <string>
#include <vector>

// The mind-map dialog as a test gives it: it closes at once with its
// answer, cancel unless told otherwise, and clears the open flag of the
// dialogs' values the pointer names when it shows.
class RecordedMindInsertDialog : public MindInsertDialog {
public:
    explicit RecordedMindInsertDialog(DialogsState*& dialogs)
        : dialogs_(dialogs)
    {
    }
    void Show(int16_t& MindInsert) override
    {
        log->push_back("FrmMind.Show");
        MindInsert = answer;
        dialogs_->MindDialogOpen = false;
    }
    bool Loaded() const override { return false; }
    int16_t answer = kCancel;
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;

private:
    DialogsState*& dialogs_;
};
