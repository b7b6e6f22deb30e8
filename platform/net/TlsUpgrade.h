#pragma once

#include <string>

class QSslSocket;

namespace platform::net {

// Starts TLS on the connected socket as its client: the peer's certificate
// must verify against the system's certificate authorities and name
// peerName (a host name or an address). The handshake runs from here on.
void startVerifiedTls(QSslSocket& socket, const std::string& peerName);

} // namespace platform::net
