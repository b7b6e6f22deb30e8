#include "app/capture/MagnifierPlace.h"

#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"

ScreenExtent VirtualScreenExtent(CaptureState&)
{
    return {};
}

int16_t ChooseMagnifierPlace(
    platform::desktop::POINT, const ScreenExtent&, bool, const FrmLupe&, const FrmKoordinaten&)
{
    return 0;
}

void PlaceMagnifier(int16_t, platform::desktop::POINT, bool, FrmLupe&, FrmKoordinaten&, const SelectionFrame&)
{
}
