// The base of the game's secondary windows.

#include "ui/TForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "ui/Fonts.h"
#include "ui/WindowFrame.h"

namespace ui {

QPoint CenterOnScreen(QWidget* w) {
    QScreen* screen = ScreenToCentreOn(w);
    if (!screen) return w->pos();
    const QSize outer = HasTitleBar(w) ? w->size().grownBy(TitleBarFrame()) : w->size();
    // A top-level window's position is that of its frame.
    const QPoint frame = CentredIn(screen->availableGeometry(), outer);
    w->move(frame);
    return frame;
}

TForm::TForm(QWidget* parent, const QString& caption, QSize client, Border border)
    : QDialog(parent) {
    setWindowTitle(caption);
    setFont(Font(Face::MsSansSerif, 11));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    switch (border) {
    case Border::Single:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case Border::SingleNoClose: flags |= Qt::WindowTitleHint; break;
    case Border::None: flags = Qt::Dialog | Qt::FramelessWindowHint; break;
    case Border::Sizeable:
        flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        break;
    }
    setWindowFlags(flags);
    if (border == Border::Sizeable)
        resize(client);
    else
        setFixedSize(client);
}

int TForm::ShowModal() { return exec(); }

void TForm::EnsureBuilt() {
    if (built) return;
    built = true;
    BuildContent();
}

void TForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (cancelButton && cancelButton->isEnabled()) cancelButton->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (keepsFocus && lastFocus && lastFocus->isEnabled() && lastFocus->isVisibleTo(this)) {
        lastFocus->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* w = this;
    while ((w = w->nextInFocusChain()) != this) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) &&
            w->window() == this) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void TForm::hideEvent(QHideEvent* e) {
    if (keepsFocus) lastFocus = focusWidget();
    QDialog::hideEvent(e);
}

void TForm::setVisible(bool visible) {
    if (visible && !isVisible()) {
        EnsureBuilt();
        // A platform window made before (at an earlier showing, or for a message box over this
        // window) is placed by what the window manager last told Qt of its frame, which may be
        // out of date by now; a new one is placed by its frame.
        if (testAttribute(Qt::WA_WState_Created)) destroy();
        CenterOnScreen(this);
        QDialog::setVisible(visible);
        // Where the window manager really framed it, in the screen's pixels, is looked at once it
        // is on the screen.
        SettleCentred(this);
        return;
    }
    QDialog::setVisible(visible);
}

}  // namespace ui
