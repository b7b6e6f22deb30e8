#pragma once

#include <cstdint>

// The mind-map output's insert-mode dialog FrmMind: shown modeless, it sets
// MindInsert to the mode 1 to 5 its button names, or to 100 for cancel, and
// closes; closing clears MindDialogOpen.
class MindInsertDialog {
public:
    static constexpr int16_t kCancel = 100;

    virtual ~MindInsertDialog() = default;
    virtual void Show(int16_t& MindInsert) = 0;
    virtual bool Loaded() const = 0;
};
