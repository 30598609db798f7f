// The window "Оценка действий".

#include "dialogs/TMarkForm.h"

#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "model/GameState.h"
#include "ui/Accessible.h"
#include "ui/Fonts.h"
#include "ui/Widgets.h"

using ui::Face;

namespace {

// A push button whose glyph and caption stand as one centred group with a chosen gap between
// them; the styles keep their own, narrower gap.
class SpacedGlyphButton : public QPushButton {
public:
    // The glyph name picks two resources under ":/assets/": "newgame" gives ":/assets/newgame.svg"
    // for the enabled button and ":/assets/newgame_disabled.svg" for the disabled one. Both are
    // drawn at 18×18.
    SpacedGlyphButton(QWidget* parent, const QString& caption, const QString& glyph, int spacing)
        : QPushButton(caption, parent), spacing(spacing) {
        const QString base = QStringLiteral(":/assets/") + glyph;
        setIcon(ui::GlyphIcon(base + QStringLiteral(".svg"), base + QStringLiteral("_disabled.svg"),
                              QSize(18, 18)));
        setIconSize(QSize(18, 18));
    }

protected:
    // Only the bevel comes from the style. The glyph and the caption are placed here by hand
    // instead of through the style's label drawing, so that the chosen spacing holds between them.
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        p.drawControl(QStyle::CE_PushButtonBevel, opt);

        QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        // A pressed or checked button shifts its contents by the style's own shift metrics, so the
        // hand-placed group moves as a standard label would.
        if (opt.state & (QStyle::State_Sunken | QStyle::State_On))
            r.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                        style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
        const QSize glyph = iconSize();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // The glyph, the gap and the text are centred as one width. With a contents width of 121,
        // an 18-pixel glyph, a spacing of 8 and a 70-pixel caption, left is r.left() + (121 − 96)
        // / 2 = r.left() + 12, and the text starts 38 pixels in.
        const int left = r.left() + (r.width() - (glyph.width() + spacing + textWidth)) / 2;
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        p.drawPixmap(left, r.top() + (r.height() - glyph.height()) / 2,
                     icon().pixmap(glyph, devicePixelRatio(), mode));
        // The text rectangle starts just after the glyph and the gap. TextShowMnemonic draws an
        // '&' in the caption as an underlined shortcut letter rather than as a character.
        const QRect textRect(left + glyph.width() + spacing, r.top(), textWidth + 1, r.height());
        p.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                       opt.palette, isEnabled(), text(), QPalette::ButtonText);

        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Only the QStyleOption part of the button's option is copied (state, palette,
            // direction). The rectangle is then replaced with the style's focus rectangle for a
            // push button.
            focus.QStyleOption::operator=(opt);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }

private:
    int spacing;
};

// ResultLine and JulyLine are the second and third lines that grades 5, 4 and 3 share.
const QString ResultLine = QStringLiteral("с задачей обеспечения качества");
const QString JulyLine = QStringLiteral("воды в течении июля.");

QString CountLine(int points) {
    return QStringLiteral("Количество штрафных баллов - ") + QString::number(points);
}

// The four lines of the memo for a grade; none for a count that has no grade.
QStringList GradeLines(int grade, int points) {
    // Grade 2 has its own four-line wording. Any grade outside 2 to 5 gives an empty list, and the
    // memo is then left empty.
    switch (grade) {
    case 5:
        return {QStringLiteral("Вы отлично справились"), ResultLine, JulyLine,
                QStringLiteral("У Вас нет штрафных баллов.")};
    case 4: return {QStringLiteral("Вы успешно справились"), ResultLine, JulyLine, CountLine(points)};
    case 3: return {QStringLiteral("Вы неплохо справились"), ResultLine, JulyLine, CountLine(points)};
    case 2:
        return {QStringLiteral("Вы не справились с задачей"),
                QStringLiteral("обеспечения качества воды в течении"),
                QStringLiteral("июля. Вы отстраняетесь от"), QStringLiteral("должности диспетчера.")};
    default: return {};
    }
}

}  // namespace

TMarkForm::TMarkForm(QWidget* parent)
    : ui::TForm(parent, QStringLiteral("Оценка действий"), QSize(346, 184)) {
    setObjectName(QStringLiteral("MarkForm"));
}

void TMarkForm::BuildContent() {
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 329, 97);
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::Box | QFrame::Plain);  // a flat, single-line border
    Memo1->setLineWidth(1);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->document()->setDocumentMargin(2);
    Memo1->setFont(ui::Font(Face::Impact, 16));
    ui::SetTextColour(Memo1, ui::clNavy);
    // Not reached by Tab; a click may still put the caret there, and Enter then still presses
    // the default button.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    // Tab moves the focus on instead of inserting a tab character.
    Memo1->setTabChangesFocus(true);

    btnNewGame = new SpacedGlyphButton(this, QStringLiteral("Новая игра"), QStringLiteral("newgame"), 8);
    btnNewGame->setObjectName(QStringLiteral("btnNewGame"));
    btnNewGame->setGeometry(104, 144, 129, 33);
    // As the default button, it is pressed by Enter wherever the focus is in the window.
    btnNewGame->setDefault(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(128, 112, 83, 20);
    Label1->setFont(ui::Font(Face::MsSansSerif, 16, true));
    ui::SetTextColour(Label1, ui::clRed);

    ui::Describe(Memo1, QStringLiteral("Итог игры"));

    connect(btnNewGame, &QPushButton::clicked, this, &TMarkForm::accept);
}

// Escape and the close box go through reject(), so every way of closing ends with an accepted
// result.
void TMarkForm::reject() { accept(); }

// A document always holds one block, even when empty. The first line therefore only formats and
// fills that block, and each later line opens a new centred block. Without the counter, the memo
// would start with an empty line.
void TMarkForm::AddLine(const QString& line) {
    QTextCursor c(Memo1->document());
    c.movePosition(QTextCursor::End);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    if (memoLineCount == 0)
        c.setBlockFormat(centred);
    else
        c.insertBlock(centred);
    c.insertText(line);
    ++memoLineCount;
}

QStringList TMarkForm::MemoLines() const {
    QStringList lines;
    // A cleared document still has one empty block, so the counter, not the block count, tells an
    // empty memo. A null Memo1 means BuildContent has not run yet.
    if (memoLineCount == 0 || !Memo1) return lines;
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
    return lines;
}

void TMarkForm::ShowGrade(int PenaltyPoints) {
    EnsureBuilt();
    // The clear and the counter reset go together. If the counter were left above 0 after a clear,
    // AddLine would insert a new block after the empty one, leaving a blank first line.
    Memo1->clear();
    memoLineCount = 0;

    // The model's bands give the grade; each grade has its own lines.
    const int grade = tarnova::GradeFor(PenaltyPoints);
    for (const QString& line : GradeLines(grade, PenaltyPoints)) AddLine(line);
    if (grade != 0) Label1->setText(QStringLiteral("Оценка: ") + QString::number(grade));
    // The caret and the view go back to the first line, because with both scroll bars off the
    // player has no way to scroll there.
    Memo1->moveCursor(QTextCursor::Start);

    // The grade with its penalty points, and the whole verdict as the window's description, which
    // a screen reader says as the window opens.
    const QString points = QStringLiteral("Штрафных баллов: ") + QString::number(PenaltyPoints);
    ui::Describe(Label1, Label1->text(), points);
    // For grade 4 with 3 points, this reads the four memo lines joined by spaces, then "Оценка: 4.
    // Штрафных баллов: 3.".
    setAccessibleDescription(MemoLines().join(QLatin1Char(' ')) + QLatin1Char(' ') + Label1->text() +
                             QStringLiteral(". ") + points + QLatin1Char('.'));

    // The first control in the tab order has the keyboard at every showing.
    btnNewGame->setFocus();
    // ShowModal returns only once the window is closed, which is why the caller can start the new
    // game after ShowGrade.
    ShowModal();
}
