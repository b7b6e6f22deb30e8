/*
 * Lets the user choose between the desktop's standard program and a chosen program file for
 * opening a profile's captures. The whole choice is held in one string, ApplicationPath: empty
 * means the standard program, anything else is the chosen file. Loading turns that string into one
 * of two ticked boxes, and OK turns the boxes back into the string. The browse button only changes
 * the text shown, so Cancel leaves the profile as it was.
 */
#include "app/dialogs/FrmApplication.h"

#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/FrmDialog.h"
#include "app/profiles/BoundField.h"
#include "platform/core/VbError.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/TextBox.h"
#include "platform/ui/MsgBox.h"

#include <filesystem>
#include <unistd.h>

using namespace platform::forms;

namespace {

// The path shows in TPath; OK writes it by the ticked box.
constexpr FieldBinding<FrmApplication> kPathShown = [] {
    FieldBinding<FrmApplication> binding
        = boundFieldOf<FrmApplication, &ProfileDialog::BoundMakro, &clsMakro::ApplicationPath>("Text");
    // Without a store function the row only fills TPath. The text alone cannot decide what is
    // written, because a path may still show while ckStandard is ticked; btnOK_Click settles that.
    binding.store = nullptr;
    return binding;
}();

const ControlRow<FrmApplication> kControls[] = {
    { "ckStandard", field<&FrmApplication::ckStandard>, "", 240, 720, 4800, 300, 479,
        "Mit Standardanwendung öffnen" },
    { "CkApplication", field<&FrmApplication::CkApplication>, "", 240, 1080, 4800, 300, 480,
        "Mit gewählter Anwendung öffnen" },
    { "TPath", field<&FrmApplication::TPath>, "", 240, 1440, 4320, 315, 0, {}, kPathShown },
    { "btnPath", field<&FrmApplication::btnPath>, "", 4680, 1425, 360, 345, 0, "..." },
    { "btnOK", field<&FrmApplication::btnOK>, "", 2160, 2040, 1335, 420, 481, "OK" },
    { "btnCancel", field<&FrmApplication::btnCancel>, "", 3600, 2040, 1440, 420, 482, "Abbrechen" },
};

constexpr int32_t kCaption = 478;
constexpr int32_t kNoProgram = 483;

// What the desktop can start: an executable regular file.
bool isProgramFile(const std::string& path)
{
    // The error_code overload returns false for a missing or unreachable path instead of throwing.
    // The file type is tested as well because directories usually carry the execute bit too.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

FrmApplication::FrmApplication(DialogContext& context, FrmDialog& fileDialog)
    : ProfileDialog("FrmApplication", context, LoadsFrom::EditedMakro)
    , fileDialog_(fileDialog)
{
    Caption("Anwendungseinstellungen");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpOwner);
    ClientSize(5280, 2700);
}

void FrmApplication::createDialogControls()
{
    makeControls(*this, kControls);
    PickOnly({ TPath });
    // Each box clears the other only when it becomes ticked. Clearing a box does nothing further,
    // so the two handlers cannot set each other off in a loop. Both boxes may end up clear, which
    // OK treats like ckStandard.
    ckStandard->Click = [this] {
        if (ckStandard->Value() == 1)
            CkApplication->Value(0);
    };
    CkApplication->Click = [this] {
        if (CkApplication->Value() == 1)
            ckStandard->Value(0);
    };
    btnPath->Click = [this] { btnPath_Click(); };
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { CloseAsCancel(); };
}

void FrmApplication::Dialog_Load()
{
    // The fill comes first because the next line picks the box by TPath's text: empty ticks
    // ckStandard, a path ticks CkApplication.
    FillControls(*this, kControls);
    (TPath->Text().empty() ? ckStandard : CkApplication)->Value(1);
    Caption(Text(kCaption));
    captionTexts(*this, kControls, [this](int32_t n) { return Text(n); });
}

void FrmApplication::btnPath_Click()
{
    fileDialog_.Load();
    CommonDialog& dialog = *fileDialog_.CMDLG1;
    // Cancelling raises an error, which resumeNext absorbs before the assignment to chosen. An
    // empty chosen therefore means that nothing was picked.
    dialog.CancelError = true;
    // The desktop's programs carry no extension: the filter lists every file.
    dialog.Filter = "Exe (*.exe)|*";
    std::string chosen;
    platform::core::resumeNext([&] {
        dialog.ShowOpen();
        chosen = dialog.FileName;
    });
    fileDialog_.Unload();
    if (chosen.empty())
        return;
    if (!isProgramFile(chosen)) {
        platform::ui::MsgBox(Text(kNoProgram), platform::ui::vbOKOnly);
        return;
    }
    // Reached only by a file that passed the check; a rejected or cancelled choice keeps the
    // earlier text.
    TPath->Text(chosen);
}

void FrmApplication::btnOK_Click()
{
    // Stays empty unless CkApplication is ticked, so OK with ckStandard drops a path that TPath
    // still shows.
    std::string path;
    if (CkApplication->Value() == 1) {
        path = TPath->Text();
        if (path.empty()) {
            platform::ui::MsgBox(Text(kNoProgram), platform::ui::vbOKOnly);
            return;
        }
    }
    EditedMakro().ApplicationPath = path;
    // A profile that is still being created is not the current one to mark as changed.
    if (!IsNewMakro)
        context.Run.SetMakroChanged(true);
    Unload();
}
