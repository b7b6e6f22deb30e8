#include "app/capture/FrmLupe.h"

FrmLupe::FrmLupe(CaptureState& state, CapturePictures& pictures)
    : Form("FrmLupe")
    , state_(state)
    , pictures_(pictures)
{
}
