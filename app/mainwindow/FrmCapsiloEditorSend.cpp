/*
 * Hands the drawing to other programs and adds clip art to it. SendDrawing has writeSendingFile
 * save the drawing as a JPG with the current profile's folder and quality, then passes the path,
 * or for one target the picture itself, to the program chosen. DragOutDrawing puts the picture
 * into the window's picture boxes and the drag panel. AddClipArt works the other way and gives the
 * canvas a new image object.
 */
#include "app/canvas/ObjectRecord.h"
#include "app/delivery/MindMapSend.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/run/ModOutput.h"
#include "app/writers/ModSaveFiles.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"
#include "platform/ole/Dispatch.h"
#include "platform/ole/ObjectVariants.h"
#include "platform/ribbon/ItemStore.h"
#include "platform/ribbon/RibbonControls.h"

// Named, since the unity build puts this beside the ribbon's tables.
namespace editorsend {

// The numbers run without a gap, because SendDrawing checks only against the first and the last; a
// new target has to keep it so.
enum Command : int32_t { kExcel = 7004, kWord = 7005, kPowerPoint = 7006, kMindMap = 7007, kMail = 7008 };
constexpr char kWordFont[] = "Arial";
constexpr int16_t kWordFontSize = 10;
constexpr char kProfileOutlookSubject[] = "ScreenVideo";
// Clip-art n is the file 999 + n; ids beyond these add nothing.
constexpr int32_t kLastClipArt = 98;
constexpr int32_t kClipArtFileBase = 999;

} // namespace editorsend

// Gives the path of the file written, or nothing when the writer reports failure. A current
// profile must be set, as it is dereferenced at once.
std::optional<std::string> FrmCapsilo::writeSendingFile()
{
    WritersState& writers = Output.Run.Writers();
    const clsMakro& makro = *makros_.CurrentMakro;
    const std::string name = ModSaveFiles::CreateFilename(writers);
    std::string folder = makro.Folder;
    if (!folder.ends_with('/'))
        folder += '/';
    // The writer completes the name with ".jpg" unless it ends so already.
    std::string path = folder + name;
    // The path is returned only after this call, since the writer may have completed it.
    if (!ModSaveFiles::SaveJPG(writers, path, makro.FileQuality, false, Draw->GetThePic()))
        return std::nullopt;
    return path;
}

void FrmCapsilo::SendDrawing(int32_t Id)
{
    using namespace editorsend;
    // Tested before anything is saved, so an unknown number leaves no file behind.
    if (Id < kExcel || Id > kMail)
        return;
    // An older file the user kept is not this drawing: nothing goes out.
    const std::optional<std::string> file = writeSendingFile();
    if (!file)
        return;
    CaptureOutputHost& host = Output.Run;
    switch (Id) {
    case kExcel:
        host.Office().SendToExcel(*file);
        break;
    case kWord:
        host.Office().SendToWord(*file, "", kWordFont, kWordFontSize, 0);
        break;
    case kPowerPoint:
        // This target takes the picture from the canvas, yet a failed save above stops it as well.
        host.Office().SendToPowerPoint(Draw->GetThePic());
        break;
    case kMindMap:
        SendToMindMap(host.FrmMind(), host.Dialogs().MindDialogOpen, State.MindInsert, host.Office(), *file);
        break;
    case kMail:
        ModOutput::MailCapture(host, *file, kProfileOutlookSubject);
        break;
    }
}

void FrmCapsilo::DragOutDrawing()
{
    // Filled before the panel is looked for: the preview below is made from this box.
    PicDrag->Picture(Draw->GetThePic());
    CapturedPic->Picture(Draw->GetThePic());
    if (!DragPanel)
        return;
    // The panel's method is called by name through IDispatch, so a wrong name shows only at run
    // time.
    platform::ole::Dispatch preview(platform::ole::ComPtr<platform::ole::IUnknown>::share(DragPanel->object())
                                        .as<platform::ole::IDispatch>(platform::ole::IID_IDispatch));
    preview.Call("ImportImageStdPicture",
        { platform::ole::Argument(platform::ole::pictureVariant(PicDrag->Picture())) });
}

void FrmCapsilo::AddClipArt(platform::ribbon::RibbonControl& gallery)
{
    using namespace editorsend;
    // With no item selected the last id stays, and the same clip art is added again.
    if (const platform::ribbon::GalleryItem* item = gallery.SelectedItem())
        LastClipArtId = item->Id;
    const int32_t n = LastClipArtId;
    if (n < 1 || n > kLastClipArt)
        return;
    CanvasObject object;
    object.tObjectType = KindImage;
    // Id 1 leads to 1000.png and id 98 to 1097.png. Only the file name is set here, whereas the
    // image tool sets the picture too.
    object.TFilename
        = platform::core::programFolder() + "/Graphics/" + std::to_string(kClipArtFileBase + n) + ".png";
    object.tTransparenzlevel = 255;
    Draw->AddObject(object);
}
