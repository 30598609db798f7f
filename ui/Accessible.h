// What a screen reader says of the windows: names and descriptions in the game's words, pictures
// as pictures, and parts that only repeat what another part says kept quiet.
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QSlider>
#include <QString>

#include <initializer_list>

class QAction;
class QMenu;
class QWidget;

namespace ui {

// Gives a control or a figure the name a screen reader speaks, and a description where it helps.
// An empty description leaves none.
void Describe(QWidget* w, const QString& name, const QString& description = QString());

// A heading's text without its closing colon, as a name: "Органика:" gives "Органика".
QString HeadWord(const QLabel* heading);

// Ties a label to the control or figure it heads, so that a screen reader reads them together.
void TieLabel(QLabel* label, QWidget* described);

// A label that only shows, in a form of its own, what another control already says (the month
// beside the day, the marks of a scale): screen readers pass over it.
class QuietLabel : public QLabel {
    Q_OBJECT
public:
    explicit QuietLabel(const QString& text, QWidget* parent);
};

// A figure in a table: screen readers hear it by its own name (which says its row and column) and
// know the headings it stands under, so that they never read it as a loose label.
class FigureLabel : public QLabel {
    Q_OBJECT
public:
    explicit FigureLabel(QWidget* parent);
    void SetHeadings(std::initializer_list<QLabel*> headings);
    QList<QLabel*> Headings() const;

private:
    QList<QPointer<QLabel>> headings;
};

// A slider whose positions stand for a quantity in steps of `unit` (a day's quarter seconds): a
// screen reader hears the quantity, not the position.
class UnitSlider : public QSlider {
    Q_OBJECT
public:
    UnitSlider(Qt::Orientation orientation, double unit, QWidget* parent);
    double Unit() const { return unit; }

private:
    double unit;
};

// The name a screen reader speaks for a menu's title in the menu bar, where the caption says
// little ("?"); the caption on the screen stays as it is.
void NameMenuTitle(QMenu* menu, const QString& name);

// Makes sure the pictures, the quiet labels, the figures, the sliders and the named menu titles
// answer screen readers as described above. Every function and class here calls it before its
// object can be looked at: Qt asks the factories only the first time it looks at an object.
void InstallAccessibleFactory();

}  // namespace ui
