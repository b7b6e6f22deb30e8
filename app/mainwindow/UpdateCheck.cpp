/*
 * Fetches the update description through a download object and, once that reports Finished,
 * compares the version in it with the program's. StartUpdateCheck sets the path and the running
 * flag that the handler depends on.
 */
#include "app/mainwindow/UpdateCheck.h"

#include "app/delivery/ModReadTextFile.h"
#include "app/foundation/ModFolderExits.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"

#include <filesystem>

UpdateCheck::UpdateCheck(DownloadMaker makeDownload, UpdateNotice& notice)
    : makeDownload_(std::move(makeDownload))
    , notice_(notice)
{
}

void UpdateCheck::StartUpdateCheck(const std::string& dataFolder, const std::string& editionName)
{
    download_ = makeDownload_();
    // The handler captures this, so the object must stay at its address while the download can
    // still report.
    download_->Finished = [this] { FileDownload_Finished(); };
    const std::string folder = dataFolder + "/Updates";
    if (!ModFolderExits::FolderExists(folder)) {
        // With an error_code the call does not throw for a system failure, which is raised below
        // with the folder's name instead.
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        if (ec)
            platform::core::raise(
                platform::core::vbErrorOfSystemError(ec.value()), {}, folder + ": " + ec.message());
    }
    description_ = folder + "/Update.txt";
    const std::string address = UpdateSources::TextAddress(editionName, Sources);
    if (!address.empty()) {
        int32_t result = 0;
        download_->DoDownload(address, description_, result);
    }
    running_ = true;
}

void UpdateCheck::FileDownload_Finished()
{
    // From here FileDownload() gives null, and the download kept from an earlier check is freed.
    finished_ = std::move(download_);
    if (!running_)
        return;
    const auto offered = UpdateSources::VersionOfDescription(ModReadTextFile::ReadTextFile(description_));
    if (offered && UpdateSources::IsNewer(*offered))
        notice_.ShowNotice();
}
