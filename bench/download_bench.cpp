// 50 MB over HTTP from the test peer on 127.0.0.1: clsDownload against curl
// fetching the same address from the same peer in the same run.
#include "app/delivery/clsDownload.h"
#include "bench/ScratchFolder.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Times two clients fetching the same bytes from one local Python process and prints the ratio of
// their best rounds. Peer starts that process and learns its port; main then hands the port to
// clsDownload through a static member and to curl within the address. Both results are checked for
// their full size, and one short file in any round makes the exit status 1. The environment
// declared here is passed on to the peer and to curl.
extern char** environ;

namespace {

constexpr int kBytes = 50 * 1024 * 1024;

// Gives the shortest time in seconds, since disturbances only ever lengthen a round. With no
// rounds it would give 1e9, which main rules out by asking for at least one.
double best(int rounds, const std::function<void()>& f)
{
    double fastest = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        fastest = std::min(
            fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastest;
}

// The peer, until it prints "ready PORT".
struct Peer {
    pid_t pid = -1;
    // Stays 0 unless the peer has reported its port; main takes 0 as a failed start.
    int port = 0;
    int out_ = -1;
    Peer()
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* argv[]
            = { "/usr/bin/python3", CAPSILO_SOURCE_DIR "/tests/app/delivery/download/http_peer.py", nullptr };
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With this copy of the write end closed, the read below ends when the peer dies before
        // its first line. Left open, it would wait forever.
        close(out[1]);
        std::string line;
        char c;
        // Reading byte by byte stops exactly at the line's end.
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        // Left open: the peer prints each request it reads.
        out_ = out[0];
        // The number starts after six characters: "ready 8080" gives 8080.
        if (line.starts_with("ready "))
            port = std::atoi(line.c_str() + 6);
    }
    ~Peer()
    {
        // The test matters: kill with a pid of -1 would signal every process the user may signal.
        // The wait afterwards reaps the child.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }
};

bool runCurl(const std::string& url, const std::string& file)
{
    const char* argv[] = { "curl", "-s", "-o", file.c_str(), url.c_str(), nullptr };
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The first argument sets the rounds; text that is no number counts as 0 and is raised to 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path dir = makeScratchFolder("download");
    if (dir.empty())
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Peer peer;
    if (peer.port == 0)
        return 2;
    clsDownload::HttpPort = peer.port;
    const std::string path = "/plain/" + std::to_string(kBytes);
    const std::string ourFile = (dir / "ours.bin").string();
    const std::string curlFile = (dir / "curl.bin").string();

    bool whole = true;
    const double ours = best(rounds, [&] {
        clsDownload download;
        bool finished = false;
        // Set before the download starts, so that its end cannot be missed.
        download.Finished = [&] { finished = true; };
        download.DoDownload("http://127.0.0.1" + path, ourFile);
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Once false, whole stays false. The file's existence is tested first because file_size
        // throws for a missing file.
        whole = whole && std::filesystem::exists(ourFile) && std::filesystem::file_size(ourFile) == kBytes;
    });
    const double curl = best(rounds, [&] {
        const bool fetched = runCurl("http://127.0.0.1:" + std::to_string(peer.port) + path, curlFile);
        whole = whole && fetched && std::filesystem::file_size(curlFile) == kBytes;
    });
    std::printf("50 MB over HTTP from 127.0.0.1, best of %d rounds: clsDownload %.1f ms, curl %.1f ms%s\n",
        rounds, ours * 1000, curl * 1000, whole ? "" : " (A DOWNLOAD WAS NOT WHOLE)");
    std::printf("clsDownload / curl = %.2f\n", ours / curl);
    std::filesystem::remove_all(dir);
    return whole ? 0 : 1;
}
