/*
 * Looks for a newer program version, downloads its setup program and has it checked before it is
 * offered. Three downloads use the same path: startDownload notes in fetching_ what is on its way,
 * and FileDownload_Finished decides what follows. The description text leads to textArrived, which
 * shows the download button for a newer version; the setup program leads to the download of its
 * signature, and the signature to setupArrived. Downloads can outlive the window, so the handlers
 * test Loaded() before they touch a control.
 */
#include "app/delivery/FrmUpdate.h"

#include "app/controls/common/VistaProg.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/DownloadAni.h"
#include "app/delivery/ModReadTextFile.h"
#include "app/delivery/ModUpdateSetup.h"
#include "app/delivery/clsDownload.h"
#include "app/foundation/ModFolderExits.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/ribbon/CommandBars.h"
#include "platform/ribbon/GlobalSettings.h"
#include "platform/ui/MsgBox.h"

#include <filesystem>

using namespace platform::forms;

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTextDescription = 261;
constexpr int32_t kTextCaption = 262;
constexpr int32_t kTextStart = 263;
constexpr int32_t kTextOK = 264;
constexpr int32_t kTextCancel = 265;
constexpr int32_t kTextDownload = 266;
constexpr int32_t kTextNotes = 267;
constexpr int32_t kTextNewer = 268;
constexpr int32_t kTextYours = 269;
constexpr int32_t kTextUpToDate = 270;
constexpr int32_t kTextInstalled = 271;
constexpr int32_t kTextNoVersion = 272;
constexpr int32_t kTextStopQuestion = 544;
constexpr int32_t kTextStopTitle = 545;
constexpr int32_t kTextNotVerified = 659;

// Kbytes as a whole number, halves to even.
std::string kbytes(int32_t bytes)
{
    // 2560 bytes are 2.5 and give 2, while 3584 bytes are 3.5 and give 4.
    return std::to_string(platform::core::CLng(platform::core::Variant(bytes / 1024.0)));
}

void removeUpdateFile(const std::string& path)
{
    // The error code overload keeps a missing or locked file from throwing; the result is not
    // looked at.
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace

FrmUpdate::FrmUpdate(
    FoundationState& foundation, const std::string& dataFolder, std::function<void()> updateReady)
    : Form("FrmUpdate")
    , foundation_(foundation)
    , dataFolder_(dataFolder)
    , updateReady_(std::move(updateReady))
{
    Caption("Update");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    Width(6900);
    Height(7020);
}

// Defined here, where clsDownload is a complete type, which the owning pointers need in order to
// delete it.
FrmUpdate::~FrmUpdate() = default;

void FrmUpdate::createControls()
{
    static const ControlRow<FrmUpdate> controls[] = {
        { "Ribbon", field<&FrmUpdate::Ribbon> },
        { "LBeschreibung", field<&FrmUpdate::LBeschreibung>, "", 180, 660, 6360, 480 },
        { "DownloadAni", field<&FrmUpdate::DownloadAni>, "", 180, 1200, 6360, 1635 },
        { "Progress1", field<&FrmUpdate::Progress1>, "", 180, 2940, 6360, 225 },
        { "LProgress", field<&FrmUpdate::LProgress>, "", 180, 3240, 6360, 240, 0, "0/0 Kbyte" },
        { "TUpdate", field<&FrmUpdate::TUpdate>, "", 180, 3540, 6360, 1860 },
        { "LBeenden", field<&FrmUpdate::LBeenden>, "", 180, 5520, 6360, 300, 0,
            "Beenden sie Capsilo 3 um das Update zu starten." },
        { "btnStart", field<&FrmUpdate::btnStart>, "", 180, 5940, 1500, 420 },
        { "btnDownload", field<&FrmUpdate::btnDownload>, "", 1800, 5940, 1500, 420 },
        { "btnOK", field<&FrmUpdate::btnOK>, "", 3540, 5940, 1440, 420 },
        { "btnCancel", field<&FrmUpdate::btnCancel>, "", 5100, 5940, 1440, 420 },
    };
    // The buttons and the description have no texts in the table; Form_Load sets them from the
    // language file.
    makeControls(*this, controls);
    LBeschreibung->BackStyle(vbTransparent);
    LBeschreibung->WordWrap(true);
    LProgress->BackStyle(vbTransparent);
    LBeenden->BackStyle(vbTransparent);
    // Bold is set on a clone that is then given back to the label, so no other user of the
    // original font object is changed.
    platform::ole::Font bold = LBeenden->Font()->Clone();
    bold->Bold(true);
    LBeenden->Font(bold);
    TUpdate->MultiLine(true);
    TUpdate->ScrollBars(2);
    TUpdate->Locked(true);
    btnCancel->Cancel(true);
    btnStart->Click = [this] { btnStart_Click(); };
    btnDownload->Click = [this] { btnDownload_Click(); };
    btnOK->Click = [this] { Unload(); };
    btnCancel->Click = [this] { btnCancel_Click(); };
}

void FrmUpdate::Form_Load()
{
    DownloadAni->Refresh();
    platform::ribbon::CommandBars& ribbon = *Ribbon;
    ribbon.AddRibbonBar("Ribbon");
    platform::ribbon::CommandBarsGlobalSettings().SkinFile(
        platform::core::programFolder() + foundation_.Skin.SkinFile);
    ribbon.RecalcLayout();
    ModSkin::ApplyColorScheme(foundation_.Skin, foundation_.SkinStyle, *this);
    btnOK->Caption(text(kTextOK));
    btnCancel->Caption(text(kTextCancel));
    btnStart->Caption(text(kTextStart));
    btnDownload->Caption(text(kTextDownload));
    Caption(text(kTextCaption));
    LBeschreibung->Caption(text(kTextDescription));
    // Stays hidden until textArrived has found a newer version; LBeenden likewise waits for a
    // verified setup program.
    btnDownload->Visible(false);
    LBeenden->Visible(false);
    btnStart->Visible(true);
    btnOK->Visible(true);
    btnCancel->Visible(true);
}

std::string FrmUpdate::text(int32_t number) const
{
    return ModLanguage::GetLangString(number, foundation_.LanguageFile);
}

std::string FrmUpdate::versionText() const
{
    return std::to_string(ProgramVersion.Major) + "." + std::to_string(ProgramVersion.Minor) + "."
        + std::to_string(ProgramVersion.Revision);
}

// Replaces whatever download is running, makes sure the target folder exists and starts the next
// one. The callbacks are set before DoDownload, so no event is lost.
void FrmUpdate::startDownload(Fetching what, const std::string& address, const std::string& file)
{
    // Two downloads must never write into one file.
    if (download_)
        download_->AbortDownload();
    download_ = std::make_unique<clsDownload>();
    download_->Progress
        = [this](int32_t received, int32_t length) { FileDownload_Progress(received, length); };
    download_->Finished = [this] { FileDownload_Finished(); };
    if (!ModFolderExits::FolderExists(UpdatesFolder())) {
        std::error_code ec;
        fs::create_directories(UpdatesFolder(), ec);
    }
    // The signature is also fetched through here, possibly after the window was closed, when there
    // is no animation to start.
    if (Loaded())
        DownloadAni->StartAni();
    // Must stand before DoDownload, because FileDownload_Finished reads it to tell which file has
    // arrived.
    fetching_ = what;
    // An edition without addresses starts nothing; the animation runs on.
    if (!address.empty())
        download_->DoDownload(address, file);
}

void FrmUpdate::btnStart_Click()
{
    // A check for a new version may be left without a question, so btnCancel_Click must not see a
    // setup download here.
    setupRunning_ = false;
    startDownload(Fetching::Text, UpdateSources::TextAddress(Edition, Sources), TextFile());
    // Sends the end of the download to textArrived, and stays set until a description with a
    // readable version has come.
    checking_ = true;
}

void FrmUpdate::btnDownload_Click()
{
    startDownload(Fetching::Setup, UpdateSources::SetupAddress(Edition, Sources), SetupFile());
    // From here on Cancel asks before it stops the download.
    setupRunning_ = true;
}

void FrmUpdate::FileDownload_Progress(int32_t received, int32_t length)
{
    if (!Loaded())
        return;
    // Each step of the display may fail alone (a Max of 0); the rest goes on.
    using platform::core::resumeNext;
    // The range is set before the value, so the value is measured against this file's length. With
    // 2048 of 10240 bytes received the label reads "2/10 Kbyte".
    resumeNext([&] { Progress1->Max(length); });
    resumeNext([&] { LProgress->Caption(kbytes(received) + "/" + kbytes(length) + " Kbyte"); });
    resumeNext([&] { Progress1->Value(received); });
}

void FrmUpdate::FileDownload_Finished()
{
    // This runs inside a callback of that very download. Keeping the object in finished_ saves it
    // from being destroyed in the middle of its own call when startDownload below fills download_
    // again, and it also leaves nothing there to abort.
    finished_ = std::move(download_);
    // Read and cleared in one step, before startDownload sets it to Signature.
    const Fetching arrived = std::exchange(fetching_, Fetching::Nothing);
    // The setup program came: its signature follows before anything else.
    if (arrived == Fetching::Setup && fs::is_regular_file(SetupFile())) {
        startDownload(Fetching::Signature,
            UpdateSources::SignatureAddress(UpdateSources::SetupAddress(Edition, Sources)),
            ModUpdateSetup::SignatureFile(SetupFile()));
        // The setup counts as running until its signature is there too, so the animation goes on
        // and setupRunning_ is not cleared yet.
        return;
    }
    // Reached after the text, after the signature, and when a setup download left no file; in that
    // last case no check of the setup follows.
    setupRunning_ = false;
    if (Loaded()) {
        DownloadAni->StopAni();
        DownloadAni->Refresh();
    }
    if (checking_)
        textArrived();
    else if (arrived == Fetching::Signature)
        setupArrived();
}

void FrmUpdate::textArrived()
{
    const std::string description = ModReadTextFile::ReadTextFile(TextFile());
    const auto offered = UpdateSources::VersionOfDescription(description);
    // A description without a readable version shows its message and leaves checking_ set.
    if (!offered) {
        if (Loaded())
            TUpdate->Text(text(kTextNoVersion));
        return;
    }
    checking_ = false;
    if (!Loaded())
        return;
    // An equal or older version on offer ends in the message that the program is up to date, and
    // the download button is not shown.
    if (UpdateSources::IsNewer(*offered, ProgramVersion)) {
        TUpdate->Text(text(kTextInstalled) + ":" + versionText());
        // The text box breaks its lines with CR LF.
        TUpdate->Text(TUpdate->Text() + "\r\n" + text(kTextNotes) + ":" + description);
        btnDownload->Visible(true);
        platform::ui::MsgBox(text(kTextNewer), platform::ui::vbOKOnly);
    } else {
        TUpdate->Text(text(kTextYours) + " (" + versionText() + ") " + text(kTextUpToDate));
    }
}

void FrmUpdate::setupArrived()
{
    // The outcome of the signature check alone decides: only Verified calls updateReady_, NoKey
    // keeps the file and names its path, and Failed deletes it.
    switch (ModUpdateSetup::CheckSetup(SetupFile(), PublicKey)) {
    case ModUpdateSetup::SetupCheck::Verified:
        // Called before the window is looked at, so a verified update is reported even if the user
        // has closed it meanwhile.
        if (updateReady_)
            updateReady_();
        if (Loaded()) {
            btnOK->Visible(true);
            btnDownload->Visible(false);
            btnStart->Visible(false);
            // Only OK remains, as there is no longer a download to start or to cancel.
            btnCancel->Visible(false);
            LBeenden->Visible(true);
        }
        break;
    case ModUpdateSetup::SetupCheck::NoKey: {
        // Never run and never deleted without a word: the user may install it.
        const std::string message = text(kTextNotVerified) + "\r\n" + SetupFile();
        if (Loaded())
            TUpdate->Text(TUpdate->Text() + "\r\n\r\n" + message);
        platform::ui::MsgBox(message, platform::ui::vbOKOnly | platform::ui::vbExclamation);
        break;
    }
    case ModUpdateSetup::SetupCheck::Failed:
        // The signature goes together with its setup program, so neither is left behind in the
        // updates folder.
        removeUpdateFile(SetupFile());
        removeUpdateFile(ModUpdateSetup::SignatureFile(SetupFile()));
        break;
    }
}

void FrmUpdate::btnCancel_Click()
{
    if (setupRunning_) {
        // The second button, No, is the default, so pressing Enter by habit does not end the
        // download.
        const int answer = platform::ui::MsgBox(text(kTextStopQuestion),
            platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
            text(kTextStopTitle));
        // download_ is tested again because the download may have ended while the question was
        // open and been moved to finished_.
        if (answer == platform::ui::vbYes && download_) {
            // Stopped before it is released; clearing the two fields after that leaves the same
            // state as before any download.
            download_->AbortDownload();
            download_.reset();
            fetching_ = Fetching::Nothing;
            setupRunning_ = false;
        }
    }
    // The window closes after either answer. After No the download goes on without it, up to the
    // check in setupArrived.
    Unload();
}
