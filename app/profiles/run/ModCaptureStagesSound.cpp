// The click after a capture.
#include "app/profiles/run/ModCaptureStages.h"

#include "platform/core/FileBytes.h"
#include "platform/core/ProgramInfo.h"
#include "platform/media/WavePlayer.h"

namespace ModCaptureStages {

namespace {

// More than any click needs; a bigger file is no sound of ours.
constexpr size_t kLongestSound = 1 << 20;

} // namespace

void PlayCaptureSound()
{
    // Read for every capture, as the built-in sound was loaded each time.
    const auto sound = platform::core::readFileStart(
        platform::core::programFolder() + "/res/CaptureSound.wav", kLongestSound);
    PlaySoundData(sound.value_or(std::string()));
}

void PlaySoundData(const std::string& sound)
{
    platform::media::sndPlaySound(sound, platform::media::SND_MEMORY);
}

} // namespace ModCaptureStages
