// Ten thousand games in a row through the model, with random valid decisions before every cycle,
// checking what must hold on every day and at every end and start of a game.

#include <QtTest>

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>

#include "Lake.h"
#include "RecordingHost.h"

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
    RecordingHost host(g);
    NewGame(g, host);

    std::mt19937 rng(Seed);
    std::array<std::uniform_int_distribution<std::int32_t>, 5> pick;
    for (int i = 0; i < 5; ++i)
        pick[i] = std::uniform_int_distribution<std::int32_t>(DecisionRanges[i].min,
                                                              DecisionRanges[i].max);

    int byPoints = 0, byJuly = 0, withoutMoney = 0;
    int firstEnd = 99, lastEnd = 0;  // the earliest and latest DayNo a game ended with
    std::array<int, 6> grades{};
    int day = g.DayNo;
    for (int game = 1; game <= GameCount; ++game) {
        // Before the first grade atGrade is all zero, as the state was before the first NewGame.
        day = g.DayNo;
        EXPECT(Same(g, ExpectedNewGame(fresh, host.atGrade)),
               StateDiff(g, ExpectedNewGame(fresh, host.atGrade)));
        host.showReport = game % 2 == 0;  // both ways of showing the final report
        int steps = 0, grade = 0, moneyNotices = 0;
        bool over = false;
        while (!over) {
            Decisions d;
            for (int i = 0; i < 5; ++i) d[i] = pick[i](rng);
            ApplyDecisions(g, d);
            StartCycle(g);
            for (;;) {
                const GameState before = g;
                day = before.DayNo;
                host.calls.clear();
                const DayOutcome o = DayStep(g, host);
                ++steps;
                EXPECT(steps <= 60, QStringLiteral("still running after %1 days").arg(steps));
                EXPECT(host.calls == ExpectedCalls(o, host.showReport),
                       host.calls.join(' ') + " instead of " +
                           ExpectedCalls(o, host.showReport).join(' '));
                if (o.moneyRanOut) ++moneyNotices;
                EXPECT(moneyNotices <= 1, QStringLiteral("the money ran out twice"));

                // The day as it left the game: the finished game on its last day.
                const GameState& after = o.gameOver ? host.atGrade : g;
                EXPECT(after.MoneyKop >= 0 && after.MoneyKop <= 99, Money(after));
                const int rise = after.PenaltyPoints - before.PenaltyPoints;
                EXPECT(after.PenaltyPoints <= 16 && (rise == 0 || rise == 1),
                       QStringLiteral("penalty points %1 -> %2")
                           .arg(before.PenaltyPoints).arg(after.PenaltyPoints));
                EXPECT(rise == 0 || day > 30, QStringLiteral("a penalty point in June"));
                if (o.gameOver) {
                    // Sixteen points end the game on the day they are reached, which keeps its
                    // DayNo; otherwise the calendar ran out after day 60, and DayNo is 61.
                    const int points = after.PenaltyPoints;
                    const bool full = points == 16;
                    EXPECT(after.DayNo >= 46 && after.DayNo <= 61,
                           QStringLiteral("ended with DayNo %1").arg(after.DayNo));
                    EXPECT(full ? after.DayNo == day && steps == day
                                : after.DayNo == 61 && day == 60 && steps == 60,
                           QStringLiteral("ended after %1 days with DayNo %2 and %3 points")
                               .arg(steps).arg(after.DayNo).arg(points));
                    grade = GradeFor(points);
                    EXPECT(full ? grade == 2 : grade >= 3 && grade <= 5,
                           QStringLiteral("grade %1 for %2 points, %3")
                               .arg(grade).arg(points).arg(full ? "16 points" : "end of July"));
                    ++(full ? byPoints : byJuly);
                    firstEnd = std::min(firstEnd, after.DayNo);
                    lastEnd = std::max(lastEnd, after.DayNo);
                    over = true;
                    break;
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
                if (o.cycleEnded) break;
            }
        }
        ++grades[grade];
        if (host.atGrade.NoMoneyMode) ++withoutMoney;
        EXPECT(host.atGrade.NoMoneyMode == moneyNotices,
               QStringLiteral("money notices %1, no-money mode %2")
                   .arg(moneyNotices).arg(host.atGrade.NoMoneyMode));
    }
    // The last game's grade started one more game.
    const int game = GameCount + 1;
    EXPECT(Same(g, ExpectedNewGame(fresh, host.atGrade)),
           StateDiff(g, ExpectedNewGame(fresh, host.atGrade)));

    qInfo("%d games: %d ended by 16 points, %d by the end of July; money ran out in %d; "
          "grades 5/4/3/2: %d/%d/%d/%d; DayNo at the end %d..%d",
          GameCount, byPoints, byJuly, withoutMoney, grades[5], grades[4], grades[3], grades[2],
          firstEnd, lastEnd);
    // The random strategies must reach every kind of ending, or the checks above prove little.
    QVERIFY(byPoints > 0);
    QVERIFY(byJuly > 0);
    QVERIFY(withoutMoney > 0);
    QVERIFY(grades[5] > 0 && grades[4] > 0 && grades[3] > 0);
    QCOMPARE(firstEnd, 46);  // the sixteenth point on 16 July, the earliest end there is
    QCOMPARE(lastEnd, 61);
}

QTEST_APPLESS_MAIN(tst_Longplay)
#include "tst_longplay.moc"
