/*
 * Fills a hidden window with the program's shared icons, read from PNG files that constant tables
 * name. createControls walks the tables and iconPicture turns each name into a picture, or into an
 * empty one when the file fails. The caller decides what a failure means: an image array keeps the
 * element without a picture, while the command list stops there. Array elements are addressed by
 * the table's index, list items by their position, so the two kinds of table follow different
 * rules when edited.
 */
#include "app/mainwindow/FrmPics.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"

#include <span>
#include <string>
#include <string_view>

namespace {

// One icon: its index in its array or list, its file in res/icons/ (without
// the size and the extension), and what it shows.
struct IconFile {
    // For the image arrays this is the element number. The command list is filled in table order
    // without reading it, so there the rows must stay in sequence with no gaps.
    int16_t index;
    // The size is added on loading, so one row serves both sizes of an image array.
    std::string_view file;
    std::string_view shows;
};

// By capture source; 13 and 14 capture nothing and get generic pictures.
constexpr IconFile kSourceIcons[] = {
    { 0, "source-rectangle", "a dashed rectangle with corner grips over a landscape" },
    { 1, "source-freehand", "a dashed free outline and a pencil" },
    { 2, "source-ellipse", "a dashed ellipse" },
    { 3, "source-polygon", "a dashed polygon with its corner points" },
    { 4, "source-window", "a window inside red corner marks" },
    { 5, "source-all-windows", "three overlapping windows" },
    { 6, "source-client-area", "a window whose inside is marked by a dashed outline" },
    { 7, "source-desktop", "a monitor showing a landscape" },
    { 8, "source-object", "a window with one control framed in red" },
    { 9, "source-several-areas", "two dashed rectangles" },
    { 10, "source-scrolling", "a window with a scroll bar and a downward arrow" },
    { 11, "source-console", "a dark window with a prompt" },
    { 12, "source-video", "a monitor showing a video camera" },
    { 13, "source-photo", "a camera" },
    { 14, "source-crop", "crop marks around a picture" },
};

// By output target code; code 0 has no picture.
constexpr IconFile kTargetIcons[] = {
    { 1, "target-file", "a page with a picture" },
    { 2, "target-printer", "a printer" },
    { 3, "target-pdf", "a page with a red PDF band" },
    { 4, "target-ftp", "two servers and an upward arrow" },
    { 5, "target-email", "an envelope" },
    { 6, "target-spreadsheet", "a page with a green table" },
    { 7, "target-word-processor", "a page of text with a blue W" },
    { 8, "target-presentation", "a board with charts on a stand" },
    { 9, "target-mind-map", "a node with four branches" },
    { 10, "target-application", "a window with four program tiles" },
    { 11, "target-editor", "a picture and a pencil" },
    { 12, "target-clipboard", "a clipboard" },
};

// The command image list, in item order from 1.
constexpr IconFile kCommandIcons[] = {
    { 1, "command-01-editor", "a monitor showing a pencil and a chart" },
    { 2, "command-02-text", "a monitor showing a page of text" },
    { 3, "command-03-browser", "a monitor showing a folder and a magnifier" },
    { 4, "command-04-slide-show", "a monitor showing two pictures" },
    { 5, "command-05-camera", "a monitor showing a camera" },
    { 6, "command-06-folder", "a folder" },
    { 7, "command-07-save", "a disk" },
    { 8, "command-08-mail", "an envelope" },
    { 9, "command-09-clock", "a clock" },
    { 10, "command-10-picture", "a picture" },
    { 11, "command-11-scissors", "scissors" },
    { 12, "command-12-clipboard", "a clipboard" },
    { 13, "command-13-magnifier", "a magnifier" },
    { 14, "command-14-document", "a page of text" },
    { 15, "command-15-trash", "a waste bin" },
    { 16, "command-16-key", "a key" },
    { 17, "command-17-lock", "a padlock" },
    { 18, "command-18-palette", "a paint palette" },
    { 19, "command-19-pencil", "a pencil" },
    { 20, "command-20-copy", "two pages" },
    { 21, "command-21-printer", "a printer" },
    { 22, "command-22-refresh", "two green arrows in a circle" },
    { 23, "command-23-info", "a white i on a blue disc" },
    { 24, "command-24-warning", "an exclamation mark in a yellow triangle" },
    { 25, "command-25-check", "a white tick on a green disc" },
    { 26, "command-26-plus", "a white plus on a green disc" },
    { 27, "command-27-minus", "a white minus on a red disc" },
    { 28, "command-28-left", "a blue arrow to the left" },
    { 29, "command-29-right", "a blue arrow to the right" },
    { 30, "command-30-home", "a house" },
    { 31, "command-31-star", "a star" },
    { 32, "command-32-mind-map", "a node with four branches" },
    { 33, "command-33-captures", "a monitor showing a star" },
    { 34, "command-34-new-profile", "a gear with a green arrow" },
    { 35, "command-35-effects", "a window with a torn lower edge" },
    { 36, "command-36-delete-profile", "a gear with a red cross" },
    { 37, "command-37-options", "a gear" },
    { 38, "command-38-groups", "three blue dots on an orange disc" },
    { 39, "command-39-help", "a white question mark on a blue disc" },
    { 40, "command-40-update", "a blue globe with arrows" },
    { 41, "command-41-exit", "a white cross on a red disc" },
};

// The picture of an icon file, or none when it cannot be read; the failure
// stays out of Err(), which belongs to the code that loaded the form.
platform::ole::Picture iconPicture(std::string_view file, std::string_view suffix = {})
{
    // Only a run-time error raised as VbError becomes an empty picture; other exceptions pass on
    // to the caller.
    return platform::core::onRunTimeError(
        [&] {
            // For "source-window" and "-48" the path is the program folder plus
            // /res/icons/source-window-48.png. Command icons have no suffix.
            return platform::forms::LoadPicture(platform::core::programFolder() + "/res/icons/"
                + std::string(file) + std::string(suffix) + ".png");
        },
        [](const platform::core::VbError&) { return platform::ole::Picture(); });
}

} // namespace

FrmPics::FrmPics()
    : Form("FrmPics")
{
    Caption("FrmPics");
    StartUpPosition(platform::forms::vbStartUpManual);
}

// Creates the controls and loads their pictures in one pass. The pointers DCPic, IChanged and
// IPipette are null until this has run, so other code must load the window before using them.
void FrmPics::createControls()
{
    using platform::forms::Image;
    DCPic = &add<platform::forms::PictureBox>("DCPic");
    DCPic->BorderStyle(0);
    DCPic->AutoRedraw(true);

    // Adds one image per row at the row's own index. The element is created even when its picture
    // is empty, so code that indexes the array still finds it.
    auto fill = [this](const std::string& array, std::span<const IconFile> icons, std::string_view suffix) {
        for (const IconFile& icon : icons)
            add<Image>(array, this, icon.index).Picture(iconPicture(icon.file, suffix));
    };
    // The same 15 rows fill both arrays, so a capture source has the same index in each; a new
    // source needs a file in both sizes.
    fill("ICap48", kSourceIcons, "-48");
    fill("ICap32", kSourceIcons, "-32");
    // Element 0 is added by hand because kTargetIcons starts at 1. This lets a target code serve
    // directly as the index: code 3 finds the PDF icon at element 3.
    add<Image>("IZiel", this, 0);
    fill("IZiel", kTargetIcons, "-16");
    add<Image>("IZiel3232", this, 0);
    fill("IZiel3232", kTargetIcons, "-32");
    IChanged = &add<Image>("IChanged");
    IChanged->Picture(iconPicture("changed"));
    IPipette = &add<Image>("IPipette");
    IPipette->Picture(iconPicture("pipette"));

    // Without this a second run would append behind the old items, and the numbers would no longer
    // match the table.
    IconList.Clear();
    for (const IconFile& icon : kCommandIcons) {
        platform::ole::Picture picture = iconPicture(icon.file);
        // The loop ends here rather than skipping the icon. If item 20 were skipped, the printer
        // icon would move from 21 to 20, and command 704, which asks for item 21, would show the
        // refresh arrows. A short list gives such commands no icon instead.
        if (!IconList.Fits(picture))
            break;
        // The picture is moved into the list, so it must not be used after this line; the check
        // above has to come first.
        IconList.Add(std::move(picture));
    }
}
