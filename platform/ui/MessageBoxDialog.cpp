#include "platform/ui/MessageBoxDialog.h"

#include "platform/core/Locale.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PumpingWait.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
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

// The answer of a box that the program's end closes: the one that takes
// nothing on, Cancel or No where the box has it.
int cancellingAnswer(const std::vector<int>& results)
{
    for (const int safe : { vbCancel, vbNo })
        if (std::find(results.begin(), results.end(), safe) != results.end())
            return safe;
    return results.front();
}

} // namespace

int showMessageBoxDialog(const std::string& prompt, int style, const std::string& title)
{
    const std::vector<int> results = buttonsOf(style);
    PumpingWait wait;
    if (wait.ended())
        return cancellingAnswer(results);
    // On the heap: the window it is shown over may go while it is shown,
    // and takes its children along.
    QPointer<QMessageBox> box = new QMessageBox(iconOf(style), QString::fromStdString(title),
        QString::fromStdString(prompt), QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int result : results)
        buttons.emplace_back(
            box->addButton(QString::fromUtf8(caption(result)), QMessageBox::AcceptRole), result);
    const size_t defaultIndex = static_cast<size_t>((style >> 8) & 3);
    if (defaultIndex < buttons.size())
        box->setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex].first));
    // The close box answers Cancel where there is one, else the only button.
    for (const auto& [button, result] : buttons)
        if (result == vbCancel || results.size() == 1)
            box->setEscapeButton(button);
    wait.endsBy([box] {
        if (box)
            box->done(0);
    });
    box->exec();
    // Gone with its window, or closed by the program's end: no button was
    // the user's.
    if (!box || wait.ended()) {
        delete box.data();
        return cancellingAnswer(results);
    }
    int answer = results.size() == 1 ? results.front() : vbCancel;
    for (const auto& [button, result] : buttons)
        if (box->clickedButton() == button)
            answer = result;
    delete box.data();
    return answer;
}

} // namespace platform::ui
