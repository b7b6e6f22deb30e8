// The undo ring: whole drawings as text, pushed after each change.
#include "app/canvas/MorvDraw.h"
#include "app/canvas/UndoSnapshot.h"

#include "platform/core/VbError.h"

using platform::core::resumeNext;

namespace {

// UndoRestoring for the length of one restore, also when it fails.
class RestoringScope {
public:
    explicit RestoringScope(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    // Clears the flag rather than putting back its former value, so two scopes on one flag must
    // not nest: the end of the inner one would clear it for the outer.
    ~RestoringScope() { flag_ = false; }
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;

private:
    bool& flag_;
};

} // namespace

void MorvDraw::SaveUndoStep()
{
    // A restore runs code that can end up here; a push at that moment would add the restored
    // drawing to the ring as a new step.
    if (UndoRestoring)
        return;
    undoRing_.push(writeUndoSnapshot(objects_, CanvasHeight_, CanvasWidth_, GroupCounter));
    IsChanged = true;
    bool LastUndo = false, LastRedo = true;
    UndoRedo(LastUndo, LastRedo);
    Prompt2Save();
}

void MorvDraw::RestoreUndoStep(int32_t pos)
{
    const std::string& snapshot = undoRing_.entry(pos);
    if (snapshot.empty()) {
        // UndoRestoring is set: the ring and its counters stay.
        NewProject();
        return;
    }
    const DrawingControls controls = readUndoSnapshot(snapshot, objects_);
    // A value the snapshot does not hold leaves the present one as it is.
    if (controls.GroupCounter)
        GroupCounter = *controls.GroupCounter;
    if (!PaintBoardMode_) {
        if (controls.CanvasHeight)
            CanvasHeight_ = *controls.CanvasHeight;
        if (controls.CanvasWidth)
            CanvasWidth_ = *controls.CanvasWidth;
    }
    // Set before the resize, which sizes the picture from the canvas size at the current zoom.
    ZoomFactor_ = 1;
    CompactObjects();
    resumeNext([&] { UserControl_Resize(); });
    Redraw(false, true);
}

void MorvDraw::Undo()
{
    const UndoRing::Step step = undoRing_.back();
    if (step.restore) {
        // The block ends before UndoRedo is called, so a SaveUndoStep reached from there records
        // again.
        RestoringScope restoring(UndoRestoring);
        RestoreUndoStep(step.pos);
    }
    // The step's flags are passed on whether or not anything was restored.
    bool LastUndo = step.LastUndo, LastRedo = step.LastRedo;
    UndoRedo(LastUndo, LastRedo);
    if (undoRing_.UndoCount >= 2) {
        Redraw(true, false);
        CopyCompositeToWork();
        BlitWorkBuffer();
    }
}

void MorvDraw::Redo()
{
    const UndoRing::Step step = undoRing_.forward();
    if (step.restore) {
        RestoringScope restoring(UndoRestoring);
        RestoreUndoStep(step.pos);
    }
    bool LastUndo = step.LastUndo, LastRedo = step.LastRedo;
    UndoRedo(LastUndo, LastRedo);
    Redraw(true, false);
    CopyCompositeToWork();
    BlitWorkBuffer();
}

void MorvDraw::UndoBufferSize(int32_t iUndoBufferSize)
{
    undoRing_.resize(iUndoBufferSize);
    PropertyChanged("UndoBufferSize");
}
