#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::net {

// States of the socket control, as its State property reports them.
enum SocketState : int16_t {
    sckClosed = 0,
    sckOpen = 1,
    sckListening = 2,
    sckConnectionPending = 3,
    sckResolvingHost = 4,
    sckHostResolved = 5,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,
    sckError = 9,
};

// What the socket control tells the one client bound to it. Every event
// comes on the user-interface thread, from inside the event loop (a pumping
// wait lets them run), never from inside a call of the control.
class WinsockEvents {
public:
    virtual ~WinsockEvents() = default;
    virtual void Connect() { }
    // The peer closed the connection.
    virtual void Close() { }
    // bytesTotal bytes wait to be taken with GetData.
    virtual void DataArrival(int32_t /*bytesTotal*/) { }
    virtual void Error(int32_t /*number*/, const std::string& /*description*/) { }
    // bytesSent went out since the last event; bytesRemaining are still queued.
    virtual void SendProgress(int32_t /*bytesSent*/, int32_t /*bytesRemaining*/) { }
    // The connection is encrypted after StartTls; a failure of the upgrade
    // comes as Error instead.
    virtual void Encrypted() { }
};

// The event-driven TCP client control: connects to RemoteHost:RemotePort,
// queues what is sent, reports through the bound client's events. Texts are
// UTF-8 in the program and Windows-1252 on the wire.
class WinsockControl {
public:
    WinsockControl();
    ~WinsockControl();
    WinsockControl(const WinsockControl&) = delete;
    WinsockControl& operator=(const WinsockControl&) = delete;

    // The client that receives the events (nullptr: none); one at a time.
    void Bind(WinsockEvents* client);
    WinsockEvents* BoundClient() const { return client_; }

    std::string RemoteHost;
    int32_t RemotePort = 0;

    int16_t State() const;
    // The local address of the connection in dotted form; the first IPv4
    // address of the machine while unconnected.
    std::string LocalIP() const;

    // Starts connecting; the Connect or Error event tells how it went.
    void Connect();
    void Close();
    // Queues the text as Windows-1252 bytes and returns at once.
    void SendData(std::string_view text);
    // Queues the bytes as they are.
    void SendData(std::span<const uint8_t> bytes);
    // Takes every byte received so far, as text.
    std::string GetData();
    // Takes every byte received so far, as it came.
    std::string GetBytes();

    // Starts TLS on the connected socket: the peer's certificate must verify
    // against the system's certificate authorities and name peerName.
    void StartTls(const std::string& peerName);
    bool IsEncrypted() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    WinsockEvents* client_ = nullptr;
};

} // namespace platform::net
