#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <string>
#include <vector>

// The capture run's process-wide values, one object that the program owns:
// the capture engine's windows and sources share its flags with the run.
struct CaptureRunState {
    // True from the start of a capture run to its end, its waits included: a
    // hot key pressed then neither selects its profile nor requests a capture.
    bool CaptureRunning = false;
    // True (-1) once the source has left its result in CapturedPic.
    int16_t CaptureOK = 0;
    // True while the countdown window is loaded.
    int16_t CounterVisible = 0;
    // True while the window picker is open.
    int16_t WindowSelection = 0;
    // Set by the picker when Escape closes it: the run then captures
    // nothing. Cleared as the picker opens.
    bool WindowSelectionCancelled = false;
    // The window last picked; 0 until the first pick.
    platform::desktop::HWND WindowCapHWND = 0;
    // Ticks of the running repetition; 0 while none runs.
    int32_t CapCounter = 0;
    // The full path of the file of the last capture; "" before the first.
    std::string LastCapturedFile;
    // The archive folder of the day the last capture was made.
    std::string ArchiveFolder;
    // The number the next temporary picture file is named by; its user adds 1.
    int32_t TempFileCounter = 0;
    // How the mind-map program inserts a capture, once its dialog chose.
    int16_t MindInsert = 0;
    // The program-wide watermark switch; off at start.
    bool AddWatermark = false;
    // The files the run wrote for its own use (the temporary pictures, the
    // drag-out files), each once; they go when the program ends.
    std::vector<std::string> ScratchFiles;
};
