#include "peekbox/cTile.h"

cTile::~cTile()
{
    DestroyPattern();
}

bool cTile::CreatePatternFromStdPicture(const platform::ole::Picture&)
{
    return false;
}

bool cTile::CreatePatternFromHatchBrush(HatchBrushStyleCts, OLE_COLOR)
{
    return false;
}

bool cTile::CreatePatternFromSolidColor(OLE_COLOR)
{
    return false;
}

void cTile::Tile(HDC, int32_t, int32_t, int32_t, int32_t, bool) { }

void cTile::DestroyPattern() { }
