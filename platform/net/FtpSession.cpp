/*
 * Runs an FTP client session over blocking Qt sockets: a control connection for commands and
 * replies, and a fresh data connection for each listing or file. Impl holds the state, and each
 * public call that talks to the server first sets a deadline that all its waits share. A transfer
 * goes through setType, prepareData, the command with startData, the bytes, the end of the data
 * connection and then the final reply, in that order. Failures put their number into lastError_
 * and return false, or 0 where a reply code is expected. One file may be open at a time, and Find
 * is refused meanwhile.
 */
#include "platform/net/FtpSession.h"

#include "platform/net/HostLookup.h"
#include "platform/net/TlsUpgrade.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSslError>
#include <QSslSocket>
#include <QTcpServer>

#include <arpa/inet.h>
#include <chrono>
#include <stdexcept>

namespace platform::net {

namespace {

struct FtpErrorText {
    int32_t number;
    const char* text;
};
constexpr FtpErrorText kFtpErrorTexts[] = {
    { kFtpInvalidHandle, "The connection is closed." },
    { kFtpNoMoreFiles, "No more files were found." },
    { kFtpInvalidParameter, "A port or a name is not valid." },
    { kFtpTimeout, "The server did not answer in time." },
    { kFtpExtendedError, "The server refused the request." },
    { kFtpNameNotResolved, "The server name could not be resolved." },
    { kFtpLoginIncorrect, "The server refused the user name or the password." },
    { kFtpCannotConnect, "The connection to the server could not be made." },
    { kFtpConnectionAborted, "The server closed the connection." },
    { kFtpConnectionReset, "The connection to the server was reset." },
    { kFtpCertificateDateInvalid, "The server's certificate has expired or is not yet valid." },
    { kFtpCertificateNameInvalid, "The server's certificate names another host." },
    { kFtpInvalidCertificateAuthority, "The server's certificate is not from a trusted authority." },
    { kFtpTransferInProgress, "Another transfer is still under way." },
    { kFtpSecurityChannelError, "The encrypted connection could not be made." },
    { kFtpSecureFailure, "The server's certificate could not be verified." },
};

// A listing larger than this is cut off rather than held.
constexpr std::size_t kMaxListingBytes = 64u << 20;
// Queued upload bytes: above the high mark a write waits until the socket
// has sent down to the low one.
constexpr qint64 kWriteHighMark = 1 << 20;
// The wide gap between the marks lets many writes pass between two waits: after draining to 256
// KiB, some 768 KiB fit before the next one.
constexpr qint64 kWriteLowMark = 256 << 10;
constexpr qint64 kWriteRun = 64 << 10;

// Several errors can come together, and the order of the list must not decide which is reported. A
// wrong host name wins over a date error, a date error over an unknown authority, and that over
// anything else. An expired self-signed certificate is thus reported by its date. An empty list
// gives the channel error.
int32_t certificateErrorNumber(const QList<QSslError>& errors)
{
    int32_t number = kFtpSecurityChannelError;
    for (const QSslError& e : errors) {
        switch (e.error()) {
        case QSslError::HostNameMismatch:
            return kFtpCertificateNameInvalid;
        case QSslError::CertificateExpired:
        case QSslError::CertificateNotYetValid:
            number = kFtpCertificateDateInvalid;
            break;
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
            if (number != kFtpCertificateDateInvalid)
                number = kFtpInvalidCertificateAuthority;
            break;
        default:
            if (number == kFtpSecurityChannelError)
                number = kFtpSecureFailure;
        }
    }
    return number;
}

// The year in UTC, in line with the file times built from it.
int thisYear()
{
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

} // namespace

// Takes the connection the server opens to the listener as a socket that
// can be encrypted.
class FtpDataListener : public QTcpServer {
protected:
    // A plain QTcpServer would create a QTcpSocket, which can't start TLS. Impl::accept casts the
    // pending socket back to QSslSocket and so depends on this override.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

// A number that isn't in the table gives an empty string.
std::string ftpErrorText(int32_t number)
{
    for (const FtpErrorText& e : kFtpErrorTexts)
        if (e.number == number)
            return e.text;
    return {};
}

// The connection state behind FtpSession and the steps its public calls are built from. The
// helpers write lastError_ and lastResponse_ in the owner, so later steps can look at the reply
// that a command has just drawn.
struct FtpSession::Impl {
    FtpSession& owner;
    std::unique_ptr<QSslSocket> control;
    std::unique_ptr<QSslSocket> data;
    std::unique_ptr<FtpDataListener> listener;
    std::string host;
    // Control bytes read but not yet taken as a reply; the start of the next reply may already be
    // among them.
    std::string received;
    bool passive = true;
    // Turned off when the server answers EPSV with anything but 229, so that later transfers go
    // straight to PASV.
    bool useEpsv = true;
    bool useMlsd = true;
    bool protectData = false;
    // The transfer type last accepted by the server, 'I' or 'A', or 0 when none has been set yet.
    char type = 0;
    // The open transfer: none, a read or a write.
    enum class Transfer { None, Read, Write } transfer = Transfer::None;
    // Stays true once the data connection has ended, so that further reads return no bytes without
    // waiting.
    bool dataEnded = false;
    QDeadlineTimer deadline;

    explicit Impl(FtpSession& o)
        : owner(o)
    {
    }

    // Always returns false, so a caller can record the error and leave in one statement. Success
    // doesn't clear the number, which therefore means something only after a failed call.
    bool fail(int32_t number)
    {
        owner.lastError_ = number;
        return false;
    }
    void startCall() { deadline = QDeadlineTimer(owner.TimeoutMs); }
    // Clamped at zero because Qt takes a negative wait as one without limit.
    int remaining() const { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)); }

    // The number for a socket that stopped before the deadline or at it.
    int32_t socketFailure(const QAbstractSocket& socket) const
    {
        // The deadline is checked first: a socket that is still connected when time runs out would
        // otherwise be reported as reset.
        if (deadline.hasExpired() || socket.error() == QAbstractSocket::SocketTimeoutError)
            return kFtpTimeout;
        if (socket.error() == QAbstractSocket::RemoteHostClosedError
            || socket.state() == QAbstractSocket::UnconnectedState)
            return kFtpConnectionAborted;
        return kFtpConnectionReset;
    }

    bool send(const std::string& line)
    {
        if (!control || control->state() != QAbstractSocket::ConnectedState)
            return fail(kFtpInvalidHandle);
        // A line break inside the text would reach the server as a second command, so the whole
        // line is checked before CRLF is added.
        if (unsafeFtpArgument(line))
            return fail(kFtpInvalidParameter);
        const std::string wire = line + "\r\n";
        if (control->write(wire.data(), static_cast<qint64>(wire.size())) != static_cast<qint64>(wire.size()))
            return fail(socketFailure(*control));
        // One wait may send only part of the queue, so it repeats until nothing is left or the
        // deadline ends it.
        while (control->bytesToWrite() > 0)
            if (!control->waitForBytesWritten(remaining()))
                return fail(socketFailure(*control));
        return true;
    }

    // The next whole reply; 0 after a failure.
    int reply()
    {
        if (!control)
            return fail(kFtpInvalidHandle), 0;
        for (;;) {
            try {
                if (auto r = takeFtpReply(received)) {
                    owner.lastResponse_ = r->Text;
                    return r->Code;
                }
            } catch (const std::runtime_error&) {
                // After a malformed reply there is no telling where the next one starts, so the
                // connection is given up.
                received.clear();
                control->abort();
                return fail(kFtpExtendedError), 0;
            }
            // The wait can fail because the server has closed while its last bytes are already
            // here. They are looked for once more before this counts as a failure.
            if (control->bytesAvailable() == 0 && !control->waitForReadyRead(remaining()))
                if (control->bytesAvailable() == 0)
                    return fail(socketFailure(*control)), 0;
            received += control->readAll().toStdString();
        }
    }
    // The final reply, after any preliminary ones.
    int finalReply()
    {
        int code = 0;
        do
            code = reply();
        while (code >= 100 && code < 200);
        return code;
    }
    int command(const std::string& line)
    {
        if (!send(line))
            return 0;
        return finalReply();
    }
    // A command whose reply must have the first digit `expected`.
    bool simple(const std::string& line, int expected = 2)
    {
        // Zero means that the failure is already recorded, and a second fail here would overwrite
        // its number.
        const int code = command(line);
        if (code == 0)
            return false;
        if (code / 100 != expected)
            return fail(kFtpExtendedError);
        return true;
    }

    // Used for the control and the data connection alike, both with the host name given to
    // Connect. Certificate errors are asked for first, because they say more than the plain
    // channel error.
    bool encrypt(QSslSocket& socket)
    {
        startVerifiedTls(socket, host);
        if (socket.waitForEncrypted(remaining()))
            return true;
        const QList<QSslError> errors = socket.sslHandshakeErrors();
        if (!errors.isEmpty())
            return fail(certificateErrorNumber(errors));
        return fail(deadline.hasExpired() ? kFtpTimeout : kFtpSecurityChannelError);
    }

    // The type holds for the session on the server's side, so TYPE is sent only on a change, and
    // the new value is stored only once the server has accepted it.
    bool setType(bool binary)
    {
        const char wanted = binary ? 'I' : 'A';
        if (type == wanted)
            return true;
        if (!simple(std::string("TYPE ") + wanted))
            return false;
        type = wanted;
        return true;
    }

    // Before the transfer command: a passive connection made, or the
    // listener of an active one announced.
    bool prepareData()
    {
        data.reset();
        listener.reset();
        dataEnded = false;
        if (!passive)
            return listen();
        std::optional<uint16_t> port;
        if (useEpsv) {
            const int code = command("EPSV");
            if (code == 0)
                return false;
            // A 229 whose port can't be read leaves EPSV on, but this transfer still falls back to
            // PASV.
            if (code == 229)
                port = extendedPassivePort(owner.lastResponse_);
            else
                useEpsv = false;
        }
        if (!port) {
            const int code = command("PASV");
            if (code == 0)
                return false;
            if (code != 227)
                return fail(kFtpExtendedError);
            port = passivePort(owner.lastResponse_);
            if (!port)
                return fail(kFtpExtendedError);
        }
        data = std::make_unique<QSslSocket>();
        data->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The reply supplies only the port; the address is the one the control connection already
        // talks to.
        data->connectToHost(control->peerAddress(), *port);
        if (!data->waitForConnected(remaining()))
            return fail(deadline.hasExpired() ? kFtpTimeout : kFtpCannotConnect);
        return true;
    }

    // PORT can name only an IPv4 address, so any other local address fails here. Port 0 lets the
    // system choose a free one. The command carries it as two bytes: 50000 goes out as 195,80,
    // since 195 * 256 + 80 = 50000.
    bool listen()
    {
        const QHostAddress local = control->localAddress();
        bool v4 = false;
        const quint32 address = local.toIPv4Address(&v4);
        listener = std::make_unique<FtpDataListener>();
        if (!v4 || !listener->listen(local, 0))
            return fail(kFtpCannotConnect);
        const uint16_t port = listener->serverPort();
        const std::string line = "PORT " + std::to_string(address >> 24) + ","
            + std::to_string(address >> 16 & 255) + "," + std::to_string(address >> 8 & 255) + ","
            + std::to_string(address & 255) + "," + std::to_string(port >> 8) + ","
            + std::to_string(port & 255);
        return simple(line);
    }

    // After the transfer command: its preliminary reply, the server's
    // connection taken when active, and the data channel encrypted when the
    // control's is.
    bool startData(const std::string& line)
    {
        if (!send(line))
            return dropData();
        const int code = reply();
        if (code == 0)
            return dropData();
        if (code / 100 != 1)
            return fail(kFtpExtendedError), dropData();
        if (!passive && !accept())
            return dropData();
        if (protectData && !encrypt(*data))
            return dropData();
        return true;
    }

    bool accept()
    {
        // Only the control connection's peer may deliver or take the data.
        while (listener->waitForNewConnection(remaining())) {
            QTcpSocket* s = listener->nextPendingConnection();
            if (s->peerAddress().isEqual(control->peerAddress(), QHostAddress::TolerantConversion)) {
                // The listener is the socket's parent and would delete it when reset below, so the
                // socket is detached first.
                s->setParent(nullptr);
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                data.reset(static_cast<QSslSocket*>(s));
                listener.reset();
                return true;
            }
            // A connection from elsewhere is cut and the wait goes on within the same deadline.
            s->abort();
            s->deleteLater();
        }
        return fail(kFtpTimeout);
    }

    // Also the normal way to end a transfer, where its result is ignored. The false is for failure
    // paths, which can return it directly; lastError_ stays as it was.
    bool dropData()
    {
        if (data)
            data->abort();
        data.reset();
        listener.reset();
        return false;
    }

    // Reads what the data connection holds up to `size` bytes; waits for more
    // while fewer are in and it has not ended.
    bool readData(char* buffer, std::size_t size, std::size_t& read)
    {
        read = 0;
        while (read < size) {
            // Buffered bytes come before any look at the state, so what arrived just ahead of the
            // close is still delivered.
            if (data->bytesAvailable() > 0) {
                read += static_cast<std::size_t>(data->read(buffer + read, static_cast<qint64>(size - read)));
                continue;
            }
            if (dataEnded)
                break;
            if (data->state() != QAbstractSocket::ConnectedState) {
                dataEnded = true;
                continue;
            }
            if (!data->waitForReadyRead(remaining()) && data->bytesAvailable() == 0) {
                if (deadline.hasExpired() || data->error() == QAbstractSocket::SocketTimeoutError)
                    return fail(kFtpTimeout);
                // Any stop other than a timeout counts as the end of the data. Whether the
                // transfer was complete is then for the server's final reply to say.
                dataEnded = true;
            }
        }
        return true;
    }

    // Waits until no more than `mark` bytes are queued; 0 waits for the queue to empty.
    bool flushData(qint64 mark)
    {
        while (data->bytesToWrite() > mark)
            if (!data->waitForBytesWritten(remaining()))
                return fail(socketFailure(*data));
        return true;
    }

    // The bytes of one listing command; false when the server refused it.
    bool listingOf(const std::string& verb, const std::string& folder, std::string& bytes)
    {
        if (!setType(false) || !prepareData())
            return false;
        if (!startData(folder.empty() ? verb : verb + " " + folder))
            return false;
        char block[16384];
        for (;;) {
            std::size_t n = 0;
            if (!readData(block, sizeof block, n))
                return dropData();
            bytes.append(block, n);
            if (bytes.size() > kMaxListingBytes)
                return fail(kFtpExtendedError), dropData();
            // A block that isn't full marks the end. A listing of exactly 16384 bytes takes one
            // more round, which reads nothing.
            if (n < sizeof block)
                break;
        }
        dropData();
        // The data connection is gone by now, and the server reports on the whole listing. This
        // reply must be read, or the next command would take it for its own.
        const int code = finalReply();
        if (code == 0)
            return false;
        return code / 100 == 2 || fail(kFtpExtendedError);
    }

    // The entries of a folder ("" the current one) by MLSD, or by LIST
    // where the server knows no MLSD.
    bool entriesOf(const std::string& folder, std::vector<FtpFindRecord>& entries, bool& refused)
    {
        refused = false;
        std::string bytes;
        if (useMlsd) {
            if (listingOf("MLSD", folder, bytes)) {
                entries = parseListing(bytes, true, thisYear());
                return true;
            }
            // Codes 500 and 502 say that the command itself is unknown, so LIST is tried and MLSD
            // is not used again in this session. Another refusal, such as 550, concerns the
            // folder: it sets `refused`, from which Find concludes that the name may be a file.
            const int code = std::atoi(owner.lastResponse_.substr(0, 3).c_str());
            if (owner.lastError_ != kFtpExtendedError || (code != 500 && code != 502)) {
                refused = owner.lastError_ == kFtpExtendedError;
                return false;
            }
            useMlsd = false;
        }
        if (!listingOf("LIST", folder, bytes)) {
            refused = owner.lastError_ == kFtpExtendedError;
            return false;
        }
        entries = parseListing(bytes, false, thisYear());
        return true;
    }
};

FtpSession::FtpSession()
    : impl_(std::make_unique<Impl>(*this))
{
}

FtpSession::~FtpSession()
{
    Close();
}

bool FtpSession::Connect(const std::string& host, uint16_t port, const std::string& user,
    const std::string& password, bool passive)
{
    // Ends an earlier session before the deadline starts, so its goodbye takes no time from this
    // call.
    Close();
    Impl& s = *impl_;
    s.startCall();
    lastResponse_.clear();
    if (unsafeFtpArgument(host) || unsafeFtpArgument(user) || unsafeFtpArgument(password) || port == 0)
        return s.fail(kFtpInvalidParameter);
    std::optional<uint32_t> address = dottedAddress(host);
    if (!address)
        address = lookUpIPv4(host);
    if (!address)
        return s.fail(kFtpNameNotResolved);
    s.host = host;
    s.passive = passive;
    s.control = std::make_unique<QSslSocket>();
    // The address is in network byte order, while QHostAddress expects the host's.
    s.control->connectToHost(QHostAddress(ntohl(*address)), port);
    if (!s.control->waitForConnected(s.remaining())) {
        // Worked out before the reset, since the socket's error is gone with it.
        const bool late
            = s.deadline.hasExpired() || s.control->error() == QAbstractSocket::SocketTimeoutError;
        s.control.reset();
        return s.fail(late ? kFtpTimeout : kFtpCannotConnect);
    }
    // Leaves no half-open session behind: with control reset, Connected() is false. It keeps
    // lastError_, so the cause is recorded before it is called.
    const auto failed = [this] {
        impl_->control->abort();
        impl_->control.reset();
        return false;
    };
    int code = s.finalReply();
    if (code != 220)
        return code == 0 ? failed() : (s.fail(kFtpExtendedError), failed());
    // Asked before the login, because AUTH TLS has to come ahead of the user name and password if
    // they are to travel encrypted. A server that doesn't know FEAT just leaves the feature text
    // empty.
    code = s.command("FEAT");
    if (code == 0)
        return failed();
    const std::string features = code == 211 ? lastResponse_ : std::string();
    if (offersFeature(features, "AUTH TLS")) {
        // PBSZ must precede PROT, and both must follow the handshake. protectData is set only
        // after PROT P is accepted, since from then on both sides expect TLS on each data
        // connection.
        if (!s.simple("AUTH TLS") || !s.encrypt(*s.control) || !s.simple("PBSZ 0") || !s.simple("PROT P"))
            return failed();
        s.protectData = true;
    }
    code = s.command("USER " + (user.empty() ? std::string("anonymous") : user));
    if (code == 331)
        code = s.command("PASS " + (user.empty() && password.empty() ? std::string("guest@") : password));
    if (code == 0)
        return failed();
    if (code != 230 && code != 202)
        return s.fail(code == 530 || code == 332 ? kFtpLoginIncorrect : kFtpExtendedError), failed();
    // Servers announce MLSD under the name MLST. Without a feature list MLSD is tried anyway, and
    // entriesOf falls back to LIST if it is unknown.
    s.useMlsd = features.empty() || offersFeature(features, "MLST");
    return true;
}

bool FtpSession::Connected() const
{
    return impl_->control && impl_->control->state() == QAbstractSocket::ConnectedState;
}

bool FtpSession::Encrypted() const
{
    return impl_->control && impl_->control->isEncrypted();
}

void FtpSession::Close()
{
    Impl& s = *impl_;
    s.dropData();
    s.transfer = Impl::Transfer::None;
    if (s.control) {
        if (s.control->state() == QAbstractSocket::ConnectedState) {
            // Written directly instead of through send, so that closing leaves lastError_ alone.
            // The reply to QUIT isn't read, and the wait for the close is at most 200 ms.
            s.control->write("QUIT\r\n");
            s.control->disconnectFromHost();
            if (s.control->state() != QAbstractSocket::UnconnectedState)
                s.control->waitForDisconnected(200);
        }
        s.control.reset();
    }
    s.received.clear();
    // What the server agreed to ends with the connection. Zero equals neither 'I' nor 'A', so the
    // first transfer of the next session sends TYPE again.
    s.type = 0;
    s.useEpsv = true;
    s.protectData = false;
}

bool FtpSession::SetCurrentDirectory(const std::string& folder)
{
    impl_->startCall();
    return impl_->simple("CWD " + folder);
}

bool FtpSession::GetCurrentDirectory(std::string& folder)
{
    impl_->startCall();
    if (!impl_->simple("PWD"))
        return false;
    // `folder` is written only on success; a reply without a quoted name counts as a refusal.
    const auto path = quotedPath(lastResponse_);
    if (!path)
        return impl_->fail(kFtpExtendedError);
    folder = *path;
    return true;
}

bool FtpSession::CreateDirectory(const std::string& folder)
{
    impl_->startCall();
    return impl_->simple("MKD " + folder);
}

bool FtpSession::RemoveDirectory(const std::string& folder)
{
    impl_->startCall();
    return impl_->simple("RMD " + folder);
}

bool FtpSession::DeleteFile(const std::string& name)
{
    impl_->startCall();
    return impl_->simple("DELE " + name);
}

bool FtpSession::RenameFile(const std::string& oldName, const std::string& newName)
{
    impl_->startCall();
    // Checked before RNFR goes out, so a bad new name can't leave the server halfway through a
    // rename. The old name is checked in send.
    if (unsafeFtpArgument(newName))
        return impl_->fail(kFtpInvalidParameter);
    return impl_->simple("RNFR " + oldName, 3) && impl_->simple("RNTO " + newName);
}

bool FtpSession::Find(const std::string& pattern, std::vector<FtpFindRecord>& found)
{
    Impl& s = *impl_;
    s.startCall();
    found.clear();
    if (unsafeFtpArgument(pattern))
        return s.fail(kFtpInvalidParameter);
    // A listing needs the data connection too, and prepareData would drop the one of the open
    // file.
    if (s.transfer != Impl::Transfer::None)
        return s.fail(kFtpTransferInProgress);
    std::vector<FtpFindRecord> entries;
    bool refused = false;
    const std::size_t slash = pattern.rfind('/');
    const std::string folder
        = slash == std::string::npos ? std::string() : pattern.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (pattern.find_first_of("*?") != std::string::npos) {
        // Only the folder goes to the server; the wildcards are matched here against the names it
        // returns.
        if (!s.entriesOf(folder, entries, refused))
            return false;
        for (FtpFindRecord& e : entries)
            if (matchesFtpPattern(e.Name, name))
                found.push_back(std::move(e));
    } else if (s.entriesOf(pattern, entries, refused)) {
        found = std::move(entries);
    } else if (refused && !name.empty()) {
        // Not a folder: the one entry of that name in its folder.
        if (!s.entriesOf(folder, entries, refused))
            return false;
        for (FtpFindRecord& e : entries)
            if (e.Name == name)
                found.push_back(std::move(e));
    } else {
        return false;
    }
    // An empty result counts as a failure with its own number, even when the listing itself went
    // well.
    return !found.empty() || s.fail(kFtpNoMoreFiles);
}

bool FtpSession::OpenFile(const std::string& name, bool write, bool binary)
{
    Impl& s = *impl_;
    s.startCall();
    if (!s.control)
        return s.fail(kFtpInvalidHandle);
    if (s.transfer != Impl::Transfer::None)
        return s.fail(kFtpTransferInProgress);
    if (unsafeFtpArgument(name))
        return s.fail(kFtpInvalidParameter);
    if (!s.setType(binary) || !s.prepareData() || !s.startData((write ? "STOR " : "RETR ") + name))
        return false;
    // Set only after every step has succeeded, so a failed open leaves no transfer behind.
    s.transfer = write ? Impl::Transfer::Write : Impl::Transfer::Read;
    return true;
}

// The deadline starts anew with each call and so limits one read, not the whole file. True with
// fewer bytes than asked for means the end of the file.
bool FtpSession::ReadFile(char* buffer, std::size_t size, std::size_t& read)
{
    Impl& s = *impl_;
    s.startCall();
    read = 0;
    if (s.transfer != Impl::Transfer::Read || !s.data)
        return s.fail(kFtpInvalidHandle);
    return s.readData(buffer, size, read);
}

bool FtpSession::WriteFile(const char* data, std::size_t size)
{
    Impl& s = *impl_;
    s.startCall();
    if (s.transfer != Impl::Transfer::Write || !s.data)
        return s.fail(kFtpInvalidHandle);
    if (s.data->state() != QAbstractSocket::ConnectedState)
        return s.fail(kFtpConnectionAborted);
    if (size > 0 && s.data->write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
        return s.fail(s.socketFailure(*s.data));
    // Blocks go out in runs, not one small segment each.
    if (s.data->bytesToWrite() >= kWriteRun)
        s.data->flush();
    // Up to 1 MiB may stay queued and the call returns at once, so a socket error can show up only
    // in a later write or in CloseFile.
    return s.data->bytesToWrite() <= kWriteHighMark || s.flushData(kWriteLowMark);
}

bool FtpSession::CloseFile()
{
    Impl& s = *impl_;
    s.startCall();
    if (s.transfer == Impl::Transfer::None)
        return s.fail(kFtpInvalidHandle);
    const bool writing = s.transfer == Impl::Transfer::Write;
    // Cleared before anything can fail, so that even a failed close lets another file be opened.
    s.transfer = Impl::Transfer::None;
    if (!s.data)
        return s.fail(kFtpInvalidHandle);
    if (writing) {
        // The queue is emptied first, because closing the data connection is what tells the server
        // that the file is complete.
        if (!s.flushData(0))
            return s.dropData();
        s.data->disconnectFromHost();
        if (s.data->state() != QAbstractSocket::UnconnectedState)
            s.data->waitForDisconnected(s.remaining());
    }
    // Has to be worked out before dropData, which resets the data socket.
    const bool ended = !writing && (s.dataEnded || s.data->state() != QAbstractSocket::ConnectedState);
    s.dropData();
    // Read after the data connection is closed: a server still sending an unfinished download
    // gives its final reply only once it notices the close.
    const int code = s.finalReply();
    if (code == 0)
        return false;
    // A download closed before its end draws a refusal, which is no failure.
    if (code / 100 != 2 && (writing || ended))
        return s.fail(kFtpExtendedError);
    return true;
}

bool FtpSession::FileOpen() const
{
    return impl_->transfer != Impl::Transfer::None;
}

} // namespace platform::net
