#pragma once

#include "platform/forms/Form.h"

namespace platform::forms {
class Label;
class PictureBox;
} // namespace platform::forms

// The coordinate readout: a framed window whose round opening takes the
// magnifier's disc, with the pointer position or the size being dragged
// under it.
class FrmKoordinaten : public platform::forms::Form {
public:
    FrmKoordinaten();

    platform::forms::Label* LXY = nullptr;
    platform::forms::PictureBox* PicSkin = nullptr;

    // Twips, as the skin's shape gives them.
    static constexpr double kWidth = 2385;
    static constexpr double kHeight = 2985;

protected:
    void createControls() override;
    void Form_Load() override;
};
