/*
 * Gives the drag-out code its access to the main window: the overrides read the window's fields,
 * start the drag from PicDrag and pass failures to the error window. The form and the error window
 * are held by reference, so both must outlive this object.
 */
#include "app/mainwindow/FrmCapsiloDragOut.h"

#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModErrorReport.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/OLEDrag.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

FrmCapsiloDragOut::FrmCapsiloDragOut(FrmCapsilo& form, FrmError& errorWindow)
    : form_(form)
    , errorWindow_(errorWindow)
{
}

CaptureOutputHost& FrmCapsiloDragOut::Output()
{
    return form_.Output.Run;
}

std::string FrmCapsiloDragOut::TFileName1() const
{
    return form_.TFileName1 ? form_.TFileName1->Text() : std::string();
}

int16_t FrmCapsiloDragOut::CoFormatIndex() const
{
    // A missing combo box gives -1, the same value as a list without a selection.
    return form_.CoFormat ? form_.CoFormat->ListIndex() : int16_t(-1);
}

int16_t FrmCapsiloDragOut::CoQualityIndex() const
{
    return form_.CoQuality ? form_.CoQuality->ListIndex() : int16_t(-1);
}

void FrmCapsiloDragOut::DragPicDrag(const StartDrag& start, const CompleteDrag& complete)
{
    platform::forms::OLEDrag(*form_.PicDrag, start, complete);
}

void FrmCapsiloDragOut::ShowPopDrag()
{
    if (PopDrag)
        PopDrag();
}

void FrmCapsiloDragOut::ReportFailure(
    const platform::core::VbError& failure, const std::string& handler, long location)
{
    platform::core::Err().set(failure);
    // Appended after set, which fills in the failure's own source; the other way round the block
    // would be lost.
    platform::core::Err().Source += ModErrorChain::SourceBlock(handler, location);
    ModErrorReport::ShowErrorReport(errorWindow_);
}
