// A 50 MB file uploaded and downloaded by the FTP control (binary, passive,
// 1024-byte blocks with an event and a pass of the event loop after each)
// against curl moving the same file to and from the same pyftpdlib peer in
// the same run; each side's time includes its login and its goodbye.
#include "app/delivery/DeliveryState.h"
#include "app/delivery/FTP.h"
#include "bench/ScratchFolder.h"
#include "platform/ui/Application.h"
#include "tests/support/PeerProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr size_t kFileBytes = 50 * 1024 * 1024;

struct Failures : FtpEvents {
    int count = 0;
    void FtpError(const std::string& Error, const std::string& Func, int32_t) override
    {
        ++count;
        std::fprintf(stderr, "%s: %s\n", Func.c_str(), Error.c_str());
    }
    void FtpMessage(int32_t) override { }
    void FtpProgress(int32_t, int32_t) override { }
};

template <class F> double secondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path dir = makeScratchFolder("ftp");
    if (dir.empty())
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    platform::ui::ensureApplication();
    const fs::path root = dir / "root";
    fs::create_directories(root);
    const std::string local = (dir / "capture.bin").string();
    {
        std::mt19937 random(7);
        std::string bytes(kFileBytes, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::ofstream(local, std::ios::binary) << bytes;
        std::ofstream(root / "served.bin", std::ios::binary) << bytes;
    }
    capsilo::test::PeerProcess peer({ CAPSILO_FTP_PEER, root.string(), "0" });
    if (peer.port() <= 0)
        return 2;
    const std::string port = std::to_string(peer.port());
    const std::string url = "ftp://anna:secret@127.0.0.1:" + port + "/";

    DeliveryState delivery;
    FTP ftp { delivery.Ftp };
    Failures failures;
    ftp.Events = &failures;
    ftp.TransferType(FTP::kBinary);
    const auto session = [&](auto&& transfer) {
        return secondsOf([&] {
            if (ftp.Connect("Capsilo3Pro", "127.0.0.1", port, "anna", "secret"))
                transfer();
            ftp.Disconnect();
        });
    };
    const auto curl = [&](const std::string& arguments) {
        return secondsOf([&] {
            if (std::system(("curl -s -S " + arguments).c_str()) != 0)
                ++failures.count;
        });
    };

    double upload = 1e9, curlUpload = 1e9, download = 1e9, curlDownload = 1e9;
    for (int i = 0; i < rounds; ++i) {
        upload = std::min(upload, session([&] { ftp.UploadFile("ours.bin", local, ""); }));
        curlUpload = std::min(curlUpload, curl("-T " + local + " " + url + "curl.bin"));
        download = std::min(
            download, session([&] { ftp.DownloadFile("served.bin", (dir / "ours.down").string(), false); }));
        curlDownload
            = std::min(curlDownload, curl("-o " + (dir / "curl.down").string() + " " + url + "served.bin"));
    }
    const bool same = fs::file_size(root / "ours.bin") == kFileBytes
        && fs::file_size(root / "curl.bin") == kFileBytes && fs::file_size(dir / "ours.down") == kFileBytes
        && fs::file_size(dir / "curl.down") == kFileBytes;
    if (failures.count || !same) {
        std::fprintf(stderr, "a transfer failed\n");
        return 1;
    }
    std::printf("50 MB to and from pyftpdlib on 127.0.0.1, best of %d rounds:\n", rounds);
    std::printf("upload: FTP %.0f ms, curl %.0f ms\n", upload * 1000, curlUpload * 1000);
    std::printf("download: FTP %.0f ms, curl %.0f ms\n", download * 1000, curlDownload * 1000);
    std::printf("FTP upload / curl upload = %.2f\n", upload / curlUpload);
    std::printf("FTP download / curl download = %.2f\n", download / curlDownload);
    fs::remove_all(dir);
    return 0;
}
