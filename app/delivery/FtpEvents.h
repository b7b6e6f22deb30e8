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
    // After each block of a transfer: the expected byte count, never less
    // than Current, and the bytes moved so far.
    virtual void FtpProgress(int32_t Total, int32_t Current) = 0;
    // After each entry the listing adds: always 100, and the entries so far.
    virtual void FtpListItem(int32_t Max, int32_t Count) { (void)Max, (void)Count; }
};
