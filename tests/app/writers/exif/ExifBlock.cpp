/*
 * Turns lists of directory entries into the bytes of a TIFF block and wraps them in a JPEG frame,
 * for tests to hand to a reader. The builder functions fill a Field; tiff() first works out where
 * each directory and the values behind them will lie, then writes the directories in one pass.
 * Long values collect in a separate buffer, and the running offset has to advance with it so that
 * the two parts can simply be joined at the end.
 */
#include "tests/app/writers/exif/ExifBlock.h"

namespace exiftest {

namespace {

uint32_t typeSize(uint16_t type)
{
    static constexpr uint32_t kSizes[] = { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8 };
    return type < std::size(kSizes) ? kSizes[type] : 1;
}

struct Writer {
    bool intel;
    std::string out;

    // Shifts out one byte at a time: 400 in two bytes gives 90 01 for intel and 01 90 otherwise.
    // Negative numbers arrive as their two's complement, so the low bytes are right for each size.
    void put(uint64_t value, uint32_t size)
    {
        for (uint32_t i = 0; i < size; ++i) {
            const uint32_t shift = 8 * (intel ? i : size - 1 - i);
            out += static_cast<char>((value >> shift) & 0xFF);
        }
    }
};

std::string encode(const Field& f, bool intel)
{
    if (!f.bytes.empty())
        return f.bytes;
    Writer w { intel, {} };
    const bool rational = f.type == 5 || f.type == 10;
    for (const int64_t n : f.numbers)
        w.put(static_cast<uint64_t>(n), rational ? 4 : typeSize(f.type));
    return w.out;
}

uint32_t valueCount(const Field& f)
{
    if (f.count)
        return *f.count;
    if (!f.bytes.empty())
        return static_cast<uint32_t>(f.bytes.size());
    const bool rational = f.type == 5 || f.type == 10;
    return static_cast<uint32_t>(rational ? f.numbers.size() / 2 : f.numbers.size());
}

uint32_t directorySize(size_t entries)
{
    return static_cast<uint32_t>(2 + 12 * entries + 4);
}

void writeDirectory(Writer& w, const std::vector<Field>& fields, uint32_t& dataOffset, std::string& data)
{
    w.put(fields.size(), 2);
    for (const Field& f : fields) {
        const std::string values = encode(f, w.intel);
        w.put(f.tag, 2);
        w.put(f.type, 2);
        w.put(valueCount(f), 4);
        if (f.field) {
            w.put(*f.field, 4);
        } else if (values.size() <= 4) {
            // Short values start at the field's first byte in both byte orders: a big-endian 400
            // as a short is 01 90 00 00.
            w.out += values + std::string(4 - values.size(), '\0');
        } else {
            w.put(dataOffset, 4);
            data += values;
            dataOffset += static_cast<uint32_t>(values.size());
        }
    }
    w.put(0, 4);
}

} // namespace

Field bytesOfType(uint16_t tag, uint16_t type, std::string bytes)
{
    Field f;
    f.tag = tag;
    f.type = type;
    f.bytes = std::move(bytes);
    return f;
}

Field ascii(uint16_t tag, std::string text)
{
    return bytesOfType(tag, 2, text + '\0');
}

Field undefined(uint16_t tag, std::string bytes)
{
    return bytesOfType(tag, 7, std::move(bytes));
}

Field numbers(uint16_t tag, uint16_t type, std::vector<int64_t> values)
{
    Field f;
    f.tag = tag;
    f.type = type;
    f.numbers = std::move(values);
    return f;
}

Field rationals(uint16_t tag, uint16_t type, std::vector<std::pair<int64_t, int64_t>> values)
{
    Field f = numbers(tag, type, {});
    for (const auto& [n, d] : values) {
        f.numbers.push_back(n);
        f.numbers.push_back(d);
    }
    return f;
}

std::string ExifBlock::tiff() const
{
    std::vector<Field> first = ifd0;
    // Offsets count from the TIFF header. One IFD0 entry plus the ExifOffset entry end at 8 + 30 =
    // 38, and one Exif entry moves the values to 56.
    const uint32_t exifAt = 8 + directorySize(ifd0.size() + (exif.empty() ? 0 : 1));
    if (!exif.empty())
        first.push_back(numbers(34665, 4, { exifOffset.value_or(exifAt) }));
    uint32_t dataOffset = exifAt + (exif.empty() ? 0 : directorySize(exif.size()));

    Writer w { intel, intel ? "II" : "MM" };
    w.put(42, 2);
    w.put(8, 4);
    std::string data;
    writeDirectory(w, first, dataOffset, data);
    if (!exif.empty())
        writeDirectory(w, exif, dataOffset, data);
    return w.out + data;
}

std::string ExifBlock::jpeg(size_t padding) const
{
    const std::string segment = app1();
    // The segment length counts its own two bytes and is big-endian whatever the block's order.
    const size_t length = segment.size() + 2;
    std::string out = "\xFF\xD8" + std::string(padding, 'x') + "\xFF\xE1";
    out += static_cast<char>(length >> 8 & 0xFF);
    out += static_cast<char>(length & 0xFF);
    return out + segment + "\xFF\xD9";
}

} // namespace exiftest
