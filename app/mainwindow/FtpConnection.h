#pragma once

// The FTP control of the main window, as the exit uses it.
class FtpConnection {
public:
    virtual ~FtpConnection() = default;
    // Closes the open connection, if any.
    virtual void Disconnect() = 0;
};

// Until the FTP control is there, a disconnect is counted.
class RecordedFtpConnection : public FtpConnection {
public:
    void Disconnect() override { ++disconnects; }
    int disconnects = 0;
};
