/*
 * Asks which slide a capture goes on and reports the answer through the caller's variable. Show is
 * modeless and returns before the user has answered, so the caller follows SlideSelection until it
 * turns false and then reads Chosen. Both buttons write the slide number, set chosen_ and unload.
 * Closing in another way leaves chosen_ false and the slide untouched.
 */
#include "app/dialogs/FrmFolie.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"

using namespace platform::forms;

namespace {

const ControlRow<FrmFolie> kControls[] = {
    { "ILogo", field<&FrmFolie::ILogo>, "", 240, 930, 720, 720 },
    { "LFolie", field<&FrmFolie::LFolie>, "", 1290, 930, 2295, 240, 590, "Folie auswählen" },
    { "CoFolien", field<&FrmFolie::CoFolien>, "", 1290, 1170, 2295, 315 },
    { "btnInsertNew", field<&FrmFolie::btnInsertNew>, "", 1290, 1650, 2295, 510, 591,
        "In neue Folie einfügen" },
    { "btnOK", field<&FrmFolie::btnOK>, "", 1620, 2370, 1665, 510, 592, "OK" },
};

constexpr int32_t kCaption = 589;

} // namespace

FrmFolie::FrmFolie(DialogContext& context)
    : DialogForm("FrmFolie", context)
{
    Caption("In PowerPoint einfügen");
    BorderStyle(vbFixedSingle);
    StartUpPosition(vbStartUpScreen);
    ClientSize(4680, 2940);
}

void FrmFolie::createDialogControls()
{
    makeControls(*this, kControls);
    LFolie->BackStyle(vbTransparent);
    LFolie->namesField(*CoFolien);
    // The logo is decoration: if the picture cannot be loaded, the dialog still opens without it.
    platform::core::resumeNext(
        [&] { ILogo->Picture(LoadPicture(platform::core::programFolder() + "/res/cx3p.png")); });
    btnOK->Click = [this] { btnOK_Click(); };
    btnInsertNew->Click = [this] { btnInsertNew_Click(); };
}

void FrmFolie::Dialog_Load()
{
    Caption(Text(kCaption));
    captionTexts(*this, kControls, [this](int32_t n) { return Text(n); });
}

void FrmFolie::Show(int32_t SlideCount, int16_t& PowerPointSlide, std::function<void(int32_t)> AddSlide)
{
    SlideSelection_ = true;
    // The object outlives its window, so the answer of an earlier showing has to be cleared here.
    chosen_ = false;
    SlideCount_ = SlideCount;
    // Only the address is kept. The caller's variable must stay alive until the dialog has closed,
    // because the buttons write through it later.
    PowerPointSlide_ = &PowerPointSlide;
    AddSlide_ = std::move(AddSlide);
    Form::Show(vbModeless);
    // CoFolien is created by the load that Form::Show brings about, so it can be filled only from
    // here on. Clear keeps the numbers from doubling if the dialog was already loaded.
    CoFolien->Clear();
    for (int32_t n = 1; n <= SlideCount; ++n)
        CoFolien->AddItem(std::to_string(n));
    // Entry 0 is slide 1. With a SlideCount of 0 the list stays empty and nothing is selected.
    if (CoFolien->ListCount() > 0)
        CoFolien->ListIndex(0);
}

void FrmFolie::btnOK_Click()
{
    const std::string text = CoFolien->Text();
    // A number beyond 16 bits does not fit the slide: it stays as it was.
    if (!text.empty())
        platform::core::resumeNext(
            [&] { *PowerPointSlide_ = platform::core::CInt(platform::core::Val(text)); });
    // Set before Unload, since unloading ends SlideSelection and a waiting caller may then ask for
    // Chosen at once.
    chosen_ = true;
    Unload();
}

void FrmFolie::btnInsertNew_Click()
{
    // The new slide goes after the last: with 7 slides AddSlide_ receives 8 and the answer is 8
    // too. An error raised here leaves the answer unwritten and the dialog open.
    if (AddSlide_)
        AddSlide_(SlideCount_ + 1);
    platform::core::resumeNext([&] { *PowerPointSlide_ = platform::core::CInt(SlideCount_ + 1); });
    chosen_ = true;
    Unload();
}

void FrmFolie::Dialog_Unload()
{
    SlideSelection_ = false;
}
