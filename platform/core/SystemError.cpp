/*
 * Maps errno values to run-time error numbers in groups, so the number raised does not tell which
 * errno of a group was the cause.
 */
#include "platform/core/SystemError.h"

#include "platform/core/VbError.h"

#include <cerrno>

namespace platform::core {

int32_t vbErrorOfSystemError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return vbErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return vbErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return vbErrDiskFull;
    case ENAMETOOLONG:
        return 52; // bad file name or number
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case EEXIST:
        return vbErrPathFileAccess;
    // Zero would land here too, so call this only after a failure.
    default:
        return vbErrDeviceIO;
    }
}

void raiseSystemError(int error, std::string source)
{
    raise(vbErrorOfSystemError(error), std::move(source));
}

} // namespace platform::core
