/*
 * Registers global hot keys on a window, keeps a record of each and turns a press into a capture.
 * AddHotkey and RemoveHotkey keep the system's registrations and HotkeyCollection in step; the
 * first record hooks WM_HOTKEY on the window and removing the last one unhooks it. A press reaches
 * HotkeyWindowProc, which finds the record by its identity and starts the run for the matching
 * profiles. All of them share the one static HotkeyModule, and presses have no effect until
 * connect has filled it.
 */
#include "app/capture/ModHotKey.h"

#include "app/capture/CaptureRun.h"
#include "app/capture/clsHotkeys.h"
#include "app/foundation/ModLanguage.h"
#include "app/profiles/HotkeyRemover.h"
#include "app/profiles/HotkeySettings.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/Collection.h"
#include "platform/desktop/HotKeys.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MsgBox.h"

#include <string>

namespace ModHotKey {

namespace {

using platform::desktop::HWND;
using namespace platform::ui;

// The profile store's reset removes the keys of the hot-key window.
class HotkeyWindowRemover final : public HotkeyRemover {
public:
    bool RemoveAllHotkeys() override { return ModHotKey::RemoveAllHotkeys(HotkeyWindow()); }
};

struct HotkeyModule {
    // Keyed by recordKey of the identity; positions count from 1.
    platform::core::Collection<clsHotkeys> HotkeyCollection;
    // Stands for the window procedure that the subclass replaced: the hook
    // in front of the window's own handling, 0 while not subclassed.
    HookId subclass = 0;
    HWND window = 0;
    CaptureRun* run = nullptr;
    MakroState* makros = nullptr;
    const HotkeySettings* settings = nullptr;
    HotkeyWindowRemover remover;
};

HotkeyModule& module()
{
    static HotkeyModule m;
    return m;
}

std::string recordKey(int32_t id)
{
    return "id_" + std::to_string(id);
}

void HotkeyWindowProc(HWND, uint32_t message, WPARAM wParam)
{
    HotkeyModule& m = module();
    // A press during a running capture is dropped, not queued.
    if (message != WM_HOTKEY || !m.run || !m.makros || !m.settings || m.run->State.CaptureRunning)
        return;
    // The message carries the identity given to RegisterHotKey. Taking it back to a signed 32-bit
    // value yields the same key text that AddHotkey built.
    const std::string key = recordKey(static_cast<int32_t>(static_cast<uint32_t>(wParam)));
    if (!m.HotkeyCollection.Contains(key))
        return;
    const int32_t id = m.HotkeyCollection.Item(key).ID;
    // In this mode one key serves the whole program: only OHKUniKey starts a capture, with the
    // current selection, and other recorded keys are ignored.
    if (m.settings->OneHotKey == 1) {
        if (id == m.settings->OHKUniKey)
            m.run->ActivateCapture(0);
        return;
    }
    // A capture may run events of its own; the collection is read afresh
    // on every step.
    for (long i = 1; i <= m.makros->MakroCollection.Count(); ++i) {
        const auto profile = m.makros->MakroCollection.Item(i);
        if (profile->UniIndex != id)
            continue;
        // SelectedMakroIndex is the position in the collection, while SelectMakro takes the
        // profile's own Index. SelectMakro runs first because the next line reads CurrentMakro.
        // The loop goes on afterwards, so each profile that shares the identity gets its capture.
        m.run->SelectedMakroIndex = static_cast<int16_t>(i);
        ModMakros::SelectMakro(*m.makros, profile->Index);
        m.run->SetMakro(m.run->SelectedMakroIndex, m.makros->CurrentMakro->Quelle, false, "");
        m.run->ActivateCapture(0);
    }
}

void subclass(HWND hWnd)
{
    HotkeyModule& m = module();
    m.window = hWnd;
    m.subclass = HookMessage(hWnd, WM_HOTKEY, HookTime::Before,
        [](bool, bool&, LRESULT&, Hwnd h, uint32_t message, WPARAM w, LPARAM) {
            HotkeyWindowProc(h, message, w);
        });
}

void unsubclass()
{
    HotkeyModule& m = module();
    if (m.subclass)
        UnhookMessage(m.subclass);
    // Clearing the id lets the next AddHotkey hook the window again.
    m.subclass = 0;
    m.window = 0;
}

void refused()
{
    const HotkeyModule& m = module();
    const std::string& file = m.makros ? m.makros->LanguageFile : std::string();
    MsgBox(ModLanguage::GetLangString(539, file) + "\n" + ModLanguage::GetLangString(540, file) + "\n"
            + ModLanguage::GetLangString(541, file),
        vbOKOnly);
}

} // namespace

void connect(CaptureRun& run, MakroState& makros, const HotkeySettings& settings)
{
    HotkeyModule& m = module();
    m.run = &run;
    m.makros = &makros;
    m.settings = &settings;
    // The remover is part of the static module, so the reference stays valid until the program
    // ends.
    makros.setHotkeys(m.remover);
}

HWND HotkeyWindow()
{
    // Created on the first call; later calls give the same handle, so keys are registered and
    // removed on one window.
    static const HWND window = CreateWindowEx(0, "CapsiloHotkeys", "", 0, 0, 0, 1, 1);
    return window;
}

bool AddHotkey(HWND hWnd, int32_t KeyCode, int32_t Shift, int32_t& ID)
{
    // Registration comes first, so a refused key leaves neither a record nor a hook.
    if (!platform::desktop::RegisterHotKey(
            hWnd, ID, static_cast<uint32_t>(Shift), static_cast<uint32_t>(KeyCode))) {
        refused();
        return false;
    }
    HotkeyModule& m = module();
    const std::string key = recordKey(ID);
    if (!m.HotkeyCollection.Contains(key))
        m.HotkeyCollection.Add(clsHotkeys { KeyCode, Shift, ID }, key);
    if (m.HotkeyCollection.Count() == 1 && !m.subclass)
        subclass(hWnd);
    return true;
}

bool RemoveHotkey(HWND hWnd, int32_t KeyCode, int32_t Shift)
{
    HotkeyModule& m = module();
    for (long i = 1; i <= m.HotkeyCollection.Count(); ++i) {
        const clsHotkeys& record = m.HotkeyCollection.Item(i);
        if (record.KeyCode != KeyCode || record.Shift != Shift)
            continue;
        // If the system does not give the key up, record and hook stay, and the removal can be
        // tried again.
        if (!platform::desktop::UnregisterHotKey(hWnd, record.ID))
            return false;
        if (m.HotkeyCollection.Count() == 1)
            unsubclass();
        m.HotkeyCollection.Remove(i);
        return true;
    }
    return false;
}

bool RemoveAllHotkeys(HWND hWnd)
{
    HotkeyModule& m = module();
    // Each successful pass removes one record, so the loop ends. The first failure stops it and
    // leaves the remaining records in place.
    while (m.HotkeyCollection.Count() > 0) {
        const clsHotkeys& last = m.HotkeyCollection.Item(m.HotkeyCollection.Count());
        if (!RemoveHotkey(hWnd, last.KeyCode, last.Shift))
            return false;
    }
    return true;
}

} // namespace ModHotKey
