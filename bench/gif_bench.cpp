// The GIF route (reduction to 8 bits and the LZW writer) on a 1920 x 1080
// screen-like picture, for each palette and dither method, against
// ImageMagick's `convert x.png x.gif` of the same picture in the same run.
// Counters: vs_convert = our time / convert's time; bytes = the file's size.
#include "app/writers/GifRouteState.h"
#include "app/writers/ModGifReduction.h"
#include "app/writers/ModGifWriter.h"
#include "app/writers/cDib1.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/StdPicture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform::gdi;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 1920, kH = 1080;

uint32_t rgb(int r, int g, int b)
{
    return 0xFF000000u | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF);
}

// A desktop: a gradient background, three windows with title bars, lines of
// text-like glyphs, a tool bar of icons and a photo.
uint32_t screenPixel(int x, int y)
{
    struct Window {
        int x0, y0, x1, y1;
    };
    static constexpr Window windows[]
        = { { 80, 60, 1100, 900 }, { 900, 200, 1800, 1000 }, { 300, 500, 800, 760 } };
    for (int i = 2; i >= 0; --i) {
        const Window& w = windows[i];
        if (x < w.x0 || x >= w.x1 || y < w.y0 || y >= w.y1)
            continue;
        const int cx = x - w.x0, cy = y - w.y0;
        if (cy < 30)
            return rgb(20 + cx * 120 / (w.x1 - w.x0), 80 + cy, 200 - i * 40);
        if (cy < 62)
            return (cx % 36 < 28 && cy > 35 && cy < 58) ? rgb(cx * 3 + i * 60, 255 - cx % 97, cx * 7)
                                                        : rgb(236, 236, 236);
        if (i == 1 && cx > 420 && cy > 300) // a photo
            return rgb(
                (cx * cx / 300 + cy) % 256, (cy * 3 + (cx ^ cy) % 23) % 256, (cx + cy * cy / 500) % 256);
        const int line = (cy - 62) % 18, column = cx % 9;
        const bool glyph = line > 3 && line < 14 && column < 6
            && ((cx / 9 * 7 + (cy - 62) / 18 * 13) % 11 != 0) && ((cx * 31 + cy * 17) % 5 != 0) && cx > 12
            && cx < (w.x1 - w.x0) - 40;
        return glyph ? rgb(30, 30, 30 + (line % 3) * 20) : rgb(255, 255, 255);
    }
    return rgb(0, 60 + y * 100 / kH, 120 + x * 80 / kW);
}

struct Fixture {
    fs::path dir;
    platform::ole::Picture picture;
    fs::path png;
    double convertSeconds = 0;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "capsilo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            dir = pattern;
        BITMAPINFO info {};
        info.bmiHeader.biWidth = kW;
        info.bmiHeader.biHeight = -kH;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        platform::ole::PICTDESC desc;
        desc.hbitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<char> raw;
        raw.reserve(size_t { 3 } * kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t c = screenPixel(x, y);
                static_cast<uint32_t*>(bits)[size_t(y) * kW + x] = c;
                raw.push_back(char(c >> 16));
                raw.push_back(char(c >> 8));
                raw.push_back(char(c));
            }
        picture = platform::ole::OleCreatePictureIndirect(desc, true);
        std::ofstream(dir / "screen.rgb", std::ios::binary)
            .write(raw.data(), static_cast<std::streamsize>(raw.size()));
        png = dir / "screen.png";
        run("convert -size 1920x1080 -depth 8 'rgb:" + (dir / "screen.rgb").string() + "' '" + png.string()
            + "'");
    }
    ~Fixture()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ConvertPngToGif(benchmark::State& state)
{
    Fixture& f = fixture();
    const fs::path out = f.dir / "convert.gif";
    const std::string command = "convert '" + f.png.string() + "' '" + out.string() + "'";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Fixture::run(command))
            state.SkipWithError("convert failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    f.convertSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(fs::exists(out) ? fs::file_size(out) : 0);
    state.counters["vs_convert"] = 1.0;
}

void BM_GifRoute(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto paletteType = static_cast<int32_t>(state.range(0));
    const auto ditherMethod = static_cast<int32_t>(state.range(1));
    const fs::path out = f.dir / "route.gif";
    GifRouteState route;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ModGifWriter::GifInitMasks();
        ModGifReduction::InitDitherTables(route);
        ModGifReduction::SetPaletteType(route, paletteType);
        ModGifReduction::SetDitherMethod(route, ditherMethod);
        cDib1 loaded;
        loaded.CreateFromStdPicture(f.picture, false);
        ModGifReduction::PrepareGif(route, loaded);
        ModGifWriter::WriteGif(out.string(), route.GifImageDib, route.GifPalette, -1, true, "");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    if (f.convertSeconds > 0)
        state.counters["vs_convert"] = seconds / static_cast<double>(state.iterations()) / f.convertSeconds;
}

// The writer alone on the route's 8-bit picture of the optimal palette.
void BM_WriteGifOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    GifRouteState route;
    ModGifReduction::SetPaletteType(route, ipOptimal);
    cDib1 loaded;
    loaded.CreateFromStdPicture(f.picture, false);
    ModGifReduction::PrepareGif(route, loaded);
    const fs::path out = f.dir / "writer.gif";
    for (auto _ : state)
        ModGifWriter::WriteGif(
            out.string(), route.GifImageDib, route.GifPalette, -1, state.range(0) != 0, "");
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

} // namespace

BENCHMARK(BM_ConvertPngToGif)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GifRoute)
    ->ArgNames({ "palette", "dither" })
    ->ArgsProduct({ { ipBrowser, ipOptimal }, { idmNone, idmOrdered, idmFloydSteinberg } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WriteGifOnly)->ArgName("interlaced")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
