/*
 * Converts objects to the text part of a project and back, one record each. The writer and
 * readRecord() list the same fields in the same order, and nothing in a record names its fields,
 * so a change to one needs the same change in the other. Reading splits the text into records and
 * fields, takes them through a FieldReader, and turns the first failure it throws into a returned
 * error with its position. Canvas-wide values are repeated in each record.
 */
#include "app/canvas/ProjectText.h"

#include "app/canvas/FieldCodec.h"

#include "platform/core/VbError.h"

#include <cctype>

namespace ProjectText {

std::string write(const std::vector<const ObjectRecord*>& objects, const std::vector<std::string>& filenames,
    const Values& values)
{
    std::string text(Magic);
    FieldCodec::RecordWriter w(text);
    for (size_t i = 0; i < objects.size(); ++i) {
        const ObjectRecord& o = *objects[i];
        w.begin();
        w.dec(o.ObjectType);
        // Coordinates are stored as whole numbers, which single() turns back into floats, so
        // fractions do not survive a save.
        for (float v : { o.Top, o.Left, o.Height, o.Width, o.Angle })
            w.hex(v);
        w.hex(values.BackColor);
        w.hex(o.FillColor);
        w.hex(o.FillStyle);
        w.hex(o.BorderColor);
        w.hex(o.BorderWidth);
        w.hex(o.Aspect);
        w.ansiText(o.FontName);
        w.real(o.FontSize);
        for (bool b : { o.FontBold, o.FontItalic, o.FontUnderline, o.FontStrikethru })
            w.boolean(b);
        w.ansiText(o.Text);
        w.dec(o.TextAlign);
        w.hex(o.PointQty);
        for (float v : { o.PosX0, o.PosY0, o.PosX1, o.PosY1, o.PosX2, o.PosY2, o.PosX3, o.PosY3 })
            w.hex(v);
        w.hex(o.GroupMember);
        w.hex(values.CanvasWidth);
        w.hex(values.CanvasHeight);
        w.hex(o.Edir);
        // The stored name, not the object's own path, so that the record and the archive entry
        // agree.
        w.ansiText(filenames[i]);
        w.hex(o.FillColor2);
        w.hex(o.TransparenzLevel);
        w.hex(o.GradientAngle);
        w.hex16(o.Locked);
        w.hex(o.Style);
        w.hex(o.Radius);
        // Here all X values of a group come before its Y values, unlike the X, Y pairs of the
        // points above.
        for (float v : { o.CallX1, o.CallX2, o.CallX3, o.CallY1, o.CallY2, o.CallY3, o.BezierX1, o.BezierX2,
                 o.BezierY1, o.BezierY2 })
            w.hex(v);
        w.hex(values.GroupCounter);
        w.hex16(o.AddShadow);
        w.hex(o.ShadowColor);
        w.hex(o.ShadowIntens);
        w.hex(o.ShadowX);
        w.hex(o.ShadowY);
    }
    return text;
}

// Only the seven letters are compared, so CAPSILO passes and the NULs after them are not looked
// at. Magic is lower case, so lowering the text's side is enough.
bool hasMagic(std::string_view text)
{
    if (text.size() < 7)
        return false;
    for (size_t i = 0; i < 7; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != Magic[i])
            return false;
    return true;
}

namespace {

// A record ending with ShadowIntens.
constexpr size_t kLeastFields = 54;
// The same with ShadowX and ShadowY added.
constexpr size_t kAllFields = 56;

// Thrown only within a record's reading and caught in read(); field counts from 0.
struct Failed {
    int32_t number;
    size_t field;
};

// The fields of one record in the order they are read; each read throws
// Failed with its field number.
class FieldReader {
public:
    // The fields are views into the text, which has to outlive the reader.
    explicit FieldReader(std::vector<std::string_view> fields)
        : fields_(std::move(fields))
    {
    }

    std::string_view next()
    {
        if (pos_ >= fields_.size())
            throw Failed { platform::core::vbErrSubscript, pos_ };
        return fields_[pos_++];
    }
    // next() has already moved on when this runs, hence the minus one: an unreadable BackColor,
    // field 6, fails with pos_ at 7 and is reported as field 6, statement 7.
    template <class T> T take(std::optional<T> value) const
    {
        if (!value)
            throw Failed { platform::core::vbErrTypeMismatch, pos_ - 1 };
        return *value;
    }
    int32_t dec() { return take(FieldCodec::readDec(next())); }
    int32_t hex() { return take(FieldCodec::readHex(next())); }
    // A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
    float single() { return static_cast<float>(hex()); }
    bool hex16() { return take(FieldCodec::readHex16(next())); }
    bool boolean() { return take(FieldCodec::readBool(next())); }
    float real() { return take(FieldCodec::readReal(next())); }
    std::string text() { return FieldCodec::readAnsiText(next()); }
    size_t count() const { return fields_.size(); }

private:
    std::vector<std::string_view> fields_;
    size_t pos_ = 0;
};

// The order of these statements is the file format. Each record overwrites values, which is how
// the last one's remain.
void readRecord(FieldReader& r, ObjectRecord& o, Values& values)
{
    o.ObjectType = r.dec();
    for (float* v : { &o.Top, &o.Left, &o.Height, &o.Width, &o.Angle })
        *v = r.single();
    values.BackColor = r.hex();
    o.FillColor = r.hex();
    o.FillStyle = r.hex();
    o.BorderColor = r.hex();
    o.BorderWidth = r.hex();
    o.Aspect = r.single();
    o.FontName = r.text();
    o.FontSize = r.real();
    for (bool* b : { &o.FontBold, &o.FontItalic, &o.FontUnderline, &o.FontStrikethru })
        *b = r.boolean();
    o.Text = r.text();
    o.TextAlign = r.dec();
    o.PointQty = r.hex();
    for (float* v : { &o.PosX0, &o.PosY0, &o.PosX1, &o.PosY1, &o.PosX2, &o.PosY2, &o.PosX3, &o.PosY3 })
        *v = r.single();
    o.GroupMember = r.hex();
    values.CanvasWidth = r.hex();
    values.CanvasHeight = r.hex();
    o.Edir = r.hex();
    o.Filename = r.text();
    o.FillColor2 = r.hex();
    o.TransparenzLevel = r.hex();
    o.GradientAngle = r.single();
    o.Locked = r.hex16();
    o.Style = r.hex();
    o.Radius = r.hex();
    for (float* v : { &o.CallX1, &o.CallX2, &o.CallX3, &o.CallY1, &o.CallY2, &o.CallY3, &o.BezierX1,
             &o.BezierX2, &o.BezierY1, &o.BezierY2 })
        *v = r.single();
    values.GroupCounter = r.hex();
    o.AddShadow = r.hex16();
    o.ShadowColor = r.hex();
    o.ShadowIntens = r.hex();
    o.ShadowX = o.ShadowY = 0;
    // A record of 54 or 55 fields gets no shadow offset at all; a lone 55th field is ignored.
    if (r.count() >= kAllFields) {
        o.ShadowX = r.hex();
        o.ShadowY = r.hex();
    }
}

} // namespace

// After a failure, objects holds the records read so far and the partly filled one, so a caller
// should use it only when nothing is returned.
std::optional<ReadFailure> read(std::string_view text, std::vector<ObjectRecord>& objects, Values& values)
{
    objects.clear();
    const std::vector<std::string_view> records = FieldCodec::splitRecords(text);
    // Checked before reserve() asks for the memory. Statement 0 tells that no field was being
    // read.
    if (records.size() > MaxObjects)
        return ReadFailure { platform::core::vbErrOutOfMemory, platform::core::VbError(7).description(), 0 };
    objects.reserve(records.size());
    for (std::string_view record : records) {
        FieldReader reader(FieldCodec::splitFields(record));
        ObjectRecord& o = objects.emplace_back();
        try {
            // A short record is refused before any of its fields is read: 40 fields give a
            // subscript error at field 40, reported as statement 41.
            if (reader.count() < kLeastFields)
                throw Failed { platform::core::vbErrSubscript, reader.count() };
            readRecord(reader, o, values);
        } catch (const Failed& failed) {
            return ReadFailure { failed.number, platform::core::VbError(failed.number).description(),
                static_cast<int32_t>(failed.field) + 1 };
        }
    }
    return std::nullopt;
}

} // namespace ProjectText
