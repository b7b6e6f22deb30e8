/*
 * Sets certificate checking and the expected peer name on the socket before starting the
 * handshake, because both must be in place when it begins.
 */
#include "platform/net/TlsUpgrade.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace platform::net {

void startVerifiedTls(QSslSocket& socket, const std::string& peerName)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.setSslConfiguration(config);
    socket.setPeerVerifyName(QString::fromStdString(peerName));
    socket.startClientEncryption();
}

} // namespace platform::net
