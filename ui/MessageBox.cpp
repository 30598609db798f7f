// Message boxes.

#include "ui/MessageBox.h"

#include "ui/WindowFrame.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/Fonts.h"
#include "ui/TForm.h"

namespace ui {

namespace {

// A Yes/No box ignores Esc: only its buttons answer it.
class TMessageDialog : public QDialog {
public:
    using QDialog::QDialog;
    // Cleared for Yes/No boxes, so that Esc and close requests are both refused and only a button
    // sets the result.
    bool escapeCloses = true;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && !escapeCloses) return;
        QDialog::keyPressEvent(e);
    }
    // Refusing the close event also stops the window manager's close from ending exec() with no
    // button chosen.
    void closeEvent(QCloseEvent* e) override {
        if (!escapeCloses) {
            e->ignore();
            return;
        }
        QDialog::closeEvent(e);
    }
};

}  // namespace

QString ApplicationTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int MessageBox(QWidget* parent, const QString& text, const QString& caption, int flags) {
    TMessageDialog box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(caption.isEmpty() ? ApplicationTitle() : caption);
    box.setFont(Font(Face::MsSansSerif, 11));
    // The low four bits choose the buttons and the next four the icon. For example, flags 36
    // (MB_YESNO + MB_ICONQUESTION) give 36 & 0x0f = 4, a Yes/No box, and 36 & 0xf0 = 32, the
    // question icon.
    const bool yesNo = (flags & 0x0f) == MB_YESNO;
    Qt::WindowFlags wf = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!yesNo) wf |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
    box.setWindowFlags(wf);
    box.escapeCloses = !yesNo;

    auto* row = new QHBoxLayout;
    // SP_CustomBase stands for no icon: icon bits of 0, or any value not listed, leave it, and no
    // icon label is added.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    switch (flags & 0xf0) {
    case MB_ICONERROR: icon = QStyle::SP_MessageBoxCritical; break;
    case MB_ICONQUESTION: icon = QStyle::SP_MessageBoxQuestion; break;
    case MB_ICONEXCLAMATION: icon = QStyle::SP_MessageBoxWarning; break;
    default: break;
    }
    if (icon != QStyle::SP_CustomBase) {
        auto* iconLabel = new QLabel;
        iconLabel->setObjectName(QStringLiteral("icon"));
        iconLabel->setPixmap(box.style()->standardIcon(icon).pixmap(32, 32));
        iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(iconLabel);
        row->addSpacing(8);
    }
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("text"));
    // Texts of up to 60 characters stay on one line. The minimum width is capped at 360 pixels so
    // that a long text wraps instead of widening the box to its full line.
    label->setWordWrap(text.size() > 60);
    label->setMinimumWidth(qMin(360, label->sizeHint().width()));
    row->addWidget(label, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The answer if exec() ends without a button press: IDOK for OK boxes, or IDNO, set below, for
    // Yes/No boxes.
    int result = IDOK;
    // The captions come from Qt's own catalogue, as Qt's standard dialogs get them; the object
    // names stay the same in every language.
    auto addButton = [&](const char* name, const char* standardText, int id, bool isDefault) {
        auto* b = new QPushButton(QCoreApplication::translate("QPlatformTheme", standardText));
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(75);
        b->setDefault(isDefault);
        // box and result are captured by reference; every click arrives while exec() runs its
        // event loop inside this call.
        QObject::connect(b, &QPushButton::clicked, &box, [&box, &result, id] {
            result = id;
            box.accept();
        });
        buttons->addWidget(b);
        return b;
    };
    if (yesNo) {
        addButton("Yes", "&Yes", IDYES, true)->setFocus();
        addButton("No", "&No", IDNO, false);
        result = IDNO;
    } else {
        addButton("OK", "OK", IDOK, true)->setFocus();
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(row);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.adjustSize();
    CenterOnScreen(&box);
    // CenterOnScreen places the frame by what Qt knows of it; SettleCentred corrects the position
    // once the window manager has framed the box.
    SettleCentred(&box);
    box.exec();
    // Give the keyboard back to the window the box was about, also where no window manager does.
    if (parent && parent->window()->isVisible()) parent->window()->activateWindow();
    return result;
}

void ErrorBox(QWidget* parent, const QString& text) {
    // Flags 48 give 48 & 0x0f = 0, an OK box, with the warning icon.
    MessageBox(parent, text, QStringLiteral("Ошибка"), MB_ICONEXCLAMATION);
}

}  // namespace ui
