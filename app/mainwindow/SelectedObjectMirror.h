#pragma once

#include <cstdint>
#include <string>

// The main window's copy of the selected canvas object's look, which the
// editor's command bars show; these are its values before any selection.
struct SelectedObjectMirror {
    // OLE colours; 255 is pure red.
    int32_t LineColor = 255;
    int32_t FillColor = 255;
    int32_t FillColor2 = 255;
    int32_t CanvasBackColor = 0xFFFFFF;
    std::string FontName = "Arial";
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    double FontSize = 12;
};
