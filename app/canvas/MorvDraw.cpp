/*
 * Holds the canvas control's set-up, its painting and the adding of objects. Redraw rebuilds the
 * composite buffer, paints the stored objects into it in array order and adds the selection frame;
 * DrawControl is then filled from the work buffer. Code that changes the drawing therefore runs
 * Redraw first and CopyCompositeToWork after it, so that later paint events find the finished
 * picture. Both buffers have the zoomed canvas size and are made again when the size or the colour
 * changes. PaintSuspended holds the paint and resize handlers back meanwhile, and resumeNext lets
 * a failing step pass without stopping the rest.
 */
#include "app/canvas/MorvDraw.h"

#include "app/canvas/PaintDispatch.h"
#include "app/canvas/Rounding.h"
#include "app/canvas/SelectionFrame.h"
#include "app/controls/common/MultiRuler.h"

#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/gdi/Blit.h"

#include <limits>

using namespace platform::forms;
using platform::core::resumeNext;
using platform::core::roundHalfEven;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// An Integer of the event's copies; beyond its range the conversion
// overflows, as the runtime's does.
int16_t asInteger(int32_t value)
{
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        platform::core::raise(platform::core::vbErrOverflow);
    return static_cast<int16_t>(value);
}

} // namespace

MorvDraw::MorvDraw(const ControlPlace& place)
    : UserControl(place)
    , DrawControl(&constituent<PictureBox>("DrawControl"))
    , DCPic(&constituent<PictureBox>("DCPic"))
    , PicData(&constituent<PictureBox>("PicData"))
    , PicSelection(&constituent<PictureBox>("PicSelection"))
    , myText(&constituent<TextBox>("myText"))
    , HScroll1(&constituent<HScrollBar>("HScroll1"))
    , VScroll1(&constituent<VScrollBar>("VScroll1"))
    , RulerLeft(&constituent<MultiRuler>("RulerLeft"))
    , RulerTop(&constituent<MultiRuler>("RulerTop"))
    , IMouseAdd(&constituent<platform::forms::Image>("IMouseAdd"))
    , ImageMouse12(&constituent<platform::forms::Image>("ImageMouse", 12))
    , TMousKey(&constituent<Timer>("TMousKey"))
{
    ScaleMode(vbPixels);
    for (size_t i = 0; i < Picker.size(); ++i) {
        Picker[i] = &constituent<Label>("Picker", static_cast<int16_t>(i));
        Picker[i]->Visible(false);
        Picker[i]->BackColor(0xFF0000);
        Picker[i]->Width(10);
        Picker[i]->Height(10);
    }
    for (PictureBox* box : { DrawControl, DCPic, PicData, PicSelection }) {
        box->BorderStyle(0);
        box->ScaleMode(vbPixels);
    }
    for (PictureBox* box : { DCPic, PicData, PicSelection }) {
        box->Visible(false);
        box->AutoRedraw(true);
    }
    // The buffers take their format from DCPic's image: it must have one.
    DCPic->Width(16);
    DCPic->Height(16);
    DrawControl->AutoRedraw(false);
    DrawControl->BackColor(kWhite);
    myText->Visible(false);
    for (Control* c : std::initializer_list<Control*> { HScroll1, VScroll1, IMouseAdd, ImageMouse12 })
        c->Visible(false);
    // A cursor file that cannot be read leaves the arrow.
    const std::string res = platform::core::programFolder() + "/res/";
    resumeNext([&] { IMouseAdd->Picture(LoadPicture(res + "MouseAdd.cur")); });
    resumeNext([&] { ImageMouse12->Picture(LoadPicture(res + "MouseRotate.cur")); });
    placeRulers();
    TMousKey->Interval(100);
    TMousKey->Enabled(false);

    // The painters only borrow the cache. It is declared before painter_ and so outlives it.
    painter_.ImageFiles = &imageFiles_;
    DrawControl->Paint = [this] { DrawControl_Paint(); };
    DrawControl->Resize = [this] { DrawControl_Resize(); };
    HScroll1->Change = [this] { HScroll1_Change(); };
    HScroll1->Scroll = [this] { HScroll1_Scroll(); };
    wireMouse();
    wireDrops();
    VScroll1->Change = [this] { VScroll1_Change(); };
    VScroll1->Scroll = [this] { VScroll1_Scroll(); };
    ShowCanvasSize_ = true;
    // The resize handler is already wired, and it would rebuild the buffers and tell the host at
    // each of the two size changes. Suspended, the buffers are made once, below, when both sizes
    // stand.
    PaintSuspended = true;
    DrawControl->Width(CanvasWidth_);
    DrawControl->Height(CanvasHeight_);
    PaintSuspended = false;
    CreateWorkBuffer(CanvasWidth_, CanvasHeight_);
    CreateCompositeBuffer(CanvasWidth_, CanvasHeight_);
    CopyCompositeToWork();
}

MorvDraw::~MorvDraw() = default;

int32_t MorvDraw::zoomed(int32_t canvasPixels) const
{
    // 1025 canvas pixels at zoom 0.5 are 512.5 and give 512.
    return roundToLong(static_cast<double>(canvasPixels) * ZoomFactor_);
}

PainterCanvas& MorvDraw::painterCanvas()
{
    // A rebuilt buffer can have another device context, so the handles and the zoom are copied in
    // at each call. Ask again after making a buffer instead of keeping older values.
    painter_.CompositeBuffer = buffers_.CompositeBuffer.dc;
    painter_.WorkBuffer = buffers_.WorkBuffer.dc;
    painter_.ZoomFactor = ZoomFactor_;
    return painter_;
}

void MorvDraw::CreateCompositeBuffer(int32_t Width, int32_t Height)
{
    // The size is zoomed here, so callers pass plain canvas pixels. Board mode hands over no
    // background colour.
    buffers_.CreateCompositeBuffer(DCPic->hDC(), zoomed(Width), zoomed(Height),
        PaintBoardMode_ ? std::nullopt : std::optional<uint32_t>(DrawControl->BackColor()));
}

void MorvDraw::CreateWorkBuffer(int32_t Width, int32_t Height)
{
    buffers_.CreateWorkBuffer(DCPic->hDC(), zoomed(Width), zoomed(Height),
        PaintBoardMode_ ? std::nullopt : std::optional<uint32_t>(DCPic->BackColor()));
}

void MorvDraw::BlitWorkBuffer()
{
    const platform::gdi::RECT shown = buffers_.BlitWorkBuffer(DrawControl->hDC(), 0, 0, 0, 0, 0, 0);
    DrawControl->Refresh(shown.left, shown.top, shown.right, shown.bottom);
}

void MorvDraw::Redraw(bool ShowSel, bool MMove)
{
    resumeNext([&] { CreateCompositeBuffer(CanvasWidth_, CanvasHeight_); });
    // Fetched after the composite is made, so that it carries the new buffer's device context.
    PainterCanvas& canvas = painterCanvas();
    if (PaintBoardMode_)
        resumeNext([&] {
            // Painted before the objects and so beneath them. With naturalSize true and no angle,
            // the 100 by 100 box has no effect on the result.
            PaintImageObject(
                canvas, PaintBoardPic_, 0, 0, 100, 100, 0, std::string(), 255, MMove, 0, 2, 2, true);
        });
    const float z = ZoomFactor_;
    const int32_t ZoomL = roundToLong(z);
    // Array order is stacking order: a later object covers an earlier one.
    for (int32_t i = 0; i < objects_.ObjectQty(); ++i) {
        ObjectRecord& o = objects_[i];
        if (o.Deleted || inPlaceEditing(i))
            continue;
        // Each object has its own guard, so one that fails does not keep those after it from being
        // painted.
        resumeNext([&] {
            const bool line = isLineKind(o.ObjectType);
            // For a line kind these two become the far end point, for other kinds they stay width
            // and height. Left 10 and Width 50 give 60 for a line and 50 for a box.
            const float X2 = line ? o.Left + o.Width : o.Width;
            const float Y2 = line ? o.Top + o.Height : o.Height;
            // The tail's base points stay on a callout's bottom edge, however
            // it was moved or resized.
            o.CallY1 = o.Top + Y2;
            o.CallY3 = o.Top + Y2;
            PaintGeometry at;
            at.X1 = roundToLong(o.Left);
            at.Y1 = roundToLong(o.Top);
            at.X2 = roundToLong(X2);
            at.Y2 = roundToLong(Y2);
            at.CallX1 = roundToLong(o.CallX1);
            at.CallX2 = roundToLong(o.CallX2);
            at.CallX3 = roundToLong(o.CallX3);
            at.CallY1 = roundToLong(o.CallY1);
            at.CallY2 = roundToLong(o.CallY2);
            at.CallY3 = roundToLong(o.CallY3);
            // The bezier points pass unrounded; their painter rounds them after adding the
            // shadow's offset.
            at.BezierX1 = o.BezierX1;
            at.BezierX2 = o.BezierX2;
            at.BezierY1 = o.BezierY1;
            at.BezierY2 = o.BezierY2;
            PaintObject(canvas, o, at, o.ObjectType, MMove, z, ZoomL);
        });
    }
    // The frame stays away while an object is being placed, a line chain runs or a text is edited.
    // PaintSelection also raises ObjSelected, so a redraw without the frame does not report the
    // selection to the host.
    if (!PlacingObject && !LineChain && !TextEditing && ShowSel)
        resumeNext([&] { PaintSelection(); });
    resumeNext([&] { BlitWorkBuffer(); });
}

void MorvDraw::PaintSelection()
{
    PaintSelectionFrame(painterCanvas(), objects_, ZoomFactor_,
        static_cast<float>(CanvasWidth_) * ZoomFactor_, static_cast<float>(CanvasHeight_) * ZoomFactor_);
    if (objects_.CurrentObject >= 0)
        raiseObjSelected();
}

void MorvDraw::raiseObjSelected(float* left, float* top)
{
    // CurrentObject must be a valid index; PaintSelection tests that it is not negative. The
    // record's fields go out by reference, so a handler's writes land in the drawing. The shadow
    // numbers are converted before the event is raised: a ShadowX of 40000 ends in the overflow
    // error and the host hears nothing.
    ObjectRecord& o = objects_[objects_.CurrentObject];
    ObjSelected(o.ObjectType, objects_.CurrentObject, left ? *left : o.Left, top ? *top : o.Top, o.Width,
        o.Height, o.Angle, o.FillColor, o.FillStyle, o.BorderColor, o.BorderWidth, o.Aspect, o.FontName,
        o.FontSize, o.FontBold, o.FontItalic, o.FontUnderline, o.FontStrikethru, o.Text, o.TextAlign,
        o.PointQty, o.Picture, o.Locked, o.Style, o.FillColor2, o.GradientAngle, o.TransparenzLevel, o.Edir,
        o.PosX1, o.PosY1, o.PosX2, o.PosY2, o.PosX3, o.PosY3, o.AddShadow, o.ShadowColor,
        asInteger(o.ShadowIntens), asInteger(o.ShadowX), asInteger(o.ShadowY));
}

platform::ole::Picture MorvDraw::GetThePic()
{
    const bool grid = showGrid_;
    showGrid_ = false;
    // MMove is false so that the objects land in the composite, which is the buffer copied below.
    Redraw(false, false);
    PicData->Width(DrawControl->Width());
    PicData->Height(DrawControl->Height());
    const OffscreenBuffer& composite = buffers_.CompositeBuffer;
    platform::gdi::BitBlt(PicData->hDC(), 0, 0, DrawControl->pixelWidth(), DrawControl->pixelHeight(),
        composite.dc, 0, 0, platform::gdi::SRCCOPY);
    // Turns what was drawn into a picture that can be handed out. The result is taken before
    // PicData is emptied for the next use.
    PicData->Picture(PicData->Image());
    platform::ole::Picture result = PicData->Picture();
    PicData->Picture(nullptr);
    PicData->Cls();
    IsChanged = false;
    showGrid_ = grid;
    return result;
}

void MorvDraw::AddObject(CanvasObject& a)
{
    const std::string text = a.tText;
    const std::string file = a.TFilename;
    // 99 selects the custom pointer, whose shape comes from MouseIcon.
    DrawControl->MousePointer(99);
    DrawControl->MouseIcon(IMouseAdd->Picture());
    // Gives up a line chain, an armed cut-out and a band, so that the next press belongs to the
    // new object.
    LineChain = false;
    NewObj = false;
    objects_.AddToSelection(-1);
    AreaSelectArmed = false;
    BandShown = false;
    const int32_t kind = a.tObjectType;
    std::string objectText = text;
    if (kind == KindText || kind == KindCallout) {
        if (objectText.empty())
            objectText = DefaultText_;
        if (a.tFontName.empty())
            a.tFontName = DefaultFontName;
    } else {
        // The other kinds carry no text or font. These are cleared in the caller's object before
        // the fields are copied from it.
        objectText.clear();
        a.tText.clear();
        a.tFontName.clear();
        a.tFontSize = 0;
        a.tFontBold = a.tFontItalic = a.tFontUnderline = a.tFontStrikethru = false;
    }
    ObjectRecord& o = objects_.append();
    // The new object is the last one, so its index is known only after the append.
    objects_.CurrentObject = objects_.ObjectQty() - 1;
    objects_.AddToSelection(objects_.CurrentObject);

    o.ObjectType = kind;
// Expands the shared field list into one assignment for each pair of names. Fields that need a
// rule or a conversion are set by hand below.
#define TAKE_ARGUMENT(argument, field) o.field = a.argument;
    CANVAS_OBJECT_PLAIN_FIELDS(TAKE_ARGUMENT)
#undef TAKE_ARGUMENT
    o.Top = a.tTop;
    o.Left = a.tLeft;
    o.Angle = kind == KindReserved1 ? 0 : a.TAngle;
    o.FillStyle = kind == KindImage ? 0 : a.tFillStyle;
    if (a.tPicture)
        o.Picture = a.tPicture;
    o.Text = objectText;
    o.GroupMember = a.tGroupMember;
    o.Filename = file;
    o.CallX1 = static_cast<float>(a.tCallX1);
    o.CallX2 = static_cast<float>(a.tCallX2);
    o.CallX3 = static_cast<float>(a.tCallX3);
    o.CallY1 = static_cast<float>(a.tCallY1);
    o.CallY2 = static_cast<float>(a.tCallY2);
    o.CallY3 = static_cast<float>(a.tCallY3);
    o.AddShadow = a.AddShadow;
    o.ShadowColor = a.ShadowColor;
    o.ShadowIntens = a.ShadowIntens;
    o.ShadowX = a.ShadowX;
    o.ShadowY = a.ShadowY;

    // Both must be -1 for the object to wait; one at Top -1 and Left 5 is placed at once.
    if (a.tTop == -1 && a.tLeft == -1) {
        NewObj = true;
        if (kind == KindText)
            TextEditing = TextEntryPending = true;
    } else {
        if (kind == KindImage && o.Picture) {
            // OLE pictures measure in hundredths of a millimetre, 2540 to the inch, so 5080
            // becomes 192 pixels at 96 to the inch. Each side is filled in only if it was left at
            // -1.
            if (o.Width == -1)
                o.Width = static_cast<float>(roundToLong(o.Picture->Width() * 96.0 / 2540));
            if (o.Height == -1)
                o.Height = static_cast<float>(roundToLong(o.Picture->Height() * 96.0 / 2540));
        }
        // One missing side is enough to measure both, so a width given without a height is
        // replaced. The two extra letters leave some room beside the text.
        if (kind == KindText && (o.Width == -1 || o.Height == -1)) {
            o.Width = static_cast<float>(DrawControl->TextWidth("XX") + DrawControl->TextWidth(o.Text));
            o.Height = static_cast<float>(DrawControl->TextHeight(o.Text));
        }
        // Raised before the redraw, so what a handler changes in the objects is painted at once.
        // The reference o is not used after this point.
        NewDrawingEnd();
        Redraw(true, false);
    }
    CopyCompositeToWork();
    // Also reached by an object that still waits for the mouse, so its undo step is stored before
    // it has a place.
    SaveUndoStep();
    IsChanged = true;
}

void MorvDraw::PaintBoardMode(bool CurMode)
{
    PaintBoardMode_ = CurMode;
    Resize_Canvas();
}

void MorvDraw::PaintBoardPic(platform::ole::Picture cPic)
{
    PaintBoardPic_ = std::move(cPic);
    // The picture shows only in board mode; otherwise it is just kept.
    Redraw(false, false);
    CopyCompositeToWork();
}

platform::ole::Picture MorvDraw::Image() const
{
    return DrawControl->Image();
}

int32_t MorvDraw::ObjectType() const
{
    const int32_t current = objects_.CurrentObject;
    return current >= 0 && current < objects_.ObjectQty() ? objects_[current].ObjectType : 0;
}

int32_t MorvDraw::BackColor() const
{
    return static_cast<int32_t>(DrawControl->BackColor());
}

void MorvDraw::BackColor(int32_t vNewBackColor)
{
    // Set first, because CreateCompositeBuffer reads the background colour back from DrawControl.
    DrawControl->BackColor(static_cast<uint32_t>(vNewBackColor));
    buffers_.TargetLost();
    CreateWorkBuffer(CanvasWidth_, CanvasHeight_);
    CreateCompositeBuffer(CanvasWidth_, CanvasHeight_);
    Redraw(false, false);
    CopyCompositeToWork();
    BlitWorkBuffer();
    PropertyChanged("BackColor");
}

void MorvDraw::DefaultText(std::string sDefaultText)
{
    changeProperty(DefaultText_, std::move(sDefaultText), "DefaultText");
}

void MorvDraw::CanvasWidth(int32_t lCanvasWidth)
{
    CanvasWidth_ = lCanvasWidth;
    canvasSizeChanged("CanvasWidth");
}

void MorvDraw::CanvasHeight(int32_t lCanvasHeight)
{
    CanvasHeight_ = lCanvasHeight;
    canvasSizeChanged("CanvasHeight");
}

void MorvDraw::canvasSizeChanged(const char* property)
{
    // The setters store the new size before calling this, since the buffers are made from the
    // stored fields.
    CreateWorkBuffer(CanvasWidth_, CanvasHeight_);
    CreateCompositeBuffer(CanvasWidth_, CanvasHeight_);
    UserControl_Resize();
    PropertyChanged(property);
}

void MorvDraw::ShowCanvasSize(bool bShowCanvasSize)
{
    changeProperty(ShowCanvasSize_, bShowCanvasSize, "ShowCanvasSize");
}

void MorvDraw::ArrowStep(int32_t vNewArrowStep)
{
    changeProperty(ArrowStep_, vNewArrowStep, "ArrowStep");
}

void MorvDraw::UserControl_Paint()
{
    if (!PaintSuspended)
        BlitWorkBuffer();
}

void MorvDraw::UserControl_Terminate()
{
    // Separate guards, so that a failure in stopping GDI+ still lets both buffers be released.
    resumeNext([&] { gdiplus_.stop(); });
    resumeNext([&] { DestroyWorkBuffer(); });
    resumeNext([&] { DestroyCompositeBuffer(); });
}

void MorvDraw::DrawControl_Paint()
{
    if (!PaintSuspended)
        BlitWorkBuffer();
}

void MorvDraw::DrawControl_Resize()
{
    // Whoever suspends painting makes the buffers afterwards, as the constructor does.
    if (PaintSuspended)
        return;
    if (!PaintBoardMode_) {
        resumeNext([&] { RulerLeft->Top(RulerTop->Height() - 1); });
        resumeNext([&] { RulerTop->Top(0); });
        resumeNext([&] { RulerLeft->Height(DrawControl->ScaleHeight() + 1); });
        resumeNext([&] { RulerTop->Width(DrawControl->ScaleWidth() + 2); });
    }
    // The picture box's image was made anew at its size.
    buffers_.TargetLost();
    CreateWorkBuffer(CanvasWidth_, CanvasHeight_);
    CreateCompositeBuffer(CanvasWidth_, CanvasHeight_);
    Redraw(true, false);
    // The work buffer was made anew above, so it needs the composite copied in before it is shown
    // again.
    CopyCompositeToWork();
    BlitWorkBuffer();
    // Turned back into canvas pixels: 1536 pixels at zoom 2 are reported as 768. The event takes
    // references, so a handler's writes end in these locals and are dropped.
    float height = static_cast<float>(DrawControl->pixelHeight()) / ZoomFactor_;
    float width = static_cast<float>(DrawControl->pixelWidth()) / ZoomFactor_;
    CanvasResize(height, width);
}
