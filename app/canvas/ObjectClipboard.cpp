// The canvas's own clipboard of objects; the system clipboard is not used.
#include "app/canvas/MorvDraw.h"
#include "app/canvas/Rounding.h"

#include "platform/core/VbError.h"

#include <cstdint>

namespace {

// Beyond a Long the run-time's conversion overflows.
int32_t wholeCallPoint(float value)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The negated range test also
    // sends NaN to the overflow error, so the cast below is defined for what passes.
    const double whole = platform::core::roundHalfEven(value);
    if (!(whole >= INT32_MIN && whole <= INT32_MAX))
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<int32_t>(whole);
}

} // namespace

void MorvDraw::CopyObject()
{
    if (objects_.SelectionQty() < 1) {
        // The old records stay in ObjectClipboard; ClipboardQty alone says how many of them count.
        ClipboardQty = 0;
        return;
    }
    // The current object's group decides what is copied: 0 takes the selection, a positive number
    // the whole group, a negative one changes nothing. With no current object, checked raises the
    // subscript error.
    const int32_t g = objects_.checked(objects_.CurrentObject).GroupMember;
    if (g == 0) {
        // Gathered apart, so an index that checked refuses leaves the former clipboard whole.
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
            // Slots are reused from the front and the vector is not shortened, so records of a
            // larger earlier copy may follow the counted ones.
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
    // The first record decides for the whole paste: in a group, all copies share one new number,
    // so with GroupCounter at 4 they get 5 and do not join the group they came from.
    int32_t h = ObjectClipboard.empty() ? 0 : ObjectClipboard[0].GroupMember;
    if (h > 0)
        h = ++GroupCounter;
    for (int32_t i = 0; i < ClipboardQty; ++i) {
        const ObjectRecord& o = ObjectClipboard[static_cast<size_t>(i)];
        // Each object has its own guard: one that raises, say on a call point out of range, is
        // left out and the rest are still pasted.
        platform::core::resumeNext([&] {
            // The shadow, the bezier points and the drag mark are not passed:
            // each copy takes AddObject's defaults.
            CanvasObject a;
            a.tObjectType = o.ObjectType;
#define GIVE_ARGUMENT(argument, field) a.argument = o.field;
            CANVAS_OBJECT_PLAIN_FIELDS(GIVE_ARGUMENT)
#undef GIVE_ARGUMENT
            a.tTop = Y;
            a.tLeft = x;
            a.TAngle = o.Angle;
            a.tFillStyle = o.FillStyle;
            a.tPicture = o.Picture;
            a.tText = o.Text;
            a.tGroupMember = h;
            a.TFilename = o.Filename;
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
    // Comes after the loop, so the snapshot holds the copies and the raised GroupCounter.
    SaveUndoStep();
}
