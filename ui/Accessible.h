// What a screen reader says of the windows: names and descriptions in the game's words, pictures
// as pictures, and parts that only repeat what another part says kept quiet.
#pragma once

#include <QLabel>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace ui {

// Gives a control or a figure the name a screen reader speaks, and a description where it helps.
// An empty description leaves none.
void Describe(QWidget* w, const QString& name, const QString& description = QString());

// Ties a label to the control or figure it heads, so that a screen reader reads them together.
void TieLabel(QLabel* label, QWidget* described);

// A label that only shows, in a form of its own, what another control already says (the month
// beside the day, the marks of a scale): screen readers pass over it.
class QuietLabel : public QLabel {
    Q_OBJECT
public:
    explicit QuietLabel(const QString& text, QWidget* parent);
};

// The name a screen reader speaks for a menu's title in the menu bar, where the caption says
// little ("?"); the caption on the screen stays as it is.
void NameMenuTitle(QMenu* menu, const QString& name);

// Makes sure the pictures, the quiet widgets and the named menu titles answer screen readers as
// described above. Every function here calls it; the program calls it once before it builds a
// window, since Qt asks the first time an object is looked at.
void InstallAccessibleFactory();

}  // namespace ui
