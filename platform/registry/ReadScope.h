#pragma once

namespace platform::registry {

// While a ReadScope is alive, the process's registry reads share one
// deferred read transaction instead of one each: they see the store as it
// was at the first of them. In the write-ahead log a reader neither waits
// for another process's writes nor holds them up. A write of the process's
// own inside the scope ends that transaction, is made as ever, and the reads
// after it begin a new one; inside a batch the batch's transaction serves.
// A read that fails fails as it would outside a scope. Scopes nest; keep
// them to one load, since a reader keeps the log from being folded back
// past what it sees.
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

} // namespace platform::registry
