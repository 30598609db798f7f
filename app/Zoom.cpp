// Window zoom.

#include "app/Zoom.h"

#include "app/TfrmMain.h"
#include "ui/Widgets.h"
#include "ui/WindowFrame.h"

#include <QPointer>
#include <QApplication>
#include <QTimer>

namespace Zoom {

namespace {

// Grows (steps > 0) or shrinks the window and the controls that follow its size.
void Resize(TfrmMain& f, int steps) {
    const int dw = StepWidth * steps, dh = StepHeight * steps;
    f.SetClientSize(f.Client()->size() + QSize(dw, dh));
    f.Image1->resize(f.Image1->size() + QSize(dw, dh));
    f.Bevel1->resize(f.Bevel1->size() + QSize(dw, dh));
    f.Bevel2->setGeometry(f.Bevel2->geometry().adjusted(dw, 0, dw, dh));
    for (QWidget* b : f.CommandButtons()) b->move(b->x() + dw, b->y());
    f.CenterOnScreenWhenShown();
}

// The zoom commands follow the level: in while there is a larger step, out while there is a
// smaller one.
void FollowLevel(TfrmMain& f) {
    const bool in = f.ZoomLevel < MaxLevel, out = f.ZoomLevel > 0;
    f.btnZoomIn->setEnabled(in);
    f.miZoomIn->setEnabled(in);
    f.btnZoomOut->setEnabled(out);
    f.miZoomOut->setEnabled(out);
}

// Makes the window the active one for Qt's widgets when the window system has it focused.
void KeepActive(TfrmMain& f) {
    if (f.isVisible() && !f.isActiveWindow() && f.windowHandle() &&
        QGuiApplication::focusWindow() == f.windowHandle())
        QApplication::setActiveWindow(&f);
}

// One step up (+1) or down (-1); nothing beyond the last level. The window disappears and comes
// back centred at its new size.
void Step(TfrmMain& f, int step) {
    const int level = f.ZoomLevel + step;
    if (level < 0 || level > MaxLevel) return;
    // Hiding the window takes the keyboard from it; it goes back where it was.
    const QPointer<QWidget> focused = f.focusWidget();
    f.hide();
    ui::AwaitWithdrawal(&f);
    f.ZoomLevel = level;
    Resize(f, step);
    f.show();
    f.raise();
    f.activateWindow();
    FollowLevel(f);
    f.RestoreFocus(focused);
    // Hiding the window made Qt's widgets forget that it is the active window, while the window
    // system never took the focus from it: with nothing active, no control has the focus in
    // Qt's eyes and screen readers hear of none. Tell the widgets again, now and once the window
    // system has answered.
    KeepActive(f);
    QTimer::singleShot(0, &f, [&f] { KeepActive(f); });
}

}  // namespace

void ZoomIn(TfrmMain& f) { Step(f, +1); }
void ZoomOut(TfrmMain& f) { Step(f, -1); }

void ApplyStored(TfrmMain& f, int level) {
    if (level >= 1 && level <= MaxLevel) Resize(f, level);
    FollowLevel(f);
}

}  // namespace Zoom
