/*
 * Starts a Python peer and returns from the constructor once its first output line has arrived or
 * its output has ended. Callers take the port from port(), where 0 means that the peer did not get
 * ready. The destructor terminates the process and waits for it, so its port and files are free
 * for a successor.
 */
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace capsilo::test {

// A test peer run by Debian's Python: started with its arguments, ready once
// it printed "ready PORT", ended with the object.
class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> args { "/usr/bin/python3" };
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into args, which must not change until the spawn is done.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        FILE* lines = ::fdopen(out[0], "r");
        char line[128] = {};
        // The peer's ready line: it listens from then on.
        if (lines && std::fgets(line, sizeof line, lines))
            std::sscanf(line, "ready %d", &port_);
        if (lines)
            std::fclose(lines);
    }
    ~PeerProcess()
    {
        // Needed because kill with -1 would signal every process it may reach.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would end and wait for the same process twice.
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace capsilo::test
