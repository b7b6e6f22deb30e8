#include "app/mainwindow/FrmPics.h"

#include "platform/forms/PictureBox.h"

FrmPics::FrmPics()
    : Form("FrmPics")
{
    Caption("FrmPics");
    StartUpPosition(platform::forms::vbStartUpManual);
}

void FrmPics::createControls()
{
    DCPic = &add<platform::forms::PictureBox>("DCPic");
    DCPic->BorderStyle(0);
    DCPic->AutoRedraw(true);
}
