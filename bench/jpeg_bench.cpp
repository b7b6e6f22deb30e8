// Our JPEG encoder against libjpeg-turbo's encoder in the same process, at
// the same quality, with the same layout (no chrominance subsampling) and
// optimised Huffman tables as ours always has, on two 1920 x 1080 pictures: a
// screenshot-like one drawn by ImageMagick and a photo-like plasma with grain.
// Both read the same 24-bit bottom-up rows and write a new file through the
// program's own call (on tmpfs where there is one, so that no disk flush
// counts). Each round times both encoders once, in turn; the best of the
// rounds counts. Printed: the
// times, ours / libjpeg-turbo, the sizes and the PSNR of each file decoded
// against the picture, and how our time splits between sampling and saving.
//
//   bench_jpeg [rounds]
#include "app/writers/cImage.h"
#include "app/writers/cJPG.h"
#include "bench/RunProgram.h"
#include "bench/ScratchFolder.h"
#include "platform/core/NewFile.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

constexpr int kQuality = 92;

// A binary PPM of 8-bit samples into a 24-bit source image; rgb keeps the
// samples as read.
bool loadPpm(const fs::path& file, cImage& image, std::vector<uint8_t>& rgb)
{
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    int w = 0, h = 0, maxValue = 0;
    if (!in || std::fscanf(in.get(), "P6 %d %d %d", &w, &h, &maxValue) != 3 || maxValue != 255 || w <= 0
        || h <= 0 || std::fgetc(in.get()) == EOF || !image.Create(w, h, 24))
        return false;
    rgb.resize(static_cast<size_t>(w) * h * 3);
    if (std::fread(rgb.data(), 1, rgb.size(), in.get()) != rgb.size())
        return false;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgb.data() + static_cast<size_t>(y) * w * 3;
        uint8_t* out = image.DIBitsPtr() + static_cast<size_t>(h - 1 - y) * image.BytesPerScanline();
        for (int x = 0; x < w; ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return true;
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
              "ut labore et dolore magna aliqua. 0123456789");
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

// libjpeg-turbo as an application would call it for the same file: the
// image's rows as they lie in memory, 4:4:4, optimised tables, its default
// (integer) DCT.
bool encodeLibjpeg(const cImage& image, const fs::path& out)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // Room for any file of the picture, so that the buffer is never grown.
    unsigned long size = static_cast<unsigned long>(image.Width()) * image.Height() * 3 + 65536;
    auto* bytes = static_cast<unsigned char*>(std::malloc(size));
    jpeg_mem_dest(&cinfo, &bytes, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.Width());
    cinfo.image_height = static_cast<JDIMENSION>(image.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    const int h = image.Height();
    const size_t stride = static_cast<size_t>(image.BytesPerScanline());
    uint8_t* bits = const_cast<cImage&>(image).DIBitsPtr();
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = bits + (h - 1 - static_cast<int>(cinfo.next_scanline)) * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const int failure = platform::core::writeNewFile(out.string(), bytes, size);
    std::free(bytes);
    return failure == 0;
}

// PSNR in dB of the decoded file over all three channels against the picture.
double psnr(const fs::path& file, const std::vector<uint8_t>& rgb)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    jpeg_decompress_struct dinfo;
    jpeg_error_mgr jerr;
    dinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&dinfo);
    jpeg_mem_src(&dinfo, bytes.data(), bytes.size());
    jpeg_read_header(&dinfo, TRUE);
    dinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&dinfo);
    const size_t rowBytes = static_cast<size_t>(dinfo.output_width) * 3;
    std::vector<uint8_t> decoded(rowBytes * dinfo.output_height);
    while (dinfo.output_scanline < dinfo.output_height) {
        JSAMPROW row = decoded.data() + dinfo.output_scanline * rowBytes;
        jpeg_read_scanlines(&dinfo, &row, 1);
    }
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);
    if (decoded.size() != rgb.size())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < rgb.size(); ++i) {
        const double d = static_cast<double>(decoded[i]) - rgb[i];
        sum += d * d;
    }
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(rgb.size())));
}

struct Picture {
    std::string name;
    cImage image;
    std::vector<uint8_t> rgb;
};

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::error_code ec;
    const fs::path dir = makeScratchFolder("jpeg");
    if (dir.empty())
        return 2;

    std::vector<std::unique_ptr<Picture>> pictures;
    for (const char* name : { "screenshot", "photo" }) {
        auto p = std::make_unique<Picture>();
        p->name = name;
        const fs::path ppm = dir / (p->name + ".ppm");
        if (!runProgram(p->name == "photo" ? photoCommand(ppm) : screenshotCommand(ppm))
            || !loadPpm(ppm, p->image, p->rgb)) {
            std::fprintf(stderr, "ImageMagick's convert could not draw the %s picture\n", name);
            return 2;
        }
        pictures.push_back(std::move(p));
    }

    std::printf("ours (SampleHDC + SaveFile) / libjpeg-turbo %d in-process (jpeg_write_scanlines, default "
                "DCT, then the same file write):\n1920 x 1080 pictures, quality %d, 4:4:4, optimised Huffman "
                "tables, files in %s; best of %d rounds in ms\n",
        LIBJPEG_TURBO_VERSION_NUMBER, kQuality, dir.parent_path().c_str(), rounds);
    std::printf("%-11s %8s %8s %8s %8s %10s %8s %8s %9s %9s\n", "picture", "ours", "sample", "save",
        "libjpeg", "ours/lib", "KiB ours", "lib", "PSNR ours", "lib");
    for (const auto& p : pictures) {
        const fs::path ours = dir / (p->name + "-ours.jpg");
        const fs::path lib = dir / (p->name + "-libjpeg.jpg");
        double best = 1e9, bestSample = 1e9, bestSave = 1e9, bestLib = 1e9;
        for (int r = 0; r < rounds; ++r) {
            fs::remove(ours, ec);
            fs::remove(lib, ec);
            const auto t0 = std::chrono::steady_clock::now();
            cJPG jpg;
            jpg.Quality(kQuality);
            jpg.SampleHDC(p->image.hDC(), p->image.Width(), p->image.Height(), 0, 0);
            const auto t1 = std::chrono::steady_clock::now();
            if (jpg.SaveFile(ours.string()) != 0) {
                std::fprintf(stderr, "SaveFile failed\n");
                return 1;
            }
            const auto t2 = std::chrono::steady_clock::now();
            if (!encodeLibjpeg(p->image, lib)) {
                std::fprintf(stderr, "libjpeg-turbo failed\n");
                return 1;
            }
            const auto t3 = std::chrono::steady_clock::now();
            best = std::min(best, seconds(t0, t2));
            bestSample = std::min(bestSample, seconds(t0, t1));
            bestSave = std::min(bestSave, seconds(t1, t2));
            bestLib = std::min(bestLib, seconds(t2, t3));
        }
        std::printf("%-11s %8.2f %8.2f %8.2f %8.2f %10.3f %8.0f %8.0f %9.3f %9.3f\n", p->name.c_str(),
            best * 1000, bestSample * 1000, bestSave * 1000, bestLib * 1000, best / bestLib,
            static_cast<double>(fs::file_size(ours)) / 1024, static_cast<double>(fs::file_size(lib)) / 1024,
            psnr(ours, p->rgb), psnr(lib, p->rgb));
    }
    fs::remove_all(dir, ec);
    return 0;
}
