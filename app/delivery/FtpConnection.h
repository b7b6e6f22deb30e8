#pragma once

#include <cstdint>
#include <string>

// The FTP control's events, raised from inside its calls.
class FtpEvents {
public:
    virtual ~FtpEvents() = default;
    // A failure the control reports instead of raising it: its text, the
    // operation, and a WinINet or the control's own number.
    virtual void FtpError(const std::string& Error, const std::string& Func, int32_t ErrorNum) = 0;
    // 0 connected, 1 renamed, 2 deleted, 3 downloaded, 4 uploaded,
    // 5 disconnected, 6 folder made.
    virtual void FtpMessage(int32_t MsgNum) = 0;
    // After each block of an upload: the local file's size and the bytes sent.
    virtual void FtpProgress(int32_t Total, int32_t Current) = 0;
};

// The FTP control of the main window.
class FtpConnection {
public:
    virtual ~FtpConnection() = default;
    // Opens a session under the agent name ConnectionName and logs in;
    // false after FtpError when it could not.
    virtual bool Connect(const std::string& ConnectionName, const std::string& URL, const std::string& Port,
        const std::string& User, const std::string& Password)
        = 0;
    virtual void SetDirectory(const std::string& Direc) = 0;
    // Writes the local file FileToSave as FileToWrite in blocks of 1024
    // bytes, FtpProgress after each and FtpMessage 4 at the end (after a
    // failed write too).
    virtual void UploadFile(
        const std::string& FileToWrite, const std::string& FileToSave, const std::string& DataTosave)
        = 0;
    // Closes the open connection, if any.
    virtual void Disconnect() = 0;
    virtual void GetDirectoryListing(const std::string& sFilter) = 0;

    FtpEvents* Events = nullptr;
};
