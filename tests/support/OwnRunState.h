#pragma once

#include "app/capture/CaptureRunState.h"

namespace capsilo::test {

// The run state of a test's own capture run, as its first base so that it
// exists before the run refers to it.
struct OwnRunState {
    CaptureRunState ownRunState;
};

} // namespace capsilo::test
