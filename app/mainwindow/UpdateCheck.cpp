#include "app/mainwindow/UpdateCheck.h"

#include "app/foundation/ModFolderExits.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace {

struct Source {
    std::string_view edition;
    std::string_view address;
};

// One description per edition; the maker's and the first distributor's web
// servers by their host names.
constexpr std::array<Source, 3> kSources { {
    { "Morvida", "http://updates.morvida.example/Capsilo3SE/Update.txt" },
    { "Varnholt", "http://updates.varnholt.example/update/capsilo3/Update.txt" },
    { "Tessaflow", "http://updates.varnholt.example/update/capsilo3qdn/Update.txt" },
} };

std::string updatesFolder(const std::string& dataFolder)
{
    return dataFolder + "/Updates";
}

// The leading decimal number of a part; blanks before it are skipped, a
// number past the 32-bit range counts as the largest.
int32_t leadingNumber(std::string_view part)
{
    size_t at = 0;
    while (at < part.size() && part[at] == ' ')
        ++at;
    int64_t value = 0;
    for (; at < part.size() && std::isdigit(static_cast<unsigned char>(part[at])); ++at)
        value = std::min<int64_t>(value * 10 + (part[at] - '0'), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(value);
}

} // namespace

UpdateCheck::UpdateCheck(DownloadMaker makeDownload, UpdateNotice& notice)
    : makeDownload_(std::move(makeDownload))
    , notice_(notice)
{
}

void UpdateCheck::StartUpdateCheck(const std::string& dataFolder, const std::string& editionName)
{
    download_ = makeDownload_();
    download_->Finished = [this] { FileDownload_Finished(); };
    const std::string folder = updatesFolder(dataFolder);
    if (!ModFolderExits::FolderExists(folder)) {
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        if (ec)
            platform::core::raise(
                platform::core::vbErrorOfSystemError(ec.value()), {}, folder + ": " + ec.message());
    }
    description_ = folder + "/Update.txt";
    const std::string address = UpdateAddress(editionName);
    if (!address.empty()) {
        int32_t result = 0;
        download_->DoDownload(address, description_, result);
    }
    running_ = true;
}

void UpdateCheck::FileDownload_Finished()
{
    finished_ = std::move(download_);
    if (!running_)
        return;
    std::ifstream in(description_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<Version> offered = VersionOfDescription(text);
    if (offered && IsNewer(*offered))
        notice_.ShowNotice();
}

std::optional<UpdateCheck::Version> UpdateCheck::VersionOfDescription(std::string_view text)
{
    const std::string_view line = text.substr(0, text.find("\r\n"));
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t dot = line.find('.', from);
        parts.push_back(
            line.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos)
            break;
        from = dot + 1;
    }
    if (parts.size() < 3)
        return std::nullopt;
    return Version { leadingNumber(parts[0]), leadingNumber(parts[1]), leadingNumber(parts[2]) };
}

bool UpdateCheck::IsNewer(const Version& description, const Version& program)
{
    return description > program;
}

std::string UpdateCheck::UpdateAddress(std::string_view editionName)
{
    for (const Source& source : kSources)
        if (source.edition == editionName)
            return std::string(source.address);
    return {};
}
