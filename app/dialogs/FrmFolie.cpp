#include "app/dialogs/FrmFolie.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModLanguage.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"

using namespace platform::forms;

namespace {

constexpr int32_t kCaption = 589;

} // namespace

FrmFolie::FrmFolie(const std::string& LanguageFile)
    : Form("FrmFolie")
    , LanguageFile_(LanguageFile)
{
    Caption("In PowerPoint einfügen");
    BorderStyle(vbFixedSingle);
    StartUpPosition(vbStartUpScreen);
    ClientSize(4680, 2940);
}

void FrmFolie::createControls()
{
    static const ControlRow<FrmFolie> controls[] = {
        { "LFolie", field<&FrmFolie::LFolie>, "", 1290, 930, 2295, 240, 590, "Folie auswählen" },
        { "CoFolien", field<&FrmFolie::CoFolien>, "", 1290, 1170, 2295, 315 },
        { "btnInsertNew", field<&FrmFolie::btnInsertNew>, "", 1290, 1650, 2295, 510, 591,
            "In neue Folie einfügen" },
        { "btnOK", field<&FrmFolie::btnOK>, "", 1620, 2370, 1665, 510, 592, "OK" },
    };
    makeControls(*this, controls, [this](int32_t n) { return ModLanguage::GetLangString(n, LanguageFile_); });
    Caption(ModLanguage::GetLangString(kCaption, LanguageFile_));
    btnOK->Click = [this] { btnOK_Click(); };
    btnInsertNew->Click = [this] { btnInsertNew_Click(); };
    LFolie->namesField(*CoFolien);
}

void FrmFolie::Show(int32_t SlideCount, int16_t& PowerPointSlide, std::function<void(int32_t)> AddSlide)
{
    SlideSelection_ = true;
    chosen_ = false;
    SlideCount_ = SlideCount;
    PowerPointSlide_ = &PowerPointSlide;
    AddSlide_ = std::move(AddSlide);
    Form::Show(vbModeless);
    CoFolien->Clear();
    for (int32_t n = 1; n <= SlideCount; ++n)
        CoFolien->AddItem(std::to_string(n));
    if (CoFolien->ListCount() > 0)
        CoFolien->ListIndex(0);
}

void FrmFolie::btnOK_Click()
{
    const std::string text = CoFolien->Text();
    if (!text.empty())
        platform::core::resumeNext(
            [&] { *PowerPointSlide_ = platform::core::CInt(platform::core::Val(text)); });
    chosen_ = true;
    Unload();
}

void FrmFolie::btnInsertNew_Click()
{
    if (AddSlide_)
        AddSlide_(SlideCount_ + 1);
    platform::core::resumeNext([&] { *PowerPointSlide_ = platform::core::CInt(SlideCount_ + 1); });
    chosen_ = true;
    Unload();
}

void FrmFolie::Form_Unload(int16_t&)
{
    SlideSelection_ = false;
}
