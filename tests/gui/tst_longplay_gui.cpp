// Twenty games in a row through the real windows, every modal window answered, and then a check
// that the games left nothing behind: no window, no running timer, no objects, no heap.

#include <QtTest>

#include <QLineEdit>

#include <malloc.h>

#include <functional>
#include <memory>
#include <random>

#include "tests/gui/GuiTest.h"
#include "model/Lake.h"
#include "app/Forms.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARNOVA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNOVA_ASAN 1
#endif
#endif

namespace {

constexpr int GameCount = 20;

// Heap growth allowed between game 2 and game 20. Measured on the development machine (Qt 6.4,
// offscreen): the heap in use grows by 13 to 39 KB over those 18 games, about 100 bytes for each
// modal window shown (Qt keeps a signal connection for every window activation) plus glyph
// caches. One report window's objects cost about 110 KB (530 KB once shown, with its backing
// store), so leaking one window or one report's worth of objects a game would add 2 MB or more.
constexpr long long HeapSlack = 128 * 1024;

// How the player decides.
enum class Strategy {
    Largest,   // the largest decisions, typed into the decision dialog once a game
    Defaults,  // the new game's decisions, never changed
    Moderate,  // one fixed moderate set, written into the game before every cycle
    Random,    // random valid decisions before every cycle
};

const char* Name(Strategy s) {
    switch (s) {
    case Strategy::Largest: return "largest";
    case Strategy::Defaults: return "defaults";
    case Strategy::Moderate: return "moderate";
    case Strategy::Random: return "random";
    }
    return "?";
}

// Game 1 takes the largest decisions with the report on, so that every window of a game (decision
// dialog, report, money notice, grade) has been shown once before the first count.
Strategy StrategyOf(int game) {
    constexpr Strategy order[4] = {Strategy::Largest, Strategy::Defaults, Strategy::Moderate,
                                   Strategy::Random};
    return order[(game - 1) % 4];
}
bool ReportOnFor(int game) { return (game - 1) / 4 % 2 == 0; }

// Answers every modal window as a player would, and counts them.
class Answerer : public guitest::ModalAnswerer {
public:
    int inputs = 0, reports = 0, notices = 0, grades = 0;
    QString gradeText;        // the grade form's verdict, last time
    int gradePoints = -1;     // the finished game's points as the grade form was shown
    QStringList unexpected;   // any other modal window, closed unanswered

private:
    void Answer(QWidget* w) override {
        if (w == OtchetForm) {
            ++reports;
            OtchetForm->btnOk->click();
        } else if (w == NoMoneyForm) {
            ++notices;
            QTest::keyClick(w, Qt::Key_Return);
        } else if (w == MarkForm) {
            ++grades;
            gradePoints = frmMain->Game.PenaltyPoints;
            gradeText = MarkForm->Label1->text();
            MarkForm->btnNewGame->click();
        } else if (w == InputForm) {
            ++inputs;
            QLineEdit* edits[5] = {InputForm->Edit1, InputForm->Edit2, InputForm->Edit3,
                                   InputForm->Edit4, InputForm->Edit5};
            for (int i = 0; i < 5; ++i)
                edits[i]->setText(QString::number(tarnova::DecisionRanges[i].max));
            QTest::keyClick(InputForm->Edit5, Qt::Key_Return);
        } else {
            unexpected << w->objectName() + " \"" + w->windowTitle() + "\"";
            w->close();
        }
    }
};

// Lets pending events and deferred deletions run, so that counts see only what lives on.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Class and object name of each window, for messages.
QStringList Names(const QWidgetList& windows) {
    QStringList names;
    for (const QWidget* w : windows)
        names << QString::fromLatin1(w->metaObject()->className()) + ' ' + w->objectName();
    return names;
}

qsizetype ObjectCount() {
    return frmMain->findChildren<QObject*>().size() + QApplication::topLevelWidgets().size();
}

// Bytes handed out by malloc: the arenas' chunks in use and the large blocks it maps on its own
// (a leaked image or backing store would be one of those).
// QWidget::destroy() is for the widget itself and its kind; the measure below needs it from outside.
struct PlatformWindowOf : QWidget {
    using QWidget::destroy;
};

long long HeapInUse() {
    // A hidden window keeps the picture it was last painted into (a backing store of a few hundred
    // kilobytes), or has none, depending on whether it got painted before it closed, which a busy
    // machine decides. Those pictures are let go before each measure; the game makes a dialog a
    // new platform window at each showing anyway.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->isVisible() && w->testAttribute(Qt::WA_WState_Created))
            static_cast<PlatformWindowOf*>(w)->destroy();
    QCoreApplication::processEvents();
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks) + static_cast<long long>(m.hblkhd);
}

}  // namespace

class tst_LongplayGui : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nothingLeftBehind();
    void heapDoesNotGrow();

private:
    // Plays games 1..GameCount, calling `after(game)` after each one.
    void PlayGames(const std::function<void(int)>& after);
    void PlayGame(int game, Strategy s);

    std::unique_ptr<guitest::WorkFolder> folder;
    std::unique_ptr<Answerer> answerer;
    std::mt19937 rng;
};

void tst_LongplayGui::init() {
    folder = std::make_unique<guitest::WorkFolder>("I61");
    CreateForms();
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    // The test's own calls are the days; the timer has to run, but must never fire on its own.
    frmMain->tmrDays->setInterval(3600 * 1000);
    answerer = std::make_unique<Answerer>();
    rng.seed(1234);
}

void tst_LongplayGui::cleanup() {
    guitest::CancelPendingModals();
    answerer.reset();
    DestroyForms();
    folder.reset();
    QVERIFY2(guitest::VisibleTopLevels().isEmpty(), "a window was left open");
    // Every window of the game belongs to the main window; none outlives it. A stray one is
    // deleted here, so that it fails this test only.
    Settle();
    QList<QPointer<QWidget>> strays;
    for (QWidget* w : QApplication::topLevelWidgets()) strays << w;
    const QStringList names = Names(QApplication::topLevelWidgets());
    for (const QPointer<QWidget>& w : strays) delete w.data();
    QVERIFY2(names.isEmpty(), qPrintable("outlived the main window: " + names.join(", ")));
}

void tst_LongplayGui::PlayGame(int game, Strategy s) {
    const QString where = QStringLiteral("game %1 (%2)").arg(game).arg(Name(s));
    tarnova::GameState& g = frmMain->Game;
    frmMain->ShowReport_ = ReportOnFor(game);
    const int grades = answerer->grades;
    const int notices = answerer->notices;
    if (s == Strategy::Largest) {
        frmMain->btnInputClick();
        QVERIFY2(g.CycleLength == 10 && g.PumpOut == 5000, qPrintable(where));
    }
    for (int cycle = 1; answerer->grades == grades; ++cycle) {
        QVERIFY2(cycle <= 20, qPrintable(where + " has not ended after 20 cycles"));
        QVERIFY2(frmMain->btnGo->isEnabled() && !frmMain->tmrDays->isActive(), qPrintable(where));
        if (s == Strategy::Moderate) tarnova::ApplyDecisions(g, {2000, 3000, 4, 2, 10});
        if (s == Strategy::Random) {
            tarnova::Decisions d;
            for (int i = 0; i < 5; ++i)
                d[i] = std::uniform_int_distribution<std::int32_t>(
                    tarnova::DecisionRanges[i].min, tarnova::DecisionRanges[i].max)(rng);
            tarnova::ApplyDecisions(g, d);
        }
        frmMain->btnGoClick();
        for (int day = 0; !frmMain->btnGo->isEnabled(); ++day) {
            QVERIFY2(day < 70, qPrintable(where + QStringLiteral(", cycle %1 does not end").arg(cycle)));
            QVERIFY2(frmMain->tmrDays->isActive() && guitest::CurrentModal() == nullptr,
                     qPrintable(where + QStringLiteral(", cycle %1").arg(cycle)));
            frmMain->tmrDaysTimer();
        }
    }
    QVERIFY2(answerer->grades == grades + 1, qPrintable(where + " showed the grade twice"));
    QVERIFY2(answerer->unexpected.isEmpty(), qPrintable(where + ": " + answerer->unexpected.join(", ")));
    QCOMPARE(answerer->gradeText,
             QStringLiteral("Оценка: %1").arg(tarnova::GradeFor(answerer->gradePoints)));
    if (s == Strategy::Largest)
        QVERIFY2(answerer->notices == notices + 1, qPrintable(where + ": the money did not run out"));
    // The grade put a new game in place.
    QVERIFY2(g.DayNo == 1 && g.PenaltyPoints == 0 && g.MoneyGrn == 300 && g.CycleLength == 3,
             qPrintable(where + QStringLiteral(": DayNo %1 after the grade").arg(g.DayNo)));
}

void tst_LongplayGui::PlayGames(const std::function<void(int)>& after) {
    for (int game = 1; game <= GameCount; ++game) {
        PlayGame(game, StrategyOf(game));
        if (QTest::currentTestFailed()) return;
        after(game);
        if (QTest::currentTestFailed()) return;
    }
    // Every kind of window and ending came up.
    QVERIFY(answerer->inputs >= GameCount / 4);
    QVERIFY(answerer->notices >= GameCount / 4);
    QVERIFY(answerer->reports > GameCount);
}

void tst_LongplayGui::nothingLeftBehind() {
    qsizetype afterFirst = 0;
    PlayGames([&](int game) {
        if (game != 1) return;
        Settle();
        afterFirst = ObjectCount();
    });
    if (QTest::currentTestFailed()) return;
    Settle();

    const QStringList open = Names(guitest::VisibleTopLevels());
    QVERIFY2(open == Names({frmMain}), qPrintable("open: " + open.join(", ")));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!frmMain->tmrDays->isActive());
    for (QPushButton* b : {frmMain->btnOtchet, frmMain->btnMeteo, frmMain->btnSbros,
                           frmMain->btnInput, frmMain->btnGo, frmMain->btnExit})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    for (QMenu* m : {frmMain->miGame, frmMain->miView, frmMain->miHelp})
        QVERIFY2(m->menuAction()->isEnabled(), qPrintable(m->objectName()));

    const qsizetype afterLast = ObjectCount();
    qInfo("objects: %lld after game 1, %lld after game %d", static_cast<long long>(afterFirst),
          static_cast<long long>(afterLast), GameCount);
    QCOMPARE(afterLast, afterFirst);
}

void tst_LongplayGui::heapDoesNotGrow() {
#ifdef TARNOVA_ASAN
    QSKIP("AddressSanitizer replaces malloc; its own leak checker covers this build");
#endif
    // A leak grows the heap with every game; a cache that the program fills once (the glyphs of
    // a font first drawn in some game, which a busy machine may draw later than an idle one) grows
    // it once. So the growth is measured over two spans of nine games each, and a heap that grew
    // in both spans has grown for good; each span is allowed half the slack of the whole, so that
    // a leak is caught from as few bytes a game as before.
    constexpr int Middle = (2 + GameCount) / 2;
    constexpr long long SpanSlack = HeapSlack / 2;
    long long afterSecond = 0, afterMiddle = 0;
    PlayGames([&](int game) {
        if (game != 2 && game != Middle) return;
        Settle();
        (game == 2 ? afterSecond : afterMiddle) = HeapInUse();
    });
    if (QTest::currentTestFailed()) return;
    Settle();
    const long long afterLast = HeapInUse();
    const long long first = afterMiddle - afterSecond, second = afterLast - afterMiddle;
    qInfo("heap in use: %lld bytes after game 2, %lld after game %d (%+lld), %lld after game %d "
          "(%+lld)", afterSecond, afterMiddle, Middle, first, afterLast, GameCount, second);
    QVERIFY2(first <= SpanSlack || second <= SpanSlack,
             qPrintable(QStringLiteral("the heap grew by %1 bytes over games 3 to %2 and by %3 "
                                       "bytes over games %4 to %5")
                            .arg(first).arg(Middle).arg(second).arg(Middle + 1).arg(GameCount)));
}

QTEST_MAIN(tst_LongplayGui)
#include "tst_longplay_gui.moc"
