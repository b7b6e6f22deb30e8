#pragma once

#include "app/delivery/UpdateNotice.h"

// A notice whose showing is only counted.
class RecordedNotice : public UpdateNotice {
public:
    void ShowNotice() override { ++shown; }
    int shown = 0;
};
