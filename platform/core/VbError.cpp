/*
 * Turns a run-time error number into a throwable VbError with its description filled in, and owns
 * the process-wide Err record. raise() goes through the field-wise constructor, which delegates to
 * the ErrorRecord one, where an empty description gives way to standardDescription. Throwing
 * leaves Err() untouched: a handler has to copy the error there with set(), as resumeNext does.
 */
#include "platform/core/VbError.h"

namespace platform::core {

std::string standardDescription(int32_t number)
{
    switch (number) {
    case 0:
        // Number 0 has no text, so a VbError made with 0 and no description keeps an empty one.
        return {};
    case 3:
        return "Return without GoSub";
    case vbErrInvalidCall:
        return "Invalid procedure call or argument";
    case vbErrOverflow:
        return "Overflow";
    case vbErrOutOfMemory:
        return "Out of memory";
    case vbErrSubscript:
        return "Subscript out of range";
    case 10:
        return "This array is fixed or temporarily locked";
    case vbErrDivisionByZero:
        return "Division by zero";
    case vbErrTypeMismatch:
        return "Type mismatch";
    case vbErrInternal:
        return "Internal error";
    case 52:
        return "Bad file name or number";
    case vbErrFileNotFound:
        return "File not found";
    case 54:
        return "Bad file mode";
    case vbErrFileAlreadyOpen:
        return "File already open";
    case vbErrDeviceIO:
        return "Device I/O error";
    case vbErrFileExists:
        return "File already exists";
    case vbErrDiskFull:
        return "Disk full";
    case 62:
        return "Input past end of file";
    case vbErrPermissionDenied:
        return "Permission denied";
    case vbErrPathFileAccess:
        return "Path/File access error";
    case vbErrPathNotFound:
        return "Path not found";
    case vbErrObjectNotSet:
        return "Object variable or With block variable not set";
    case 94:
        return "Invalid use of Null";
    case 380:
        return "Invalid property value";
    case vbErrCantCreateObject:
        return "ActiveX component can't create object";
    case 438:
        return "Object doesn't support this property or method";
    case vbErrInvalidPicture:
        return "Invalid picture";
    default:
        return "Application-defined or object-defined error";
    }
}

VbError::VbError(int32_t number, std::string source, std::string description, std::string helpFile,
    int32_t helpContext, int32_t lastDllError)
    : VbError(ErrorRecord {
        number, std::move(description), std::move(source), std::move(helpFile), helpContext, lastDllError })
{
}

// The base class is initialised before record_, so the description is read before the move takes
// it away.
VbError::VbError(ErrorRecord record)
    : std::runtime_error(record.Description.empty() ? standardDescription(record.Number) : record.Description)
    , record_(std::move(record))
{
    // what() already holds the chosen text; copying it back keeps what() and description() equal,
    // so number 13 without a description gives "Type mismatch" in both.
    if (record_.Description.empty())
        record_.Description = what();
}

void raise(int32_t number, std::string source, std::string description)
{
    throw VbError(number, std::move(source), std::move(description));
}

ErrObject& Err()
{
    // One object for the whole process, built at the first call; each set() overwrites the failure
    // before it.
    static ErrObject err;
    return err;
}

} // namespace platform::core
