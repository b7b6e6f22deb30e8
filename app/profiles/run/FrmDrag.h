#pragma once

#include "app/profiles/run/DragMarker.h"
#include "platform/forms/Form.h"

// The drag-out's marker: a window without border or taskbar button, in
// twips, whose painting stays.
class FrmDrag : public platform::forms::Form, public DragMarker {
public:
    FrmDrag();

    void Open(double left, double top) override;
    void Paint(const platform::ole::Picture& picture) override;
    void Move(double left, double top) override;
    void Close() override;
    bool Exists() const override { return Loaded(); }

protected:
    void Form_Load() override;
};
