/*
 * Starts the profile state with a headless panel and no hot keys, and tells registered listeners
 * when the index changes.
 */
#include "app/profiles/MakroState.h"

#include "app/profiles/HeadlessProfilePanel.h"

#include <vector>

// The own strings are passed on before they are constructed, which works because the target
// constructor takes them by reference.
MakroState::MakroState()
    : MakroState(ownLanguageFile_, ownPicturesFolder_)
{
}

MakroState::MakroState(FoundationState& foundation)
    : MakroState(foundation.LanguageFile, foundation.PicturesFolder)
{
}

// panel_ is read out of ownPanel_, so ownPanel_ has to be declared before it.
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

int32_t MakroState::addIndexListener(std::function<void()> listener)
{
    const int32_t id = nextListener_++;
    indexListeners_.emplace(id, std::move(listener));
    return id;
}

void MakroState::removeIndexListener(int32_t id)
{
    indexListeners_.erase(id);
}

void MakroState::tellIndexChanged()
{
    // A listener may add or remove listeners, so the ids are copied first: removed ones are
    // skipped, added ones wait for the next change.
    std::vector<int32_t> ids;
    for (const auto& [id, listener] : indexListeners_)
        ids.push_back(id);
    for (int32_t id : ids)
        if (auto it = indexListeners_.find(id); it != indexListeners_.end()) {
            // The copy keeps the function alive when the listener removes itself during the call.
            const std::function<void()> listener = it->second;
            listener();
        }
}
