#pragma once

#include "app/foundation/FoundationState.h"

// When a system cursor has been replaced (state.CursorReplaced), puts
// state.ArrowCursorCopy back as the system's arrow, keeps a fresh copy of the
// arrow there and clears the flag; else does nothing.
void RestoreArrowCursor(FoundationState& state);
