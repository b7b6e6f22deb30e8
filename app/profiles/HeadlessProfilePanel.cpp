/*
 * Rebuilds the recorded buttons and labels from the profile state's collections, which count from
 * 1.
 */
#include "app/profiles/HeadlessProfilePanel.h"

#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"

void HeadlessProfilePanel::Redraw_Makro_Buttons()
{
    UnloadMakroButtons();
    for (long i = 1; i <= state_.MakroCollection.Count(); ++i)
        Create_Makro_Button(ModMakros::MakroButtonFor(state_, static_cast<int16_t>(i)));
}

void HeadlessProfilePanel::Arrange_Makros()
{
    // Label 0 keeps its caption for the first group, so three groups give labels 0 to 2.
    labels_.resize(1);
    for (long k = 2; k <= state_.GroupCollection.Count(); ++k)
        AddGroupLabel(state_.GroupCollection.Item(k)->GroupName);
}
