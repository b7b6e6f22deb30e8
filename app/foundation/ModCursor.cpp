#include "app/foundation/ModCursor.h"

#include "platform/gdi/Icons.h"
#include "platform/ui/SystemCursors.h"

void RestoreArrowCursor(FoundationState& state)
{
    using namespace platform::ui;
    if (!state.CursorReplaced)
        return;
    // The system takes the cursor it installs; one it refuses stays ours.
    if (!SetSystemCursor(state.ArrowCursorCopy, OCR_NORMAL) && state.ArrowCursorCopy)
        platform::gdi::DestroyCursor(state.ArrowCursorCopy);
    state.ArrowCursorCopy = platform::gdi::CopyIcon(LoadCursor(0, IDC_ARROW));
    state.CursorReplaced = false;
}
