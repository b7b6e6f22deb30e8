// Wave file images: any bytes give a playable format inside the image or nothing.
#include "platform/media/WaveImage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    if (const auto wave = platform::media::ReadWaveImage(image)) {
        const size_t frame = static_cast<size_t>(wave->channels) * (wave->bitsPerSample / 8);
        const bool inside = wave->data.data() >= image.data()
            && wave->data.data() + wave->data.size() <= image.data() + image.size();
        if (!inside || frame == 0 || wave->data.size() % frame != 0)
            __builtin_trap();
    }
    return 0;
}
