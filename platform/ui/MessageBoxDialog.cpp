#include "platform/ui/MessageBoxDialog.h"

#include "platform/core/Locale.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

const char* caption(int result)
{
    const bool german = std::string_view(core::userLocale().name).starts_with("de");
    switch (result) {
    case vbOK:
        return "OK";
    case vbCancel:
        return german ? "Abbrechen" : "Cancel";
    case vbAbort:
        return german ? "&Abbrechen" : "&Abort";
    case vbRetry:
        return german ? "&Wiederholen" : "&Retry";
    case vbIgnore:
        return german ? "&Ignorieren" : "&Ignore";
    case vbYes:
        return german ? "&Ja" : "&Yes";
    default:
        return german ? "&Nein" : "&No";
    }
}

std::vector<int> buttonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel:
        return { vbOK, vbCancel };
    case vbAbortRetryIgnore:
        return { vbAbort, vbRetry, vbIgnore };
    case vbYesNoCancel:
        return { vbYes, vbNo, vbCancel };
    case vbYesNo:
        return { vbYes, vbNo };
    case vbRetryCancel:
        return { vbRetry, vbCancel };
    default:
        return { vbOK };
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int showMessageBoxDialog(const std::string& prompt, int style, const std::string& title)
{
    QMessageBox box(iconOf(style), QString::fromStdString(title), QString::fromStdString(prompt),
        QMessageBox::NoButton, QApplication::activeWindow());
    const std::vector<int> results = buttonsOf(style);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int result : results)
        buttons.emplace_back(
            box.addButton(QString::fromUtf8(caption(result)), QMessageBox::AcceptRole), result);
    const size_t defaultIndex = static_cast<size_t>((style >> 8) & 3);
    if (defaultIndex < buttons.size())
        box.setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex].first));
    // The close box answers Cancel where there is one, else the only button.
    for (const auto& [button, result] : buttons)
        if (result == vbCancel || results.size() == 1)
            box.setEscapeButton(button);
    box.exec();
    for (const auto& [button, result] : buttons)
        if (box.clickedButton() == button)
            return result;
    return results.size() == 1 ? results.front() : vbCancel;
}

} // namespace platform::ui
