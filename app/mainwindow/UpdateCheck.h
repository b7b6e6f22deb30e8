#pragma once

#include "app/delivery/UpdateDownload.h"
#include "app/delivery/UpdateNotice.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The quiet check for a newer version at start: the edition's update
// description is downloaded into the data folder's "Updates", and when its
// first line names a later version than the program's the notice shows.
class UpdateCheck {
public:
    struct Version {
        int32_t Major = 0;
        int32_t Minor = 0;
        int32_t Revision = 0;
        auto operator<=>(const Version&) const = default;
    };
    // The running program's version.
    static constexpr Version kProgramVersion { 3, 0, 22 };

    using DownloadMaker = std::function<std::unique_ptr<UpdateDownload>()>;
    UpdateCheck(DownloadMaker makeDownload, UpdateNotice& notice);

    // Makes a new download, creates <dataFolder>/Updates when missing and
    // downloads the description of the edition there; an unknown edition
    // downloads nothing. A folder that cannot be made raises its error.
    void StartUpdateCheck(const std::string& dataFolder, const std::string& editionName);
    // The download's Finished: reads the description and shows the notice
    // when it names a later version. A description that cannot be read or
    // whose first line has fewer than three parts shows nothing.
    void FileDownload_Finished();

    // The version of a description's first line "major.minor.revision":
    // each part's leading decimal number, blanks before it skipped, 0 when
    // it starts with none; nothing with fewer than three parts.
    static std::optional<Version> VersionOfDescription(std::string_view text);
    // Whether the description's version comes after the program's: major,
    // then minor, then revision.
    static bool IsNewer(const Version& description, const Version& program = kProgramVersion);
    // The edition's description address; empty for an unknown edition.
    static std::string UpdateAddress(std::string_view editionName);

    bool UpdateCheckRunning() const { return running_; }
    // The download under way, or null.
    UpdateDownload* FileDownload() const { return download_.get(); }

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
