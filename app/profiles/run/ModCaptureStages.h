#pragma once

#include "app/profiles/clsMakro.h"
#include "app/profiles/run/CaptureStageHost.h"

#include <string>

// The capture run's picture stages, in the order the run calls them. Each
// works on the host's capture buffer and hands its result back into the
// buffer's picture once.
namespace ModCaptureStages {

// With EffectInUse = 1, the effect of EffectType (1 torn, 2 zigzag, 3
// fringes; any other none) on each side whose flag is 1, in the order
// bottom, top, left, right, at EffectIntensity.
void AddEdgeEffects(CaptureStageHost& host, const clsMakro& makro);

// Puts the picture over the profile's drop shadow (DropShadow = 1: the buffer
// grows by 200 twips each way and the picture sits at pixel (5, 5)), or
// without one at (0, 0); either way KeyColor pixels come out in
// CapBackColor. A buffer without a picture is left as it is. A failure is
// raised again with the source "Modul: FrmCapsilo" LF "Proz:AddShadow " and
// LF "Line: " and the step's number after the description.
void AddShadow(CaptureStageHost& host, const clsMakro& makro);

// Stamps the watermark file at WatermarkPos with WatermarkTransparenz / 255:
// at its own size when the buffer is wider and taller than it, else at a
// quarter of each side. An unreadable file stamps nothing. A failure is
// raised again with the "Modul:AddWatermark" block added to its source.
void DrawWatermark(CaptureStageHost& host);

// The buffer's picture in grey ((R + G + B) / 3), drawn through the grey
// work canvas; the size stays.
void AddGrayscale(CaptureStageHost& host);

// Joins the caption strip above the capture: 440 twips and 170 more for
// each line switched on (file name with the extension of FileFormat, date,
// time, user, computer), the capture 10 twips below it and the buffer's
// background 100 twips under it, with a blue frame when ShowCaptionFrame
// is 1.
void AddCaptionStrip(CaptureStageHost& host, const clsMakro& makro, const std::string& CaptureFileName);

// The click after a capture, from the program's resource folder, played
// through PlaySoundData; every failure is silence.
void PlayCaptureSound();
// Plays a complete wave file image and returns once it has played; a sound
// that cannot be played, or no sound device, is silence.
void PlaySoundData(const std::string& sound);

} // namespace ModCaptureStages
