#include "app/mainwindow/FrmCapsilo.h"

#include "app/mainwindow/FrmPics.h"
#include "app/mainwindow/ModPanelPictures.h"
#include "app/profiles/MakroState.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"

namespace {
constexpr int16_t kLeftButton = 1;
}

void FrmCapsilo::bindSidePanelSwatch()
{
    PicColor->MouseDown = [this](int16_t Button, int16_t, float, float) { PicColor_MouseDown(Button); };
    // The swatch holds the mouse from the press, so the release of the
    // pressed button arrives here wherever the cursor is.
    PicColor->MouseUp = [this](int16_t, int16_t, float, float) { EndPipette(); };
}

void FrmCapsilo::PicColor_MouseDown(int16_t Button)
{
    if (Button == kLeftButton) {
        StartPipette();
        return;
    }
    if (!BackColorDialog)
        return;
    const std::optional<uint32_t> chosen = BackColorDialog->ChooseColor(*this, PicColor->BackColor());
    if (!chosen)
        return;
    PicColor->BackColor(*chosen);
    makros_.CurrentMakro->CapBackColor = static_cast<int32_t>(PicColor->BackColor());
    SetMakroChanged(true);
}

void FrmCapsilo::StartPipette()
{
    const platform::ole::Picture pipette = ModPanelPictures::PictureOf(pictures_.IPipette);
    MouseIcon(pipette);
    MousePointer(platform::forms::vbCustom);
    // The screen's pointer has the same picture, so that it shows over
    // every window of the program.
    platform::forms::Screen().MouseIcon(pipette);
    platform::forms::Screen().MousePointer(platform::forms::vbCustom);
    main_.PipetteActive = true;
}

void FrmCapsilo::EndPipette()
{
    MousePointer(platform::forms::vbDefault);
    platform::forms::Screen().MousePointer(platform::forms::vbDefault);
    makros_.CurrentMakro->CapBackColor = static_cast<int32_t>(PicColor->BackColor());
    main_.PipetteActive = false;
    SetMakroChanged(true);
}
