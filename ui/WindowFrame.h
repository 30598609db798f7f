// The frame that the window manager draws around the game's windows.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace ui {

// Whether the window manager frames the window with a title bar.
bool HasTitleBar(const QWidget* w);

// The frame around a top-level window with a title bar, in Qt's device-independent pixels: as the
// window manager reports it for the windows on the screen now, or for the last one there was;
// before the first, as it answered the question AskFrameEarly put. Null with no window manager,
// off X11, or where the window manager has not told (yet).
QMargins TitleBarFrame();

// Whether the window manager places a window where the game asks only when the window is new to
// it, and keeps it where it put it when it is shown again or moved (Weston's, for X11 programs on
// a Wayland desktop). It tells nothing of its frames either.
bool PlacesOnlyNewWindows();

// Asks the window manager, without waiting for the answer, what frame it will draw around the
// game's windows, so that the answer is there when the first window is placed. Does nothing off
// X11 or where the window manager does not take the question.
void AskFrameEarly();

// The screen a window is centred on: the one that holds the window it belongs to (a dialog's or a
// message's main window), the one that holds it already (a window shown again), or the primary
// screen (the first window).
QScreen* ScreenToCentreOn(const QWidget* w);

// Where the frame of a window of `outer` size is to stand in `area` (a screen's work area): in
// the centre; a window taller than the area with its top at the area's top, so that its title bar
// and menu stay on the screen; wider, centred across all the same.
QPoint CentredIn(const QRect& area, QSize outer);

// For a window just hidden that is to be shown again at once: waits, a quarter of a second at
// most, until the window manager has let it go (ICCCM's withdrawn state). A window manager that
// is still letting it go when it is mapped again may lose it (icewm keeps it unmapped). Does
// nothing off X11 or without a window manager.
void AwaitWithdrawal(QWidget* w);

// For a window being shown centred: once the window manager has framed it, looks at its real
// frame in the screen's own pixels and moves it to the centre of its screen's work area (by the
// rule of CentredIn) if it is not there. Does nothing off X11.
void SettleCentred(QWidget* w);

}  // namespace ui
