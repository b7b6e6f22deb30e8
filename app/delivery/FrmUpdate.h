#pragma once

#include "app/delivery/UpdateSources.h"
#include "app/foundation/Edition.h"
#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

class clsDownload;
class DownloadAni;
class VistaProg;
class rxbutton;
namespace platform::forms {
class Label;
class TextBox;
} // namespace platform::forms
namespace platform::ribbon {
class CommandBars;
}

// The update window: Start fetches the edition's update text and tells
// whether it offers a newer version; Download then fetches the setup
// program with its signature, which must verify against the maker's key
// before the setup is marked ready for the program's exit.
class FrmUpdate : public platform::forms::Form {
public:
    // dataFolder is read at each download; updateReady is called once the
    // setup program has verified.
    FrmUpdate(FoundationState& foundation, const std::string& dataFolder, std::function<void()> updateReady);
    ~FrmUpdate() override;

    platform::ribbon::CommandBars* Ribbon = nullptr;
    ::DownloadAni* DownloadAni = nullptr;
    VistaProg* Progress1 = nullptr;
    platform::forms::TextBox* TUpdate = nullptr;
    platform::forms::Label* LBeschreibung = nullptr;
    platform::forms::Label* LProgress = nullptr;
    platform::forms::Label* LBeenden = nullptr;
    rxbutton* btnStart = nullptr;
    rxbutton* btnDownload = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

    // What a build sets; tests put their own.
    std::span<const UpdateSources::Source> Sources = UpdateSources::BuildSources();
    std::string Edition = EditionName;
    std::string PublicKey = UpdateSources::BuildPublicKey();
    UpdateSources::Version ProgramVersion = UpdateSources::kProgramVersion;

    // The download whose events the window handles, or null.
    clsDownload* FileDownload() const { return download_.get(); }
    bool Checking() const { return checking_; }
    bool SetupRunning() const { return setupRunning_; }

    std::string UpdatesFolder() const { return dataFolder_ + "/Updates"; }
    std::string TextFile() const { return UpdatesFolder() + "/Update.txt"; }
    std::string SetupFile() const { return UpdatesFolder() + "/Setup.exe"; }

protected:
    void createControls() override;
    void Form_Load() override;

private:
    enum class Fetching { Nothing, Text, Setup, Signature };

    void btnStart_Click();
    void btnDownload_Click();
    void btnCancel_Click();
    void FileDownload_Progress(int32_t received, int32_t length);
    void FileDownload_Finished();
    // A new download replaces the one still running, which ends.
    void startDownload(Fetching what, const std::string& address, const std::string& file);
    void textArrived();
    void setupArrived();
    std::string versionText() const;
    std::string text(int32_t number) const;

    FoundationState& foundation_;
    const std::string& dataFolder_;
    std::function<void()> updateReady_;
    std::unique_ptr<clsDownload> download_;
    // The download that raised Finished, kept until its event has returned.
    std::unique_ptr<clsDownload> finished_;
    Fetching fetching_ = Fetching::Nothing;
    bool checking_ = false;
    bool setupRunning_ = false;
};
