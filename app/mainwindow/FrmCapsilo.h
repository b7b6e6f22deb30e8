#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"
#include "platform/shell/MapiControls.h"

namespace platform::forms {
class PictureBox;
}
class FrmError;
class FrmPics;

// The main window, as far as the foundation and the capture engine use it
// so far: it loads (reading the language, building the capture buffer and
// the work picture box, applying the skin), shows, hides and unloads, and
// owns the mail controls of the problem report.
class FrmCapsilo : public platform::forms::Form {
public:
    FrmCapsilo(FoundationState& state, FrmError& errorWindow, FrmPics& pictures);

    // The capture buffer: hidden, borderless, flat, in twips, sized by its
    // picture.
    platform::forms::PictureBox* CapturedPic = nullptr;
    // Where the window capture sources put their desktop copy.
    platform::forms::PictureBox* tmpPicBox = nullptr;

    platform::shell::MAPISession MAPIS;
    platform::shell::MAPIMessages MAPIM;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    FoundationState& state_;
    FrmError& errorWindow_;
    FrmPics& pictures_;
};
