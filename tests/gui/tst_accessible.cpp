// What a screen reader finds in the game's windows, where the keyboard is after the game moves
// it, the guide's caret, and the text colours under other palettes.

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <functional>

#include "tests/gui/GuiTest.h"
#include "app/Forms.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/Widgets.h"

namespace {

using guitest::OnNextModal;

// Every accessible object under `root`, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit,
          int depth = 0) {
    if (!root || depth > 30) return;
    visit(root);
    for (int i = 0; i < root->childCount(); ++i) Walk(root->child(i), visit, depth + 1);
}

// The game's top-level window of that object name, or null.
QWidget* TopLevel(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == name) return top;
    return nullptr;
}

QAccessibleInterface* Iface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
QString NameOf(QObject* o) { return Iface(o)->text(QAccessible::Name); }
QString DescriptionOf(QObject* o) { return Iface(o)->text(QAccessible::Description); }

// A figure: a text that begins with a number ("41.2", "300 грн  0 коп", "-1 грн", "18° C").
bool IsFigure(const QString& s) {
    const QString t = s.trimmed();
    return !t.isEmpty() && (t.at(0).isDigit() || (t.at(0) == '-' && t.size() > 1 && t.at(1).isDigit()));
}

// A palette as a desktop theme gives it: window, its text, base, its text, button, its text.
QPalette ThemePalette(QColor window, QColor windowText, QColor base, QColor text, QColor button,
                      QColor buttonText) {
    QPalette p(buttonText, button, button.lighter(130), button.darker(130), button.darker(110),
               text, text, base, window);
    p.setColor(QPalette::WindowText, windowText);
    p.setColor(QPalette::ButtonText, buttonText);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// Widgets whose text the player reads, shown in `window`.
QWidgetList TextWidgets(QWidget* window) {
    QWidgetList list;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) list << w;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QPushButton*>(w) ||
            qobject_cast<QCheckBox*>(w))
            list << w;
    }
    return list;
}

// The colour a text widget's letters are drawn in and the colour behind them.
QPair<QColor, QColor> TextOnBackground(QWidget* w) {
    if (qobject_cast<QPushButton*>(w))
        return {w->palette().color(QPalette::ButtonText), w->palette().color(QPalette::Button)};
    return {ui::TextColour(w), ui::BackgroundBehind(w)};
}

}  // namespace

class TestAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void everyControlAndFigureIsNamed_data();
    void everyControlAndFigureIsNamed();
    void reportCellsSayTheirLimit_data();
    void reportCellsSayTheirLimit();
    void windowsSayTheirKeyContentAsTheyOpen_data();
    void windowsSayTheirKeyContentAsTheyOpen();
    void decisionFieldsSayNameAndRange();
    void sliderSaysSeconds_data();
    void sliderSaysSeconds();
    void mainWindowNames();

    void focusComesBack_data();
    void focusComesBack();
    void focusAfterTheMoneyNoticeAndTheGrade();

    void guideHasACaret();

    void readableColour_data();
    void readableColour();
    void textsReadableUnderOtherPalettes_data();
    void textsReadableUnderOtherPalettes();
    void designPaletteKeepsTheDesignedColours();

private:
    std::unique_ptr<guitest::WorkFolder> folder;
    // Makes a window hold what it shows when it opens, without opening it modally.
    void Fill(QWidget* w);
};

void TestAccessible::initTestCase() {
    folder = std::make_unique<guitest::WorkFolder>();
    CreateForms();
    frmMain->show();
    QVERIFY(guitest::Activate(frmMain));
}

void TestAccessible::cleanupTestCase() {
    QApplication::setPalette(QApplication::style()->standardPalette());
    QVERIFY(guitest::CloseForms());
    folder.reset();
}

void TestAccessible::init() {
    frmMain->Runner.NewGame();
    frmMain->btnOtchet->setFocus();
}

void TestAccessible::cleanup() {
    guitest::CancelPendingModals();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != frmMain && w->isVisible()) w->hide();
    // A cycle a test left running ends here, without its report, so that the next test starts
    // between cycles.
    if (frmMain->tmrDays->isActive() || !frmMain->btnGo->isEnabled()) {
        frmMain->ShowReport_ = false;
        frmMain->EndCycle();
    }
    frmMain->ShowReport_ = true;
}

void TestAccessible::Fill(QWidget* w) {
    if (w == OtchetForm) OtchetForm->FillReport(frmMain->Game);
    if (w == MeteoForm) MeteoForm->FillForecast(frmMain->Game.Decade);
    if (w == SbrosForm) SbrosForm->FillForecast(frmMain->Game.Decade);
    if (w == MarkForm) {
        // The grade fills itself as it opens; it is closed again at once.
        OnNextModal([](QWidget* m) { static_cast<QDialog*>(m)->accept(); });
        MarkForm->ShowGrade(7);
    }
}

// ---------------------------------------------------------------------------------------------
// Names

void TestAccessible::everyControlAndFigureIsNamed_data() {
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmMain", "AboutForm", "OtchetForm", "MeteoForm", "ExitForm",
                             "SbrosForm", "InputForm", "NoMoneyForm", "MarkForm", "frmSetup",
                             "frmHelp"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Every control that takes the keyboard has a name; every picture is named; every figure is
// named with what it is (its name says more than its bare text) or described.
void TestAccessible::everyControlAndFigureIsNamed() {
    QFETCH(QString, window);
    QWidget* w = TopLevel(window);
    QVERIFY(w);
    Fill(w);
    if (w != frmMain) w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    QStringList faults;
    int figures = 0;
    Walk(Iface(w), [&](QAccessibleInterface* a) {
        const QAccessible::State s = a->state();
        if (s.invisible || s.invalid) return;
        const QString name = a->text(QAccessible::Name);
        const QString what = a->object() ? a->object()->objectName() : QStringLiteral("?");
        if (s.focusable && name.trimmed().isEmpty()) faults << what + QStringLiteral(": focusable, no name");
        if (a->role() == QAccessible::Graphic && name.trimmed().isEmpty())
            faults << what + QStringLiteral(": picture without a name");
        if (auto* label = qobject_cast<QLabel*>(a->object()); label && IsFigure(label->text())) {
            ++figures;
            const bool says = name.contains(label->text()) && name != label->text();
            if (!says && a->text(QAccessible::Description).isEmpty())
                faults << what + QStringLiteral(": the figure \"") + label->text() +
                              QStringLiteral("\" is bare");
        }
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The windows with figures do have them, so the check above looked at something.
    if (window == "OtchetForm") QCOMPARE(figures, 12);
    if (window == "MeteoForm") QCOMPARE(figures, 5);
    if (window == "SbrosForm") QCOMPARE(figures, 10);
}

void TestAccessible::reportCellsSayTheirLimit_data() {
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("row");
    QTest::addColumn<float>("value");  // NaN: as a new game has it
    QTest::addColumn<QString>("name");
    const float asNew = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("organics above") << 1 << 1 << asNew
                                    << "Органика, зона Фабрика: 41.2 мг/л, выше предела 40";
    QTest::newRow("inorganics above") << 0 << 2 << asNew
                                      << "Неорганика, зона Завод: 354 мг/л, выше предела 350";
    QTest::newRow("oxygen at its least") << 0 << 0 << asNew
                                         << "Кислород, зона Завод: 2 мг/л, не ниже предела 2";
    QTest::newRow("oxygen below") << 2 << 0 << 1.5f
                                  << "Кислород, зона База отдыха: 1.5 мг/л, ниже предела 6";
    QTest::newRow("organics at the limit") << 1 << 1 << 40.0f
                                           << "Органика, зона Фабрика: 40 мг/л, не выше предела 40";
}

void TestAccessible::reportCellsSayTheirLimit() {
    QFETCH(int, zone);
    QFETCH(int, row);
    QFETCH(float, value);
    QFETCH(QString, name);
    tarnova::GameState& g = frmMain->Game;
    if (!std::isnan(value)) {
        float* fields[3] = {&g.Zones[zone].Oxygen, &g.Zones[zone].Organic, &g.Zones[zone].Inorganic};
        *fields[row] = value;
    }
    OtchetForm->FillReport(g);
    QCOMPARE(NameOf(OtchetForm->Cell(zone, row)), name);
    // It stands under its row's and its zone's headings, and is no loose label.
    QStringList headings;
    for (const auto& r : Iface(OtchetForm->Cell(zone, row))->relations(QAccessible::Label))
        headings << r.first->text(QAccessible::Name);
    QVERIFY2(headings.contains(name.section(',', 0, 0) + ':'), qPrintable(headings.join('|')));
    QVERIFY2(headings.contains(name.section(": ", 0, 0).section("зона ", 1)),
             qPrintable(headings.join('|')));
    // The colour says the same as the words.
    QCOMPARE(ui::TextColour(OtchetForm->Cell(zone, row)) == ui::clRed, name.contains(", выше") ||
                                                                          name.contains(", ниже"));
}

void TestAccessible::windowsSayTheirKeyContentAsTheyOpen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("report") << "OtchetForm"
                            << QStringList{"Дата: 1 июня", "Денежная сумма: 300 грн  0 коп",
                                           "Уровень воды: 10 м",
                                           "Органика, зона Фабрика: 41.2 мг/л, выше предела 40",
                                           "Неорганика, зона Завод: 354 мг/л, выше предела 350"};
    QTest::newRow("weather") << "MeteoForm"
                             << QStringList{"Температура воздуха:", "Температура воды:", "Осадки:",
                                            "Атмосферное давление:", "Сила ветра:", " м/с"};
    QTest::newRow("discharges") << "SbrosForm"
                                << QStringList{"Завод: объем воды", "Фабрика:", "База отдыха:",
                                               "Ботанический сад: объем воды", "мг/л"};
    QTest::newRow("grade") << "MarkForm"
                           << QStringList{"Вы успешно справились", "Оценка: 4",
                                          "Штрафных баллов: 7"};
    QTest::newRow("money notice") << "NoMoneyForm"
                                  << QStringList{"Вы израсходовали всю денежную сумму",
                                                 "без управления"};
    QTest::newRow("exit") << "ExitForm" << QStringList{"Выйти из игры?"};
}

// Each window that tells the player something has it in its description, which a screen reader
// says as the window opens.
void TestAccessible::windowsSayTheirKeyContentAsTheyOpen() {
    QFETCH(QString, window);
    QFETCH(QStringList, says);
    QWidget* w = TopLevel(window);
    QVERIFY(w);
    Fill(w);
    const QString description = DescriptionOf(w);
    for (const QString& part : says)
        QVERIFY2(description.contains(part), qPrintable(description + " lacks " + part));
}

void TestAccessible::decisionFieldsSayNameAndRange() {
    const QList<QPair<QLineEdit*, QString>> fields = {
        {InputForm->Edit1, "Откачка загрязненной воды"},
        {InputForm->Edit2, "Подкачка чистой воды в зону 1"},
        {InputForm->Edit3, "Аэрация в зоне 2"},
        {InputForm->Edit4, "Аэрация в зоне 3"},
        {InputForm->Edit5, "Длительность следующего цикла"}};
    for (const auto& [edit, name] : fields) {
        QCOMPARE(NameOf(edit), name);
        QVERIFY2(DescriptionOf(edit).startsWith("Допустимые значения: от "),
                 qPrintable(DescriptionOf(edit)));
        // The label is tied to its field, both ways.
        const auto by = Iface(edit)->relations(QAccessible::Label);
        QVERIFY2(!by.isEmpty(), qPrintable(name));
        QCOMPARE(by.first().first->text(QAccessible::Name), name + ":");
    }
    QCOMPARE(DescriptionOf(InputForm->Edit5), QStringLiteral("Допустимые значения: от 3 до 10 суток"));
}

void TestAccessible::sliderSaysSeconds_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("0") << 0 << "0 с";
    QTest::newRow("1") << 1 << "0.25 с";
    QTest::newRow("6") << 6 << "1.5 с";
    QTest::newRow("12") << 12 << "3 с";
}

void TestAccessible::sliderSaysSeconds() {
    QFETCH(int, position);
    QFETCH(QString, seconds);
    frmSetup->tbTick->setValue(position);
    QCOMPARE(NameOf(frmSetup->tbTick), QStringLiteral("Длительность суток в цикле"));
    QCOMPARE(DescriptionOf(frmSetup->tbTick), seconds);
    // Its value is in seconds too, which is what a screen reader says as it moves.
    QAccessibleValueInterface* value = Iface(frmSetup->tbTick)->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), position * 0.25);
    QCOMPARE(value->maximumValue().toDouble(), 3.0);
    value->setCurrentValue(2.0);
    QCOMPARE(frmSetup->tbTick->value(), 8);
    // A key press changes what it says, as a player moving it hears.
    frmSetup->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmSetup));
    frmSetup->tbTick->setFocus();
    QTest::keyClick(frmSetup->tbTick, position < 12 ? Qt::Key_Right : Qt::Key_Left);
    QVERIFY(DescriptionOf(frmSetup->tbTick) != seconds);
    QVERIFY(DescriptionOf(frmSetup->tbTick).endsWith(" с"));
}

void TestAccessible::mainWindowNames() {
    frmMain->Game.DayNo = 33;
    frmMain->ShowDate();
    QCOMPARE(NameOf(frmMain->lblDate), QStringLiteral("3 июля"));
    QVERIFY(Iface(frmMain->lblMonth)->state().invisible);
    QCOMPARE(NameOf(frmMain->btnZoomIn), QStringLiteral("Увеличить окно"));
    QCOMPARE(NameOf(frmMain->btnZoomOut), QStringLiteral("Уменьшить окно"));
    QVERIFY(!NameOf(frmMain->Image1).isEmpty());
    QCOMPARE(Iface(frmMain->Image1)->role(), QAccessible::Graphic);
    // The help menu's title in the bar says what the menu is, while the bar still shows "?".
    QAccessibleInterface* bar = Iface(frmMain->menuBar());
    QStringList titles;
    for (int i = 0; i < bar->childCount(); ++i) titles << bar->child(i)->text(QAccessible::Name);
    QCOMPARE(titles, (QStringList{"Игра", "Вид", "Справка"}));
    QCOMPARE(frmMain->miHelp->menuAction()->text(), QStringLiteral("&?"));
    QAccessibleInterface* help = bar->child(2);
    QCOMPARE(help->parent()->object(), frmMain->menuBar());
    QCOMPARE(help->childCount(), 1);
    QCOMPARE(help->child(0)->object(), frmMain->miHelp);
    QCOMPARE(help->child(0)->parent()->text(QAccessible::Name), QStringLiteral("Справка"));
}

// ---------------------------------------------------------------------------------------------
// Focus

void TestAccessible::focusComesBack_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("zoom in from the weather button") << "zoom in" << "btnMeteo" << "btnMeteo";
    QTest::newRow("zoom out from the exit button") << "zoom out" << "btnExit" << "btnExit";
    QTest::newRow("zoom with the focus nowhere") << "zoom in" << "" << "btnOtchet";
    QTest::newRow("cycle with the end report") << "cycle, report" << "btnGo" << "btnGo";
    QTest::newRow("cycle without the end report") << "cycle" << "btnGo" << "btnGo";
    QTest::newRow("zoom during a cycle") << "zoom in during a cycle" << "btnGo" << "lblDate";
}

// After a zoom step and after a cycle the keyboard is on a visible control of the main window:
// the one that had it before, or "ОТЧЕТ"; while a cycle runs, on the date.
void TestAccessible::focusComesBack() {
    QFETCH(QString, step);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QVERIFY(guitest::Activate(frmMain));
    if (frmMain->ZoomLevel == 0 && step == "zoom out") frmMain->btnZoomInClick();
    if (frmMain->ZoomLevel == 3) frmMain->btnZoomOutClick();
    QVERIFY(guitest::Activate(frmMain));
    if (before.isEmpty()) {
        if (QWidget* f = frmMain->focusWidget()) f->clearFocus();
    } else {
        frmMain->findChild<QWidget*>(before)->setFocus();
    }

    if (step.startsWith("zoom in during")) {
        frmMain->Game.CycleLength = 5;
        QTest::keyClick(frmMain->btnGo, Qt::Key_Space);
        QCOMPARE(frmMain->focusWidget(), static_cast<QWidget*>(frmMain->lblDate));
        QTest::mouseClick(frmMain->btnZoomIn, Qt::LeftButton);
    } else if (step.startsWith("zoom")) {
        QTest::mouseClick(step == "zoom in" ? frmMain->btnZoomIn : frmMain->btnZoomOut,
                          Qt::LeftButton);
    } else {
        frmMain->ShowReport_ = step.contains("report");
        frmMain->Game.CycleLength = 3;
        QTest::keyClick(frmMain->btnGo, Qt::Key_Space);
        QCOMPARE(frmMain->focusWidget(), static_cast<QWidget*>(frmMain->lblDate));
        auto report = OnNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        for (int d = 0; d < 3; ++d) frmMain->tmrDaysTimer();
        QCOMPARE(*report, frmMain->ShowReport_);
    }
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    // After the end report the window manager gives the main window back its activation; the
    // offscreen platform has none, so the test does.
    if (!step.startsWith("zoom")) QVERIFY(guitest::Activate(frmMain));
    // Still the active window for the widgets (hiding it for the zoom step made Qt forget), with
    // the keyboard on the control, as a screen reader sees it.
    QTRY_VERIFY(frmMain->isActiveWindow());
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QCOMPARE(focused->objectName(), after);
    QVERIFY(focused->isVisible());
    QCOMPARE(focused->window(), static_cast<QWidget*>(frmMain));
    QVERIFY(Iface(focused)->state().focused);
    QVERIFY(Iface(frmMain)->state().active);
    frmMain->ShowReport_ = true;
}

void TestAccessible::focusAfterTheMoneyNoticeAndTheGrade() {
    QVERIFY(guitest::Activate(frmMain));
    frmMain->ShowReport_ = false;
    frmMain->Game.MoneyGrn = 0;  // spent: the first day of the cycle finds it so
    frmMain->Game.MoneyKop = 0;
    frmMain->Game.CycleLength = 3;
    QVERIFY(frmMain->btnGo->isEnabled());
    frmMain->btnGo->setFocus();
    QTest::keyClick(frmMain->btnGo, Qt::Key_Space);
    QVERIFY(frmMain->tmrDays->isActive());

    // The first day finds the money spent: the report, then the notice; after the notice the
    // keyboard is back on the date while the lake runs on.
    QStringList seen;
    struct Closer : guitest::ModalAnswerer {
        QStringList* seen;
        explicit Closer(QStringList* s) : seen(s) {}
        void Answer(QWidget* w) override {
            *seen << w->objectName();
            QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->accept(); });
        }
    };
    Closer closer(&seen);
    frmMain->tmrDaysTimer();
    QCOMPARE(seen, (QStringList{"OtchetForm", "NoMoneyForm"}));
    QVERIFY(guitest::Activate(frmMain));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(frmMain->lblDate));

    // On to the end of the game: the report, the grade, then "ОТЧЕТ" has the keyboard.
    while (!seen.contains("MarkForm")) frmMain->tmrDaysTimer();
    QVERIFY(guitest::Activate(frmMain));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(frmMain->btnOtchet));
    QCOMPARE(frmMain->Game.DayNo, 1);
    frmMain->ShowReport_ = true;
}

// ---------------------------------------------------------------------------------------------
// The guide

void TestAccessible::guideHasACaret() {
    frmHelp->ShowGuide();
    QVERIFY(QTest::qWaitForWindowExposed(frmHelp));
    QPlainTextEdit* memo = frmHelp->memText;
    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    memo->setFocus();
    memo->moveCursor(QTextCursor::Start);
    const QString text = memo->toPlainText();
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_Right);
    const QTextCursor c = memo->textCursor();
    QCOMPARE(c.blockNumber(), 1);
    QCOMPARE(c.positionInBlock(), memo->document()->findBlockByNumber(1).length() > 1 ? 1 : 0);
    // Typing changes nothing.
    QTest::keyClicks(memo, "abc");
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->toPlainText(), text);
    // A screen reader reads the line at the caret through the text interface.
    QAccessibleTextInterface* t = Iface(memo)->textInterface();
    QVERIFY(t);
    QCOMPARE(t->cursorPosition(), c.position());
    int start = 0, end = 0;
    const QString line = t->textAtOffset(c.position(), QAccessible::LineBoundary, &start, &end);
    QCOMPARE(line.trimmed(), memo->document()->findBlockByNumber(1).text().trimmed());
}

// ---------------------------------------------------------------------------------------------
// Colours

void TestAccessible::readableColour_data() {
    QTest::addColumn<QColor>("designed");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");
    QTest::newRow("red on black reads") << ui::clRed << QColor(Qt::black) << true;
    QTest::newRow("navy on white reads") << ui::clNavy << QColor(Qt::white) << true;
    QTest::newRow("navy on dark grey") << ui::clNavy << QColor(53, 53, 53) << false;
    QTest::newRow("blue on black") << ui::clBlue << QColor(Qt::black) << false;
    QTest::newRow("red on white") << ui::clRed << QColor(Qt::white) << false;
    QTest::newRow("yellow on grey") << QColor(255, 255, 0) << QColor(192, 192, 192) << false;
    QTest::newRow("aqua on white") << ui::clAqua << QColor(Qt::white) << false;
    QTest::newRow("black on a middle grey") << ui::clBlack << QColor(100, 100, 100) << false;
}

// A colour is changed only when it reads badly, and then as far as AAA where the background
// allows it, keeping its hue.
void TestAccessible::readableColour() {
    QFETCH(QColor, designed);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QColor c = ui::ReadableOn(designed, background);
    QCOMPARE(c == designed, kept);
    QVERIFY2(ui::ContrastRatio(c, background) >= ui::MinContrast,
             qPrintable(c.name() + " on " + background.name()));
    if (kept) return;
    const double most = std::max(ui::ContrastRatio(Qt::white, background),
                                 ui::ContrastRatio(Qt::black, background));
    QVERIFY(ui::ContrastRatio(c, background) >= std::min(ui::AdaptedContrast, most));
    // The hue stays where the colour had one.
    if (designed.hsvSaturation() > 0 && c.hsvSaturation() > 0)
        QVERIFY2(std::abs(c.hsvHue() - designed.hsvHue()) <= 10,
                 qPrintable(designed.name() + " became " + c.name()));
}

void TestAccessible::textsReadableUnderOtherPalettes_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << ThemePalette(QColor(53, 53, 53), QColor(220, 220, 220),
                                          QColor(35, 35, 35), QColor(220, 220, 220),
                                          QColor(60, 60, 60), QColor(220, 220, 220));
    QTest::newRow("Adwaita dark") << ThemePalette(QColor(36, 36, 36), Qt::white, QColor(30, 30, 30),
                                                  Qt::white, QColor(48, 48, 48), Qt::white);
    QTest::newRow("high contrast black") << ThemePalette(Qt::black, Qt::white, Qt::black, Qt::white,
                                                         Qt::black, Qt::yellow);
    QTest::newRow("high contrast white") << ThemePalette(Qt::white, Qt::black, Qt::white, Qt::black,
                                                         Qt::white, Qt::black);
}

// Under a dark or a high-contrast palette every text of every window stands out from its
// background by 4.5:1 at least; back on the game's own palette every colour is as designed.
void TestAccessible::textsReadableUnderOtherPalettes() {
    QFETCH(QPalette, palette);
    OtchetForm->FillReport(frmMain->Game);  // red and blue cells both
    MeteoForm->FillForecast(0);
    SbrosForm->FillForecast(0);
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->inherits("ui::TForm") && window != frmMain) continue;
        for (QWidget* w : TextWidgets(window)) {
            const auto [text, background] = TextOnBackground(w);
            const double ratio = ui::ContrastRatio(text, background);
            if (ratio < ui::MinContrast)
                faults << window->objectName() + "." + w->objectName() + ": " + text.name() +
                              " on " + background.name() + " " + QString::number(ratio, 'f', 2);
        }
    }
    QApplication::setPalette(QApplication::style()->standardPalette());
    QCoreApplication::processEvents();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

void TestAccessible::designPaletteKeepsTheDesignedColours() {
    // Away to a dark palette and back: every text is drawn in the colour it had before.
    OtchetForm->FillReport(frmMain->Game);
    QHash<QWidget*, QColor> before;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QWidget* w : TextWidgets(window)) before.insert(w, ui::TextColour(w));
    QApplication::setPalette(ThemePalette(Qt::black, Qt::white, Qt::black, Qt::white, Qt::black,
                                          Qt::white));
    QCoreApplication::processEvents();
    QVERIFY(ui::TextColour(frmMain->lblDate) != ui::clNavy);
    QVERIFY(ui::TextColour(OtchetForm->Cell(0, 0)) != ui::clBlue);
    QApplication::setPalette(QApplication::style()->standardPalette());
    QCoreApplication::processEvents();
    QVERIFY(ui::DesignPalette());
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (ui::TextColour(it.key()) != it.value())
            changed << it.key()->objectName() + ": " + ui::TextColour(it.key()).name() + " not " +
                           it.value().name();
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join("; ")));
    // And they are the colours the windows were drawn with.
    QCOMPARE(ui::TextColour(frmMain->lblDate), ui::clNavy);
    QCOMPARE(ui::TextColour(frmMain->lblMonth), ui::clBlack);
    QCOMPARE(ui::TextColour(OtchetForm->Cell(1, 1)), ui::clRed);
    QCOMPARE(ui::TextColour(OtchetForm->Cell(0, 0)), ui::clBlue);
    QCOMPARE(ui::TextColour(OtchetForm->Label1), ui::clNavy);
    QCOMPARE(ui::TextColour(NoMoneyForm->Label1), ui::clRed);
    QCOMPARE(ui::TextColour(ExitForm->Label1), QColor(255, 255, 0));
    QCOMPARE(ui::TextColour(frmHelp->memText), ui::clBlack);
    QCOMPARE(ui::TextColour(AboutForm->Label1), ui::clAqua);
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
