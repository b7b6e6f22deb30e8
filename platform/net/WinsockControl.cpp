/*
 * Drives one TLS-capable Qt socket and reports to a bound client through events. Connect creates
 * the socket and wires its signals; each signal queues a closure, which later changes the state
 * and calls the client from the event loop. Incoming bytes collect in a buffer until GetData or
 * GetBytes takes them. Close and Connect both go through drop, which discards the socket and the
 * buffer and makes the events still queued stale. Events therefore need a running event loop, and
 * a new Connect needs a Close first, even after an error.
 */
#include "platform/net/WinsockControl.h"

#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"
#include "platform/net/TlsUpgrade.h"
#include "platform/ui/Application.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>

#include <climits>

namespace platform::net {

namespace {

// The socket control's error numbers for Qt's socket errors.
struct ErrorNumber {
    QAbstractSocket::SocketError error;
    int32_t number;
};
constexpr ErrorNumber kErrorNumbers[] = {
    { QAbstractSocket::ConnectionRefusedError, 10061 },
    { QAbstractSocket::HostNotFoundError, 11001 },
    { QAbstractSocket::SocketAccessError, 10013 },
    { QAbstractSocket::SocketResourceError, 10055 },
    { QAbstractSocket::SocketTimeoutError, 10060 },
    { QAbstractSocket::NetworkError, 10050 },
    { QAbstractSocket::AddressInUseError, 10048 },
    { QAbstractSocket::SslHandshakeFailedError, 10071 },
};

// Errors without a row in the table are reported as 10004.
int32_t errorNumber(QAbstractSocket::SocketError error)
{
    for (const ErrorNumber& e : kErrorNumbers)
        if (e.error == error)
            return e.number;
    return 10004;
}

// Byte counts above 2147483647 are reported as that maximum instead of wrapping to a negative
// number.
int32_t clampToLong(qint64 n)
{
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

std::string firstLocalIPv4()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString().toStdString();
    return "127.0.0.1";
}

} // namespace

// Qt's signals are turned into the control's events through the event
// queue, each stamped with the connection it belongs to: an event of a
// connection that was closed since never reaches the client.
struct WinsockControl::Impl {
    WinsockControl& control;
    // Parent of the sockets and receiver of all signals and queued calls; destroying it cancels
    // the calls still waiting, whose closures hold a pointer to this Impl.
    QObject context;
    QPointer<QSslSocket> socket;
    int16_t state = sckClosed;
    // Number of the current connection, raised by every drop.
    unsigned generation = 0;
    // Bytes already read from the socket but not yet taken by the client.
    QByteArray received;
    std::string tlsErrors;

    explicit Impl(WinsockControl& c)
        : control(c)
    {
    }

    ~Impl() { drop(); }

    // Leaves the state alone, so the caller sets it. Calling it without a socket is harmless,
    // though it still makes queued events stale.
    void drop()
    {
        ++generation;
        if (socket) {
            // Disconnecting first keeps the signals that abort can emit from being queued under
            // the new generation. Deletion is deferred because a client may close the control from
            // inside one of its events.
            socket->disconnect(&context);
            socket->abort();
            socket->deleteLater();
        }
        socket = nullptr;
        received.clear();
        tlsErrors.clear();
    }

    // Runs the event from the event loop unless a drop came in between: an event stamped 3 is
    // discarded once generation is 4.
    template <class F> void later(F&& event)
    {
        const unsigned stamp = generation;
        QMetaObject::invokeMethod(
            &context,
            [this, stamp, event = std::forward<F>(event)]() mutable {
                if (stamp == generation)
                    event();
            },
            Qt::QueuedConnection);
    }

    WinsockEvents* client() const { return control.client_; }

    void sendProgress(qint64 written)
    {
        // Plain bytes and encrypted bytes wait in separate buffers, so the remaining amount is the
        // sum of both.
        const qint64 queued = socket ? socket->bytesToWrite() + socket->encryptedBytesToWrite() : 0;
        if (client())
            client()->SendProgress(clampToLong(written), clampToLong(queued));
    }

    void connectSignals(QSslSocket* s)
    {
        QObject::connect(s, &QAbstractSocket::connected, &context, [this] {
            // The state changes together with the event, so State still says connecting until the
            // client is told.
            later([this] {
                state = sckConnected;
                if (client())
                    client()->Connect();
            });
        });
        QObject::connect(s, &QAbstractSocket::disconnected, &context, [this] {
            later([this] {
                // After an error the state is no longer sckConnected, so the client gets no Close
                // event on top of the Error.
                if (state != sckConnected)
                    return;
                state = sckClosing;
                if (client())
                    client()->Close();
            });
        });
        QObject::connect(s, &QIODevice::readyRead, &context, [this] {
            later([this] {
                if (!socket)
                    return;
                // The count reported is everything held, not just what is new: 100 bytes left
                // untaken plus 50 arriving gives 150.
                received += socket->readAll();
                if (!received.isEmpty() && client())
                    client()->DataArrival(clampToLong(received.size()));
            });
        });
        QObject::connect(s, &QIODevice::bytesWritten, &context,
            [this](qint64 written) { later([this, written] { sendProgress(written); }); });
        // Over TLS the bytes above are taken into the encrypted stream at
        // once; what still waits is the stream's, reported as it leaves.
        QObject::connect(s, &QSslSocket::encryptedBytesWritten, &context,
            [this](qint64) { later([this] { sendProgress(0); }); });
        // Collected at once, not queued, so that the texts are ready when the handshake failure is
        // signalled and its description is put together.
        QObject::connect(s, &QSslSocket::sslErrors, &context, [this](const QList<QSslError>& errors) {
            for (const QSslError& e : errors) {
                if (!tlsErrors.empty())
                    tlsErrors += "; ";
                tlsErrors += e.errorString().toStdString();
            }
        });
        QObject::connect(s, &QSslSocket::encrypted, &context, [this] {
            later([this] {
                if (client())
                    client()->Encrypted();
            });
        });
        QObject::connect(
            s, &QAbstractSocket::errorOccurred, &context, [this](QAbstractSocket::SocketError e) {
                // The peer's close is the Close event, not an error.
                if (e == QAbstractSocket::RemoteHostClosedError)
                    return;
                // The text is copied now because the socket's error string may have changed by the
                // time the queued event runs.
                std::string description = socket ? socket->errorString().toStdString() : std::string();
                if (e == QAbstractSocket::SslHandshakeFailedError && !tlsErrors.empty())
                    description = "TLS: " + tlsErrors;
                later([this, e, description] {
                    state = sckError;
                    if (client())
                        client()->Error(errorNumber(e), description);
                });
            });
    }
};

WinsockControl::WinsockControl()
    : impl_(std::make_unique<Impl>(*this))
{
}

// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
WinsockControl::~WinsockControl() = default;

void WinsockControl::Bind(WinsockEvents* client)
{
    client_ = client;
}

int16_t WinsockControl::State() const
{
    return impl_->state;
}

// Once connected, this is the address the connection really uses; an IPv4-mapped IPv6 address is
// converted. A pure IPv6 connection, or none, falls back to the first non-loopback IPv4 address of
// the machine.
std::string WinsockControl::LocalIP() const
{
    if (impl_->socket && impl_->state == sckConnected) {
        const QHostAddress local = impl_->socket->localAddress();
        bool ok = false;
        const QHostAddress v4(local.toIPv4Address(&ok));
        if (ok)
            return v4.toString().toStdString();
    }
    return firstLocalIPv4();
}

void WinsockControl::Connect()
{
    if (impl_->state != sckClosed)
        throw core::VbError(40020, "Winsock", "Invalid operation at current state");
    ui::ensureApplication();
    // Raises the generation before the new socket exists, so its events carry a stamp of their
    // own.
    impl_->drop();
    impl_->socket = new QSslSocket(&impl_->context);
    impl_->connectSignals(impl_->socket);
    impl_->state = sckConnecting;
    impl_->socket->connectToHost(QString::fromStdString(RemoteHost), static_cast<quint16>(RemotePort));
}

// Raises no Close event; that one reports only the peer's side ending the connection. Unsent data
// is discarded by the abort.
void WinsockControl::Close()
{
    impl_->drop();
    impl_->state = sckClosed;
}

void WinsockControl::SendData(std::string_view text)
{
    const std::string bytes = core::toAnsi(text);
    SendData(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Only queues the bytes and returns; the event loop sends them, and SendProgress tells how far
// they have got.
void WinsockControl::SendData(std::span<const uint8_t> bytes)
{
    if (impl_->state != sckConnected || !impl_->socket)
        throw core::VbError(
            40006, "Winsock", "Wrong protocol or connection state for the requested transaction or request");
    impl_->socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Takes everything received so far and empties the buffer, converting from the ANSI code page;
// GetBytes does the same without conversion. With nothing received the result is empty.
std::string WinsockControl::GetData()
{
    const QByteArray taken = std::exchange(impl_->received, {});
    return core::fromAnsi(std::string_view(taken.constData(), static_cast<size_t>(taken.size())));
}

std::string WinsockControl::GetBytes()
{
    const QByteArray taken = std::exchange(impl_->received, {});
    return std::string(taken.constData(), static_cast<size_t>(taken.size()));
}

// Needs an established connection and returns before the handshake is done: success arrives as the
// Encrypted event, failure as Error. Texts from an earlier attempt are cleared so they cannot
// appear in this one's description.
void WinsockControl::StartTls(const std::string& peerName)
{
    if (impl_->state != sckConnected || !impl_->socket)
        throw core::VbError(
            40006, "Winsock", "Wrong protocol or connection state for the requested transaction or request");
    impl_->tlsErrors.clear();
    startVerifiedTls(*impl_->socket, peerName);
}

bool WinsockControl::IsEncrypted() const
{
    return impl_->socket && impl_->socket->isEncrypted();
}

} // namespace platform::net
