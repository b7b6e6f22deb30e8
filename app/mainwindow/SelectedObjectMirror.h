#pragma once

#include <cstdint>
#include <string>

// The main window's copy of the selected canvas object's look, which the
// editor's command bars show; these are its values before any selection.
struct SelectedObjectMirror {
    // OLE colours; 255 is pure red.
    int32_t BorderColor = 255;
    int32_t FillColor = 255;
    int32_t FillColor2 = 255;
    int32_t CanvasBackColor = 0xFFFFFF;
    // Fill style 1: drawn without its fill.
    bool OutlineOnly = false;
    bool Locked = false;
    // Canvas pixels as the canvas reports them.
    int16_t Left = 0, Top = 0;
    std::string FontName = "Arial";
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    double FontSize = 12;
    bool AddShadow = false;
    int32_t ShadowColor = 0;
    int16_t ShadowX = 0, ShadowY = 0;
};
