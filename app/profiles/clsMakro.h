#pragma once

#include "app/profiles/RecordField.h"

#include <span>
#include <string_view>

// The one list of a capture profile's fields, in field order. Columns:
//   field and member name, type, how it is stored, stored value name (the savers' spelling),
//   whether selecting a profile copies it, and what the first-run writer stores for it:
//     Own          the default profile's own value, written as the savers write it
//     Text(t)      the text t; Number(n) the 32-bit number n (the spelling of the value name
//                  follows when the first-run writer spells it differently)
//     NotWritten   nothing
// Value names compare without regard to case, so "PrinterPaperbox" is the value the loader
// knows as "PrinterPaperBox".
#define CLSMAKRO_FIELDS(X)                                                                                   \
    X(MakroName, String, Stored, "MakroName", Copied, Own)                                                   \
    X(GroupIndex, String, Stored, "GroupIndex", Copied, Own)                                                 \
    X(GroupName, String, Stored, "GroupName", Copied, Own)                                                   \
    X(Index, String, Stored, "Index", Copied, Own)                                                           \
    X(Description, String, Stored, "MakroDescription", Copied, Own)                                          \
    X(IsChanged, Boolean, Memory, nullptr, NotCopied, NotWritten)                                            \
    X(UniIndex, Long, Stored, "UniIndex", Copied, Own)                                                       \
    X(Quelle, Integer, Stored, "Quelle", Copied, Own)                                                        \
    X(ToFile, Integer, Stored, "ToFile", Copied, Text("1"))                                                  \
    X(ToPrinter, Integer, Stored, "ToPrinter", Copied, Text("0"))                                            \
    X(ToPDF, Integer, Stored, "ToPDF", Copied, Text("0"))                                                    \
    X(ToFTP, Integer, Stored, "ToFTP", Copied, Text("0"))                                                    \
    X(ToEmail, Integer, Stored, "ToEMAIL", Copied, Text("0"))                                                \
    X(ToExcel, Integer, Stored, "ToExcel", Copied, Text("0"))                                                \
    X(ToWord, Integer, Stored, "ToWord", Copied, Text("0"))                                                  \
    X(ToPowerpoint, Integer, Stored, "ToPower", Copied, Text("0"))                                           \
    X(ToMindmanager, Integer, Stored, "ToMind", Copied, Text("0"))                                           \
    X(ToAnwendung, Integer, Stored, "ToApplication", Copied, Text("0"))                                      \
    X(ApplicationPath, String, Stored, "ApplicationPath", Copied, NotWritten)                                \
    X(ToEditor, Integer, Stored, "ToEditor", Copied, Text("0"))                                              \
    X(ToClipboard, Integer, Stored, "ToClipboard", Copied, Text("0"))                                        \
    X(FileFormat, Integer, Stored, "FileFormat", Copied, Text("0", "Fileformat"))                            \
    X(FileQuality, Integer, Stored, "FileQuality", Copied, Text("100"))                                      \
    X(FileGifOption1, Integer, Stored, "GifOption1", Copied, Text("0"))                                      \
    X(FileGifOption2, Integer, Stored, "GifOption2", Copied, Text("0"))                                      \
    X(Filename, String, Stored, "FileName", Copied, Text("Screenshot", "Filename"))                          \
    X(Folder, String, Stored, "Folder", Copied, Own)                                                         \
    X(FileNameWithDate, Integer, Stored, "FileNameWithDate", Copied, Text("1"))                              \
    X(FileNameWithNumber, Integer, Stored, "FileNameWithNumber", Copied, Text("0"))                          \
    X(FileNameNumber, Long, Stored, "FileNameNumber", Copied, Number(1))                                     \
    X(FileNameWithZeros, Integer, Stored, "FileNameWithZeros", Copied, Text("0"))                            \
    X(FileNameZerosCount, Integer, Stored, "FileZerosCount", Copied, Text("0"))                              \
    X(ShowSave, Integer, Memory, nullptr, NotCopied, NotWritten)                                             \
    X(OpenExplorer, Integer, Memory, nullptr, NotCopied, NotWritten)                                         \
    X(CapMouse, Integer, Stored, "CapMouse", Copied, Number(0))                                              \
    X(ShowLupe, Integer, Stored, "ShowLupe", Copied, Text("1"))                                              \
    X(ShowTray, Integer, WriteOnly, "ShowTray", NotCopied, Text("0"))                                        \
    X(CapBackColor, Long, Stored, "CapBackColor", Copied, Number(16777215))                                  \
    X(HideWindow, Long, Stored, "HideWindow", Copied, Number(0))                                             \
    X(ShowWindow, Long, Stored, "ShowWindow", Copied, Number(0))                                             \
    X(DropShadow, Integer, Stored, "DropShadow", Copied, Text("0"))                                          \
    X(DropShadowLeft, Integer, Stored, "DropShadowLeft", Copied, Number(1))                                  \
    X(DropShadowTop, Integer, Stored, "DropShadowTop", Copied, Number(1))                                    \
    X(DropShadowOpacity, Integer, Stored, "DropShadowOpacity", Copied, Number(127))                          \
    X(DropShadowSize, Integer, Stored, "DropShadowSize", Copied, Number(3))                                  \
    X(DropShadowColor, Long, Stored, "DropShadowColor", Copied, Number(0))                                   \
    X(EffectType, Integer, Stored, "EffectType", Copied, Number(1))                                          \
    X(EffectTop, Integer, Stored, "EffectTop", Copied, Number(0))                                            \
    X(EffectRight, Integer, Stored, "EffectRight", Copied, Number(1))                                        \
    X(EffectBottom, Integer, Stored, "EffectBottom", Copied, Number(1))                                      \
    X(EffectLeft, Integer, Stored, "EffectLeft", Copied, Number(0))                                          \
    X(EffectIntensity, Integer, Stored, "EffectIntensity", Copied, Number(3))                                \
    X(EffectInUse, Integer, Stored, "EffectInUse", Copied, Number(0))                                        \
    X(GrayScale, Integer, Stored, "Grayscale", Copied, Number(0))                                            \
    X(HotKeyAlt, Integer, Stored, "HotKeyAlt", Copied, Text("0"))                                            \
    X(HotKeyCtrl, Integer, Stored, "HotKeyCtrl", Copied, Text("1"))                                          \
    X(HotKeyShift, Integer, Stored, "HotKeyShift", Copied, Text("0"))                                        \
    X(HotKeyKey, String, Stored, "HotKeyKey", Copied, Own)                                                   \
    X(HKI, Long, Memory, nullptr, NotCopied, NotWritten)                                                     \
    X(CapDelay, Integer, Stored, "CapDelay", Copied, Number(0))                                              \
    X(UseAutoCap, Integer, Stored, "UseAutoCap", Copied, Number(0))                                          \
    X(Intervall, Integer, Stored, "Interval", Copied, Number(5))                                             \
    X(StopKey, String, Memory, nullptr, NotCopied, NotWritten)                                               \
    X(UseCapLimit, Integer, Stored, "UseCapLimit", Copied, Number(0))                                        \
    X(CapLimit, Integer, Stored, "CapLimit", Copied, Number(1))                                              \
    X(ShowCounter, Integer, Stored, "ShowCounter", Copied, Number(0))                                        \
    X(PDFOrientation, Long, Stored, "PDFOrientation", Copied, Number(0))                                     \
    X(PDFShow, Long, Stored, "PDFShow", Copied, Number(0))                                                   \
    X(SendWithClient, Integer, Stored, "SendWithClient", Copied, Number(1))                                  \
    X(SendUseOutlook, Integer, Stored, "SendUseOutlook", Copied, Number(0))                                  \
    X(SendWithSMTP, Integer, Stored, "SendWithSMTP", Copied, Number(0))                                      \
    X(SMTPUser, String, Stored, "SMTPUser", Copied, Text(""))                                                \
    X(SMTPPass, String, Scrambled, "SMTPPass", Copied, Text(""))                                             \
    X(SMTPServer, String, Stored, "SMTPServer", Copied, Text(""))                                            \
    X(SMTPAuth, Integer, Stored, "SMTPAuth", Copied, Number(1))                                              \
    X(SMTPEMailName, String, Stored, "SMTPEMailName", Copied, Text(""))                                      \
    X(SMTPRealName, String, Stored, "SMTPRealName", Copied, Text(""))                                        \
    X(EMAILFilename, String, Memory, nullptr, NotCopied, NotWritten)                                         \
    X(FTPUser, String, Stored, "FTPUser", Copied, NotWritten)                                                \
    X(FTPPass, String, Scrambled, "FTPPass", Copied, NotWritten)                                             \
    X(FTPFolder, String, Stored, "FTPFolder", Copied, NotWritten)                                            \
    X(FTPServer, String, Stored, "FTPServer", Copied, NotWritten)                                            \
    X(FTPShowWindow, Integer, Stored, "FTPShowWindow", Copied, NotWritten)                                   \
    X(PrinterName, String, Stored, "PrinterName", Copied, Own)                                               \
    X(PrintPosition, Integer, Stored, "PrintPosition", Copied, Number(0))                                    \
    X(PrintSize, Integer, Stored, "PrintSize", Copied, Number(99))                                           \
    X(PrintColorMode, Integer, Memory, nullptr, NotCopied, NotWritten)                                       \
    X(PrintQuality, Integer, Stored, "PrintQuality", Copied, Number(3))                                      \
    X(PrintOrientation, Integer, Stored, "PrinterOrientation", Copied, Number(0))                            \
    X(PrinterPaperBox, Integer, Stored, "PrinterPaperbox", Copied, Number(0, "PrinterPaperBox"))             \
    X(PrinterPaperType, Integer, Stored, "PrinterPaperType", Copied, Number(8))                              \
    X(PrintFileName, Integer, Memory, nullptr, NotCopied, NotWritten)                                        \
    X(PrinterTop, Double, Stored, "PrinterTop", Copied, Text("0"))                                           \
    X(PrinterRight, Double, Stored, "PrinterRight", Copied, Text("0"))                                       \
    X(PrinterBottom, Double, Stored, "PrinterBottom", Copied, Text("0"))                                     \
    X(PrinterLeft, Double, Stored, "PrinterLeft", Copied, Text("0"))                                         \
    X(AddCaption, Integer, Stored, "AddCaption", Copied, Number(0))                                          \
    X(AddPCName, Integer, Stored, "AddPCName", Copied, Number(0))                                            \
    X(AddPCUser, Integer, Stored, "AddPCUser", Copied, Number(0))                                            \
    X(AddFileName, Integer, Stored, "AddFileName", Copied, Number(0))                                        \
    X(AddTime, Integer, Stored, "AddTime", Copied, Number(0))                                                \
    X(AddDate, Integer, Stored, "AddDate", Copied, Number(0))                                                \
    X(ShowCaptionFrame, Integer, Stored, "ShowCaptionFrame", Copied, Number(0))

struct MakroField;

// A capture profile. A new object has every field empty (0, "", False).
class clsMakro : public FieldAccess<clsMakro, MakroField> {
public:
#define CLSMAKRO_MEMBER(name, type, ...) record_types::type name {};
    CLSMAKRO_FIELDS(CLSMAKRO_MEMBER)
#undef CLSMAKRO_MEMBER

    static std::span<const MakroField> Fields();
};

// What the first-run writer stores for a field.
struct FirstRunValue {
    enum class Kind { NotWritten, Own, Fixed };
    Kind kind = Kind::NotWritten;
    platform::core::Variant value; // Fixed: the text or number as written
    const char* spelling = nullptr; // the writer's spelling of the value name, when it has its own
};

// One row of the field list.
struct MakroField {
    std::string_view name;
    FieldMember<clsMakro> member;
    Storage storage;
    const char* storedAs; // nullptr for a field held in memory only
    bool copied; // SelectMakro copies it into the current profile
    FirstRunValue firstRun;

    FieldType type() const { return fieldType(member); }
    bool stored() const { return storage != Storage::Memory; }
    bool loaded() const { return storage == Storage::Stored || storage == Storage::Scrambled; }
    const char* firstRunName() const { return firstRun.spelling ? firstRun.spelling : storedAs; }
};
