#include "app/capture/FrmKoordinaten.h"

#include "app/capture/MagnifierPlace.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"

#include <memory>

using namespace platform::forms;

FrmKoordinaten::FrmKoordinaten()
    : Form("FrmKoordinaten")
{
    dressCompanion(*this, kWidth, kHeight);
}

void FrmKoordinaten::createControls()
{
    static const ControlRow<FrmKoordinaten> controls[] = {
        { "PicSkin", field<&FrmKoordinaten::PicSkin> },
        // Centred under the opening and as wide as the plate, so that two
        // five-digit numbers of a wide desktop fit in the bold face.
        { "LXY", field<&FrmKoordinaten::LXY>, "", 315, 2670, 1785, 195, 0, "400 X 400" },
    };
    makeControls(*this, controls);
    loadSkin(*this, *PicSkin, "Koordinaten.png");
    LXY->Font(std::make_shared<platform::ole::StdFont>("MS Sans Serif", 8.25, true));
    LXY->ForeColor(0xFFFFFF);
    LXY->BackStyle(vbTransparent);
    LXY->Alignment(vbCenter);
}

void FrmKoordinaten::Form_Load()
{
    shapeCompanion(*this, *PicSkin);
}
