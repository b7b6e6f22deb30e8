/*
 * Adds or removes one _NET_WM_STATE atom on a window, using the xcb connection that Qt already
 * holds. tellWindowState looks up the two atoms, rewrites the window's property, sends the root a
 * client message with the same wish and flushes both. Its result tells whether there was an X11
 * connection, not whether the window manager complied.
 */
#include "platform/desktop/x11/X11WindowState.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::desktop::x11 {

namespace {

// Creates the atom if the server does not know it yet, and waits for the reply on each call; a
// failed request gives XCB_ATOM_NONE.
xcb_atom_t atomOf(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// An unmapped window: the window manager reads the state when it maps it.
void changeStateProperty(
    xcb_connection_t* c, xcb_window_t window, xcb_atom_t state, xcb_atom_t wanted, bool on)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
        atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    // Erasing first keeps the atom from appearing twice when it is added, and makes removing an
    // absent one harmless. The other states are written back unchanged.
    std::erase(atoms, wanted);
    if (on)
        atoms.push_back(wanted);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
        static_cast<uint32_t>(atoms.size()), atoms.data());
}

// A mapped window: the window manager owns its state and is asked.
void requestState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t state, xcb_atom_t wanted, bool on)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // The event goes to the root, so this field is what names the window meant.
    event.window = window;
    event.type = state;
    event.data.data32[0] = on ? 1 : 0; // add, remove
    event.data.data32[1] = wanted;
    event.data.data32[3] = 1; // from an application
    // With these masks the event reaches the client that selected substructure redirection on the
    // root, which is the window manager.
    xcb_send_event(c, 0, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
}

} // namespace

bool tellWindowState(std::uint32_t window, const char* stateName, bool on)
{
    // Null when Qt runs on another platform, such as Wayland.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_atom_t state = atomOf(c, "_NET_WM_STATE");
    const xcb_atom_t wanted = atomOf(c, stateName);
    if (state == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE)
        return true;
    // Whether the window manager has mapped the window yet is not known
    // here; each way is ignored where the other one counts.
    changeStateProperty(c, id, state, wanted, on);
    requestState(c, id, state, wanted, on);
    // xcb buffers requests; without the flush they could wait until something else is sent.
    xcb_flush(c);
    return true;
}

} // namespace platform::desktop::x11
