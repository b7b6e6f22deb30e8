/*
 * Checks the profile record in memory, from the table that describes its fields to the functions
 * that read and copy it. The table tests pin which fields are stored, loaded, copied, scrambled or
 * written on a first run, and under which names and positions. The later tests cover access by
 * name, new identities, and the texts and icons made from a profile. The last one puts records
 * into a MakroState and follows the current record through selections by Index. Collection
 * positions count from 1 throughout.
 */
#include "app/profiles/ModGuid.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

using platform::core::Variant;
using platform::core::VbError;

namespace {

// Takes a plain function pointer, so a lambda passed here must capture nothing. The set sorts the
// names, which keeps the comparisons independent of the order of the table.
std::set<std::string> namesWhere(bool (*keep)(const MakroField&))
{
    std::set<std::string> names;
    for (const MakroField& field : clsMakro::Fields())
        if (keep(field))
            names.insert(std::string(field.name));
    return names;
}

// Everything but Index keeps the defaults of a new record, so a test sets only the fields it is
// about.
std::shared_ptr<clsMakro> profile(const std::string& index)
{
    auto m = std::make_shared<clsMakro>();
    m->Index = index;
    return m;
}

} // namespace

TEST(MakroRecord, FieldTableHasTheShapeOfTheRecord)
{
    const auto fields = clsMakro::Fields();
    ASSERT_EQ(fields.size(), 103u);
    EXPECT_EQ(fields.front().name, "MakroName");
    EXPECT_EQ(fields.back().name, "ShowCaptionFrame");

    EXPECT_EQ(namesWhere([](const MakroField& f) { return !f.stored(); }),
        (std::set<std::string> { "IsChanged", "ShowSave", "OpenExplorer", "HKI", "StopKey", "EMAILFilename",
            "PrintColorMode", "PrintFileName" }));
    EXPECT_EQ(namesWhere([](const MakroField& f) { return f.stored() && !f.loaded(); }),
        (std::set<std::string> { "ShowTray" }));
    EXPECT_EQ(namesWhere([](const MakroField& f) { return f.stored() && !f.copied; }),
        (std::set<std::string> { "ShowTray" }));
    EXPECT_EQ(namesWhere([](const MakroField& f) { return f.storage == Storage::Scrambled; }),
        (std::set<std::string> { "SMTPPass", "FTPPass" }));

    // Stored under another name than the member's (the case alone differs for
    // Filename, GrayScale and PrinterPaperBox).
    std::set<std::string> renamed;
    for (const MakroField& f : fields)
        if (f.stored() && f.storedAs != f.name)
            renamed.insert(std::string(f.name) + "=" + f.storedAs);
    // Left of each equals sign stands the member, right of it the name of the registry value. A
    // rename on either side breaks the match with values already stored.
    EXPECT_EQ(renamed,
        (std::set<std::string> { "Description=MakroDescription", "ToEmail=ToEMAIL", "ToPowerpoint=ToPower",
            "ToMindmanager=ToMind", "ToAnwendung=ToApplication", "FileGifOption1=GifOption1",
            "FileGifOption2=GifOption2", "Filename=FileName", "FileNameZerosCount=FileZerosCount",
            "GrayScale=Grayscale", "Intervall=Interval", "PrintOrientation=PrinterOrientation",
            "PrinterPaperBox=PrinterPaperbox" }));

    const auto firstRun
        = namesWhere([](const MakroField& f) { return f.firstRun.kind != FirstRunValue::Kind::NotWritten; });
    EXPECT_EQ(firstRun.size(), 89u);
    // Of the 95 stored fields 89 get a first-run value, and these are the 6 left over.
    for (const char* notWritten :
        { "ApplicationPath", "FTPUser", "FTPPass", "FTPFolder", "FTPServer", "FTPShowWindow" })
        EXPECT_FALSE(firstRun.contains(notWritten)) << notWritten;
    // The rule runs one way only: an unstored field must have no first-run value, but a stored one
    // may lack it, as the six names above do.
    for (const MakroField& f : fields)
        EXPECT_TRUE(f.stored() || f.firstRun.kind == FirstRunValue::Kind::NotWritten) << f.name;

    // The write positions number the savers' 95 and the first-run writer's 89 values once each.
    std::set<int> savePositions, firstRunPositions;
    for (const MakroField& f : fields) {
        if (f.stored())
            savePositions.insert(f.savePosition);
        if (f.firstRun.kind != FirstRunValue::Kind::NotWritten)
            firstRunPositions.insert(f.firstRun.position);
    }
    // A size of 95 with a lowest position of 1 and a highest of 95 proves that there is no gap and
    // no duplicate. Two fields sharing position 7 would leave at most 94 entries.
    EXPECT_EQ(savePositions.size(), 95u);
    EXPECT_EQ(*savePositions.begin(), 1);
    EXPECT_EQ(*savePositions.rbegin(), 95);
    EXPECT_EQ(firstRunPositions.size(), 89u);
    EXPECT_EQ(*firstRunPositions.begin(), 1);
    EXPECT_EQ(*firstRunPositions.rbegin(), 89);
}

TEST(MakroRecord, AccessByNameConvertsLikeTheRunTime)
{
    clsMakro m;
    EXPECT_EQ(m.Get("quelle"), Variant(int16_t(0))) << "a new record is empty, names ignore case";
    m.Let("Quelle", "7");
    EXPECT_EQ(m.Quelle, 7);
    m.Let("PrinterTop", "2,5");
    EXPECT_EQ(m.PrinterTop, 2.5) << "German decimal comma";
    m.Let("CapDelay", 2.5);
    // The same rule would turn 3.5 into 4, so a plain cast or rounding up would not do.
    EXPECT_EQ(m.CapDelay, 2) << "halves go to even";
    m.Let("MakroName", int32_t(12));
    EXPECT_EQ(m.Get("MakroName"), Variant("12"));

    // Quelle is a 16-bit field that ends at 32767, and a byte array has no conversion to text.
    // Both calls must throw before they assign, which the two checks below confirm against the
    // earlier values.
    EXPECT_THROW(m.Let("Quelle", int32_t(70000)), VbError);
    EXPECT_THROW(m.Let("MakroName", platform::core::ByteArray { 65 }), VbError);
    EXPECT_EQ(m.Quelle, 7) << "a failed conversion keeps the field";
    EXPECT_EQ(m.MakroName, "12");
    // An unknown name raises run-time error 438 instead of returning an empty value. FAIL is
    // reached only when Get returns normally.
    try {
        m.Get("NoSuchField");
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 438);
    }

    // Groups have the same access by name: case is ignored, text converts to the number, and an
    // unset text field reads as empty text.
    clsGroup g;
    g.Let("count", "5");
    EXPECT_EQ(g.Count, 5);
    EXPECT_EQ(g.Get("GroupGuid"), Variant(""));
}

TEST(MakroIdentities, GuidTextHasTheRegistryForm)
{
    const std::string a = ModGuid::NewGuid(), b = ModGuid::NewGuid();
    // 32 hex digits, 4 hyphens and 2 braces make 38. The test stops here on another length,
    // because the checks below index into the text.
    ASSERT_EQ(a.size(), 38u);
    EXPECT_EQ(a.front(), '{');
    EXPECT_EQ(a.back(), '}');
    // The positions count from 1. After the brace and eight digits the first hyphen is character
    // 10, which is a[9].
    for (size_t pos : { 10, 15, 20, 25 })
        EXPECT_EQ(a[pos - 1], '-') << pos;
    EXPECT_TRUE(
        std::none_of(a.begin(), a.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }));
    EXPECT_NE(a, b);
}

TEST(MakroIdentities, UniIndexIsDrawnInRangeAndAvoidsTakenIdentities)
{
    std::set<int32_t> drawn;
    for (int i = 0; i < 10; ++i)
        drawn.insert(ModGuid::NewUniIndex());
    // One repeat among the ten is allowed, since independent draws from 65535 values can coincide
    // by chance. A generator that restarts at each call would leave far fewer than 9.
    EXPECT_GE(drawn.size(), 9u) << "ten calls in a row draw independently";
    for (int i = 0; i < 2000; ++i) {
        const int32_t id = ModGuid::NewUniIndex();
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 65535);
    }

    // Only 17 identities free: every draw must still land on one of them.
    const auto taken = [](int32_t id) { return id % 4096 != 0 && id != 65535; };
    // The predicate answers true for an identity in use. A multiple of 4096 such as 8192 counts as
    // free, and so does 65535, the top of the range.
    for (int i = 0; i < 20; ++i) {
        const int32_t id = ModGuid::NewUniIndex(taken);
        EXPECT_FALSE(taken(id)) << id;
    }
}

TEST(MakroDisplay, HotKeyTextAndTargetIcon)
{
    struct Case {
        const char* name;
        int16_t alt, shift, ctrl;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        { "Ctrl with a digit", 0, 0, 1, "1", "Ctrl+1" },
        { "all modifiers in the order Alt, Shift, Ctrl", 1, 1, 1, "1", "Alt+Shift+Ctrl+1" },
        { "no modifier and no key", 0, 0, 0, "", "" },
        { "a flag of -1 is not set", 0, 0, -1, "F5", "F5" },
    };
    MakroState state;
    // All cases share one list. Each adds its profile at the end and asks for position Count, so
    // the first case reads position 1 and the fourth position 4.
    for (const Case& c : cases) {
        auto m = profile("x");
        m->HotKeyAlt = c.alt;
        m->HotKeyShift = c.shift;
        m->HotKeyCtrl = c.ctrl;
        m->HotKeyKey = c.key;
        state.MakroCollection.Add(m);
        EXPECT_EQ(ModMakros::MakroHotKeyText(state, int16_t(state.MakroCollection.Count())), c.expected)
            << c.name;
    }

    // A second state starts the positions at 1 again, in the order of the list in the loop below.
    MakroState targets;
    auto editorOnly = profile("e");
    editorOnly->ToEditor = 1;
    auto fileAndPrinter = profile("f");
    fileAndPrinter->ToFile = fileAndPrinter->ToPrinter = 1;
    auto fileAndClipboard = profile("c");
    fileAndClipboard->ToFile = fileAndClipboard->ToClipboard = 1;
    for (const auto& m : { editorOnly, fileAndPrinter, fileAndClipboard })
        targets.MakroCollection.Add(m);
    // Position 2 has file and printer set and gives the printer's code, because a later flag
    // replaces an earlier one. Position 4 lies past the three items and raises an error.
    EXPECT_EQ(ModMakros::MakroTargetIcon(targets, 1), 0) << "the editor has no code";
    EXPECT_EQ(ModMakros::MakroTargetIcon(targets, 2), 2) << "the last flag set wins";
    EXPECT_EQ(ModMakros::MakroTargetIcon(targets, 3), 12) << "the clipboard is 12";
    EXPECT_THROW(ModMakros::MakroTargetIcon(targets, 4), VbError);
}

TEST(MakroSelection, CopiesTheStoredFieldsOfTheLastMatch)
{
    MakroState state;
    auto a = profile("{A}");
    a->MakroName = "first A";
    a->SMTPPass = "secret";
    a->ShowTray = 1;
    auto b = profile("{B}");
    b->MakroName = "B";
    auto a2 = profile("{A}");
    a2->MakroName = "second A";
    for (const auto& m : { a, b, a2 })
        state.MakroCollection.Add(m);

    // The reference is taken once and read after every selection. That holds only while
    // SelectMakro copies into this record and does not put another one in its place.
    clsMakro& current = *state.CurrentMakro;
    // These three fields are not stored, so a selection must leave them as they are set here.
    current.IsChanged = true;
    current.ShowSave = 1;
    current.PrintColorMode = 2;
    ModMakros::SelectMakro(state, "{A}");
    // {A} stands at positions 1 and 3. The empty password of the third item must also replace the
    // "secret" of the first, or the current profile would mix two records.
    EXPECT_EQ(current.MakroName, "second A") << "the walk goes on past the first match";
    EXPECT_EQ(current.SMTPPass, "") << "every copied field comes from the match";
    EXPECT_TRUE(current.IsChanged);
    EXPECT_EQ(current.ShowSave, 1);
    EXPECT_EQ(current.PrintColorMode, 2);
    EXPECT_EQ(current.ShowTray, 0);

    // Neither "{b}" nor the empty text equals an Index in the list, and a selection without a
    // match changes nothing.
    ModMakros::SelectMakro(state, "{b}");
    EXPECT_EQ(current.MakroName, "second A") << "letter case matters";
    ModMakros::SelectMakro(state, "");
    EXPECT_EQ(current.MakroName, "second A");
    ModMakros::SelectMakro(state, "{B}");
    EXPECT_EQ(current.MakroName, "B");

    // Set beforehand to show that clearing the targets spares the editor flag. The other flags go
    // by their member names, not by the names they are stored under.
    current.ToEditor = 1;
    for (const char* flag : { "ToFile", "ToPrinter", "ToPDF", "ToFTP", "ToEmail", "ToExcel", "ToWord",
             "ToPowerpoint", "ToMindmanager", "ToAnwendung", "ToClipboard" })
        current.Let(flag, int16_t(1));
    ModMakros::ClearMakroTargets(state);
    for (const char* flag : { "ToFile", "ToPrinter", "ToPDF", "ToFTP", "ToEmail", "ToExcel", "ToWord",
             "ToPowerpoint", "ToMindmanager", "ToAnwendung", "ToClipboard" })
        EXPECT_EQ(current.Get(flag), Variant(int16_t(0))) << flag;
    EXPECT_EQ(current.ToEditor, 1);
}
