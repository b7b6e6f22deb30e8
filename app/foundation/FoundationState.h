#pragma once

#include "app/foundation/ModSkin.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <string>

// The process-wide values of the foundation, in one place: set at start-up
// and by the skin, read by every window.
struct FoundationState {
    // The current language file in the Lang folder ("german.dll").
    std::string LanguageFile;
    // The user's pictures folder with a trailing "/", set by the main window's load.
    std::string PicturesFolder;
    // The current skin, a ModSkin::SkinKind; 0 without a "Style" setting.
    int32_t SkinStyle = ModSkin::SkinBlack;
    // True while the first-run language chooser is loaded.
    bool LanguageDialogOpen = false;
    // 1: the main window starts hidden in the tray.
    int16_t StartMinimized = 0;
    ModSkin::SkinValues Skin;
    // A copy of a cursor to install as the system's arrow; the capture timer
    // keeps the cursor of a timed capture here too.
    platform::gdi::HCURSOR ArrowCursorCopy = 0;
    // True while a system cursor is replaced; nothing in the program replaces
    // one.
    bool CursorReplaced = false;
};
