// Every text of every window fits its control, in a face that has all its letters.

#include <QtTest>

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>

#include "tests/gui/GuiTest.h"
#include "app/Forms.h"
#include "ui/Fonts.h"

namespace {

// The eleven windows in a fixed order; textsFit_data makes rows 0 to 10 that index this list, so
// adding a window here means raising the bound in textsFit_data too. The pointers are read when
// this is called, so the list only holds live forms after CreateForms.
QList<QWidget*> Windows() {
    return {frmMain,   AboutForm,   OtchetForm, MeteoForm, ExitForm, SbrosForm,
            InputForm, NoMoneyForm, MarkForm,   frmSetup,  frmHelp};
}

// The letters of `text` that the control's own font cannot draw.
QString MissingLetters(const QWidget* w, const QString& text) {
    const QFontMetrics fm(w->font());
    QString missing;
    // Whitespace and '&' are never reported, since a space has no glyph to check and '&' only
    // marks an access letter.
    for (QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('&') && !fm.inFont(c)) missing += c;
    return missing;
}

// Whether the letters' ink of a one-line label lies inside its height, placed as the label's
// vertical alignment places the line.
bool InkFitsHeight(const QLabel* label, const QString& text) {
    const QFontMetrics fm(label->font());
    const QRect room = label->contentsRect();
    const int line = fm.ascent() + fm.descent();
    // With no top or bottom flag the line is centred, as with Qt::AlignVCenter: for a contents top
    // of 0, height 17, ascent 13 and descent 3, the line is 16 high and top = 0 + (17 - 16) / 2 =
    // 0, so the baseline falls at 13.
    int top = room.top() + (room.height() - line) / 2;
    if (label->alignment() & Qt::AlignTop) top = room.top();
    if (label->alignment() & Qt::AlignBottom) top = room.bottom() + 1 - line;
    // tightBoundingRect is measured from the baseline, with negative y above it, so shifting it by
    // the baseline's y gives the ink in label coordinates. It is then tested against the whole
    // label height, not just the contents rect.
    const QRect ink = fm.tightBoundingRect(text).translated(0, top + fm.ascent());
    return ink.top() >= 0 && ink.bottom() < label->height();
}

// Builds the failure message "form/control \"text\"" from the object names.
QString Where(const QWidget* form, const QWidget* w, const QString& text) {
    return QStringLiteral("%1/%2 \"%3\"").arg(form->objectName(), w->objectName(), text);
}

}  // namespace

class tst_Layout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void faces_data();
    void faces();
    void textsFit_data();
    void textsFit();

private:
    std::unique_ptr<guitest::WorkFolder> folder;
};

// Runs once for the whole test case, so every row of faces and textsFit sees the same forms and
// the texts written here.
void tst_Layout::initTestCase() {
    folder = std::make_unique<guitest::WorkFolder>("I61");
    CreateForms();
    // Fill the windows whose texts are written when they open, as a game would show them.
    tarnova::GameState& g = frmMain->Game;
    g.DayNo = 45;
    g.MoneyGrn = -123;
    g.MoneyKop = 75;
    g.Zones[2].Inorganic = 12345.6f;
    // Arms a handler that rejects the next modal dialog and then runs `open`. The flag it hands
    // back is read once `open` returns, and each QVERIFY below checks that flag.
    auto shown = [](const std::function<void()>& open) {
        auto answered = guitest::OnNextModal([](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
        });
        open();
        return *answered;
    };
    // These five windows are opened and closed only so that their labels keep the texts that
    // textsFit then measures.
    QVERIFY(shown([&] { OtchetForm->ShowReport(g, *frmMain); }));
    QVERIFY(shown([] { MeteoForm->ShowForecast(4); }));
    QVERIFY(shown([] { SbrosForm->ShowForecast(4); }));
    QVERIFY(shown([&] { InputForm->Execute(g); }));
    QVERIFY(shown([] { MarkForm->ShowGrade(12); }));
}

// Undoes initTestCase in reverse: pending modal handlers are cancelled before the forms they could
// act on are destroyed, and the folder goes last.
void tst_Layout::cleanupTestCase() {
    guitest::CancelPendingModals();
    DestroyForms();
    folder.reset();
}

void tst_Layout::faces_data() {
    QTest::addColumn<int>("face");
    // The enum is stored as an int column and cast back to ui::Face in faces().
    QTest::newRow("Impact") << int(ui::Face::Impact);
    QTest::newRow("Arial") << int(ui::Face::Arial);
    QTest::newRow("Arial Black") << int(ui::Face::ArialBlack);
    QTest::newRow("MS Sans Serif") << int(ui::Face::MsSansSerif);
    QTest::newRow("Courier New") << int(ui::Face::CourierNew);
}

void tst_Layout::faces() {
    QFETCH(int, face);
    const QFont f = ui::Font(ui::Face(face), 16);
    // QFontInfo reports the family that was actually matched, so a missing font shows up here as
    // the fallback's name.
    const QFontInfo info(f);
    QVERIFY2(info.family() == ui::FamilyFor(ui::Face(face)),
             qPrintable(QStringLiteral("%1 is not installed; Qt chose %2")
                            .arg(ui::FamilyFor(ui::Face(face)), info.family())));
    const QFontMetrics fm(f);
    // The full Russian alphabet: 33 capitals and 33 small letters, including Ё and ё.
    const QString alphabet = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    for (QChar c : alphabet) QVERIFY2(fm.inFont(c), qPrintable(QString(c)));
    if (ui::Face(face) == ui::Face::CourierNew) QVERIFY(info.fixedPitch());
}

void tst_Layout::textsFit_data() {
    QTest::addColumn<int>("window");
    // Rows are named "window 1" to "window 11" but carry the 0-based index into Windows().
    for (int i = 0; i < 11; ++i) QTest::addRow("window %d", i + 1) << i;
}

void tst_Layout::textsFit() {
    QFETCH(int, window);
    QWidget* form = Windows()[window];
    QVERIFY(form);
    // Polished as on the screen, without running a modal loop.
    form->ensurePolished();
    for (QWidget* w : form->findChildren<QWidget*>()) w->ensurePolished();

    int checked = 0;
    for (auto* label : form->findChildren<QLabel*>()) {
        const QString text = label->text();
        // Rich text is skipped because plain font metrics do not describe how markup is laid out.
        if (text.isEmpty() || label->textFormat() == Qt::RichText || !label->isVisibleTo(form))
            continue;
        ++checked;
        const QString where = Where(form, label, text);
        QVERIFY2(MissingLetters(label, text).isEmpty(),
                 qPrintable(where + " lacks " + MissingLetters(label, text)));
        const QRect room = label->contentsRect();
        const QFontMetrics fm(label->font());
        if (label->wordWrap()) {
            // heightForWidth gives the height that the wrapped text needs at the contents width;
            // one pixel of excess is allowed.
            QVERIFY2(label->heightForWidth(room.width()) <= room.height() + 1, qPrintable(where));
        } else {
            QVERIFY2(fm.horizontalAdvance(text) <= room.width(), qPrintable(where));
            QVERIFY2(InkFitsHeight(label, text), qPrintable(where));
        }
    }
    for (auto* b : form->findChildren<QAbstractButton*>()) {
        // The '&' is removed before measuring because it is not drawn; it only marks the access
        // letter.
        const QString text = b->text().remove(QLatin1Char('&'));
        if (text.isEmpty() || !b->isVisibleTo(form)) continue;
        ++checked;
        const QString where = Where(form, b, text);
        QVERIFY2(MissingLetters(b, text).isEmpty(), qPrintable(where + " lacks " + MissingLetters(b, text)));
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const int indicator = qobject_cast<QCheckBox*>(b) ? 20 : 0;
        // The width budget is text advance, plus icon width and 4, plus 20 for a check box
        // indicator, plus 6. For example, a check box with 60 px of text and no icon needs a width
        // of at least 86.
        QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(text) + icon + indicator + 6 <= b->width(),
                 qPrintable(where));
    }
    // The help window is the only form allowed to have no plain text to check.
    QVERIFY2(checked > 0 || form == frmHelp, "no texts found");
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
