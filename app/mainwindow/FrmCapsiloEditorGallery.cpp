#include "app/canvas/ObjectRecord.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/SaveFileDialog.h"
#include "app/imaging/GdiPlusImageIO.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/ItemStore.h"
#include "platform/ui/MsgBox.h"

#include <exception>
#include <optional>
#include <string_view>

// Named, since the unity build puts this beside the ribbon's tables.
namespace editortools {

// Where a tool's value comes from when it is not a constant.
enum From : int32_t { kMirror = -2 };

// The values a tool hands AddObject beyond the canvas's defaults; kMirror
// takes the drawing settings' colour, and a font tool the settings' font.
struct ToolRow {
    int32_t id;
    int32_t kind;
    float topLeft;
    int32_t fillColor;
    int32_t fillStyle;
    int32_t borderColor;
    int32_t borderWidth;
    int32_t fillColor2 = -1;
    int32_t transparency = -1;
    int32_t radius = -1;
    int32_t callX1 = -1;
    bool font = false;
};

constexpr ToolRow kTools[] = {
    { 6002, KindLine, -1, kMirror, 0, kMirror, 3 },
    { 6003, KindArrow, -1, kMirror, 0, kMirror, 3 },
    { 6047, KindBezierArrow, -1, kMirror, 0, kMirror, 3 },
    { 6004, KindEllipse, -1, kMirror, 1, kMirror, 3, -1, 255, -1, 255 },
    { 6005, KindRectangle, -1, kMirror, 1, kMirror, 3, -1, 255, -1, 255 },
    { 6028, KindRoundRect, -1, kMirror, 1, kMirror, 3, 255, 255, 15 },
    { 6027, KindCallout, -1, 255, 1, 255, 3, 255, 255, 15 },
    { 6009, KindText, -1, 0, 0, 0, 1, 0, 255, -1, -1, true },
    { 6007, KindImage, 0, -1, 1, -1, 0, -1, 255 },
};

constexpr int32_t kPointer = 6001;
constexpr int32_t kCutOut = 6008;
constexpr int32_t kImage = 6007;
// The import's text for a file that is no picture.
constexpr int32_t kUnreadablePicture = 661;
constexpr std::string_view kImageFilter = "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif";

const ToolRow* toolOf(int32_t id)
{
    for (const ToolRow& row : kTools)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace editortools

void FrmCapsilo::GalleryShapeItems_DrawItem(platform::ribbon::GalleryDrawItem& draw)
{
    if (draw.Pressed)
        runShapeTool(draw.Item.Id);
}

void FrmCapsilo::runShapeTool(int32_t id)
{
    using namespace editortools;
    if (!Draw)
        return;
    if (id == kPointer) {
        Draw->NewObj = false;
        return;
    }
    if (id == kCutOut) {
        Draw->DoSelection();
        return;
    }
    const ToolRow* tool = toolOf(id);
    if (!tool)
        return;
    CanvasObject object;
    object.tObjectType = tool->kind;
    object.tTop = object.tLeft = tool->topLeft;
    object.tFillColor = tool->fillColor == kMirror ? ObjectMirror.FillColor : tool->fillColor;
    object.tFillStyle = tool->fillStyle;
    object.tBorderColor = tool->borderColor == kMirror ? ObjectMirror.BorderColor : tool->borderColor;
    object.tBorderWidth = tool->borderWidth;
    object.tFillColor2 = tool->fillColor2;
    object.tTransparenzlevel = tool->transparency;
    object.tRadius = tool->radius;
    object.tCallX1 = tool->callX1;
    if (tool->font) {
        object.tFontName = ObjectMirror.FontName;
        object.tFontSize = static_cast<float>(ObjectMirror.FontSize);
        object.tText = "Text";
        object.tTextAlign = 2;
    }
    if (id == kImage) {
        // Cancel and a failing dialog end the tool silently; a file that is
        // no picture is told, as the import tells it.
        std::optional<SaveFileDialog::Choice> chosen;
        try {
            chosen = SaveDialog->ShowOpen(std::string(kImageFilter));
        } catch (const std::exception&) {
            return;
        }
        if (!chosen)
            return;
        try {
            PicEdit->Picture(GdiPlusImageIO::LoadPictureGdiPlus(chosen->fileName));
        } catch (const std::exception&) {
            PicEdit->Picture({});
        }
        if (!PicEdit->Picture()) {
            platform::ui::MsgBox(
                ModLanguage::GetLangString(kUnreadablePicture, state_.LanguageFile) + "\n" + chosen->fileName,
                platform::ui::vbExclamation, platform::core::programTitle());
            return;
        }
        object.tPicture = PicEdit->Picture();
        object.TFilename = chosen->fileName;
        Draw->AddObject(object);
        return;
    }
    Draw->AddObject(object);
    // The settings' font went by reference: the canvas's default font for
    // an empty name comes back into them.
    if (tool->font) {
        ObjectMirror.FontName = object.tFontName;
        ObjectMirror.FontSize = object.tFontSize;
    }
}
