// The canvas's settings in its host's property bag, a new project, and the
// control's show and read steps.
#include "app/canvas/MorvDraw.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

using namespace platform::forms;
using platform::core::resumeNext;
using platform::core::Variant;

// Keeps the canvas's persistent settings in one table, where each row joins a key and default to a
// getter and a reader. Reading and writing the property bag both loop over that table, so a
// setting added as a row is loaded and saved alike. Reading only stores values and empties the
// undo ring; buffers are made when properties are initialised or a new project starts. NewProject
// empties the drawing and rebuilds those buffers at the resulting canvas size.
struct MorvDraw::BagKey {
    const char* key;
    Variant defaultValue;
    Variant (*get)(const MorvDraw&);
    void (*read)(MorvDraw&, const Variant&);
};

std::span<const MorvDraw::BagKey> MorvDraw::bagKeys()
{
    using platform::core::CBool;
    using platform::core::CDbl;
    using platform::core::CLng;
    using platform::core::CStr;
    // Static, so the returned span stays valid after the call. The keys are the names under which
    // hosts have stored values; renaming one cuts it off from them.
    static const BagKey keys[] = {
        { "BackColor", Variant(int32_t { 0xFFFFFF }),
            [](const MorvDraw& d) { return Variant(d.BackColor()); },
            [](MorvDraw& d, const Variant& v) { d.DrawControl->BackColor(static_cast<uint32_t>(CLng(v))); } },
        { "DefaultText", Variant("New Text"), [](const MorvDraw& d) { return Variant(d.DefaultText_); },
            [](MorvDraw& d, const Variant& v) { d.DefaultText_ = CStr(v); } },
        { "CanvasWidth", Variant(int32_t { 1024 }), [](const MorvDraw& d) { return Variant(d.CanvasWidth_); },
            [](MorvDraw& d, const Variant& v) { d.CanvasWidth_ = CLng(v); } },
        { "CanvasHeight", Variant(int32_t { 768 }),
            [](const MorvDraw& d) { return Variant(d.CanvasHeight_); },
            [](MorvDraw& d, const Variant& v) { d.CanvasHeight_ = CLng(v); } },
        { "UndoBufferSize", Variant(int32_t { 10 }),
            [](const MorvDraw& d) { return Variant(d.undoRing_.size()); },
            // A negative size keeps the ring as it is.
            [](MorvDraw& d, const Variant& v) { resumeNext([&] { d.undoRing_.resize(CLng(v)); }); } },
        { "ShowCanvasSize", Variant(true), [](const MorvDraw& d) { return Variant(d.ShowCanvasSize_); },
            [](MorvDraw& d, const Variant& v) { d.ShowCanvasSize_ = CBool(v); } },
        { "ArrowStep", Variant(int32_t { 1 }), [](const MorvDraw& d) { return Variant(d.ArrowStep_); },
            [](MorvDraw& d, const Variant& v) { d.ArrowStep_ = CLng(v); } },
        { "ZoomFactor", Variant(1.0f), [](const MorvDraw& d) { return Variant(d.ZoomFactor_); },
            [](MorvDraw& d, const Variant& v) {
                // Pointer positions are divided by ZoomFactor_, so a stored value has to pass the
                // limits before it is used.
                d.ZoomFactor_ = zoomWithinLimits(static_cast<float>(CDbl(v)));
            } },
        { "ShowGrid", Variant(false), [](const MorvDraw& d) { return Variant(d.showGrid_); },
            [](MorvDraw& d, const Variant& v) { d.showGrid_ = CBool(v); } },
    };
    return keys;
}

// A fresh control starts with "Text", whereas reading a bag falls back to "New Text".
void MorvDraw::UserControl_InitProperties()
{
    DefaultText_ = "Text";
    CreateWorkBuffer(CanvasWidth_, CanvasHeight_);
    CreateCompositeBuffer(CanvasWidth_, CanvasHeight_);
}

void MorvDraw::UserControl_ReadProperties(const PropertyBag& PropBag)
{
    // The values only: the Resize and Show that follow lay out and draw.
    for (const BagKey& row : bagKeys())
        row.read(*this, PropBag.ReadProperty(row.key, row.defaultValue));
    // Steps recorded before the read do not carry over to the loaded settings.
    undoRing_.clear();
}

void MorvDraw::UserControl_WriteProperties(PropertyBag& PropBag)
{
    for (const BagKey& row : bagKeys())
        PropBag.WriteProperty(row.key, row.get(*this), row.defaultValue);
}

void MorvDraw::UserControl_Show()
{
    bool LastUndo = true, LastRedo = true;
    UndoRedo(LastUndo, LastRedo);
    Redraw(true, false);
}

void MorvDraw::NewProject()
{
    // Holds painting back while objects and buffers are torn down. It is released before
    // UserControl_Resize, so that the closing redraws can paint. Each step in between has its own
    // resumeNext, so one failing does not leave painting suspended.
    PaintSuspended = true;
    resumeNext([&] { objects_.clear(); });
    GroupCounter = 0;
    NewObj = PlacingObject = SelectionMoved = MoveDrag = GripDrag = LineChain = false;
    TextEntryPending = TextEditing = false;
    // The editor would stay over an object that is gone.
    resumeNext([&] { myText->Visible(false); });
    GripIndex = -1;
    // While an undo step is being restored the ring must survive, or the restore would wipe the
    // history it reads from.
    if (!UndoRestoring) {
        bool LastUndo = true, LastRedo = true;
        resumeNext([&] { UndoRedo(LastUndo, LastRedo); });
        undoRing_.clear();
    }
    // Paint board mode keeps its canvas size. Either way the size must be settled before the
    // buffers are created from it below.
    if (!PaintBoardMode_) {
        CanvasWidth_ = 1024;
        CanvasHeight_ = 768;
    }
    resumeNext([&] { DrawControl->Cls(); });
    resumeNext([&] { DrawControl->Refresh(); });
    resumeNext([&] { DestroyCompositeBuffer(); });
    resumeNext([&] { DestroyWorkBuffer(); });
    resumeNext([&] { CreateCompositeBuffer(CanvasWidth_, CanvasHeight_); });
    resumeNext([&] { CreateWorkBuffer(CanvasWidth_, CanvasHeight_); });
    PaintSuspended = false;
    resumeNext([&] { UserControl_Resize(); });
    // Ends every drag, redraws and pushes the empty drawing's undo step.
    resumeNext([&] { DrawControl_MouseUp(vbLeftButton, 0, 0, 0); });
    resumeNext([&] { Redraw(true, false); });
    resumeNext([&] { CopyCompositeToWork(); });
    resumeNext([&] { BlitWorkBuffer(); });
}
