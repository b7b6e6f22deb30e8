/*
 * Both ways of asking run through one helper, which loads the host window, sets up its common
 * dialog and turns a cancel into an empty result.
 */
#include "app/foundation/CommonSaveDialog.h"

#include "app/foundation/FrmDialog.h"
#include "platform/core/VbError.h"
#include "platform/forms/CommonDialog.h"

namespace {

std::optional<SaveFileDialog::Choice> show(
    FrmDialog& host, const std::string& filter, int16_t filterIndex, bool save)
{
    // CMDLG1 is null until the window's controls are made, so the load comes before the
    // dereference.
    host.Load();
    platform::forms::CommonDialog& dialog = *host.CMDLG1;
    dialog.CancelError = true;
    dialog.Filter = filter;
    // 0 asks for no index, and the control keeps the one it had.
    if (filterIndex > 0)
        dialog.FilterIndex = filterIndex;
    try {
        if (save)
            dialog.ShowSave();
        else
            dialog.ShowOpen();
    } catch (const platform::core::VbError& e) {
        // With CancelError set a cancel arrives as this error; others go on to the caller.
        if (e.number() != platform::forms::cdlCancel)
            throw;
        return std::nullopt;
    }
    return SaveFileDialog::Choice { dialog.FilterIndex, dialog.FileName };
}

} // namespace

std::optional<SaveFileDialog::Choice> CommonSaveDialog::ShowSave(
    const std::string& filter, int16_t filterIndex)
{
    return show(dialog_, filter, filterIndex, true);
}

std::optional<SaveFileDialog::Choice> CommonSaveDialog::ShowOpen(const std::string& filter)
{
    return show(dialog_, filter, 0, false);
}
