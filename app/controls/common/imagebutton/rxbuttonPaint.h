#pragma once

#include "app/controls/common/imagebutton/rxbuttonModel.h"

#include <cstdint>

// What the image button draws with: the style painters, the colour presets,
// the picture effects and the small drawing routines. Colours here are RGB
// values with red in the low byte, as signed 32-bit values: -1 is a colour
// that did not translate, and a silhouette colour of -1 means none.
// Everything draws on the model's hDC in pixels and calls back through its
// `drawing` for the content and the window region.
namespace rxbuttonPaint {

// Colours.

// The OLE colour (a system colour by its current value) as RGB; -1 when it
// does not translate.
int32_t TranslateColor(uint32_t oleColor, uint32_t palette = 0);
// Per channel the average, halves to even.
int32_t MixColors(int32_t colour1, int32_t colour2);
// Per channel c + amount x 255 (the amount as single precision), halves to
// even, capped at 255 for a positive amount, else floored at 0.
int32_t ShiftColor(int32_t colour, float amount);

// Drawing primitives on a device context.

// A linear gradient of width x height at (x, y): direction 0 left to right,
// 1 top to bottom, 2 top-left to bottom-right, 3 bottom-left to top-right,
// any other a black block. Nothing for a size of 0 or less.
void DrawGradient(platform::gdi::HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height,
    int32_t colour1, int32_t colour2, int32_t direction);
// A one-pixel line, the end point left out.
void DrawLineSegment(platform::gdi::HDC hdc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// A one-pixel frame on the inside edge of (x, y)-(x + width, y + height).
void DrawRectFrame(
    platform::gdi::HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
// Fills the rectangle (right and bottom exclusive).
void FillColorRect(platform::gdi::HDC hdc, int32_t colour, const platform::gdi::RECT& rect);
// Refreshes ButtonWidth and ButtonHeight from the surface and sets the pixels
// one in from each corner.
void DrawCornerPixels(rxbuttonModel& button, int32_t colour);

// Colour schemes and probes.

// ColorScheme from ButtonStyle.
void ApplyStyleScheme(rxbuttonModel& button);
// BackColor, ForeColor, ShowFocusRect and, for style 4, PicturePushOnHover
// from the style and scheme; neither redraws nor notifies.
void ApplySchemeColors(rxbuttonModel& button);
// There are no visual styles on this platform: both answer False, asked once
// per button, and no library is loaded.
bool IsThemed(rxbuttonModel& button);
bool IsThemeLibraryPresent(rxbuttonModel& button);
// The picture is a bitmap of 32 bits per pixel.
bool IsAlphaBitmap(const platform::ole::Picture& picture);

// Picture effects.

uint8_t BrightenLevel(uint8_t value);
uint8_t DarkenLevel(uint8_t value);
// Fills the button's BrightenTable and DarkenTable; once per control.
void BuildPictureTables(rxbuttonModel& button);
// Bits per pixel times planes of the screen.
int32_t ScreenColorDepth();
// CurrentPicture at the rectangle's top-left in PictureWidth x PictureHeight,
// by the button's state, opacity and effects; as a silhouette of that colour
// unless it is -1.
void DrawButtonPicture(rxbuttonModel& button, const platform::gdi::RECT& rect, int32_t silhouette);
// The push-on-hover look: a grey silhouette at PictureRect and the picture
// lifted by (-2, -2).
void DrawPicturePushedOnHover(rxbuttonModel& button);
// Two silhouettes below and right of PictureRect, then the picture.
void DrawPictureShadow(rxbuttonModel& button);

// Style painters. Each redraws the whole button for the state (ButtonState at
// the call). Style 6 rewrites ForeColor in the model (white while down);
// a host that mirrors ForeColor elsewhere takes it from there after the call.

void DrawStyleEdges(rxbuttonModel& button, int32_t state);
void DrawStyleFlatHighlight(rxbuttonModel& button, int32_t state);
void DrawStyleSoftFlat(rxbuttonModel& button, int32_t state);
void DrawStyleBlueHighlight(rxbuttonModel& button, int32_t state);
void DrawStyleRoundedGradient(rxbuttonModel& button, int32_t state);
void DrawStyleGlass(rxbuttonModel& button, int32_t state);
void DrawStyleOrangeHighlight(rxbuttonModel& button, int32_t state);
void DrawStyleTwoBand(rxbuttonModel& button, int32_t state);
void DrawStyleWhiteGloss(rxbuttonModel& button, int32_t state);
void DrawStyleGlossStrip(rxbuttonModel& button, int32_t state);

using StylePainter = void (*)(rxbuttonModel& button, int32_t state);
// The painter of ButtonStyle 0..12; null for 13 (drawn through a theme,
// which never answers here: the caller takes the style-2 fallback) and for
// every other value (the surface stays cleared).
StylePainter PainterForStyle(int32_t buttonStyle);

} // namespace rxbuttonPaint
