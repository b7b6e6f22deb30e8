#pragma once

#include "app/delivery/UpdateNotice.h"

// Until the notice window is there, showing it is only counted.
class RecordedNotice : public UpdateNotice {
public:
    void ShowNotice() override { ++shown; }
    int shown = 0;
};
