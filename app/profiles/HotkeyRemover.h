#pragma once

// The capture engine's removal of the global hot keys of the hot-key window.
class HotkeyRemover {
public:
    virtual ~HotkeyRemover() = default;
    // Unregisters every recorded hot key; false when one could not be unregistered.
    virtual bool RemoveAllHotkeys() = 0;
};

// Until the capture engine registers hot keys there is none to remove.
class NoHotkeys final : public HotkeyRemover {
public:
    bool RemoveAllHotkeys() override { return true; }
};
