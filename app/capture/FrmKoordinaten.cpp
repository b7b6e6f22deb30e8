#include "app/capture/FrmKoordinaten.h"

FrmKoordinaten::FrmKoordinaten()
    : Form("FrmKoordinaten")
{
}
