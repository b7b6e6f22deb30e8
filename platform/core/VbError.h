#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::core {

// A raised run-time error: number, description and source, as the program's
// error chain passes them on. Thrown by value, caught by reference.
class VbError : public std::runtime_error {
public:
    VbError(int32_t number, std::string source = {}, std::string description = {}, std::string helpFile = {},
        int32_t helpContext = 0, int32_t lastDllError = 0);

    int32_t number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }
    const std::string& helpFile() const { return helpFile_; }
    int32_t helpContext() const { return helpContext_; }
    int32_t lastDllError() const { return lastDllError_; }

private:
    int32_t number_;
    std::string source_;
    std::string description_;
    std::string helpFile_;
    int32_t helpContext_;
    int32_t lastDllError_;
};

// Run-time error numbers the program raises or tests for.
enum VbErrorNumber : int32_t {
    vbErrInvalidCall = 5,
    vbErrOverflow = 6,
    vbErrOutOfMemory = 7,
    vbErrSubscript = 9,
    vbErrDivisionByZero = 11,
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
struct ErrObject {
    int32_t Number = 0;
    std::string Description;
    std::string Source;
    std::string HelpFile;
    int32_t HelpContext = 0;
    int32_t LastDllError = 0;

    void Clear() { *this = ErrObject {}; }
    void set(const VbError& e);
};

ErrObject& Err();

// One step run with errors resumed: a failing step is skipped silently. The
// failure is left in Err() for callers that look; returns whether it succeeded.
template <class Step> bool resumeNext(Step&& step) noexcept
{
    try {
        step();
        return true;
    } catch (const VbError& e) {
        Err().set(e);
    } catch (const std::bad_alloc&) {
        Err().set(VbError(vbErrOutOfMemory));
    } catch (const std::exception& e) {
        Err().set(VbError(vbErrInvalidCall, {}, e.what()));
    }
    return false;
}

} // namespace platform::core
