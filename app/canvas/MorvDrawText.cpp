// The double-click on the canvas and the in-place text editor.
#include "app/canvas/MorvDraw.h"

#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

#include <memory>

using platform::core::resumeNext;

// Edits a text object in place through one text box laid over it. A double-click fills the box
// from the record and sets TextEditing; Escape or UseSelector copies text and size back with
// takeEditedText. That method writes to CurrentObject, so it must run before another object
// becomes current.
bool MorvDraw::inPlaceEditing(int32_t index) const
{
    return TextEditing && index == objects_.CurrentObject && myText->Visible();
}

void MorvDraw::placeEditor(const ObjectRecord& o)
{
    const float z = ZoomFactor_;
    myText->Move(o.Left * z, o.Top * z);
    // The font scales with the zoom to match the drawn text: size 12 at zoom 2 becomes 24.
    auto font = std::make_shared<platform::ole::StdFont>(o.FontName, static_cast<double>(o.FontSize) * z);
    font->Bold(o.FontBold);
    font->Italic(o.FontItalic);
    font->Underline(o.FontUnderline);
    font->Strikethrough(o.FontStrikethru);
    myText->Font(font);
}

void MorvDraw::takeEditedText()
{
    const int32_t current = objects_.CurrentObject;
    if (current < 0 || current >= objects_.ObjectQty())
        return;
    ObjectRecord& o = objects_[current];
    o.Text = myText->Text();
    // Back to canvas units: an editor 150 pixels wide at zoom 1.5 stores 100.
    o.Width = static_cast<float>(myText->Width()) / ZoomFactor_;
    o.Height = static_cast<float>(myText->Height()) / ZoomFactor_;
}

void MorvDraw::DrawControl_DblClick()
{
    const int32_t current = objects_.CurrentObject;
    if (current < 0 || current >= objects_.ObjectQty())
        return;
    const ObjectRecord& o = objects_[current];
    const float z = ZoomFactor_;
    if (o.ObjectType == KindText) {
        placeEditor(o);
        myText->Text(o.Text);
        myText->Width(o.Width * z);
        myText->Height(o.Height * z);
        myText->Visible(true);
        // The record keeps its text; the redraw leaves the object out while
        // the editor covers it.
        TextEditing = true;
        Redraw(true, false);
        myText->SelStart(0);
        myText->SelLength(static_cast<int32_t>(myText->Text().size()));
        resumeNext([&] { myText->SetFocus(); });
    } else if (o.ObjectType == KindReserved1)
        Redraw(false, false);
    DblClick();
}

void MorvDraw::myText_KeyDown(int16_t& KeyCode, int16_t)
{
    // Escape keeps the typed text instead of discarding it.
    if (KeyCode == 27) {
        takeEditedText();
        myText->Visible(false);
        TextEditing = false;
        TextEntryPending = false;
    }
    Redraw(true, false);
}

void MorvDraw::UseSelector()
{
    objects_.AddToSelection(-1);
    if (NewObj || TextEntryPending) {
        // The unfinished object is the last in the list. With three objects and CurrentObject 2,
        // dropping it leaves two, so the index is out of range and becomes -1.
        objects_.dropLast();
        if (objects_.CurrentObject >= objects_.ObjectQty())
            objects_.CurrentObject = -1;
    } else if (TextEditing && myText->Visible())
        takeEditedText();
    NewObj = PlacingObject = LineChain = false;
    MoveDrag = GripDrag = SelectionMoved = false;
    GripIndex = -1;
    TextEditing = TextEntryPending = false;
    myText->Visible(false);
    Redraw(true, false);
}
