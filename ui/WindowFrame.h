// The frame that the window manager draws around the game's windows.
#pragma once

#include <QMargins>

class QWidget;

namespace ui {

bool HasTitleBar(const QWidget* w);

// The frame around a top-level window with a title bar: as the window manager reports it for the
// windows on the screen now, or for the last one there was; before the first, as it answers when
// asked. Null with no window manager, off X11, or where the window manager does not tell.
QMargins TitleBarFrame();

}  // namespace ui
