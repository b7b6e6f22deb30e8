/*
 * Keeps a sign-on flag and the fields of one message, and passes the message to composeMail. The
 * two classes are not linked: the caller copies the session's SessionID into the messages object
 * before Send, which refuses 0.
 */
#include "platform/shell/MapiControls.h"

#include "platform/core/VbError.h"
#include "platform/shell/SystemMail.h"

namespace platform::shell {

namespace {

constexpr int32_t MAPI_E_FAILURE = 32002;

[[noreturn]] void failure(const char* what)
{
    core::raise(MAPI_E_FAILURE, "MAPI", std::string("Unspecified failure has occurred: ") + what);
}

} // namespace

void MAPISession::SignOn()
{
    session_ = 1;
}

void MAPISession::SignOff()
{
    session_ = 0;
}

void MAPIMessages::Compose()
{
    // SessionID is left alone, so one sign-on serves several messages.
    MsgSubject.clear();
    MsgNoteText.clear();
    RecipAddress.clear();
    RecipDisplayName.clear();
    AttachmentPathName.clear();
}

void MAPIMessages::ResolveName()
{
    // Whichever of address and display name is empty is filled from the other; no address book is
    // consulted.
    if (RecipAddress.empty() && RecipDisplayName.empty())
        failure("no recipient");
    if (RecipAddress.empty())
        RecipAddress = RecipDisplayName;
    if (RecipDisplayName.empty())
        RecipDisplayName = RecipAddress;
}

// The argument is ignored.
void MAPIMessages::Send(bool)
{
    if (SessionID == 0)
        failure("not signed on");
    if (!composeMail({ RecipAddress, MsgSubject, MsgNoteText, AttachmentPathName }))
        failure("the mail program did not take the message");
}

} // namespace platform::shell
