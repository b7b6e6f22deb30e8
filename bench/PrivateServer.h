/*
 * Runs an X server as a child process for the lifetime of one object. The constructor passes the
 * child the write end of a pipe, blocks until a display number and a newline arrive, and then sets
 * DISPLAY. ready() stays false when any of this fails, so it has to be asked before a display is
 * opened. The destructor ends the child and waits for it.
 */
#pragma once

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Xvfb on a display number it chooses; $DISPLAY points at it while it runs.
class PrivateServer {
public:
    explicit PrivateServer(const std::string& screen)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
            "tcp", nullptr };
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy open, the read below would never see the end of the pipe if the
        // server quit without a number.
        close(fds[1]);
        std::string number;
        char c;
        while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (rc != 0 || number.empty())
            return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        ready_ = true;
    }
    ~PrivateServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};
