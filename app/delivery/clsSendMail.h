#pragma once

#include "app/delivery/MailReplies.h"
#include "platform/core/Variant.h"
#include "platform/net/WinsockControl.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct DeliveryState;

// What a mail client tells the window that holds it.
class SendMailEvents {
public:
    virtual ~SendMailEvents() = default;
    virtual void SendSuccesful() { }
    // Every pending message of the failed send, each followed by CR LF.
    virtual void SendFailed(const std::string& /*Explanation*/) { }
    virtual void Status(const std::string& /*Status*/) { }
    virtual void Progress(int32_t /*PercentComplete*/) { }
};

// The program's own mail client: one message with its attachments to an
// SMTP server, optionally after a POP3 login and with AUTH LOGIN. It has no
// socket of its own: it binds the main window's socket control when made
// and releases it when destroyed. Property assignments report bad values in
// the error list, which the next failed send reports; a send reports only
// through the events.
class clsSendMail {
public:
    // state holds the DNS servers and domain the mail-exchanger lookup
    // found; WinSCK is the main window's socket control.
    clsSendMail(platform::net::WinsockControl& WinSCK, DeliveryState& state);
    ~clsSendMail();
    clsSendMail(const clsSendMail&) = delete;
    clsSendMail& operator=(const clsSendMail&) = delete;

    // The event-bound holder (nullptr: events go nowhere).
    void SetEvents(SendMailEvents* events) { events_ = events; }

    // Properties, in interface order: each reader, then its assignment.
    bool AsHTML() const;
    void AsHTML(bool value);
    std::string Attachment() const;
    void Attachment(const std::string& value);
    std::string BccRecipient() const;
    void BccRecipient(const std::string& value);
    std::string CcDisplayName() const;
    void CcDisplayName(const std::string& value);
    std::string CcRecipient() const;
    void CcRecipient(const std::string& value);
    int32_t ConnectRetry() const;
    void ConnectRetry(int32_t value);
    int32_t ConnectTimeout() const;
    void ConnectTimeout(int32_t value);
    std::string ContentBase() const;
    void ContentBase(const std::string& value);
    std::string Delimiter() const;
    void Delimiter(const std::string& value);
    int32_t EmailAddressValidation() const;
    void EmailAddressValidation(int32_t value);
    int32_t EncodeType() const;
    void EncodeType(int32_t value);
    std::string from() const;
    void from(const std::string& value);
    std::string FromDisplayName() const;
    void FromDisplayName(const std::string& value);
    int32_t MaxRecipients() const;
    void MaxRecipients(int32_t value);
    std::string Message() const;
    void Message(const std::string& value);
    int32_t MessageTimeout() const;
    void MessageTimeout(int32_t value);
    std::string Password() const;
    void Password(const std::string& value);
    bool PersistentSettings() const;
    void PersistentSettings(bool value);
    int32_t Priority() const;
    void Priority(int32_t value);
    bool Receipt() const;
    void Receipt(bool value);
    std::string Recipient() const;
    void Recipient(const std::string& value);
    std::string RecipientDisplayName() const;
    void RecipientDisplayName(const std::string& value);
    std::string ReplyToAddress() const;
    void ReplyToAddress(const std::string& value);
    std::string POP3Host() const;
    void POP3Host(const std::string& value);
    std::string SMTPHost() const;
    void SMTPHost(const std::string& value);
    int32_t SMTPHostValidation() const;
    void SMTPHostValidation(int32_t value);
    int32_t SMTPPort() const;
    void SMTPPort(int32_t value);
    std::string Subject() const;
    void Subject(const std::string& value);
    bool UseAuthentication() const;
    void UseAuthentication(bool value);
    bool UsePopAuthentication() const;
    void UsePopAuthentication(bool value);
    std::string UserName() const;
    void UserName(const std::string& value);

    // The same properties by name, as late-bound callers reach them.
    platform::core::Variant Property(const std::string& name) const;
    void Property(const std::string& name, const platform::core::Variant& value);

    // Methods, in interface order.
    bool Connect();
    void Disconnect();
    std::string GetContentType(const std::string& strFile, const std::string& strDefault);
    std::string GetIPAddress(std::string& sHostName);
    std::string GetIPHost();
    platform::core::Variant IsValidEmailAddress(std::string& AddressString);
    std::string MXQuery(std::string& IPDomain);
    bool Ping(std::string& Address, std::string& RoundTripTime, std::string& DataSize, bool& DataMatch);
    void Send();
    void Shutdown() { }
    std::string DecodeBase64String(const std::string& str2Decode);

    // The messages pending for the next failure report, in order.
    const std::vector<std::string>& PendingErrors() const { return ErrorList; }

private:
    struct PropertyRowSpec;
    friend struct PropertyRowSpec;

    // Assignments the property table runs.
    static std::string_view FirstCharacter(std::string_view text);
    static std::string NormalisedContentBase(const std::string& text);
    void SetAttachments(const std::string& text);
    void SetMessageText(const std::string& text);

    // Validation and the error list.
    static bool IsKnownTopLevelDomain(const std::string& text);
    static bool IsDottedAddress(const std::string& text);
    void ValidateAddressList(const std::string& assigned, const std::string& message);
    void CheckHost(
        const std::string& assigned, std::string& field, const std::string& message, const char* key);
    void AddError(const std::string& text);
    void RemoveError(const std::string& text);
    void FailSend();
    void FailTimeout();

    // The settings store ("SmtpPost", "Settings").
    std::string ReadMailSetting(const char* key, const std::string& defaultText) const;
    void WriteMailSetting(const char* key, const std::string& text) const;

    // The dialogue with the servers.
    bool ConnectToHost();
    bool ConnectAttempts();
    bool ConnectPop3();
    bool UpgradeToTls();
    void SendQuit();
    bool WaitForFlag(const bool& flag, int32_t seconds, bool reportTimeout);
    bool DrainSendBuffer();
    int32_t EstimateMessageSize() const;
    void SendText(const std::string& text);
    void SendBytes(std::span<const uint8_t> bytes);
    void HandleReply(const std::string& reply);
    void HandleReplyCode(const std::string& reply);
    // The send after its guard: true when the server took the message.
    bool Transmit();
    void RaiseStatus(const std::string& text);
    void RaiseProgress(int32_t percent);

    // The handlers of the socket's events.
    void sckMail_Connect();
    void sckMail_Close();
    void sckMail_DataArrival(int32_t bytesTotal);
    void sckMail_Error(int32_t number, const std::string& description);
    void sckMail_SendProgress(int32_t bytesSent, int32_t bytesRemaining);
    void sckMail_Encrypted();
    struct SocketSink : platform::net::WinsockEvents {
        clsSendMail& mail;
        explicit SocketSink(clsSendMail& m)
            : mail(m)
        {
        }
        void Connect() override { mail.sckMail_Connect(); }
        void Close() override { mail.sckMail_Close(); }
        void DataArrival(int32_t bytesTotal) override { mail.sckMail_DataArrival(bytesTotal); }
        void Error(int32_t number, const std::string& description) override
        {
            mail.sckMail_Error(number, description);
        }
        void SendProgress(int32_t bytesSent, int32_t bytesRemaining) override
        {
            mail.sckMail_SendProgress(bytesSent, bytesRemaining);
        }
        void Encrypted() override { mail.sckMail_Encrypted(); }
    };

    // The message text.
    std::string PrepareMessageText(const std::string& text);
    std::string EncodeHeaderWord(const std::string& text, bool quote);
    std::string FormatMailDate();
    std::string MakeMessageId();
    bool RewriteInlineReferences();
    void StreamAttachment(const std::string& path, bool uuencode);
    std::string EncodeBase64Bytes(std::span<const uint8_t> block);
    std::string EncodeBase64Text(const std::string& text);
    std::string UuencodeLine(const std::string& text);
    // The zone of the Date header and the tables of the encoders, at creation.
    void BuildMessageTables();
    // The From header's value; one more address entry of the To or Cc value.
    std::string FromValue();
    void AppendAddressHeader(std::string& value, const std::string& address, const std::string& displayName);
    // Everything between the 354 and the end of data: the header lines, the
    // body, each attachment with its status and part (the send buffer
    // drained after each), the closing boundary. False when the send ended.
    bool SendMessageText(bool multipart, bool related);
    // The socket as the message text's output.
    class MessageSocket;

    // The lookups.
    bool SocketsStartup();
    void SocketsCleanup();
    static uint32_t DottedToAddress(const std::string& text);

    platform::net::WinsockControl& sckMail;
    SocketSink sink_ { *this };
    DeliveryState& delivery_;
    SendMailEvents* events_ = nullptr;

    // Scalar settings, with the defaults of the property table.
    bool AsHTML_ = false;
    int32_t ConnectRetry_ = 4;
    int32_t ConnectTimeout_ = 40;
    std::string ContentBase_;
    std::string Delimiter_ = ";";
    int32_t EmailAddressValidation_ = 1;
    int32_t EncodeType_ = 0;
    std::string from_;
    std::string FromDisplayName_;
    int32_t MaxRecipients_ = 100;
    int32_t MessageTimeout_ = 60;
    std::string Password_;
    bool PersistentSettings_ = false;
    int32_t Priority_ = 3;
    std::string PriorityText;
    bool Receipt_ = false;
    std::string ReplyToAddress_;
    std::string POP3Host_;
    std::string SMTPHost_;
    int32_t SMTPHostValidation_ = 3;
    int32_t SMTPPort_ = 25;
    std::string Subject_;
    bool UseAuthentication_ = false;
    bool UsePopAuthentication_ = false;
    std::string UserName_;

    // Address lists.
    std::vector<std::string> RecipientList;
    std::vector<std::string> RecipientDisplayNames;
    std::vector<std::string> CcList;
    std::vector<std::string> CcDisplayNames;
    std::vector<std::string> BccList;

    // Attachments: paths, file names, whether each is embedded, totals.
    std::vector<std::string> AttachmentPaths;
    std::vector<std::string> AttachmentNames;
    std::vector<bool> EmbeddedFlags;
    int32_t AttachmentCount = 0;
    int64_t AttachmentTotalSize = 0;
    int64_t AttachmentNameLength = 0;

    std::vector<std::string> ErrorList;

    // The dialogue state.
    bool Aborted = false;
    bool SocketConnected = false;
    bool KeepConnection = false;
    bool ReplyOk = false;
    bool DataReady = false;
    bool AuthLoginOffered = false;
    bool AuthAccepted = false;
    int32_t PopStep = 0;
    bool PopDone = false;
    int64_t BytesSent = 0;
    int64_t BytesRemaining = 0;
    bool SendProgressSeen = false;
    int64_t EstimatedSize = 0;
    int32_t LastPercent = 0;
    // The reply lines received so far that end no reply yet.
    MailReplies::ReplyReader PendingReply;
    // The EHLO reply offered STARTTLS; TLS is up.
    bool StartTlsOffered = false;
    bool TlsReady = false;
    // The SMTP host came from the mail-exchanger lookup, not from the user.
    bool HostFromMXQuery = false;
    // POP3: the dialogue runs; STLS asked and not answered yet.
    bool PopPhase = false;
    bool PopStlsAsked = false;
    // Re-entry guards of a send and of the quit, and whether the operation
    // under way (a send, a connect) has reported its failure already.
    bool SendRunning = false;
    bool Quitting = false;
    bool FailureReported = false;

    // The message state: the prepared body, whether it holds bytes above
    // 126, the Date header's zone, the encoders' tables, the To and Cc
    // header values built while the recipients go out.
    std::string PreparedBody;
    bool EightBitText = false;
    std::string TimeZoneSuffix;
    std::string Base64Alphabet;
    std::string UuencodeTable;
    std::vector<std::string> WeekdayNames;
    std::vector<std::string> MonthNames;
    std::string ToHeader;
    std::string CcHeader;
};
