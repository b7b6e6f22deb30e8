#pragma once

#include "app/foundation/SaveFileDialog.h"

class FrmDialog;

// The save dialog of the hidden dialog window's common dialog. Only the
// filter, the cancel error and a filter index asked for are set: the title,
// the folder, the preset name and the flags stay as the last user of the one
// control left them, so the dialog opens where the last save went, and a
// file that exists is replaced only after its writer's own question.
class CommonSaveDialog : public SaveFileDialog {
public:
    explicit CommonSaveDialog(FrmDialog& dialog)
        : dialog_(dialog)
    {
    }
    std::optional<Choice> ShowSave(const std::string& filter, int16_t filterIndex) override;
    std::optional<Choice> ShowOpen(const std::string& filter) override;

private:
    FrmDialog& dialog_;
};
