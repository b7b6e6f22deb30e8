/*
 * Gives the main window's controls their pictures from a fixed table. designPictures walks the
 * rows, finds each control by name and index, loads the file and sets the picture through the
 * box's own member or through the named property. A row that cannot be served is passed over, so
 * one missing file does not keep the others from showing.
 */
#include "app/mainwindow/FrmCapsiloPictures.h"

#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"
#include "platform/ole/ObjectVariants.h"

#include <string>

namespace {

using FrmCapsiloPictures::Row;

// The toggles and the swatch fill their 40-pixel faces; the title row's
// buttons are 26 pixels high, the GIF-options button 24.
constexpr Row kDesignPictures[] = {
    { "BShadow", -1, "Picture", "icons/main-shadow.png", 32 },
    { "bEffekt", -1, "Picture", "icons/main-torn-edge.png", 32 },
    { "BMouseCap", -1, "Picture", "icons/main-mouse-cursor.png", 32 },
    { "bWatermark", -1, "Picture", "icons/main-watermark.png", 32 },
    { "BEditor", -1, "Picture", "icons/main-editor.png", 32 },
    { "bDelay", -1, "Picture", "icons/main-delay.png", 32 },
    { "PicColor", -1, "Picture", "PicColor.png", 40 },
    { "TTBack", -1, "Picture", "TTBack.png", 256 },
    { "btnNewMakro", -1, "PictureNormal", "icons/main-new-profile.png", 20 },
    { "BMakroDelete", -1, "PictureNormal", "icons/main-delete-profile.png", 20 },
    { "BSaveMakro", -1, "PictureNormal", "icons/main-save-profile.png", 20 },
    { "BÜbersicht", -1, "PictureNormal", "icons/main-overview.png", 20 },
    { "BPreview", -1, "PictureNormal", "icons/main-editor-view.png", 20 },
    { "btnSettings_Output", -1, "PictureNormal", "icons/main-target-options.png", 24 },
    { "btnEditFormat", -1, "PictureNormal", "icons/main-gif-options.png", 16 },
    { "btnBrowser", -1, "PictureNormal", "icons/main-browser.png", 24 },
    { "btnDia", -1, "PictureNormal", "icons/main-slide-show.png", 24 },
    { "btnOptionen", -1, "PictureNormal", "icons/main-options.png", 24 },
    { "bAktivierung", -1, "PictureNormal", "icons/main-edit-profile.png", 24 },
    { "bEffekte", 0, "PictureNormal", "icons/main-effects.png", 24 },
};

} // namespace

std::span<const Row> FrmCapsiloPictures::rows()
{
    // The table has static storage, so the span stays valid for the whole run.
    return kDesignPictures;
}

platform::ole::Picture FrmCapsiloPictures::Load(const Row& row)
{
    // A VbError while loading becomes an empty Picture, which designPictures tests for. The row of
    // BShadow, for example, reads programFolder() + "/res/icons/main-shadow.png".
    return platform::core::onRunTimeError(
        [&] {
            return platform::forms::LoadPicture(
                platform::core::programFolder() + "/res/" + std::string(row.file));
        },
        [](const platform::core::VbError&) { return platform::ole::Picture(); });
}

void FrmCapsilo::designPictures()
{
    // The swatch's picture draws its own frame to the edges of the box.
    PicColor->BorderStyle(0);
    for (const Row& row : FrmCapsiloPictures::rows()) {
        // Name and index must match together: bEffekte is looked up with 0 as an element of a
        // control array, the other rows with -1.
        platform::forms::Control* control = Controls().find(row.control, row.index);
        platform::ole::Picture picture = FrmCapsiloPictures::Load(row);
        // Without a control or a picture the row ends here, and the control keeps what it had. The
        // test also keeps the null pointer from letProperty below.
        if (!control || !picture)
            continue;
        // A picture box has its picture by name only through its own member.
        if (auto* box = dynamic_cast<platform::forms::PictureBox*>(control))
            box->Picture(std::move(picture));
        else
            control->letProperty(row.property, platform::ole::pictureVariant(picture));
    }
}
