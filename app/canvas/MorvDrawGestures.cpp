// Grip drags, moving objects and the release that ends every gesture.
#include "app/canvas/CornerPoints.h"
#include "app/canvas/MorvDraw.h"
#include "app/canvas/Rounding.h"

#include "platform/core/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/gdi/Blit.h"
#include "platform/ole/SavePicture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

using namespace platform::forms;
using platform::core::resumeNext;

namespace {

// The geometry of a record as PaintObject takes it, shifted by (dx, dy)
// canvas pixels; the tail's base follows the extent's bottom when tailOnEdge.
PaintGeometry geometryOf(const ObjectRecord& o, float dx, float dy, bool tailOnEdge)
{
    const bool line = isLineKind(o.ObjectType);
    const float L = o.Left + dx, T = o.Top + dy;
    // For line kinds X2 and Y2 are the end point, for the others the width and height. With Left
    // 10, dx 5 and Width 100, a line gets X2 = 115 and a rectangle 100.
    const float X2 = line ? L + o.Width : o.Width;
    const float Y2 = line ? T + o.Height : o.Height;
    PaintGeometry at;
    at.X1 = roundToLong(L);
    at.Y1 = roundToLong(T);
    at.X2 = roundToLong(X2);
    at.Y2 = roundToLong(Y2);
    at.CallX1 = roundToLong(o.CallX1 + dx);
    at.CallX2 = roundToLong(o.CallX2 + dx);
    at.CallX3 = roundToLong(o.CallX3 + dx);
    // For a kind that is not a line, Y2 + T is the height plus the top, which is the bottom edge.
    // CallY2, the free end of the tail, follows only the shift.
    at.CallY1 = roundToLong(tailOnEdge ? Y2 + T : o.CallY1 + dy);
    at.CallY2 = roundToLong(o.CallY2 + dy);
    at.CallY3 = roundToLong(tailOnEdge ? Y2 + T : o.CallY3 + dy);
    at.BezierX1 = o.BezierX1 + dx;
    at.BezierX2 = o.BezierX2 + dx;
    at.BezierY1 = o.BezierY1 + dy;
    at.BezierY2 = o.BezierY2 + dy;
    return at;
}

} // namespace

// Both resizeByGrip and moveObjects call this before they copy the composite, as the copy needs a
// buffer that matches the zoomed canvas.
void MorvDraw::workBufferAtCanvasSize()
{
    // A work buffer of the right size already holds the composite but for
    // what was drawn on it, which the next copy takes back.
    if (!buffers_.WorkBuffer.dc || buffers_.WorkBuffer.width != zoomed(CanvasWidth_)
        || buffers_.WorkBuffer.height != zoomed(CanvasHeight_))
        CreateWorkBuffer(CanvasWidth_, CanvasHeight_);
}

// One step of dragging a callout point, the radius, the angle or a Bezier point. The record is
// changed at once, in canvas units, and then drawn with its coordinates multiplied by the zoom
// over a fresh copy of the composite, which wipes the preview of the step before.
void MorvDraw::dragGripPoint(float X, float Y)
{
    const int32_t current = objects_.CurrentObject;
    if (current < 0 || current >= objects_.ObjectQty())
        return;
    ObjectRecord& o = objects_[current];
    const float z = ZoomFactor_;
    const float x = X / z, y = Y / z;
    CopyCompositeToWork();
    if (DoCalloutPoint1 || DoCalloutPoint2 || DoCalloutPoint3) {
        if (DoCalloutPoint1) {
            // The two ends of the tail's base stay clear of the rounded corners. With Left 100,
            // Width 200 and Radius 20, CallX1 may go up to 280 and CallX3 down to 120. A step
            // beyond that returns before the blit, so the last accepted preview stays on the
            // screen.
            if (x > o.Left + o.Width - static_cast<float>(o.Radius))
                return;
            o.CallX1 = x;
        } else if (DoCalloutPoint2) {
            IsInEdit = true;
            // The tip is free in both directions, while the base points move only sideways.
            o.CallX2 = x;
            o.CallY2 = y;
        } else {
            if (o.Left + static_cast<float>(o.Radius) > x)
                return;
            o.CallX3 = x;
        }
        PaintCalloutObject(painterCanvas(), o.Left * z, o.Top * z, o.Width * z, o.Height * z, o.Radius, true,
            roundToLong(o.Angle), o.FillColor, o.FillColor2, o.BorderColor,
            roundToLong(static_cast<float>(o.BorderWidth) * z), o.TransparenzLevel, o.FillStyle, o.CallX1 * z,
            o.CallY1 * z, o.CallX2 * z, o.CallY2 * z, o.CallX3 * z, o.CallY3 * z, 0, 5, 2, 2);
    } else if (DoRadiusChange || DoRotate) {
        if (DoRadiusChange) {
            // Only the side of the press point counts, not the distance: each call changes the
            // radius or the angle by 1, upwards when the pointer is to the right of PressX and
            // downwards otherwise.
            if (X > PressX) {
                o.Radius += 1;
                // The radius is held to half the shorter side. With a height of 30, a radius that
                // has just become 16 is put back to 15.
                if (static_cast<float>(o.Radius) > o.Width / 2)
                    o.Radius = roundToLong(o.Width / 2);
                if (static_cast<float>(o.Radius) > o.Height / 2)
                    o.Radius = roundToLong(o.Height / 2);
            } else {
                o.Radius -= 1;
                if (o.Radius < 0)
                    o.Radius = 0;
            }
        } else if (X > PressX)
            o.Angle = o.Angle > 360 ? 0 : o.Angle + 1;
        else
            o.Angle = o.Angle < 0 ? 0 : o.Angle - 1;
        PaintGeometry at = geometryOf(o, 0, 0, false);
        // Clears the local copy only; the record keeps its control points.
        at.BezierX1 = at.BezierX2 = at.BezierY1 = at.BezierY2 = 0;
        paintPreview(o, at);
    } else {
        // Reached when no callout, radius or rotate flag is set, and then anything but DoBezier1
        // counts as the second point. The caller must therefore have set one of the grip flags.
        if (DoBezier1) {
            o.BezierX1 = x;
            o.BezierY1 = y;
        } else {
            o.BezierX2 = x;
            o.BezierY2 = y;
        }
        PaintBezierArrowObject(painterCanvas(), o.Left * z, o.Top * z, (o.Left + o.Width) * z,
            (o.Top + o.Height) * z, o.BezierX1 * z, o.BezierY1 * z, o.BezierX2 * z, o.BezierY2 * z, 6 * z,
            6 * z, o.TransparenzLevel, true, o.BorderColor,
            roundToLong(static_cast<float>(o.BorderWidth) * z), o.Style, 2, 2, true);
    }
    BlitWorkBuffer();
}

// Resizes the current object by the grip in GripIndex and draws the preview. CurrentObject must be
// a valid index, as it is not tested here. The result is false for a locked object, which is left
// untouched and not redrawn.
bool MorvDraw::resizeByGrip(float X, float Y)
{
    ObjectRecord& o = objects_[objects_.CurrentObject];
    if (o.Locked)
        return false;
    workBufferAtCanvasSize();
    CopyCompositeToWork();
    const float z = ZoomFactor_;
    const float x = X / z, y = Y / z;
    // Both edges are taken before Top and Left change, so that the side opposite the grip stays
    // put. With Top 50 and Height 100, pulling the top grip to 70 gives Top 70 and Height 150 - 70
    // = 80.
    const float bottom = o.Top + o.Height, right = o.Left + o.Width;
    const int32_t g = GripIndex;
    // Grips 0 to 2 run along the top, 3 and 4 are the left and right sides, and 5 to 7 run along
    // the bottom. The corners 0, 2, 5 and 7 appear in two of the tests and so change both
    // directions.
    const bool top = g == 0 || g == 1 || g == 2;
    const bool left = g == 0 || g == 3 || g == 5;
    const bool rightEdge = g == 2 || g == 4 || g == 7;
    const bool bottomEdge = g == 5 || g == 6 || g == 7;
    if (top) {
        o.Top = y;
        o.Height = bottom - y;
    }
    if (left) {
        o.Left = x;
        o.Width = right - x;
    }
    if (rightEdge)
        o.Width = x - o.Left;
    if (bottomEdge)
        o.Height = y - o.Top;
    const float radius = static_cast<float>(o.Radius);
    // The base of the tail is pulled in when the object gets narrower, so that it keeps off the
    // rounded corners.
    if (o.CallX1 + radius > o.Left + o.Width)
        o.CallX1 = o.Left + o.Width - radius;
    if (o.Left + radius > o.CallX3)
        o.CallX3 = o.Left + radius;
    // In a narrow object the two limits cross. With Left 0, Width 30 and Radius 20, CallX1 is cut
    // to 10 and CallX3 raised to 20; at zoom 1 CallX1 then becomes 25, which restores the order.
    if (o.CallX3 > o.CallX1)
        o.CallX1 = o.CallX3 + 5 * z;
    if (o.CallX1 < o.CallX3)
        o.CallX3 = o.CallX1 - 5 * z;
    // Stays set between the steps of the drag; DrawControl_MouseUp clears it.
    o.InDrag = true;
    // CallY1 and CallY3 are not updated by the resize, so the preview takes the base of the tail
    // from the new bottom edge.
    paintPreview(o, geometryOf(o, 0, 0, true));
    int32_t type = o.ObjectType, index = objects_.CurrentObject;
    float l = o.Left, t = o.Top, w = x - o.Left, h = y - o.Top, aspect = 0;
    ObjectResize(type, index, l, t, w, h, aspect);
    BlitWorkBuffer();
    return true;
}

std::pair<float, float> MorvDraw::moveOffset() const
{
    // Every moved object goes by the grabbed one's shift in canvas pixels,
    // as the release commits it.
    const ObjectRecord& c = objects_[objects_.CurrentObject];
    const float z = ZoomFactor_;
    // MoveDX is the target in DrawControl pixels less the unzoomed Left. At zoom 2, with Left 100
    // and a target of 260, MoveDX is 160, and the shift is 260 / 2 - 100 = 30 canvas pixels.
    return { (c.Left + MoveDX) / z - c.Left, (c.Top + MoveDY) / z - c.Top };
}

// A grouped current object brings all members of its group, whatever is selected; otherwise the
// selection moves, and indexes outside the list are passed over. moveObjects and commitMove both
// use this list, so the preview and the result concern the same objects.
std::vector<int32_t> MorvDraw::movedObjects() const
{
    const int32_t g = objects_[objects_.CurrentObject].GroupMember;
    std::vector<int32_t> moved;
    if (g > 0) {
        for (int32_t i = 0; i < objects_.ObjectQty(); ++i)
            if (objects_[i].GroupMember == g)
                moved.push_back(i);
        return moved;
    }
    for (int32_t i : objects_.SelectionList)
        if (i >= 0 && i < objects_.ObjectQty())
            moved.push_back(i);
    return moved;
}

// Shows the move without changing the records: it keeps the shift in MoveDX and MoveDY, paints the
// objects at their shifted places and leaves it to commitMove to write the positions on release.
// MaxRight and MaxBottom are written only when a member of a group passes the edge of the canvas,
// so the caller must set them beforehand.
void MorvDraw::moveObjects(float X, float Y, int32_t& MaxRight, int32_t& MaxBottom)
{
    ObjectRecord& c = objects_[objects_.CurrentObject];
    if (c.Locked)
        return;
    workBufferAtCanvasSize();
    CopyCompositeToWork();
    const float z = ZoomFactor_;
    // The place of the grabbed object's top left corner, in DrawControl pixels.
    float nx = X - GrabDX, ny = Y - GrabDY;
    const int32_t g = c.GroupMember;
    const bool group = g > 0;
    if (group || objects_.SelectionQty() > 0) {
        MoveDX = nx - c.Left;
        MoveDY = ny - c.Top;
    }
    const auto [dx, dy] = moveOffset();
    auto paintMoved = [&](const ObjectRecord& o, bool frameImage) {
        // In a selection drag, images are shown as a plain rectangle; the group branch passes
        // false and paints them in full.
        if (frameImage && o.ObjectType == KindImage) {
            PaintRectangleObject(painterCanvas(), (o.Left + dx) * z, (o.Top + dy) * z, o.Width * z,
                o.Height * z, 0, 1, 0, 0, 0, 0, 255, true, 2, true, false, 0, 1, 0, 0);
            return;
        }
        paintPreview(o, geometryOf(o, dx, dy, false));
    };
    if (group) {
        for (int32_t i : movedObjects()) {
            const ObjectRecord& o = objects_[i];
            if (o.Left + o.Width + dx > static_cast<float>(CanvasWidth_))
                MaxRight = roundToLong(o.Left + o.Width + dx);
            if (o.Top + o.Height + dy > static_cast<float>(CanvasHeight_))
                MaxBottom = roundToLong(o.Top + o.Height + dy);
            // An object that fails to paint does not stop the others from being drawn.
            resumeNext([&] { paintMoved(o, false); });
        }
    } else if (objects_.SelectionQty() > 0) {
        for (int32_t i : movedObjects())
            resumeNext([&] { paintMoved(objects_[i], true); });
        BlitWorkBuffer();
    }
    // The release commits a move only when this is set, so a press without movement leaves the
    // positions alone.
    SelectionMoved = true;
    if (!TextEditing) {
        raiseObjSelected(&nx, &ny);
        // Left and Top are not copied: the record still has its old position during the drag,
        // while the event has just been given nx and ny.
        ObjectRecord& r = ReportedObject;
        r.ObjectType = c.ObjectType;
        r.Width = c.Width;
        r.Height = c.Height;
        r.Angle = c.Angle;
        r.FillColor = c.FillColor;
        r.FillColor2 = c.FillColor2;
        r.TransparenzLevel = c.TransparenzLevel;
        r.Edir = c.Edir;
        r.FillStyle = c.FillStyle;
        r.BorderColor = c.BorderColor;
        r.BorderWidth = c.BorderWidth;
        r.Aspect = c.Aspect;
        r.FontName = c.FontName;
        r.FontSize = c.FontSize;
        r.FontBold = c.FontBold;
        r.FontItalic = c.FontItalic;
        r.FontUnderline = c.FontUnderline;
        r.FontStrikethru = c.FontStrikethru;
        r.Text = c.Text;
        r.TextAlign = c.TextAlign;
        r.PointQty = c.PointQty;
        r.Picture = c.Picture;
        r.Locked = c.Locked;
        r.Style = c.Style;
        r.Radius = c.Radius;
        r.AddShadow = c.AddShadow;
        r.ShadowColor = c.ShadowColor;
        r.ShadowIntens = c.ShadowIntens;
    }
}

// 0 means that nothing passed that edge. The canvas is made one pixel larger than the edge it was
// given, so MaxRight 820 gives a width of 821.
void MorvDraw::growCanvas(int32_t MaxRight, int32_t MaxBottom)
{
    if (MaxRight != 0 && MaxRight + 1 != CanvasWidth_) {
        CanvasWidth(MaxRight + 1);
        Resize_Canvas();
    }
    if (MaxBottom != 0 && MaxBottom + 1 != CanvasHeight_) {
        CanvasHeight(MaxBottom + 1);
        Resize_Canvas();
    }
}

// Ends whatever gesture was under way. The grip flags are cleared first, so that they are gone on
// the early return too; then one branch finishes the new object, the move or the band. Redraw, the
// undo step and the host's event follow in that order, so the host sees the finished state.
void MorvDraw::DrawControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    resumeNext([&] { DrawControl->MousePointer(vbDefault); });
    MoveReady = false;
    Rotate = DoRotate = ChangeRadius = DoRadiusChange = false;
    DoCalloutPoint1 = DoCalloutPoint2 = DoCalloutPoint3 = false;
    CalloutPoint1 = CalloutPoint2 = CalloutPoint3 = false;
    Bezier1 = Bezier2 = DoBezier1 = DoBezier2 = false;
    IsInEdit = false;
    LeftButtonDown = false;
    if (AreaSelectArmed) {
        cutOut(X, Y);
        return;
    }
    // A right click ends a chain of lines. The last record is the segment that finishNewObject
    // added in advance, so it is dropped, and the press at -5, -5 runs the normal press code for a
    // point outside the surface.
    if (LineChain && Button == vbRightButton) {
        LineChain = false;
        NewObj = false;
        objects_.dropLast();
        if (objects_.CurrentObject >= objects_.ObjectQty())
            objects_.CurrentObject = -1;
        DrawControl_MouseDown(vbLeftButton, 0, -5, -5);
    }
    GripDrag = false;
    // Read only now, as ending a chain can change both the list and the current object.
    const int32_t current = objects_.CurrentObject;
    const bool valid = current >= 0 && current < objects_.ObjectQty();
    if (NewObj) {
        // Must be cleared before finishNewObject, which sets it again when a chain of lines goes
        // on.
        NewObj = false;
        PlacingObject = false;
        // A failure in here still lets the drawing end be reported and the canvas be redrawn.
        if (valid)
            resumeNext([&] { finishNewObject(Shift, X, Y); });
        NewDrawingEnd();
    } else if (Button == vbLeftButton && MoveDrag && SelectionMoved) {
        SelectionMoved = false;
        if (valid)
            resumeNext([&] { commitMove(); });
    } else if (Button == vbLeftButton && BandShown)
        resumeNext([&] { selectInBand(X, Y); });
    Rotate = false;
    // The index is tested afresh, because selectInBand can have chosen another current object.
    if (objects_.CurrentObject >= 0 && objects_.CurrentObject < objects_.ObjectQty())
        objects_[objects_.CurrentObject].InDrag = false;
    Redraw(true, false);
    CopyCompositeToWork();
    SaveUndoStep();
    MouseUp(Button, Shift, X, Y);
}

// Until the release, a new object's Left and Top are DrawControl pixels; this turns the record
// into canvas units. A finished line also starts the next segment of the chain.
void MorvDraw::finishNewObject(int16_t Shift, float X, float Y)
{
    ObjectRecord& o = objects_[objects_.CurrentObject];
    const float z = ZoomFactor_;
    // Left and Top have to be divided first, as the size is measured from them. At zoom 2, Left
    // 100 and a release at 300 give Left 50 and Width 150 - 50 = 100.
    o.Left /= z;
    o.Top /= z;
    o.Height = Y / z - o.Top;
    o.Width = X / z - o.Left;
    // The moves wrote the tail and the control points in DrawControl pixels.
    for (float* p : { &o.CallX1, &o.CallY1, &o.CallX2, &o.CallY2, &o.CallX3, &o.CallY3, &o.BezierX1,
             &o.BezierY1, &o.BezierX2, &o.BezierY2 })
        *p /= z;
    if (o.ObjectType != KindLine) {
        o.Aspect = Shift == 2 ? 1.0f : 0.0f;
        if (!myText->Visible() && TextEditing)
            openTextEntry();
        return;
    }
    CanvasObject next;
    next.tObjectType = KindLine;
    // Left in DrawControl pixels on purpose, since the release that ends this segment divides by
    // the zoom again.
    next.tTop = Y;
    next.tLeft = X;
    next.THeight = next.TWidth = -1;
    // What is needed from o is read before AddObject, as adding to the list may move its records.
    next.tBorderColor = o.BorderColor;
    next.tBorderWidth = o.BorderWidth;
    next.tFontSize = 8;
    AddObject(next);
    // NewObj sends the next release back here, and LineChain lets the right button stop the chain.
    NewObj = true;
    LineChain = true;
    DrawControl->MousePointer(vbCustom);
}

// Puts the text box over the current object, filled with its text or the default one, and fits
// both to each other.
void MorvDraw::openTextEntry()
{
    ObjectRecord& o = objects_[objects_.CurrentObject];
    const float z = ZoomFactor_;
    DrawControl->MousePointer(vbIbeam);
    placeEditor(o);
    myText->Alignment(static_cast<int16_t>(o.TextAlign));
    myText->Text(o.Text.empty() ? DefaultText_ : o.Text);
    // The box is the object's size on the zoomed canvas and grows, never
    // shrinks, to hold the text.
    const float needWidth = static_cast<float>(DrawControl->TextWidth(myText->Text()));
    const float needHeight = static_cast<float>(DrawControl->TextHeight(myText->Text()));
    // An object 50 wide is 100 at zoom 2; if the text needs 130, the box gets 130 and the object
    // becomes 65 wide.
    const float width = std::max(o.Width * z, needWidth);
    const float height = std::max(o.Height * z, needHeight);
    myText->Width(width);
    myText->Height(height);
    // Read back from the box rather than taken from the computed width, so the object gets the
    // size the control really has.
    o.Width = static_cast<float>(myText->Width()) / z;
    o.Height = static_cast<float>(myText->Height()) / z;
    myText->Visible(true);
    // The whole text starts out selected, so typing replaces it.
    myText->SelStart(0);
    myText->SelLength(static_cast<int32_t>(myText->Text().size()));
    resumeNext([&] { myText->SetFocus(); });
}

void MorvDraw::commitMove()
{
    // The shift has to be taken before the loop, because it is derived from the current object's
    // Left and Top, which the loop changes.
    const auto [dx, dy] = moveOffset();
    for (int32_t i : movedObjects()) {
        ObjectRecord& o = objects_[i];
        for (float* p : { &o.Left, &o.CallX1, &o.CallX2, &o.CallX3, &o.BezierX1, &o.BezierX2 })
            *p += dx;
        for (float* p : { &o.Top, &o.CallY1, &o.CallY2, &o.CallY3, &o.BezierY1, &o.BezierY2 })
            *p += dy;
    }
}

void MorvDraw::selectInBand(float X, float Y)
{
    const float z = ZoomFactor_;
    // True when the object lies strictly inside the band, whichever way it was dragged: 120 to 280
    // fits both 100 to 300 and 300 to 100. An object that touches the band's edge is not taken.
    auto within = [](float from, float to, float low, float high) {
        return (from < low && high < to) || (to < low && high < from);
    };
    // Goes from front to back, so when nothing was selected before, the frontmost enclosed object
    // becomes the current one.
    for (int32_t i = objects_.ObjectQty() - 1; i >= 0; --i) {
        const ObjectRecord& o = objects_[i];
        if (o.Deleted)
            continue;
        // Bounds are zoomed because the press and release points are in DrawControl pixels.
        const CornerPoints b = GetObjectBounds(o.Left * z, o.Top * z, o.Width * z, o.Height * z,
            static_cast<float>(CanvasWidth_) * z, static_cast<float>(CanvasHeight_) * z);
        if (!within(PressX, X, b.X1, b.X3) || !within(PressY, Y, b.Y1, b.Y3))
            continue;
        if (objects_.SelectionQty() == 0)
            objects_.CurrentObject = i;
        objects_.AddToSelection(i);
    }
    BandShown = false;
    PaintSelection();
}

// Saves the area of the band as a bitmap under DataFolder and adds it as an image object at the
// same place. The blit works in zoomed pixels, the object in canvas units.
void MorvDraw::cutOut(float X, float Y)
{
    AreaSelectArmed = false;
    const bool grid = showGrid_;
    if (grid) {
        // The area is copied from the composite buffer, so the grid is switched off and the canvas
        // redrawn first; otherwise its lines would end up in the picture.
        showGrid_ = false;
        Redraw(false, false);
    }
    // Dragged up or left, the band cuts the same area as the other way.
    const float left = std::min(PressX, X), top = std::min(PressY, Y);
    const float w = std::fabs(X - PressX), h = std::fabs(Y - PressY);
    std::filesystem::path folder = std::filesystem::path(DataFolder) / "temp";
    std::error_code ec;
    // The error code overload does not throw for file system errors, so the cut goes on if the
    // folder cannot be made.
    std::filesystem::create_directories(folder, ec);
    // Files unpacked from a project may use the first numbers already.
    int32_t n = CutOutCounter;
    while (std::filesystem::exists(folder / ("STemp" + std::to_string(n) + ".bmp"), ec))
        ++n;
    const std::string path = (folder / ("STemp" + std::to_string(n) + ".bmp")).string();
    resumeNext([&] {
        PicSelection->Width(w);
        PicSelection->Height(h);
        // Needed before the blit, so that the drawing is kept in Image, which is then made the
        // Picture that is saved.
        PicSelection->AutoRedraw(true);
        platform::gdi::BitBlt(PicSelection->hDC(), 0, 0, roundToLong(w), roundToLong(h),
            buffers_.CompositeBuffer.dc, roundToLong(left), roundToLong(top), platform::gdi::SRCCOPY);
        PicSelection->Refresh();
        PicSelection->Picture(PicSelection->Image());
        platform::ole::SavePicture(PicSelection->Picture(), path);
    });
    const float z = ZoomFactor_;
    CanvasObject image;
    image.tObjectType = KindImage;
    image.tTop = top / z;
    image.tLeft = left / z;
    // Back to canvas units: at zoom 2 a band 200 pixels high gives an object of 100.
    image.THeight = h / z;
    image.TWidth = w / z;
    image.TFilename = path;
    image.AddShadow = true;
    AddObject(image);
    CutOutCounter = n + 1;
    // Restored before the last Redraw, so that the grid is back on the screen together with the
    // new image.
    if (grid)
        showGrid_ = true;
    Redraw(true, false);
    CopyCompositeToWork();
}
