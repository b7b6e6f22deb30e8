#pragma once

#include "app/canvas/CanvasBuffers.h"
#include "app/canvas/EditorCanvas.h"
#include "app/canvas/ImageFileCache.h"
#include "app/canvas/ObjectChanges.h"
#include "app/canvas/ObjectStore.h"
#include "app/canvas/PaintDispatch.h"
#include "app/canvas/Painters.h"
#include "app/canvas/UndoRing.h"

#include "platform/forms/Event.h"
#include "platform/forms/UserControl.h"
#include "platform/gdiplus/GdiplusStartup.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::forms {
class HScrollBar;
class Image;
class Label;
class PictureBox;
class TextBox;
class Timer;
class VScrollBar;
} // namespace platform::forms
class MultiRuler;

// The annotation canvas: drawing objects over a white board, a picture or a
// capture, painted into two off-screen buffers and shown in DrawControl at
// ZoomFactor. Geometry in canvas pixels; colours OLE colours.
class MorvDraw : public platform::forms::UserControl, public EditorCanvas {
public:
    explicit MorvDraw(const platform::forms::ControlPlace& place);
    ~MorvDraw() override;
    std::string TypeName() const override { return "MorvDraw"; }

    // Public fields.
    // The drawing changed since it was last saved, opened or flattened.
    bool IsChanged = false;
    bool ProjektLoading = false;
    // Hover and drag flags of the grips.
    bool Rotate = false, DoRotate = false;
    bool ChangeRadius = false, DoRadiusChange = false;
    bool CalloutPoint1 = false, CalloutPoint2 = false, CalloutPoint3 = false;
    bool DoCalloutPoint1 = false, DoCalloutPoint2 = false, DoCalloutPoint3 = false;
    bool Bezier1 = false, Bezier2 = false, DoBezier1 = false, DoBezier2 = false;
    bool IsInEdit = false;
    // Kept for the host; nothing draws a grid.
    bool ShowGrid() const { return showGrid_; }
    void ShowGrid(bool on) override { showGrid_ = on; }
    int32_t RedrawCounter = 0;

    // Public members, in slot order.
    // The flattened drawing at the zoomed canvas size, without grips.
    platform::ole::Picture GetThePic() override;
    // Arms the area cut-out for the next press.
    void DoSelection() override { AreaSelectArmed = true; }
    // Appends the object; with tTop and tLeft both -1 it waits for the
    // mouse, else it is placed and drawn. Texts and fonts it does not keep
    // are written back.
    void AddObject(CanvasObject& object) override;
    bool PaintBoardMode() const { return PaintBoardMode_; }
    void PaintBoardMode(bool CurMode);
    void PaintBoardPic(platform::ole::Picture cPic);
    int32_t CurrentObject() const override { return objects_.CurrentObject; }
    bool ObjectInClipboard() const { return ClipboardQty != 0; }
    // What DrawControl last showed.
    platform::ole::Picture Image() const;
    // 0 without a current object.
    int32_t ObjectType() const;
    int32_t ObjectQty() const { return objects_.ObjectQty(); }
    int32_t SelectionQty() const { return objects_.SelectionQty(); }
    void Close_Control() { }
    // Rebuilds the composite, with the selection frame when ShowSel, and
    // shows the work buffer; MMove paints the objects into the work buffer.
    // Failing steps are skipped.
    void Redraw(bool ShowSel = true, bool MMove = false) override;
    void RulerBackColor(int32_t nColor) override;
    void RulerForeColor(int32_t nColor) override;
    void ControlBackColor(int32_t nColor) override;
    int32_t BackColor() const override;
    // Makes both buffers anew in the colour and shows them.
    void BackColor(int32_t vNewBackColor) override;
    // The canvas just large enough for the objects' right and bottom edges
    // and their border; nothing without objects.
    void FitToSize() override;
    // Lays DrawControl out for the canvas size.
    void Resize_Canvas();
    const std::string& DefaultText() const { return DefaultText_; }
    void DefaultText(std::string sDefaultText);
    int32_t CanvasWidth() const override { return CanvasWidth_; }
    void CanvasWidth(int32_t lCanvasWidth) override;
    int32_t CanvasHeight() const override { return CanvasHeight_; }
    void CanvasHeight(int32_t lCanvasHeight) override;
    // One step back and one forward through the undo ring.
    void Undo() override;
    void Redo() override;
    int32_t UndoBufferSize() const { return undoRing_.size(); }
    // Empties the ring; where it stood is kept.
    void UndoBufferSize(int32_t iUndoBufferSize) override;
    bool ShowCanvasSize() const { return ShowCanvasSize_; }
    void ShowCanvasSize(bool bShowCanvasSize);
    int32_t ArrowStep() const { return ArrowStep_; }
    void ArrowStep(int32_t vNewArrowStep);
    float ZoomFactor() const { return ZoomFactor_; }
    // Kept within 0.1 to 10; lays the canvas out, keeping the scroll
    // positions, and redraws.
    void ZoomFactor(float sZoomFactor);
    int32_t GetRGB_VB2GDIP(int32_t lcolor, int32_t Alpha = 255) const
    {
        return ::GetRGB_VB2GDIP(lcolor, Alpha);
    }

    // The place on the host's page, in twips.
    double Left() const override { return Control::Left(); }
    double Top() const override { return Control::Top(); }
    double Width() const override { return Control::Width(); }
    double Height() const override { return Control::Height(); }
    void Left(double twips) override { Control::Left(twips); }
    void Top(double twips) override { Control::Top(twips); }
    void Width(double twips) override { Control::Width(twips); }
    void Height(double twips) override { Control::Height(twips); }

    // Events, in their order.
    platform::forms::Event<> Click;
    platform::forms::Event<> DblClick;
    platform::forms::Event<int16_t&, int16_t&> KeyDown;
    platform::forms::Event<int16_t&> KeyPress;
    platform::forms::Event<int16_t&, int16_t&> KeyUp;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseDown;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    platform::forms::Event<int16_t&, int16_t&, float&, float&> MouseUp;
    platform::forms::Event<> NewDrawingEnd;
    // The canvas size in canvas pixels: Height, Width.
    platform::forms::Event<float&, float&> CanvasResize;
    platform::forms::Event<bool&, bool&> UndoRedo;
    platform::forms::Event<> Prompt2Save;
    platform::forms::Event<> ProjectOpended;
    // Never raised.
    platform::forms::Event<> Resize;
    // The current object's values; all but the last four reach its own
    // fields. Index is -1 when nothing is selected.
    platform::forms::Event<int32_t&, int32_t&, float&, float&, float&, float&, float&, int32_t&, int32_t&,
        int32_t&, int32_t&, float&, std::string&, float&, bool&, bool&, bool&, bool&, std::string&, int32_t&,
        int32_t&, platform::ole::Picture&, bool&, int32_t&, int32_t&, float&, int32_t&, int32_t&, float&,
        float&, float&, float&, float&, float&, bool&, int32_t, int16_t, int16_t, int16_t>
        ObjSelected;
    platform::forms::Event<int32_t&, int32_t&, float&, float&, float&, float&, float&> ObjectResize;

    // Child controls.
    platform::forms::PictureBox* const DrawControl;
    platform::forms::PictureBox* const DCPic;
    platform::forms::PictureBox* const PicData;
    platform::forms::PictureBox* const PicSelection;
    platform::forms::TextBox* const myText;
    platform::forms::HScrollBar* const HScroll1;
    platform::forms::VScrollBar* const VScroll1;
    MultiRuler* const RulerLeft;
    MultiRuler* const RulerTop;
    platform::forms::Image* const IMouseAdd;
    // Element 12 of ImageMouse: the rotation cursor.
    platform::forms::Image* const ImageMouse12;
    std::array<platform::forms::Label*, 8> Picker {};
    platform::forms::Timer* const TMousKey;

    // The buffers and the objects, for those who look at what was drawn.
    const CanvasBuffers& buffers() const { return buffers_; }
    const ObjectStore& objects() const { return objects_; }
    ObjectStore& objects() { return objects_; }

protected:
    void UserControl_Resize() override;
    void UserControl_Paint() override;
    void UserControl_Terminate() override;
    void UserControl_KeyDown(int16_t& KeyCode, int16_t Shift) override;
    // A click beside the canvas drops the selection, unless a new object or
    // a text entry is pending.
    void UserControl_Click() override;

    // Settings and life cycle: the nine keys of the host's property bag,
    // each written only when it differs from its default.
public:
    // The empty 1024 x 768 drawing (board mode keeps the size), with the
    // undo ring started again unless an undo step is being restored.
    void NewProject() override;

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::forms::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(platform::forms::PropertyBag& PropBag) override;
    void UserControl_Show() override;

private:
    struct BagKey;
    static std::span<const BagKey> bagKeys();

private:
    void CreateCompositeBuffer(int32_t Width, int32_t Height);
    void CreateWorkBuffer(int32_t Width, int32_t Height);
    void DestroyCompositeBuffer() { buffers_.DestroyCompositeBuffer(); }
    void DestroyWorkBuffer() { buffers_.DestroyWorkBuffer(); }
    void CopyCompositeToWork() { buffers_.CopyCompositeToWork(0, 0, 0, 0, 0, 0); }
    // The work buffer onto DrawControl.
    void BlitWorkBuffer();
    void PaintSelection();
    void SaveUndoStep();
    void DrawControl_Paint();
    void DrawControl_Resize();

    // The viewport: the canvas picture's size and place, the bars, the
    // rulers and the frame line, in the control's pixels.
    static float zoomWithinLimits(float zoom);
    // The control's size less its edge: the room for picture and bars.
    int32_t usableWidth() const;
    int32_t usableHeight() const;
    void placeRulers();
    void sizeCanvasPicture();
    // One pixel outside each edge of the canvas picture.
    void FrameLine();
    // The value of a bar that is shown is the picture's Left or Top.
    void HScroll1_Change();
    void HScroll1_Scroll();
    void VScroll1_Change();
    void VScroll1_Scroll();
    // The buffers at the new canvas size, the layout, and the host told.
    void canvasSizeChanged(const char* property);
    // The zoomed size, halves to even.
    int32_t zoomed(int32_t canvasPixels) const;
    PainterCanvas& painterCanvas();
    // left and top, when given, stand in for the current object's.
    void raiseObjSelected(float* left = nullptr, float* top = nullptr);

    platform::gdiplus::GdiplusSession gdiplus_;
    ObjectStore objects_;
    CanvasBuffers buffers_;
    ImageFileCache imageFiles_;
    PainterCanvas painter_;

    bool showGrid_ = false;
    bool PaintSuspended = false;
    bool AreaSelectArmed = false;
    bool PlacingObject = false;
    bool LineChain = false;
    bool TextEditing = false;
    bool BandShown = false;
    int32_t ArrowStep_ = 1;
    int32_t CanvasWidth_ = 1024;
    int32_t CanvasHeight_ = 768;
    float ZoomFactor_ = 1;
    std::string DefaultText_;
    bool ShowCanvasSize_ = false;
    bool PaintBoardMode_ = false;
    platform::ole::Picture PaintBoardPic_;
    std::string DefaultFontName = "Arial";
    bool ZoomChanged = false;
    int32_t GroupCounter = 0;

    // Editing, undo ring and object clipboard.
public:
    // Changes the selected objects, or the current object's group when it
    // is in one (then with an undo step); values at their defaults leave
    // their fields.
    void ModifyObject(ObjectChanges& changes) override;
    // -1: the selection, or the current object's group (with an undo step
    // before); any other value a position in the selection.
    void DeleteObj(int32_t tObjIndex = -1) override;
    // tOrder an OrderMove; -1 does nothing.
    void SetObjectOrder(int32_t tObjIndex, int32_t tOrder) override;
    // cAlign an AlignMode: the selection to the current object's rotated
    // box, or to the canvas's centre.
    void AlignSelectedObjects(int32_t cAlign);
    void SelectAllObjects() override;
    void UnSelectAll();
    // The selected objects, two or more, into one new group.
    void GroupObjects() override;
    // The current object's group dissolved.
    void UnGroupObjects() override;
    // The selection, or the current object's group, into the object
    // clipboard; nothing selected empties it.
    void CopyObject() override;
    // Adds each clipboard object with its corner at (x, Y); a grouped
    // clipboard becomes one new group.
    void PasteObject(float& x, float& Y) override;
    int32_t groupCounter() const { return GroupCounter; }
    const UndoRing& undoRing() const { return undoRing_; }

private:
    void CompactObjects() { objects_.CompactObjects(); }
    // Rebuilds the drawing from the ring's entry; an empty entry gives the
    // empty drawing.
    void RestoreUndoStep(int32_t pos);
    // ObjSelected with Index -1 and every value "none".
    void raiseNothingSelected();

    UndoRing undoRing_;
    bool UndoRestoring = false;
    // Entries beyond ClipboardQty stay from earlier copies.
    std::vector<ObjectRecord> ObjectClipboard;
    int32_t ClipboardQty = 0;

    // Mouse gestures on DrawControl: a press, moves and a release. The
    // handlers take DrawControl pixels (canvas pixels times ZoomFactor).
public:
    // The host's data folder; cut-outs are written to its "temp" folder.
    std::string DataFolder;

private:
    void wireMouse();
    void DrawControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void DrawControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void DrawControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void pressOn(int16_t Button, int16_t Shift, float X, float Y);
    // The resize grip under the pointer (-1 none, 0 while a drag runs); sets
    // the hover flags, MoveReady and the cursor.
    int32_t HitTestHandles(float X, float Y);
    // ReportedObject as nothing selected has it.
    void resetReportedObject();
    void drawBand(float X, float Y, bool areaSelection);
    // False: the new object is locked and the frame is not shown.
    bool drawNewObject(float X, float Y);
    void dragGripPoint(float X, float Y);
    // False: the object is locked.
    bool resizeByGrip(float X, float Y);
    void moveObjects(float X, float Y, int32_t& MaxRight, int32_t& MaxBottom);
    // The shift in canvas pixels that a move drag gives every moved object.
    std::pair<float, float> moveOffset() const;
    // The current object's group in array order, else the selection.
    std::vector<int32_t> movedObjects() const;
    void growCanvas(int32_t MaxRight, int32_t MaxBottom);
    void cutOut(float X, float Y);
    void finishNewObject(int16_t Shift, float X, float Y);
    void openTextEntry();
    void commitMove();
    void selectInBand(float X, float Y);
    // The work buffer kept when it has the canvas's size, else made anew.
    void workBufferAtCanvasSize();
    void paintPreview(const ObjectRecord& o, const PaintGeometry& at);

    // Double-click and the in-place text editor.
public:
    // Empties the selection and gives up a pending new object; an editor
    // open on an existing text closes with its text written back.
    void UseSelector();

private:
    void DrawControl_DblClick();
    void myText_KeyDown(int16_t& KeyCode, int16_t Shift);
    // The editor at the object's corner with its font, at the zoom.
    void placeEditor(const ObjectRecord& o);
    // The editor's text and size into the current object.
    void takeEditedText();
    // The object under the open editor, which the redraw leaves out.
    bool inPlaceEditing(int32_t index) const;

    // Drops on DrawControl: the first of the dropped files as an image and a
    // dropped text as a text box, at the drop point.
    void wireDrops();
    void DrawControl_OLEDragDrop(
        platform::core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void DrawControl_DragDrop(platform::forms::Control& Source, float X, float Y);
    void DrawControl_DragOver(platform::forms::Control& Source, float X, float Y, int16_t State);

    // The canvas keyboard: DrawControl's keys.
    void DrawControl_KeyDown(int16_t& KeyCode, int16_t Shift);
    void DrawControl_KeyPress(int16_t& KeyAscii);
    void DrawControl_KeyUp(int16_t& KeyCode, int16_t Shift);
    // The keypad + and - step ZoomFactor by 0.1 within its limits; false
    // for any other key.
    bool stepZoomByKey(int16_t KeyCode);

    float PressX = 0, PressY = 0;
    bool LeftButtonDown = false;
    bool MoveDrag = false;
    bool GripDrag = false;
    int32_t GripIndex = -1;
    bool MoveReady = false;
    float GrabDX = 0, GrabDY = 0;
    bool SelectionMoved = false;
    float MoveDX = 0, MoveDY = 0;
    ObjectRecord ReportedObject;
    // The text object just placed waits for its in-place entry.
    bool TextEntryPending = false;
    // The number tried first for the next cut-out file.
    int32_t CutOutCounter = 0;

    // Project files. An opened project's files go to DataFolder's "temp"
    // folder, which must be an absolute path.
public:
    // The language file of the canvas's messages; the host sets it.
    std::string LanguageFile;
    // Writes the drawing and its image files as a project at Filename; the
    // old file stays until the new one is whole. Failures are raised.
    void SaveProjects(const std::string& Filename) override;
    // Replaces the drawing by the project at Filename once all of it has been
    // read; anything but a project raises error 321 with its reason, and
    // the drawing and the unpack folder stay. A record that cannot be read is
    // shown in a message box and gives false, with nothing changed.
    bool OpenProjects(const std::string& Filename);
    // The text after the last "/" or "\" of path, which receives it too;
    // without withExtension also cut before its last ".".
    static std::string GetFileName(std::string& path, bool withExtension = true);
};
