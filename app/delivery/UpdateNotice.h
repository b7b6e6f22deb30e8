#pragma once

// The "update available" notice window as the update check opens it: loaded,
// its left edge at the screen's right less its width, topmost, its top edge
// at the screen's bottom, shown modeless; it moves itself in.
class UpdateNotice {
public:
    virtual ~UpdateNotice() = default;
    virtual void ShowNotice() = 0;
};
