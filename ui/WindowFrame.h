// The frame that the window manager draws around the game's windows.
#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

namespace ui {

// Whether the window manager frames the window with a title bar.
bool HasTitleBar(const QWidget* w);

// The frame around a top-level window with a title bar: as the window manager reports it for the
// windows on the screen now, or for the last one there was; before the first, as it answers when
// asked. Null with no window manager, off X11, or where the window manager does not tell.
QMargins TitleBarFrame();

// For a window just shown again at `frame`: once the window manager has framed it, checks where
// the frame really is and moves it there if it is not. Does nothing off X11.
void SettleFrameAt(QWidget* w, QPoint frame);

}  // namespace ui
