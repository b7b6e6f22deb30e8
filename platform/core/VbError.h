#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace platform::core {

// What a run-time error carries, from where it is raised to the handler that
// reads it: VbError, the Err object and the settings store's last failure.
struct ErrorRecord {
    int32_t Number = 0;
    std::string Description;
    std::string Source;
    std::string HelpFile;
    int32_t HelpContext = 0;
    int32_t LastDllError = 0;

    bool operator==(const ErrorRecord&) const = default;
};

// A raised run-time error, as the program's error chain passes it on. Thrown
// by value, caught by reference. An empty description takes the standard one.
class VbError : public std::runtime_error {
public:
    VbError(int32_t number, std::string source = {}, std::string description = {}, std::string helpFile = {},
        int32_t helpContext = 0, int32_t lastDllError = 0);
    explicit VbError(ErrorRecord record);

    const ErrorRecord& record() const { return record_; }
    int32_t number() const { return record_.Number; }
    const std::string& source() const { return record_.Source; }
    const std::string& description() const { return record_.Description; }
    const std::string& helpFile() const { return record_.HelpFile; }
    int32_t helpContext() const { return record_.HelpContext; }
    int32_t lastDllError() const { return record_.LastDllError; }

private:
    ErrorRecord record_;
};

// Run-time error numbers the program raises or tests for.
enum VbErrorNumber : int32_t {
    vbErrInvalidCall = 5,
    vbErrOverflow = 6,
    vbErrOutOfMemory = 7,
    vbErrSubscript = 9,
    vbErrDivisionByZero = 11,
    vbErrInternal = 51,
    vbErrTypeMismatch = 13,
    vbErrFileNotFound = 53,
    vbErrFileAlreadyOpen = 55,
    vbErrDeviceIO = 57,
    vbErrFileExists = 58,
    vbErrDiskFull = 61,
    vbErrPermissionDenied = 70,
    vbErrPathFileAccess = 75,
    vbErrPathNotFound = 76,
    vbErrObjectNotSet = 91,
    vbErrCantCreateObject = 429,
    vbErrInvalidPicture = 481,
};

// The standard description of a run-time error number ("Type mismatch" for 13);
// "Application-defined or object-defined error" for numbers without one.
std::string standardDescription(int32_t number);

// Raises a run-time error; an empty description takes the standard one.
[[noreturn]] void raise(int32_t number, std::string source = {}, std::string description = {});

// The pending failure of the process (what a handler reads and clears), set by
// the error-resumed helper and by handlers that catch a VbError.
struct ErrObject : ErrorRecord {
    void Clear() { *this = ErrObject {}; }
    void set(const VbError& e) { static_cast<ErrorRecord&>(*this) = e.record(); }
};

ErrObject& Err();

// Runs the step; a raised run-time error, and memory running out (as error 7),
// go to `failed`, whose result is returned instead. Any other exception is a
// fault of the program and passes on to the top-level handler.
template <class Step, class Failed> auto onRunTimeError(Step&& step, Failed&& failed) -> decltype(step())
{
    try {
        return step();
    } catch (const VbError& e) {
        return failed(e);
    } catch (const std::bad_alloc&) {
        return failed(VbError(vbErrOutOfMemory));
    }
}

// One step run with errors resumed: a step that fails with a run-time error
// is skipped silently. The failure is left in Err() for callers that look;
// returns whether it succeeded.
template <class Step> bool resumeNext(Step&& step)
{
    return onRunTimeError(
        [&] {
            step();
            return true;
        },
        [](const VbError& e) {
            Err().set(e);
            return false;
        });
}

} // namespace platform::core
