// The window "Руководство пользователя".

#include "TfrmHelp.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "GuideFile.h"
#include "app/Forms.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

TfrmHelp::TfrmHelp(QWidget* parent)
    // The viewer's client area at its design size; the resizable frame comes around it.
    : ui::TForm(parent, QStringLiteral("Руководство пользователя"), QSize(528, 288),
                Border::Sizeable) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowIcon(ui::WindowIcon(QStringLiteral(":/assets/book_icon.svg")));

    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setReadOnly(true);
    memText->setLineWrapMode(QPlainTextEdit::NoWrap);
    memText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memText->setFont(ui::Font(ui::Face::CourierNew, 13));
    QPalette black = memText->palette();
    black.setColor(QPalette::Text, ui::clBlack);
    memText->setPalette(black);

    // The text box fills the client area and follows the window's size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memText);

    FormCreate();
}

void TfrmHelp::FormCreate() {
    if (guide::ReadGuide(GuideFileName, lines)) {
        memText->setPlainText(lines.join(QLatin1Char('\n')));
        return;
    }
    lines.clear();
    ui::ErrorBox(this, GuideErrorText);
    // Without a guide the menu command stays off for the rest of the run.
    if (frmMain && frmMain->miHelpText) frmMain->miHelpText->setEnabled(false);
}

void TfrmHelp::ShowGuide() {
    show();
    raise();
    activateWindow();
}
