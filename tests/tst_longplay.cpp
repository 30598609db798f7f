// Ten thousand games in a row through the model, with random valid decisions before every cycle,
// checking what must hold on every day and at every end and start of a game.

#include <QtTest>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>

#include "model/GameRunner.h"
#include "model/Lake.h"
#include "tests/RecordingHost.h"

using namespace tarnova;

namespace {

constexpr int GameCount = 10000;
constexpr unsigned Seed = 20240601;

// Every field of the game state is 4 bytes wide; a new field must be added to StateDiff below.
static_assert(sizeof(GameState) == 26 * sizeof(std::int32_t),
              "GameState changed: compare the new field in StateDiff");

// Bitwise equality, so that a float that differs only in its last bit (or in its sign) counts.
template <typename T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

QString Text(std::int32_t v) { return QString::number(v); }
// Enough digits to tell two floats apart, and the bits for the zeros and NaNs that digits cannot.
QString Text(float v) {
    return QStringLiteral("%1 [%2]")
        .arg(QString::number(v, 'g', 9))
        .arg(std::bit_cast<std::uint32_t>(v), 8, 16, QLatin1Char('0'));
}

// The fields in which two states differ, with both values; empty when they are the same.
QString StateDiff(const GameState& got, const GameState& expected) {
    QStringList diff;
    auto field = [&](const char* name, const auto& a, const auto& b) {
        if (!Same(a, b)) diff << QStringLiteral("%1 %2 (expected %3)").arg(name, Text(a), Text(b));
    };
    const char* zone[3][3] = {{"Zone1.Oxygen", "Zone1.Organic", "Zone1.Inorganic"},
                              {"Zone2.Oxygen", "Zone2.Organic", "Zone2.Inorganic"},
                              {"Zone3.Oxygen", "Zone3.Organic", "Zone3.Inorganic"}};
    for (int i = 0; i < 3; ++i) {
        field(zone[i][0], got.Zones[i].Oxygen, expected.Zones[i].Oxygen);
        field(zone[i][1], got.Zones[i].Organic, expected.Zones[i].Organic);
        field(zone[i][2], got.Zones[i].Inorganic, expected.Zones[i].Inorganic);
    }
#define TARNOVA_FIELD(f) field(#f, got.f, expected.f)
    TARNOVA_FIELD(MoneyGrn);
    TARNOVA_FIELD(MoneyKop);
    TARNOVA_FIELD(DayNo);
    TARNOVA_FIELD(Decade);
    TARNOVA_FIELD(CycleLength);
    TARNOVA_FIELD(CycleLimit);
    TARNOVA_FIELD(CycleDay);
    TARNOVA_FIELD(PenaltyPoints);
    TARNOVA_FIELD(PumpOut);
    TARNOVA_FIELD(PumpIn);
    TARNOVA_FIELD(AerationZone2);
    TARNOVA_FIELD(AerationZone3);
    TARNOVA_FIELD(WaterLevel);
    TARNOVA_FIELD(LevelChange);
    TARNOVA_FIELD(DayPumpIn);
    TARNOVA_FIELD(DayPumpOut);
    TARNOVA_FIELD(NoMoneyMode);
#undef TARNOVA_FIELD
    // The list above covers the whole state, so a difference it missed is a missing field.
    if (diff.isEmpty() && !Same(got, expected)) diff << QStringLiteral("a field not compared");
    return diff.join(QStringLiteral(", "));
}

// What a new game must look like after `finished`: a fresh game, except the four fields that the
// start of the cycle (CycleDay, NoMoneyMode) and of the day (DayPumpIn, DayPumpOut) set, which
// keep the finished game's values.
GameState ExpectedNewGame(const GameState& fresh, const GameState& finished) {
    GameState e = fresh;
    e.CycleDay = finished.CycleDay;
    e.NoMoneyMode = finished.NoMoneyMode;
    e.DayPumpIn = finished.DayPumpIn;
    e.DayPumpOut = finished.DayPumpOut;
    return e;
}

// What the windows are asked on a day, in order.
QStringList ExpectedCalls(const DayOutcome& o, bool showReport) {
    QStringList calls;
    if (o.moneyRanOut) calls << "TimerOff" << "ShowReportForm" << "NoMoney" << "TimerOn";
    if (o.gameOver) {
        calls << "EndCycle";
        if (!showReport) calls << "ShowReportForm";  // the final report, shown once
        calls << "ShowGrade" << "ShowDate";           // the grade, then the new game's date
    } else {
        calls << "ShowDate";
        if (o.cycleEnded) calls << "EndCycle";
    }
    return calls;
}

QString Money(const GameState& g) {
    return QStringLiteral("%1 grn %2 kop").arg(g.MoneyGrn).arg(g.MoneyKop);
}

}  // namespace

// Checks `ok`; on failure names the game and the day (the DayNo the step simulated).
#define EXPECT(ok, what)                                                                       \
    do {                                                                                       \
        if (!(ok))                                                                             \
            QVERIFY2(ok, qPrintable(QStringLiteral("game %1, day %2: ").arg(game).arg(day) + \
                                    (what)));                                                  \
    } while (false)

namespace {

// Follows the games as the runner plays them and checks every day and every end of a game.
class Checker : public GameListener {
public:
    explicit Checker(RecordingHost& host) : host(host) {}

    void GameStarted(const GameState&) override {
        steps = 0;
        moneyNotices = 0;
    }
    void CycleStarted(int, const Decisions&, const GameState& g) override { before = g; }
    void DayStepped(int day, int, const GameState& after, const DayOutcome& o) override {
        // The day as it left the game: the finished game on its last day.
        CheckDay(day, after, o);
        host.calls.clear();
        before = after;
    }

    int game = 0;
    // What the games came to.
    int byPoints = 0, byJuly = 0, withoutMoney = 0;
    int firstEnd = 99, lastEnd = 0;  // the earliest and latest DayNo a game ended with
    std::array<int, 6> grades{};

private:
    void CheckDay(int day, const GameState& after, const DayOutcome& o) {
        ++steps;
        EXPECT(before.DayNo == day, QStringLiteral("the step simulated DayNo %1").arg(before.DayNo));
        EXPECT(steps <= 60, QStringLiteral("still running after %1 days").arg(steps));
        EXPECT(host.calls == ExpectedCalls(o, host.showReport),
               host.calls.join(' ') + " instead of " + ExpectedCalls(o, host.showReport).join(' '));
        if (o.moneyRanOut) ++moneyNotices;
        EXPECT(moneyNotices <= 1, QStringLiteral("the money ran out twice"));

        EXPECT(after.MoneyKop >= 0 && after.MoneyKop <= 99, Money(after));
        const int rise = after.PenaltyPoints - before.PenaltyPoints;
        EXPECT(after.PenaltyPoints <= 16 && (rise == 0 || rise == 1),
               QStringLiteral("penalty points %1 -> %2")
                   .arg(before.PenaltyPoints).arg(after.PenaltyPoints));
        EXPECT(rise == 0 || day > 30, QStringLiteral("a penalty point in June"));
        if (o.gameOver) {
            // Sixteen points end the game on the day they are reached, which keeps its DayNo;
            // otherwise the calendar ran out after day 60, and DayNo is 61.
            const int points = after.PenaltyPoints;
            const bool full = points == 16;
            EXPECT(after.DayNo >= 46 && after.DayNo <= 61,
                   QStringLiteral("ended with DayNo %1").arg(after.DayNo));
            EXPECT(full ? after.DayNo == day && steps == day
                        : after.DayNo == 61 && day == 60 && steps == 60,
                   QStringLiteral("ended after %1 days with DayNo %2 and %3 points")
                       .arg(steps).arg(after.DayNo).arg(points));
            const int grade = GradeFor(points);
            EXPECT(full ? grade == 2 : grade >= 3 && grade <= 5,
                   QStringLiteral("grade %1 for %2 points, %3")
                       .arg(grade).arg(points).arg(full ? "16 points" : "end of July"));
            ++(full ? byPoints : byJuly);
            firstEnd = std::min(firstEnd, after.DayNo);
            lastEnd = std::max(lastEnd, after.DayNo);
            ++grades[std::size_t(grade)];
            if (after.NoMoneyMode) ++withoutMoney;
            EXPECT(after.NoMoneyMode == moneyNotices,
                   QStringLiteral("money notices %1, no-money mode %2")
                       .arg(moneyNotices).arg(after.NoMoneyMode));
            return;
        }
        // The game goes on: neither sixteen points nor the end of July.
        EXPECT(after.PenaltyPoints < 16 && after.DayNo == day + 1 && after.DayNo <= 60,
               QStringLiteral("going on with DayNo %1 and %2 points")
                   .arg(after.DayNo).arg(after.PenaltyPoints));
        EXPECT(after.Decade == (after.DayNo - 1) / 10,
               QStringLiteral("DayNo %1 in period %2").arg(after.DayNo).arg(after.Decade));
        EXPECT(o.cycleEnded == (after.CycleDay == after.CycleLimit),
               QStringLiteral("cycle day %1 of %2, ended %3")
                   .arg(after.CycleDay).arg(after.CycleLimit).arg(int(o.cycleEnded)));
    }

    RecordingHost& host;
    GameState before;
    int steps = 0, moneyNotices = 0;
};

}  // namespace

class tst_Longplay : public QObject {
    Q_OBJECT
private slots:
    void tenThousandGames();
};

void tst_Longplay::tenThousandGames() {
    GameState fresh;
    SilentHost silent;
    NewGame(fresh, silent);

    GameState g;
    RecordingHost host;
    Checker checker(host);
    GameRunner runner(g, host, &checker);
    runner.NewGame();
    host.calls.clear();

    std::mt19937 rng(Seed);
    std::array<std::uniform_int_distribution<std::int32_t>, 5> pick;
    for (int i = 0; i < 5; ++i)
        pick[i] = std::uniform_int_distribution<std::int32_t>(DecisionRanges[i].min,
                                                              DecisionRanges[i].max);

    // Before the first grade the finished game is all zero, as the state was before the first
    // NewGame.
    int& game = checker.game;
    int day = g.DayNo;
    for (game = 1; game <= GameCount; ++game) {
        day = g.DayNo;
        EXPECT(Same(g, ExpectedNewGame(fresh, runner.Finished())),
               StateDiff(g, ExpectedNewGame(fresh, runner.Finished())));
        host.showReport = game % 2 == 0;  // both ways of showing the final report
        // Random decisions before every cycle the game may play.
        std::array<Decisions, MaxCycles> cycles;
        for (Decisions& d : cycles)
            for (int i = 0; i < 5; ++i) d[i] = pick[i](rng);
        runner.PlayOut(cycles);
        if (QTest::currentTestFailed()) return;
    }
    // The last game's grade started one more game.
    EXPECT(Same(g, ExpectedNewGame(fresh, runner.Finished())),
           StateDiff(g, ExpectedNewGame(fresh, runner.Finished())));

    const Checker& c = checker;
    qInfo("%d games: %d ended by 16 points, %d by the end of July; money ran out in %d; "
          "grades 5/4/3/2: %d/%d/%d/%d; DayNo at the end %d..%d",
          GameCount, c.byPoints, c.byJuly, c.withoutMoney, c.grades[5], c.grades[4], c.grades[3],
          c.grades[2], c.firstEnd, c.lastEnd);
    // The random strategies must reach every kind of ending, or the checks above prove little.
    QVERIFY(c.byPoints > 0);
    QVERIFY(c.byJuly > 0);
    QVERIFY(c.withoutMoney > 0);
    QVERIFY(c.grades[5] > 0 && c.grades[4] > 0 && c.grades[3] > 0);
    QCOMPARE(c.firstEnd, 46);  // the sixteenth point on 16 July, the earliest end there is
    QCOMPARE(c.lastEnd, 61);
}

QTEST_APPLESS_MAIN(tst_Longplay)
#include "tst_longplay.moc"
