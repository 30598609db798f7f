// The frame that the window manager draws around the game's windows.

#include "ui/WindowFrame.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>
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

// Set on a window once it has been centred: it is centred again on the screen that holds it.
const char* const CentredBefore = "tarnova-centred-before";

// The frame Weston's window manager draws, in Qt's pixels, as read off the first window it
// placed where it was asked (it does not tell).
QMargins compositorFrame;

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

// The name the window manager gives itself on its check window (EWMH), empty without one.
QByteArray WindowManagerName(xcb_connection_t* c) {
    const xcb_window_t root = Root(c);
    const auto check = Property(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) != 4) return {};
    const auto id = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name = Property(c, id, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 64);
    if (!name || name->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                      xcb_get_property_value_length(name.get()));
}

// The throw-away window, never shown, that the EWMH question about the frame of a new window was
// asked for, and the answer once it came, in the screen's pixels.
xcb_window_t probe = XCB_WINDOW_NONE;
bool answered = false;
QMargins answer;

void Ask() {
    xcb_connection_t* c = Connection();
    if (!c || probe != XCB_WINDOW_NONE || answered) return;
    const xcb_window_t root = Root(c);
    if (root == XCB_WINDOW_NONE) return;
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !Supports(c, root, request)) {
        answered = true;  // nobody to ask: the first window is placed without, then settled
        return;
    }
    probe = xcb_generate_id(c);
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
}

// The answer to the question, if it has come by now; never waits. Some window managers that say
// they answer never do (the windows are then placed without and settled once framed).
bool Answer(QMargins& frame) {
    if (!answered && probe != XCB_WINDOW_NONE) {
        xcb_connection_t* c = Connection();
        if (c && FrameExtents(c, probe, answer)) {
            answered = true;
            xcb_destroy_window(c, probe);
            xcb_flush(c);
            probe = XCB_WINDOW_NONE;
        }
    }
    frame = answer;
    return answered && !answer.isNull();
}

// Where the frame of the shown window `w` really is and how large it is, in the screen's pixels,
// asked of the X server rather than taken from what Qt last heard; false before the window
// manager has framed the window.
bool FrameOnScreen(QWidget* w, QRect& frame) {
    xcb_connection_t* c = Connection();
    if (!c || !w->isVisible() || !w->windowHandle() || !w->windowHandle()->handle()) return false;
    const auto id = xcb_window_t(w->winId());
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    QMargins extents;
    if (!FrameExtents(c, id, extents)) return false;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, Root(c), 0, 0), nullptr),
        &free);
    if (!geometry || !at) return false;
    frame = QRect(at->dst_x - extents.left(), at->dst_y - extents.top(),
                  geometry->width + extents.left() + extents.right(),
                  geometry->height + extents.top() + extents.bottom());
    return true;
}

// Asks the window manager to move the frame of the shown window `w` to `frame`, in the screen's
// pixels.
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

// Once the new window `w` is framed (within 2 s), reads off the frame around it as the distance from `asked`,
// the frame's corner it was placed at, to its client area; the frame's bottom and right as wide
// as its left side.
void ReadCompositorFrame(QWidget* w, QPoint asked) {
    auto* timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, w, [w, timer, asked, tries = 0]() mutable {
        xcb_connection_t* c = Connection();
        bool done = !c || !w->isVisible() || !w->windowHandle() || ++tries == 80;
        if (!done) {
            const auto id = xcb_window_t(w->winId());
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
                xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr), &free);
            std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> at(
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, Root(c), 0, 0),
                                                nullptr),
                &free);
            // Framed (no longer a child of the root), and the frame moved where it was asked
            // (it is made in the corner of the screen first).
            if (tree && at && tree->parent != tree->root) {
                const qreal ratio = w->devicePixelRatioF();
                const int left = qRound(at->dst_x / ratio) - asked.x();
                const int top = qRound(at->dst_y / ratio) - asked.y();
                if (left >= 0 && top >= 0 && left < 100 && top < 100) {
                    compositorFrame = QMargins(left, top, left, left);
                    done = true;
                }
            }
        }
        if (done) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(25);
}

#endif

// A screen's work area in the screen's own pixels. Qt keeps a screen's corner where the screen
// has it and scales what lies beyond it by the screen's ratio.
QRect NativeWorkArea(const QScreen* screen) {
    const QRect whole = screen->geometry(), area = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    const QPointF corner = QPointF(whole.topLeft()) + QPointF(area.topLeft() - whole.topLeft()) * ratio;
    return QRect(corner.toPoint(), (QSizeF(area.size()) * ratio).toSize());
}

}  // namespace

bool HasTitleBar(const QWidget* w) { return !(w->windowFlags() & Qt::FramelessWindowHint); }

QMargins TitleBarFrame() {
    static QMargins known;
    // Qt's idea of the frame there holds the compositor's shadow; the frame itself is not told,
    // but read off the first window placed (null before).
    if (PlacesOnlyNewWindows()) return compositorFrame;
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (!t->isVisible() || !HasTitleBar(t) || !t->windowHandle()) continue;
        const QMargins frame = t->windowHandle()->frameMargins();
        if (!frame.isNull()) known = frame;
    }
#if QT_CONFIG(xcb)
    QMargins native;
    if (known.isNull() && Connection()) {
        Ask();
        if (Answer(native)) {
            // The window manager answers in the screen's pixels.
            const QScreen* screen = QGuiApplication::primaryScreen();
            const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
            return QMargins(qRound(native.left() / ratio), qRound(native.top() / ratio),
                            qRound(native.right() / ratio), qRound(native.bottom() / ratio));
        }
    }
#endif
    return known;
}

void AwaitWithdrawal(QWidget* w) {
#if QT_CONFIG(xcb)
    xcb_connection_t* c = Connection();
    if (!c || !w->windowHandle() || !w->windowHandle()->handle()) return;
    const auto id = xcb_window_t(w->winId());
    static const xcb_atom_t state = Atom(c, "WM_STATE");  // one X connection a run
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    for (;;) {
        // WM_STATE holds the state first: 0 withdrawn, 1 normal, 3 iconic. None at all: the
        // window manager has let it go, or there is none.
        const auto reply = Property(c, id, state, state, 2);
        const bool held = reply && reply->format == 32 &&
                          xcb_get_property_value_length(reply.get()) >= 4 &&
                          *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) != 0;
        if (!held || std::chrono::steady_clock::now() >= until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
#else
    (void)w;
#endif
}

bool PlacesOnlyNewWindows() {
#if QT_CONFIG(xcb)
    // Asked of the window manager once a run.
    static const bool only = [] {
        xcb_connection_t* c = Connection();
        return c && WindowManagerName(c) == "Weston WM";
    }();
    return only;
#else
    return false;
#endif
}

void AskFrameEarly() {
#if QT_CONFIG(xcb)
    Ask();
#endif
}

QScreen* ScreenToCentreOn(const QWidget* w) {
    if (const QWidget* parent = w->parentWidget())
        if (QScreen* s = parent->window()->screen()) return s;
    if (w->property(CentredBefore).toBool() && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

QPoint CentredIn(const QRect& area, QSize outer) {
    const int x = area.x() + (area.width() - outer.width() + 1) / 2;
    const int y = outer.height() > area.height() ? area.y()
                                                 : area.y() + (area.height() - outer.height() + 1) / 2;
    return {x, y};
}

void SettleCentred(QWidget* w) {
    w->setProperty(CentredBefore, true);
#if QT_CONFIG(xcb)
    if (!Connection()) return;
    if (PlacesOnlyNewWindows()) {
        // There a new window is placed where asked, its frame's corner at the position given, and
        // never moved after; the frame it got is read off once, for the windows placed later.
        if (compositorFrame.isNull() && HasTitleBar(w) && !w->parentWidget())
            ReadCompositorFrame(w, w->pos());
        return;
    }
    // Looked at every 25 ms for at most a second: the window manager frames a window soon after
    // it is mapped, and may take a moment to carry out a move.
    auto* timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, w, [w, timer, tries = 0]() mutable {
        QRect frame;
        const QScreen* screen = ScreenToCentreOn(w);
        bool done = !w->isVisible() || !screen || ++tries == 40;
        if (!done && FrameOnScreen(w, frame)) {
            const QPoint target = CentredIn(NativeWorkArea(screen), frame.size());
            if (frame.topLeft() == target)
                done = true;
            else
                MoveFrameTo(w, target);
        }
        if (done) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(25);
#else
    (void)w;
#endif
}

}  // namespace ui
