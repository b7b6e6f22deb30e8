// A mail with a 20 MB attachment sent by clsSendMail to a loopback sink,
// against Python's smtplib sending the same file as a base64 MIME part to
// the same sink in the same run.
#include "app/delivery/DeliveryState.h"
#include "app/delivery/clsSendMail.h"
#include "bench/ScratchFolder.h"
#include "platform/ui/Application.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace {

// 20971520 bytes, which base64 turns into 27962028 characters before line breaks.
constexpr size_t kAttachmentBytes = 20 * 1024 * 1024;

// An SMTP server that takes every command and throws the message away, on
// a thread of its own so that it keeps pace with either client.
class Sink {
public:
    // The port is left at 0, so the system picks a free one and getsockname() reads it back. The
    // thread starts last, when the listener and the port are ready, and clients can connect as
    // soon as the constructor returns.
    Sink()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        socklen_t size = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Sink()
    {
        // The flag is set before shutdown() wakes the blocked accept(), so serve() finds it and
        // returns, and join() can finish.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port() const { return port_; }
    // The bytes of the last message taken, up to its end of data.
    size_t lastMessageBytes() const { return last_; }

private:
    // The result of write() is dropped on purpose: a client that has gone shows up when the next
    // read() ends the connection.
    static void say(int fd, const char* text)
    {
        (void)!::write(fd, text, std::char_traits<char>::length(text));
    }

    // Serves one connection at a time and switches between reading command lines and skipping
    // message bytes. pending carries whatever one read() left unfinished into the next.
    void serve()
    {
        while (!stop_) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                return;
            say(fd, "220 sink\r\n");
            std::string pending;
            bool data = false;
            char buffer[65536];
            size_t counted = 0;
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
                pending.append(buffer, static_cast<size_t>(n));
                if (data) {
                    // The five-byte end mark can be split between two reads, so the last four
                    // bytes are kept and the others only counted. If a read ends in CR LF and a
                    // dot, those three stay and the next CR LF completes the mark.
                    const size_t end = pending.find("\r\n.\r\n");
                    if (end == std::string::npos) {
                        const size_t keep = std::min<size_t>(pending.size(), 4);
                        counted += pending.size() - keep;
                        pending.erase(0, pending.size() - keep);
                        continue;
                    }
                    // The offset of the mark is added to the bytes already discarded. For the
                    // message "Hi" and its line end, the CR LF put in at DATA and the two letters
                    // give 4, the size with its own line end. It is stored before the reply, so it
                    // is ready when the client learns of success.
                    last_ = counted + end;
                    counted = 0;
                    pending.erase(0, end + 5);
                    data = false;
                    say(fd, "250 taken\r\n");
                }
                // Takes whole lines only and leaves a partial one for the next read. The test of
                // data stops the loop after DATA, so message text is not parsed as commands.
                for (size_t lf; !data && (lf = pending.find('\n')) != std::string::npos;) {
                    std::string line = pending.substr(0, lf);
                    pending.erase(0, lf + 1);
                    // Makes the commands case-insensitive; the cast is needed because toupper() is
                    // undefined for negative char values.
                    for (char& c : line)
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    if (line.rfind("DATA", 0) == 0) {
                        data = true;
                        // Gives the first message line a line break before it, so an empty
                        // message, just a dot and CR LF, also matches the end mark.
                        pending.insert(0, "\r\n");
                        say(fd, "354 go on\r\n");
                    } else if (line.rfind("QUIT", 0) == 0) {
                        say(fd, "221 bye\r\n");
                    } else {
                        // EHLO gets this one-line answer too, so no extensions are offered to
                        // either client.
                        say(fd, "250 ok\r\n");
                    }
                }
            }
            ::close(fd);
        }
    }

    // Written by the sink's thread and read by main(), hence atomic.
    std::atomic<size_t> last_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// The clock starts after the imports, so starting Python is not counted, but reading the file,
// encoding it and the closing QUIT are. The seconds are the script's only output, which
// pythonSend() parses.
const char* kPythonClient = R"(
import smtplib, sys, time
from email.message import EmailMessage
port, path = int(sys.argv[1]), sys.argv[2]
start = time.perf_counter()
m = EmailMessage()
m["From"] = "sender@example.com"
m["To"] = "rcpt@example.org"
m["Subject"] = "bench"
m.set_content("A capture.")
m.add_attachment(open(path, "rb").read(), maintype="application", subtype="octet-stream", filename="capture.bin")
with smtplib.SMTP("127.0.0.1", port) as s:
    s.send_message(m)
print(time.perf_counter() - start)
)";

// Returns the seconds the script printed, or -1 if it could not be started or printed no number,
// as after an exception.
double pythonSend(int port, const std::string& script, const std::string& file)
{
    const std::string command = "/usr/bin/python3 " + script + " " + std::to_string(port) + " " + file;
    FILE* out = ::popen(command.c_str(), "r");
    double seconds = -1;
    if (out) {
        if (std::fscanf(out, "%lf", &seconds) != 1)
            seconds = -1;
        ::pclose(out);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number, and values below 1, give one round, so the minimums below are
    // taken from at least one measurement.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::filesystem::path dir = makeScratchFolder("smtp");
    if (dir.empty())
        return 2;
    // The last argument differs: a platform chosen by the caller is kept, while the configuration
    // folder is replaced so that settings land in the scratch folder. Both are set before the
    // application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    platform::ui::ensureApplication();

    const std::string file = (dir / "capture.bin").string();
    {
        // The fixed seed gives the same attachment on each run. The block frees the 20 MB string
        // before the timing starts, and the temporary stream is closed at the end of its
        // statement, so the file is complete.
        std::mt19937 random(7);
        std::string bytes(kAttachmentBytes, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const std::string script = (dir / "client.py").string();
    std::ofstream(script) << kPythonClient;

    const Sink sink;
    DeliveryState state;
    platform::net::WinsockControl socket;
    // Turns the events of a send into a flag. It is checked right after Send() returns, so the
    // outcome has to be reported by then.
    struct Result : SendMailEvents {
        bool ok = false;
        void SendSuccesful() override { ok = true; }
        void SendFailed(const std::string& e) override { std::fprintf(stderr, "send failed: %s", e.c_str()); }
    } result;

    // Starts above any real time, so the first round replaces both values.
    double ours = 1e9, reference = 1e9;
    for (int i = 0; i < rounds; ++i) {
        clsSendMail mail(socket, state);
        mail.SetEvents(&result);
        mail.SMTPHostValidation(0);
        mail.SMTPHost("127.0.0.1");
        mail.SMTPPort(sink.port());
        mail.from("sender@example.com");
        mail.Recipient("rcpt@example.org");
        mail.Subject("bench");
        mail.Message("A capture.");
        mail.Attachment(file);
        // Cleared each round so that an earlier success cannot hide a failure.
        result.ok = false;
        // Only Send() is timed; the setters come before the clock starts.
        const auto start = std::chrono::steady_clock::now();
        mail.Send();
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.ok)
            return 1;
        ours = std::min(ours, seconds);
        // Read before Python sends, because its message overwrites the sink's count.
        const size_t ourBytes = sink.lastMessageBytes();
        const double python = pythonSend(sink.port(), script, file);
        if (python < 0)
            return 1;
        reference = std::min(reference, python);
        if (i == 0)
            std::printf("message bytes: clsSendMail %zu, smtplib %zu\n", ourBytes, sink.lastMessageBytes());
    }
    std::printf(
        "20 MB attachment to a loopback sink, best of %d rounds: clsSendMail %.0f ms, smtplib %.0f ms\n",
        rounds, ours * 1000, reference * 1000);
    // Below 1 means clsSendMail was faster: 500 ms against 1000 ms prints 0.50.
    std::printf("clsSendMail / smtplib = %.2f\n", ours / reference);
    std::filesystem::remove_all(dir);
    return 0;
}
