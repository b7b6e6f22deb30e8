/*
 * Counts a scope in at the store when made and out when destroyed.
 */
#include "platform/registry/ReadScope.h"

#include "platform/registry/Store.h"

namespace platform::registry {

ReadScope::ReadScope()
{
    Store::instance().beginRead();
}

ReadScope::~ReadScope()
{
    Store::instance().endRead();
}

} // namespace platform::registry
