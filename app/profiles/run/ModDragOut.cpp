/*
 * Turns a mouse-down on a panel into a drag that offers the last capture as one file, while a
 * marker moves with the cursor. The mouse-down functions set flags in DragOutState and then start
 * the drag; its start callback opens the marker and writes the file, its end callback brings a
 * window back. Two repeated steps run beside this: one reads the cursor and moves the marker, the
 * other watches the left button and ends the marker.
 */
#include "app/profiles/run/ModDragOut.h"

#include "app/profiles/run/DragOutHost.h"
#include "app/profiles/run/ModOutput.h"
#include "platform/core/Convert.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/OLEDrag.h"
#include "platform/forms/ScreenObject.h"

#include <filesystem>
#include <system_error>

namespace ModDragOut {

namespace {

// Button values of the mouse events. kVkLeftButton is a key code for GetAsyncKeyState and merely
// shares the value 1.
constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
constexpr int kVkLeftButton = 1;
// Must stay equal to FormatJpg and FormatPdf in ModOutput, as the same index goes to
// WriteCaptureAs.
constexpr int16_t kJpeg = 0;
constexpr int16_t kPdf = 5;
// The marker's first place is centred on the cursor; the moves lie 2 twips
// further up and left.
constexpr double kMoveOffset = 2;

int32_t evenRounded(double value)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(value));
}

// Both callbacks hold references to host and state, so these must live until the drag has ended.
// The drop effect is ignored: a cancelled drag ends like a completed one.
void startDrag(DragOutHost& host, DragOutState& state)
{
    host.DragPicDrag(
        [&](platform::ui::DataObject& Data, int32_t& AllowedEffects) {
            PicDrag_OLEStartDrag(host, state, Data, AllowedEffects);
        },
        [&](int32_t) { PicDrag_OLECompleteDrag(host); });
}

void openMarker(DragOutHost& host, const DragOutState& state)
{
    // The cursor is in pixels, the marker in twips: at 15 twips a pixel, x = 400 becomes 6000
    // before half the marker's width comes off.
    const auto& screen = platform::forms::Screen();
    host.Marker().Open(state.DragCursorPos.x * screen.TwipsPerPixelX() - DragMarker::kWidth / 2,
        state.DragCursorPos.y * screen.TwipsPerPixelY() - DragMarker::kHeight / 2);
}

// A folder at the path is never removed: the drag then writes nothing.
void refuseFolder(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        platform::core::raise(platform::core::vbErrPathFileAccess, "ModDragOut", path + ": is a folder");
}

void removeFileAt(const std::string& path)
{
    // Comes first because filesystem::remove would also delete an empty folder.
    refuseFolder(path);
    std::error_code ec;
    // A false from remove without an error code means the file had already gone, which is no
    // failure.
    if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec) && ec)
        platform::core::raise(
            platform::core::vbErrorOfSystemError(ec.value()), "ModDragOut", path + ": " + ec.message());
}

// The file's path, or "" when it was not written.
std::string writeDragFile(DragOutHost& host, const DragOutState& state)
{
    CaptureOutputHost& output = host.Output();
    const bool board = state.DragActionboard;
    const std::string name = board ? output.FrmDragIt().TFilename() : host.TFileName1();
    const int16_t format = board ? output.FrmDragIt().CoFormat() : host.CoFormatIndex();
    const std::string target = TargetPath(output.Options().DataFolder, name, format);
    if (target.empty())
        return {};
    // Tells the problem report which step failed: 10 while the place is cleared, 20 while the file
    // is written.
    long line = 10;
    try {
        // The JPEG writer replaces a file itself, once the new one is complete.
        if (format == kJpeg)
            refuseFolder(target);
        else
            removeFileAt(target);
        line = 20;
        // The PDF writer appends its extension itself; the others keep a
        // path that has it.
        std::string path = format == kPdf ? target.substr(0, target.size() - 4) : target;
        const auto quality = static_cast<int16_t>(host.CoQualityIndex() + 1);
        ModOutput::WriteCaptureAs(output, format, path, quality, true);
        // Reached after a write that raised nothing. The result is target, not path, which was
        // handed over without its extension for a PDF.
        ModOutput::KeepAsScratch(output.State, target);
        return target;
    } catch (const platform::core::VbError& failure) {
        host.ReportFailure(failure, "PicDrag_OLEStartDrag", line);
        return {};
    }
}

} // namespace

void DragPanel_MouseDown(DragOutHost& host, DragOutState& state, int16_t Button)
{
    platform::core::resumeNext([&] {
        if (Button == kLeftButton && !host.TFileName1().empty()) {
            // Set before the drag starts, because PicDrag_OLEStartDrag reads it to decide whether
            // to open a marker.
            state.DStart = true;
            startDrag(host, state);
        }
    });
    platform::core::resumeNext([&] {
        if (Button == kRightButton)
            host.ShowPopDrag();
    });
}

void ActionBoard_MouseDown(DragOutHost& host, DragOutState& state, int16_t Button)
{
    if (Button == kLeftButton) {
        state.DStart = true;
        state.DragActionboard = true;
        startDrag(host, state);
    } else if (Button == kRightButton) {
        host.ShowPopDrag();
    }
}

void PicDrag_OLEStartDrag(
    DragOutHost& host, DragOutState& state, platform::ui::DataObject& Data, int32_t& AllowedEffects)
{
    CaptureOutputHost& output = host.Output();
    if (state.DStart) {
        // Without a picture the function ends before Data and AllowedEffects are touched, and no
        // file is written.
        const platform::ole::Picture picture = output.CapturedPicture();
        if (!platform::ole::hasPicture(picture))
            return;
        openMarker(host, state);
        if (output.Options().ShowActionBoard == 1)
            output.FrmDragIt().Hide();
        host.Marker().Paint(picture);
    }
    const std::string file = writeDragFile(host, state);
    Data = platform::forms::FileListData();
    if (!file.empty())
        Data.Files().push_back(file);
    AllowedEffects = platform::forms::vbDropEffectCopy;
}

void PicDrag_OLECompleteDrag(DragOutHost& host)
{
    CaptureOutputHost& output = host.Output();
    if (output.Options().ShowActionBoard != 0)
        output.FrmDragIt().Show();
    else
        output.View.ShowMainWindow();
}

void tMousePos_Timer(DragOutHost& host, DragOutState& state)
{
    // Read even while no marker follows: openMarker places the marker by this position before
    // DragMarkerActive is set.
    platform::desktop::GetCursorPos(&state.DragCursorPos);
    if (!state.DragMarkerActive)
        return;
    const auto& screen = platform::forms::Screen();
    host.Marker().Move(state.DragCursorPos.x * screen.TwipsPerPixelX() - DragMarker::kWidth / 2 - kMoveOffset,
        state.DragCursorPos.y * screen.TwipsPerPixelY() - DragMarker::kHeight / 2 - kMoveOffset);
}

void DragStateStep(DragOutHost& host, DragOutState& state)
{
    // Without a started drag the button changes nothing: it is not read.
    if (state.DStart && (platform::desktop::GetAsyncKeyState(kVkLeftButton) & 0x8000)) {
        platform::forms::Screen().MousePointer(0);
        state.DragMarkerActive = true;
        return;
    }
    // Also reached on each step without a drag, so Close has to accept a marker that is not open.
    state.DStart = false;
    state.DragMarkerActive = false;
    host.Marker().Close();
}

MarkerShape MarkerRegion(int32_t w, int32_t h)
{
    // For w = 101 the centre is 50.5: the hole runs from 46.5 to 54.5, rounded to 46 and 54, the
    // square from 0.5 to 100.5, rounded to 0 and 100.
    const double cx = w / 2.0, cy = h / 2.0;
    return { evenRounded(cx - 4), evenRounded(cy - 4), evenRounded(cx + 4), evenRounded(cy + 4),
        evenRounded(cx - 50), evenRounded(cy - 50), evenRounded(cx + 50), evenRounded(cy + 50) };
}

std::string TargetPath(const std::string& DataFolder, const std::string& name, int16_t format)
{
    const std::string extension = ModOutput::ExtensionOf(format);
    return extension.empty() ? std::string() : DataFolder + "/" + name + extension;
}

} // namespace ModDragOut
