/*
 * Handles the launch identifier that a desktop passes to a starting program, and names the display
 * the program runs on. TakeStartupId reads the identifier from the environment and removes it; the
 * result can then go to PrepareStartupActivation, which acts on Wayland, and CompleteStartup,
 * which acts on X11. With an empty identifier, or on another platform, those two do nothing.
 */
#include "services/desktop_activation.h"

#include <algorithm>
#include <cstring>

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace services {

namespace {

bool OnPlatform(const char* name) {
    // Matched by prefix, so wayland-egl counts as wayland.
    return QGuiApplication::platformName().startsWith(QLatin1String(name));
}

// ":0.0" and ":0" are one display: the screen after the last colon's dot is dropped.
QByteArray WithoutScreen(QByteArray display) {
    const qsizetype colon = display.lastIndexOf(':');
    // The search starts past the last colon so that dots in a host name do not count. For :0.0 the
    // colon is at 0 and the dot at 2, which leaves :0.
    const qsizetype dot = display.indexOf('.', colon + 1);
    if (colon >= 0 && dot > colon) {
        display.truncate(dot);
    }
    return display;
}

// A value of the start-up notification protocol: blanks, quotes and backslashes escaped.
QByteArray EscapedValue(const QByteArray& value) {
    QByteArray escaped;
    for (const char c : value) {
        if (c == ' ' || c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // Waits for the server's answer; the zero argument lets the server create a missing name. The
    // reply belongs to the caller, hence the free below.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The start-up notification's "remove" message: its text, zero included, in pieces of 20
// bytes, the first of type _NET_STARTUP_INFO_BEGIN, to the root window.
void CompleteX11Startup(QWidget& window, const QByteArray& startupId) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    if (screen == nullptr || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) {
        return;
    }
    QByteArray message = "remove: ID=" + EscapedValue(startupId);
    message += '\0';
    // A 20-byte identifier with nothing to escape makes 11 + 20 + 1 = 32 bytes: one piece of 20
    // and one of 12, whose last 8 bytes stay zero from the initialiser.
    for (qsizetype at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = static_cast<xcb_window_t>(window.winId());
        event.type = at == 0 ? begin : more;
        const qsizetype n = std::min<qsizetype>(20, message.size() - at);
        std::memcpy(event.data.data8, message.constData() + at, static_cast<std::size_t>(n));
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    // xcb queues requests, so without this the pieces could sit unsent.
    xcb_flush(connection);
}

}  // namespace

QByteArray DisplayIdentity() {
    QByteArray platform = QGuiApplication::platformName().toLatin1();
    if (OnPlatform("xcb")) {
        return platform + ' ' + WithoutScreen(qgetenv("DISPLAY"));
    }
    if (OnPlatform("wayland")) {
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        return platform + ' ' + (display.isEmpty() ? QByteArray("wayland-0") : display);
    }
    return platform;
}

QByteArray TakeStartupId() {
    QByteArray id = qgetenv("DESKTOP_STARTUP_ID");
    if (id.isEmpty()) {
        id = qgetenv("XDG_ACTIVATION_TOKEN");
    }
    // Cleared after both reads, so that programs started from here do not inherit this launch's
    // identifier.
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    return id;
}

// Has to come after TakeStartupId, which would otherwise clear the variable set here.
void PrepareStartupActivation(const QByteArray& startupId) {
    if (OnPlatform("wayland") && !startupId.isEmpty()) {
        // Qt's Wayland shell hands this token to the compositor with the next activation.
        qputenv("XDG_ACTIVATION_TOKEN", startupId);
    }
}

void CompleteStartup(QWidget& window, const QByteArray& startupId) {
    if (OnPlatform("xcb") && !startupId.isEmpty()) {
        CompleteX11Startup(window, startupId);
    }
}

}  // namespace services
