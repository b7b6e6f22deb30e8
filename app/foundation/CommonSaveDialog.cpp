#include "app/foundation/CommonSaveDialog.h"

#include "app/foundation/FrmDialog.h"
#include "platform/core/VbError.h"
#include "platform/forms/CommonDialog.h"

std::optional<SaveFileDialog::Choice> CommonSaveDialog::ShowSave(
    const std::string& filter, int16_t filterIndex)
{
    dialog_.Load();
    platform::forms::CommonDialog& dialog = *dialog_.CMDLG1;
    dialog.CancelError = true;
    dialog.Filter = filter;
    if (filterIndex > 0)
        dialog.FilterIndex = filterIndex;
    try {
        dialog.ShowSave();
    } catch (const platform::core::VbError& e) {
        if (e.number() != platform::forms::cdlCancel)
            throw;
        return std::nullopt;
    }
    return Choice { dialog.FilterIndex, dialog.FileName };
}
