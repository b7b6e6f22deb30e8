#pragma once

#include "platform/forms/Control.h"

#include <string>
#include <vector>

namespace platform::forms {

enum CommonDialogConstants : int32_t {
    cdlCancel = 32755, // the error raised on cancel when CancelError is set
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNExplorer = 0x80000,
    cdlCCRGBInit = 0x1,
    cdlCFScreenFonts = 0x1,
    cdlPDPageNums = 0x2,
};

// The common dialog control: the file, colour, font and printer dialogs,
// modal over the active window. Its properties are the dialogs' start
// values and results, and stay between calls: every user of the one
// control sees what the last one chose. Cancel leaves them as they were and
// raises cdlCancel when CancelError is set.
class CommonDialog : public Control {
public:
    explicit CommonDialog(const ControlPlace& place);
    std::string TypeName() const override { return "CommonDialog"; }

    bool CancelError = false;
    std::string DialogTitle;
    // "Description|pattern;pattern|Description|pattern ..."
    std::string Filter;
    // 1-based; after a file dialog the filter the user had chosen.
    int16_t FilterIndex = 1;
    int32_t Flags = 0;
    // Full path; the file dialogs start with it and leave the choice in it.
    std::string FileName;
    // The chosen file's name without its folder.
    std::string FileTitle;
    std::string InitDir;
    // Added to a typed name without an extension ("jpg").
    std::string DefaultExt;
    uint32_t Color = 0;
    std::string FontName = "MS Sans Serif";
    double FontSize = 8.25;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    int16_t Copies = 1;
    int16_t FromPage = 0;
    int16_t ToPage = 0;
    int16_t Min = 0;
    int16_t Max = 0;
    // 1 portrait, 2 landscape.
    int16_t Orientation = 1;

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    void ShowPrinter();

private:
    void showFile(bool save);
    void cancelled() const;
};

// The file dialog's name filters of a Filter text: "Pictures|*.jpg;*.png"
// gives "Pictures (*.jpg *.png)".
std::vector<std::string> fileDialogFilters(const std::string& filter);

} // namespace platform::forms
