#pragma once

#include "platform/forms/PictureBoxSurface.h"

#include <string>

// The watermark painter: reads a picture file's size and draws the file onto a
// picture box with an opacity, through GDI+, which it starts for each call.
namespace GdiPlusWatermark {

// The image's size in pixels into width and height; both keep their values
// when GDI+ cannot start or the file cannot be read.
void GetImageDimension(const std::string& path, float& width, float& height);

// Draws the file on the box's device context at (x, y) (pixels), anti-aliased,
// with opacity alpha / 255: at its own size when the box is wider and taller
// than the image, else at a quarter of each. width and height are not used.
void DrawImageTransparent(const std::string& path, platform::forms::PictureBoxSurface& box, float alpha,
    float x, float y, float width, float height);

} // namespace GdiPlusWatermark
