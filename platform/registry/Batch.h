#pragma once

#include "platform/registry/SystemMessage.h"

namespace platform::registry {

// While a Batch is alive, the process's registry writes form one transaction:
// other processes see none of them (and wait to write) until commit() makes
// them durable. A batch that ends without commit(), an exception unwinding it,
// undoes its writes.
//
// Batches nest: an inner batch joins the outer one. Its commit() keeps its
// writes as part of the outer batch, which alone makes them durable; an inner
// batch that ends without commit() undoes only its own writes.
//
// A batch that cannot begin (a damaged file, another process's lock beyond the
// busy timeout) says why in status(); every write while it lives fails with
// that code and commit() returns it. So does a batch in which a write failed
// for a reason of the database's (a missing key is no such reason): all of it
// or nothing is kept. Batches end in the reverse order of their
// beginning; commit() of any but the innermost returns ERROR_INVALID_PARAMETER.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    LSTATUS status() const;
    // Ends the batch; ERROR_SUCCESS when its writes are kept.
    LSTATUS commit();

private:
    int level_;
    bool ended_ = false;
};

} // namespace platform::registry
