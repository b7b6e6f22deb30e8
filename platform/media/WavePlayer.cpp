#include "platform/media/WavePlayer.h"

#include "platform/media/WaveImage.h"

#include <alsa/asoundlib.h>

#include <memory>

namespace platform::media {

namespace {

// ALSA prints its own failures to stderr; a missing device is no failure of ours.
void quiet(const char*, int, const char*, int, const char*, ...) { }

struct PcmClose {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmClose>;

// The device's own buffering; the call waits for the sound anyway.
constexpr unsigned kLatencyMicroseconds = 100000;

} // namespace

bool sndPlaySound(std::string_view sound, uint32_t flags)
{
    if ((flags & SND_MEMORY) == 0)
        return false;
    const std::optional<WaveImage> wave = ReadWaveImage(sound);
    if (!wave)
        return false;
    static const bool silenced = (snd_lib_error_set_handler(quiet), true);
    (void)silenced;
    snd_pcm_t* opened = nullptr;
    // Opened without blocking, so that a device that another program holds
    // gives silence rather than a wait.
    if (snd_pcm_open(&opened, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return false;
    const Pcm pcm(opened);
    const snd_pcm_format_t format = wave->bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_nonblock(pcm.get(), 0) < 0
        || snd_pcm_set_params(pcm.get(), format, SND_PCM_ACCESS_RW_INTERLEAVED, wave->channels,
               wave->samplesPerSec, 1, kLatencyMicroseconds)
            < 0)
        return false;
    const size_t frameBytes = static_cast<size_t>(wave->channels) * (wave->bitsPerSample / 8);
    const char* next = wave->data.data();
    snd_pcm_uframes_t left = wave->data.size() / frameBytes;
    while (left > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm.get(), next, left);
        if (written < 0)
            written = snd_pcm_recover(pcm.get(), static_cast<int>(written), 1);
        if (written < 0)
            return false;
        next += static_cast<size_t>(written) * frameBytes;
        left -= static_cast<snd_pcm_uframes_t>(written);
    }
    return snd_pcm_drain(pcm.get()) >= 0;
}

} // namespace platform::media
