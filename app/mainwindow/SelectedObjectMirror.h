#pragma once

#include <cstdint>
#include <string>

// The main window's copy of the selected canvas object's look with the
// current drawing settings and the canvas size, which the editor's command
// bars show and the drawing tools take; these are its values before any
// selection.
struct SelectedObjectMirror {
    // OLE colours; 255 is pure red.
    int32_t BorderColor = 255;
    int32_t FillColor = 255;
    int32_t FillColor2 = 255;
    int32_t CanvasBackColor = 0xFFFFFF;
    int32_t GradientAngle = 0;
    int32_t TransparenzLevel = 0;
    // The object has fill style 1: an outline without fill.
    bool OutlineOnly = false;
    bool Locked = false;
    int16_t BorderWidth = 0;
    // The line's dash style.
    int16_t Style = 0;
    int16_t Left = 0, Top = 0, Width = 0, Height = 0;
    int16_t Angle = 0;
    std::string FontName = "Arial";
    float FontSize = 12;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool AddShadow = false;
    int32_t ShadowColor = 0;
    int16_t ShadowX = 0, ShadowY = 0;
    // As the canvas last reported its size.
    int32_t CanvasWidth = 0, CanvasHeight = 0;
};
