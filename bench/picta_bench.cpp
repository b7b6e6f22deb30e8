// Picta's inflate against zlib and its PNG reader (zlib present, and zlib
// absent too) against libpng reading 8-bit RGBA, each printed as a ratio, and
// its writer against libpng at level 9. GDI+ is absent in this build, so the own decoder reads.
//   bench_picta [benchmark options] [file.png ...]
// Without files: a 1920 x 1080 screenshot and photo and a 256 x 256 RGBA
// icon, each also Adam7, made here. Every result is checked once against
// its reference before it is timed.
// Render of a 256 x 256 RGBA picture to 300 x 300 on each road, the drop
// shadow at depth 10, and the display control's paint from its render cache
// (a 300 x 300 cache drawn at opacity 50), each printed as a ratio to a
// plain 32-bit copy of the picture.
#include "bench/RatioReporter.h"
#include "picta/codecs/InflateDecoder.h"
#include "picta/codecs/PngFormat.h"
#include "picta/codecs/cPNGparser.h"
#include "picta/codecs/cPNGwriter.h"
#include "picta/image/c32bppDIB.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/picta/codecs/png/PngTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

using namespace png_test;

namespace {

// One picture on its way through the bench. main fills it from the file: the joined IDAT data, the
// size that data inflates to, and libpng's reading of the pixels as the reference. registerFile
// then checks Picta against these fields and registers cases that hold a reference to the object,
// so it has to stay at its address, unchanged, until the benchmarks have run.
struct Source {
    std::string name;
    Bytes file;
    Bytes idat;
    size_t decodedSize = 0;
    Rgba picture;
};

// The rows of p have four bytes a pixel in both modes; rgb only decides whether the fourth byte
// reaches the file. An error inside libpng jumps back to the setjmp, and the caller gets an empty
// result.
Bytes writeWithLibpng(const Rgba& p, bool rgb, int interlace, int level)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp s, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(s));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, p.width, p.height, 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
        interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng takes the fourth byte of each pixel as filler and drops it, so a row of 1920 pixels
    // goes in as 7680 bytes and is coded as 5760. This has to follow png_write_info, which sets up
    // the channels for the colour type that the filler call then adjusts.
    if (rgb)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    // Adam7 goes over the picture in seven passes, so libpng needs all rows at hand and not one
    // after the other. The pointers lead straight into p, nothing is copied.
    std::vector<png_bytep> rows(p.height);
    for (uint32_t y = 0; y < p.height; ++y)
        rows[y] = const_cast<png_bytep>(p.pixels.data() + size_t(y) * p.width * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Calls f once for each pixel, row by row from the left. A callback that draws random numbers
// depends on this order to give the same picture in each run.
Rgba made(uint32_t w, uint32_t h, const std::function<std::array<uint8_t, 4>(uint32_t, uint32_t)>& f)
{
    Rgba p { w, h, Bytes(size_t(w) * h * 4) };
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const auto c = f(x, y);
            std::copy(c.begin(), c.end(), p.pixels.begin() + ptrdiff_t((size_t(y) * w + x) * 4));
        }
    return p;
}

std::vector<std::pair<std::string, Bytes>> defaultFiles()
{
    // A fixed seed, and plain remainders instead of a library distribution, keep the noise the
    // same from run to run, so that file sizes and times can be compared.
    std::mt19937 rng(3);
    // Windows with title bars, text-like specks and flat backgrounds.
    const Rgba screen = made(1920, 1080, [&](uint32_t x, uint32_t y) -> std::array<uint8_t, 4> {
        // The picture splits into 3 x 3 windows of 640 x 360; wx and wy count within one window.
        const uint32_t wx = x % 640, wy = y % 360;
        if (wy < 24)
            return { uint8_t(40 + wx / 8), 90, 200, 255 };
        // Lines of text are 10 rows high in steps of 16, and 4 of any 11 neighbouring pixels in
        // such a row are dark. The specks use x and y of the whole picture, so the windows are not
        // exact copies of each other.
        if (wx > 20 && wx < 600 && wy > 40 && wy < 340 && (wy % 16) < 10 && (x * 7 + y * 3) % 11 < 4)
            return { 20, 20, 20, 255 };
        return wx < 200 ? std::array<uint8_t, 4> { 240, 240, 240, 255 }
                        : std::array<uint8_t, 4> { 255, 255, 255, 255 };
    });
    // Smooth light and colour with sensor noise.
    const Rgba photo = made(1920, 1080, [&](uint32_t x, uint32_t y) -> std::array<uint8_t, 4> {
        // v stays within 0 and 1, which keeps red between 40 and 220 before the noise.
        const double v = 0.5 + 0.5 * std::sin(x / 97.0) * std::cos(y / 61.0);
        // One draw from -4 to 4 serves all three channels of the pixel, so the noise changes the
        // brightness and hardly the hue.
        const int n = int(rng() % 9) - 4;
        const auto c = [&](double base) { return uint8_t(std::clamp(int(base) + n, 0, 255)); };
        return { c(40 + 180 * v), c(60 + 120 * v * (y / 1080.0)), c(30 + 200 * (1 - v)), 255 };
    });
    // A round icon with a soft edge.
    const Rgba icon = made(256, 256, [](uint32_t x, uint32_t y) -> std::array<uint8_t, 4> {
        // The centre lies between pixels 127 and 128, which makes the circle symmetric in an even
        // width.
        const double d = std::hypot(double(x) - 127.5, double(y) - 127.5);
        // Opaque up to a radius of about 112 and fully transparent from 120 on; at 116 it gives 4
        // * 32 = 128. The clamp has to come before the cast: the corners reach values near -1900,
        // which a uint8_t cannot take from a double.
        const uint8_t a = uint8_t(std::clamp((120.0 - d) * 32.0, 0.0, 255.0));
        // The colour is not multiplied by alpha, so transparent pixels carry colour too: the top
        // left corner is 0, 255, 0 with alpha 0.
        return { uint8_t(x), uint8_t(255 - y), uint8_t((x + y) / 2), a };
    });
    std::vector<std::pair<std::string, Bytes>> files;
    for (const int adam7 : { 0, 1 }) {
        const std::string suffix = adam7 ? "-adam7.png" : ".png";
        files.push_back({ "screenshot-1920x1080" + suffix, writeWithLibpng(screen, true, adam7, 6) });
        files.push_back({ "photo-1920x1080" + suffix, writeWithLibpng(photo, true, adam7, 6) });
        files.push_back({ "icon-256x256-rgba" + suffix, writeWithLibpng(icon, false, adam7, 6) });
    }
    return files;
}

// A PNG may spread one zlib stream over several IDAT chunks, so their data is joined in file
// order. The walk starts behind the 8-byte signature. A chunk takes 12 bytes beside its data
// (length, type and checksum), so an IHDR of 13 bytes at 8 puts the next chunk at 33.
Bytes idatOf(const Bytes& file)
{
    Bytes idat;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = picta::pngRead32(&file[at]);
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            idat.insert(
                idat.end(), file.begin() + ptrdiff_t(at + 8), file.begin() + ptrdiff_t(at + 8 + length));
        at += 12 + length;
    }
    return idat;
}

// The size of the result is not known beforehand, so the buffer starts with a guess and doubles
// when full: 1000 bytes of input start with 5024 and go on to 10048. Any code other than Z_OK ends
// the loop, the end of the stream as well as an error, and what was decoded by then is returned.
Bytes zlibInflate(const Bytes& idat)
{
    Bytes out(idat.size() * 4 + 1024);
    z_stream z {};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(idat.data());
    z.avail_in = uInt(idat.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.total_out == out.size())
            out.resize(out.size() * 2);
        // Set anew in each round, because the resize may have moved the buffer.
        z.next_out = out.data() + z.total_out;
        z.avail_out = uInt(out.size() - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
    }
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

// The choice of zlib is made on the store before the parser fills it. A load counts only when the
// parser reports success and the store has a handle.
bool loadOwn(const Source& s, picta::c32bppDIB& store, bool zlib)
{
    useZlib(store, zlib);
    return picta::cPNGparser().LoadStream(s.file, store, 0, int32_t(s.file.size()), 0) && store.Handle() != 0;
}

// Called only while sources are read and checked, so a wrong result ends the program before
// anything is timed.
void fail(const std::string& what)
{
    std::fprintf(stderr, "bench_picta: %s\n", what.c_str());
    std::exit(1);
}

// Checks first, then registers; the cases themselves run later, from main. They capture s by
// reference, so the caller must keep it alive until then.
void registerFile(const Source& s)
{
    const Bytes expectedRaw = zlibInflate(s.idat);
    {
        Bytes out(s.decodedSize);
        if (!picta::InflateDecoder().Inflate(out, s.idat) || out != expectedRaw)
            fail(s.name + ": the own inflate differs from zlib");
        const Bytes expectedStore = storeBytes(s.picture);
        // Each road gets a store of its own, so pixels left by the first cannot pass for a result
        // of the second.
        for (const bool zlib : { true, false }) {
            picta::c32bppDIB store;
            if (!loadOwn(s, store, zlib) || storePixels(store) != expectedStore)
                fail(s.name + ": the own reader differs from libpng");
        }
        // Sends the picture through the own writer and back through libpng. The sizes are
        // compared, not the values: a 256 x 256 picture has to come back as 262144 bytes.
        picta::c32bppDIB store;
        loadOwn(s, store, true);
        Bytes written;
        Rgba back;
        if (!picta::cPNGwriter().EncodePNG(store, written) || !readWithLibpng(written, back)
            || back.pixels.size() != s.picture.pixels.size())
            fail(s.name + ": the own writer's file does not read back");
    }

    benchmark::RegisterBenchmark(("inflate/own/" + s.name).c_str(), [&s](benchmark::State& state) {
        // Buffer and decoder are made once outside the loop, so their allocation is not in the
        // time.
        Bytes out(s.decodedSize);
        picta::InflateDecoder decoder;
        for (auto _ : state)
            benchmark::DoNotOptimize(decoder.Inflate(out, s.idat));
    });
    benchmark::RegisterBenchmark(("inflate/zlib/" + s.name).c_str(), [&s](benchmark::State& state) {
        Bytes out(s.decodedSize);
        for (auto _ : state) {
            // uncompress reads the room from size and writes the decoded length back into it, so
            // it is set again for each round.
            uLongf size = uLongf(out.size());
            benchmark::DoNotOptimize(uncompress(out.data(), &size, s.idat.data(), uLong(s.idat.size())));
        }
    });
    // zlib is captured by value, since the loop variable is gone when the case runs.
    for (const bool zlib : { true, false })
        benchmark::RegisterBenchmark(
            ((zlib ? "png/own/" : "png/own-inflate/") + s.name).c_str(), [&s, zlib](benchmark::State& state) {
                for (auto _ : state) {
                    // A new store in each round puts its creation and release into the time, as
                    // the libpng case does with its Rgba.
                    picta::c32bppDIB store;
                    benchmark::DoNotOptimize(loadOwn(s, store, zlib));
                }
            });
    benchmark::RegisterBenchmark(("png/libpng/" + s.name).c_str(), [&s](benchmark::State& state) {
        for (auto _ : state) {
            Rgba picture;
            benchmark::DoNotOptimize(readWithLibpng(s.file, picture));
        }
    });
    benchmark::RegisterBenchmark(("pngwrite/own/" + s.name).c_str(), [&s](benchmark::State& state) {
        // Loaded before the loop, so that only the encoding is timed.
        picta::c32bppDIB store;
        loadOwn(s, store, true);
        for (auto _ : state) {
            Bytes out;
            benchmark::DoNotOptimize(picta::cPNGwriter().EncodePNG(store, out));
        }
    });
    // Writes RGBA without interlace whatever the source file was, so the plain and the Adam7
    // variant of a picture give this case the same work.
    benchmark::RegisterBenchmark(("pngwrite/libpng/" + s.name).c_str(), [&s](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(writeWithLibpng(s.picture, false, 0, 9));
    });
}

// A 256 x 256 premultiplied picture with soft alpha.
void fillRgba(picta::c32bppDIB& store)
{
    store.InitializeDIB(256, 256);
    uint8_t* p = store.BitsPointer();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x, p += 4) {
            // Alpha runs from 64 to 255, so no pixel is fully transparent. At x = 200, y = 100 it
            // is 172 | 64 = 236, and the colour bytes become 185, 92 and 138. No colour byte can
            // exceed alpha, as premultiplied pixels require.
            const uint32_t a = uint32_t(x ^ y) | 0x40;
            p[0] = uint8_t(x * a / 255);
            p[1] = uint8_t(y * a / 255);
            p[2] = uint8_t((x + y) / 2 * a / 255);
            p[3] = uint8_t(a);
        }
}

void registerRender()
{
    benchmark::RegisterBenchmark("render/copy32/256", [](benchmark::State& state) {
        picta::c32bppDIB picture;
        fillRgba(picture);
        Bytes copy(picture.Pixels().size());
        for (auto _ : state) {
            std::memcpy(copy.data(), picture.BitsPointer(), copy.size());
            // Keeps the compiler from dropping a copy whose result nothing reads.
            benchmark::DoNotOptimize(copy.data());
        }
    });
    // The settings that choose how Render draws. The name becomes part of the case name, which
    // kRatioCases spells out again.
    struct Road {
        const char* name;
        bool gdiplus, alphaBlend, highQuality;
        float angle;
    };
    // Neighbours differ in little: own-nearest is alphablend with that flag off, gdiplus is
    // own-bilinear with GDI+ switched on, and own-rotated is own-bilinear with an angle of 30.
    for (const Road road : { Road { "alphablend", false, true, false, 0 },
             Road { "own-nearest", false, false, false, 0 }, Road { "own-bilinear", false, false, true, 0 },
             Road { "gdiplus", true, false, true, 0 }, Road { "own-rotated", false, false, true, 30 } })
        benchmark::RegisterBenchmark(
            (std::string("render/") + road.name + "/256-to-300").c_str(), [road](benchmark::State& state) {
                // Set when the case runs, not when it is registered, because the switch is shared
                // by the whole process and main keeps GDI+ absent otherwise.
                platform::gdiplus::setGdiplusPresent(road.gdiplus);
                picta::c32bppDIB picture, host;
                fillRgba(picture);
                host.InitializeDIB(300, 300);
                picture.isGDIplusEnabled(road.gdiplus);
                picture.isAlphaBlendFriendly(road.alphaBlend);
                picture.HighQualityInterpolation(road.highQuality);
                // A trial draw, since a road that fails at once would show up as a very fast one.
                // After SkipWithError the timing loop does not run, and the switch below is still
                // set back.
                if (!picture.Render(
                        0, 0, 0, 300, 300, 0, 0, 0, 0, 100, true, false, &host, -1, 0, road.angle))
                    state.SkipWithError("the road does not draw");
                for (auto _ : state)
                    benchmark::DoNotOptimize(picture.Render(
                        0, 0, 0, 300, 300, 0, 0, 0, 0, 100, true, false, &host, -1, 0, road.angle));
                platform::gdiplus::setGdiplusPresent(false);
            });
    benchmark::RegisterBenchmark("shadow/depth10/256", [](benchmark::State& state) {
        picta::c32bppDIB picture;
        fillRgba(picture);
        for (auto _ : state)
            benchmark::DoNotOptimize(picture.CreateDropShadow(10, 0x404040));
    });
    // What a paint with AutoRedraw draws: the laid-out cache at the fade's
    // opacity onto the container's pixels.
    benchmark::RegisterBenchmark("paint/cache-at-50/300", [](benchmark::State& state) {
        picta::c32bppDIB picture, cache, host;
        fillRgba(picture);
        cache.InitializeDIB(300, 300);
        cache.SetAlpha(true);
        // Puts the picture unscaled in the middle of the cache: (300 - 256) / 2 = 22 on each side.
        // This is done once, outside the time.
        picture.Render(0, 22, 22, 256, 256, 0, 0, 0, 0, 100, true, false, &cache);
        host.InitializeDIB(300, 300);
        for (auto _ : state)
            benchmark::DoNotOptimize(cache.Render(0, 0, 0, 300, 300, 0, 0, 300, 300, 50, true, true, &host));
    });
}

// These have to match the registered names letter for letter. A new road needs an entry here too,
// or its ratio is not printed.
const char* const kRatioCases[] = { "render/alphablend/256-to-300", "render/own-nearest/256-to-300",
    "render/own-bilinear/256-to-300", "render/gdiplus/256-to-300", "render/own-rotated/256-to-300",
    "shadow/depth10/256", "paint/cache-at-50/300" };

} // namespace

// Initialize takes the benchmark options out of argv, so what is left are picture files. All
// sources are collected before the first is registered, and the ratios come last because they need
// the measured times.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const GdiplusAbsent noGdiplus;
    std::vector<std::pair<std::string, Bytes>> files;
    for (int i = 1; i < argc; ++i)
        files.push_back({ std::filesystem::path(argv[i]).filename().string(), readFile(argv[i]) });
    if (files.empty())
        files = defaultFiles();
    // The registered cases point into this vector. It must not grow once registerFile has been
    // called, as that would move its elements.
    static std::vector<Source> sources;
    sources.reserve(files.size());
    for (auto& [name, file] : files) {
        // The file is copied and not moved, because libpng reads it again below.
        Source s { name, file, idatOf(file), 0, {} };
        s.decodedSize = zlibInflate(s.idat).size();
        if (!readWithLibpng(file, s.picture))
            fail(name + ": libpng cannot read it");
        sources.push_back(std::move(s));
    }
    for (const auto& s : sources)
        registerFile(s);
    registerRender();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Source& s : sources) {
        reporter.printRatio("inflate/own/" + s.name, "inflate/zlib/" + s.name);
        reporter.printRatio("png/own/" + s.name, "png/libpng/" + s.name);
        reporter.printRatio("png/own-inflate/" + s.name, "png/libpng/" + s.name);
    }
    for (const char* ours : kRatioCases)
        reporter.printRatio(ours, "render/copy32/256");
    benchmark::Shutdown();
    return 0;
}
