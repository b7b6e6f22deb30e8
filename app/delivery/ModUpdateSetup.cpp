/*
 * Checks a downloaded setup program against its signature and runs it. Checking and starting share
 * one routine that reads the file into memory and hands back the bytes that verified. Starting
 * repeats the check, writes those bytes to a fresh folder and launches that copy, so an earlier
 * check result is not relied on.
 */
#include "app/delivery/ModUpdateSetup.h"

#include "app/delivery/ModReadTextFile.h"
#include "platform/net/DetachedSignature.h"
#include "platform/shell/ShellExecute.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace ModUpdateSetup {

namespace {

namespace fs = std::filesystem;

// The bytes of the setup program when they verify.
std::optional<std::string> verifiedBytes(const std::string& setupFile, const std::string& publicKey)
{
    if (!fs::is_regular_file(setupFile))
        return std::nullopt;
    std::string bytes = ModReadTextFile::ReadTextFile(setupFile);
    const std::string signature = ModReadTextFile::ReadTextFile(SignatureFile(setupFile));
    if (!platform::net::VerifyEd25519(bytes, signature, publicKey))
        return std::nullopt;
    // Returns the content, not a yes or no, so the caller can run what was checked without reading
    // the file again.
    return bytes;
}

// A folder that did not exist before, beside the setup program.
std::optional<fs::path> newFolder(const fs::path& beside)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path folder = beside / ("run-" + std::to_string(random()));
        std::error_code ec;
        // A name already taken makes this false without an error, and the next attempt draws
        // another number.
        if (fs::create_directory(folder, ec) && !ec) {
            fs::permissions(folder, fs::perms::owner_all, ec);
            return folder;
        }
    }
    return std::nullopt;
}

} // namespace

std::string SignatureFile(const std::string& setupFile)
{
    return setupFile + ".sig";
}

SetupCheck CheckSetup(const std::string& setupFile, const std::string& publicKey)
{
    // Tested first, so a build without a usable key is told apart from a file that fails.
    if (!platform::net::IsEd25519PublicKey(publicKey))
        return SetupCheck::NoKey;
    return verifiedBytes(setupFile, publicKey) ? SetupCheck::Verified : SetupCheck::Failed;
}

bool StartVerifiedSetup(const std::string& setupFile, const std::string& publicKey)
{
    const std::optional<std::string> bytes = verifiedBytes(setupFile, publicKey);
    if (!bytes)
        return false;
    const std::optional<fs::path> folder = newFolder(fs::path(setupFile).parent_path());
    if (!folder)
        return false;
    const fs::path program = *folder / fs::path(setupFile).filename();
    {
        // The inner block closes the file before the launch; some systems refuse to run a program
        // still open for writing.
        std::ofstream out(program, std::ios::binary);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    // Replaces the permissions: the owner may read and run the copy, and nobody is granted
    // writing.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec, ec);
    return !ec && platform::shell::startDetached(program.string(), {});
}

} // namespace ModUpdateSetup
