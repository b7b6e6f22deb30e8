// Our JPEG encoder against libjpeg-turbo's `cjpeg -optimize` (optimised
// Huffman tables, as ours always are) at the same quality on the same two
// 1920 x 1080 pictures: a screenshot-like one drawn by ImageMagick and a
// photo-like plasma with grain, and a tiny one for what a process costs
// alone. Both sides run as whole processes that read a PPM file and write the
// JPEG file; ours also runs in-process (sampling from the source image and
// writing, as the picture savers call it). cjpeg runs
// with its default 2 x 2 chrominance and with 1 x 1 like ours. A table of
// times, ratios and file sizes follows the benchmark output.
//
//   bench_jpeg [benchmark options]
//   bench_jpeg --encode in.ppm out.jpg quality    (the process under test)
#include "app/writers/cImage.h"
#include "app/writers/cJPG.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kQuality = 92;

// Runs a program with its arguments (no shell); true when it exits with 0.
bool run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        ;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A binary PPM of 8-bit samples into a 24-bit source image, row by row as
// cjpeg reads it.
bool loadPpm(const fs::path& file, cImage& image)
{
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    int w = 0, h = 0, maxValue = 0;
    if (!in || std::fscanf(in.get(), "P6 %d %d %d", &w, &h, &maxValue) != 3 || maxValue != 255 || w <= 0
        || h <= 0 || std::fgetc(in.get()) == EOF || !image.Create(w, h, 24))
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        if (std::fread(row.data(), 1, row.size(), in.get()) != row.size())
            return false;
        uint8_t* out = image.DIBitsPtr() + static_cast<size_t>(h - 1 - y) * image.BytesPerScanline();
        for (int x = 0; x < w; ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return true;
}

int encodeFile(const fs::path& in, const fs::path& out, int quality)
{
    cImage image;
    if (!loadPpm(in, image))
        return 2;
    cJPG jpg;
    jpg.Quality(quality);
    jpg.SampleHDC(image.hDC(), image.Width(), image.Height(), 0, 0);
    std::error_code ec;
    fs::remove(out, ec);
    return jpg.SaveFile(out.string()) == 0 ? 0 : 1;
}

std::vector<std::string> screenshotCommand(const fs::path& out)
{
    std::vector<std::string> a = { "convert", "-size", "1920x1080", "xc:#ececec", "-fill", "#2b579a", "-draw",
        "rectangle 0,0 1920,34", "-font", "DejaVu-Sans", "-fill", "white", "-pointsize", "14", "-annotate",
        "+12+23", "Datei   Bearbeiten   Ansicht   Einfügen   Format   Extras   Fenster   Hilfe", "-fill",
        "white", "-draw", "rectangle 30,60 1250,1040", "-fill", "#d6d6d6", "-draw",
        "rectangle 1280,60 1890,1040", "-fill", "black", "-pointsize", "12" };
    for (int line = 0; line < 44; ++line) {
        a.push_back("-annotate");
        a.push_back("+50+" + std::to_string(90 + line * 21));
        a.push_back("Zeile " + std::to_string(line + 1)
            + ": Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt "
              "ut "
              "labore et dolore magna aliqua. 0123456789");
    }
    for (int item = 0; item < 30; ++item) {
        a.push_back("-annotate");
        a.push_back("+1300+" + std::to_string(90 + item * 30));
        a.push_back("Ordner " + std::to_string(item) + "  —  Bild_2011_08_05_14_03_"
            + std::to_string(10 + item) + ".jpg");
    }
    for (const std::string& s : { std::string("("), std::string("-size"), std::string("400x260"),
             std::string("gradient:#ff8800-#0044ff"), std::string(")"), std::string("-geometry"),
             std::string("+800+600"), std::string("-composite"), std::string("-fill"), std::string("#cc0000"),
             std::string("-draw"), std::string("circle 1000,300 1060,360"), std::string("-depth"),
             std::string("8"), "ppm:" + out.string() })
        a.push_back(s);
    return a;
}

std::vector<std::string> photoCommand(const fs::path& out)
{
    return { "convert", "-seed", "5", "-size", "1920x1080", "plasma:fractal", "-blur", "0x1.5", "-attenuate",
        "0.4", "+noise", "Gaussian", "-depth", "8", "ppm:" + out.string() };
}

struct Picture {
    std::string name;
    fs::path ppm;
    std::unique_ptr<cImage> image;
};

struct Measured {
    double seconds = 0;
    double bytes = 0;
};

// Keeps the time per iteration and the file size of every benchmark run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, Measured> results;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark, else its one run.
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!(median || (r.run_type == Run::RT_Iteration && r.repetitions <= 1)) || r.iterations == 0)
                continue;
            Measured m;
            m.seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
            const auto bytes = r.counters.find("bytes");
            if (bytes != r.counters.end())
                m.bytes = bytes->second;
            results[r.run_name.function_name] = m;
        }
    }
};

double fileSize(const fs::path& f)
{
    std::error_code ec;
    const auto n = fs::file_size(f, ec);
    return ec ? 0 : static_cast<double>(n);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--encode")
        return encodeFile(argv[2], argv[3], std::stoi(argv[4]));

    std::string pattern = (fs::temp_directory_path() / "capsilo-bench-jpeg-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    const fs::path dir = pattern;
    const std::string self = fs::canonical("/proc/self/exe").string();

    std::vector<Picture> pictures;
    pictures.push_back({ "screenshot", dir / "screenshot.ppm", nullptr });
    pictures.push_back({ "photo", dir / "photo.ppm", nullptr });
    // What a process costs before it encodes much.
    pictures.push_back({ "tiny-16x16", dir / "tiny.ppm", nullptr });
    if (!run(screenshotCommand(pictures[0].ppm)) || !run(photoCommand(pictures[1].ppm))
        || !run({ "convert", "-size", "16x16", "plasma:fractal", "-depth", "8",
            "ppm:" + pictures[2].ppm.string() })) {
        std::fprintf(stderr, "ImageMagick's convert could not draw the pictures\n");
        return 2;
    }
    for (Picture& p : pictures) {
        p.image = std::make_unique<cImage>();
        if (!loadPpm(p.ppm, *p.image)) {
            std::fprintf(stderr, "cannot read %s\n", p.ppm.c_str());
            return 2;
        }
    }

    const std::string quality = std::to_string(kQuality);
    for (const Picture& p : pictures) {
        const cImage* image = p.image.get();
        const fs::path ours = dir / (p.name + "-ours.jpg");
        benchmark::RegisterBenchmark(("encode/" + p.name + "/ours").c_str(),
            [image, ours](benchmark::State& state) {
                for (auto _ : state) {
                    state.PauseTiming();
                    fs::remove(ours);
                    state.ResumeTiming();
                    cJPG jpg;
                    jpg.Quality(kQuality);
                    jpg.SampleHDC(image->hDC(), image->Width(), image->Height(), 0, 0);
                    if (jpg.SaveFile(ours.string()) != 0)
                        state.SkipWithError("SaveFile failed");
                }
                state.counters["bytes"] = fileSize(ours);
            })
            ->Unit(benchmark::kMillisecond);

        struct Process {
            const char* label;
            std::vector<std::string> args;
            fs::path out;
        };
        const fs::path oursProcess = dir / (p.name + "-ours-process.jpg");
        const fs::path cjpeg = dir / (p.name + "-cjpeg.jpg");
        const fs::path cjpeg444 = dir / (p.name + "-cjpeg444.jpg");
        const Process processes[] = {
            { "ours", { self, "--encode", p.ppm.string(), oursProcess.string(), quality }, oursProcess },
            { "cjpeg",
                { "cjpeg", "-quality", quality, "-optimize", "-outfile", cjpeg.string(), p.ppm.string() },
                cjpeg },
            { "cjpeg-444",
                { "cjpeg", "-quality", quality, "-optimize", "-sample", "1x1", "-outfile", cjpeg444.string(),
                    p.ppm.string() },
                cjpeg444 },
        };
        for (const Process& proc : processes)
            benchmark::RegisterBenchmark(("process/" + p.name + "/" + proc.label).c_str(),
                [proc](benchmark::State& state) {
                    for (auto _ : state)
                        if (!run(proc.args))
                            state.SkipWithError("the encoder failed");
                    state.counters["bytes"] = fileSize(proc.out);
                })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& r = reporter.results;
    const auto ms = [&](const std::string& name) {
        const auto it = r.find(name);
        return it == r.end() ? 0.0 : it->second.seconds * 1000;
    };
    const auto kb = [&](const std::string& name) {
        const auto it = r.find(name);
        return it == r.end() ? 0.0 : it->second.bytes / 1024;
    };
    std::printf(
        "\nquality %d, pictures of 1920 x 1080 but the tiny one; times per file in ms, sizes in KiB\n",
        kQuality);
    std::printf("%-11s %9s %9s %9s %9s %12s %12s %8s %8s %8s\n", "picture", "ours", "ours-proc", "cjpeg",
        "cjpeg-444", "ours/cjpeg", "ours/c-444", "KiB ours", "cjpeg", "c-444");
    for (const Picture& p : pictures) {
        const std::string b = "process/" + p.name + "/";
        const double ours = ms(b + "ours"), c = ms(b + "cjpeg"), c444 = ms(b + "cjpeg-444");
        std::printf("%-11s %9.1f %9.1f %9.1f %9.1f %12.2f %12.2f %8.0f %8.0f %8.0f\n", p.name.c_str(),
            ms("encode/" + p.name + "/ours"), ours, c, c444, c > 0 ? ours / c : 0, c444 > 0 ? ours / c444 : 0,
            kb(b + "ours"), kb(b + "cjpeg"), kb(b + "cjpeg-444"));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
