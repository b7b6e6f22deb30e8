// Peak memory of loading one large picture, printed as a ratio to the
// picture's 32-bit surface (width x height x 4 bytes).
//   bench_picta_memory [side]
// Makes pictures of side x side pixels (11500 when not given) in a scratch
// folder: a run-length 8-bit bitmap coded to its end, a JPEG, an RGB PNG and
// a TIFF. Each is loaded by a process of its own (this program again), so
// that its peak resident size is the load's alone: through the system's
// picture loader, through Picta's own readers (with zlib and without), and
// through Picta with GDI+ there, with and without its kept PNG copy.
//   bench_picta_memory --load ROAD FILE   (what each of those processes runs)
#include "picta/image/c32bppDIB.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageEncoders.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "platform/ole/StdPicture.h"

#include <jpeglib.h>
#include <png.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gp = platform::gdiplus;
namespace fs = std::filesystem;

namespace {

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// Runs of at most 250 pixels, an end of line after each row: about 1 MB for
// 11500 x 11500, every pixel coded.
void writeRle8(const fs::path& file, uint32_t side)
{
    std::vector<uint8_t> b(54 + 1024, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, uint32_t(b.size()));
    put32(b, 14, 40);
    put32(b, 18, side);
    put32(b, 22, side);
    put16(b, 26, 1);
    put16(b, 28, 8);
    put32(b, 30, 1);
    for (uint32_t i = 0; i < 256; ++i)
        put32(b, 54 + 4 * i, i * 0x010307);
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; x += 250) {
            b.push_back(uint8_t(std::min<uint32_t>(250, side - x)));
            b.push_back(uint8_t(x / 250 + y));
        }
        b.push_back(0);
        b.push_back(0);
    }
    b.push_back(0);
    b.push_back(1);
    put32(b, 2, uint32_t(b.size()));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A smooth picture, with a little noise as a photo of a screen has it.
uint8_t sample(uint32_t x, uint32_t y, uint32_t c, bool noise = true)
{
    return uint8_t((x * (c + 1) + y * (3 - c)) / 64 + (noise ? (x * 7 + y * 13) % 5 : 0));
}

void writePng(const fs::path& file, uint32_t side)
{
    FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        std::exit(2);
    }
    png_init_io(png, out);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(side) * 3);
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x)
            for (uint32_t c = 0; c < 3; ++c)
                row[size_t(x) * 3 + c] = sample(x, y, c);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

void writeJpeg(const fs::path& file, uint32_t side)
{
    FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = side;
    info.image_height = side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(side) * 3);
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x)
            for (uint32_t c = 0; c < 3; ++c)
                row[size_t(x) * 3 + c] = sample(x, y, c);
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

// TIFF through the layer's own encoder (LZW), without noise: as a screenshot.
void writeTiff(const fs::path& tiff, uint32_t side)
{
    const gp::GdiplusSession session;
    std::vector<uint32_t> pixels(size_t(side) * side);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            pixels[size_t(y) * side + x] = 0xFF000000u | uint32_t(sample(x, y, 0, false)) << 16
                | uint32_t(sample(x, y, 1, false)) << 8 | sample(x, y, 2, false);
    gp::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromScan0(int32_t(side), int32_t(side), int32_t(side * 4),
            gp::PixelFormat32bppPARGB, reinterpret_cast<uint8_t*>(pixels.data()), &bitmap)
        != gp::Ok)
        std::exit(2);
    uint32_t count = 0, size = 0;
    gp::GdipGetImageEncodersSize(&count, &size);
    std::vector<gp::ImageCodecInfo> codecs(size / sizeof(gp::ImageCodecInfo) + 1);
    gp::GdipGetImageEncoders(count, size, codecs.data());
    for (uint32_t i = 0; i < count; ++i) {
        if (std::u16string(codecs[i].MimeType) == u"image/tiff")
            gp::GdipSaveImageToFile(bitmap, tiff, &codecs[i].Clsid, nullptr);
    }
    gp::GdipDisposeImage(bitmap);
}

int load(const std::string& road, const std::string& file)
{
    if (road == "loader") {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes { std::istreambuf_iterator<char>(in), {} };
        return platform::ole::OleLoadPicture(bytes) ? 0 : 1;
    }
    const bool gdiplus = road.starts_with("gdiplus");
    gp::setGdiplusPresent(gdiplus);
    const gp::GdiplusSession session;
    picta::c32bppDIB store;
    store.isGDIplusEnabled(gdiplus);
    if (road == "own-inflate")
        store.zlibNames({});
    return store.LoadPicture_File(file, 0, 0, road == "gdiplus-keep") ? 0 : 1;
}

// Peak resident size in KB of the load in a process of its own; -1 when it failed.
long peakOfLoad(const std::string& road, const fs::path& file)
{
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "bench_picta_memory", "--load", road.c_str(), file.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--load") == 0)
        return load(argv[2], argv[3]);
    const uint32_t side = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 11500;
    char folder[] = "/tmp/bench_picta_memory.XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const fs::path dir = folder;
    writeRle8(dir / "rle8.bmp", side);
    writePng(dir / "rgb.png", side);
    writeJpeg(dir / "photo.jpg", side);
    writeTiff(dir / "photo.tif", side);

    const double surface = double(side) * side * 4 / 1024;
    std::printf("%u x %u: 32-bit surface %.0f KB\n", side, side, surface);
    struct Case {
        const char* file;
        const char* road;
    };
    for (const Case& c : { Case { "rle8.bmp", "loader" }, Case { "photo.jpg", "loader" },
             Case { "rle8.bmp", "picta" }, Case { "photo.jpg", "picta" }, Case { "rgb.png", "picta" },
             Case { "rgb.png", "own-inflate" }, Case { "photo.tif", "gdiplus" },
             Case { "rgb.png", "gdiplus" }, Case { "photo.tif", "gdiplus-keep" } }) {
        const long peak = peakOfLoad(c.road, dir / c.file);
        const auto bytes = fs::file_size(dir / c.file);
        if (peak < 0)
            std::printf("%-10s %-9llu bytes  %-13s failed\n", c.file, (unsigned long long)bytes, c.road);
        else
            std::printf("%-10s %-9llu bytes  %-13s peak %8ld KB = %.2f x surface\n", c.file,
                (unsigned long long)bytes, c.road, peak, double(peak) / surface);
    }
    fs::remove_all(dir);
    return 0;
}
