#include "app/delivery/FrmWinsock.h"

#include "platform/forms/Timer.h"

FrmWinsock::FrmWinsock()
    : Form("FrmWinsock")
{
    ShowInTaskbar(false);
}

void FrmWinsock::createControls()
{
    TWait = &add<platform::forms::Timer>("TWait");
}
