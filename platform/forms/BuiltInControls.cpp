/*
 * Lists the standard controls as pairs of a ProgID and a factory, so that a control can be created
 * from its name alone. The factory takes a ControlPlace and returns a new control that the caller
 * owns.
 */
#include "platform/forms/BuiltInControls.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/FileListBox.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/ImageCombo.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/TreeView.h"

namespace platform::forms {

namespace {

// The lambda captures nothing; the class is fixed by T, which needs a constructor taking a
// ControlPlace.
template <class T> std::pair<std::string, ControlFactory> entry(const char* progId)
{
    return { progId, [](const ControlPlace& place) { return std::make_unique<T>(place); } };
}

} // namespace

std::vector<std::pair<std::string, ControlFactory>> builtInControlClasses()
{
    // Built anew for each call and handed over by value. A further control needs its header above
    // and one entry here.
    return {
        entry<CheckBox>("VB.CheckBox"),
        entry<ComboBox>("VB.ComboBox"),
        entry<CommandButton>("VB.CommandButton"),
        entry<FileListBox>("VB.FileListBox"),
        entry<Frame>("VB.Frame"),
        entry<HScrollBar>("VB.HScrollBar"),
        entry<Image>("VB.Image"),
        entry<ImageCombo>("MSComctlLib.ImageCombo"),
        entry<Label>("VB.Label"),
        entry<Line>("VB.Line"),
        entry<ListBox>("VB.ListBox"),
        entry<OptionButton>("VB.OptionButton"),
        entry<PictureBox>("VB.PictureBox"),
        entry<RichTextBox>("RichTextLib.RichTextBox"),
        entry<Shape>("VB.Shape"),
        entry<TextBox>("VB.TextBox"),
        entry<TreeView>("MSComctlLib.TreeView"),
        entry<Timer>("VB.Timer"),
        entry<VScrollBar>("VB.VScrollBar"),
    };
}

} // namespace platform::forms
