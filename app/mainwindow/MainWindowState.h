#pragma once

#include "app/profiles/GlobalSettings.h"

#include <cstdint>

class MakroState;

// The main window's process-wide values: the folders and the mirrors of the
// Settings key (with the one-key hot-key values and the browser folders)
// and the exit and update flags, beside the
// profile store it refers to. The selected profile's position,
// SelectedMakroIndex, is the capture run's, as the hot keys set it there.
class MainWindowState {
public:
    explicit MainWindowState(MakroState& makros)
        : Makros(makros)
    {
    }
    MainWindowState(const MainWindowState&) = delete;
    MainWindowState& operator=(const MainWindowState&) = delete;

    MakroState& Makros;
    GlobalSettings Settings;
    // Set only by the exit command; a real exit follows. Cleared again only
    // when the user cancels that exit at the editor's save prompt.
    bool ExitRequested = false;
    // The update dialog has fetched a setup program.
    bool UpdateReady = false;
    // The colour swatch's pipette runs: from a left press on the swatch to
    // the release.
    bool PipetteActive = false;
};
