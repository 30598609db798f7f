// Tests of the lake model against the game's own figures.

#include <QtTest>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "model/GameRunner.h"
#include "model/Lake.h"
#include "tests/RecordingHost.h"

using namespace tarnova;

namespace {

// True when v shows as `expected` to three significant digits.
bool SameTo3(float v, double expected) {
    // A zero expectation has no magnitude to scale by, so an absolute tolerance of 5e-4 is used
    // instead.
    if (expected == 0.0) return std::fabs(v) < 5e-4;
    // The unit is the place value of the third significant digit: 56.5 has floor(log10) 1, so the
    // unit is 0.1 and values within 0.05 pass; 358 gives a unit of 1 (within 0.5); 1.80 gives 0.01
    // (within 0.005).
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 2);
    return std::fabs(v - expected) <= 0.5 * unit;
}

// Money as kopecks, for comparisons.
int Kopecks(const GameState& g) { return 100 * g.MoneyGrn + g.MoneyKop; }

// Members are built in declaration order, so g and host exist before run takes references to them.
struct Fixture {
    GameState g;
    RecordingHost host;
    GameRunner run{g, host};
    Fixture() {
        // Starting a game and then clearing the host's calls lets each test see only the calls its
        // own steps make.
        run.NewGame();
        host.calls.clear();
    }
};

// One state snapshot per simulated day, taken after the day's step (the finished game's state on
// the day that ended it).
struct PlayedDay {
    int day;
    GameState before;
    GameState after;
    DayOutcome outcome;
};

// Keeps every day as the game runner reports it, with the game as it stood before the day.
class DayLog : public GameListener {
public:
    // The game as it stands when a cycle starts becomes the "before" of that cycle's first day.
    void CycleStarted(int, const Decisions&, const GameState& game) override { before = game; }
    void DayStepped(int day, int, const GameState& after, const DayOutcome& outcome) override {
        days << PlayedDay{day, before, after, outcome};
        // Within a cycle, each day's "before" is the previous day's "after".
        before = after;
        // A game that never ends stops here; the caller's checks fail on its days.
        if (days.size() > 100) throw std::runtime_error("a runaway game");
    }
    // One entry per DayStepped call, in the order the runner reports them.
    QList<PlayedDay> days;

private:
    GameState before;
};

// Plays one game to its end, entering the same decisions before every cycle as the player would.
QList<PlayedDay> PlayGame(Fixture& f, const Decisions& d) {
    DayLog log;
    // A second runner on the fixture's game and host, this one with the log as its listener.
    GameRunner run(f.g, f.host, &log);
    try {
        // A span of one decisions line; runnerResult's "the last line repeats" row shows the last
        // line is reused for every later cycle.
        run.PlayOut({&d, 1});
    } catch (const std::runtime_error&) {
    }
    // When the runaway exception was caught, the days logged up to that point are still returned.
    return log.days;
}

}  // namespace

// Each private slot is one QtTest test function; a slot ending in _data fills the rows that the
// matching test reads with QFETCH.
class tst_Model : public QObject {
    Q_OBJECT
private slots:
    void newGame();
    void firstDay_data();
    void firstDay();
    void mixing_data();
    void mixing();
    void allZeroGame();
    void largestDecisionsGame();
    void levelControl_data();
    void levelControl();
    void costs_data();
    void costs();
    void moneyExhausted_data();
    void moneyExhausted();
    void dayWithoutMoney();
    void newGameAfterNoMoney();
    void penalty_data();
    void penalty();
    void gameEnd_data();
    void gameEnd();
    void cycleCalendar_data();
    void cycleCalendar();
    void oxygenNotBoundedBelow();
    void organicClampedToZero();
    void grades_data();
    void grades();
    void runnerResult_data();
    void runnerResult();
    void runnerTellsInOrder();
    void runnerTakesUpAGame();
};

void tst_Model::newGame() {
    // Fields are set to non-default values so the checks below can tell which ones NewGame resets
    // and which it leaves alone.
    GameState g;
    g.CycleDay = 7;
    g.NoMoneyMode = 1;
    g.DayPumpIn = 11;
    g.DayPumpOut = 12;
    g.PumpOut = 5000;
    g.CycleLimit = 70;
    RecordingHost host;
    NewGame(g, host);
    // NewGame makes exactly one host call.
    QCOMPARE(host.calls, QStringList{"ShowDate"});
    QCOMPARE(g.DayNo, 1);
    QCOMPARE(g.Decade, 0);
    QCOMPARE(g.MoneyGrn, 300);
    QCOMPARE(g.MoneyKop, 0);
    QCOMPARE(g.WaterLevel, 10.0f);
    QCOMPARE(g.LevelChange, 0.0f);
    QCOMPARE(g.CycleLength, 3);
    // Reset to 0 even though it was set to 70 above.
    QCOMPARE(g.CycleLimit, 0);
    QCOMPARE(g.PenaltyPoints, 0);
    QCOMPARE(g.PumpOut + g.PumpIn + g.AerationZone2 + g.AerationZone3, 0);
    // Start values per zone, in the order oxygen, organic, inorganic.
    const float expected[3][3] = {{2.0f, 56.6f, 354.0f}, {5.0f, 41.2f, 278.0f}, {8.0f, 23.0f, 181.0f}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(g.Zones[i].Oxygen, expected[i][0]);
        QCOMPARE(g.Zones[i].Organic, expected[i][1]);
        QCOMPARE(g.Zones[i].Inorganic, expected[i][2]);
    }
    // Left for the start of the cycle and of the day.
    QCOMPARE(g.CycleDay, 7);
    QCOMPARE(g.NoMoneyMode, 1);
    QCOMPARE(g.DayPumpIn, 11);
    QCOMPARE(g.DayPumpOut, 12);
    // A new game starts with zone 1's oxygen exactly at its minimum, which keeps the limit, and
    // with two values over their limits.
    QVERIFY(!OxygenBreaks(g.Zones[0].Oxygen, ZoneLimits[0]));
    QVERIFY(InorganicBreaks(g.Zones[0].Inorganic, ZoneLimits[0]));
    QVERIFY(OrganicBreaks(g.Zones[1].Organic, ZoneLimits[1]));
}

void tst_Model::firstDay_data() {
    QTest::addColumn<int>("pumpOut");
    QTest::addColumn<int>("pumpIn");
    QTest::addColumn<int>("aeration2");
    QTest::addColumn<int>("aeration3");
    QTest::addColumn<QList<double>>("zones");  // oxygen, organic, inorganic of zones 1..3
    QTest::addColumn<int>("kopecks");
    // 30000 kopecks is the untouched 300 grn: with no pumping and no aeration, the first day costs
    // nothing.
    QTest::newRow("all decisions 0")
        << 0 << 0 << 0 << 0 << QList<double>{1.80, 56.5, 358, 4.53, 39.9, 281, 7.61, 23.0, 185}
        << 30000;
    // 10000 m3 pumped costs 5 grn and aeration 10 + 10 costs 5 grn, so 1000 kopecks leave 29000
    // (see the costs rows).
    QTest::newRow("largest decisions")
        << 5000 << 5000 << 10 << 10
        << QList<double>{2.55, 53.7, 342, 13.5, 38.5, 276, 15.9, 22.4, 177} << 29000;
    // 2000 m3 pumped costs 100 kop (50 kop per 1000 m3), and aeration 3 + 1 is four units at 25
    // kop, another 100 kop.
    QTest::newRow("pump in 2000, aeration 3 and 1")
        << 0 << 2000 << 3 << 1 << QList<double>{2.10, 55.9, 355, 7.22, 39.4, 280, 8.54, 23.0, 183}
        << 30000 - 100 - 100;
}

void tst_Model::firstDay() {
    QFETCH(int, pumpOut);
    QFETCH(int, pumpIn);
    QFETCH(int, aeration2);
    QFETCH(int, aeration3);
    QFETCH(QList<double>, zones);
    QFETCH(int, kopecks);
    Fixture f;
    // The same order a cycle follows: decisions, then the start of the cycle, then a day. The
    // fifth value is the cycle length.
    ApplyDecisions(f.g, {pumpOut, pumpIn, aeration2, aeration3, 3});
    StartCycle(f.g);
    DayStep(f.g, f.host);
    for (int i = 0; i < 3; ++i) {
        const ZoneQuality& z = f.g.Zones[i];
        const float got[3] = {z.Oxygen, z.Organic, z.Inorganic};
        // Each of the nine values is checked to three significant digits, because the game shows
        // its figures that way.
        for (int k = 0; k < 3; ++k)
            QVERIFY2(SameTo3(got[k], zones[3 * i + k]),
                     qPrintable(QStringLiteral("zone %1 value %2: %3, expected %4")
                                    .arg(i + 1).arg(k).arg(got[k]).arg(zones[3 * i + k])));
    }
    QCOMPARE(Kopecks(f.g), kopecks);
    // A single day's step moves the date from day 1 to day 2.
    QCOMPARE(f.g.DayNo, 2);
}

void tst_Model::mixing_data() {
    QTest::addColumn<bool>("displace");
    QTest::addColumn<int>("V");
    QTest::addColumn<float>("C");
    QTest::addColumn<int>("v");
    QTest::addColumn<float>("c");
    QTest::addColumn<float>("expected");
    // The inflow adds its matter to the zone but not its volume: divided by V, not V + v.
    QTest::newRow("mix in, divisor is the zone volume")
        << false << 100000 << 2.0f << 50000 << 4.0f << 4.0f;
    // With no inflow the concentration is returned unchanged, whatever the inflow carries.
    QTest::newRow("mix in nothing") << false << 200000 << 41.2f << 0 << 250.0f << 41.2f;
    // Taking 10000 of 100000 m3 out removes a tenth of the matter: 8.0 less 0.8 gives 7.2.
    QTest::newRow("displace a tenth") << true << 100000 << 8.0f << 10000 << 0.0f << 7.2f;
    QTest::newRow("displace nothing") << true << 200000 << 5.0f << 0 << 0.0f << 5.0f;
}

void tst_Model::mixing() {
    QFETCH(bool, displace);
    QFETCH(int, V);
    QFETCH(float, C);
    QFETCH(int, v);
    QFETCH(float, c);
    QFETCH(float, expected);
    // QCOMPARE on floats is a fuzzy comparison, so small rounding differences still pass.
    QCOMPARE(displace ? Displace(V, C, v) : MixIn(V, C, v, c), expected);
}

void tst_Model::allZeroGame() {
    Fixture f;
    const QList<PlayedDay> days = PlayGame(f, {0, 0, 0, 0, 3});
    // 30 June days plus 16 July days: the game ends on day 46 when the sixteenth penalty point
    // arrives.
    QCOMPARE(days.size(), 46);

    // Days 1 to 7: the same rise each day (rain 1920, garden 100, evaporation 30 m3).
    const float rise = days[0].after.LevelChange;
    // Rain less garden use less evaporation: 1920 - 100 - 30 = 1790 m3 a day.
    QCOMPARE(rise, 1920.0f - 100.0f - 30.0f);
    for (int d = 0; d < 7; ++d) {
        QCOMPARE(days[d].after.LevelChange, rise);
        QCOMPARE(days[d].after.DayPumpOut, 0);
    }
    // Starting from 10.0, the level stays under 10.2 for six days and passes it on the seventh,
    // which makes the next day pump out.
    QVERIFY(days[5].after.WaterLevel < 10.2);
    QVERIFY(days[6].after.WaterLevel > 10.2);
    // Day 8 pumps out, costs 2 grn 50 kop; days 9 and 10 pump nothing; day 11 pumps again.
    QCOMPARE(days[7].after.DayPumpOut, 5000);
    QCOMPARE(days[7].after.DayPumpIn, 0);
    QVERIFY(days[7].after.WaterLevel < days[6].after.WaterLevel);
    // Level control pumps 5000 m3 at 50 kop per 1000 m3: 30000 - 250 = 29750 kopecks.
    QCOMPARE(Kopecks(days[7].after), 29750);
    QCOMPARE(days[8].after.DayPumpOut, 0);
    QCOMPARE(days[9].after.DayPumpOut, 0);
    // days[10] is day 11, the first day of the second ten-day period.
    QCOMPARE(days[10].before.Decade, 1);
    QCOMPARE(days[10].after.DayPumpOut, 5000);
    QCOMPARE(Kopecks(days[10].after), 29500);

    // Every July day breaks a limit; the sixteenth point comes on 16 July and the date stays.
    for (int d = 30; d < 46; ++d) QCOMPARE(days[d].after.PenaltyPoints, d - 29);
    const PlayedDay& last = days.last();
    QCOMPARE(last.day, 46);
    QVERIFY(last.outcome.gameOver);
    QCOMPARE(last.after.PenaltyPoints, 16);
    // A game ended by points leaves the date on the day that ended it.
    QCOMPARE(last.after.DayNo, 46);
    QCOMPARE(last.after.MoneyGrn, 285);
    QCOMPARE(last.after.MoneyKop, 0);
    QCOMPARE(GradeFor(last.after.PenaltyPoints), 2);
    // The grade started a new game.
    QCOMPARE(f.g.DayNo, 1);
    QCOMPARE(f.g.PenaltyPoints, 0);
    QCOMPARE(f.g.MoneyGrn, 300);
}

void tst_Model::largestDecisionsGame() {
    Fixture f;
    const QList<PlayedDay> days = PlayGame(f, {5000, 5000, 10, 10, 10});
    // No sixteenth point comes, so the game runs until day 60, the last day.
    QCOMPARE(days.size(), 60);
    for (const PlayedDay& p : days) {
        // From day 33 on the game is in no-money mode, so the daily cost no longer applies.
        if (p.day >= 33) break;
        // 10 grn a day, 7 grn 50 kop on days of level control (5000 m3 instead of 10000).
        const bool control = p.after.DayPumpIn + p.after.DayPumpOut == 5000;
        QCOMPARE(Kopecks(p.before) - Kopecks(p.after), control ? 750 : 1000);
    }
    // Day 32 starts with 5 grn and pays 10 grn, which leaves a debt of 5 grn.
    QCOMPARE(days[31].day, 32);
    QCOMPARE(Kopecks(days[31].before), 500);
    QCOMPARE(days[31].after.MoneyGrn, -5);
    QCOMPARE(days[31].after.MoneyKop, 0);
    // The debt shows up only on the next day's money check, so day 33 is the day the money runs
    // out.
    QVERIFY(!days[31].outcome.moneyRanOut);
    QVERIFY(days[32].outcome.moneyRanOut);
    QCOMPARE(days[32].after.NoMoneyMode, 1);
    // In no-money mode the cycle limit of 70 is longer than the days left, which is why no cycle
    // ends below.
    QCOMPARE(days[32].after.CycleLimit, 70);
    for (int d = 32; d < 60; ++d) {
        QCOMPARE(Kopecks(days[d].after), 0);
        QCOMPARE(days[d].after.DayPumpIn + days[d].after.DayPumpOut, 0);
        QVERIFY(!days[d].outcome.cycleEnded);
    }
    // The no-money message comes once, on day 33, not on every day that follows.
    QCOMPARE(f.host.calls.count("NoMoney"), 1);
    const PlayedDay& last = days.last();
    QCOMPARE(last.day, 60);
    QVERIFY(last.outcome.gameOver);
    // Finishing day 60 advances the date to 61 and into period 5.
    QCOMPARE(last.after.DayNo, 61);
    QCOMPARE(last.after.Decade, 5);
    QCOMPARE(last.after.PenaltyPoints, 12);
    QCOMPARE(GradeFor(12), 3);
}

void tst_Model::levelControl_data() {
    QTest::addColumn<float>("level");
    QTest::addColumn<int>("noMoney");
    QTest::addColumn<int>("dayIn");
    QTest::addColumn<int>("dayOut");
    // The nearest floats to the bounds, and the floats next to them beyond the bounds, pin down
    // exactly where level control begins.
    const float near102 = 10.2f, near98 = 9.8f;
    const float above102 = std::nextafter(near102, 11.0f), below98 = std::nextafter(near98, 9.0f);
    // The decisions are 1234 in and 4321 out.
    QTest::newRow("float nearest 10.2 lies below the bound") << near102 << 0 << 1234 << 4321;
    QTest::newRow("next float above 10.2 pumps out") << above102 << 0 << 0 << 5000;
    QTest::newRow("float nearest 9.8 lies above the bound") << near98 << 0 << 1234 << 4321;
    QTest::newRow("next float below 9.8 pumps in") << below98 << 0 << 5000 << 0;
    // In no-money mode PumpingStage keeps the decisions even with the level far outside 9.8 to
    // 10.2.
    QTest::newRow("high level without money") << 11.0f << 1 << 1234 << 4321;
    QTest::newRow("low level without money") << 9.0f << 1 << 1234 << 4321;
}

void tst_Model::levelControl() {
    QFETCH(float, level);
    QFETCH(int, noMoney);
    QFETCH(int, dayIn);
    QFETCH(int, dayOut);
    Fixture f;
    f.g.PumpIn = 1234;
    f.g.PumpOut = 4321;
    f.g.WaterLevel = level;
    f.g.NoMoneyMode = noMoney;
    // The decisions are set directly, with no StartCycle, so only PumpingStage decides the day's
    // values.
    PumpingStage(f.g);
    QCOMPARE(f.g.DayPumpIn, dayIn);
    QCOMPARE(f.g.DayPumpOut, dayOut);
    // The override is for the day only.
    QCOMPARE(f.g.PumpIn, 1234);
    QCOMPARE(f.g.PumpOut, 4321);
}

void tst_Model::costs_data() {
    QTest::addColumn<int>("grn");
    QTest::addColumn<int>("kop");
    QTest::addColumn<int>("pumped");
    QTest::addColumn<int>("aeration2");
    QTest::addColumn<int>("aeration3");
    QTest::addColumn<int>("grnAfter");
    QTest::addColumn<int>("kopAfter");
    QTest::newRow("largest decisions: 5 + 5 grn") << 300 << 0 << 10000 << 10 << 10 << 290 << 0;
    QTest::newRow("level control alone: 2 grn 50") << 300 << 0 << 5000 << 0 << 0 << 297 << 50;
    QTest::newRow("nothing costs nothing") << 300 << 0 << 0 << 0 << 0 << 300 << 0;
    QTest::newRow("499 m3 rounds down") << 300 << 0 << 499 << 0 << 0 << 300 << 0;
    QTest::newRow("500 m3 rounds up") << 300 << 0 << 500 << 0 << 0 << 299 << 50;
    QTest::newRow("1499 m3 costs 50 kop") << 300 << 0 << 1499 << 0 << 0 << 299 << 50;
    QTest::newRow("1500 m3 costs 1 grn") << 300 << 0 << 1500 << 0 << 0 << 299 << 0;
    QTest::newRow("aeration 1 and 0 costs 25 kop") << 300 << 0 << 0 << 1 << 0 << 299 << 75;
    QTest::newRow("aeration 0 and 3 costs 75 kop") << 300 << 0 << 0 << 0 << 3 << 299 << 25;
    QTest::newRow("aeration 2 and 2 costs 1 grn") << 300 << 50 << 0 << 2 << 2 << 299 << 50;
    // 1 grn pays 50 kop for pumping and 25 kop for aeration, leaving 25 kop.
    QTest::newRow("borrow twice") << 1 << 0 << 1000 << 1 << 0 << 0 << 25;
    // A balance below zero is kept as negative hryvnias with kopecks from 0 to 99: -25 kop is -1
    // grn 75 kop, and 100 * -1 + 75 = -25.
    QTest::newRow("25 kop less 50 kop goes negative") << 0 << 25 << 1000 << 0 << 0 << -1 << 75;
    // -25 kop less 50 kop is -75 kop, held as -1 grn 25 kop.
    QTest::newRow("charged again below zero") << -1 << 75 << 1000 << 0 << 0 << -1 << 25;
}

void tst_Model::costs() {
    QFETCH(int, grn);
    QFETCH(int, kop);
    QFETCH(int, pumped);
    QFETCH(int, aeration2);
    QFETCH(int, aeration3);
    QFETCH(int, grnAfter);
    QFETCH(int, kopAfter);
    Fixture f;
    f.g.MoneyGrn = grn;
    f.g.MoneyKop = kop;
    // Splitting the total between in and out (1499 gives 499 in and 1000 out) checks that the cost
    // depends only on their sum.
    f.g.DayPumpIn = pumped / 3;
    f.g.DayPumpOut = pumped - pumped / 3;
    f.g.AerationZone2 = aeration2;
    f.g.AerationZone3 = aeration3;
    CostStage(f.g);
    QCOMPARE(f.g.MoneyGrn, grnAfter);
    QCOMPARE(f.g.MoneyKop, kopAfter);
    // A second CostStage in no-money mode must leave the balance exactly as the first one left it.
    f.g.NoMoneyMode = 1;
    CostStage(f.g);
    QCOMPARE(f.g.MoneyGrn, grnAfter);
    QCOMPARE(f.g.MoneyKop, kopAfter);
}

void tst_Model::moneyExhausted_data() {
    QTest::addColumn<int>("grn");
    QTest::addColumn<int>("kop");
    QTest::addColumn<int>("noMoney");
    QTest::addColumn<bool>("exhausted");
    QTest::newRow("exactly nothing") << 0 << 0 << 0 << true;
    QTest::newRow("debt of whole hryvnia") << -5 << 0 << 0 << true;
    // The rows show that running out needs zero kopecks. A debt of 25 kop held as -1 grn 75 kop
    // does not count, while -5 grn 0 kop does.
    QTest::newRow("debt with positive kopecks") << -1 << 75 << 0 << false;
    QTest::newRow("kopecks left") << 0 << 25 << 0 << false;
    QTest::newRow("hryvnia left") << 1 << 0 << 0 << false;
    // A game already in no-money mode is not reported as running out a second time.
    QTest::newRow("already without control") << 0 << 0 << 1 << false;
}

void tst_Model::moneyExhausted() {
    QFETCH(int, grn);
    QFETCH(int, kop);
    QFETCH(int, noMoney);
    QFETCH(bool, exhausted);
    Fixture f;
    // 5000 out, 4000 in, aeration 3 and 2, and a cycle of 7 days, so the checks below can see what
    // running out resets.
    ApplyDecisions(f.g, {5000, 4000, 3, 2, 7});
    StartCycle(f.g);
    f.g.NoMoneyMode = noMoney;
    f.g.MoneyGrn = grn;
    f.g.MoneyKop = kop;
    // PumpingStage runs first so that the day's pumping is set, and the reset checked below has
    // something to clear.
    PumpingStage(f.g);
    QCOMPARE(NoMoneyStage(f.g, f.host), exhausted);
    if (!exhausted) {
        QVERIFY(f.host.calls.isEmpty());
        QCOMPARE(f.g.MoneyGrn, grn);
        QCOMPARE(f.g.PumpOut, 5000);
        QCOMPARE(f.g.CycleLimit, 7);
        return;
    }
    // The timer is stopped around the report and the no-money message, and started again
    // afterwards.
    QCOMPARE(f.host.calls, (QStringList{"TimerOff", "ShowReportForm", "NoMoney", "TimerOn"}));
    QCOMPARE(f.g.NoMoneyMode, 1);
    QCOMPARE(f.g.MoneyGrn, 0);
    QCOMPARE(f.g.MoneyKop, 0);
    QCOMPARE(f.g.PumpOut + f.g.PumpIn + f.g.AerationZone2 + f.g.AerationZone3, 0);
    QCOMPARE(f.g.DayPumpIn + f.g.DayPumpOut, 0);
    // The cycle limit goes to 70 while the chosen length of 7 is kept.
    QCOMPARE(f.g.CycleLimit, 70);
    QCOMPARE(f.g.CycleLength, 7);
}

void tst_Model::dayWithoutMoney() {
    // Exactly 0 grn 0 kop with a high level: no pumping, no aeration, no costs; the cycle goes on.
    Fixture f;
    ApplyDecisions(f.g, {0, 5000, 10, 10, 3});
    StartCycle(f.g);
    // MoneyKop is already 0 from the new game, so the balance is exactly 0 grn 0 kop.
    f.g.MoneyGrn = 0;
    f.g.WaterLevel = 10.5f;
    const float oxygen2 = f.g.Zones[1].Oxygen;
    for (int d = 0; d < 5; ++d) {
        const DayOutcome o = DayStep(f.g, f.host);
        // Only the first day reports the money running out; the later days are already in no-money
        // mode.
        QCOMPARE(o.moneyRanOut, d == 0);
        QVERIFY(!o.cycleEnded);
        QCOMPARE(Kopecks(f.g), 0);
        QCOMPARE(f.g.DayPumpIn + f.g.DayPumpOut, 0);
    }
    QVERIFY(f.g.Zones[1].Oxygen < oxygen2);  // no aeration
    QVERIFY(f.g.WaterLevel > 10.5f);          // the level follows the weather alone
    // The first day's no-money calls come before its ShowDate.
    QCOMPARE(f.host.calls.mid(0, 5),
             (QStringList{"TimerOff", "ShowReportForm", "NoMoney", "TimerOn", "ShowDate"}));
    QCOMPARE(f.host.calls.count("EndCycle"), 0);
}

void tst_Model::newGameAfterNoMoney() {
    Fixture f;
    f.g.NoMoneyMode = 1;
    NewGame(f.g, f.host);
    // NewGame leaves no-money mode in place; the next StartCycle is what clears it.
    QCOMPARE(f.g.NoMoneyMode, 1);
    StartCycle(f.g);
    QCOMPARE(f.g.NoMoneyMode, 0);
    // StartCycle takes the limit from the new game's cycle length of 3.
    QCOMPARE(f.g.CycleLimit, 3);
    QCOMPARE(f.g.CycleDay, 0);
    f.g.WaterLevel = 10.5f;
    PumpingStage(f.g);
    // A level of 10.5 pumps out 5000 m3 again, so level control is back.
    QCOMPARE(f.g.DayPumpOut, 5000);
}

void tst_Model::penalty_data() {
    QTest::addColumn<int>("dayNo");
    QTest::addColumn<int>("zone");   // zone whose value is moved, 0 for none
    QTest::addColumn<int>("field");  // 0 oxygen, 1 organic, 2 inorganic
    QTest::addColumn<int>("points");
    // Day 31 is 1 July. Values exactly at their limits earn no point.
    QTest::newRow("all nine at their limits") << 31 << 0 << 0 << 0;
    const char* fields[3] = {"oxygen", "organic", "inorganic"};
    for (int zone = 1; zone <= 3; ++zone)
        for (int field = 0; field < 3; ++field)
            QTest::addRow("zone %d %s one float beyond", zone, fields[field])
                << 60 << zone << field << 1;
    // Day 30 is still June, so even with every value broken no point is added.
    QTest::newRow("June is not judged") << 30 << -1 << 0 << 0;
    QTest::newRow("everything broken counts once") << 45 << -1 << 0 << 1;
}

void tst_Model::penalty() {
    QFETCH(int, dayNo);
    QFETCH(int, zone);
    QFETCH(int, field);
    QFETCH(int, points);
    Fixture f;
    for (int i = 0; i < 3; ++i)
        f.g.Zones[i] = {ZoneLimits[i].MinOxygen, ZoneLimits[i].MaxOrganic, ZoneLimits[i].MaxInorganic};
    if (zone > 0) {
        float* v[3] = {&f.g.Zones[zone - 1].Oxygen, &f.g.Zones[zone - 1].Organic,
                       &f.g.Zones[zone - 1].Inorganic};
        *v[field] = std::nextafter(*v[field], field == 0 ? -1.0f : 1e6f);
    } else if (zone < 0) {
        // Zone 1 oxygen 1.9 and every other value over its limit.
        for (int i = 0; i < 3; ++i)
            f.g.Zones[i] = {ZoneLimits[i].MinOxygen - 1, ZoneLimits[i].MaxOrganic + 1,
                            ZoneLimits[i].MaxInorganic + 1};
        f.g.Zones[0].Oxygen = 1.9f;
    }
    f.g.DayNo = dayNo;
    // Starting from 3 points keeps the total well under 16, so PenaltyStage does not end the game.
    f.g.PenaltyPoints = 3;
    QVERIFY(!PenaltyStage(f.g, f.host));
    QCOMPARE(f.g.PenaltyPoints, 3 + points);
    if (zone != 0) {
        // Only the moved zone breaks its limit, or every zone when all values were pushed over.
        for (int i = 0; i < 3; ++i) QVERIFY(BreaksLimit(f.g.Zones[i], ZoneLimits[i]) == (zone < 0 || zone == i + 1));
    }
}

void tst_Model::gameEnd_data() {
    QTest::addColumn<bool>("showReport");
    QTest::addColumn<bool>("byPoints");
    QTest::addColumn<bool>("lastCycleDay");
    QTest::addColumn<QStringList>("calls");
    // With showReport off, the end of the game shows the report form between EndCycle and
    // ShowGrade.
    const QStringList withReport{"EndCycle", "ShowGrade", "ShowDate"};
    const QStringList withoutReport{"EndCycle", "ShowReportForm", "ShowGrade", "ShowDate"};
    QTest::newRow("end of July, report on") << true << false << false << withReport;
    QTest::newRow("end of July, report off") << false << false << false << withoutReport;
    QTest::newRow("16 points, report on") << true << true << false << withReport;
    QTest::newRow("16 points, report off") << false << true << false << withoutReport;
    QTest::newRow("end of July on the cycle's last day") << true << false << true << withReport;
    QTest::newRow("16 points on the cycle's last day") << false << true << true << withoutReport;
}

void tst_Model::gameEnd() {
    QFETCH(bool, showReport);
    QFETCH(bool, byPoints);
    QFETCH(bool, lastCycleDay);
    QFETCH(QStringList, calls);
    Fixture f;
    f.host.showReport = showReport;
    StartCycle(f.g);
    f.g.CycleLimit = 10;
    // With a limit of 10, CycleDay 9 makes this step the cycle's last day.
    f.g.CycleDay = lastCycleDay ? 9 : 4;
    // By points: day 46 with 15 points, and zone 1's oxygen at 0 adds the sixteenth. Otherwise:
    // day 60, the last day of the game, with zone 1 keeping its limits.
    f.g.DayNo = byPoints ? 46 : 60;
    f.g.Decade = byPoints ? 4 : 5;
    f.g.PenaltyPoints = byPoints ? 15 : 3;
    f.g.Zones[0].Oxygen = byPoints ? 0.0f : 10.0f;  // zone 1 breaks its limit or keeps it
    // Zone 1's inorganic and zone 2's organic values start over their limits in a new game. These
    // values keep them inside, so zone 1's oxygen alone decides the points.
    f.g.Zones[0].Inorganic = 100.0f;
    f.g.Zones[1].Organic = 30.0f;
    const DayOutcome o = f.run.StepDay();
    QVERIFY(o.gameOver);
    // The game ending takes the place of the cycle ending, even on the cycle's last day.
    QVERIFY(!o.cycleEnded);
    QCOMPARE(f.host.calls, calls);
    // Finished() is the state at the end of the game; f.g has since been replaced by a new game.
    const GameState& at = f.run.Finished();
    QCOMPARE(at.PenaltyPoints, byPoints ? 16 : 3);
    QCOMPARE(at.DayNo, byPoints ? 46 : 61);  // 16 points do not advance the date
    QCOMPARE(at.Decade, byPoints ? 4 : 5);
    // The cycle day does not advance on the day that ends the game.
    QCOMPARE(at.CycleDay, lastCycleDay ? 9 : 4);
    // The grade is followed by a new game.
    QCOMPARE(f.g.DayNo, 1);
    QCOMPARE(f.g.PenaltyPoints, 0);
}

void tst_Model::cycleCalendar_data() {
    QTest::addColumn<int>("startDay");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("decades");  // Decade of each day simulated
    // Each period is ten days: Decade is (DayNo - 1) / 10, so days 1 to 10 are 0 and day 11 is 1.
    QTest::newRow("3 days from 1 June") << 1 << 3 << QList<int>{0, 0, 0};
    QTest::newRow("across the period boundary") << 10 << 3 << QList<int>{0, 1, 1};
    // Days 29 to 32: days 29 and 30 fall in period 2, days 31 and 32 in period 3.
    QTest::newRow("into July") << 29 << 4 << QList<int>{2, 2, 3, 3};
    QTest::newRow("the last period") << 51 << 9 << QList<int>{5, 5, 5, 5, 5, 5, 5, 5, 5};
}

void tst_Model::cycleCalendar() {
    QFETCH(int, startDay);
    QFETCH(int, length);
    QFETCH(QList<int>, decades);
    Fixture f;
    f.g.DayNo = startDay;
    // Decade is set to match DayNo, since StartCycle is given a date other than the new game's.
    f.g.Decade = (startDay - 1) / 10;
    f.g.CycleLength = length;
    f.g.Zones = {{{10.0f, 10.0f, 10.0f}, {10.0f, 10.0f, 10.0f}, {10.0f, 10.0f, 10.0f}}};
    StartCycle(f.g);
    for (int d = 0; d < length; ++d) {
        QCOMPARE(f.g.Decade, decades[d]);
        f.host.calls.clear();
        const DayOutcome o = DayStep(f.g, f.host);
        // Only the day numbered length in the cycle ends it.
        QCOMPARE(o.cycleEnded, d == length - 1);
        // Each day shows the date, and the last day of the cycle adds EndCycle after it.
        QCOMPARE(f.host.calls, d == length - 1 ? (QStringList{"ShowDate", "EndCycle"})
                                               : QStringList{"ShowDate"});
        QCOMPARE(f.g.DayNo, startDay + d + 1);
        QCOMPARE(f.g.Decade, (f.g.DayNo - 1) / 10);
    }
}

void tst_Model::oxygenNotBoundedBelow() {
    // AirTemp x Organic above 10000 oxidises more oxygen than the zone holds.
    Fixture f;
    f.g.Zones[0] = {2.0f, 500.0f, 100.0f};
    // The rain found by the water balance feeds the water quality stage, so the two run in this
    // order.
    const float rain = WaterBalanceStage(f.g);
    WaterQualityStage(f.g, rain);
    // Oxygen can go below zero; the stage does not clamp it.
    QVERIFY2(f.g.Zones[0].Oxygen < 0.0f, qPrintable(QString::number(f.g.Zones[0].Oxygen)));
    // Zone 2 keeps its start values and stays above zero.
    QVERIFY(f.g.Zones[1].Oxygen > 0.0f);
}

void tst_Model::organicClampedToZero() {
    // Pumping moves more organic matter out of zone 1 than it holds.
    Fixture f;
    f.g.Zones[0].Organic = 0.0f;
    // 5000 m3 in and out each, with zone 1's organic matter at 0, so pumping would take out more
    // than there is.
    f.g.DayPumpIn = 5000;
    f.g.DayPumpOut = 5000;
    WaterQualityStage(f.g, WaterBalanceStage(f.g));
    QCOMPARE(f.g.Zones[0].Organic, 0.0f);
    // signbit rules out -0.0, which compares equal to 0.0.
    QVERIFY(!std::signbit(f.g.Zones[0].Organic));
}

void tst_Model::grades_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("grade");
    // The grade bands: 0 points gives 5, 1 to 10 give 4, 11 to 15 give 3, and 16 gives 2.
    QTest::newRow("0") << 0 << 5;
    QTest::newRow("1") << 1 << 4;
    QTest::newRow("10") << 10 << 4;
    QTest::newRow("11") << 11 << 3;
    QTest::newRow("15") << 15 << 3;
    QTest::newRow("16") << 16 << 2;
}

void tst_Model::grades() {
    QFETCH(int, points);
    QFETCH(int, grade);
    QCOMPARE(GradeFor(points), grade);
}

// ---------------------------------------------------------------------------------------------
// The game runner

namespace {

// Notes what the runner tells, in order, among the host's calls.
class CallLog : public GameListener {
public:
    // The list is held by reference, so a caller can hand in the host's own call list and have
    // listener lines appear among the host's calls in order.
    explicit CallLog(QStringList& calls) : calls(calls) {}
    void GameStarted(const GameState& g) override {
        calls << QStringLiteral("GameStarted %1").arg(g.DayNo);
    }
    void CycleStarted(int cycle, const Decisions& d, const GameState& g) override {
        calls << QStringLiteral("CycleStarted %1: %2 %3 %4 %5 %6 on day %7")
                     .arg(cycle).arg(d[0]).arg(d[1]).arg(d[2]).arg(d[3]).arg(d[4]).arg(g.DayNo);
        // The decisions each cycle started with, kept so they can be checked against the plan.
        cycles << d;
    }
    void GameFinished(const GameState& finished, const GameResult& r) override {
        calls << QStringLiteral("GameFinished %1 points, day %2").arg(r.penaltyPoints).arg(finished.DayNo);
    }
    QStringList& calls;
    QList<Decisions> cycles;
};

}  // namespace

void tst_Model::runnerResult_data() {
    QTest::addColumn<QList<int>>("decisions");  // five per cycle
    QTest::addColumn<QList<int>>("result");     // grade, points, grn, kop, last day, no-money day, cycles
    QTest::newRow("all decisions 0: sixteen points on 16 July")
        << QList<int>{0, 0, 0, 0, 3} << QList<int>{2, 16, 285, 0, 46, 0, 16};
    QTest::newRow("largest decisions: the money runs out on 3 July")
        << QList<int>{5000, 5000, 10, 10, 10} << QList<int>{3, 12, 0, 0, 60, 33, 4};
    QTest::newRow("the last line repeats")
        << QList<int>{2000, 3000, 4, 2, 10, 0, 0, 0, 0, 7} << QList<int>{2, 16, 250, 0, 46, 0, 7};
}

void tst_Model::runnerResult() {
    QFETCH(QList<int>, decisions);
    QFETCH(QList<int>, result);
    QList<Decisions> cycles;
    // Groups the numbers five at a time; a trailing group shorter than five is dropped.
    for (qsizetype i = 0; i + 5 <= decisions.size(); i += 5)
        cycles << Decisions{decisions[i], decisions[i + 1], decisions[i + 2], decisions[i + 3],
                            decisions[i + 4]};
    Fixture f;
    QStringList calls;
    CallLog log(calls);
    GameRunner run(f.g, f.host, &log);
    // The runner reads the plan through a span over the list's storage.
    const GameResult r = run.PlayOut({cycles.constData(), std::size_t(cycles.size())});
    const QList<int> got{r.grade, r.penaltyPoints, r.moneyGrn, r.moneyKop, r.lastDay, r.noMoneyDay,
                         r.cycles};
    QCOMPARE(got, result);
    QCOMPARE(run.Result().penaltyPoints, r.penaltyPoints);
    QCOMPARE(run.Finished().PenaltyPoints, r.penaltyPoints);
    // Each cycle started with its own line, the last one repeating.
    QCOMPARE(log.cycles.size(), r.cycles);
    for (qsizetype k = 0; k < log.cycles.size(); ++k)
        QCOMPARE(log.cycles[k], cycles[qMin(k, cycles.size() - 1)]);
    // The grade put a new game in place, which the runner counts afresh.
    QCOMPARE(f.g.DayNo, 1);
    // CyclesStarted counts the new game's cycles, which have not begun.
    QCOMPARE(run.CyclesStarted(), 0);
}

void tst_Model::runnerTellsInOrder() {
    // The window's way: the decisions are written into the game, and each cycle starts with what
    // the game holds; the listener hears of the finished game before the grade is shown.
    Fixture f;
    QStringList& calls = f.host.calls;
    CallLog log(calls);
    GameRunner run(f.g, f.host, &log);
    ApplyDecisions(f.g, {5000, 5000, 10, 10, 10});
    f.host.showReport = false;
    // An empty plan, so each cycle takes the decisions already held in the game.
    run.PlayOut({});
    QCOMPARE(calls.first(), QStringLiteral("CycleStarted 0: 5000 5000 10 10 10 on day 1"));
    QCOMPARE(calls.filter(QStringLiteral("CycleStarted")),
             (QStringList{"CycleStarted 0: 5000 5000 10 10 10 on day 1",
                          "CycleStarted 1: 5000 5000 10 10 10 on day 11",
                          "CycleStarted 2: 5000 5000 10 10 10 on day 21",
                          "CycleStarted 3: 5000 5000 10 10 10 on day 31"}));
    // The finished game reaches the listener before ShowGrade, and the new game's ShowDate and
    // GameStarted come last.
    QCOMPARE(calls.mid(calls.size() - 6),
             (QStringList{"EndCycle", "ShowReportForm", "GameFinished 12 points, day 61",
                          "ShowGrade", "ShowDate", "GameStarted 1"}));
    QCOMPARE(run.Result().noMoneyDay, 33);
    QCOMPARE(run.Result().lastDay, 60);
}

void tst_Model::runnerTakesUpAGame() {
    // A game taken up at the start of a cycle, as the search does, ends as the whole game does.
    const QList<Decisions> cycles{{4000, 4000, 0, 0, 10}, {0, 5000, 10, 10, 4}, {2000, 3000, 4, 2, 6},
                                  {120, 4300, 2, 9, 3}};
    const std::span<const Decisions> plan(cycles.constData(), std::size_t(cycles.size()));
    Fixture whole;
    QList<GameState> starts;
    // The callback gets the game's state at the start of each cycle, so that each cycle can later
    // be resumed from it.
    const GameResult expected =
        whole.run.PlayOut(plan, 0, [&](int, const GameState& at) { starts << at; });
    QCOMPARE(starts.size(), expected.cycles);
    for (int k = 0; k < starts.size(); ++k) {
        // A copy, so each resumed run starts from the stored state without changing it.
        GameState g = starts[k];
        SilentHost silent;
        GameRunner run(g, silent);
        // Playing from cycle k of the same plan must give the whole game's result.
        const GameResult r = run.PlayOut(plan, k);
        QCOMPARE(r.penaltyPoints, expected.penaltyPoints);
        QCOMPARE(Kopecks(r), Kopecks(expected));
        QCOMPARE(r.lastDay, expected.lastDay);
        QCOMPARE(r.cycles, expected.cycles);
        // The finished states must match byte for byte, not just in the checked fields.
        QCOMPARE(std::memcmp(&run.Finished(), &whole.run.Finished(), sizeof(GameState)), 0);
    }
}

// Runs the tests without creating a Qt application object; the moc include supplies the Q_OBJECT
// code for the class defined in this file.
QTEST_APPLESS_MAIN(tst_Model)
#include "tst_model.moc"
