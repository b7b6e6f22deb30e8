// Drops on DrawControl and the click on the control's own surface.
#include "app/canvas/MorvDraw.h"

#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/DataObject.h"

#include <cstdint>

using platform::core::resumeNext;
using platform::ui::DataObject;

namespace {

// Both drops' objects: placed at once, opaque and without shadow; what is
// not set here keeps the defaults of an added object.
CanvasObject droppedObject(int32_t kind, float Left, float Top)
{
    CanvasObject a;
    a.tObjectType = kind;
    a.tTop = Top;
    a.tLeft = Left;
    a.tTransparenzlevel = 255;
    a.AddShadow = false;
    return a;
}

} // namespace

void MorvDraw::wireDrops()
{
    DrawControl->OLEDropMode(1);
    DrawControl->OLEDragDrop
        = [this](platform::core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
              float& Y) { DrawControl_OLEDragDrop(Data, Effect, Button, Shift, X, Y); };
    DrawControl->DragDrop
        = [this](platform::forms::Control& Source, float X, float Y) { DrawControl_DragDrop(Source, X, Y); };
    DrawControl->DragOver = [this](platform::forms::Control& Source, float X, float Y, int16_t State) {
        DrawControl_DragOver(Source, X, Y, State);
    };
}

void MorvDraw::DrawControl_OLEDragDrop(
    platform::core::Object& Data, int32_t&, int16_t&, int16_t&, float& X, float& Y)
{
    const auto* data
        = Data.typeName == "DataObject" ? static_cast<const DataObject*>(Data.ptr.get()) : nullptr;
    if (!data)
        return;
    const float left = X / ZoomFactor_, top = Y / ZoomFactor_;
    if (data->GetFormat(platform::ui::CF_HDROP) && !data->Files().empty())
        resumeNext([&] {
            CanvasObject image = droppedObject(KindImage, left, top);
            image.TFilename = data->Files().front();
            // Whatever cannot be read as a picture is still placed, 0 x 0.
            uint32_t width = 0, height = 0;
            if (platform::gdiplus::GpImage* picture = imageFiles_.image(image.TFilename)) {
                platform::gdiplus::GdipGetImageWidth(picture, &width);
                platform::gdiplus::GdipGetImageHeight(picture, &height);
            }
            image.TWidth = static_cast<float>(width);
            image.THeight = static_cast<float>(height);
            AddObject(image);
        });
    std::string text;
    if (data->GetFormat(platform::ui::CF_TEXT) && data->GetData(platform::ui::CF_TEXT, text) && !text.empty())
        resumeNext([&] {
            CanvasObject box = droppedObject(KindText, left, top);
            box.THeight = box.TWidth = 200;
            box.tFillColor = box.tBorderColor = box.tFillColor2 = 0;
            box.tBorderWidth = 1;
            box.tFontName = "Arial";
            box.tText = text;
            AddObject(box);
        });
}

// No control of the program starts such a drag: nothing is placed or moved.
void MorvDraw::DrawControl_DragDrop(platform::forms::Control&, float, float)
{
    SaveUndoStep();
}

void MorvDraw::DrawControl_DragOver(platform::forms::Control&, float, float, int16_t) { }

void MorvDraw::UserControl_Click()
{
    if (NewObj || TextEditing || LineChain)
        return;
    raiseNothingSelected();
    resetReportedObject();
    objects_.AddToSelection(-1);
    objects_.CurrentObject = -1;
    Redraw(true, false);
}
