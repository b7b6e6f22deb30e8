/*
 * Keeps named integers in one static table, by window and then by upper-case name. The first
 * SetProp for a window also hooks its WM_DESTROY, and that hook erases all the window's values
 * together.
 */
#include "platform/ui/WindowProperties.h"

#include "platform/ui/Messages.h"

#include <QString>

#include <map>
#include <string>

namespace platform::ui {

namespace {

struct WindowProps {
    std::map<std::string, intptr_t> values; // by upper-case name
    HookId endHook = 0;
};

std::map<Hwnd, WindowProps>& propsTable()
{
    static std::map<Hwnd, WindowProps> table;
    return table;
}

std::string keyOf(std::string_view name)
{
    // Unicode upper case, so "Größe" and "GRÖSSE" share one key.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper().toStdString();
}

} // namespace

bool SetProp(Hwnd hwnd, std::string_view name, intptr_t value)
{
    if (!isOwnWindow(hwnd))
        return false;
    WindowProps& props = propsTable()[hwnd];
    // One hook serves all values of a window. It runs After, so Before hooks of WM_DESTROY can
    // still read them.
    if (!props.endHook)
        props.endHook = HookMessage(hwnd, WM_DESTROY, HookTime::After,
            [](bool, bool&, LRESULT&, Hwnd ended, uint32_t, WPARAM, LPARAM) { propsTable().erase(ended); });
    props.values[keyOf(name)] = value;
    return true;
}

intptr_t GetProp(Hwnd hwnd, std::string_view name)
{
    auto it = propsTable().find(hwnd);
    if (it == propsTable().end())
        return 0;
    auto value = it->second.values.find(keyOf(name));
    return value == it->second.values.end() ? 0 : value->second;
}

intptr_t RemoveProp(Hwnd hwnd, std::string_view name)
{
    auto it = propsTable().find(hwnd);
    if (it == propsTable().end())
        return 0;
    auto value = it->second.values.find(keyOf(name));
    if (value == it->second.values.end())
        return 0;
    const intptr_t removed = value->second;
    // The window's entry stays even when empty, which keeps endHook and avoids a second hook
    // later.
    it->second.values.erase(value);
    return removed;
}

} // namespace platform::ui
