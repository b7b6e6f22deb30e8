#pragma once

#include "app/delivery/UpdateDownload.h"
#include "app/delivery/UpdateNotice.h"
#include "app/delivery/UpdateSources.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

// The quiet check for a newer version at start: the edition's update
// description is downloaded into the data folder's "Updates", and when its
// first line names a later version than the program's the notice shows.
class UpdateCheck {
public:
    using DownloadMaker = std::function<std::unique_ptr<UpdateDownload>()>;
    UpdateCheck(DownloadMaker makeDownload, UpdateNotice& notice);

    // Makes a new download, creates <dataFolder>/Updates when missing and
    // downloads the description of the edition there; an edition without
    // addresses downloads nothing. A folder that cannot be made raises its
    // error.
    void StartUpdateCheck(const std::string& dataFolder, const std::string& editionName);
    // The download's Finished: reads the description and shows the notice
    // when it names a later version. A description that cannot be read or
    // whose first line has fewer than three parts shows nothing.
    void FileDownload_Finished();

    bool UpdateCheckRunning() const { return running_; }
    // The download under way, or null.
    UpdateDownload* FileDownload() const { return download_.get(); }

    // The editions' addresses; a test puts its own.
    std::span<const UpdateSources::Source> Sources = UpdateSources::BuildSources();

private:
    DownloadMaker makeDownload_;
    UpdateNotice& notice_;
    std::unique_ptr<UpdateDownload> download_;
    // The download that raised Finished: its event is still running when
    // the handler lets it go.
    std::unique_ptr<UpdateDownload> finished_;
    std::string description_;
    bool running_ = false;
};
