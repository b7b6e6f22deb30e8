// The host's commands that change the object list as a whole.
#include "app/canvas/EditingModes.h"
#include "app/canvas/MorvDraw.h"
#include "app/canvas/ReferenceBox.h"

#include "platform/core/VbError.h"

#include <numeric>

using platform::core::resumeNext;

namespace {

// The type of the field picks the overload, since a non-const reference binds only to a variable
// of exactly its own type. A value of -1 or less means "leave as it is", so a host cannot set a
// field to such a value through here.
void setIf(float value, float& field)
{
    if (value > -1)
        field = value;
}

void setIf(int32_t value, int32_t& field)
{
    if (value >= 0)
        field = value;
}

// Three states come in one number: -1 keeps the flag, 0 clears it and any other value sets it.
void setFlag(int32_t value, bool& field)
{
    if (value != -1)
        field = value != 0;
}

// The font size is left to the callers because they accept different ranges: applyToSelected takes
// 0 and up, applyToGroupMember only sizes above 2.
void setFont(const ObjectChanges& c, ObjectRecord& o)
{
    if (!c.tFontName.empty())
        o.FontName = c.tFontName;
    setFlag(c.tFontBold, o.FontBold);
    setFlag(c.tFontItalic, o.FontItalic);
    setFlag(c.tFontUnderline, o.FontUnderline);
    setFlag(c.tFontStrikethru, o.FontStrikethru);
}

// Copies into one selected record the values that the host has set; whatever holds its "leave"
// value keeps the record's own setting, so a host can change a single property without knowing the
// others.
void applyToSelected(const ObjectChanges& c, ObjectRecord& o)
{
    setIf(c.tFillColor, o.FillColor);
    setIf(c.tFillColor2, o.FillColor2);
    setIf(c.tFillStyle, o.FillStyle);
    setIf(c.tGradientAngle, o.GradientAngle);
    // For KindReserved1 this is undone a few lines below, where the angle is forced to 0 whether
    // or not the host sent one.
    setIf(c.TAngle, o.Angle);
    setIf(c.tStyle, o.Style);
    setIf(c.tTransparenzlevel, o.TransparenzLevel);
    setIf(c.tEdir, o.Edir);
    if (o.ObjectType == KindReserved1)
        o.Angle = 0;
    setIf(c.tBorderColor, o.BorderColor);
    setIf(c.tBorderWidth, o.BorderWidth);
    setIf(c.tPointQty, o.PointQty);
    setIf(c.tPosX0, o.PosX0);
    setIf(c.tPosY0, o.PosY0);
    setIf(c.tPosX1, o.PosX1);
    setIf(c.tPosY1, o.PosY1);
    setIf(c.tPosX2, o.PosX2);
    setIf(c.tPosY2, o.PosY2);
    setIf(c.tPosX3, o.PosX3);
    setIf(c.tPosY3, o.PosY3);
    setIf(c.tTop, o.Top);
    setIf(c.tLeft, o.Left);
    setIf(c.TWidth, o.Width);
    setIf(c.THeight, o.Height);
    setIf(c.tRadius, o.Radius);
    setFlag(c.tLocked, o.Locked);
    setFlag(c.tShadow, o.AddShadow);
    setIf(c.tShadowColor, o.ShadowColor);
    setIf(c.tShadowIntens, o.ShadowIntens);
    setIf(int32_t { c.TShadowX }, o.ShadowX);
    setIf(int32_t { c.TShadowY }, o.ShadowY);
    if (c.tFontSize >= 0)
        o.FontSize = static_cast<float>(c.tFontSize);
    setFont(c, o);
    // A text object takes any alignment but -1.
    if (o.ObjectType == KindText ? c.tTextAlign != -1 : c.tTextAlign >= 0)
        o.TextAlign = c.tTextAlign;
    // 0 passes the test as well, and takes the object out of its group.
    setIf(c.tGroupMember, o.GroupMember);
}

// Takes fewer fields than applyToSelected. Left, Top, Width and Height are not among them, because
// writing one position or size into all members would put them on top of each other.
void applyToGroupMember(const ObjectChanges& c, ObjectRecord& o)
{
    setIf(c.tFillColor, o.FillColor);
    setIf(c.tFillStyle, o.FillStyle);
    setIf(c.TAngle, o.Angle);
    setIf(c.tRadius, o.Radius);
    setIf(c.tStyle, o.Style);
    setIf(c.tBorderColor, o.BorderColor);
    setIf(c.tBorderWidth, o.BorderWidth);
    setIf(c.tPointQty, o.PointQty);
    setIf(c.tPosX1, o.PosX1);
    setIf(c.tPosX2, o.PosX2);
    setIf(c.tPosY1, o.PosY1);
    setIf(c.tPosY2, o.PosY2);
    setFlag(c.tLocked, o.Locked);
    setIf(c.tGroupMember, o.GroupMember);
    if (o.ObjectType == KindText) {
        // A group's texts keep a readable size.
        if (c.tFontSize > 2)
            o.FontSize = static_cast<float>(c.tFontSize);
        setFont(c, o);
    }
}

} // namespace

// The group of the current object decides the path: without one, the changes go to the selected
// objects, otherwise to all members of that group, selected or not.
void MorvDraw::ModifyObject(ObjectChanges& changes)
{
    LineChain = false;
    NewObj = false;
    int32_t g = 0;
    // If the current object cannot be read, g stays 0 and the selection is tried instead.
    resumeNext([&] { g = objects_.checked(objects_.CurrentObject).GroupMember; });
    if (objects_.SelectionQty() > 0 && g == 0) {
        // A copy: the loop must not see the list change under it.
        const std::vector<int32_t> selected = objects_.SelectionList;
        // Each index has its own resumeNext, so one that fails does not keep the rest from being
        // changed.
        for (int32_t index : selected)
            resumeNext([&] { applyToSelected(changes, objects_.checked(index)); });
        Redraw(true, false);
    } else if (g > 0) {
        for (int32_t i = 0; i < objects_.ObjectQty(); ++i)
            if (objects_[i].GroupMember == g)
                applyToGroupMember(changes, objects_[i]);
        Redraw(true, false);
        resumeNext([&] { SaveUndoStep(); });
    }
    CopyCompositeToWork();
    BlitWorkBuffer();
}

// tObjIndex is a position in SelectionList, not in the object list: with a selection of 4 and 7,
// passing 1 marks object 7. -1 stands for the whole selection or, if the current object is
// grouped, for its whole group.
void MorvDraw::DeleteObj(int32_t tObjIndex)
{
    LineChain = false;
    NewObj = false;
    if (tObjIndex != -1) {
        // With an empty selection even position 0 is refused, as 0 >= 0.
        if (tObjIndex < 0 || tObjIndex >= objects_.SelectionQty())
            platform::core::raise(platform::core::vbErrSubscript);
        objects_.checked(objects_.SelectionList[static_cast<size_t>(tObjIndex)]).Deleted = true;
    } else if (objects_.SelectionQty() > 0) {
        // The step is taken before anything is marked, so that it still holds the objects about to
        // go.
        SaveUndoStep();
        const int32_t g = objects_.checked(objects_.CurrentObject).GroupMember;
        if (g == 0) {
            for (int32_t index : objects_.SelectionList)
                objects_.checked(index).Deleted = true;
        } else if (g > 0) {
            for (int32_t i = 0; i < objects_.ObjectQty(); ++i)
                if (objects_[i].GroupMember == g)
                    objects_[i].Deleted = true;
        }
    }
    // The selection stores list indexes, which would point at other objects once the marked ones
    // are taken out, so it is emptied before CompactObjects.
    objects_.AddToSelection(-1);
    CompactObjects();
    Redraw(false, false);
    raiseNothingSelected();
    CopyCompositeToWork();
    BlitWorkBuffer();
}

// The position in the list is the stacking order, with index 0 at the back and n - 1 at the front.
// In a list of 5, OrderForward on object 2 moves it to 3.
void MorvDraw::SetObjectOrder(int32_t tObjIndex, int32_t tOrder)
{
    const int32_t n = objects_.ObjectQty();
    const int32_t t = tObjIndex;
    if (t == -1)
        return;
    // Called for its range check alone, ahead of the first change of state.
    objects_.checked(t);
    LineChain = false;
    NewObj = false;
    int32_t current = t;
    switch (tOrder) {
    case OrderToFront:
        objects_.moveObject(t, n - 1);
        current = n - 1;
        break;
    case OrderToBack:
        objects_.moveObject(t, 0);
        current = 0;
        break;
    case OrderForward:
        // Already in front: leaving here avoids an index of n and saves no undo step.
        if (t == n - 1)
            return;
        objects_.moveObject(t, t + 1);
        current = t + 1;
        break;
    case OrderBackward:
        if (t == 0)
            return;
        objects_.moveObject(t, t - 1);
        current = t - 1;
        break;
    default:
        // No host sends another order: the list stays as it is.
        return;
    }
    objects_.CurrentObject = current;
    // The move shifts the indexes of other objects too, so the old selection is dropped and the
    // moved object alone is selected at its new place.
    objects_.AddToSelection(-1);
    objects_.AddToSelection(current);
    Redraw(true, false);
    CopyCompositeToWork();
    BlitWorkBuffer();
    SaveUndoStep();
}

// Aligns the selected objects to the box of the current object, except for AlignCanvasCentre,
// which uses the canvas and ignores that box.
void MorvDraw::AlignSelectedObjects(int32_t cAlign)
{
    LineChain = false;
    NewObj = false;
    if (objects_.SelectionQty() == 0 || objects_.CurrentObject == -1)
        return;
    const ObjectRecord& ref = objects_.checked(objects_.CurrentObject);
    // The box and its centre are worked out before the loop, because the current object can be in
    // the selection itself and must not shift the target when it is moved.
    const ReferenceBox box = referenceBoxOf(ref.Left, ref.Top, ref.Width, ref.Height, ref.Angle);
    const float centreX = box.RefLeft + (box.RefRight - box.RefLeft) / 2;
    const float centreY = box.RefTop + (box.RefBottom - box.RefTop) / 2;
    for (int32_t index : objects_.SelectionList) {
        ObjectRecord& o = objects_.checked(index);
        switch (cAlign) {
        case AlignLeft:
            o.Left = box.RefLeft;
            break;
        case AlignHorizontalCentre:
            // With a box from 100 to 300 the centre is 200, so an object 50 wide gets Left 175;
            // AlignRight would give it 250.
            o.Left = centreX - o.Width / 2;
            break;
        case AlignRight:
            o.Left = box.RefRight - o.Width;
            break;
        case AlignTop:
            o.Top = box.RefTop;
            break;
        case AlignVerticalCentre:
            o.Top = centreY - o.Height / 2;
            break;
        case AlignBottom:
            o.Top = box.RefBottom - o.Height;
            break;
        case AlignBothCentres:
            o.Left = centreX - o.Width / 2;
            o.Top = centreY - o.Height / 2;
            break;
        case AlignCanvasCentre:
            // The cast comes before the division, so an odd canvas width keeps its half: 801 gives
            // 400.5.
            o.Left = static_cast<float>(CanvasWidth_) / 2 - o.Width / 2;
            o.Top = static_cast<float>(CanvasHeight_) / 2 - o.Height / 2;
            break;
        default:
            break;
        }
    }
    Redraw(true, false);
    SaveUndoStep();
}

void MorvDraw::SelectAllObjects()
{
    objects_.SelectionList.resize(static_cast<size_t>(objects_.ObjectQty()));
    std::iota(objects_.SelectionList.begin(), objects_.SelectionList.end(), 0);
    // On an empty list this gives -1, the value that stands for no current object.
    objects_.CurrentObject = objects_.ObjectQty() - 1;
    PaintSelection();
    CopyCompositeToWork();
    BlitWorkBuffer();
}

void MorvDraw::UnSelectAll()
{
    objects_.AddToSelection(-1);
    objects_.CurrentObject = -1;
    Redraw(false, true);
    CopyCompositeToWork();
    BlitWorkBuffer();
}

// Group numbers start above 0, as 0 means ungrouped. Groups do not nest: a selected object that
// already belongs to one changes over to the new number.
void MorvDraw::GroupObjects()
{
    if (objects_.SelectionQty() < 2)
        return;
    ++GroupCounter;
    for (int32_t index : objects_.SelectionList)
        objects_.checked(index).GroupMember = GroupCounter;
    Redraw(true, false);
}

void MorvDraw::UnGroupObjects()
{
    if (objects_.CurrentObject == -1)
        return;
    const int32_t g = objects_.checked(objects_.CurrentObject).GroupMember;
    // Runs over the whole list, so members outside the selection are released too.
    if (g != 0)
        for (int32_t i = 0; i < objects_.ObjectQty(); ++i)
            if (objects_[i].GroupMember == g)
                objects_[i].GroupMember = 0;
    Redraw(true, false);
}

void MorvDraw::raiseNothingSelected()
{
    // -1, and the text "-1" for strings, tells the host that there is no object. The flags have no
    // spare value and go out as false.
    int32_t type = -1, index = -1, fillColor = -1, fillStyle = -1, borderColor = -1, borderWidth = -1,
            textAlign = -1, pointQty = -1, style = -1, fillColor2 = -1, transparency = -1, edir = -1;
    float left = -1, top = -1, width = -1, height = -1, angle = -1, aspect = -1, fontSize = -1,
          gradientAngle = -1, x1 = -1, y1 = -1, x2 = -1, y2 = -1, x3 = -1, y3 = -1;
    bool bold = false, italic = false, underline = false, strikethru = false, locked = false, shadow = false;
    std::string fontName = "-1", text = "-1";
    platform::ole::Picture picture;
    // Many neighbouring arguments share a type, so a swapped pair would still compile; keep the
    // order in step with ObjSelected.
    ObjSelected(type, index, left, top, width, height, angle, fillColor, fillStyle, borderColor, borderWidth,
        aspect, fontName, fontSize, bold, italic, underline, strikethru, text, textAlign, pointQty, picture,
        locked, style, fillColor2, gradientAngle, transparency, edir, x1, y1, x2, y2, x3, y3, shadow, -1, -1,
        -1, -1);
}
