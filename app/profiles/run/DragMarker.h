#pragma once

#include "platform/ole/StdPicture.h"

// The drag-out's marker window FrmDrag: at most one, made when a drag
// starts and ended when the button is found up. Places are the window's
// top-left corner in screen twips.
class DragMarker {
public:
    virtual ~DragMarker() = default;

    // The client area in twips: 1485 x 1230 (99 x 82 pixels).
    static constexpr double kWidth = 1485;
    static constexpr double kHeight = 1230;

    // Made when there is none, moved there and shown (not topmost).
    virtual void Open(double left, double top) = 0;
    // The picture stretched over the whole marker, the window translucent
    // (alpha 128) and cut to its shape around the cursor.
    virtual void Paint(const platform::ole::Picture& picture) = 0;
    virtual void Move(double left, double top) = 0;
    // Nothing happens when there is none.
    virtual void Close() = 0;
    virtual bool Exists() const = 0;
};
