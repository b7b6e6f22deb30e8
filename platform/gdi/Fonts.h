#pragma once

#include "platform/gdi/internal/FontObject.h"

#include <string_view>

namespace platform::gdi {

constexpr BYTE TMPF_FIXED_PITCH = 1; // set for variable pitch, as in GDI
constexpr BYTE TMPF_VECTOR = 2;
constexpr BYTE TMPF_TRUETYPE = 4;

struct TEXTMETRIC {
    LONG tmHeight = 0; // ascent + descent: the height of a line
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

// Fonts are drawn from the installed faces; the faces of Windows map to
// their metric twins (Arial to Liberation Sans, Times New Roman to Liberation
// Serif, Courier New to Liberation Mono, Tahoma and Verdana to DejaVu Sans).
HFONT CreateFontIndirect(const LOGFONT& font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
    DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
    DWORD pitchAndFamily, std::string_view faceName);
int GetObject(HGDIOBJ font, LOGFONT& out);

// The installed family that draws a face name.
std::string installedFace(std::string_view faceName);

// False when no font can be rendered (no display and no offscreen platform).
bool GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// Width of the text in the selected font and the height of its line.
bool GetTextExtentPoint32(HDC hdc, std::string_view text, SIZE* size);

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
// Returns the previous alignment; GDI_ERROR (0xFFFFFFFF) for a bad handle.
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

} // namespace platform::gdi
