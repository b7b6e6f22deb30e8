/*
 * Checks the editor's ribbon after the main window has loaded, mostly on its model and without
 * showing it. One test turns the whole bar into lines of text, with dump walking tabs and groups
 * and line describing each control, and compares them with the full expected layout. Others look
 * controls up by id and check list entries, the clip art and shape stores, the context menu, the
 * keys and the icons. Expected captions come mostly from lang, as the ribbon's do, with some fixed
 * German texts. The last test shows the window and saves a picture of the ribbon.
 */
#include "CaptureRunFixture.h"

#include "app/foundation/ModLanguage.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <map>
#include <sstream>

using namespace platform::ribbon;

namespace {

// A line of the model dump: id, type, caption, tooltip and the settings
// that were given.
std::string line(const RibbonControl& c)
{
    std::ostringstream s;
    s << c.Id() << " t" << c.Type() << " '" << c.Caption() << "'";
    // From here on a setting is written only if it is not empty, zero or false. An expected row
    // therefore also states what is absent: a control that gains a width it should not have gets
    // an extra " w" part and no longer matches.
    if (!c.ToolTipText().empty())
        s << " tip '" << c.ToolTipText() << "'";
    if (!c.DescriptionText().empty())
        s << " desc '" << c.DescriptionText() << "'";
    if (c.Style())
        s << " style " << c.Style();
    if (c.Width())
        s << " w" << c.Width();
    if (c.Height())
        s << " h" << c.Height();
    if (c.BeginGroup())
        s << " |";
    if (c.ShowSpinButtons())
        s << " spin";
    // Only controls with a drop-down have this bar, for others it is null. Its entries are written
    // with id, type and caption alone, one level deep.
    if (c.DropDownBar()) {
        s << " [" << c.DropDownBar()->Title() << ":";
        for (const auto& inner : *c.DropDownBar())
            s << " " << inner->Id() << "/t" << inner->Type() << "'" << inner->Caption() << "'";
        s << "]";
    }
    return s.str();
}

std::vector<std::string> dump(const RibbonBar& bar)
{
    std::vector<std::string> out;
    for (const auto& tab : bar) {
        // Hidden and selected are written as words after the caption, so the usual tab, visible
        // and not selected, has no addition. Groups are indented by one space and controls by two,
        // which keeps the nesting visible in a flat list.
        out.push_back("tab '" + tab->Caption() + "'" + (tab->Visible() ? "" : " hidden")
            + (tab->Selected() ? " selected" : ""));
        for (const auto& group : *tab) {
            out.push_back(" group " + std::to_string(group->Id()) + " '" + group->Caption() + "'");
            for (const auto& control : group->Controls())
                out.push_back("  " + line(*control));
        }
    }
    return out;
}

class EditorRibbon : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the bar
        // without checking it again.
        ASSERT_NE(main.EditRibbonBar, nullptr);
    }
    RibbonControl& control(int32_t id) const
    {
        RibbonControl* c = main.EditRibbonBar->Find(id);
        // ASSERT cannot be used in a function that returns a value, so a missing id is reported
        // this way. Callers must ask for ids that are on the bar.
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
};

} // namespace

TEST_F(EditorRibbon, TheTabsGroupsAndControlsStandAsTheLayoutGivesThem)
{
    const auto t = [](int32_t n) { return lang(n); };
    // Builds the drop-down part for the colour controls: a palette of type 102 with the control's
    // own id, then the entry for further colours. For "Linienfarbe", 6017 and 8010 it gives "
    // [Linienfarbe: 6017/t102'' 8010/t1'" followed by text 221 and the closing marks.
    const auto bar
        = [&](const std::string& name, int32_t id, int32_t moreId = 0, const std::string& more = {}) {
              std::string s = " [" + name + ": " + std::to_string(id) + "/t102''";
              s += " " + std::to_string(moreId) + "/t1'" + t(221) + "'";
              // Only the background colour has a third entry, which takes over the capture's
              // background.
              if (!more.empty())
                  s += " 8015/t1'" + more + "'";
              return s + "]";
          };
    // The rows have to match in order as well as in content. Ids are not unique across the bar:
    // group 333 stands on three tabs, and the fill colours 6019 and 6020 appear both on their own
    // tab and on the hidden text tab.
    const std::vector<std::string> want = {
        "tab '&" + t(240) + "'",
        " group 8008 '&" + t(240) + "'",
        "  6048 t1 '" + t(209) + "' tip '" + t(209) + "'",
        "  6040 t1 '" + t(210) + "' tip '" + t(211) + "'",
        "  6042 t1 '" + t(183) + "' tip 'Projekt drucken'",
        "  7012 t1 '" + t(608) + "' tip '" + t(608) + "'",
        "tab '&" + t(241) + "'",
        " group 8002 '&" + t(241) + "'",
        "  6044 t1 '" + t(212) + "' tip '" + t(212) + "'",
        "  6045 t1 '" + t(213) + "' tip '" + t(213) + "'",
        "  6043 t1 '" + t(214) + "' tip '" + t(214) + "'",
        " group 8003 '&" + t(215) + "'",
        "  6013 t1 '' tip '" + t(216) + "' style 3 w32 h32",
        "  6014 t1 '' tip '" + t(217) + "' style 3 w32 h32",
        "  6015 t1 '' tip '" + t(218) + "' style 3 w32 h32",
        "  6016 t1 '' tip '" + t(219) + "' style 3 w32 h32",
        "  6051 t1 '' tip '" + t(408) + "' style 3 w32 h32",
        "  6052 t1 '' tip '" + t(409) + "' style 3 w32 h32",
        "  6053 t1 '' tip '" + t(410) + "' style 3 w32 h32",
        " group 333 '&" + t(230) + "'",
        "  6024 t9 '" + t(231) + "'",
        "  6012 t1 '" + t(232) + "' tip '" + t(233) + "' style 3 w96 h32",
        " group 337 '&" + t(615) + "'",
        "  6058 t5 '" + t(617) + "'",
        "  6057 t5 '" + t(618) + "'",
        "  6059 t101 'Hintergrundfarbe' tip 'Hintergrundfarbe' style 2"
            + bar("Hintergrundfarbe", 6059, 8014, "Hintergrund von Aufnahme verwenden"),
        "tab '&" + t(242) + "' selected",
        " group 333 '&" + t(245) + "'",
        "  334 t10 '' h60",
        "  336 t10 '" + t(401) + "' w235 [Styles: 336/t10'" + t(401) + "']",
        " group 8007 '&" + t(222) + "'",
        "  6017 t101 '" + t(220) + "' tip '" + t(220) + "' style 2" + bar("Linienfarbe", 6017, 8010),
        "  6026 t5 '" + t(222) + ": ' w65",
        "  6054 t5 'Style: ' w145",
        "tab '&" + t(243) + "'",
        " group 8004 '&" + t(223) + "'",
        "  6021 t103 '" + t(224) + "' tip '" + t(224) + "' w80 |",
        "  6019 t101 '" + t(225) + "' tip '" + t(226) + "' style 2" + bar("Füllfarbe 1", 6019, 8011),
        "  6020 t101 '" + t(227) + "' tip '" + t(228) + "' style 2" + bar("Füllfarbe 2", 6020, 8012),
        "  6022 t103 '" + t(229) + "' tip '" + t(229) + "' desc '" + t(229) + "' w80",
        "  6023 t9 '" + t(229) + "'",
        " group 333 '&" + t(234) + "'",
        "  6030 t6 'X:' w60",
        "  6031 t6 'Y:' w60",
        "  6039 t6 '" + t(235) + ":' w70",
        "  6032 t6 '" + t(236) + ":' w70",
        "  6033 t6 '" + t(237) + ":' w70",
        " group 335 '&" + t(238) + "'",
        "  6049 t9 '" + t(238) + "'",
        "  6055 t6 'X:' w65 spin",
        "  6056 t6 'Y:' w65 spin",
        "  6050 t101 '" + t(239) + "' tip '" + t(239) + "' style 2" + bar("Schattenfarbe", 6050, 8013),
        "tab '&Text' hidden",
        " group 8006 '&" + t(248) + "'",
        "  6019 t101 '" + t(225) + "' tip '" + t(226) + "' style 2" + bar("Füllfarbe 1", 6019, 8011),
        "  6020 t101 '" + t(227) + "' tip '" + t(228) + "' style 2" + bar("Füllfarbe 2", 6020, 8012),
        "  6035 t9 '" + t(246) + "' w64 h32",
        "  6036 t9 '" + t(247) + "' w64 h32",
        "  6029 t5 '" + t(249) + ":' w200",
        "  6034 t5 '" + t(250) + ": ' w75",
        "tab '&" + t(244) + "'",
        " group 8009 '&" + t(244) + "'",
        "  7004 t1 '" + t(204) + "' tip '" + t(204) + "'",
        "  7005 t1 '" + t(205) + "' tip '" + t(205) + "'",
        "  7006 t1 '" + t(206) + "' tip '" + t(206) + "'",
        "  7007 t1 '" + t(207) + "' tip '" + t(207) + "'",
        "  7011 t1 '" + t(208) + "' tip '" + t(208) + "'",
        "  7008 t1 '" + t(596) + "' tip '" + t(596) + "'",
    };
    EXPECT_EQ(dump(*main.EditRibbonBar), want);
    EXPECT_EQ(main.EditRibbonBar->Name(), "RibbonEdit");
    // The dump shows which caption is selected, this shows that the bar and the window's TabDraw
    // mean the same tab object.
    EXPECT_EQ(main.EditRibbonBar->SelectedTab(), main.TabDraw);
    // The text after the check is evaluated only when it fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(EditorRibbon, TheListsHoldTheirEntriesAtTheirPositions)
{
    struct Case {
        int32_t id;
        int32_t count;
        int32_t position; // of the entry checked
        std::string text;
    };
    // First and last entries are checked because the lists begin differently. Canvas sizes and
    // line widths start at position 1, so position and value agree, as with 2345. Line styles and
    // font sizes start at 0, which puts the last of 33 sizes, "72", at position 32.
    const Case cases[] = {
        { 6058, 4000, 1, "1" },
        { 6058, 4000, 4000, "4000" },
        { 6057, 4000, 2345, "2345" },
        { 6026, 16, 16, "16" },
        { 6054, 5, 0, lang(402) },
        { 6054, 5, 4, lang(406) },
        { 6034, 33, 32, "72" },
        { 6034, 33, 0, "8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RibbonControl& box = control(c.id);
        EXPECT_EQ(box.ListCount(), c.count);
        // Choosing the entry is what makes its text readable, so the position has to be set before
        // Text is compared.
        box.ListIndex(c.position);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(box.ListIndex(), c.position);
    }
    RibbonControl& fonts = control(6029);
    const platform::forms::ScreenObject& screen = platform::forms::Screen();
    ASSERT_EQ(fonts.ListCount(), screen.FontCount());
    // Every font is compared at its own index, so the box must keep the screen's order and not
    // sort or drop names.
    for (int16_t i = 0; i < screen.FontCount(); ++i)
        EXPECT_EQ(fonts.List(i), screen.Fonts(i));
    // Built with "Tahoma"; the update pass shows the mirror's font over it.
    main.RibbonEdit->UpdateControls();
    // The result of the wait is not used. If time runs out, the check after it fails and shows the
    // text the box really has.
    capsilo::test::waitFor([&] { return fonts.Text() == "Arial"; }, 1000);
    EXPECT_EQ(fonts.Text(), "Arial");
    EXPECT_TRUE(fonts.DropDownListStyle());
    EXPECT_TRUE(fonts.AutoComplete());
}

TEST_F(EditorRibbon, TheClipArtStoreTheContextBarAndTheKeysAreThoseOfTheLayout)
{
    ItemStore& clipArt = *main.ItemsStyles;
    EXPECT_EQ(clipArt.Id(), 336);
    EXPECT_EQ(clipArt.ItemWidth(), 72);
    EXPECT_EQ(clipArt.ItemHeight(), 56);
    std::vector<std::string> labels;
    std::vector<int32_t> ids;
    std::string lastLabel;
    // Headings and pictures share one store, told apart by Label. The last heading seen is
    // remembered, so each picture can be matched to the section it stands in.
    for (const auto& item : clipArt) {
        if (item->Label) {
            labels.push_back(item->Caption);
            lastLabel = item->Caption;
            continue;
        }
        ids.push_back(item->Id);
        EXPECT_EQ(item->Caption, "");
        // Pictures from id 49 on must stand under the fourth heading, text 602. For the lower ids
        // the section is not checked.
        if (item->Id >= 49) {
            EXPECT_EQ(lastLabel, lang(602)) << item->Id;
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string> { lang(599), lang(600), lang(601), lang(602) }));
    // Stops on a wrong count, since the loop reads 96 elements. The ids have to run from 1 to 96
    // without a gap and in this order.
    ASSERT_EQ(ids.size(), 96u);
    for (int32_t i = 0; i < 96; ++i)
        EXPECT_EQ(ids[static_cast<size_t>(i)], i + 1);

    for (int32_t id : { 1, 16, 17, 96 })
        EXPECT_TRUE(clipArt.Icons().Has(id)) << "strip picture " << id;

    ItemStore& shapes = *main.GalleryShapeItems;
    EXPECT_EQ(shapes.Id(), 17000);
    std::vector<int32_t> shapeIds;
    // A heading is noted as 0, so the comparison also fixes its place: one heading, and it comes
    // first.
    for (const auto& item : shapes)
        shapeIds.push_back(item->Label ? 0 : item->Id);
    // The order is that of the gallery and not of the numbers, for example 6047 stands between
    // 6003 and 6004.
    EXPECT_EQ(shapeIds,
        (std::vector<int32_t> { 0, 6001, 6002, 6003, 6047, 6004, 6005, 6028, 6008, 6009, 6007, 6027 }));
    EXPECT_EQ(shapes.Item(4).Caption, "Pfeil gebogen");

    CommandBar& menu = *main.EditorContextMenu;
    EXPECT_EQ(menu.BarId(), 435);
    EXPECT_EQ(menu.Title(), "Editor Kontext");
    std::vector<std::string> entries;
    for (const auto& c : menu) {
        std::string s = std::to_string(c->Id()) + " " + c->Caption();
        // Only a popup has entries below it. They are joined to their parent's text with slashes,
        // so the arrange submenu with its four commands becomes a single string.
        if (c->Type() == xtpControlPopup)
            for (const auto& inner : c->CommandBar())
                s += " / " + std::to_string(inner->Id()) + " " + inner->Caption();
        entries.push_back(s);
    }
    EXPECT_EQ(entries,
        (std::vector<std::string> { "6044 " + lang(212), "6045 " + lang(213), "6043 " + lang(214),
            "8003 " + lang(215) + " / 6013 " + lang(216) + " / 6014 " + lang(217) + " / 6015 " + lang(218)
                + " / 6016 " + lang(219) }));

    KeyBindings& keys = main.RibbonEdit->KeyBindings();
    ASSERT_EQ(keys.Count(), 2);
    // Key bindings count from 1, unlike the list entries of the font box above. The ids are those
    // of copy and paste in the context menu.
    EXPECT_EQ(keys.Item(1).Caption() + " " + std::to_string(keys.Item(1).Id()), "Ctrl+C 6044");
    EXPECT_EQ(keys.Item(2).Caption() + " " + std::to_string(keys.Item(2).Id()), "Ctrl+V 6045");
    for (int32_t id : { 6012, 6013, 6017, 6059, 6040, 7008, 7012, 336, 6001, 6047 })
        EXPECT_TRUE(main.RibbonEdit->Icons().Has(id)) << id;
    // The opposite check, so that an icon set which answered yes to every id would not pass.
    for (int32_t id : { 6024, 6058, 6030, 6021, 8010, 8015 })
        EXPECT_FALSE(main.RibbonEdit->Icons().Has(id)) << id;
}

// The editor view's ribbon, for a person to look at.
TEST_F(EditorRibbon, TheEditorViewShowsItsRibbon)
{
    main.Show();
    main.ShowEditorView();
    QWidget* ribbon = main.RibbonEdit->widget();
    ASSERT_NE(ribbon, nullptr);
    // The ribbon has to be on screen before its widgets are counted and its picture is taken.
    ASSERT_TRUE(capsilo::test::waitFor([&] { return ribbon->isVisible(); }));
    QApplication::processEvents();
    const auto boxes = ribbon->findChildren<QComboBox*>();
    // The search also finds widgets that are not visible, so the number depends on which have been
    // created. The layout has six controls of type 5. Without 6029 and 6034 of the text tab there
    // remain 6058, 6057, 6026 and 6054.
    EXPECT_EQ(boxes.size(), 4) << "the text tab is hidden";
    // Saving does not create folders, so the target folder is made first. Each run replaces the
    // picture of the one before.
    QDir().mkpath(CAPSILO_PROGRAM_DIR "/sheets");
    EXPECT_TRUE(ribbon->grab().save(CAPSILO_PROGRAM_DIR "/sheets/editor-ribbon.png"));
}
