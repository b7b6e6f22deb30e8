/*
 * Decodes a GIF from memory with giflib into frames of indices and colour tables, then renders the
 * first one as the image's pixels. readGif walks the file's records in order: a graphics control
 * extension is remembered until the next image, which readFrame decodes with it. All frames draw
 * on one shared memory budget. Any failure ends the whole read, and the output is filled in only
 * after everything has succeeded.
 */
#include "platform/gdiplus/ByteSource.h"
#include "platform/gdiplus/ImageReaders.h"

#include <gif_lib.h>

#include <cstring>

namespace platform::gdiplus {

namespace {

// What all frames may take together (indices and colour tables); a few dozen
// bytes of file can claim many large frames, or very many small ones.
constexpr uint64_t kMaxFrameBytes = uint64_t(1) << 28;

// The callback through which giflib pulls its input; UserData is the pointer that was given to
// DGifOpen. A short count tells giflib that the data has run out.
int readFromMemory(GifFileType* gif, GifByteType* out, int count)
{
    return count > 0 ? int(static_cast<ByteSource*>(gif->UserData)->read(out, size_t(count))) : 0;
}

// Lets the unique_ptr in readGif close the giflib handle on every return, including the early ones
// for damaged files.
struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

struct Control {
    int transparent = NO_TRANSPARENT_COLOR;
    uint8_t disposal = GifAnimation::DisposeNone;
    int32_t delay = 0;
};

// Expects the reader to stand just after an image record's type. The limits are checked before the
// indices are allocated, so a descriptor with huge claimed sizes costs no memory.
DecodeStatus readFrame(GifFileType* gif, const Control& control, uint64_t& budget, GifAnimation::Frame& frame)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return damaged("damaged GIF image descriptor");
    const GifImageDesc& desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0)
        return damaged("GIF frame without pixels");
    if (!sizeAllowed(uint32_t(desc.Width), uint32_t(desc.Height)))
        return tooLarge();
    const uint64_t size = uint64_t(desc.Width) * uint64_t(desc.Height);
    // The colour table counts too: a 1 x 1 frame costs 1 + 1024 bytes, so at most 261888 such
    // frames fit into the budget of 268435456.
    const uint64_t cost = size + sizeof(frame.colours);
    if (cost > budget)
        return tooLarge();
    budget -= cost;
    // A frame's own colour table takes precedence over the one shared by the whole file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors)
        return damaged("GIF frame without colour table");

    frame.left = desc.Left;
    frame.top = desc.Top;
    frame.width = uint32_t(desc.Width);
    frame.height = uint32_t(desc.Height);
    // Disposal values above 3 have no meaning here and are treated as DisposeNone.
    frame.disposal = control.disposal <= GifAnimation::RestorePrevious ? control.disposal : 0;
    frame.delay = control.delay;
    // Entries past the end of the map keep alpha 0, so a pixel with such an index draws nothing.
    // The table has 256 entries, which covers every value an index byte can take.
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        const GifColorType& c = map->Colors[i];
        frame.colours[i] = makeArgb(255, c.Red, c.Green, c.Blue);
    }
    // Has to follow the loop, which would otherwise make the transparent entry opaque again.
    if (control.transparent >= 0 && control.transparent < 256)
        frame.colours[control.transparent] = 0;

    // Every row is written below, once each; nothing needs clearing first.
    frame.indices = std::make_unique_for_overwrite<uint8_t[]>(size);
    // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4,
    // every 4th from 2, every 2nd from 1.
    static constexpr int kStart[] = { 0, 4, 2, 1 };
    static constexpr int kStep[] = { 8, 8, 4, 2 };
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int step = desc.Interlace ? kStep[pass] : 1;
        // With 10 interlaced rows the passes fill 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7
        // and 9. A plain image takes one pass with step 1.
        for (int y = desc.Interlace ? kStart[pass] : 0; y < desc.Height; y += step) {
            if (DGifGetLine(gif, frame.indices.get() + size_t(y) * frame.width, desc.Width) == GIF_ERROR)
                return damaged("damaged or truncated GIF image data");
        }
    }
    return {};
}

} // namespace

DecodeStatus readGif(std::span<const uint8_t> bytes, DecodedImage& out)
{
    if (bytes.size() < 6
        || (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0))
        return notMine();
    // Declared before gif, so it is destroyed after it: giflib holds a pointer to it for as long
    // as the handle is open.
    ByteSource input { bytes };
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, readFromMemory, &error));
    if (!gif)
        return error == D_GIF_ERR_NOT_ENOUGH_MEM ? noMemory() : damaged("damaged GIF screen descriptor");
    if (gif->SWidth <= 0 || gif->SHeight <= 0)
        return damaged("GIF without a canvas size");
    const uint32_t width = uint32_t(gif->SWidth), height = uint32_t(gif->SHeight);
    if (!sizeAllowed(width, height))
        return tooLarge();

    std::vector<GifAnimation::Frame> frames;
    Control control;
    uint64_t budget = kMaxFrameBytes;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return damaged("truncated GIF");
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            frames.emplace_back();
            const DecodeStatus s = readFrame(gif.get(), control, budget, frames.back());
            if (s.status != Ok)
                return s;
            // A control block applies only to the image after it; without the reset, later frames
            // would inherit its transparency and delay.
            control = Control();
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return damaged("damaged GIF extension");
            GraphicsControlBlock gcb {};
            if (code == GRAPHICS_EXT_FUNC_CODE && block
                && DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                control = { gcb.TransparentColor, uint8_t(gcb.DisposalMode), gcb.DelayTime };
            // All sub-blocks must be read, even those of extensions that are ignored, because the
            // next record starts only after the last one.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return damaged("damaged GIF extension");
            }
        } else {
            return damaged("unknown GIF record");
        }
    }
    if (frames.empty())
        return damaged("GIF without frames");

    auto canvas = ArgbSurface::create(width, height);
    if (!canvas)
        return noMemory();
    auto animation = std::make_unique<GifAnimation>(width, height, std::move(frames));
    // Cannot be refused: there is at least one frame and the canvas has the animation's size.
    animation->render(0, *canvas);
    out.rawFormat = RawFormat::GIF;
    out.pixelFormat = PixelFormat8bppIndexed;
    out.pixels = std::move(*canvas);
    out.animation = std::move(animation);
    return {};
}

} // namespace platform::gdiplus
