#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ole/Com.h"
#include "platform/ole/OleColor.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>

namespace platform::ole {
class MemberTable;
}

// One brush made from a picture, a hatch style or a solid colour, that fills
// rectangles of any device context: a small picture repeated as a tile.
class cTile {
public:
    using HDC = platform::gdi::HDC;
    using HBRUSH = platform::gdi::HBRUSH;
    using OLE_COLOR = platform::ole::OLE_COLOR;

    // The Win32 hatch styles.
    enum HatchBrushStyleCts : int32_t {
        brHorizontal = 0,
        brVertival = 1,
        brDownwardDiagonal = 2,
        brUpwardDiagonal = 3,
        brCross = 4,
        brDiagonalCross = 5,
    };

    cTile() = default;
    ~cTile();
    cTile(const cTile&) = delete;
    cTile& operator=(const cTile&) = delete;

    // A pattern of the picture's pixels at 24 bits. No picture raises 91; a
    // picture that is not a bitmap keeps the earlier pattern. True when a
    // pattern is held afterwards.
    bool CreatePatternFromStdPicture(const platform::ole::Picture& Image);
    // System colours are taken at their current value. True when made.
    bool CreatePatternFromHatchBrush(HatchBrushStyleCts BrushStyle, OLE_COLOR Color);
    bool CreatePatternFromSolidColor(OLE_COLOR Color);
    // Fills (x, y)-(x + Width, y + Height) of hDC. The pattern starts at the
    // rectangle's corner with ResetBrushOrigin, else it lines up with hDC's
    // origin, so neighbouring tiles join. The brush origin stays set. Nothing
    // without a pattern; an edge beyond the signed 32-bit range raises 6.
    void Tile(HDC hDC, int32_t x, int32_t y, int32_t Width, int32_t Height, bool ResetBrushOrigin = true);
    void DestroyPattern();

    // The members of _cTile by their dispatch ids.
    static const platform::ole::MemberTable& members();

    static constexpr platform::ole::CLSID kClassId { 0xEBA8F289, 0x0A2D, 0x4544,
        { 0x97, 0x03, 0xF1, 0x0F, 0xCE, 0x7D, 0x14, 0xC1 } };
    static constexpr platform::ole::IID kInterfaceId { 0x221A7C38, 0x9E08, 0x471A,
        { 0xAB, 0xD9, 0x7C, 0x57, 0x45, 0x3F, 0xA9, 0x53 } };

private:
    HBRUSH m_hBrush = 0;
};
