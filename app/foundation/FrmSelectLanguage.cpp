/*
 * Fills the choice list from the files in Lang on load and writes the answer on closing, first to
 * the registry and then to state_.LanguageFile. Names lose their extension for display and get
 * ".dll" back when stored. The saving hangs on Form_QueryUnload and not on the button, which is
 * why OK does no more than unload. LanguageDialogOpen is cleared in the later Form_Unload, when
 * the new file name is already in place.
 */
#include "app/foundation/FrmSelectLanguage.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/FileListBox.h"
#include "platform/forms/Label.h"

using namespace platform::forms;
using platform::core::resumeNext;

namespace {

// A file name without its last four characters ("german.dll" gives "german").
std::string withoutExtension(const std::string& name)
{
    // Below four characters the unsigned difference would wrap and substr would return the whole
    // name, so short names give an empty string instead.
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

} // namespace

FrmSelectLanguage::FrmSelectLanguage(FoundationState& state)
    : Form("FrmSelectLanguage")
    , state_(state)
{
    Caption("Sprache auswählen/Select Language");
    BackColor(0x404040);
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    ScaleMode(vbPixels);
    ClientSize(360 * 15.0, 128 * 15.0);
}

void FrmSelectLanguage::createControls()
{
    static const ControlRow<FrmSelectLanguage> controls[] = {
        { "File", field<&FrmSelectLanguage::File> },
        { "LSprache", field<&FrmSelectLanguage::LSprache>, "", 240, 210, 4920, 270, 0,
            "Sprache wählen/Select Language" },
        { "CoSprache", field<&FrmSelectLanguage::CoSprache>, "", 240, 570, 4920, 360 },
        { "btnOK", field<&FrmSelectLanguage::btnOK>, "", 3960, 1260, 1200, 420, 0, "OK" },
    };
    makeControls(*this, controls);
    // The file box only lists the folder; the user sees its entries in the combo box.
    File->Visible(false);
    File->Pattern("*.dll");
    LSprache->BackStyle(vbTransparent);
    LSprache->namesField(*CoSprache);
    LSprache->ForeColor(0xFFFFFF);
    // A dropdown list takes no typed text, so on closing its text is an entry or empty.
    CoSprache->Style(vbComboDropdownList);
    btnOK->Font(std::make_shared<platform::ole::StdFont>("Tahoma", 8.25));
    btnOK->BackColor(0x404040);
    btnOK->ForeColor(0xFFFFFF);
    btnOK->ForeColorHover(0xFFFF80);
    btnOK->Click = [this] { Unload(); };
}

void FrmSelectLanguage::Form_Load()
{
    resumeNext([&] { File->Path(platform::core::programFolder() + "/Lang"); });
    // Each entry is guarded by itself, so one that fails does not keep the rest out of the list.
    for (int16_t i = 0; i < File->ListCount(); ++i)
        resumeNext([&] { CoSprache->AddItem(withoutExtension(File->List(i))); });
    resumeNext([&] {
        if (state_.LanguageFile.empty()) {
            // ListIndex counts from 0, so 1 is the second entry and needs a list of two; a shorter
            // list gets no preselection.
            if (CoSprache->ListCount() >= 2)
                CoSprache->ListIndex(1);
        } else {
            CoSprache->Text(withoutExtension(state_.LanguageFile));
        }
    });
}

void FrmSelectLanguage::Form_QueryUnload(int16_t&, int16_t)
{
    clsRegistry registry;
    const std::string chosen = CoSprache->Text();
    // "english" becomes "english.dll"; closing without a choice stores german.dll.
    const std::string file = chosen.empty() ? std::string("german.dll") : chosen + ".dll";
    registry.WriteSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey,
        RegistryLayout::Settings::Language, platform::core::Variant(file));
    // Set after the registry write, so if that raises, the program keeps the language it had.
    state_.LanguageFile = file;
}

void FrmSelectLanguage::Form_Unload(int16_t&)
{
    state_.LanguageDialogOpen = false;
}
