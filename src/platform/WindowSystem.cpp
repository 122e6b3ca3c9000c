#include "platform/WindowSystem.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace platform {

#if QT_CONFIG(xcb)
namespace {

// The atom of that name, or none when no client has named it yet.
xcb_atom_t existingAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool hasNetWmState(xcb_connection_t* connection, xcb_window_t window, const char* name)
{
    const xcb_atom_t property = existingAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t state = existingAtom(connection, name);
    if (property == XCB_ATOM_NONE || state == XCB_ATOM_NONE) return false;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) found = states[i] == state;
    }
    std::free(reply);
    return found;
}

}  // namespace
#endif

bool windowSystemKeepsAbove(const QWindow* window)
{
    // A window without its platform window has nothing in the window system yet; asking its id would
    // make one. Asked of the QWindow that already has its platform window, the id makes nothing:
    // unlike QWidget::winId(), it marks no widget native and so turns no sibling into a native window.
    if (!window || !window->handle()) return false;
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return hasNetWmState(x11->connection(), static_cast<xcb_window_t>(window->winId()),
                             "_NET_WM_STATE_ABOVE");
#endif
    return window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

void giveKeyboard(const QWindow* window, unsigned long time)
{
    if (!window || !window->handle()) return;
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        // Checked: a window not viewable is refused with an error, which is ours to read, not Qt's to
        // print. The answer also means the window system has done it before anything said later.
        const xcb_void_cookie_t cookie = xcb_set_input_focus_checked(
            connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
            time ? static_cast<xcb_timestamp_t>(time) : XCB_CURRENT_TIME);
        std::free(xcb_request_check(connection, cookie));
        return;
    }
#endif
    Q_UNUSED(time);
}

}  // namespace platform
