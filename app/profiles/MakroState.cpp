#include "app/profiles/MakroState.h"

#include "app/profiles/HeadlessProfilePanel.h"

MakroState::MakroState()
    : MakroState(ownLanguageFile_, ownPicturesFolder_)
{
}

MakroState::MakroState(FoundationState& foundation)
    : MakroState(foundation.LanguageFile, foundation.PicturesFolder)
{
}

MakroState::MakroState(std::string& languageFile, std::string& picturesFolder)
    : CurrentMakro(std::make_shared<clsMakro>())
    , LanguageFile(languageFile)
    , PicturesFolder(picturesFolder)
    , ownPanel_(std::make_unique<HeadlessProfilePanel>(*this))
    , panel_(ownPanel_.get())
    , hotkeys_(&noHotkeys_)
{
}

MakroState::~MakroState() = default;
