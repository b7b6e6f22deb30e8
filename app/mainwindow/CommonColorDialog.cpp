/*
 * Shows the shared common dialog's colour chooser over a window and turns a cancel or failure into
 * an empty result.
 */
#include "app/mainwindow/CommonColorDialog.h"

#include "app/foundation/FrmDialog.h"
#include "platform/core/VbError.h"
#include "platform/forms/CommonDialog.h"

namespace {
constexpr int32_t kStartWithColor = 1;
}

std::optional<uint32_t> CommonColorDialog::ChooseColor(platform::forms::Form& over, uint32_t start)
{
    dialog_.PlaceOver(over);
    // The cancel arrives as the dialog's cancel error, like any failure.
    return platform::core::onRunTimeError(
        [&]() -> std::optional<uint32_t> {
            platform::forms::CommonDialog& dialog = *dialog_.CMDLG1;
            // Without this a cancel would raise nothing, and the start colour would come back as
            // if chosen.
            dialog.CancelError = true;
            dialog.Flags = kStartWithColor;
            dialog.Color = start;
            dialog.ShowColor();
            return dialog.Color;
        },
        [](const platform::core::VbError&) -> std::optional<uint32_t> { return std::nullopt; });
}
