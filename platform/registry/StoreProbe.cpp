/*
 * Opens the store and sorts the outcome into a StoreProblem the program can act on.
 */
#include "platform/registry/StoreProbe.h"

#include "platform/registry/Store.h"

#include <sys/stat.h>

namespace platform::registry {

StoreStatus probeStore()
{
    Store& store = Store::instance();
    StoreStatus status;
    status.code = store.open();
    status.file = store.path();
    struct stat st;
    if (!status.code && store.readOnly()) {
        // The open succeeded, so the code becomes the one a write would give.
        status.code = ERROR_ACCESS_DENIED;
        status.problem = StoreProblem::NotWritable;
    } else if (!status.code || status.code == ERROR_LOCK_VIOLATION) {
        // The code may still be ERROR_LOCK_VIOLATION here: problem, not code, tells whether the
        // store is usable.
        status.problem = StoreProblem::None;
    } else if (::stat(status.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // Tested before the codes below, so a folder is reported as such whichever code it gave.
        status.problem = StoreProblem::NotAFile;
    } else if (status.code == ERROR_REGISTRY_CORRUPT) {
        status.problem = StoreProblem::Damaged;
    } else if (status.code == ERROR_BADDB) {
        status.problem = StoreProblem::Foreign;
    } else if (status.code == ERROR_ACCESS_DENIED) {
        status.problem = StoreProblem::NotWritable;
    } else {
        status.problem = StoreProblem::Unavailable;
    }
    return status;
}

LSTATUS keepStoreInMemory()
{
    return Store::instance().keepInMemory();
}

} // namespace platform::registry
