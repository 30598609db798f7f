// Screen reader support.

#include "ui/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <cmath>

#include "ui/Widgets.h"

namespace ui {

namespace {

// Dynamic property that NameMenuTitle puts on a menu's title action. Factory wraps an action only
// when it carries this property, and NamedMenuTitle reads its spoken name back from it.
const char* const TitleNameProperty = "tarnova-title-name";

// A widget that a screen reader is to pass over: it reports itself as not shown.
class QuietWidget : public QAccessibleWidget {
public:
    explicit QuietWidget(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        // Starts from the state Qt would report and changes only these two flags, so the other
        // flags, such as disabled, still follow the widget.
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

// A figure with the headings it stands under.
class FigureAccessible : public QAccessibleWidget {
public:
    explicit FigureAccessible(FigureLabel* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        const QString s = QAccessibleWidget::text(t);
        // Falls back to the label's shown text only for Name, and only when the base reports an
        // empty name (none was set through Describe). Every other kind of text passes through
        // unchanged.
        if (t == QAccessible::Name && s.isEmpty()) return static_cast<QLabel*>(widget())->text();
        return s;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        // Each heading is a label of the figure ("labelled by", as Qt's own labels are); one tied
        // to it as a buddy is listed already.
        auto rels = QAccessibleWidget::relations(match);
        // `match` is a set of flags: the headings are added only when the Label relation is among
        // those asked for. Headings() has already dropped any heading that was deleted, and a
        // heading with no interface is skipped.
        if (match & QAccessible::Label)
            for (QLabel* heading : static_cast<FigureLabel*>(widget())->Headings()) {
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(heading);
                if (iface && !rels.contains({iface, QAccessible::Label}))
                    rels.append({iface, QAccessible::Label});
            }
        return rels;
    }
};

// A slider that tells its quantity as its value.
class UnitSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UnitSliderAccessible(UnitSlider* w) : QAccessibleWidget(w, QAccessible::Slider) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // Position times unit: with a unit of 0.25, position 7 is reported as 1.75, and the bounds
    // below are scaled the same way.
    QVariant currentValue() const override { return Slider()->value() * Slider()->Unit(); }
    void setCurrentValue(const QVariant& value) override {
        // Divides back into a position and rounds to the nearest one: 1.8 with a unit of 0.25
        // gives 7.2, so the slider goes to 7. QSlider then clamps the result into its range.
        Slider()->setValue(int(std::lround(value.toDouble() / Slider()->Unit())));
    }
    QVariant maximumValue() const override { return Slider()->maximum() * Slider()->Unit(); }
    QVariant minimumValue() const override { return Slider()->minimum() * Slider()->Unit(); }
    // Hundredths, so that screen readers that take their decimals from the step say 0.25 and
    // 1.75 in full.
    QVariant minimumStepSize() const override { return 0.01; }

private:
    UnitSlider* Slider() const { return static_cast<UnitSlider*>(widget()); }
};

// The menu bar's entry for a menu whose caption says little: the same entry, under a name that
// says what the menu is.
class NamedMenuTitle : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Held through a QPointer, so every method can see when the action has been deleted; isValid
    // then turns false.
    explicit NamedMenuTitle(QAction* action) : action(action) {}

    // Valid only while the action lives and still sits in a menu bar.
    bool isValid() const override { return action && Bar(); }
    QObject* object() const override { return action; }
    QWindow* window() const override {
        QMenuBar* bar = Bar();
        return bar ? bar->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Bar());
    }
    // The only child is the title's own menu. child() and indexOfChild() agree that it has index
    // 0.
    int childCount() const override { return action && action->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() ? QAccessible::queryAccessibleInterface(action->menu())
                                          : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && action && child->object() == action->menu() ? 0 : -1;
    }
    // No hit testing: a point never resolves to the menu from here.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!action) return {};
        if (t == QAccessible::Name) return action->property(TitleNameProperty).toString();
        if (t == QAccessible::Accelerator) {
            // The accelerator comes from the on-screen caption's mnemonic, not from the spoken
            // name: a caption "&File" gives Alt+F in the platform's wording.
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            return mnemonic.toString(QKeySequence::NativeText);
        }
        return {};
    }
    // Names are set only through NameMenuTitle, so writes from a screen reader are ignored.
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QMenuBar* bar = Bar();
        if (!bar) return {};
        // actionGeometry is in the bar's coordinates. It is mapped to the screen because
        // accessibility rectangles are given in screen coordinates.
        const QRect r = bar->actionGeometry(action);
        return QRect(bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        QMenuBar* bar = Bar();
        // Without the action or its bar, the only flag reported is invalid.
        if (!action || !bar) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.disabled = !action->isEnabled();
        s.invisible = !action->isVisible() || !bar->isVisible();
        // Reported as focused while the bar highlights this title.
        s.focused = bar->activeAction() == action;
        s.hasPopup = action->menu() != nullptr;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The action interface is the only one offered; any other type gives null.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }

    QStringList actionNames() const override {
        // A disabled title offers no action, and doAction below refuses one as well.
        return action && action->isEnabled() ? QStringList{showMenuAction()} : QStringList{};
    }
    // Opens the menu, or closes it when it is open, as the bar's other titles do.
    void doAction(const QString& name) override {
        QMenuBar* bar = Bar();
        // Names other than the standard "show menu" do nothing.
        if (name != showMenuAction() || !bar || !action->isEnabled()) return;
        if (bar->activeAction() == action && action->menu() && action->menu()->isVisible())
            action->menu()->hide();
        else
            bar->setActiveAction(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The first menu bar among the objects the action was added to. Without one, the title is
    // invalid and has no parent, window or rectangle.
    QMenuBar* Bar() const {
        if (!action) return nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* bar = qobject_cast<QMenuBar*>(o)) return bar;
        return nullptr;
    }

    QPointer<QAction> action;
};

// Qt asks each installed factory for an object's interface; returning null leaves the object to
// Qt's own. Each widget is matched by its exact class. An action is wrapped only when the property
// was set before Qt first looked at it.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* w = qobject_cast<QWidget*>(object)) {
        if (qobject_cast<QuietLabel*>(w)) return new QuietWidget(w);
        if (auto* figure = qobject_cast<FigureLabel*>(w)) return new FigureAccessible(figure);
        if (auto* slider = qobject_cast<UnitSlider*>(w)) return new UnitSliderAccessible(slider);
        if (qobject_cast<TSvgImage*>(w)) return new QAccessibleWidget(w, QAccessible::Graphic);
        return nullptr;
    }
    if (auto* a = qobject_cast<QAction*>(object))
        if (a->property(TitleNameProperty).isValid()) return new NamedMenuTitle(a);
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
    // The static flag keeps the factory installed once, however many constructors and helpers call
    // this.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}

void Describe(QWidget* w, const QString& name, const QString& description) {
    // Installed before the name is set, so the widget is answered by the factory if Qt first looks
    // at it now.
    InstallAccessibleFactory();
    w->setAccessibleName(name);
    w->setAccessibleDescription(description);
}

// As a buddy, the label makes Qt report the Label relation itself; FigureAccessible does not add
// it a second time.
void TieLabel(QLabel* label, QWidget* described) { label->setBuddy(described); }

QString HeadWord(const QLabel* heading) {
    // Trimmed first, so a trailing space after the colon does not keep it: "Total: " gives
    // "Total". Only one colon is dropped.
    QString word = heading->text().trimmed();
    if (word.endsWith(QLatin1Char(':'))) word.chop(1);
    return word;
}

QuietLabel::QuietLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Installed in the constructor, before Qt can look at the label.
    InstallAccessibleFactory();
}

FigureLabel::FigureLabel(QWidget* parent) : QLabel(parent) { InstallAccessibleFactory(); }

void FigureLabel::SetHeadings(std::initializer_list<QLabel*> list) {
    // Replaces the headings rather than adding to them.
    headings.clear();
    for (QLabel* l : list) headings << l;
}

QList<QLabel*> FigureLabel::Headings() const {
    QList<QLabel*> list;
    // An entry's QPointer turns null when its heading is deleted, so the list may be shorter than
    // the one given to SetHeadings.
    for (const QPointer<QLabel>& l : headings)
        if (l) list << l;
    return list;
}

UnitSlider::UnitSlider(Qt::Orientation orientation, double unit, QWidget* parent)
    : QSlider(orientation, parent), unit(unit) {
    InstallAccessibleFactory();
}

void NameMenuTitle(QMenu* menu, const QString& name) {
    InstallAccessibleFactory();
    // The title action in the bar gets the property; the popup menu itself gets the same name, so
    // both are announced alike.
    menu->menuAction()->setProperty(TitleNameProperty, name);
    menu->setAccessibleName(name);
}

}  // namespace ui
