#include "app/foundation/ModStoreCheck.h"

#include "app/foundation/ModLanguage.h"
#include "platform/registry/StoreProbe.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"

namespace ModStoreCheck {

namespace {

using platform::registry::StoreProblem;

int32_t reasonText(StoreProblem problem)
{
    switch (problem) {
    case StoreProblem::Damaged:
        return 637;
    case StoreProblem::Foreign:
        return 638;
    case StoreProblem::NotAFile:
        return 639;
    case StoreProblem::NotWritable:
        return 640;
    default:
        return 641;
    }
}

} // namespace

void ReportUnusableStore(const std::string& languageFile)
{
    const platform::registry::StoreStatus status = platform::registry::probeStore();
    if (status.problem == StoreProblem::None)
        return;
    const std::string language = languageFile.empty() ? std::string("german.dll") : languageFile;
    std::string reason = ModLanguage::GetLangString(reasonText(status.problem), language);
    if (status.problem == StoreProblem::Unavailable)
        reason += " " + platform::registry::FormatMessage(status.code);
    const std::string prompt = ModLanguage::GetLangString(635, language) + " " + status.file.string() + " "
        + ModLanguage::GetLangString(636, language) + " " + reason + "\n\n"
        + ModLanguage::GetLangString(642, language);
    // Before the first window, only the widget application shows the message.
    platform::ui::ensureApplication();
    platform::ui::MsgBox(prompt, platform::ui::vbExclamation);
    // The windows, the control registrations and the profiles still need a
    // store: they get one that lasts as long as the process.
    platform::registry::keepStoreInMemory();
}

} // namespace ModStoreCheck
