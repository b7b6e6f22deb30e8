#pragma once

#include "app/foundation/FoundationState.h"
#include "app/profiles/DefaultPrinter.h"
#include "app/profiles/HotkeyRemover.h"
#include "app/profiles/ProfilePanel.h"
#include "app/profiles/clsGroup.h"
#include "app/profiles/clsMakro.h"
#include "platform/core/Collection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// The profile store's process-wide state: the three holders and what the store
// needs of its neighbours. The main window makes one and hands it to whoever
// works on profiles; everything runs on the user-interface thread.
class MakroState {
public:
    // With values of its own: a store on its own, as tests use it.
    MakroState();
    // The program's store: the language file and the pictures folder are the
    // foundation's.
    explicit MakroState(FoundationState& foundation);
    ~MakroState();
    MakroState(const MakroState&) = delete;
    MakroState& operator=(const MakroState&) = delete;

    // Every profile, in the order of the stored list and of the profile buttons.
    platform::core::Collection<std::shared_ptr<clsMakro>> MakroCollection;
    // Every group, in display order.
    platform::core::Collection<std::shared_ptr<clsGroup>> GroupCollection;
    // The profile the capture run works on; never an item of MakroCollection.
    const std::shared_ptr<clsMakro> CurrentMakro;

    // The current language file, as GetLangString takes it.
    std::string& LanguageFile;
    // The user's pictures folder with a trailing "/": the first-run target folder.
    std::string& PicturesFolder;

    // The neighbours; until one is set, the least that the store asks of it:
    // a panel that keeps its buttons and labels without drawing them, no hot
    // keys. The printer's name is "" while none is set.
    ProfilePanel& panel() const { return *panel_; }
    HotkeyRemover& hotkeys() const { return *hotkeys_; }
    std::optional<std::string> printerName() const
    {
        return printer_ ? printer_->DeviceName() : std::string();
    }
    void setPanel(ProfilePanel& panel) { panel_ = &panel; }
    void setHotkeys(HotkeyRemover& hotkeys) { hotkeys_ = &hotkeys; }
    void setPrinter(DefaultPrinter& printer) { printer_ = &printer; }

    // Who is told when CurrentMakro takes another profile's Index (SelectMakro
    // is where it does); each is told once per change, in the order added.
    // The number removes it again; a listener may remove itself or others
    // while it is told.
    int32_t addIndexListener(std::function<void()> listener);
    void removeIndexListener(int32_t id);
    void tellIndexChanged();

private:
    MakroState(std::string& languageFile, std::string& picturesFolder);

    std::string ownLanguageFile_;
    std::string ownPicturesFolder_;
    std::unique_ptr<ProfilePanel> ownPanel_;
    NoHotkeys noHotkeys_;
    ProfilePanel* panel_;
    HotkeyRemover* hotkeys_;
    DefaultPrinter* printer_ = nullptr;
    std::map<int32_t, std::function<void()>> indexListeners_;
    int32_t nextListener_ = 1;
};
