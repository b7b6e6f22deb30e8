// The canvas's own clipboard of objects; the system clipboard is not used.
#include "app/canvas/MorvDraw.h"
#include "app/canvas/Rounding.h"

#include "platform/core/VbError.h"

#include <cstdint>

namespace {

// Beyond a Long the run-time's conversion overflows.
int32_t wholeCallPoint(float value)
{
    const double whole = platform::core::roundHalfEven(value);
    if (!(whole >= INT32_MIN && whole <= INT32_MAX))
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<int32_t>(whole);
}

} // namespace

void MorvDraw::CopyObject()
{
    if (objects_.SelectionQty() < 1) {
        ClipboardQty = 0;
        return;
    }
    const int32_t g = objects_.checked(objects_.CurrentObject).GroupMember;
    if (g == 0) {
        std::vector<ObjectRecord> copies;
        copies.reserve(objects_.SelectionList.size());
        for (int32_t index : objects_.SelectionList)
            copies.push_back(objects_.checked(index));
        ObjectClipboard = std::move(copies);
        ClipboardQty = static_cast<int32_t>(ObjectClipboard.size());
    } else if (g > 0) {
        ClipboardQty = 0;
        for (int32_t i = 0; i < objects_.ObjectQty(); ++i) {
            if (objects_[i].GroupMember != g)
                continue;
            if (static_cast<size_t>(ClipboardQty) < ObjectClipboard.size())
                ObjectClipboard[static_cast<size_t>(ClipboardQty)] = objects_[i];
            else
                ObjectClipboard.push_back(objects_[i]);
            ++ClipboardQty;
        }
    }
}

void MorvDraw::PasteObject(float& x, float& Y)
{
    int32_t h = ObjectClipboard.empty() ? 0 : ObjectClipboard[0].GroupMember;
    if (h > 0)
        h = ++GroupCounter;
    for (int32_t i = 0; i < ClipboardQty; ++i) {
        const ObjectRecord& o = ObjectClipboard[static_cast<size_t>(i)];
        platform::core::resumeNext([&] {
            // The shadow, the bezier points and the drag mark are not passed:
            // each copy takes AddObject's defaults.
            CanvasObject a;
            a.tObjectType = o.ObjectType;
            a.tTop = Y;
            a.tLeft = x;
            a.THeight = o.Height;
            a.TWidth = o.Width;
            a.TAngle = o.Angle;
            a.tFillColor = o.FillColor;
            a.tFillStyle = o.FillStyle;
            a.tBorderColor = o.BorderColor;
            a.tBorderWidth = o.BorderWidth;
            a.tPicture = o.Picture;
            a.tFontName = o.FontName;
            a.tFontSize = o.FontSize;
            a.tFontBold = o.FontBold;
            a.tFontItalic = o.FontItalic;
            a.tFontUnderline = o.FontUnderline;
            a.tFontStrikethru = o.FontStrikethru;
            a.tText = o.Text;
            a.tTextAlign = o.TextAlign;
            a.tPointQty = o.PointQty;
            a.tPosX0 = o.PosX0;
            a.tPosY0 = o.PosY0;
            a.tPosX1 = o.PosX1;
            a.tPosY1 = o.PosY1;
            a.tPosX2 = o.PosX2;
            a.tPosY2 = o.PosY2;
            a.tPosX3 = o.PosX3;
            a.tPosY3 = o.PosY3;
            a.tGroupMember = h;
            a.tAspect = o.Aspect;
            a.tStyle = o.Style;
            a.tLocked = o.Locked;
            a.TFilename = o.Filename;
            a.tFillColor2 = o.FillColor2;
            a.tGradientAngle = o.GradientAngle;
            a.tTransparenzlevel = o.TransparenzLevel;
            a.tEdir = o.Edir;
            a.tRadius = o.Radius;
            a.tCallX1 = wholeCallPoint(o.CallX1);
            a.tCallX2 = wholeCallPoint(o.CallX2);
            a.tCallX3 = wholeCallPoint(o.CallX3);
            a.tCallY1 = wholeCallPoint(o.CallY1);
            a.tCallY2 = wholeCallPoint(o.CallY2);
            a.tCallY3 = wholeCallPoint(o.CallY3);
            AddObject(a);
        });
    }
    Redraw(true, false);
    SaveUndoStep();
}
