/*
 * Carries out the editor's commands for saving, printing, starting anew and importing a picture,
 * and passes other ids on. A save runs from saveDrawingAs through writeDrawingOrTell to
 * writeDrawing, which picks the writer by the filter chosen in the dialog. EditorChanged and
 * ProjectFileName are the shared state: the first decides whether newDrawing asks about saving,
 * the second whether a Yes needs the dialog. Both are set by a project save and reset by
 * startNewDrawing.
 */
#include "app/delivery/ModZiele.h"
#include "app/foundation/ModErrorReport.h"
#include "app/foundation/ModLanguage.h"
#include "app/imaging/GdiPlusWatermark.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/clsMakro.h"
#include "app/profiles/run/ModOutput.h"
#include "app/writers/ModSaveFiles.h"
#include "platform/core/Convert.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/core/WorkingSet.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Units.h"
#include "platform/ribbon/RibbonControls.h"
#include "platform/ui/MsgBox.h"

#include <cmath>
#include <string_view>

// Named, since the unity build puts this beside the exit's save.
namespace editorfile {

constexpr int32_t kSaveQuestion = 522;
constexpr int32_t kSaveTitle = 523;
constexpr int32_t kProjectFilterText = 643;
constexpr int16_t kBestQuality = 100;
// The six picture writers, then the editor's project files.
constexpr std::string_view kPictureFilter
    = "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG(*.png)|*.png|TIF "
      "(*.tif)|*.tif|PDF(*.pdf)|*.pdf";
constexpr std::string_view kProjectPattern = "*.cxp";
constexpr std::string_view kImportFilter
    = "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG(*.png)|*.png|TIF (*.tif)|*.tif";

// The values are the places of the filters in the save dialog, counted from 1. They have to follow
// the order of kPictureFilter, with the project pattern that editorSaveFilter appends as number 7.
enum SaveFilter : int16_t { Jpg = 1, Bmp, Gif, Png, Tif, Pdf, Project };

constexpr char kPrintJob[] = "Projekt";
constexpr char kProgramTitle[] = "Capsilo 3 SE";
constexpr int32_t kSourceCopy = 0xCC0020;
constexpr int32_t kFooterRise = 350;
constexpr int32_t kFooterGap = 80;
constexpr int32_t kUnreadablePicture = 661;
constexpr int32_t kDrawingNotSaved = 662;

// Whole twips, halves to the even number.
int32_t whole(double v)
{
    // nearbyint follows the current rounding mode; in the default mode 2.5 becomes 2 and 3.5
    // becomes 4.
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace editorfile

void FrmCapsilo::ExecuteEditorCommand(platform::ribbon::RibbonControl& Control)
{
    try {
        switch (Control.Id()) {
        case 1001:
            // No exit request: the close handling hides the window.
            Unload(platform::forms::vbFormControlMenu);
            break;
        case 6040:
            saveDrawing();
            break;
        case 6042:
            printDrawing();
            break;
        case 6048:
            newDrawing();
            break;
        case 7012:
            importPicture();
            break;
        case 7004:
        case 7005:
        case 7006:
        case 7007:
        case 7008:
            SendDrawing(Control.Id());
            break;
        case 7011:
            DragOutDrawing();
            break;
        case 336:
            AddClipArt(Control);
            break;
        default:
            // The property commands get their turn when the arrange commands report the id as not
            // theirs.
            if (!EditorArrangeCommand(Control))
                EditorPropertyCommand(Control);
            break;
        }
    } catch (const std::exception& e) {
        ModErrorReport::ReportFailure(e, "ExecuteEditorCommand", 0, errorWindow_);
    }
}

std::string FrmCapsilo::editorSaveFilter() const
{
    using namespace editorfile;
    // Appended piece by piece: GCC 12 warns falsely about the chained
    // concatenation in a unity build.
    std::string filter(kPictureFilter);
    filter.append("|")
        .append(ModLanguage::GetLangString(kProjectFilterText, state_.LanguageFile))
        .append("|")
        .append(kProjectPattern);
    return filter;
}

int FrmCapsilo::askToSaveDrawing() const
{
    using namespace editorfile;
    return platform::ui::MsgBox(ModLanguage::GetLangString(kSaveQuestion, state_.LanguageFile),
        platform::ui::vbYesNo, ModLanguage::GetLangString(kSaveTitle, state_.LanguageFile));
}

// The picture formats write an image of the drawing and leave EditorChanged alone, so the question
// about saving still comes later. A project save clears it. An index outside 1 to 7 writes
// nothing.
void FrmCapsilo::writeDrawing(int16_t filterIndex, std::string& name)
{
    using namespace editorfile;
    WritersState& writers = Output.Run.Writers();
    const clsMakro& makro = *makros_.CurrentMakro;
    switch (filterIndex) {
    case Jpg:
        ModSaveFiles::SaveJPG(writers, name, kBestQuality, false, Draw->GetThePic());
        break;
    case Bmp:
        ModSaveFiles::SaveBMP(writers, name, Draw->GetThePic());
        break;
    case Gif:
        ModSaveFiles::SaveGIF(writers, name, makro.FileGifOption1, makro.FileGifOption2, Draw->GetThePic());
        break;
    case Png:
        ModSaveFiles::SavePNG(writers, name, Draw->GetThePic());
        break;
    case Tif:
        ModSaveFiles::SaveTIF(writers, name, Draw->GetThePic());
        break;
    case Pdf:
        ModZiele::SendToPdf(name, Draw->GetThePic(), makro.PDFOrientation, makro.PDFShow);
        break;
    case Project:
        // Comes first, so that a save that throws leaves the earlier file name and the changed
        // mark as they were.
        Draw->SaveProjects(name);
        ProjectFileName = name;
        EditorChanged = false;
        break;
    default:
        break;
    }
}

bool FrmCapsilo::writeDrawingOrTell(int16_t filterIndex, std::string name)
{
    try {
        writeDrawing(filterIndex, name);
        return true;
    } catch (const platform::core::VbError& failure) {
        const std::string& language = state_.LanguageFile;
        platform::ui::MsgBox(ModLanguage::GetLangString(editorfile::kDrawingNotSaved, language) + "\n" + name
                + "\n" + ModOutput::FailureCause(failure, language),
            platform::ui::vbExclamation, platform::core::programTitle());
        return false;
    }
}

bool FrmCapsilo::saveDrawingAs(int16_t filterIndex)
{
    const auto choice = SaveDialog->ShowSave(editorSaveFilter(), filterIndex);
    // False stands for a cancelled dialog as well as for a failed write; the user has already been
    // told about the latter.
    return choice && writeDrawingOrTell(choice->filterIndex, choice->fileName);
}

void FrmCapsilo::saveDrawing()
{
    try {
        saveDrawingAs(0);
    } catch (const platform::core::VbError&) {
        // A dialog that fails ends the command without a word.
    }
}

void FrmCapsilo::startNewDrawing()
{
    Draw->NewProject();
    EditorChanged = false;
    // The new drawing is not the earlier project's: a later Yes to the save
    // question must not write it into that file.
    ProjectFileName.clear();
}

// An unchanged drawing, or an answer other than Yes, leads straight to a new one. After a Yes the
// drawing goes to its known project file or, without one, through the dialog with the project
// filter preselected. A cancelled or failed save there returns early and keeps the drawing.
void FrmCapsilo::newDrawing()
{
    if (!EditorChanged) {
        startNewDrawing();
        platform::core::TrimWorkingSet();
        return;
    }
    if (askToSaveDrawing() != platform::ui::vbYes) {
        startNewDrawing();
        platform::core::TrimWorkingSet();
        return;
    }
    if (!ProjectFileName.empty()) {
        // An error here skips startNewDrawing and is reported by ExecuteEditorCommand, so the
        // unsaved drawing stays open.
        Draw->SaveProjects(ProjectFileName);
        startNewDrawing();
        return;
    }
    try {
        if (!saveDrawingAs(editorfile::Project))
            return;
    } catch (const platform::core::VbError&) {
        return;
    }
    startNewDrawing();
}

void FrmCapsilo::printDrawing()
{
    using namespace editorfile;
    PrintTargets* printing = Output.PrintChannel;
    platform::ole::Picture P = Draw->GetThePic();
    if (!platform::ole::hasPicture(P) || !printing)
        return;
    // A cancelled printer dialog ends the print.
    const std::string device = printing->ShowPrinterDialog();
    if (device.empty())
        return;
    printing->SelectPrinterByName(device);
    // Set before anything is printed, so that the print job can take its name from it; the program
    // title comes back after EndDoc.
    platform::forms::App().Title(kPrintJob);
    PrinterObject& printer = printing->Printer();
    const double SW = printer.ScaleWidth();
    const double SH = printer.ScaleHeight();
    double W = P->Width();
    double H = P->Height();
    // A picture smaller than the page on both sides keeps its size. On a page of 10000 by 14000, a
    // picture of 20000 by 10000 has the ratios 0.5 and 1.4, so the width decides and the result is
    // 10000 by 5000, placed 4500 from the top.
    if (!(SH > H && SW > W) && W > 0 && H > 0) {
        // The side that meets the page first sets the scale, so neither side
        // runs off it.
        if (SW / W <= SH / H) {
            // The new height needs the old width, so it is worked out before the width is
            // overwritten; the other branch does the same with the sides exchanged.
            H = whole(SW * H / W);
            W = whole(SW);
        } else {
            W = whole(SH * W / H);
            H = whole(SH);
        }
    }
    constexpr int32_t perPixel = platform::forms::kTwipsPerPixel;
    // The first four numbers place the picture in the middle of the page. The last four name the
    // source area, the whole picture, with its pixels turned into twips.
    printer.PaintPicture(P, whole((SW - W) / 2), whole((SH - H) / 2), whole(W), whole(H), 0, 0,
        P->pixelWidth() * perPixel, P->pixelHeight() * perPixel, kSourceCopy);
    // On a page 14000 high the footer line lies at 13650 and the text below it at 13730.
    const int32_t L = whole(SH - kFooterRise);
    printer.Line(0, L, whole(SW), L, 0);
    // The text starts at the middle of the page and runs to the right from there.
    printer.CurrentX(SW / 2);
    printer.CurrentY(L + kFooterGap);
    const platform::core::Variant now(platform::core::DateTime::now().toDate());
    printer.Print(platform::core::CStr(now) + "   " + kProgramTitle);
    printer.EndDoc();
    platform::forms::App().Title(kProgramTitle);
}

void FrmCapsilo::importPicture()
{
    using namespace editorfile;
    try {
        const auto choice = SaveDialog->ShowOpen(std::string(kImportFilter));
        if (!choice)
            return;
        // Starting from 0 means that a size which was never filled in is caught by the check
        // below.
        float w = 0, h = 0;
        GdiPlusWatermark::GetImageDimension(choice->fileName, w, h);
        if (w <= 0 || h <= 0) {
            // An image object of a file that cannot be read would show nothing.
            platform::ui::MsgBox(
                ModLanguage::GetLangString(kUnreadablePicture, state_.LanguageFile) + "\n" + choice->fileName,
                platform::ui::vbExclamation, platform::core::programTitle());
            return;
        }
        CanvasObject image;
        image.tObjectType = 5;
        image.tTop = 0;
        image.tLeft = 0;
        image.THeight = h;
        image.TWidth = w;
        image.TFilename = choice->fileName;
        image.AddShadow = false;
        Draw->AddObject(image);
        Draw->Redraw();
        // One side that is too large is enough: a picture of 800 by 600 on a canvas of 1000 by 500
        // is fitted because of its height. The object has to be in the drawing by then.
        if (h > Draw->CanvasHeight() || w > Draw->CanvasWidth())
            Draw->FitToSize();
    } catch (const platform::core::VbError&) {
        // A cancelled or failed import ends the command without a word.
    }
}
