/*
 * Ties one nesting level of the shared Store to an object's lifetime: construction opens the
 * level, and destruction rolls it back unless commit() ended it.
 */
#include "platform/registry/Batch.h"

#include "platform/registry/Store.h"

namespace platform::registry {

Batch::Batch()
    : level_(Store::instance().beginBatch())
{
}

Batch::~Batch()
{
    if (!ended_)
        Store::instance().rollbackBatch(level_);
}

LSTATUS Batch::status() const
{
    return ended_ ? ERROR_INVALID_HANDLE : Store::instance().batchStatus();
}

LSTATUS Batch::commit()
{
    if (ended_)
        return ERROR_INVALID_HANDLE;
    const LSTATUS rc = Store::instance().commitBatch(level_);
    // An out-of-order commit leaves this level open, so it can still be committed or rolled back
    // later.
    if (rc != ERROR_INVALID_PARAMETER)
        ended_ = true;
    return rc;
}

} // namespace platform::registry
