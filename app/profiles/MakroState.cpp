#include "app/profiles/MakroState.h"

#include "app/profiles/HeadlessProfilePanel.h"

MakroState::MakroState()
    : CurrentMakro(std::make_shared<clsMakro>())
    , ownPanel_(std::make_unique<HeadlessProfilePanel>(*this))
    , panel_(ownPanel_.get())
    , hotkeys_(&noHotkeys_)
    , printer_(&noPrinter_)
{
}

MakroState::~MakroState() = default;
