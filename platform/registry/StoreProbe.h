#pragma once

#include "platform/registry/SystemMessage.h"

#include <filesystem>

namespace platform::registry {

// Why the program cannot keep its settings in the store.
enum class StoreProblem {
    None,
    // Not a database, or a damaged one (ERROR_REGISTRY_CORRUPT).
    Damaged,
    // A database that another program made (ERROR_BADDB).
    Foreign,
    // A folder or another thing that is not a file stands in its place.
    NotAFile,
    // The file or its folder may not be written (ERROR_ACCESS_DENIED).
    NotWritable,
    // Any other failure to open it; `code` says which.
    Unavailable,
};

struct StoreStatus {
    StoreProblem problem = StoreProblem::None;
    // The error code that the registry calls give for it.
    LSTATUS code = ERROR_SUCCESS;
    std::filesystem::path file;
};

// Opens the store as the first registry call does and says whether settings
// can be read and written there. It changes nothing that cannot be used; a
// missing file is made, as by any call. A lock held by another process is no
// problem of the store.
StoreStatus probeStore();

// Runs the store in this process's memory from now on (Store::keepInMemory):
// settings live as long as the process and the file is left as it is.
LSTATUS keepStoreInMemory();

} // namespace platform::registry
