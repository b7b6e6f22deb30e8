#pragma once

#include "platform/net/FtpReplies.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

// WinINet's error numbers, as the FTP session reports them.
enum FtpErrorNumber : int32_t {
    kFtpInvalidHandle = 6,
    kFtpNoMoreFiles = 18,
    kFtpInvalidParameter = 87,
    kFtpTimeout = 12002,
    kFtpExtendedError = 12003,
    kFtpNameNotResolved = 12007,
    kFtpLoginIncorrect = 12014,
    kFtpCannotConnect = 12029,
    kFtpConnectionAborted = 12030,
    kFtpConnectionReset = 12031,
    kFtpCertificateDateInvalid = 12037,
    kFtpCertificateNameInvalid = 12038,
    kFtpInvalidCertificateAuthority = 12045,
    kFtpTransferInProgress = 12110,
    kFtpSecurityChannelError = 12157,
    kFtpSecureFailure = 12175,
};

// Our short English text for each number the session reports; "" for others.
std::string ftpErrorText(int32_t number);

// One FTP connection with blocking calls, as WinINet's FTP functions work:
// every call returns when the server has answered or the timeout has passed
// (12002), and never runs the event loop. A failed call leaves its number in
// LastError and the server's last reply in LastResponse. When the server
// offers AUTH TLS the login waits for a verified TLS upgrade (PBSZ 0, PROT P)
// and never falls back to the plain one. Data connections go to the control
// connection's peer only. Arguments holding CR, LF or NUL are refused (87)
// and never sent.
class FtpSession {
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // The bound of every call in milliseconds.
    int TimeoutMs = 60000;

    // host: a name or a dotted address; an empty user logs in anonymously.
    bool Connect(const std::string& host, uint16_t port, const std::string& user, const std::string& password,
        bool passive);
    bool Connected() const;
    bool Encrypted() const;
    // Sends QUIT and closes; also harmless when not connected.
    void Close();

    bool SetCurrentDirectory(const std::string& folder);
    bool GetCurrentDirectory(std::string& folder);
    bool CreateDirectory(const std::string& folder);
    bool RemoveDirectory(const std::string& folder);
    bool DeleteFile(const std::string& name);
    bool RenameFile(const std::string& oldName, const std::string& newName);

    // The entries the search finds: an empty pattern lists the current
    // folder, a pattern with * or ? the entries of its folder whose names
    // match it, any other names a folder to list or one entry. False with
    // 18 when nothing is found.
    bool Find(const std::string& pattern, std::vector<FtpFindRecord>& found);

    // One remote file at a time, read or written in binary (TYPE I) or
    // ASCII (TYPE A) mode; the bytes pass unchanged either way.
    bool OpenFile(const std::string& name, bool write, bool binary);
    // Reads until `size` bytes are in or the file has ended: fewer is the end.
    bool ReadFile(char* buffer, std::size_t size, std::size_t& read);
    bool WriteFile(const char* data, std::size_t size);
    // Ends the transfer; false when the server did not confirm it.
    bool CloseFile();
    bool FileOpen() const;

    int32_t LastError() const { return lastError_; }
    const std::string& LastResponse() const { return lastResponse_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int32_t lastError_ = 0;
    std::string lastResponse_;
};

} // namespace platform::net
