#pragma once

#include "app/dialogs/DialogForm.h"
#include "app/foundation/Edition.h"

#include <string>

class rxbutton;
namespace platform::forms {
class Label;
}

// The about box: the program's version, the build's rights and legal
// notices and the support link of the build's edition.
class FrmInfo : public DialogForm {
public:
    explicit FrmInfo(DialogContext& context);

    platform::forms::Label* LVersion = nullptr;
    platform::forms::Label* LCopyright = nullptr;
    platform::forms::Label* LBSupport = nullptr;
    platform::forms::Label* Label2 = nullptr;
    platform::forms::Label* Label8 = nullptr;
    rxbutton* btnOK = nullptr;

    // The edition whose support link shows; the build's own unless a test
    // sets another before the load.
    std::string Edition = EditionName;

    // The link's colour while the pointer is over it.
    static constexpr uint32_t kHoverColor = 0xFF0000;

    // The support address of an edition; none for an edition without one.
    static std::string SupportAddress(const std::string& edition);

private:
    void createDialogControls() override;
    void Dialog_Load() override;
    void LBSupport_MouseUp();

    std::string address_;
};
