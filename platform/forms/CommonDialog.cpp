/*
 * Shows modal dialogs for files, colours, fonts and printing on behalf of a control that has no
 * widget. Each Show method fills the dialog from the control's public fields, waits for the user,
 * and writes the choice back into the same fields. On cancel the fields stay as they were and
 * cancelled() decides whether an error is raised.
 */
#include "platform/forms/CommonDialog.h"

#include "platform/core/VbError.h"
#include "platform/forms/WidgetLook.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/Printers.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include <vector>

namespace platform::forms {

// "Text|*.txt;*.log|All|*.*" splits into four parts and gives "Text (*.txt *.log)" and "All
// (*.*)", the form Qt expects. A last part without a partner is dropped, so an empty filter gives
// no entries.
std::vector<std::string> fileDialogFilters(const std::string& filter)
{
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t bar = filter.find('|', from);
        parts.push_back(filter.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    std::vector<std::string> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        filters.push_back(parts[i] + " (" + patterns + ")");
    }
    return filters;
}

CommonDialog::CommonDialog(const ControlPlace& place)
    : Control(place)
{
    attach(nullptr, false);
}

void CommonDialog::cancelled() const
{
    // Without CancelError the Show method returns normally, and the caller sees only unchanged
    // fields.
    if (CancelError)
        core::raise(cdlCancel, "CommonDialog", "Cancel was selected.");
}

void CommonDialog::ShowOpen()
{
    showFile(false);
}

void CommonDialog::ShowSave()
{
    showFile(true);
}

void CommonDialog::showFile(bool save)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(DialogTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that doesn't exist yet; opening insists on an existing file only
    // when the flag asks for it.
    dialog.setFileMode(save                 ? QFileDialog::AnyFile
            : (Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile
                                            : QFileDialog::AnyFile);
    // Qt asks before overwriting by default, so the question is switched off unless the flag is
    // set.
    if (save && !(Flags & cdlOFNOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const std::string& f : fileDialogFilters(Filter))
        filters << QString::fromStdString(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1: 2 picks the second filter, 0 and 1 the first. An index past
        // the end falls back to the first as well.
        dialog.selectNameFilter(filters.value(std::max<int>(0, FilterIndex - 1), filters.front()));
    }
    if (!DefaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    const QFileInfo start(QString::fromStdString(FileName));
    // InitDir takes precedence over the folder in FileName, which is used only if it exists.
    if (!InitDir.empty())
        dialog.setDirectory(QString::fromStdString(InitDir));
    else if (!FileName.empty() && start.dir().exists())
        dialog.setDirectory(start.dir());
    if (!FileName.empty())
        dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return cancelled();
    FileName = dialog.selectedFiles().front().toStdString();
    FileTitle = QFileInfo(dialog.selectedFiles().front()).fileName().toStdString();
    // Stored counting from 1 again, so the next call opens with the same filter; a name not in the
    // list leaves FilterIndex alone.
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        FilterIndex = static_cast<int16_t>(chosen + 1);
}

void CommonDialog::ShowColor()
{
    const QColor initial = (Flags & cdlCCRGBInit) ? toQColor(Color) : QColor(Qt::black);
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow(),
        QString::fromStdString(DialogTitle), QColorDialog::DontUseNativeDialog);
    // Qt returns an invalid colour when the dialog is cancelled.
    if (!chosen.isValid())
        return cancelled();
    // Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
    Color = static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << 8)
        | (static_cast<uint32_t>(chosen.blue()) << 16);
}

void CommonDialog::ShowFont()
{
    ole::StdFont start(FontName, FontSize, FontBold);
    start.Italic(FontItalic);
    start.Underline(FontUnderline);
    start.Strikethrough(FontStrikethru);
    QFont initial = toQFont(start);
    // Set in points because the size is read back with pointSizeF, which returns -1 for a font
    // sized in pixels.
    initial.setPointSizeF(FontSize);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow(),
        QString::fromStdString(DialogTitle), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return cancelled();
    FontName = chosen.family().toStdString();
    FontSize = chosen.pointSizeF();
    FontBold = chosen.bold();
    FontItalic = chosen.italic();
    FontUnderline = chosen.underline();
    FontStrikethru = chosen.strikeOut();
}

void CommonDialog::ShowPrinter()
{
    print::PrintDialogRequest request;
    // Without a default printer the request keeps its own initial DeviceName.
    if (const auto printer = print::DefaultPrinter())
        request.DeviceName = printer->Info.DeviceName;
    request.Orientation = Orientation;
    request.Copies = Copies;
    request.Flags = Flags;
    request.DialogTitle = DialogTitle;
    request.MinPage = Min;
    request.MaxPage = Max;
    request.FromPage = FromPage;
    request.ToPage = ToPage;
    const std::optional<print::PrintDialogChoice> choice = print::ShowPrintDialog(request);
    if (!choice)
        return cancelled();
    // Copies and orientation come from the chosen printer settings, the page range from the choice
    // itself; Min, Max and Flags keep the caller's values.
    Copies = choice->Settings.Copies;
    FromPage = choice->FromPage;
    ToPage = choice->ToPage;
    Orientation = choice->Settings.Orientation;
}

} // namespace platform::forms
