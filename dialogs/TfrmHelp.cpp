// The window "Руководство пользователя".

#include "dialogs/TfrmHelp.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "dialogs/GuideFile.h"
#include "dialogs/GameWindow.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Widgets.h"

TfrmHelp::TfrmHelp(QWidget* parent, GameWindow* game)
    // The viewer's client area at its design size; the resizable frame comes around it.
    : ui::TForm(parent, QStringLiteral("Руководство пользователя"), QSize(528, 288),
                Border::Sizeable),
      game(game) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowIcon(ui::WindowIcon(QStringLiteral(":/assets/book_icon.svg")));
    FormCreate();
}

void TfrmHelp::BuildContent() {
    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setReadOnly(true);
    memText->setLineWrapMode(QPlainTextEdit::NoWrap);
    memText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memText->setFont(ui::Font(ui::Face::CourierNew, 13));
    ui::SetTextColour(memText, ui::clBlack);
    // Read-only, but with a caret that the arrow keys move, so that a screen reader can read the
    // guide line by line and word by word.
    memText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    ui::Describe(memText, QStringLiteral("Руководство пользователя"));

    // The text box fills the client area and follows the window's size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memText);
    memText->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmHelp::FormCreate() {
    if (guide::ReadGuide(GuideFileName, lines)) return;
    lines.clear();
    ui::ErrorBox(this, GuideErrorText);
    if (game) game->GuideMissing();
}

void TfrmHelp::ShowGuide() {
    show();
    raise();
    activateWindow();
}
