#include "platform/shell/SystemMail.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::shell {

namespace {

// xdg-email checks its arguments at once; one still running after this long
// has handed the message on to a mail program that stays open.
constexpr int kPatienceMs = 3000;
constexpr int kNotStarted = 127;

// Runs the program with the arguments: its exit status when it ends within
// the patience, 127 when it could not be started, nothing when it still runs
// then (it goes on, outside this process's children, so that nobody needs to
// wait for it).
std::optional<int> runAwhile(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return kNotStarted;
    // The watcher is a grandchild, so that it is no child of ours when it
    // outlives the wait; it reports the program's exit status as one byte.
    const pid_t middle = ::fork();
    if (middle == 0) {
        if (::fork() != 0)
            ::_exit(0);
        const pid_t program = ::fork();
        if (program == 0) {
            ::execvp(argv[0], argv.data());
            ::_exit(kNotStarted);
        }
        int wstatus = 0;
        pid_t waited = -1;
        while (program > 0 && (waited = ::waitpid(program, &wstatus, 0)) < 0 && errno == EINTR) { }
        const unsigned char code
            = waited == program && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : kNotStarted;
        (void)!::write(report[1], &code, 1);
        ::_exit(0);
    }
    ::close(report[1]);
    if (middle < 0) {
        ::close(report[0]);
        return kNotStarted;
    }
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) { }
    pollfd ready { report[0], POLLIN, 0 };
    int polled = 0;
    do
        polled = ::poll(&ready, 1, kPatienceMs);
    while (polled < 0 && errno == EINTR);
    std::optional<int> result;
    if (polled > 0) {
        unsigned char code = kNotStarted;
        result = ::read(report[0], &code, 1) == 1 ? code : kNotStarted;
    }
    ::close(report[0]);
    return result;
}

} // namespace

bool composeMail(const MailDraft& draft)
{
    // An address that begins with "-" would be read as an option.
    if (draft.recipient.starts_with("-"))
        return false;
    // xdg-email refuses an option whose value is empty, so those stay out.
    std::vector<std::string> command { "xdg-email", "--utf8" };
    const auto option = [&](const char* name, const std::string& value) {
        if (!value.empty()) {
            command.push_back(name);
            command.push_back(value);
        }
    };
    option("--subject", draft.subject);
    option("--body", draft.body);
    option("--attach", draft.attachment);
    if (!draft.recipient.empty())
        command.push_back(draft.recipient);
    const std::optional<int> status = runAwhile(command);
    return !status || *status == 0;
}

} // namespace platform::shell
