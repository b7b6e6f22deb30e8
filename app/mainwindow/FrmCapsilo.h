#pragma once

#include "app/foundation/FoundationState.h"
#include "app/mainwindow/GlobalSettings.h"
#include "app/writers/CaptureBuffer.h"
#include "platform/forms/Form.h"
#include "platform/shell/MapiControls.h"

namespace platform::forms {
class PictureBox;
}
class FrmError;
class FrmPics;
class MakroState;

// The main window, as far as the foundation, the profile store and the
// capture engine use it so far: it loads (reading the language, building the
// capture buffer and the work picture box, fixing the data and pictures
// folders, loading the profiles or writing the first-run ones, applying the
// skin, reading the global settings), shows, hides and unloads, and owns the
// mail controls of the problem report. Its CapturedPic is the writers'
// capture buffer.
class FrmCapsilo : public platform::forms::Form, public CaptureBuffer {
public:
    FrmCapsilo(FoundationState& state, MakroState& makros, GlobalSettings& settings, FrmError& errorWindow,
        FrmPics& pictures);

    platform::ole::Picture CapturedPicture() const override;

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
    MakroState& makros_;
    GlobalSettings& settings_;
    FrmError& errorWindow_;
    FrmPics& pictures_;
};
