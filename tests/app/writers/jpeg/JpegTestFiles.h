#pragma once

// Pictures, JPEG files and their checks for the encoder's tests: images made
// from a pixel function, the segments of a written file, decoding by djpeg
// and the distance between two pictures.
#include "app/writers/cImage.h"
#include "app/writers/cJPG.h"
#include "tests/support/TempDir.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace capsilo::test {

// Pixels as red, green, blue bytes, rows from the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// 0xRRGGBB of the pixel at column x, row y (0 = top).
using RgbFunction = std::function<uint32_t(int x, int y)>;

inline RgbPicture makePicture(int w, int h, const RgbFunction& f)
{
    RgbPicture p { w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3) };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = f(x, y);
            uint8_t* q = p.rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
            q[0] = static_cast<uint8_t>(c >> 16);
            q[1] = static_cast<uint8_t>(c >> 8);
            q[2] = static_cast<uint8_t>(c);
        }
    return p;
}

// A 24-bit image holding the picture (its rows bottom-up, blue first).
inline void fillImage(cImage& image, const RgbPicture& p)
{
    if (!image.Create(p.width, p.height, 24))
        throw std::runtime_error("cImage::Create failed");
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = image.DIBitsPtr() + static_cast<size_t>(p.height - 1 - y) * image.BytesPerScanline();
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* s = p.at(x, y);
            row[3 * x] = s[2];
            row[3 * x + 1] = s[1];
            row[3 * x + 2] = s[0];
        }
    }
}

// Samples the picture from a 24-bit image and writes it; returns SaveFile's result.
inline int32_t encodePicture(const RgbPicture& p, const std::filesystem::path& file, int32_t quality = 92,
    const std::function<void(cJPG&)>& setUp = {})
{
    cImage image;
    fillImage(image, p);
    cJPG jpg;
    jpg.Quality(quality);
    if (setUp)
        setUp(jpg);
    if (jpg.SampleHDC(image.hDC(), image.Width(), image.Height(), 0, 0) != 0)
        throw std::runtime_error("SampleHDC failed");
    return jpg.SaveFile(file.string());
}

// A binary PPM (P6) or PGM (P5) file of 8-bit samples; grey is spread to RGB.
inline RgbPicture readNetpbm(const std::string& bytes)
{
    size_t pos = 0;
    const auto token = [&]() {
        while (pos < bytes.size()
            && (std::isspace(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == '#')) {
            if (bytes[pos] == '#')
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            else
                ++pos;
        }
        const size_t start = pos;
        while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos])))
            ++pos;
        return bytes.substr(start, pos - start);
    };
    const std::string magic = token();
    RgbPicture p;
    p.width = std::stoi(token());
    p.height = std::stoi(token());
    if (std::stoi(token()) != 255 || (magic != "P6" && magic != "P5"))
        throw std::runtime_error("not an 8-bit PPM or PGM");
    ++pos;
    const size_t channels = magic == "P6" ? 3 : 1;
    const size_t n = static_cast<size_t>(p.width) * p.height;
    if (bytes.size() < pos + n * channels)
        throw std::runtime_error("truncated PPM");
    p.rgb.resize(n * 3);
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < 3; ++c)
            p.rgb[i * 3 + c] = static_cast<uint8_t>(bytes[pos + i * channels + (channels == 3 ? c : 0)]);
    return p;
}

inline std::string toPpm(const RgbPicture& p)
{
    return "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n"
        + std::string(p.rgb.begin(), p.rgb.end());
}

// djpeg's decoding of a file; none when djpeg refuses it or warns.
inline std::optional<RgbPicture> decodeWithDjpeg(const std::filesystem::path& file)
{
    const std::filesystem::path out = file.string() + ".pnm";
    int rc = -1;
    const std::string messages
        = runCommand("djpeg -pnm -outfile '" + out.string() + "' '" + file.string() + "' 2>&1", &rc);
    if (rc != 0 || !messages.empty())
        return std::nullopt;
    RgbPicture p = readNetpbm(readFile(out));
    std::filesystem::remove(out);
    return p;
}

// Peak signal-to-noise ratio over all samples, in dB.
inline double psnr(const RgbPicture& a, const RgbPicture& b)
{
    if (a.width != b.width || a.height != b.height)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        sum += d * d;
    }
    if (sum == 0)
        return INFINITY;
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(a.rgb.size())));
}

// One marker segment of a JPEG file; for SOS also the entropy-coded bytes
// that follow its header.
struct JpegSegment {
    uint8_t marker = 0;
    std::string payload; // after the length field
    size_t length = 0; // the length field (0 for SOI and EOI)
    std::string scanData;
};

// The segments in file order, SOI first; throws on a malformed file or on
// bytes after EOI.
inline std::vector<JpegSegment> parseSegments(const std::string& file)
{
    std::vector<JpegSegment> segments;
    const auto byte = [&](size_t i) {
        if (i >= file.size())
            throw std::runtime_error("JPEG file ends early");
        return static_cast<uint8_t>(file[i]);
    };
    if (byte(0) != 0xFF || byte(1) != 0xD8)
        throw std::runtime_error("no SOI");
    segments.push_back({ 0xD8, {}, 0, {} });
    size_t i = 2;
    for (;;) {
        if (byte(i) != 0xFF)
            throw std::runtime_error("marker expected at " + std::to_string(i));
        JpegSegment s;
        s.marker = byte(i + 1);
        if (s.marker == 0xD9) {
            segments.push_back(s);
            if (i + 2 != file.size())
                throw std::runtime_error("bytes after EOI");
            return segments;
        }
        s.length = static_cast<size_t>(byte(i + 2)) << 8 | byte(i + 3);
        byte(i + 1 + s.length);
        s.payload = file.substr(i + 4, s.length - 2);
        i += 2 + s.length;
        if (s.marker == 0xDA) {
            // Coded data runs to the next marker; a coded 0xFF is followed by 0x00.
            const size_t start = i;
            while (!(byte(i) == 0xFF && byte(i + 1) != 0x00))
                i += byte(i) == 0xFF ? 2 : 1;
            s.scanData = file.substr(start, i - start);
        }
        segments.push_back(s);
    }
}

inline std::string markerName(uint8_t marker)
{
    switch (marker) {
    case 0xD8:
        return "SOI";
    case 0xE0:
        return "APP0";
    case 0xFE:
        return "COM";
    case 0xDB:
        return "DQT";
    case 0xC0:
        return "SOF0";
    case 0xC4:
        return "DHT";
    case 0xDA:
        return "SOS";
    case 0xD9:
        return "EOI";
    default:
        return "marker " + std::to_string(marker);
    }
}

// "SOI APP0 COM DQT ..." with each length in brackets.
inline std::string segmentDump(const std::vector<JpegSegment>& segments)
{
    std::string out;
    for (const JpegSegment& s : segments) {
        if (!out.empty())
            out += ' ';
        out += markerName(s.marker);
        if (s.length)
            out += "(" + std::to_string(s.length) + ")";
    }
    return out;
}

// Well-mixed bits of x, for noise pictures.
inline uint32_t mixBits(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

} // namespace capsilo::test
