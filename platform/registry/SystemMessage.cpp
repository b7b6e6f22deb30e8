/*
 * Maps the error codes of the registry calls to fixed English texts, with no lookup in the system.
 */
#include "platform/registry/SystemMessage.h"

namespace platform::registry {

// Each code defined in SystemMessage.h has a case here; a new constant needs one too, or its text
// comes out empty.
std::string FormatMessage(LSTATUS code)
{
    switch (code) {
    case ERROR_SUCCESS:
        return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND:
        return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND:
        return "The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED:
        return "Access is denied.";
    case ERROR_INVALID_HANDLE:
        return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "Not enough memory resources are available to process this command.";
    case ERROR_INVALID_DATA:
        return "The data is invalid.";
    // The store gives this code once the busy timeout has run out, 5000 ms unless setBusyTimeout
    // changed it.
    case ERROR_LOCK_VIOLATION:
        return "The process cannot access the file because another process has locked a portion of the file.";
    case ERROR_INVALID_PARAMETER:
        return "The parameter is incorrect.";
    case ERROR_DISK_FULL:
        return "There is not enough space on the disk.";
    case ERROR_BAD_PATHNAME:
        return "The specified path is invalid.";
    case ERROR_MORE_DATA:
        return "More data is available.";
    case ERROR_NO_MORE_ITEMS:
        return "No more data is available.";
    // The text speaks of corruption, but probeStore() reads this code as another program's
    // database (Foreign); damage is ERROR_REGISTRY_CORRUPT.
    case ERROR_BADDB:
        return "The configuration registry database is corrupt.";
    case ERROR_CANTOPEN:
        return "The configuration registry key could not be opened.";
    case ERROR_REGISTRY_CORRUPT:
        // The pieces join into one line with nothing between them, so each piece but the last ends
        // in a space.
        return "The registry is corrupted. The structure of one of the files containing registry data is "
               "corrupted, or the system's memory image of the file is corrupted, or the file could not be "
               "recovered because the alternate copy or log was absent or corrupted.";
    case ERROR_REGISTRY_IO_FAILED:
        return "An I/O operation initiated by the registry failed unrecoverably. The registry could not read "
               "in, or write out, or flush, one of the files that contain the system's image of the "
               "registry.";
    case ERROR_KEY_DELETED:
        return "Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_KEY_HAS_CHILDREN:
        return "Cannot create a symbolic link in a registry key that already has subkeys or values.";
    // A code without a case, such as 1, gives an empty string, so a caller that shows the text has
    // to handle that.
    default:
        return {};
    }
}

} // namespace platform::registry
