#pragma once

#include "app/delivery/FtpEvents.h"
#include "app/delivery/FtpHandles.h"
#include "app/delivery/cDirItem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::forms {
class PropertyBag;
}
namespace platform::net {
struct FtpFindRecord;
}

// The FTP control: one connection, shared with every other instance through
// the handles it is given, remote folders and files, transfers in blocks of
// 1024 bytes with an event after each, and the listing of the remote folder.
// Every call blocks until the server has answered; failures come only as
// FtpError. The members are virtual so that a test can stand in for it.
class FTP {
public:
    static constexpr char ProgID[] = "Capsilo30.FTP";
    // INTERNET_FLAG_PASSIVE; 0 gives active mode.
    static constexpr int32_t kPassive = 0x8000000;
    static constexpr int32_t kAscii = 1;
    static constexpr int32_t kBinary = 2;
    // The fixed picture's size in pixels: the control keeps it whatever it
    // is given.
    static constexpr int kPictureWidth = 32;
    static constexpr int kPictureHeight = 32;

    explicit FTP(FtpHandles& shared);
    virtual ~FTP() = default;
    FTP(const FTP&) = delete;
    FTP& operator=(const FTP&) = delete;

    FtpEvents* Events = nullptr;
    // The host learns which property changed (for its property bag).
    std::function<void(const std::string&)> PropertyChanged;

    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    int32_t ConnectionType() const { return connectionType_; }
    void ConnectionType(int32_t value);
    int32_t TransferType() const { return transferType_; }
    void TransferType(int32_t value);
    // Missing keys give the defaults; values equal to them are left out.
    void ReadProperties(const platform::forms::PropertyBag& PropBag);
    void WriteProperties(platform::forms::PropertyBag& PropBag) const;

    virtual int32_t GetFileSize() { return 0; }
    // Closes an open connection first; Port is a whole number 1 to 65535.
    virtual bool Connect(const std::string& ConnectionName, const std::string& URL, const std::string& Port,
        const std::string& User, const std::string& Password, const std::string& ProxyName = {},
        const std::string& ProxyBypass = {});
    virtual void GetDirectoryListing(const std::string& sFilter);
    std::vector<cDirItem>& Directory() { return mCol; }
    // False after the one FtpError of a folder that could not be entered.
    virtual bool SetDirectory(const std::string& Direc);
    virtual std::string GetFTPDirectory();
    virtual void RenameSelection(const std::string& OldName, const std::string& NewName);
    virtual void DeleteSelection(const std::string& Filename);
    virtual std::string DownloadFile(
        const std::string& Filename, const std::string& FileToSaveTo, bool DoNotSave);
    virtual void UploadFile(
        const std::string& FileToWrite, const std::string& FileToSave, const std::string& DataTosave);
    virtual void Disconnect();
    virtual void MakeDir(const std::string& Direc);

    // The listing, folders first.
    std::vector<cDirItem> mCol;

private:
    platform::net::FtpSession* session() const { return shared_.Connection.get(); }
    void raiseError(const std::string& Error, const std::string& Func, int32_t ErrorNum);
    void raiseMessage(int32_t MsgNum);
    void raiseProgress(int64_t Total, int64_t Current);
    // The session's last failure (6 without one) through ReportFtpError.
    void reportFailure(const std::string& Func);
    void ReportFtpError(int32_t n, const std::string& Func, const std::string& lastResponse = {});
    void UploadFromFile(const std::string& local, const std::string& remote);
    void UploadData(const std::string& remote, const std::string& data);
    void closeUpload(bool failed);
    int32_t FtpFileSize(const std::string& name);
    platform::net::FtpFindRecord FtpFindData(const std::string& name);
    void AddDirItem(const platform::net::FtpFindRecord& record);
    void ClearDirItems() { mCol.clear(); }
    void closeHandles();
    bool binary() const { return (transferType_ & 3) != kAscii; }

    FtpHandles& shared_;
    bool enabled_ = false;
    int32_t connectionType_ = kPassive;
    int32_t transferType_ = kAscii;
};
