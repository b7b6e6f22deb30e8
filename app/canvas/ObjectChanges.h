#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

// The arguments of the canvas's ModifyObject, in their order, with their
// defaults. A default (-1, -1.0 or "") leaves its field unchanged; which
// values count as given is the canvas's rule per field. Flags: -1 leaves the
// field, 0 clears it, any other value sets it.
struct ObjectChanges {
    float tTop = -1, tLeft = -1, THeight = -1, TWidth = -1;
    float TAngle = -1;
    int32_t tFillColor = -1;
    int32_t tFillStyle = -1;
    int32_t tBorderColor = -1;
    int32_t tBorderWidth = -1;
    // Accepted and never applied: no picture the host can pass replaces an
    // image's own.
    platform::ole::Picture tPicture;
    std::string tFontName;
    int32_t tFontSize = -1;
    int32_t tFontBold = -1, tFontItalic = -1, tFontUnderline = -1, tFontStrikethru = -1;
    // Never applied.
    std::string tText;
    int32_t tTextAlign = -1;
    int32_t tPointQty = -1;
    float tPosX0 = -1, tPosY0 = -1, tPosX1 = -1, tPosY1 = -1, tPosX2 = -1, tPosY2 = -1, tPosX3 = -1,
          tPosY3 = -1;
    int32_t tGroupMember = -1;
    int32_t tLocked = -1;
    // Never applied.
    int32_t tRounded = -1;
    std::string tNumber = "-1";
    int32_t tStyle = -1;
    int32_t tFillColor2 = -1;
    // Never applied.
    int32_t tTextColor = -1;
    float tGradientAngle = -1;
    int32_t tTransparenzlevel = -1;
    int32_t tEdir = -1;
    int32_t tRadius = -1;
    int32_t tShadow = -1;
    int32_t tShadowColor = -1;
    int32_t tShadowIntens = -1;
    int16_t TShadowX = -1, TShadowY = -1;
};
