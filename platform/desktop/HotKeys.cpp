/*
 * Keeps one table of the program's hot-key registrations and turns a key press reported by the
 * backend into WM_HOTKEY for the window that registered it. RegisterHotKey takes the backend's
 * grab before it adds an entry, and deliver looks the press up by key and modifiers. A window with
 * entries also has a WM_DESTROY hook that unregisters them, and the hook goes when its last entry
 * does.
 */
#include "platform/desktop/HotKeys.h"

#include "platform/ui/Messages.h"
#include "platform/ui/internal/KeyCodes.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <vector>

namespace platform::desktop {

namespace {

struct Registration {
    HWND hwnd;
    int id;
    std::uint32_t modifiers;
    // 0 for an entry without a key, which holds no grab in the backend.
    int vk;
};

struct HotKeyTable {
    std::vector<Registration> registrations;
    // Every window with registrations gives them up when it ends.
    std::vector<std::pair<HWND, ui::HookId>> destroyHooks;
};

HotKeyTable& hotKeys()
{
    static HotKeyTable table;
    return table;
}

constexpr std::uint32_t kKnownModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// Tests just the Ctrl and Alt bits, so Ctrl+Alt+Shift+F5 counts as well.
bool switchesConsoles(std::uint32_t modifiers, int vk)
{
    const std::uint32_t ctrlAlt = MOD_CONTROL | MOD_ALT;
    return (modifiers & ctrlAlt) == ctrlAlt && vk >= ui::VK_F1 && vk <= ui::VK_F12;
}

// The first match ends the search, since RegisterHotKey refuses a second entry with the same key
// and modifiers.
void deliver(int vk, std::uint32_t modifiers)
{
    for (const Registration& r : hotKeys().registrations)
        if (r.vk == vk && r.modifiers == modifiers) {
            // Copied out of the entry, because the queued call runs later, when the table may have
            // changed.
            const HWND hwnd = r.hwnd;
            // Through unsigned int, so that a negative identity is not sign-extended into a wider
            // WPARAM.
            const auto id = static_cast<ui::WPARAM>(static_cast<unsigned int>(r.id));
            const ui::LPARAM where = ui::MAKELPARAM(static_cast<int>(modifiers), vk);
            // The backend calls from inside its event reading; the window's
            // handling may run a capture that reads events itself.
            auto send = [hwnd, id, where] { ui::SendMessage(hwnd, ui::WM_HOTKEY, id, where); };
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, send, Qt::QueuedConnection);
            else
                send();
            return;
        }
}

// The identities are gathered first because UnregisterHotKey erases from the vector being walked.
// One listed twice is fully released by its first call, and the second finds nothing.
void forgetWindow(HWND hwnd)
{
    HotKeyTable& t = hotKeys();
    std::vector<int> ids;
    for (const Registration& r : t.registrations)
        if (r.hwnd == hwnd)
            ids.push_back(r.id);
    for (int id : ids)
        UnregisterHotKey(hwnd, id);
}

void watchDestruction(HWND hwnd)
{
    HotKeyTable& t = hotKeys();
    if (std::any_of(
            t.destroyHooks.begin(), t.destroyHooks.end(), [hwnd](const auto& h) { return h.first == hwnd; }))
        return;
    const ui::HookId hook = ui::HookMessage(hwnd, ui::WM_DESTROY, ui::HookTime::After,
        [](bool, bool&, ui::LRESULT&, ui::Hwnd h, uint32_t, ui::WPARAM, ui::LPARAM) { forgetWindow(h); });
    if (hook)
        t.destroyHooks.emplace_back(hwnd, hook);
}

// Must run after the entry is erased: while the window has another registration, its hook stays.
void stopWatching(HWND hwnd)
{
    HotKeyTable& t = hotKeys();
    if (std::any_of(t.registrations.begin(), t.registrations.end(),
            [hwnd](const Registration& r) { return r.hwnd == hwnd; }))
        return;
    std::erase_if(t.destroyHooks, [hwnd](const auto& h) {
        if (h.first != hwnd)
            return false;
        ui::UnhookMessage(h.second);
        return true;
    });
}

} // namespace

bool RegisterHotKey(HWND hwnd, int id, std::uint32_t modifiers, std::uint32_t vk)
{
    HotKeyTable& t = hotKeys();
    const int key = static_cast<int>(vk);
    if (!ui::ownWindow(hwnd) || (modifiers & ~kKnownModifiers) || vk > 0xFE
        || switchesConsoles(modifiers, key))
        return false;
    // Without a key the combination is accepted and never pressed, as the
    // program's profiles without a key expect.
    if (vk == 0) {
        t.registrations.push_back({ hwnd, id, modifiers, 0 });
        watchDestruction(hwnd);
        return true;
    }
    // Keyless entries returned earlier, so this duplicate check does not limit them.
    if (std::any_of(t.registrations.begin(), t.registrations.end(),
            [&](const Registration& r) { return r.vk == key && r.modifiers == modifiers; }))
        return false;
    Backend& desktop = backend();
    if (!(desktop.capabilities() & kGrabsKeys))
        return false;
    // The backend may have been replaced since the last registration.
    desktop.setHotKeyHandler(deliver);
    if (desktop.grabKey(key, modifiers) != GrabResult::Grabbed)
        return false;
    // Added after the grab succeeded, so an entry with a key always has a grab to release.
    t.registrations.push_back({ hwnd, id, modifiers, key });
    watchDestruction(hwnd);
    return true;
}

bool UnregisterHotKey(HWND hwnd, int id)
{
    HotKeyTable& t = hotKeys();
    bool found = false;
    // Walks the whole table, as one identity may hold several combinations.
    for (auto it = t.registrations.begin(); it != t.registrations.end();) {
        if (it->hwnd == hwnd && it->id == id) {
            if (it->vk)
                backend().releaseKey(it->vk, it->modifiers);
            it = t.registrations.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    if (found)
        stopWatching(hwnd);
    return found;
}

} // namespace platform::desktop
