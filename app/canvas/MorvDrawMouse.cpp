// The press and the pointer moves on DrawControl.
#include "app/canvas/CornerPoints.h"
#include "app/canvas/GripHitTest.h"
#include "app/canvas/MorvDraw.h"
#include "app/canvas/Rounding.h"

#include "platform/core/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/ui/MsgBox.h"

#include <string>

using namespace platform::forms;
using platform::core::resumeNext;

// Turns presses and pointer moves on DrawControl into selecting, placing, resizing and dragging
// objects. Each plain move runs HitTestHandles, whose hover flags tell the next press which grip
// it lands on; pressOn turns them into drag states that later moves act on. Pointer positions are
// DrawControl pixels, while finished records are in canvas units, so a record is multiplied by
// ZoomFactor_ before it is compared with the pointer.
void MorvDraw::wireMouse()
{
    DrawControl->MouseDown = [this](int16_t Button, int16_t Shift, float X, float Y) {
        DrawControl_MouseDown(Button, Shift, X, Y);
    };
    DrawControl->MouseMove = [this](int16_t Button, int16_t Shift, float X, float Y) {
        DrawControl_MouseMove(Button, Shift, X, Y);
    };
    DrawControl->MouseUp = [this](int16_t Button, int16_t Shift, float X, float Y) {
        DrawControl_MouseUp(Button, Shift, X, Y);
    };
    DrawControl->DblClick = [this] { DrawControl_DblClick(); };
    DrawControl->Click = [this] { Click(); };
    myText->KeyDown = [this](int16_t& KeyCode, int16_t Shift) { myText_KeyDown(KeyCode, Shift); };
    DrawControl->KeyDown = [this](int16_t& KeyCode, int16_t Shift) { DrawControl_KeyDown(KeyCode, Shift); };
    DrawControl->KeyPress = [this](int16_t& KeyAscii) { DrawControl_KeyPress(KeyAscii); };
    DrawControl->KeyUp = [this](int16_t& KeyCode, int16_t Shift) { DrawControl_KeyUp(KeyCode, Shift); };
}

int32_t MorvDraw::HitTestHandles(float X, float Y)
{
    // An edit in progress keeps its flags: pressOn sets DoRotate and IsInEdit and then calls this
    // method, and the resets below would clear DoRotate again. The 0 counts as a grip for the
    // caller, as only -1 means none.
    if (IsInEdit)
        return 0;
    Rotate = ChangeRadius = false;
    CalloutPoint1 = CalloutPoint2 = CalloutPoint3 = false;
    Bezier1 = Bezier2 = false;
    DoRotate = DoBezier1 = DoBezier2 = false;
    const int32_t current = objects_.CurrentObject;
    if (current < 0 || current >= objects_.ObjectQty()) {
        resumeNext([&] { DrawControl->MousePointer(vbDefault); });
        return -1;
    }
    const float z = ZoomFactor_;
    const GripHover h = TestGrips(objects_[current], X, Y, z, static_cast<float>(CanvasWidth_) * z,
        static_cast<float>(CanvasHeight_) * z, NewObj);
    if (h.Cursor == vbCustom)
        resumeNext([&] { DrawControl->MouseIcon(ImageMouse12->Picture()); });
    // A negative Cursor leaves the pointer as it was.
    if (h.Cursor >= 0)
        resumeNext([&] { DrawControl->MousePointer(h.Cursor); });
    // MoveReady is set here but not cleared, so a drag goes on when the pointer runs ahead of the
    // object's centre; the next press clears it.
    if (h.Centre)
        MoveReady = true;
    Rotate = h.Rotate;
    ChangeRadius = h.ChangeRadius;
    CalloutPoint1 = h.CalloutPoint1;
    CalloutPoint2 = h.CalloutPoint2;
    CalloutPoint3 = h.CalloutPoint3;
    Bezier1 = h.Bezier1;
    Bezier2 = h.Bezier2;
    return h.Grip;
}

void MorvDraw::DrawControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    try {
        pressOn(Button, Shift, X, Y);
    } catch (const platform::core::VbError&) {
        platform::ui::MsgBox("Fehler Editor MD", platform::ui::vbOKOnly);
    }
}

// Numbers and texts mostly become -1, so the last reported object does not linger once a press
// leaves nothing current.
void MorvDraw::resetReportedObject()
{
    ObjectRecord& r = ReportedObject;
    r.ObjectType = -1;
    r.Top = r.Left = r.Height = r.Width = -1;
    r.Angle = 0;
    r.Radius = -1;
    r.CallX1 = r.CallY1 = r.CallX2 = r.CallY2 = r.CallX3 = r.CallY3 = -1;
    r.FillColor = r.FillColor2 = r.FillStyle = r.TransparenzLevel = r.BorderWidth = -1;
    r.Aspect = -1;
    r.FontName = "-1";
    r.FontSize = -1;
    r.FontBold = r.FontItalic = r.FontUnderline = r.FontStrikethru = false;
    r.Text = "-1";
    r.TextAlign = r.PointQty = -1;
    r.Picture = nullptr;
    r.Locked = false;
    r.Style = r.Edir = -1;
    r.AddShadow = true;
    r.ShadowColor = r.ShadowIntens = r.ShadowX = r.ShadowY = -1;
}

// The order of the checks decides what a press means: line chain, area selection, special grips,
// open text editor, new object, ordinary grip, then the object under the pointer.
void MorvDraw::pressOn(int16_t Button, int16_t Shift, float X, float Y)
{
    MoveReady = false;
    if (LineChain)
        return;
    if (AreaSelectArmed) {
        Redraw(false, false);
        CopyCompositeToWork();
    }
    LeftButtonDown = Button == vbLeftButton;
    PressX = X;
    PressY = Y;
    if (Button == vbLeftButton) {
        if (Rotate)
            DoRotate = IsInEdit = true;
        // Bezier1 wins when both are hovered, so just one point is dragged. The return skips the
        // grip and object search below.
        if (Bezier1 || Bezier2) {
            DoBezier1 = Bezier1;
            DoBezier2 = !Bezier1;
            IsInEdit = true;
            return;
        }
        if (ChangeRadius)
            DoRadiusChange = IsInEdit = true;
        if (CalloutPoint1)
            DoCalloutPoint1 = IsInEdit = true;
        if (CalloutPoint2)
            DoCalloutPoint2 = IsInEdit = true;
        if (CalloutPoint3)
            DoCalloutPoint3 = IsInEdit = true;
    }
    // The band needs only the button state and anchor set above; going on would select or place an
    // object.
    if (AreaSelectArmed)
        return;
    const float z = ZoomFactor_;
    const int32_t current = objects_.CurrentObject;
    if (TextEditing && myText->Visible()) {
        // Cleared before the nested pressOn below, which would otherwise enter this branch again.
        TextEditing = false;
        const std::string typed = myText->Text();
        takeEditedText();
        // Text made only of spaces counts as empty.
        if (typed.find_first_not_of(' ') != std::string::npos)
            myText->Visible(false);
        else {
            // A text just placed goes again; one opened on an existing object
            // keeps its place in the list with the empty text.
            if (current >= 0 && current == objects_.ObjectQty() - 1 && TextEntryPending)
                objects_.dropLast();
            pressOn(vbLeftButton, 0, -5, -5);
            myText->Visible(false);
        }
        TextEntryPending = false;
        NewObj = false;
        // The press that closes the editor is used up and selects nothing itself.
        return;
    }
    if (NewObj) {
        PlacingObject = true;
        if (current >= 0 && current < objects_.ObjectQty()) {
            // Stored unscaled, because drawNewObject works in pixels while the object is being
            // placed.
            objects_[current].Top = Y;
            objects_[current].Left = X;
        }
    } else {
        MoveDrag = false;
        GripIndex = HitTestHandles(X, Y);
        // A press on a rotate, radius or callout grip also ends here, since HitTestHandles returns
        // 0 during an edit. The object therefore stays current and the search below does not run.
        if (GripIndex != -1) {
            GripDrag = true;
            return;
        }
        objects_.CurrentObject = -1;
        GrabDX = GrabDY = 0;
        const float canvasWidth = static_cast<float>(CanvasWidth_) * z;
        const float canvasHeight = static_cast<float>(CanvasHeight_) * z;
        // Runs from the end of the list, so where objects overlap the later one takes the press.
        for (int32_t a = objects_.ObjectQty() - 1; a >= 0; --a) {
            ObjectRecord& o = objects_[a];
            // A deleted object is no longer shown, so it cannot be pressed.
            if (o.Deleted)
                continue;
            const CornerPoints b = GetObjectBounds(
                o.Left * z, o.Top * z, o.Width * z, o.Height * z, canvasWidth, canvasHeight);
            // The border widens the target: BorderWidth 3 at zoom 2 accepts a press less than 6
            // pixels outside the bounds.
            const float edge = static_cast<float>(o.BorderWidth) * z;
            if (!(b.X1 - edge < X && X < b.X3 + edge && b.Y1 - edge < Y && Y < b.Y3 + edge))
                continue;
            // Where inside the object it was grabbed, in pixels: with Left 50, zoom 2 and X 130
            // this is 30.
            GrabDX = X - o.Left * z;
            GrabDY = Y - o.Top * z;
            objects_.CurrentObject = a;
            MoveDrag = true;
            o.InDrag = true;
            // Without a modifier key the object replaces the selection; with one it joins it.
            if (Shift == 0)
                objects_.AddToSelection(-1);
            objects_.AddToSelection(a);
            PaintSelection();
            break;
        }
    }
    PressX = X;
    PressY = Y;
    if (objects_.CurrentObject == -1 && !TextEditing) {
        objects_.AddToSelection(-1);
        raiseNothingSelected();
        resetReportedObject();
    }
    BlitWorkBuffer();
    // Reached only by presses that did not return above, so the host does not hear of a grip drag
    // or a closed editor here.
    MouseDown(Button, Shift, X, Y);
}

// Exclusive drags come first and return, so the hover test cannot disturb them. What remains is
// hovering, placing, resizing, banding or moving, and then the canvas is blitted and the host
// told.
void MorvDraw::DrawControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    if (NewObj)
        resumeNext([&] {
            DrawControl->MousePointer(vbCustom);
            DrawControl->MouseIcon(IMouseAdd->Picture());
        });
    if (AreaSelectArmed && LeftButtonDown) {
        resumeNext([&] { drawBand(X, Y, true); });
        return;
    }
    if (DoCalloutPoint1 || DoCalloutPoint2 || DoCalloutPoint3 || DoRadiusChange || DoBezier1 || DoBezier2
        || DoRotate) {
        resumeNext([&] { dragGripPoint(X, Y); });
        return;
    }
    resumeNext([&] { HitTestHandles(X, Y); });
    if (PlacingObject || LineChain) {
        // Starts as true so that a failed preview does not stop the rest of the move; only a
        // locked object does.
        bool shown = true;
        resumeNext([&] { shown = drawNewObject(X, Y); });
        if (!shown)
            return;
    }
    int32_t MaxRight = 0, MaxBottom = 0;
    if (Button == vbLeftButton && !PlacingObject && !AreaSelectArmed) {
        if (GripDrag) {
            bool unlocked = true;
            resumeNext([&] { unlocked = resizeByGrip(X, Y); });
            if (!unlocked)
                return;
        }
        // The press hit no object, so the drag spans a selection band from PressX and PressY.
        if (objects_.CurrentObject == -1) {
            resumeNext([&] { drawBand(X, Y, false); });
            return;
        }
        if (MoveDrag && MoveReady)
            resumeNext([&] { moveObjects(X, Y, MaxRight, MaxBottom); });
    }
    resumeNext([&] { growCanvas(MaxRight, MaxBottom); });
    resumeNext([&] { BlitWorkBuffer(); });
    // The host gets canvas units: X 150 at zoom 2 is reported as 75.
    float x = X / ZoomFactor_, y = Y / ZoomFactor_;
    MouseMove(Button, Shift, x, y);
}

void MorvDraw::drawBand(float X, float Y, bool areaSelection)
{
    // Restoring the composite wipes the band of the previous move; without it the bands would pile
    // up. Width and height may be negative: a press at 100 dragged to 60 gives -40.
    CopyCompositeToWork();
    PaintRectangleObject(painterCanvas(), PressX, PressY, X - PressX, Y - PressY, 0, 1, 0, 0, 0, 0, 255, true,
        areaSelection ? 2 : 1, true, areaSelection, 0, 1, 2, 2);
    BlitWorkBuffer();
    BandShown = true;
}

void MorvDraw::paintPreview(const ObjectRecord& o, const PaintGeometry& at)
{
    PaintObject(painterCanvas(), o, at, o.ObjectType, true, ZoomFactor_, roundToLong(ZoomFactor_));
}

// Needs CurrentObject to index the object being placed. Returns false when that object is locked,
// after painting into the work buffer but before blitting it.
bool MorvDraw::drawNewObject(float X, float Y)
{
    ObjectRecord& o = objects_[objects_.CurrentObject];
    const float z = ZoomFactor_;
    float w = X, h = Y;
    CopyCompositeToWork();
    // A box kind takes w and h as its size, other kinds as the end point: with Left 100 and X 160,
    // w is 60 for a box and 160 otherwise.
    if (isBoxKind(o.ObjectType)) {
        w = X - o.Left;
        h = Y - o.Top;
    }
    // DrawControl pixels, like Left and Top, until the release converts them.
    o.CallX1 = o.Left + 40 * z;
    o.CallY1 = Y;
    o.CallX2 = o.Left + 15 * z;
    o.CallY2 = Y + 75 * z;
    o.CallX3 = o.Left + 15 * z;
    o.CallY3 = Y;
    o.BezierX1 = o.Left;
    o.BezierY1 = (h + o.Top) / 2;
    o.BezierX2 = w;
    o.BezierY2 = h / 2;
    PaintGeometry at;
    // The painter gets canvas units while the record keeps pixels: Left 200 at zoom 2 gives X1
    // 100.
    at.X1 = roundToLong(o.Left / z);
    at.Y1 = roundToLong(o.Top / z);
    at.X2 = roundToLong(w / z);
    at.Y2 = roundToLong(h / z);
    at.CallX1 = roundToLong(o.CallX1 / z);
    at.CallX2 = roundToLong(o.CallX2 / z);
    at.CallX3 = roundToLong(o.CallX3 / z);
    at.CallY1 = roundToLong(o.CallY1 / z);
    at.CallY2 = roundToLong(o.CallY2 / z);
    at.CallY3 = roundToLong(o.CallY3 / z);
    at.BezierX1 = o.BezierX1 / z;
    at.BezierX2 = o.BezierX2 / z;
    at.BezierY1 = o.BezierY1 / z;
    at.BezierY2 = o.BezierY2 / z;
    paintPreview(o, at);
    if (o.Locked)
        return false;
    BlitWorkBuffer();
    // The event works on copies, so nothing a handler does to its arguments reaches the record.
    int32_t type = o.ObjectType, index = objects_.CurrentObject;
    float left = o.Left, top = o.Top, width = X - o.Left, height = Y - o.Top, aspect = 0;
    ObjectResize(type, index, left, top, width, height, aspect);
    return true;
}
