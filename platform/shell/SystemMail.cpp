#include "platform/shell/SystemMail.h"

#include "platform/shell/ShellExecute.h"

#include <vector>

namespace platform::shell {

bool composeMail(const MailDraft& draft)
{
    std::vector<std::string> args { "--utf8", "--subject", draft.subject, "--body", draft.body };
    if (!draft.attachment.empty()) {
        args.push_back("--attach");
        args.push_back(draft.attachment);
    }
    args.push_back(draft.recipient);
    return startDetached("xdg-email", args);
}

} // namespace platform::shell
