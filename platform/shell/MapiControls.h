#pragma once

#include <cstdint>
#include <string>

namespace platform::shell {

// The sign-on and message controls of the system's mail interface, as the
// program drives them; the message goes to the desktop's mail program
// (xdg-email), which shows it for sending. Failures raise 32002.
class MAPISession {
public:
    void SignOn();
    void SignOff();
    int32_t SessionID() const { return session_; }

private:
    int32_t session_ = 0;
};

class MAPIMessages {
public:
    int32_t SessionID = 0;
    std::string MsgSubject;
    std::string MsgNoteText;
    std::string RecipAddress;
    std::string RecipDisplayName;
    // "" for none.
    std::string AttachmentPathName;

    // Starts a new message: every field empty.
    void Compose();
    // The display name of the recipient becomes its address; 32002 without
    // an address.
    void ResolveName();
    // Hands the message to the mail program; 32002 without a session, when
    // the mail program cannot start or refuses the message, and for an
    // address that begins with "-". The mail program always shows its own
    // window.
    void Send(bool showDialog);
};

} // namespace platform::shell
