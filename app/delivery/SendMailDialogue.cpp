/*
 * Runs the SMTP conversation of a mail, after a POP3 login where one is asked for, over a single
 * socket whose events come in while the code pumps them. A step clears a flag, sends its command
 * and waits in WaitForFlag; sckMail_DataArrival takes in the replies and HandleReplyCode sets the
 * flag that belongs to the code. Send guards and reports, Transmit goes through the commands, and
 * ConnectToHost opens the session first when none is up. FailSend sets Aborted, which ends the
 * waits further up the stack, so a step that finds it set has to return.
 */
#include "app/delivery/clsSendMail.h"

#include "app/delivery/MailEncoding.h"
#include "app/delivery/MailReplies.h"
#include "platform/core/VbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/PumpingWait.h"

#include <chrono>
#include <cmath>
#include <exception>

using platform::net::sckClosed;
using platform::net::sckConnected;
using platform::net::sckError;

namespace {

constexpr const char* kTimeout = "Timeout:Der SMTP Host antwortet nicht!";
constexpr const char* kLoginFailed = "Host Login fehlgeschlagen!";
// After each attachment at most this much may stay queued.
constexpr int64_t kQueuedAfterAttachment = 4096;

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void pumpOnce()
{
    platform::ui::DoEvents();
}

} // namespace

void clsSendMail::RaiseStatus(const std::string& text)
{
    if (events_)
        events_->Status(text);
}

void clsSendMail::RaiseProgress(int32_t percent)
{
    if (events_)
        events_->Progress(percent);
}

// Joins the collected errors into one explanation, a line each. It can run inside a socket event
// while Transmit or ConnectToHost is still waiting further up the stack.
void clsSendMail::FailSend()
{
    std::string explanation;
    for (const std::string& entry : ErrorList)
        explanation += entry + "\r\n";
    // One report per send: what goes wrong after the first failure is part
    // of it, not another.
    const bool report = !FailureReported;
    FailureReported = true;
    ErrorList.clear();
    if (report && events_)
        events_->SendFailed(explanation);
    if (sckMail.State() != sckClosed)
        SendQuit();
    // Set after SendQuit, because a set Aborted ends its wait for the answer to QUIT at once.
    Aborted = true;
}

void clsSendMail::FailTimeout()
{
    AddError(kTimeout);
    FailSend();
}

// Pumps events until a handler sets the flag, the send is aborted or the time is up; the flag is a
// reference because it changes meanwhile. A set flag wins over Aborted, so callers that must not
// go on test Aborted as well. Less than one second returns false without looking at the flag.
bool clsSendMail::WaitForFlag(const bool& flag, int32_t seconds, bool reportTimeout)
{
    if (seconds < 1)
        return false;
    platform::ui::DoEventsWhile([&] { return !flag && !Aborted; }, std::chrono::seconds(seconds));
    if (flag)
        return true;
    if (Aborted || platform::ui::ProgramEnding())
        return false;
    if (reportTimeout)
        FailTimeout();
    return false;
}

// Lets the socket's queue shrink to 4096 bytes. The time limit restarts with each change of
// BytesRemaining: a queue going from 20000 to 12000 to 4000 gets the full MessageTimeout_ for
// either step, so a slow line passes and one that stands still fails.
bool clsSendMail::DrainSendBuffer()
{
    while (BytesRemaining > kQueuedAfterAttachment) {
        const int64_t seen = BytesRemaining;
        const bool moved = platform::ui::DoEventsWhile(
            [&] { return BytesRemaining == seen && BytesRemaining >= kQueuedAfterAttachment && !Aborted; },
            std::chrono::seconds(MessageTimeout_));
        if (Aborted || platform::ui::ProgramEnding())
            return false;
        if (!moved && BytesRemaining == seen) {
            FailTimeout();
            return false;
        }
    }
    return !Aborted;
}

void clsSendMail::SendText(const std::string& text)
{
    sckMail.SendData(std::string_view(text));
}

void clsSendMail::SendBytes(std::span<const uint8_t> bytes)
{
    sckMail.SendData(bytes);
}

// Gives the total that sckMail_SendProgress divides by, so an inexact estimate only shifts the
// percentage. The sum runs in 64 bits and is capped at the end.
int32_t clsSendMail::EstimateMessageSize() const
{
    auto length = [](const std::string& s) { return static_cast<int64_t>(s.size()); };
    int64_t size = length(from_) + 93;
    if (UseAuthentication_) {
        size += 25 + length(from_);
        if (!UserName_.empty())
            size += 4 * length(UserName_) / 3;
        if (!Password_.empty())
            size += 4 * length(Password_) / 3;
    }
    auto addresses = [&](const std::vector<std::string>& list, int64_t perAddress) {
        for (size_t i = 0; i < list.size(); ++i)
            size += perAddress * length(list[i]) + 15 + (i > 0 ? 6 : 0);
    };
    auto names = [&](const std::vector<std::string>& list) {
        for (const std::string& name : list)
            size += length(name) + 11;
    };
    // To and Cc addresses count twice because they go out in RCPT TO and again in a header; Bcc
    // addresses go out in RCPT TO alone.
    addresses(RecipientList, 2);
    names(RecipientDisplayNames);
    addresses(CcList, 2);
    names(CcDisplayNames);
    addresses(BccList, 1);
    if (!FromDisplayName_.empty())
        size += length(FromDisplayName_) + 3;
    size += length(from_);
    if (!ReplyToAddress_.empty())
        size += length(ReplyToAddress_) + 14;
    size += length(Subject_) + length(PreparedBody);
    if (EncodeType_ == 0) {
        size += 64;
        if (!ContentBase_.empty() && AsHTML_)
            size += length(ContentBase_) + 18;
        if (Receipt_)
            size += 36 + length(FromDisplayName_) + length(from_);
    }
    if (AttachmentCount > 0) {
        // Base64 turns 3 bytes into 4 characters. One attachment with S = 5700 and N = 10 adds
        // 7600 + 200 + 42 + 20 + 182 + 290 = 8334 bytes in the first form.
        const int64_t S = AttachmentTotalSize, N = AttachmentNameLength, n = AttachmentCount;
        if (EncodeType_ == 0)
            size += 4 * S / 3 + 2 * (S / 57) + 42 + 2 * N + 182 * n + 290;
        else
            size += 4 * S / 3 + 3 * (S / 45) + N + 20 * n;
    }
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

bool clsSendMail::Connect()
{
    FailureReported = false;
    // Makes Transmit leave the session open after a mail, so that the next Send finds the socket
    // connected and skips the login.
    KeepConnection = true;
    return ConnectToHost();
}

void clsSendMail::Disconnect()
{
    KeepConnection = false;
    SendQuit();
}

void clsSendMail::SendQuit()
{
    // The wait below pumps events, and a failure among them comes back here through FailSend; the
    // inner call returns at once.
    const platform::ui::WaitGuard guard(Quitting);
    if (!guard.entered())
        return;
    try {
        if (sckMail.State() != sckClosed)
            RaiseStatus("Verbindung getrennt...Fehler");
        if (sckMail.State() == sckConnected) {
            ReplyOk = false;
            SendText("QUIT\r\n");
            // Answered by 221. A missing answer is not reported, since FailTimeout would lead back
            // here through FailSend.
            WaitForFlag(ReplyOk, 2, false);
        }
        sckMail.Close();
        PendingReply.Clear();
        pumpOnce();
    } catch (const std::exception&) {
    }
}

// Up to ConnectRetry attempts at RemoteHost:RemotePort, each waiting
// ConnectTimeout seconds for the Connect event. False when a failure ended
// the send meanwhile.
bool clsSendMail::ConnectAttempts()
{
    for (int32_t attempt = 0; attempt < ConnectRetry_; ++attempt) {
        if (sckMail.State() == sckConnected) {
            SocketConnected = true;
            break;
        }
        SocketConnected = false;
        // A socket still connecting is not started again, only waited for once more; one in error
        // is closed below so that the next round can call Connect.
        if (sckMail.State() == sckClosed)
            sckMail.Connect();
        if (WaitForFlag(SocketConnected, ConnectTimeout_, false))
            break;
        if (Aborted)
            return false;
        if (sckMail.State() == sckError)
            sckMail.Close();
        pumpOnce();
    }
    // Also reached when the attempts are used up without a connection; ConnectToHost finds that
    // out from the socket's state.
    return true;
}

// Logs in to the POP3 server and hangs up again before the SMTP session. The commands after the
// greeting are sent by HandleReplyCode and sckMail_Encrypted; this method only waits for PopDone.
// A server that stays silent does not stop the mail: the result is false only for a missing host
// name or an aborted send.
bool clsSendMail::ConnectPop3()
{
    RaiseStatus("Verbinde mit POP3 Server (" + POP3Host_ + ")...");
    Aborted = false;
    SocketConnected = false;
    PopDone = false;
    PopStep = 0;
    if (POP3Host_.empty()) {
        AddError("Invalid or Missing POP3 Host Name");
        FailSend();
        return false;
    }
    sckMail.RemoteHost = POP3Host_;
    sckMail.RemotePort = 110;
    // Set before connecting, since the greeting can arrive during the attempts and must be read as
    // POP3.
    PopPhase = true;
    PopStlsAsked = false;
    TlsReady = false;
    const bool connected = ConnectAttempts();
    if (connected)
        WaitForFlag(PopDone, ConnectTimeout_, false);
    PopPhase = false;
    if (sckMail.State() != sckClosed)
        sckMail.Close();
    PendingReply.Clear();
    pumpOnce();
    if (!connected || Aborted)
        return false;
    if (PopDone)
        RaiseStatus("POP3 Authentication Successful...");
    return true;
}

// STARTTLS, the certificate's check and the EHLO again. A failure ends the
// send with its reason; there is no way back to the plain login.
bool clsSendMail::UpgradeToTls()
{
    ReplyOk = false;
    SendText("STARTTLS\r\n");
    if (!WaitForFlag(ReplyOk, ConnectTimeout_, true) || Aborted)
        return false;
    // Nothing the server sent before the handshake counts after it.
    PendingReply.Clear();
    sckMail.GetData();
    TlsReady = false;
    sckMail.StartTls(SMTPHost_);
    if (!WaitForFlag(TlsReady, ConnectTimeout_, true) || Aborted)
        return false;
    // What was offered before encryption no longer counts: AUTH LOGIN has to be named again in the
    // answer to the second EHLO.
    StartTlsOffered = false;
    AuthLoginOffered = false;
    return true;
}

// True means a session ready for MAIL FROM, not necessarily a login: without UseAuthentication_,
// with a host found by MXQuery or with one that offers no AUTH LOGIN, the mail goes on without
// one.
bool clsSendMail::ConnectToHost()
{
    try {
        if (sckMail.State() == sckConnected)
            return true;
        if (sckMail.State() != sckClosed) {
            sckMail.Close();
            pumpOnce();
        }
        if (SMTPHost_.empty()) {
            std::string domain;
            SMTPHost_ = MXQuery(domain);
            HostFromMXQuery = !SMTPHost_.empty();
            if (SMTPHost_.empty()) {
                AddError("Falscher oder fehlender SMTP Host Name");
                FailSend();
                return false;
            }
        }
        if (UsePopAuthentication_ && !ConnectPop3())
            return false;

        // Cleared after the POP3 login, which uses some of the same flags, and before connecting,
        // when events start to set them.
        ReplyOk = DataReady = AuthLoginOffered = AuthAccepted = Aborted = SocketConnected = false;
        StartTlsOffered = TlsReady = false;
        if (sckMail.State() != sckClosed) {
            sckMail.Close();
            pumpOnce();
        }
        PendingReply.Clear();
        sckMail.RemoteHost = SMTPHost_;
        sckMail.RemotePort = SMTPPort_;
        pumpOnce();
        RaiseStatus("Verbinde mit SMTP Server (" + SMTPHost_ + ")...");
        if (!ConnectAttempts())
            return false;
        pumpOnce();
        // Waits for the 220 greeting. ReplyOk is not cleared here because the greeting may already
        // have come in during ConnectAttempts.
        WaitForFlag(ReplyOk, ConnectTimeout_, false);
        if (Aborted)
            return false;
        if (sckMail.State() != sckConnected || !SocketConnected || !ReplyOk) {
            FailTimeout();
            return false;
        }

        RaiseStatus("Initializing Communications...");
        const size_t at = from_.find('@');
        const std::string domain
            = MailEncoding::DropControlCharacters(at == std::string::npos ? from_ : from_.substr(at + 1));
        const std::string greeting = (UseAuthentication_ ? "EHLO " : "HELO ") + domain + "\r\n";
        ReplyOk = false;
        SendText(greeting);
        if (!WaitForFlag(ReplyOk, ConnectTimeout_, true))
            return false;
        if (!UseAuthentication_)
            return true;
        if (StartTlsOffered) {
            if (!UpgradeToTls())
                return false;
            ReplyOk = false;
            SendText(greeting);
            if (!WaitForFlag(ReplyOk, ConnectTimeout_, true))
                return false;
        }
        // A host the user never chose gets no password.
        if (HostFromMXQuery)
            return true;

        // The 250 reply that sets ReplyOk has set this flag just before, so an offer is seen at
        // once; without one the wait takes its 5 seconds.
        if (!WaitForFlag(AuthLoginOffered, 5, false)) {
            if (Aborted)
                return false;
            RaiseStatus("Login Host wird vom Host nicht unterstützt...");
            return true;
        }
        RaiseStatus("Sende Login Authentifizierung...");
        // The mechanism's registered name: servers match it exactly.
        SendText("AUTH LOGIN\r\n");
        // HandleReplyCode sends the name and the password as the 334 prompts arrive, and 235 sets
        // AuthAccepted. A refusal runs FailSend there, so the report below is for a login that got
        // no verdict in time.
        if (WaitForFlag(AuthAccepted, 5, false)) {
            RaiseStatus("Host Login OK!");
            return !Aborted;
        }
        if (!Aborted) {
            RaiseStatus(kLoginFailed);
            AddError(kLoginFailed);
            FailSend();
        }
        Aborted = true;
        return false;
    } catch (const std::exception& e) {
        RaiseStatus(std::string("Connect error: ") + e.what());
        AddError(std::string("Connect error: ") + e.what());
        FailSend();
        return false;
    }
}

void clsSendMail::Send()
{
    // Waiting pumps events, so a handler can call Send again; that call returns without sending or
    // reporting. This also holds inside SendSuccesful, which is raised while the guard is held.
    const platform::ui::WaitGuard guard(SendRunning);
    if (!guard.entered())
        return;
    FailureReported = false;
    bool succeeded = false;
    try {
        succeeded = Transmit();
    } catch (const platform::core::VbError& e) {
        AddError(e.description());
        FailSend();
    } catch (const std::exception& e) {
        AddError(e.what());
        FailSend();
    }
    // Every send that did not succeed says so once, whatever ended it.
    if (!succeeded && !FailureReported) {
        // Reached when a step gave up without a report, for example because the program is ending.
        if (ErrorList.empty())
            AddError(kTimeout);
        FailSend();
    }
}

bool clsSendMail::Transmit()
{
    const bool multipart = EncodeType_ == 0 && AttachmentCount > 0;
    if (from_.empty())
        AddError("Keine Sender E-Mail Adresse angegeben!");
    if (AsHTML_ && EncodeType_ == 1)
        AddError("Sending HTML requires MIME encoding");
    if (RecipientList.empty() && CcList.empty() && BccList.empty())
        AddError("Keine E-Mail Empfänger Adresse angegeben!");
    if (static_cast<int64_t>(RecipientList.size() + CcList.size() + BccList.size()) > MaxRecipients_)
        AddError("Too many recipients");
    // The names are paired with the addresses by index below; missing ones become empty and
    // surplus ones are dropped.
    if (!RecipientList.empty())
        RecipientDisplayNames.resize(RecipientList.size());
    if (!CcList.empty())
        CcDisplayNames.resize(CcList.size());
    if (!ErrorList.empty()) {
        FailSend();
        return false;
    }
    bool related = false;
    if (AttachmentCount > 0)
        related = RewriteInlineReferences();
    EstimatedSize = EstimateMessageSize();
    Aborted = false;
    if (sckMail.State() != sckConnected && !ConnectToHost())
        return false;

    BytesSent = 0;
    RaiseStatus("Sende Sender Informationen...");
    // Cleared before the command goes out: cleared later, it could wipe out an answer already
    // received, and left set, the previous step's answer would pass for this one.
    ReplyOk = false;
    SendText("MAIL FROM: <" + MailEncoding::DropControlCharacters(from_) + ">\r\n");
    if (!WaitForFlag(ReplyOk, MessageTimeout_, true) || Aborted)
        return false;

    RaiseStatus("Sende Empfänger Informationen...");
    ToHeader.clear();
    CcHeader.clear();
    struct Recipients {
        const std::vector<std::string>& addresses;
        const std::vector<std::string>* names;
        std::string* header;
    };
    // Bcc has neither names nor a header: those recipients get a RCPT TO but no address line in
    // the mail.
    for (const Recipients& list : { Recipients { RecipientList, &RecipientDisplayNames, &ToHeader },
             Recipients { CcList, &CcDisplayNames, &CcHeader }, Recipients { BccList, nullptr, nullptr } }) {
        for (size_t i = 0; i < list.addresses.size(); ++i) {
            const std::string& address = list.addresses[i];
            ReplyOk = false;
            SendText("RCPT TO: <" + MailEncoding::DropControlCharacters(address) + ">\r\n");
            if (list.header)
                AppendAddressHeader(*list.header, address, (*list.names)[i]);
            // 250 or 251 accepts the recipient. An answer such as 550 goes through FailSend, so
            // one refused recipient ends the whole send.
            if (!WaitForFlag(ReplyOk, MessageTimeout_, true) || Aborted)
                return false;
        }
    }

    RaiseStatus("Sende Nachricht...");
    DataReady = false;
    SendText("DATA\r\n");
    if (!WaitForFlag(DataReady, MessageTimeout_, true) || Aborted)
        return false;
    ReplyOk = false;
    if (!SendMessageText(multipart, related) || Aborted)
        return false;
    ReplyOk = false;
    // A line with a single dot ends the mail, so the text sent before it has to close with a line
    // end.
    SendText(".\r\n");
    if (!WaitForFlag(ReplyOk, MessageTimeout_, true) || Aborted)
        return false;
    RaiseProgress(100);
    RaiseStatus("Übertragung komplett...");
    if (!KeepConnection)
        SendQuit();
    if (events_)
        events_->SendSuccesful();
    return true;
}

void clsSendMail::sckMail_Connect()
{
    SocketConnected = true;
}

void clsSendMail::sckMail_Close()
{
    SocketConnected = false;
}

void clsSendMail::sckMail_Error(int32_t /*number*/, const std::string& description)
{
    AddError(description);
    FailSend();
}

// With an estimate of 8334, 5000 bytes sent give about 59.995 and so 60 percent. The estimate can
// be too low, hence the cap at 100. Progress is raised only when the whole percentage changes.
void clsSendMail::sckMail_SendProgress(int32_t bytesSent, int32_t bytesRemaining)
{
    BytesSent += bytesSent;
    SendProgressSeen = true;
    int32_t percent = 0;
    if (EstimatedSize >= 1) {
        const float share
            = static_cast<float>(static_cast<double>(BytesSent) / static_cast<double>(EstimatedSize));
        const double scaled = std::nearbyint(static_cast<double>(share * 100.0F));
        percent = scaled > 100 ? 100 : static_cast<int32_t>(scaled);
    }
    if (percent != LastPercent) {
        LastPercent = percent;
        if (sckMail.State() == sckConnected)
            RaiseProgress(percent);
    }
    // DrainSendBuffer watches this value to see whether the queue still moves.
    BytesRemaining = bytesRemaining;
}

// In the POP3 phase the login follows the handshake directly; in SMTP, UpgradeToTls waits for the
// flag and goes on itself.
void clsSendMail::sckMail_Encrypted()
{
    if (PopPhase) {
        SendText("USER " + UserName_ + "\r\n");
        PopStep = 1;
        return;
    }
    TlsReady = true;
}

void clsSendMail::sckMail_DataArrival(int32_t /*bytesTotal*/)
{
    if (sckMail.State() != sckConnected)
        return;
    // One arrival can hold part of a reply or several, so the data is collected and taken out
    // reply by reply. The loop tests the state each time because a handler may have closed the
    // connection through FailSend.
    PendingReply.Add(sckMail.GetData());
    // Each reply is taken out before it is handled, since its handler may
    // let further events run.
    while (sckMail.State() == sckConnected) {
        const std::optional<std::string> reply = PendingReply.Next();
        if (!reply)
            return;
        HandleReply(*reply);
    }
}

// An exception stops here instead of leaving the socket's event; a step whose flag was not set by
// then runs into its time limit.
void clsSendMail::HandleReply(const std::string& reply)
{
    try {
        HandleReplyCode(reply);
    } catch (const std::exception&) {
    }
}

void clsSendMail::HandleReplyCode(const std::string& reply)
{
    if (PopPhase) {
        const std::string code = lower(reply.substr(0, 3));
        if (code == "+ok") {
            // Here the +OK answers STLS and PopStep is still 0; sckMail_Encrypted sends USER once
            // the handshake is done.
            if (PopStlsAsked) {
                PopStlsAsked = false;
                PendingReply.Clear();
                sckMail.GetData();
                sckMail.StartTls(POP3Host_);
                return;
            }
            // The greeting finds step 0 and asks for STLS; USER, sent elsewhere, sets 1. Its +OK
            // sends PASS and sets 2, the next sends QUIT and sets 3, and the last one sets
            // PopDone.
            switch (PopStep) {
            case 0:
                // Asked before the login: a server that refuses it gets the
                // plain login.
                PopStlsAsked = true;
                SendText("STLS\r\n");
                break;
            case 1:
                SendText("PASS " + Password_ + "\r\n");
                PopStep = 2;
                break;
            case 2:
                SendText("QUIT\r\n");
                PopStep = 3;
                break;
            default:
                PopDone = true;
                PopStep = 0;
                break;
            }
            return;
        }
        if (code == "-er" && PopStlsAsked) {
            PopStlsAsked = false;
            SendText("USER " + UserName_ + "\r\n");
            PopStep = 1;
            return;
        }
    }
    // POP3 replies not handled above arrive here too. 211 and 214 change nothing, and a code not
    // named below counts as a failure.
    const std::string code = lower(reply.substr(0, 3));
    {
        if (code == "220" || code == "221" || code == "251") {
            ReplyOk = true;
        } else if (code == "250") {
            const MailReplies::Offers offers = MailReplies::EhloOffers(reply);
            // An offer once seen stays, because 250 also answers MAIL FROM and RCPT TO, where
            // nothing is offered.
            AuthLoginOffered = AuthLoginOffered || offers.AuthLogin;
            StartTlsOffered = StartTlsOffered || offers.StartTls;
            ReplyOk = true;
        } else if (code == "235") {
            AuthAccepted = true;
        } else if (code == "334") {
            // The name and the password are each asked for with a 334; another prompt is answered
            // with a lone *, which cancels the login.
            const std::string prompt = MailReplies::LoginPrompt(reply);
            if (prompt.find("username") != std::string::npos)
                SendText(EncodeBase64Text(UserName_));
            else if (prompt.find("password") != std::string::npos)
                SendText(EncodeBase64Text(Password_));
            else
                SendText("\r\n*\r\n");
        } else if (code == "354") {
            DataReady = true;
        } else if (code == "211" || code == "214") {
        } else if (code == "-er") {
            PopDone = false;
            PopStep = 0;
            Aborted = true;
            AddError(reply);
            FailSend();
        } else {
            AddError(reply);
            FailSend();
        }
    }
}
