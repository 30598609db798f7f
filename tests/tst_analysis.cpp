// The analysis of a played game: what each cycle's decision cost, found by the search from the
// game as it stood, through the core and through tarnova-sim --analyse.

#include <QtTest>

#include <signal.h>

#include <set>

#include "sim/Analysis.h"
#include "sim/Record.h"
#include "tests/SimRun.h"

using namespace tarnova;

namespace {

// A strategy the search found (grade 5, 168 grn left): 18 cycles, the lake kept within its
// limits in July with little to spare.
const std::vector<Decisions> Best = {
    {500, 999, 0, 0, 3},     {1325, 174, 0, 0, 3},   {1457, 42, 0, 0, 3},    {2671, 828, 0, 0, 8},
    {4442, 57, 0, 2, 3},     {622, 1877, 0, 0, 4},   {1462, 2037, 1, 5, 3},  {1597, 902, 0, 0, 3},
    {3738, 2761, 2, 0, 3},   {2063, 2436, 0, 0, 4},  {3064, 1435, 0, 0, 3},  {402, 4097, 2, 1, 3},
    {3723, 1776, 0, 2, 3},   {2867, 4632, 0, 1, 3},  {4442, 2057, 0, 0, 3},  {4431, 4068, 1, 1, 3},
    {4424, 3075, 0, 0, 4},   {970, 4529, 0, 0, 5}};

// The same with the aeration of cycle `spoilt` (1 for the first) stopped.
std::vector<Decisions> Spoilt(int spoilt) {
    std::vector<Decisions> cycles = Best;
    cycles[std::size_t(spoilt - 1)][DecAerationZone2] = 0;
    cycles[std::size_t(spoilt - 1)][DecAerationZone3] = 0;
    return cycles;
}

QByteArray StrategyFile(const std::vector<Decisions>& cycles) {
    QByteArray text = "# PumpOut PumpIn AerationZone2 AerationZone3 CycleLength\n";
    for (const Decisions& d : cycles)
        text += QByteArray::number(d[0]) + ' ' + QByteArray::number(d[1]) + ' ' + QByteArray::number(d[2]) +
                ' ' + QByteArray::number(d[3]) + ' ' + QByteArray::number(d[4]) + '\n';
    return text;
}

bool NotBetter(const Reachable& a, const Reachable& b) {
    return a.grade < b.grade || (a.grade == b.grade && a.kopecks <= b.kopecks);
}

// Checks that `claimed` is what its strategy plays to, and that the strategy starts with the
// game's own first `own` cycles: the outcome is within reach from the state they leave.
void CheckReplays(const Reachable& claimed, const std::vector<Decisions>& game, int own, const QString& where) {
    QVERIFY2(claimed.strategy.size() >= std::size_t(own), qPrintable(where));
    for (int k = 0; k < own; ++k)
        QVERIFY2(claimed.strategy[std::size_t(k)] == game[std::min(std::size_t(k), game.size() - 1)],
                 qPrintable(where + QString(": cycle %1 is not the game's own").arg(k + 1)));
    const GameRecord replay = RecordGame(claimed.strategy, false);
    QVERIFY2(replay.grade == claimed.grade && replay.penaltyPoints == claimed.penaltyPoints &&
                 Kopecks(replay) == claimed.kopecks,
             qPrintable(where + QString(": claims grade %1, %2 kop; replays to grade %3, %4 kop")
                                    .arg(claimed.grade).arg(claimed.kopecks).arg(replay.grade)
                                    .arg(Kopecks(replay))));
}

}  // namespace

class tst_Analysis : public QObject {
    Q_OBJECT
private slots:
    void marksTheCyclesThatLostAGrade_data();
    void marksTheCyclesThatLostAGrade();
    void sameSeedAndGamesSameAnalysis();
    void gameEndedEarly();
    void commandLine();
    void stoppedBySignal();
    void badCommandLine_data();
    void badCommandLine();
};

void tst_Analysis::marksTheCyclesThatLostAGrade_data() {
    QTest::addColumn<std::vector<Decisions>>("game");
    QTest::addColumn<std::set<int>>("marked");
    QTest::newRow("the strategy as found") << Best << std::set<int>{};
    // A penalty day on 24 July, within the cycle: no later decision brings grade 5 back.
    QTest::newRow("cycle 16 without aeration") << Spoilt(16) << std::set<int>{16};
    // Stopped on 4-7 July, the aeration is not missed: a cost in money at most, no grade.
    QTest::newRow("cycle 10 without aeration") << Spoilt(10) << std::set<int>{};
}

void tst_Analysis::marksTheCyclesThatLostAGrade() {
    QFETCH(std::vector<Decisions>, game);
    QFETCH(std::set<int>, marked);
    AnalysisOptions options;
    options.games = 400'000;
    options.threads = 2;
    const Analysis a = AnalyseGame(game, options);
    const GameRecord played = RecordGame(game, false);
    QCOMPARE(a.cycles.size(), std::size_t(played.cycles));
    QCOMPARE(a.played.grade, played.grade);
    QCOMPARE(a.played.kopecks, Kopecks(played));
    std::set<int> blunders;
    for (const CycleCost& c : a.cycles) {
        const QString where = QString("cycle %1").arg(c.cycle);
        if (c.blunder()) {
            blunders.insert(c.cycle);
            // The better decision is another than the game's own.
            QVERIFY2(c.better() != c.decisions, qPrintable(where));
        }
        // Never better after a decision than before it, and the next cycle starts where this
        // one ends.
        QVERIFY2(NotBetter(c.after, c.before), qPrintable(where));
        QCOMPARE(c.lostGrade, c.before.grade - c.after.grade);
        QCOMPARE(c.lostKopecks, c.before.kopecks - c.after.kopecks);
        if (std::size_t(c.cycle) < a.cycles.size()) {
            QCOMPARE(a.cycles[std::size_t(c.cycle)].before.grade, c.after.grade);
            QCOMPARE(a.cycles[std::size_t(c.cycle)].before.kopecks, c.after.kopecks);
        }
        CheckReplays(c.before, game, c.cycle - 1, where + " before");
        CheckReplays(c.after, game, c.cycle, where + " after");
    }
    QCOMPARE(blunders, marked);
    // After the last cycle the game is over: what it reached.
    QCOMPARE(a.cycles.back().after.grade, played.grade);
    QCOMPARE(a.cycles.back().after.kopecks, Kopecks(played));
}

void tst_Analysis::sameSeedAndGamesSameAnalysis() {
    AnalysisOptions options;
    options.games = 60'000;
    options.seed = 7;
    options.threads = 1;
    const std::string one = AnalysisCsv(AnalyseGame(Spoilt(16), options));
    options.threads = 3;
    QCOMPARE(AnalysisCsv(AnalyseGame(Spoilt(16), options)), one);
    options.seed = 8;
    const Analysis other = AnalyseGame(Spoilt(16), options);
    QVERIFY(other.games > 0);
}

void tst_Analysis::gameEndedEarly() {
    // No pumping, no aeration: the sixteenth penalty point ends the game in July, before the
    // decisions run out; the cycles after it were never played.
    const std::vector<Decisions> idle(20, Decisions{0, 0, 0, 0, 3});
    const GameRecord played = RecordGame(idle, false);
    QVERIFY(played.lastDay < GameDays);
    AnalysisOptions options;
    options.games = 40'000;
    options.threads = 2;
    const Analysis a = AnalyseGame(idle, options);
    QCOMPARE(a.cycles.size(), std::size_t(played.cycles));
    QCOMPARE(a.cycles.back().after.grade, played.grade);
    QCOMPARE(a.cycles.back().lastDay, played.lastDay);
    QVERIFY(a.cycles.front().before.grade > played.grade);  // there was much better within reach
    for (const CycleCost& c : a.cycles) CheckReplays(c.before, idle, c.cycle - 1, QString("cycle %1").arg(c.cycle));
}

void tst_Analysis::commandLine() {
    // The CSV: its header, a row per cycle with its days and decisions, the spoilt cycle's lost
    // grade; the text marks that cycle and names the better decision.
    const QByteArray record = "# player: Иванов\n" + StrategyFile(Spoilt(16));
    const Run csv = RunSim({"--analyse", "--csv", "--games", "200000", "-"}, record);
    QCOMPARE(csv.exitCode, 0);
    const QList<QByteArray> rows = csv.out.trimmed().split('\n');
    QCOMPARE(rows.value(0), QByteArray("cycle,first_day,last_day,pump_out,pump_in,aeration2,aeration3,length,"
                                       "before_grade,before_money,after_grade,after_money,lost_grade,lost_money"));
    QCOMPARE(rows.size(), qsizetype(Best.size()) + 1);
    const QList<QByteArray> sixteen = rows.value(16).split(',');
    QCOMPARE(sixteen.value(0), QByteArray("16"));
    QCOMPARE(sixteen.value(1), QByteArray("53"));  // 23 July
    QCOMPARE(sixteen.value(2), QByteArray("55"));
    QCOMPARE(sixteen.mid(3, 5).join(' '), QByteArray("4431 4068 0 0 3"));
    QCOMPARE(sixteen.value(12), QByteArray("1"));
    QVERIFY(QRegularExpression("^-?\\d+\\.\\d\\d$").match(QString::fromUtf8(sixteen.value(13))).hasMatch());
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (i != 16) QCOMPARE(rows[i].split(',').value(12), QByteArray("0"));

    const Run text = RunSim({"--analyse", "--games", "200000", "--seed", "1", "-"}, record);
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(text.out.startsWith("Analysis of standard input: 18 cycles; as played: grade 4"), text.out.constData());
    const QList<QByteArray> lines = text.out.split('\n');
    QByteArrayList marked;
    for (const QByteArray& line : lines)
        if (line.startsWith("??")) marked.push_back(line.simplified());
    QCOMPARE(marked.size(), 1);
    QVERIFY2(marked[0].startsWith("?? 16 23 июля – 25 июля 4431 4068 0 0 3 grade 5,"), marked[0].constData());
    QVERIFY(text.out.contains("a blunder: the best game from here took "));
    QVERIFY(text.out.contains("1 decision lost a grade (marked ?\?)."));
    QVERIFY(text.err.startsWith("searched "));
}

void tst_Analysis::stoppedBySignal() {
    // SIGTERM ends the searches early; the analysis of what they found is still written, a row
    // per cycle, and the status says that it was stopped.
    QProcess p;
    p.start(Sim, {"--analyse", "--csv", "--games", "1000000000", "-"});
    QVERIFY(p.waitForStarted());
    p.write(StrategyFile(Spoilt(16)));
    p.closeWriteChannel();
    QTest::qWait(1500);
    QVERIFY(::kill(pid_t(p.processId()), SIGTERM) == 0);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 143);
    const QList<QByteArray> rows = p.readAllStandardOutput().trimmed().split('\n');
    QCOMPARE(rows.size(), qsizetype(Best.size()) + 1);
    // Cut short or not, the cycle that lost the grade is known: grade 4 after it, nothing better.
    QCOMPARE(rows.value(16).split(',').value(10), QByteArray("4"));
}

void tst_Analysis::badCommandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no record") << QStringList{"--analyse"} << QByteArray() << 2
                               << QByteArray("--analyse needs the record of a game");
    QTest::newRow("two records") << QStringList{"--analyse", "a", "b"} << QByteArray() << 2
                                 << QByteArray("--analyse takes one record, not 2");
    QTest::newRow("--seconds") << QStringList{"--analyse", "--seconds", "5", "-"} << QByteArray() << 2
                               << QByteArray("--seconds goes with --best only; --analyse takes --games, --seed and --threads");
    QTest::newRow("--clean") << QStringList{"--analyse", "--clean", "-"} << QByteArray() << 2
                             << QByteArray("--clean goes with --best only");
    QTest::newRow("--csv alone") << QStringList{"--csv", "-"} << QByteArray() << 2
                                 << QByteArray("--csv goes with --analyse only");
    QTest::newRow("with --best") << QStringList{"--best", "--analyse", "-"} << QByteArray() << 2
                                 << QByteArray("cannot be combined with another of");
    QTest::newRow("no games") << QStringList{"--analyse", "--games", "0", "-"} << QByteArray() << 2
                              << QByteArray("--games needs a whole number above 0");
    QTest::newRow("too many games") << QStringList{"--analyse", "--games", "1000000001", "-"} << QByteArray() << 2
                                    << QByteArray("--games with --analyse needs a whole number from 1 to 1000000000");
    QTest::newRow("a bad line") << QStringList{"--analyse", "-"} << QByteArray("100 100 0 0 3\n100 100 0 0 11\n") << 2
                                << QByteArray("line 2");
    QTest::newRow("a folder") << QStringList{"--analyse", "/"} << QByteArray() << 2 << QByteArray("/");
}

void tst_Analysis::badCommandLine() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, message);
    const Run r = RunSim(args, input);
    QCOMPARE(r.exitCode, status);
    QVERIFY2(r.err.contains(message), r.err.constData());
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Analysis)
#include "tst_analysis.moc"
