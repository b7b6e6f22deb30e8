// A picture file and an icon file of any bytes into the ribbon's icon store:
// a command has an icon exactly when a load said it took one.
#include "fuzz/Support.h"
#include "platform/ribbon/IconStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    capsilo::fuzz::startGui();
    const std::string& file = capsilo::fuzz::bytesFile(data, size);
    int changes = 0;
    platform::ribbon::IconStore store([&changes] { ++changes; });
    const bool picture = store.LoadPictureFile(file, 1);
    const bool icon = store.LoadIconFile(file, 2);
    if (store.Has(1) != picture || store.Has(2) != icon || changes != int(picture) + int(icon))
        std::abort();
    return 0;
}
