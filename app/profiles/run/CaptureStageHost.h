#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

namespace platform::forms {
class PictureBox;
}

// What the capture run's picture stages reach of the main window: its hidden
// picture boxes, the buffer's copy, the watermark options and the
// language file. The main window is the one implementation; tests bring
// their own.
class CaptureStageHost {
public:
    virtual ~CaptureStageHost() = default;

    // The capture buffer: borderless, in twips, sized by its picture.
    virtual platform::forms::PictureBox& CapturedPic() = 0;
    // The grey stage's work canvas.
    virtual platform::forms::PictureBox& tmpPicBoxGray() = 0;
    // The caption strip's canvas: background the system window colour, in twips.
    virtual platform::forms::PictureBox& PicCaptionTemp() = 0;
    // A new picture of the capture buffer's size in whole pixels holding what
    // it shows.
    virtual platform::ole::Picture CopyDCPicture() = 0;

    // 0..8, row by row from the top-left corner; any other value is top left.
    virtual int16_t WatermarkPos() const = 0;
    // Opacity over 255.
    virtual int16_t WatermarkTransparenz() const = 0;
    virtual std::string WatermarkPath() const = 0;

    // The current language file, as GetLangString takes it.
    virtual std::string LanguageFile() const = 0;
};
