/*
 * Asks how a capture is to be inserted into a mind map and hands the answer back as a number. Show
 * keeps the address of the caller's variable and returns at once. A button writes its number there
 * through answer and then unloads the dialog. Every unload clears MindDialogOpen, which is the
 * signal the caller waits for.
 */
#include "app/dialogs/FrmMind.h"

#include "app/controls/button/Button.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"

using namespace platform::forms;

namespace {

// Element Index of the insert buttons.
template <int16_t Index> Control& makeSelect(FrmMind& form, const ControlPlace& place)
{
    // The place comes from the shared constant table, so the index goes into a copy. All five
    // buttons carry the same name and differ only by this index.
    ControlPlace element = place;
    element.index = Index;
    Button& button = form.Controls().make<Button>(element);
    button.placed(nullptr);
    return button;
}
// btnSelect is a control array and not a pointer member like LInfo, so its rows need a kind of
// their own: one function that makes the element and one that sets its caption.
template <int16_t Index>
constexpr ControlKind<FrmMind> select { &makeSelect<Index>,
    [](Control& control, const std::string& text) { control.letProperty("Caption", text); } };

const ControlRow<FrmMind> kControls[] = {
    { "LInfo", field<&FrmMind::LInfo>, "", 270, 600, 4305, 435, 583,
        "Wählen sie hier aus, wie die Aufnahme eingefügt werden soll." },
    { "btnSelect", select<0>, "", 270, 1155, 4305, 600, 578, "Neuer Zweig" },
    { "btnSelect", select<1>, "", 270, 1770, 4305, 600, 579, "Ausgewählter Zweig" },
    { "btnSelect", select<2>, "", 270, 2400, 4305, 600, 580, "Notiz für ausgewählten Zweig" },
    { "btnSelect", select<3>, "", 270, 3030, 4305, 600, 581, "Anmerkung zum ausgewählten Zweig" },
    { "btnSelect", select<4>, "", 270, 3660, 4305, 600, 582, "Neuer Unterzweig zum ausgewählten Zweig" },
    { "btnCancel", field<&FrmMind::btnCancel>, "", 1530, 4590, 1665, 510, 584, "Abbrechen" },
};

constexpr int32_t kCaption = 577;
// Must equal the number of btnSelect rows in the table, whose indexes run from 0 without a gap;
// the loops below address each element by it.
constexpr int16_t kButtons = 5;

} // namespace

FrmMind::FrmMind(DialogContext& context)
    : DialogForm("FrmMind", context)
{
    Caption("In Mind Manager einfügen");
    BorderStyle(vbFixedSingle);
    StartUpPosition(vbStartUpScreen);
    // The design's 4830 twips end inside its Cancel button.
    ClientSize(4905, 5310);
}

void FrmMind::createDialogControls()
{
    makeControls(*this, kControls);
    LInfo->BackStyle(vbTransparent);
    LInfo->WordWrap(true);
    // Modes start at 1 because 0 stands for no answer yet: element 0 answers 1 and element 4
    // answers 5. The index is captured by value, as the loop variable is gone when a click comes.
    for (int16_t i = 0; i < kButtons; ++i)
        btnSelect(i).Click = [this, i] { answer(int16_t(i + 1)); };
    btnCancel->Click = [this] { answer(kCancel); };
}

void FrmMind::Show(int16_t& MindInsert)
{
    // The caller's variable must outlive the dialog, since the answer is written long after this
    // call has returned.
    MindInsert_ = &MindInsert;
    Form::Show(vbModeless);
}

void FrmMind::Dialog_Load()
{
    Caption(Text(kCaption));
    // Text numbers follow the element index, 578 for element 0 up to 582 for element 4, matching
    // the rows of the table.
    for (int16_t i = 0; i < kButtons; ++i)
        btnSelect(i).Let(&ButtonProps::Caption, Text(578 + i));
    LInfo->Caption(Text(583));
    btnCancel->Caption(Text(584));
}

void FrmMind::answer(int16_t mode)
{
    // The answer is written before Unload. In the other order the caller's wait would end while
    // its variable still held the old value.
    if (MindInsert_)
        *MindInsert_ = mode;
    Unload();
}

void FrmMind::Dialog_Unload()
{
    // Placed here and not in answer, so that closing the window without an answer ends the wait as
    // well.
    context.Dialogs.MindDialogOpen = false;
}
