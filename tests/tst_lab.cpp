// Tests of the simulator's tools for the teacher, through its command line: the summary of many
// strategies, the chart of one or several games, the search for the best strategy, and the
// refusal of bad command lines.

#include <QtTest>

#include <QImage>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <sys/stat.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "model/GameState.h"
#include "tests/SimRun.h"

namespace {

// All decisions left at 0: every July day breaks a limit, and the game ends on day 46 with 16
// points and 285 грн 0 коп.
const QByteArray Idle = "0 0 0 0 3\n";
// The largest decisions: the money runs out at the start of day 33 and the game reaches its end
// with 12 points.
const QByteArray Largest = "5000 5000 10 10 10\n";

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The grade line that a plain run writes to standard error, as "grade G, penalty points P".
QByteArray GradeOf(const QString& strategy) {
    return RunSim({strategy}).err.trimmed();
}

// The money on the last row of a trace, as "grn,kop".
QByteArray FinalMoney(const QByteArray& trace) {
    const QList<QByteArray> lines = trace.trimmed().split('\n');
    const QList<QByteArray> last = lines.last().split(',');
    return last.value(2) + ',' + last.value(3);
}

// The days of a game from its trace: every row's day, zones and events.
struct TracedDay {
    int day = 0;
    std::array<tarnova::ZoneQuality, 3> zones{};
    bool cycleEnded = false;
};

QList<TracedDay> TracedDays(const QByteArray& trace) {
    QList<TracedDay> days;
    const QList<QByteArray> lines = trace.trimmed().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        if (f.size() < 16) return {};
        TracedDay d;
        d.day = f[0].toInt();
        for (int z = 0; z < 3; ++z)  // written in the shortest form that reads back the same float
            d.zones[std::size_t(z)] = {f[5 + 3 * z].toFloat(), f[6 + 3 * z].toFloat(), f[7 + 3 * z].toFloat()};
        d.cycleEnded = f[15].contains("endcycle");
        days.push_back(d);
    }
    return days;
}

// The strategy lines of a strategy file, without comments.
QByteArray Decisions(const QByteArray& text) {
    QByteArray out;
    for (const QByteArray& line : text.split('\n'))
        if (!line.startsWith('#') && !line.trimmed().isEmpty()) out += line + '\n';
    return out;
}

}  // namespace

class tst_Lab : public QObject {
    Q_OBJECT
private slots:
    void summaryOfAFolder();
    void summaryOfGoodFiles();
    void summaryOfAClass();
    void csvIsSafeInASpreadsheet();
    void plotOne();
    void plotSeveral();
    void plotSize_data();
    void plotSize();
    void badCommandLine_data();
    void badCommandLine();
    void bestIsRepeatable_data();
    void bestIsRepeatable();
    void bestFindsGradeFive();
    void bestKeepsWhatItIsAsked_data();
    void bestKeepsWhatItIsAsked();
    void bestFindsNothingThatKeepsTheLimits();
    void bestStopsOnASignal_data();
    void bestStopsOnASignal();
    void bestWithThreadsThatCannotStart();
    void bestWithFewGamesOrNoStandardError();
    void plotTakesNoQtOptions();
    void plotProgramThatCannotRun();
    void plotShortOfMemory();
    void plotRefusesAPlantedLink();
};

void tst_Lab::summaryOfAFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("class");
    QVERIFY(QDir().mkpath(folder + "/sub.txt"));  // a folder, looked into, with nothing in it
    QVERIFY(Write(folder + "/b.txt", Largest));
    QVERIFY(Write(folder + "/a.txt", Idle));
    QVERIFY(Write(folder + "/c.txt", "0 0 0 0 3\n1 2 3\n"));
    QVERIFY(Write(folder + "/notes.md", "not a strategy\n"));
    QVERIFY(::mkfifo(QFile::encodeName(folder + "/d.txt").constData(), 0600) == 0);
    const QString named = dir.filePath("named, with a comma.txt");
    QVERIFY(Write(named, Idle));

    const Run r = RunSim({"--summary", folder, named});
    QCOMPARE(r.exitCode, 2);  // c.txt and the pipe
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QList<QByteArray> rows = r.out.split('\n');
    QCOMPARE(rows.value(0), QByteArray("file,grade,penalty,last_day,money_grn,money_kop,nomoney_day,"
                                       "error,player,computer,finished"));
    const QByteArray f = QFile::encodeName(folder);
    QCOMPARE(rows.value(1), f + "/a.txt,2,16,46,285,0,,,,,");
    QCOMPARE(rows.value(2), f + "/b.txt,3,12,60,0,0,33,,,,");
    // The same message as a plain run gives for the file.
    const QByteArray plain = RunSim({folder + "/c.txt"}).err.trimmed();
    QVERIFY(plain.startsWith("tarnova-sim: "));
    const QByteArray message = plain.mid(13);
    QVERIFY(!message.contains(',') && !message.contains('"'));  // so written without quotes
    QCOMPARE(rows.value(3), f + "/c.txt,,,,,,," + message + ",,,");
    QVERIFY2(rows.value(4).startsWith(f + "/d.txt,,,,,,,") && rows.value(4).contains("not a regular file"),
             rows.value(4).constData());
    QCOMPARE(rows.value(5), '"' + QFile::encodeName(named) + "\",2,16,46,285,0,,,,,");
    QCOMPARE(rows.size(), 7);  // and the empty piece after the last line end
    QCOMPARE(rows.value(6), QByteArray());

    // A folder without strategies is a row with its reason.
    const QString empty = dir.filePath("empty");
    QVERIFY(QDir().mkpath(empty));
    const Run none = RunSim({"--summary", empty});
    QCOMPARE(none.exitCode, 2);
    QVERIFY2(none.out.contains("no strategy files (*.txt)"), none.out.constData());
}

void tst_Lab::summaryOfGoodFiles() {
    // Every row agrees with a plain run of its file, and all good means status 0.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<QByteArray> strategies{Idle, Largest, "2000 3000 4 2 10\n", "1200 0 3 5 7\n500 800 2 4 4\n",
                                       "3000 100 0 6 3\n0 4500 9 1 8\n"};
    QStringList files;
    for (int i = 0; i < strategies.size(); ++i) {
        files << dir.filePath(QString("s%1.txt").arg(i));
        QVERIFY(Write(files.last(), strategies[i]));
    }
    const Run r = RunSim(QStringList{"--summary"} + files);
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    QCOMPARE(rows.size(), files.size() + 1);
    for (int i = 0; i < files.size(); ++i) {
        const QList<QByteArray> row = rows[i + 1].split(',');
        const Run plain = RunSim({files[i]});
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(QByteArray("grade " + row[1] + ", penalty points " + row[2]), plain.err.trimmed());
        QCOMPARE(row[4] + ',' + row[5], FinalMoney(plain.out));
        QCOMPARE(row[3], plain.out.trimmed().split('\n').last().split(',').first());
    }
}

void tst_Lab::summaryOfAClass() {
    // A class folder: a folder per student with the records of their games, a plain strategy
    // beside them, a hidden file, and links to folders, which are never followed.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cls = dir.filePath("7b");
    QVERIFY(QDir().mkpath(cls + "/ivanov/old"));
    QVERIFY(QDir().mkpath(cls + "/petrova"));
    const QByteArray header = "# record: tarnova 1\n# player: ivanov\n# name: Иван Иванов\n"
                              "# computer: pc-3, by the window\n"
                              "# started: 2026-12-12T09:05:11+03:00\n"
                              "# finished: 2026-12-12T09:31:40+03:00\n# grade: 3\n";
    QVERIFY(Write(cls + "/ivanov/2026-12-12_09-31-40_ivanov_pc-3.txt", header + Largest));
    QVERIFY(Write(cls + "/ivanov/old/first.txt", "# player: ivanov\n" + Idle));
    QVERIFY(Write(cls + "/ivanov/.hidden.txt", "not even read\n"));
    QVERIFY(Write(cls + "/petrova/plan.txt", "# Petrova: plain notes\n" + Idle));
    QVERIFY(Write(cls + "/a-plain.txt", Idle));
    QVERIFY(QFile::link(cls, cls + "/petrova/back-to-class"));
    QVERIFY(QFile::link(cls + "/petrova", cls + "/ivanov/to-petrova"));

    const Run r = RunSim({"--summary", cls});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    const QByteArray c = QFile::encodeName(cls);
    QCOMPARE(r.out.trimmed().split('\n'),
             (QList<QByteArray>{
                 "file,grade,penalty,last_day,money_grn,money_kop,nomoney_day,error,player,"
                 "computer,finished",
                 c + "/a-plain.txt,2,16,46,285,0,,,,,",
                 c + "/ivanov/2026-12-12_09-31-40_ivanov_pc-3.txt,3,12,60,0,0,33,,ivanov,"
                     "\"pc-3, by the window\",2026-12-12T09:31:40+03:00",
                 c + "/ivanov/old/first.txt,2,16,46,285,0,,,ivanov,,",
                 // Petrova's own folder; neither link is followed.
                 c + "/petrova/plan.txt,2,16,46,285,0,,,,,"}));
    // A link to a folder outside the class is not followed either.
    QVERIFY(QDir().mkpath(dir.filePath("teacher")));
    QVERIFY(Write(dir.filePath("teacher/private.txt"), Idle));
    QVERIFY(QFile::link(dir.filePath("teacher"), cls + "/petrova/home"));
    const Run again = RunSim({"--summary", cls});
    QVERIFY2(!again.out.contains("private.txt"), again.out.constData());
}

void tst_Lab::csvIsSafeInASpreadsheet() {
    // Cells that a spreadsheet would take for formulas show as text; bytes that are not UTF-8 and
    // control characters are escaped as the messages escape them, so the CSV is valid UTF-8.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QList<QByteArray> names{"=1+1.txt", "+1.txt", "-2.txt", "@SUM(A1).txt",
                                  "=HYPERLINK(\"http:x\",\"ссылка\").txt", "tab\tand\rcr\x01.txt"};
    QStringList args{"--summary", "--"};
    for (const QByteArray& name : names) {
        QVERIFY(Write(dir.filePath(QFile::decodeName(name)), Idle));
        args << QFile::decodeName(name);
    }
    QVERIFY(Write(dir.filePath("record.txt"),
                  "# player: =1+1\n# computer: @evil\xff\x01\n# finished: -3\n" + Idle));
    args << "record.txt";
    const auto inFolder = [&](QProcess& p) { p.setWorkingDirectory(dir.path()); };
    const Run r = RunCommand(QStringList{"SIM"} + args, {}, inFolder);
    QCOMPARE(r.exitCode, 0);
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(r.out));
    QVERIFY2(!utf8.hasError(), "the summary is not valid UTF-8");
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    const QByteArray tail = ",2,16,46,285,0,,,";
    QCOMPARE(rows.mid(1), (QList<QByteArray>{
                              "\"'=1+1.txt\"" + tail + ",,",
                              "\"'+1.txt\"" + tail + ",,",
                              "\"'-2.txt\"" + tail + ",,",
                              "\"'@SUM(A1).txt\"" + tail + ",,",
                              "\"'=HYPERLINK(\"\"http:x\"\",\"\"ссылка\"\").txt\"" + tail + ",,",
                              "tab\\x09and\\x0dcr\\x01.txt" + tail + ",,",
                              "record.txt" + tail + "\"'=1+1\",\"'@evil\\xff\\x01\",\"'-3\""}));

    // The merged trace of several charted games names each in its first column the same way.
    const Run plot = RunCommand({"SIM", "--plot", "c.png", "--", "=1+1.txt", "-2.txt"}, {}, inFolder);
    QCOMPARE(plot.exitCode, 0);
    const QList<QByteArray> trace = plot.out.split('\n');
    QVERIFY2(trace.value(1).startsWith("\"'=1+1.txt\",1,"), trace.value(1).constData());
    QVERIFY(std::any_of(trace.begin(), trace.end(), [](const QByteArray& row) {
        return row.startsWith("\"'-2.txt\",1,");
    }));
}

void tst_Lab::plotOne() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString strategy = dir.filePath("plan.txt"), chart = dir.filePath("plan.png");
    QVERIFY(Write(strategy, Largest));
    // No display is needed: the platform is left unset.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(Sim, {"--plot", chart, strategy});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // The trace on standard output is the one a plain run writes.
    QCOMPARE(p.readAllStandardOutput(), RunSim({strategy}).out);
    QCOMPARE(p.readAllStandardError().trimmed(), GradeOf(strategy));
    QImage image(chart);
    QCOMPARE(image.size(), QSize(1600, 1200));
}

void tst_Lab::plotSeveral() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath("a.txt"), b = dir.filePath("b.txt"), chart = dir.filePath("class.svg");
    QVERIFY(Write(a, Idle));
    QVERIFY(Write(b, Largest));
    Run r = RunSim({"--plot", chart, "--quiet", a, b});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, a.toUtf8() + ": " + GradeOf(a) + '\n' + b.toUtf8() + ": " + GradeOf(b) + '\n');
    QSvgRenderer svg(chart);
    QVERIFY(svg.isValid());
    QFile file(chart);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The legend names the strategies without their folders and ".txt".
    QVERIFY2(text.contains(">a — <") && text.contains(">b — <") && !text.contains(".txt"),
             text.left(2000).constData());
    // A record is named by its player.
    const QString record = dir.filePath("2026-12-12_09-31-40_ivanov_pc.txt");
    QVERIFY(Write(record, "# player: ivanov\n# name: Иван Иванов\n" + Idle));
    QCOMPARE(RunSim({"--plot", chart, "--quiet", record, a}).exitCode, 0);
    QFile again(chart);  // a new file under the old name
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(again.readAll().contains(">Иван Иванов — "));

    // Without --quiet the traces make one table, the file in front of each row.
    r = RunSim({"--plot", chart, a, b});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> rows = r.out.trimmed().split('\n');
    const QList<QByteArray> alone = RunSim({a}).out.trimmed().split('\n');
    const QList<QByteArray> other = RunSim({b}).out.trimmed().split('\n');
    QCOMPARE(rows.size(), alone.size() + other.size() - 1);
    QCOMPARE(rows[0], "file," + alone[0]);
    QCOMPARE(rows[1], a.toUtf8() + ',' + alone[1]);
    QCOMPARE(rows.last(), b.toUtf8() + ',' + other.last());
}

void tst_Lab::plotSize_data() {
    QTest::addColumn<QStringList>("args");  // C stands for the chart's file, S for a strategy
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QSize>("size");        // of the picture; none for a PDF
    QTest::newRow("projector") << QStringList{"--plot", "C", "--size", "1024x768", "S"} << "c.png" << QSize(1024, 768);
    QTest::newRow("smallest") << QStringList{"--plot", "C", "--size", "640x480", "S"} << "c.png" << QSize(640, 480);
    QTest::newRow("largest svg") << QStringList{"--plot", "C", "--size", "4000x3000", "S"} << "c.svg" << QSize(4000, 3000);
    QTest::newRow("wide svg, a capital X") << QStringList{"--plot", "C", "--size", "1920X1080", "S", "S"} << "c.svg"
                                           << QSize(1920, 1080);
    QTest::newRow("after the strategies") << QStringList{"--plot", "C", "S", "S", "--size", "800x600"} << "c.png"
                                          << QSize(800, 600);
    QTest::newRow("before --plot") << QStringList{"--size", "1280x1024", "--quiet", "--plot", "C", "S"} << "c.png"
                                   << QSize(1280, 1024);
    QTest::newRow("leading zeros") << QStringList{"--plot", "C", "--size", "01024x0768", "S"} << "c.png" << QSize(1024, 768);
    QTest::newRow("pdf for a projector") << QStringList{"--plot", "C", "--size", "1024x768", "S"} << "c.pdf" << QSize();
    QTest::newRow("pdf") << QStringList{"--plot", "C", "S", "S"} << "C.PDF" << QSize();
}

void tst_Lab::plotSize() {
    // --size lays the chart out for a picture of that many pixels; a PDF is a page of its own.
    QFETCH(QStringList, args);
    QFETCH(QString, chart);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(Write(dir.filePath("S"), Idle));
    args.replaceInStrings(QRegularExpression("^S$"), dir.filePath("S"));
    args.replaceInStrings(QRegularExpression("^C$"), dir.filePath(chart));
    const Run r = RunSim(args);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QFile file(dir.filePath(chart));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (chart.endsWith(".pdf", Qt::CaseInsensitive)) {
        QVERIFY(bytes.startsWith("%PDF-"));
    } else if (chart.endsWith(".svg")) {
        const QString w = QString::number(size.width()), h = QString::number(size.height());
        QVERIFY2(bytes.contains(QStringLiteral(R"(<svg width="%1" height="%2")").arg(w, h).toUtf8()),
                 bytes.left(300).constData());
        QVERIFY(bytes.contains(QStringLiteral(R"(viewBox="0 0 %1 %2")").arg(w, h).toUtf8()));
        QCOMPARE(QSvgRenderer(bytes).defaultSize(), size);
    } else {
        QCOMPARE(QImage::fromData(bytes, "png").size(), size);
    }
}

void tst_Lab::badCommandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("leftBehind");  // a file that must not be there afterwards
    QTest::newRow("unknown option") << QStringList{"--plott", "x.png", "S"} << QByteArray("unknown option '--plott'") << "";
    QTest::newRow("--plot without a file") << QStringList{"--plot"} << QByteArray("--plot needs the name of the chart file") << "";
    QTest::newRow("--plot with an empty name") << QStringList{"--plot", "", "S"} << QByteArray("--plot needs the name of the chart file") << "";
    QTest::newRow("chart of another kind") << QStringList{"--plot", "D/x.jpg", "S"} << QByteArray(".png, .svg or .pdf") << "D/x.jpg";
    QTest::newRow("chart without an ending") << QStringList{"--plot", "D/chart", "S"} << QByteArray(".png, .svg or .pdf") << "D/chart";
    QTest::newRow("pdf in a missing folder") << QStringList{"--plot", "D/none/x.pdf", "S"} << QByteArray("D/none/x.pdf: cannot write: ") << "D/none/x.pdf";
    QTest::newRow("chart in a missing folder") << QStringList{"--plot", "D/none/x.png", "S"} << QByteArray("D/none/x.png") << "D/none/x.png";
    QTest::newRow("chart over a folder") << QStringList{"--plot", "D/folder.png", "S"} << QByteArray("D/folder.png") << "";
    QTest::newRow("nine strategies") << (QStringList{"--plot", "D/x.png"} + QStringList(9, "S")) << QByteArray("at most 8") << "D/x.png";
    QTest::newRow("two modes") << QStringList{"--summary", "--best"} << QByteArray("cannot be combined") << "";
    QTest::newRow("--quiet alone") << QStringList{"--quiet", "S"} << QByteArray("--quiet goes with --plot only") << "";
    QTest::newRow("--seed without --best") << QStringList{"--seed", "3", "S"} << QByteArray("go with --best only") << "";
    QTest::newRow("--best with a file") << QStringList{"--best", "S"} << QByteArray("--best takes no strategy file") << "";
    QTest::newRow("seconds not a number") << QStringList{"--best", "--seconds", "ten"} << QByteArray("--seconds needs a number of seconds") << "";
    QTest::newRow("no seconds") << QStringList{"--best", "--seconds", "0"} << QByteArray("--seconds needs") << "";
    QTest::newRow("no threads") << QStringList{"--best", "--threads", "0"} << QByteArray("--threads needs") << "";
    QTest::newRow("seed missing") << QStringList{"--best", "--seed"} << QByteArray("--seed needs a number") << "";
    // --margin P (0 to 50 per cent), --step N (1 to 5000 m3), --clean: with --best only.
    const QByteArray margin = "--margin needs a percentage from 0 to 50, such as 5, not '";
    for (const char* bad : {"five", "-1", "50.5", "51", "nan", "inf", "5%", ""})
        QTest::addRow("--margin %s", *bad ? bad : "empty") << QStringList{"--best", "--margin", bad} << margin + bad + "'" << "";
    const QByteArray step = "--step needs a whole number of m3 from 1 to 5000, not '";
    for (const char* bad : {"0", "5001", "-100", "2.5", "100m3", "99999999999", ""})
        QTest::addRow("--step %s", *bad ? bad : "empty") << QStringList{"--best", "--step", bad} << step + bad + "'" << "";
    QTest::newRow("margin missing") << QStringList{"--best", "--margin"} << QByteArray("--margin needs a number") << "";
    QTest::newRow("step missing") << QStringList{"--best", "--step"} << QByteArray("--step needs a number") << "";
    QTest::newRow("--clean without --best") << QStringList{"--clean", "S"} << QByteArray("go with --best only") << "";
    QTest::newRow("--margin without --best") << QStringList{"--margin", "5", "S"} << QByteArray("go with --best only") << "";
    QTest::newRow("--step with --summary") << QStringList{"--summary", "--step", "100", "S"} << QByteArray("go with --best only") << "";
    QTest::newRow("summary of nothing") << QStringList{"--summary"} << QByteArray("--summary needs at least one") << "";
    QTest::newRow("two files to a plain run") << QStringList{"S", "S"} << QByteArray("too many arguments") << "";
    QTest::newRow("standard input twice to the summary") << QStringList{"--summary", "-", "-"} << QByteArray("standard input ('-') can be read only once") << "";
    QTest::newRow("standard input twice to a chart") << QStringList{"--plot", "D/x.png", "-", "S", "-"} << QByteArray("can be read only once") << "D/x.png";
    QTest::newRow("a chart name with an escape sequence") << QStringList{"--plot", "D/\x1b[2Jx.jpg", "S"} << QByteArray("D/\\x1b[2Jx.jpg: a chart file name must end in .png, .svg or .pdf") << "";
    // --size WIDTHxHEIGHT, from 640x480 to 4000x3000.
    const QByteArray sizes = "--size needs WIDTHxHEIGHT in pixels, from 640x480 to 4000x3000";
    const QList<QPair<const char*, QString>> badSizes{
        {"no height", "1024"},           {"no width", "x768"},
        {"an empty height", "1024x"},    {"three numbers", "1024x768x2"},
        {"spaces", "1024 x 768"},        {"a sign", "+1024x768"},
        {"a minus", "-1024x768"},        {"a fraction", "1024.5x768"},
        {"too narrow", "639x480"},       {"too wide", "4001x3000"},
        {"too low", "1024x479"},         {"too high", "1024x3001"},
        {"words", "large"},              {"an overflow", "99999999999x768"},
        {"empty", ""},                   {"another letter", "1024*768"},
    };
    for (const auto& [what, size] : badSizes)
        QTest::addRow("--size: %s", what) << QStringList{"--plot", "D/x.png", "--size", size, "S"}
                                          << sizes + ", not '" + size.toUtf8() + "'" << "D/x.png";
    QTest::newRow("--size: an escape sequence")
        << QStringList{"--plot", "D/x.png", "--size", "\x1b[2J", "S"} << QByteArray("not '\\x1b[2J'") << "D/x.png";
    QTest::newRow("--size without its value") << QStringList{"--plot", "D/x.png", "S", "--size"}
                                              << sizes + ", such as 1024x768" << "D/x.png";
    QTest::newRow("--size without --plot") << QStringList{"--size", "1024x768", "S"}
                                           << QByteArray("--size goes with --plot only") << "";
    QTest::newRow("--size with --summary") << QStringList{"--summary", "--size", "1024x768", "S"}
                                           << QByteArray("--size goes with --plot only") << "";
}

void tst_Lab::badCommandLine() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    QFETCH(QString, leftBehind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(Write(dir.filePath("S"), Idle));
    QVERIFY(QDir().mkpath(dir.filePath("folder.png")));
    for (QString& a : args) {
        if (a == "S") a = dir.filePath("S");
        a.replace(QRegularExpression("^D/"), dir.path() + '/');
    }
    message.replace("D/", QFile::encodeName(dir.path() + '/'));
    const Run r = RunSim(args);
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("tarnova-sim: ") && r.err.contains(message), r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);  // one line
    if (!leftBehind.isEmpty()) QVERIFY(!QFileInfo::exists(leftBehind.replace("D/", dir.path() + '/')));
    QVERIFY(QFileInfo(dir.filePath("folder.png")).isDir());
}

void tst_Lab::bestIsRepeatable_data() {
    QTest::addColumn<QString>("threads");
    QTest::newRow("one thread") << "1";
    QTest::newRow("three threads") << "3";
}

void tst_Lab::bestIsRepeatable() {
    // Ended by its number of games, the search gives the same strategy for the same seed.
    QFETCH(QString, threads);
    const QStringList args{"--best", "--seed", "7", "--threads", threads, "--games", "30000"};
    const Run first = RunSim(args), second = RunSim(args);
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(second.exitCode, 0);
    QVERIFY(!Decisions(first.out).isEmpty());
    QCOMPARE(first.out, second.out);
    QVERIFY2(first.err.contains("searched 30000 games"), first.err.constData());
    // Another seed searches elsewhere.
    QVERIFY(RunSim({"--best", "--seed", "8", "--threads", threads, "--games", "30000"}).out != first.out);
}

void tst_Lab::bestFindsGradeFive() {
    // With its default budget the search finds a strategy without a penalty point, and the
    // strategy it prints plays to exactly what it claims.
    const Run r = RunSim({"--best"});
    QCOMPARE(r.exitCode, 0);
    const QRegularExpressionMatch claim =
        QRegularExpression("# grade (\\d), penalty points (\\d+), money left (-?\\d+) grn (\\d+) kop\n")
            .match(QString::fromUtf8(r.out));
    QVERIFY2(claim.hasMatch(), r.out.constData());
    QCOMPARE(claim.captured(1), QString("5"));
    QCOMPARE(claim.captured(2), QString("0"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString found = dir.filePath("best.txt");
    QVERIFY(Write(found, r.out));  // the comment lines and all, as printed
    const Run replay = RunSim({found});
    QCOMPARE(replay.exitCode, 0);
    QCOMPARE(replay.err.trimmed(), QByteArray("grade 5, penalty points 0"));
    QCOMPARE(FinalMoney(replay.out), (claim.captured(3) + ',' + claim.captured(4)).toUtf8());
}

void tst_Lab::bestKeepsWhatItIsAsked_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("everyDay");  // every limit kept on every day, June too
    QTest::addColumn<double>("margin");  // per cent of each limit kept to spare
    QTest::addColumn<int>("step");       // every pumping decision a multiple of this
    QTest::newRow("nothing asked") << QStringList{} << false << 0.0 << 1;
    QTest::newRow("--clean") << QStringList{"--clean"} << true << 0.0 << 1;
    QTest::newRow("--margin 5") << QStringList{"--margin", "5"} << false << 5.0 << 1;
    QTest::newRow("--step 100") << QStringList{"--step", "100"} << false << 0.0 << 100;
    QTest::newRow("--clean --step 250") << QStringList{"--clean", "--step", "250"} << true << 0.0 << 250;
    QTest::newRow("--margin 2.5 --step 500") << QStringList{"--margin", "2.5", "--step", "500"} << false << 2.5 << 500;
    QTest::newRow("--clean --margin 1") << QStringList{"--clean", "--margin", "1"} << true << 1.0 << 1;
}

void tst_Lab::bestKeepsWhatItIsAsked() {
    // What the search prints plays, as the plain simulator replays it, to the figures its header
    // claims; it keeps what it was asked to keep; and each line of decisions follows a comment
    // with the dates of the days that line plays.
    QFETCH(QStringList, options);
    QFETCH(bool, everyDay);
    QFETCH(double, margin);
    QFETCH(int, step);
    const Run r = RunSim(QStringList{"--best", "--seed", "3", "--threads", "1", "--games", "20000"} + options);
    QCOMPARE(r.exitCode, 0);
    const QRegularExpressionMatch claim =
        QRegularExpression("# grade (\\d), penalty points (\\d+), money left (-?\\d+) grn (\\d+) kop\n")
            .match(QString::fromUtf8(r.out));
    QVERIFY2(claim.hasMatch(), r.out.constData());
    if (everyDay || margin > 0) QCOMPARE(claim.captured(1), QString("5"));
    const Run replay = RunSim({"-"}, r.out);  // the comment lines and all, as printed
    QCOMPARE(replay.exitCode, 0);
    QCOMPARE(replay.err.trimmed(),
             ("grade " + claim.captured(1) + ", penalty points " + claim.captured(2)).toUtf8());
    QCOMPARE(FinalMoney(replay.out), (claim.captured(3) + ',' + claim.captured(4)).toUtf8());

    // The limits, on the days held to them.
    const QList<TracedDay> days = TracedDays(replay.out);
    QVERIFY(!days.isEmpty());
    for (const TracedDay& d : days) {
        if (!everyDay && d.day < tarnova::FirstJulyDay) continue;
        QVERIFY2(!tarnova::AnyLimitBroken(d.zones), qPrintable(QString("a limit broken on day %1").arg(d.day)));
        for (std::size_t z = 0; z < 3; ++z) {
            const tarnova::LimitRow& limit = tarnova::ZoneLimits[z];
            const tarnova::ZoneQuality& q = d.zones[z];
            const QString where = QString("day %1, zone %2").arg(d.day).arg(z + 1);
            QVERIFY2(q.Oxygen >= double(limit.MinOxygen) * (1 + margin / 100), qPrintable(where + ": oxygen"));
            QVERIFY2(q.Organic <= double(limit.MaxOrganic) * (1 - margin / 100), qPrintable(where + ": organic"));
            QVERIFY2(q.Inorganic <= double(limit.MaxInorganic) * (1 - margin / 100), qPrintable(where + ": inorganic"));
        }
    }

    // The pumping decisions in whole steps; the dates of each line from the game's own cycles.
    QList<int> firstDays{days.first().day};
    for (const TracedDay& d : days)
        if (d.cycleEnded) firstDays.push_back(d.day + 1);
    const QList<QByteArray> lines = r.out.split('\n');
    int line = 0;
    const int played = int(Decisions(r.out).count('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty() || lines[i].startsWith('#')) continue;
        const QList<QByteArray> fields = lines[i].split(' ');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields[0].toInt() % step, 0);
        QCOMPARE(fields[1].toInt() % step, 0);
        QVERIFY(line < firstDays.size());
        const bool last = line + 1 == played;
        const int lastDay = last ? days.last().day : firstDays[line + 1] - 1;
        std::string dates = tarnova::DateText(firstDays[line]);
        if (lastDay != firstDays[line]) dates += " – " + tarnova::DateText(lastDay);
        if (last && firstDays.size() > played)
            dates += ", " + std::to_string(firstDays.size() - played) + " cycles of this line";
        QCOMPARE(lines.value(i - 1), QByteArray::fromStdString("# " + dates));
        ++line;
    }
    QCOMPARE(line, played);
    QVERIFY(played > 0);
}

void tst_Lab::bestFindsNothingThatKeepsTheLimits() {
    // Zone 1 starts June with more inorganic matter than 5 % below its limit, and no pumping
    // washes that much out on the first day: the search says so instead of printing a strategy.
    const Run r = RunSim({"--best", "--clean", "--margin", "5", "--threads", "1", "--games", "2000"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("tarnova-sim: no strategy found that keeps every limit with 5 % to spare on every day"),
             r.err.constData());
    QCOMPARE(r.err.count('\n'), 1);
}

void tst_Lab::bestStopsOnASignal_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::newRow("Ctrl-C") << int(SIGINT) << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
}

void tst_Lab::bestStopsOnASignal() {
    // Stopped by a signal, the search prints the best strategy it found, whole, and says by its
    // status that it was stopped.
    QFETCH(int, signal);
    QFETCH(int, status);
    QProcess p;
    p.start(Sim, {"--best", "--seconds", "120"});
    QVERIFY(p.waitForStarted());
    QTest::qWait(2000);
    QVERIFY(::kill(pid_t(p.processId()), signal) == 0);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    const QByteArray out = p.readAllStandardOutput();
    QVERIFY2(!Decisions(out).isEmpty(), out.constData());
    // What the header claims, the strategy plays to.
    const QRegularExpressionMatch claim =
        QRegularExpression("# grade (\\d), penalty points (\\d+), money left (\\d+) grn (\\d+) kop")
            .match(QString::fromUtf8(out));
    QVERIFY2(claim.hasMatch(), out.constData());
    const Run replay = RunSim({"-"}, out);
    QCOMPARE(replay.err.trimmed(),
             ("grade " + claim.captured(1) + ", penalty points " + claim.captured(2)).toUtf8());
    QCOMPARE(FinalMoney(replay.out), (claim.captured(3) + "," + claim.captured(4)).toUtf8());
}

void tst_Lab::bestWithThreadsThatCannotStart() {
    // Under a limit of address space that leaves room for some threads' stacks only, the search
    // goes on with the threads that started and says so once.
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        QSKIP("the sanitizers reserve more address space than any such limit leaves");
    if (QStandardPaths::findExecutable("prlimit").isEmpty()) QSKIP("prlimit (util-linux) is needed");
    const Run r = RunCommand({"prlimit", "--as=200000000", "SIM", "--best", "--threads", "25",
                              "--games", "5000"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(QRegularExpression("^tarnova-sim: started (\\d+) of 25 threads \\(.+\\); searching with those\\n")
                 .match(QString::fromUtf8(r.err))
                 .hasMatch(),
             r.err.constData());
    QCOMPARE(r.err.count("tarnova-sim:"), 1);
    QVERIFY(!Decisions(r.out).isEmpty());
}

void tst_Lab::bestWithFewGamesOrNoStandardError() {
    // One game is one game, however many threads are asked for.
    const Run one = RunSim({"--best", "--games", "1", "--threads", "1024"});
    QCOMPARE(one.exitCode, 0);
    QVERIFY2(one.err.contains("searched 1 games") && one.err.contains("on 1 threads"), one.err.constData());
    // The report on standard error is a courtesy: without it the strategy is still the outcome.
    const Run closed = RunCommand({"sh", "-c", "exec \"$0\" --best --games 200 2>&-", "SIM"});
    QCOMPARE(closed.exitCode, 0);
    QVERIFY(!Decisions(closed.out).isEmpty());
}

void tst_Lab::plotTakesNoQtOptions() {
    // Strategy files whose names are Qt's own options are strategy files, nothing else.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"-platform", "xcb", "-style"}) QVERIFY(Write(dir.filePath(name), Idle));
    const auto inFolder = [&](QProcess& p) { p.setWorkingDirectory(dir.path()); };
    const Run r =
        RunCommand({"SIM", "--plot", "c.png", "--quiet", "--", "-platform", "xcb", "-style"}, {}, inFolder);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(QFileInfo(dir.filePath("c.png")).size() > 0);
}

void tst_Lab::plotProgramThatCannotRun() {
    // A chart program that is there but may not be run is reported as such.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(Sim, dir.filePath("tarnova-sim")));
    QVERIFY(QFile::setPermissions(dir.filePath("tarnova-sim"), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(Write(dir.filePath("tarnova-plot"), "#!/bin/sh\n"));  // not executable
    QVERIFY(Write(dir.filePath("S"), Idle));
    const Run r = RunCommand({dir.filePath("tarnova-sim"), "--plot", dir.filePath("c.png"), dir.filePath("S")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(std::strerror(EACCES)) && !r.err.contains(std::strerror(ENOENT)), r.err.constData());
}

void tst_Lab::plotShortOfMemory() {
    // Under tighter and tighter limits of memory the chart program either draws the chart, or
    // says once that memory ran out (status 1), or is ended by a signal inside Qt, which no program
    // can catch; it never aborts on an exception it let through, and the old chart stays whole.
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
        QSKIP("the sanitizers reserve more address space than any such limit leaves");
    if (QStandardPaths::findExecutable("prlimit").isEmpty()) QSKIP("prlimit (util-linux) is needed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(Write(dir.filePath("S"), "2000 3000 4 2 10\n"));
    int drawn = 0, refused = 0;
    for (const char* chart : {"c.png", "c.svg"}) {
        const QByteArray old = "the old chart";
        for (int mb = 70; mb <= 130; mb += 4) {
            QVERIFY(Write(dir.filePath(chart), old));
            // Through a shell, which tells a death by a signal as 128 + its number.
            Run r = RunCommand({"sh", "-c", "\"$@\"; echo \"status $?\" >&2", "sh", "prlimit",
                                QStringLiteral("--as=%1").arg(mb * 1000000), "SIM", "--plot",
                                dir.filePath(chart), "--quiet", dir.filePath("S")});
            const qsizetype at = r.err.lastIndexOf("status ");
            QVERIFY2(r.exitCode == 0 && at >= 0, r.err.constData());
            r.exitCode = r.err.mid(at + 7).trimmed().toInt();
            r.err.truncate(at);
            const QByteArray now = [&] {
                QFile f(dir.filePath(chart));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
            const QByteArray where = QByteArray(chart) + " at " + QByteArray::number(mb) + " MB: ";
            QVERIFY2(r.exitCode != 128 + SIGABRT, (where + r.err).constData());
            if (r.exitCode == 0) {
                ++drawn;
                QVERIFY2(now != old, where.constData());
                continue;
            }
            QVERIFY2(now == old, (where + "the old chart was changed").constData());
            if (r.exitCode == 1) {
                ++refused;
                QVERIFY2(r.err.endsWith("tarnova-sim: out of memory: the chart was not drawn\n"),
                         (where + r.err).constData());
            }
        }
        QCOMPARE(QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList());  // no temporary file
    }
    QVERIFY2(drawn > 0, "no limit was wide enough to draw: the test proves nothing");
    qInfo("%d charts drawn, %d refused for want of memory", drawn, refused);
}

void tst_Lab::plotRefusesAPlantedLink() {
    // In a sticky, world-writable folder a link planted by another user is not written through.
    if (::geteuid() != 0) QSKIP("making a link that belongs to another user needs root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(Write(dir.filePath("S"), Idle));
    QVERIFY(Write(dir.filePath("victim"), "the teacher's own file"));
    const QByteArray shared = QFile::encodeName(dir.filePath("shared"));
    QVERIFY(::mkdir(shared.constData(), 01777) == 0 && ::chmod(shared.constData(), 01777) == 0);
    const QByteArray link = shared + "/chart.png";
    QVERIFY(::symlink(QFile::encodeName(dir.filePath("victim")).constData(), link.constData()) == 0);
    QVERIFY(::lchown(link.constData(), 65534, 65534) == 0);
    const Run r = RunSim({"--plot", QFile::decodeName(link), "--quiet", dir.filePath("S")});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, "tarnova-sim: " + link + ": cannot write: it is a link that another user put into a shared folder\n");
    QFile f(dir.filePath("victim"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the teacher's own file"));
}

QTEST_GUILESS_MAIN(tst_Lab)
#include "tst_lab.moc"
