/*
 * Turns the object store into one string and back. kFields is the one table both directions walk,
 * so a field's position in it is its position in the stored record, and changing the order or the
 * count changes the format. writeField and readField choose their branch by the type of the member
 * pointer; entries without a member are constants or control values. Reading first rebuilds the
 * store with one object per record and then fills each in place.
 */
#include "app/canvas/UndoSnapshot.h"

#include "app/canvas/FieldCodec.h"

#include <array>
#include <variant>

namespace {

enum class Encoding { Dec, Hex, Hex16, Bool, Text };
// Marks fields that come from outside ObjectRecord; None on a field with no member means an empty
// text.
enum class Control { None, Deleted, CanvasHeight, CanvasWidth, GroupCounter };

using Member = std::variant<std::monostate, int32_t ObjectRecord::*, float ObjectRecord::*,
    bool ObjectRecord::*, std::string ObjectRecord::*>;

// An empty member (std::monostate) means that control decides what is written and read.
struct Field {
    Encoding encoding;
    Member member;
    Control control = Control::None;
};

using R = ObjectRecord;
constexpr Encoding Dec = Encoding::Dec, Hex = Encoding::Hex, Hex16 = Encoding::Hex16, Bool = Encoding::Bool,
                   Text = Encoding::Text;

// In the record's memory order, with the empty field 40 and the control
// values between DragMark and AddShadow.
const std::array<Field, 58> kFields { {
    { Dec, &R::ObjectType },
    { Hex, &R::Top },
    { Hex, &R::Left },
    { Hex, &R::Height },
    { Hex, &R::Width },
    { Hex, &R::Angle },
    { Hex, &R::Radius },
    { Hex, &R::CallX1 },
    { Hex, &R::CallY1 },
    { Hex, &R::CallX2 },
    { Hex, &R::CallY2 },
    { Hex, &R::CallX3 },
    { Hex, &R::CallY3 },
    { Hex, &R::BezierX1 },
    { Hex, &R::BezierY1 },
    { Hex, &R::BezierX2 },
    { Hex, &R::BezierY2 },
    { Hex, &R::BorderColor },
    { Hex, &R::FillColor },
    { Hex, &R::FillColor2 },
    { Hex, &R::GradientAngle },
    { Dec, &R::FillStyle },
    { Hex, &R::TransparenzLevel },
    { Hex, &R::BorderWidth },
    { Hex, &R::Aspect },
    { Bool, {}, Control::Deleted },
    { Text, &R::Filename },
    { Text, &R::FontName },
    { Hex, &R::FontSize },
    { Hex16, &R::FontBold },
    { Hex16, &R::FontItalic },
    { Hex16, &R::FontUnderline },
    { Hex16, &R::FontStrikethru },
    { Text, &R::Text },
    { Hex, &R::TextAlign },
    { Hex, &R::PointQty },
    { Hex, &R::PosX0 },
    { Hex, &R::PosY0 },
    { Hex, &R::PosX1 },
    { Hex, &R::PosY1 },
    { Text, {} },
    { Hex, &R::PosX2 },
    { Hex, &R::PosY2 },
    { Hex, &R::PosX3 },
    { Hex, &R::PosY3 },
    { Hex, &R::GroupMember },
    { Bool, &R::Locked },
    { Hex, &R::Style },
    { Hex, &R::Edir },
    { Bool, &R::InDrag },
    { Hex, {}, Control::CanvasHeight },
    { Hex, {}, Control::CanvasWidth },
    { Hex, {}, Control::GroupCounter },
    { Bool, &R::AddShadow },
    { Hex, &R::ShadowColor },
    { Hex, &R::ShadowIntens },
    { Hex, &R::ShadowX },
    { Hex, &R::ShadowY },
} };

// The member's type comes first and encoding only settles what remains open: Dec or Hex for whole
// numbers, Hex16 or boolean for flags. control is used only in the last branch, so for other
// fields the caller may pass anything.
void writeField(FieldCodec::RecordWriter& out, const Field& f, const ObjectRecord& o, int32_t control)
{
    if (const auto* m = std::get_if<int32_t R::*>(&f.member))
        f.encoding == Dec ? out.dec(o.*(*m)) : out.hex(o.*(*m));
    else if (const auto* m = std::get_if<float R::*>(&f.member))
        out.hex(o.*(*m));
    else if (const auto* m = std::get_if<bool R::*>(&f.member))
        f.encoding == Hex16 ? out.hex16(o.*(*m)) : out.boolean(o.*(*m));
    else if (const auto* m = std::get_if<std::string R::*>(&f.member))
        out.text(o.*(*m));
    else if (f.control == Control::Deleted)
        out.boolean(false);
    else if (f.control == Control::None)
        out.text({});
    else
        out.hex(control);
}

std::optional<int32_t> readWhole(const Field& f, std::string_view text)
{
    return f.encoding == Dec ? FieldCodec::readDec(text) : FieldCodec::readHex(text);
}

// A value that fails to parse leaves its target untouched. The Deleted flag and the empty field
// match no branch, so whatever text they hold is skipped.
void readField(const Field& f, std::string_view text, ObjectRecord& o, DrawingControls& controls)
{
    if (const auto* m = std::get_if<int32_t R::*>(&f.member)) {
        if (const auto v = readWhole(f, text))
            o.*(*m) = *v;
    } else if (const auto* m = std::get_if<float R::*>(&f.member)) {
        // Fractions are gone by now: a Single of 12.6 was written as 13 and comes back as 13.0.
        if (const auto v = readWhole(f, text))
            o.*(*m) = static_cast<float>(*v);
    } else if (const auto* m = std::get_if<bool R::*>(&f.member)) {
        if (const auto v = f.encoding == Hex16 ? FieldCodec::readHex16(text) : FieldCodec::readBool(text))
            o.*(*m) = *v;
    } else if (const auto* m = std::get_if<std::string R::*>(&f.member)) {
        // Copies the characters, since text is only a view and the record must own its string.
        o.*(*m) = std::string(text);
    } else if (f.control == Control::CanvasHeight || f.control == Control::CanvasWidth
        || f.control == Control::GroupCounter) {
        std::optional<int32_t>& target = f.control == Control::CanvasHeight ? controls.CanvasHeight
            : f.control == Control::CanvasWidth                             ? controls.CanvasWidth
                                                                            : controls.GroupCounter;
        // Every record carries these, so a later one overwrites an earlier one, and one that does
        // not parse leaves the earlier value.
        if (const auto v = FieldCodec::readHex(text))
            target = v;
    }
}

} // namespace

std::string writeUndoSnapshot(
    const ObjectStore& objects, int32_t canvasHeight, int32_t canvasWidth, int32_t groupCounter)
{
    std::string out;
    FieldCodec::RecordWriter writer(out);
    for (int32_t i = 0; i < objects.ObjectQty(); ++i) {
        const ObjectRecord& o = objects[i];
        writer.begin();
        for (const Field& f : kFields) {
            // groupCounter is also the fallback for fields that are no control value; writeField
            // ignores it there.
            const int32_t control = f.control == Control::CanvasHeight ? canvasHeight
                : f.control == Control::CanvasWidth                    ? canvasWidth
                                                                       : groupCounter;
            writeField(writer, f, o, control);
        }
    }
    return out;
}

DrawingControls readUndoSnapshot(std::string_view snapshot, ObjectStore& objects)
{
    const std::vector<std::string_view> records = FieldCodec::splitRecords(snapshot);
    objects.makeAnew(static_cast<int32_t>(records.size()));
    DrawingControls controls;
    for (size_t i = 0; i < records.size(); ++i) {
        ObjectRecord& o = objects[static_cast<int32_t>(i)];
        const std::vector<std::string_view> fields = FieldCodec::splitFields(records[i]);
        // Both limits count: a short record leaves its remaining members as makeAnew set them, and
        // fields past the 58th are ignored.
        for (size_t k = 0; k < fields.size() && k < kFields.size(); ++k)
            readField(kFields[k], fields[k], o, controls);
    }
    return controls;
}
