/*
 * Describes a capture profile once, as a macro list, and derives from it both the record and the
 * table that tells other code how to treat each field. Here the list becomes the data members of
 * clsMakro; in clsMakro.cpp it becomes one MakroField row per member, each with a pointer to that
 * member. A Get or Let by name searches the rows, then reads or assigns through the row's pointer.
 * The rows also carry the storage rules and two separate write orders, one for the savers and one
 * for the first run, so code that writes must order by position and not by row.
 */
#pragma once

#include "app/profiles/RecordField.h"

#include <span>
#include <string_view>

// The one list of a capture profile's fields, in field order. Columns:
//   field and member name, type, how it is stored, stored value name (the savers' spelling),
//   whether selecting a profile copies it, the position among the savers' writes, and what
//   the first-run writer stores for it, with the position among its writes:
//     Own(p)          the default profile's own value, as the savers pass it
//     Text(p, t)      the text t; Number(p, n) the 32-bit number n; a third argument is the
//                     first-run writer's own spelling of the value name
//     NotWritten      nothing
// Writes create values in the order of these positions, and that order is the order in
// which the registry lists a key's values. Value names compare without regard to case, so
// "PrinterPaperbox" is the value the loader knows as "PrinterPaperBox".
#define CLSMAKRO_FIELDS(X)                                                                                   \
    X(MakroName, String, Stored, "MakroName", Copied, 21, Own(2))                                            \
    X(GroupIndex, String, Stored, "GroupIndex", Copied, 17, Own(4))                                          \
    X(GroupName, String, Stored, "GroupName", Copied, 18, Own(5))                                            \
    X(Index, String, Stored, "Index", Copied, 19, Own(1))                                                    \
    X(Description, String, Stored, "MakroDescription", Copied, 1, Own(3))                                    \
    X(IsChanged, Boolean, Memory, nullptr, NotCopied, 0, NotWritten)                                         \
    X(UniIndex, Long, Stored, "UniIndex", Copied, 20, Own(6))                                                \
    X(Quelle, Integer, Stored, "Quelle", Copied, 22, Own(7))                                                 \
    X(ToFile, Integer, Stored, "ToFile", Copied, 30, Text(8, "1"))                                           \
    X(ToPrinter, Integer, Stored, "ToPrinter", Copied, 35, Text(9, "0"))                                     \
    X(ToPDF, Integer, Stored, "ToPDF", Copied, 33, Text(10, "0"))                                            \
    X(ToFTP, Integer, Stored, "ToFTP", Copied, 31, Text(11, "0"))                                            \
    X(ToEmail, Integer, Stored, "ToEMAIL", Copied, 28, Text(12, "0"))                                        \
    X(ToExcel, Integer, Stored, "ToExcel", Copied, 29, Text(13, "0"))                                        \
    X(ToWord, Integer, Stored, "ToWord", Copied, 36, Text(14, "0"))                                          \
    X(ToPowerpoint, Integer, Stored, "ToPower", Copied, 34, Text(15, "0"))                                   \
    X(ToMindmanager, Integer, Stored, "ToMind", Copied, 32, Text(16, "0"))                                   \
    X(ToAnwendung, Integer, Stored, "ToApplication", Copied, 24, Text(17, "0"))                              \
    X(ApplicationPath, String, Stored, "ApplicationPath", Copied, 25, NotWritten)                            \
    X(ToEditor, Integer, Stored, "ToEditor", Copied, 27, Text(18, "0"))                                      \
    X(ToClipboard, Integer, Stored, "ToClipboard", Copied, 26, Text(19, "0"))                                \
    X(FileFormat, Integer, Stored, "FileFormat", Copied, 2, Text(20, "0", "Fileformat"))                     \
    X(FileQuality, Integer, Stored, "FileQuality", Copied, 7, Text(21, "100"))                               \
    X(FileGifOption1, Integer, Stored, "GifOption1", Copied, 10, Text(22, "0"))                              \
    X(FileGifOption2, Integer, Stored, "GifOption2", Copied, 11, Text(23, "0"))                              \
    X(Filename, String, Stored, "FileName", Copied, 3, Text(24, "Screenshot", "Filename"))                   \
    X(Folder, String, Stored, "Folder", Copied, 12, Own(54))                                                 \
    X(FileNameWithDate, Integer, Stored, "FileNameWithDate", Copied, 4, Text(26, "1"))                       \
    X(FileNameWithNumber, Integer, Stored, "FileNameWithNumber", Copied, 5, Text(27, "0"))                   \
    X(FileNameNumber, Long, Stored, "FileNameNumber", Copied, 6, Number(25, 1))                              \
    X(FileNameWithZeros, Integer, Stored, "FileNameWithZeros", Copied, 8, Text(28, "0"))                     \
    X(FileNameZerosCount, Integer, Stored, "FileZerosCount", Copied, 9, Text(29, "0"))                       \
    X(ShowSave, Integer, Memory, nullptr, NotCopied, 0, NotWritten)                                          \
    X(OpenExplorer, Integer, Memory, nullptr, NotCopied, 0, NotWritten)                                      \
    X(CapMouse, Integer, Stored, "CapMouse", Copied, 14, Number(36, 0))                                      \
    X(ShowLupe, Integer, Stored, "ShowLupe", Copied, 23, Text(30, "1"))                                      \
    X(ShowTray, Integer, WriteOnly, "ShowTray", NotCopied, 41, Text(39, "0"))                                \
    X(CapBackColor, Long, Stored, "CapBackColor", Copied, 13, Number(35, 16777215))                          \
    X(HideWindow, Long, Stored, "HideWindow", Copied, 15, Number(37, 0))                                     \
    X(ShowWindow, Long, Stored, "ShowWindow", Copied, 16, Number(38, 0))                                     \
    X(DropShadow, Integer, Stored, "DropShadow", Copied, 42, Text(40, "0"))                                  \
    X(DropShadowLeft, Integer, Stored, "DropShadowLeft", Copied, 44, Number(42, 1))                          \
    X(DropShadowTop, Integer, Stored, "DropShadowTop", Copied, 47, Number(45, 1))                            \
    X(DropShadowOpacity, Integer, Stored, "DropShadowOpacity", Copied, 45, Number(43, 127))                  \
    X(DropShadowSize, Integer, Stored, "DropShadowSize", Copied, 46, Number(44, 3))                          \
    X(DropShadowColor, Long, Stored, "DropShadowColor", Copied, 43, Number(41, 0))                           \
    X(EffectType, Integer, Stored, "EffectType", Copied, 48, Number(46, 1))                                  \
    X(EffectTop, Integer, Stored, "EffectTop", Copied, 51, Number(49, 0))                                    \
    X(EffectRight, Integer, Stored, "EffectRight", Copied, 52, Number(50, 1))                                \
    X(EffectBottom, Integer, Stored, "EffectBottom", Copied, 53, Number(51, 1))                              \
    X(EffectLeft, Integer, Stored, "EffectLeft", Copied, 50, Number(48, 0))                                  \
    X(EffectIntensity, Integer, Stored, "EffectIntensity", Copied, 49, Number(47, 3))                        \
    X(EffectInUse, Integer, Stored, "EffectInUse", Copied, 54, Number(52, 0))                                \
    X(GrayScale, Integer, Stored, "Grayscale", Copied, 55, Number(53, 0))                                    \
    X(HotKeyAlt, Integer, Stored, "HotKeyAlt", Copied, 38, Text(32, "0"))                                    \
    X(HotKeyCtrl, Integer, Stored, "HotKeyCtrl", Copied, 39, Text(33, "1"))                                  \
    X(HotKeyShift, Integer, Stored, "HotKeyShift", Copied, 37, Text(31, "0"))                                \
    X(HotKeyKey, String, Stored, "HotKeyKey", Copied, 40, Own(34))                                           \
    X(HKI, Long, Memory, nullptr, NotCopied, 0, NotWritten)                                                  \
    X(CapDelay, Integer, Stored, "CapDelay", Copied, 63, Number(57, 0))                                      \
    X(UseAutoCap, Integer, Stored, "UseAutoCap", Copied, 67, Number(60, 0))                                  \
    X(Intervall, Integer, Stored, "Interval", Copied, 65, Number(61, 5))                                     \
    X(StopKey, String, Memory, nullptr, NotCopied, 0, NotWritten)                                            \
    X(UseCapLimit, Integer, Stored, "UseCapLimit", Copied, 64, Number(58, 0))                                \
    X(CapLimit, Integer, Stored, "CapLimit", Copied, 66, Number(59, 1))                                      \
    X(ShowCounter, Integer, Stored, "ShowCounter", Copied, 68, Number(62, 0))                                \
    X(PDFOrientation, Long, Stored, "PDFOrientation", Copied, 56, Number(55, 0))                             \
    X(PDFShow, Long, Stored, "PDFShow", Copied, 57, Number(56, 0))                                           \
    X(SendWithClient, Integer, Stored, "SendWithClient", Copied, 80, Number(74, 1))                          \
    X(SendUseOutlook, Integer, Stored, "SendUseOutlook", Copied, 82, Number(76, 0))                          \
    X(SendWithSMTP, Integer, Stored, "SendWithSMTP", Copied, 81, Number(75, 0))                              \
    X(SMTPUser, String, Stored, "SMTPUser", Copied, 84, Text(78, ""))                                        \
    X(SMTPPass, String, Scrambled, "SMTPPass", Copied, 85, Text(79, ""))                                     \
    X(SMTPServer, String, Stored, "SMTPServer", Copied, 86, Text(80, ""))                                    \
    X(SMTPAuth, Integer, Stored, "SMTPAuth", Copied, 83, Number(77, 1))                                      \
    X(SMTPEMailName, String, Stored, "SMTPEMailName", Copied, 87, Text(81, ""))                              \
    X(SMTPRealName, String, Stored, "SMTPRealName", Copied, 88, Text(82, ""))                                \
    X(EMAILFilename, String, Memory, nullptr, NotCopied, 0, NotWritten)                                      \
    X(FTPUser, String, Stored, "FTPUser", Copied, 61, NotWritten)                                            \
    X(FTPPass, String, Scrambled, "FTPPass", Copied, 59, NotWritten)                                         \
    X(FTPFolder, String, Stored, "FTPFolder", Copied, 58, NotWritten)                                        \
    X(FTPServer, String, Stored, "FTPServer", Copied, 60, NotWritten)                                        \
    X(FTPShowWindow, Integer, Stored, "FTPShowWindow", Copied, 62, NotWritten)                               \
    X(PrinterName, String, Stored, "PrinterName", Copied, 69, Own(63))                                       \
    X(PrintPosition, Integer, Stored, "PrintPosition", Copied, 76, Number(70, 0))                            \
    X(PrintSize, Integer, Stored, "PrintSize", Copied, 77, Number(71, 99))                                   \
    X(PrintColorMode, Integer, Memory, nullptr, NotCopied, 0, NotWritten)                                    \
    X(PrintQuality, Integer, Stored, "PrintQuality", Copied, 74, Number(68, 3))                              \
    X(PrintOrientation, Integer, Stored, "PrinterOrientation", Copied, 75, Number(69, 0))                    \
    X(PrinterPaperBox, Integer, Stored, "PrinterPaperbox", Copied, 78, Number(72, 0, "PrinterPaperBox"))     \
    X(PrinterPaperType, Integer, Stored, "PrinterPaperType", Copied, 79, Number(73, 8))                      \
    X(PrintFileName, Integer, Memory, nullptr, NotCopied, 0, NotWritten)                                     \
    X(PrinterTop, Double, Stored, "PrinterTop", Copied, 72, Text(66, "0"))                                   \
    X(PrinterRight, Double, Stored, "PrinterRight", Copied, 71, Text(65, "0"))                               \
    X(PrinterBottom, Double, Stored, "PrinterBottom", Copied, 73, Text(67, "0"))                             \
    X(PrinterLeft, Double, Stored, "PrinterLeft", Copied, 70, Text(64, "0"))                                 \
    X(AddCaption, Integer, Stored, "AddCaption", Copied, 89, Number(83, 0))                                  \
    X(AddPCName, Integer, Stored, "AddPCName", Copied, 90, Number(84, 0))                                    \
    X(AddPCUser, Integer, Stored, "AddPCUser", Copied, 91, Number(85, 0))                                    \
    X(AddFileName, Integer, Stored, "AddFileName", Copied, 92, Number(86, 0))                                \
    X(AddTime, Integer, Stored, "AddTime", Copied, 93, Number(87, 0))                                        \
    X(AddDate, Integer, Stored, "AddDate", Copied, 94, Number(88, 0))                                        \
    X(ShowCaptionFrame, Integer, Stored, "ShowCaptionFrame", Copied, 95, Number(89, 0))

// Declared ahead because the two types need each other: clsMakro names MakroField in its base
// class, while MakroField holds pointers to members of clsMakro. The incomplete type is enough
// here, since the bodies in FieldAccess are instantiated only where they are used, and by then the
// row must be complete.
struct MakroField;

// A capture profile. A new object has every field empty (0, "", False).
class clsMakro : public FieldAccess<clsMakro, MakroField> {
public:
// Only the first two columns are used; the dots swallow the rest, so a file including this header
// needs no definition of Copied, Own and the other column words. The row for Quelle, with type
// Integer, becomes a record_types::Integer member, a 16-bit number. The empty braces set it to
// zero; without them the numbers and flags of a new local object would be indeterminate.
#define CLSMAKRO_MEMBER(name, type, ...) record_types::type name {};
    // The type column limits what a member can hold. CapBackColor has the first-run number
    // 16777215, which needs Long, because Integer ends at 32767.
    CLSMAKRO_FIELDS(CLSMAKRO_MEMBER)
#undef CLSMAKRO_MEMBER

    static std::span<const MakroField> Fields();
};

// What the first-run writer stores for a field.
struct FirstRunValue {
    // Own means that the value comes from the default profile, so the row carries only a position;
    // Fixed means that the row carries the value itself. Own(2) for MakroName gives Own with
    // position 2, and Text(8, "1") for ToFile gives Fixed with position 8 and the text 1. A reader
    // must look at the kind before using the value.
    enum class Kind { NotWritten, Own, Fixed };
    // The default makes an empty FirstRunValue mean that nothing is written, which is how the
    // list's NotWritten column is built.
    Kind kind = Kind::NotWritten;
    // Counted apart from savePosition: MakroName is write 2 here but write 21 for the savers. The
    // list uses 1 to 89 once each, and 0 stays for fields that are not written.
    int position = 0; // 1-based among the first-run writes
    // Keeps text and number apart, whatever the field's own type is. ToFile and CapMouse are both
    // Integer fields, yet the first has the text 1 and the second the 32-bit number 0. Converting
    // to the field's type before writing would lose that difference. For Own and NotWritten it
    // stays default-constructed and means nothing.
    platform::core::Variant value; // Fixed: the text or number as written
    // Null means that storedAs applies. FileFormat sets it to "Fileformat", which differs from the
    // savers' name only in case and so denotes the same value.
    const char* spelling = nullptr; // the writer's spelling of the value name, when it has its own
};

// One row of the field list.
struct MakroField {
    // Made from the member's identifier, so renaming a member also changes the name that Get and
    // Let accept. The lookup ignores case and returns the first match, so two names must differ in
    // more than case or the later row could not be reached.
    std::string_view name;
    // The pointer's type selects the variant's alternative, and the alternative's index is read as
    // a FieldType. The order of the alternatives and that of the enumerators must therefore change
    // together.
    FieldMember<clsMakro> member;
    // Both password fields, SMTPPass and FTPPass, are Scrambled, and ShowTray is the one WriteOnly
    // row. Changing a row between Stored and Scrambled changes how values already in the registry
    // are interpreted.
    Storage storage;
    // Independent of the member's name: Description is stored as "MakroDescription" and Intervall
    // as "Interval". A member can be renamed without touching stored profiles, but a changed text
    // here no longer finds the values saved under the old one.
    const char* storedAs; // nullptr for a field held in memory only
    // In the list this is false for the memory-only fields and for ShowTray, and true for the
    // others, so it currently agrees with loaded(). It is still a column of its own and has to be
    // set for each new row.
    bool copied; // SelectMakro copies it into the current profile
    // The list uses 1 to 95 once each, in a different order from the rows: Description is the
    // fifth row but the first write. A new stored field needs a number of its own, since a shared
    // one would leave the order of the two writes open.
    int savePosition; // 1-based among the savers' writes; 0 when not stored
    // Not implied by storage. FTPUser is Stored but has nothing written on the first run, while
    // ShowTray is never loaded and still gets the text 0 at position 39.
    FirstRunValue firstRun;

    // Derived from the member pointer, so it cannot disagree with the real member. CapBackColor is
    // an int32_t, which is alternative 1 and therefore FieldType::Long.
    FieldType type() const { return fieldType(member); }
    // Also true for WriteOnly, so it answers whether a field is saved and not whether it comes
    // back. When it is false, storedAs is null and must not be used as a string.
    bool stored() const { return storage != Storage::Memory; }
    // Narrower than stored(): ShowTray is saved, but this is false for it, so a value found in the
    // registry is not meant to reach the field.
    bool loaded() const { return storage == Storage::Stored || storage == Storage::Scrambled; }
    // Fields without a first-run write give 0, which would sort ahead of the real position 1, so
    // they have to be left out before ordering by this number.
    int firstRunPosition() const { return firstRun.position; }
    // Gives "Fileformat" for FileFormat, which has a spelling of its own, and "ToFile" for ToFile,
    // which falls back to storedAs. The name alone does not mean that a write takes place: FTPUser
    // returns its stored name although its position is 0. For a memory-only field both pointers
    // are null, and so is the result.
    const char* firstRunName() const { return firstRun.spelling ? firstRun.spelling : storedAs; }
};
