#pragma once

// A private X display for the x11 tests: Xvfb (-dpi 96) on a display number
// it chooses itself, with openbox as window manager, and child processes
// that end with the test. Test tools only.
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace capsilo::test {

// A process started by the test; it is killed, if it still runs, when the
// object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {})
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        for (const std::string& extra : extraEnv) {
            const std::string key = extra.substr(0, extra.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.starts_with(key); });
            if (extra.back() != '=')
                env.push_back(extra);
        }
        std::vector<char*> args, envp;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, args[0], nullptr, nullptr, args.data(), envp.data()) != 0)
            pid_ = -1;
    }
    ChildProcess(ChildProcess&& o) noexcept
        : pid_(o.pid_)
        , status_(o.status_)
    {
        o.pid_ = -1;
    }
    ChildProcess& operator=(ChildProcess&& o) noexcept
    {
        std::swap(pid_, o.pid_);
        std::swap(status_, o.status_);
        return *this;
    }
    ~ChildProcess() { stop(); }

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // Whether it ended within the time; its exit status in *status.
    bool endsWithin(std::chrono::milliseconds time, int* status = nullptr)
    {
        const auto until = std::chrono::steady_clock::now() + time;
        while (pid_ > 0) {
            int st = 0;
            const pid_t r = waitpid(pid_, &st, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                status_ = st;
                break;
            }
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (status)
            *status = status_;
        return true;
    }
    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        if (!endsWithin(std::chrono::seconds(3))) {
            kill(pid_, SIGKILL);
            endsWithin(std::chrono::seconds(3));
        }
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

// Whether the condition holds within the time, asked every 20 ms.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The window manager's key bindings: the test configuration leaves Print
// and Alt+Print to the program; Debian's default keeps them for a
// screenshot command of its own.
enum class WindowManagerConfig { Test, Default };

class X11Session {
public:
    // The screen as Xvfb takes it: width x height x depth.
    explicit X11Session(
        const std::string& screen = "1280x1024x24", WindowManagerConfig config = WindowManagerConfig::Test)
    {
        if (const char* previous = std::getenv("DISPLAY"))
            previousDisplay_ = previous;
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi", "96",
            "-nolisten", "tcp", "-noreset", nullptr };
        pid_t pid = -1;
        const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            throw std::runtime_error("Xvfb did not start");
        }
        serverPid_ = pid;
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb named no display");
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        unsetenv("CAPSILO_DESKTOP");
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("WAYLAND_DISPLAY");
        // The desktop layer is to talk to this server, not to its fake.
        unsetenv("CAPSILO_DESKTOP");
        std::vector<std::string> windowManager { "openbox", "--sm-disable" };
        if (config == WindowManagerConfig::Test) {
            // The configuration that scripts/with-xvfb gives its display too.
            const std::filesystem::path rc = configDir_ / "rc.xml";
            int status = -1;
            writeFile(rc, runCommand(CAPSILO_SOURCE_DIR "/scripts/openbox-config", &status));
            if (status != 0)
                throw std::runtime_error("scripts/openbox-config failed");
            windowManager.insert(windowManager.end(), { "--config-file", rc.string() });
        }
        windowManager_ = ChildProcess(windowManager);
        // openbox answers wmctrl before it manages windows and drops a map
        // request made in between; its client list on the root comes with
        // the managing.
        for (int i = 0; i < 500; ++i) {
            if (runCommand("xprop -root _NET_CLIENT_LIST 2>/dev/null").find("window id") != std::string::npos)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw std::runtime_error("openbox did not start");
    }
    ~X11Session()
    {
        windowManager_.stop();
        if (serverPid_ > 0) {
            kill(serverPid_, SIGTERM);
            int status = 0;
            waitpid(serverPid_, &status, 0);
        }
        if (previousDisplay_.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
    }
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    const std::string& display() const { return display_; }

    // The ids of the windows whose name matches the pattern (visible ones
    // only, or all).
    static std::vector<std::string> windows(const std::string& namePattern, bool onlyVisible = true)
    {
        const std::string out = runCommand(std::string("xdotool search ")
            + (onlyVisible ? "--onlyvisible " : "") + "--name '" + namePattern + "' 2>/dev/null");
        std::vector<std::string> ids;
        for (size_t from = 0; from < out.size();) {
            const size_t nl = out.find('\n', from);
            if (nl > from)
                ids.push_back(out.substr(from, nl - from));
            from = nl == std::string::npos ? out.size() : nl + 1;
        }
        return ids;
    }

    // The first visible window of that name, within the time; "" if none.
    static std::string waitForWindow(const std::string& namePattern, std::chrono::milliseconds time)
    {
        const auto until = std::chrono::steady_clock::now() + time;
        do {
            if (auto ids = windows(namePattern); !ids.empty())
                return ids.front();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return {};
    }

private:
    TempDir configDir_;
    std::string display_;
    std::string previousDisplay_;
    pid_t serverPid_ = -1;
    ChildProcess windowManager_;
};

} // namespace capsilo::test
