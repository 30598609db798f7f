// The frame that the window manager draws around the game's windows.

#include "ui/WindowFrame.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace ui {

namespace {

#if QT_CONFIG(xcb)

xcb_connection_t* Connection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr), &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window's property of the given type, at most `count` 32-bit values of it.
std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> Property(
    xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type, uint32_t count) {
    return {xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, count), nullptr),
            &free};
}

bool Supports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t what) {
    const auto reply = Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == what) return true;
    return false;
}

// The frame the window manager has put, or would put, around the window `w`.
bool FrameExtents(xcb_connection_t* c, xcb_window_t w, QMargins& frame) {
    static const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");  // one X connection a run
    const auto reply = Property(c, w, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
    return true;
}

// Asks the window manager what frame it would draw around a new window (the EWMH request made
// for a window before it is mapped), with a throw-away window that is never shown.
QMargins AskWindowManager() {
    xcb_connection_t* c = Connection();
    if (!c) return {};
    const xcb_window_t root = Root(c);
    if (root == XCB_WINDOW_NONE) return {};
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !Supports(c, root, request))
        return {};

    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Of a fixed size, as the game's windows are: some window managers frame a window that can
    // be resized with a wider border.
    uint32_t hints[18] = {};
    hints[0] = 16 | 32;  // the minimum and the maximum size are given
    hints[5] = hints[7] = 100;
    hints[6] = hints[8] = 100;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, probe, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_client_message_event_t ask;
    std::memset(&ask, 0, sizeof ask);
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = probe;
    ask.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);

    // A window manager that says it answers does so at once; give it a fifth of a second.
    QMargins frame;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!FrameExtents(c, probe, frame) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return frame;
}

// Where the frame of the shown window `w` really is, asked of the X server rather than taken from
// what Qt last heard; false before the window manager has framed the window.
bool FramePositionOnScreen(QWidget* w, QPoint& frame) {
    xcb_connection_t* c = Connection();
    if (!c || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->handle()) return false;
    const auto id = xcb_window_t(w->winId());
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    QMargins extents;
    if (!FrameExtents(c, id, extents)) return false;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, Root(c), 0, 0), nullptr),
        &free);
    if (!at) return false;
    frame = QPoint(at->dst_x - extents.left(), at->dst_y - extents.top());
    return true;
}

// Asks the window manager to move the frame of the shown window `w` to `frame`.
void MoveFrameTo(QWidget* w, QPoint frame) {
    xcb_connection_t* c = Connection();
    if (!c || !w->windowHandle() || !w->windowHandle()->handle()) return;
    const auto id = xcb_window_t(w->winId());
    // The window manager reads the position by the window's gravity: the frame's corner for
    // NorthWest (the default), the client area's for Static.
    QPoint at = frame;
    const auto hints = Property(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
    if (hints && hints->format == 32 && xcb_get_property_value_length(hints.get()) >= 18 * 4) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(hints.get()));
        constexpr uint32_t GravityGiven = 1u << 9;
        constexpr uint32_t StaticGravity = 10;
        QMargins extents;
        if ((v[0] & GravityGiven) && v[17] == StaticGravity && FrameExtents(c, id, extents))
            at += QPoint(extents.left(), extents.top());
    }
    const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y())};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
}

#else

QMargins AskWindowManager() { return {}; }

#endif

}  // namespace

bool HasTitleBar(const QWidget* w) { return !(w->windowFlags() & Qt::FramelessWindowHint); }

QMargins TitleBarFrame() {
    static QMargins known;
    static bool asked = false;
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible() || !HasTitleBar(t) || !t->windowHandle()) continue;
        const QMargins frame = t->windowHandle()->frameMargins();
        if (!frame.isNull()) known = frame;
    }
    if (known.isNull() && !asked) {
        asked = true;
        known = AskWindowManager();
    }
    return known;
}

void SettleFrameAt(QWidget* w, QPoint frame) {
#if QT_CONFIG(xcb)
    if (!Connection()) return;
    // Looked at every 25 ms for at most a second: the window manager frames a window soon after
    // it is mapped.
    auto* timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, w, [w, timer, frame, tries = 0]() mutable {
        QPoint at;
        const bool framed = FramePositionOnScreen(w, at);
        if (framed && at != frame) MoveFrameTo(w, frame);
        if (framed || ++tries == 40 || !w->isVisible()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(25);
#else
    (void)w, (void)frame;
#endif
}

}  // namespace ui
