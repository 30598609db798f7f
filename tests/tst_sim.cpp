// Tests of the headless simulator: its refusals of bad or unreadable input, its messages, failed
// writes, and whole traces.

#include <QtTest>

#include "tests/SimRun.h"

#include <functional>

#include <sys/stat.h>

namespace {

// The decisions padded with blanks to a line of `length` bytes.
QByteArray Padded(const QByteArray& decisions, int length) {
    // Two leading blanks, then the decisions, then blanks up to the given length. For example,
    // Padded("0 0 0 0 3", 4097) is 2 + 9 + 4086 = 4097 bytes. length must be at least the size of
    // the decisions plus 2.
    return "  " + decisions + QByteArray(length - 2 - decisions.size(), ' ');
}

QByteArray Repeated(char c, int count) { return QByteArray(count, c); }

// There are 16 field names, and each trace row is checked against that count.
const QByteArray Header =
    "day,decade,money_grn,money_kop,level,oxygen1,organic1,inorganic1,oxygen2,organic2,inorganic2,"
    "oxygen3,organic3,inorganic3,penalty,events";

// The trace as rows of fields, without the header.
QList<QList<QByteArray>> Rows(const QByteArray& out) {
    QList<QList<QByteArray>> rows;
    const QList<QByteArray> lines = out.split('\n');
    // Starts at 1 to skip the header. Empty lines are skipped, including the empty piece that
    // split() leaves after the final line feed.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) rows << lines[i].split(',');
    return rows;
}

// Significant digits of a decimal text such as "-0.0125" or "1.5e+03".
int SignificantDigits(const QByteArray& text) {
    // Only the digits before any "e" count, and leading zeros are dropped. "-0.0125" gives "125",
    // which is 3, and "1.5e+03" gives "15", which is 2.
    QByteArray digits;
    for (char c : text.left(text.indexOf('e') < 0 ? text.size() : text.indexOf('e')))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.startsWith('0')) digits.remove(0, 1);
    if (text.contains('.'))
        return int(digits.size());
    while (digits.endsWith('0')) digits.chop(1);  // trailing zeros of an integer are not digits
    return int(qMax<qsizetype>(digits.size(), 1));
}

}  // namespace

class tst_Sim : public QObject {
    Q_OBJECT
private slots:
    void badInput_data();
    void badInput();
    void missingFile();
    void messages_data();
    void messages();
    void unreadableStrategy_data();
    void unreadableStrategy();
    void pipesAsStrategyFile();
    void hugeLineIsNotRead();
    void boundedMemory();
    void writeFailure_data();
    void writeFailure();
    void summaryWriteFailure();
    void help();
    void sameTrace_data();
    void sameTrace();
    void allZeroTrace_data();
    void allZeroTrace();
    void largestDecisionsTrace();
};

void tst_Sim::badInput_data() {
    QTest::addColumn<QByteArray>("strategy");
    QTest::addColumn<QByteArray>("where");  // what the message must name
    // The message names the line and the field, with the field's column name. A sixth field has no
    // name, so only its number is given.
    QTest::newRow("four fields") << QByteArray("0 0 0 0 3\n1 2 3 4\n")
                                 << QByteArray("line 2: field 5 (CycleLength)");
    QTest::newRow("six fields") << QByteArray("0 0 0 0 3 7\n") << QByteArray("line 1: field 6");
    QTest::newRow("not a number") << QByteArray("x 0 0 0 3\n") << QByteArray("line 1: field 1 (PumpOut)");
    QTest::newRow("decimal point") << QByteArray("0 2.5 0 0 3\n") << QByteArray("line 1: field 2 (PumpIn)");
    QTest::newRow("pumping above 5000") << QByteArray("0 5001 0 0 3\n")
                                        << QByteArray("line 1: field 2 (PumpIn)");
    QTest::newRow("negative pumping") << QByteArray("-1 0 0 0 3\n") << QByteArray("line 1: field 1 (PumpOut)");
    QTest::newRow("aeration above 10")
        << QByteArray("0 0 0 11 3\n") << QByteArray("line 1: field 4 (AerationZone3)");
    QTest::newRow("cycle of 2 days") << QByteArray("0 0 0 0 2\n") << QByteArray("line 1: field 5 (CycleLength)");
    QTest::newRow("cycle of 11 days") << QByteArray("0 0 0 0 11\n") << QByteArray("line 1: field 5 (CycleLength)");
    QTest::newRow("too large for an integer")
        << QByteArray("0 0 99999999999 0 3\n") << QByteArray("line 1: field 3 (AerationZone2)");
    QTest::newRow("comments and blank lines are counted")
        << QByteArray("# plan\n\n5000 5000 10 10 10\n   \n5000 5000 10 10 1\n")
        << QByteArray("line 5: field 5 (CycleLength)");
    // 99999 good lines come before the bad one, so the count must reach 100000.
    QTest::newRow("bad line after many good ones")
        << QByteArray("0 0 0 0 3\n").repeated(99999) + "0 0 0 0 x\n"
        << QByteArray("line 100000: field 5 (CycleLength)");
}

void tst_Sim::badInput() {
    QFETCH(QByteArray, strategy);
    QFETCH(QByteArray, where);
    // Through standard input and through a file the same.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(strategy);
    file.close();
    // Both ways must end with exit code 2, no trace on standard output, and exactly one line on
    // standard error.
    for (const Run& r : {RunSim({}, strategy), RunSim({file.fileName()})}) {
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(where), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
    }
}

void tst_Sim::missingFile() {
    const Run r = RunSim({QStringLiteral("/nonexistent/strategy.txt")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains("/nonexistent/strategy.txt"), r.err.constData());
}

void tst_Sim::messages_data() {
    QTest::addColumn<QByteArray>("strategy");
    QTest::addColumn<QByteArray>("fileName");  // empty: through standard input
    QTest::addColumn<QByteArray>("message");   // the whole of standard error; DIR is the file's folder
    const QByteArray x40 = Repeated('x', 40);
    // A token is shown up to 40 bytes, followed by "...".
    QTest::newRow("long token cut")
        << "0 " + Repeated('x', 100) + " 0 0 3\n" << QByteArray()
        << "tarnova-sim: <stdin>: line 1: field 2 (PumpIn): '" + x40 + "...' is not an integer\n";
    // "1" followed by 30 letters of 2 bytes each. A 40-byte cut would split the 20th letter, so
    // the cut falls at 39 bytes: "1" and 19 letters.
    QTest::newRow("cut between two characters")
        << "1" + QByteArray("п").repeated(30) + " 0 0 0 3\n" << QByteArray()
        << "tarnova-sim: <stdin>: line 1: field 1 (PumpOut): '1" + QByteArray("п").repeated(19) +
               "...' is not an integer\n";
    QTest::newRow("one value too many, cut")
        << "0 0 0 0 3 " + Repeated('y', 50) + "\n" << QByteArray()
        << "tarnova-sim: <stdin>: line 1: field 6: '" + Repeated('y', 40) +
               "...' is one value too many; a line holds five integers\n";
    // The explicit size keeps the bytes after the NUL. The NUL is shown as \x00 and is not treated
    // as the end of the token.
    QTest::newRow("NUL inside a token")
        << QByteArray("0 0 a\0b 0 3\n", 13) << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 3 (AerationZone2): 'a\\x00b' is not an integer\n");
    // The escape byte is shown as \x1b, so the message cannot drive the terminal.
    QTest::newRow("escape byte")
        << QByteArray("0 0 0 \x1b[31m 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 4 (AerationZone3): '\\x1b[31m' is not an integer\n");
    // A backslash is doubled so that it cannot be mistaken for the start of an escape, and DEL is
    // shown as \x7f.
    QTest::newRow("backslash and DEL")
        << QByteArray("a\\b\x7f 0 0 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 1 (PumpOut): 'a\\\\b\\x7f' is not an integer\n");
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("\xff\xc0\xaf\xd0 0 0 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 1 (PumpOut): '\\xff\\xc0\\xaf\\xd0' is not an integer\n");
    // These bytes are valid UTF-8 but are still escaped one by one, while the Cyrillic in the next
    // row is kept as it is.
    QTest::newRow("right-to-left override")
        << QByteArray("0 0 0 0 \xe2\x80\xae" "3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 5 (CycleLength): '\\xe2\\x80\\xae3' is not an integer\n");
    QTest::newRow("Cyrillic kept")
        << QByteArray("пять 0 0 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 1 (PumpOut): 'пять' is not an integer\n");
    // A number too large for an integer is reported against the field's range, not as "not an
    // integer", and is shown in full.
    QTest::newRow("20 digits")
        << QByteArray("0 0 99999999999999999999 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 3 (AerationZone2): 99999999999999999999 is outside 0..10\n");
    // 2147483648 is one past the largest 32-bit int, and -2147483649 is one below the smallest.
    QTest::newRow("2^31")
        << QByteArray("2147483648 0 0 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 1 (PumpOut): 2147483648 is outside 0..5000\n");
    QTest::newRow("-2^31 - 1")
        << QByteArray("0 -2147483649 0 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 2 (PumpIn): -2147483649 is outside 0..5000\n");
    // The minus sign and 39 nines make the 40 bytes shown before "...".
    QTest::newRow("long number cut")
        << "0 0 0 -" + Repeated('9', 100) + " 3\n" << QByteArray()
        << "tarnova-sim: <stdin>: line 1: field 4 (AerationZone3): -" + Repeated('9', 39) +
               "... is outside 0..10\n";
    // A byte-order mark is skipped only at the very start of the input. A second mark, or one
    // later in the input, stays part of the first token.
    QTest::newRow("byte-order mark not at the start")
        << QByteArray("0 0 0 0 3\n\xef\xbb\xbf" "0 0 0 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 2: field 1 (PumpOut): '\\xef\\xbb\\xbf0' is not an integer\n");
    QTest::newRow("second byte-order mark")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "0 0 0 0 3\n") << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 1: field 1 (PumpOut): '\\xef\\xbb\\xbf0' is not an integer\n");
    // The line feed in the file's name is shown as \x0a. DIR is replaced by the real folder in
    // messages().
    QTest::newRow("line end in the file name")
        << QByteArray("x 0 0 0 3\n") << QByteArray("plan\n1.txt")
        << QByteArray("tarnova-sim: DIR/plan\\x0a1.txt: line 1: field 1 (PumpOut): 'x' is not an integer\n");

    // Lines longer than the limit, whatever they hold; the line end does not count.
    const QByteArray tooLong = "tarnova-sim: <stdin>: line 1 is longer than 4096 bytes\n";
    // 4097 bytes is one past the limit. The CR LF and missing line-end rows show that the line end
    // is not counted either way.
    QTest::newRow("4097 bytes") << Padded("0 0 0 0 3", 4097) + "\n" << QByteArray() << tooLong;
    QTest::newRow("4097 bytes before CR LF")
        << Padded("0 0 0 0 3", 4097) + "\r\n" << QByteArray() << tooLong;
    QTest::newRow("4097 bytes at the end without a line end")
        << Padded("0 0 0 0 3", 4097) << QByteArray() << tooLong;
    // The byte-order mark does not count toward the line's length, which is why the same 4096-byte
    // line is accepted in sameTrace.
    QTest::newRow("4097 bytes after a byte-order mark")
        << "\xef\xbb\xbf" + Padded("0 0 0 0 3", 4097) + "\n" << QByteArray() << tooLong;
    // The limit applies to comment lines too, and the message gives the line's number.
    QTest::newRow("comment of 4097 bytes on line 3")
        << "0 0 0 0 3\n\n#" + Repeated('c', 4096) + "\n0 0 0 0 3\n" << QByteArray()
        << QByteArray("tarnova-sim: <stdin>: line 3 is longer than 4096 bytes\n");
    QTest::newRow("long line named as a file")
        << Repeated('0', 5000) << QByteArray("long.txt")
        << QByteArray("tarnova-sim: DIR/long.txt: line 1 is longer than 4096 bytes\n");
}

void tst_Sim::messages() {
    QFETCH(QByteArray, strategy);
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, message);
    Run r;
    if (fileName.isEmpty()) {
        r = RunSim({}, strategy);
    } else {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QString::fromUtf8(fileName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(strategy);
        file.close();
        r = RunSim({file.fileName()});
        // The folder is still alive here, so its path can be put into the expected message before
        // it goes out of scope.
        message.replace("DIR", dir.path().toUtf8());
    }
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err, message);
}

void tst_Sim::unreadableStrategy_data() {
    QTest::addColumn<QStringList>("command");  // DIR is a folder
    QTest::addColumn<bool>("folderAsInput");
    QTest::addColumn<QByteArray>("message");   // DIR is the folder
    QTest::newRow("folder as standard input")
        << QStringList{"SIM"} << true
        << QByteArray("tarnova-sim: <stdin>: cannot read the strategy: Is a directory\n");
    // With bash -c, the first argument after the script becomes $0, so the program runs with file
    // descriptor 0 closed.
    QTest::newRow("closed standard input")
        << QStringList{"bash", "-c", "exec <&- \"$0\"", "SIM"} << false
        << QByteArray("tarnova-sim: <stdin>: cannot read the strategy: Bad file descriptor\n");
    QTest::newRow("folder named as the file")
        << QStringList{"SIM", "DIR"} << false
        << QByteArray("tarnova-sim: cannot read strategy file 'DIR': Is a directory\n");
}

void tst_Sim::unreadableStrategy() {
    QFETCH(QStringList, command);
    QFETCH(bool, folderAsInput);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only an argument that is exactly DIR is replaced by the folder's path.
    command.replaceInStrings(QRegularExpression(QStringLiteral("^DIR$")), dir.path());
    const Run r = RunCommand(command, {}, [&](QProcess& p) {
        if (folderAsInput) p.setStandardInputFile(dir.path());
    });
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());  // the default game was not played
    QCOMPARE(r.err, message.replace("DIR", dir.path().toUtf8()));
}

void tst_Sim::pipesAsStrategyFile() {
    const QByteArray strategy = "5000 5000 10 10 10\n";
    const Run plain = RunSim({}, strategy);
    QCOMPARE(plain.exitCode, 0);

    // Process substitution passes a path to a pipe, and the FIFO below has no size either. Both
    // must give the same trace as standard input does.
    const Run substituted = RunCommand(
        {"bash", "-c", "\"$0\" <(printf '%s' \"$1\")", "SIM", QString::fromUtf8(strategy)});
    QCOMPARE(substituted.exitCode, 0);
    QCOMPARE(substituted.out, plain.out);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("plan"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess p;
    // The simulator blocks opening the FIFO until the writer below opens it, and the writer in
    // turn waits for the simulator.
    p.start(Sim, {fifo});
    QVERIFY(p.waitForStarted());
    QFile writer(fifo);
    QVERIFY(writer.open(QIODevice::WriteOnly));  // waits for the simulator to open it
    writer.write(strategy);
    writer.close();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), plain.out);
}

void tst_Sim::hugeLineIsNotRead() {
    const QByteArray message = "line 1 is longer than 4096 bytes\n";
    const qint64 total = 100'000'000;

    // Through a pipe: the simulator stops reading at once, so the writing stops long before the end.
    QProcess p;
    p.start(Sim, QStringList{});
    QVERIFY(p.waitForStarted());
    // The input is sent in 64 KiB chunks. The loop ends when the simulator exits or when a chunk
    // cannot be written within 30 seconds.
    const QByteArray chunk = Repeated('7', 1 << 16);
    qint64 sent = 0;
    while (sent < total && p.state() == QProcess::Running) {
        p.write(chunk);
        if (!p.waitForBytesWritten(30000)) break;
        sent += chunk.size();
    }
    // Closing the channel gives end of input in case the simulator is still reading, so
    // waitForFinished cannot hang on it.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(p.readAllStandardError(), "tarnova-sim: <stdin>: " + message);
    // Fewer than 100 MB were sent, so the simulator stopped reading after the long line instead of
    // reading it all.
    QVERIFY2(sent < total, QByteArray::number(sent).constData());

    // A file of 100 MB of NUL bytes without a line end, sparse so that it costs no disk.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("zeros")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize extends the empty file with zero bytes and writes no data.
    QVERIFY(file.resize(total));
    file.close();
    const Run named = RunSim({file.fileName()});
    QCOMPARE(named.exitCode, 2);
    QCOMPARE(named.err, "tarnova-sim: " + file.fileName().toUtf8() + ": " + message);
    const Run redirected = RunCommand({"SIM"}, {}, [&](QProcess& q) {
        q.setStandardInputFile(file.fileName());
    });
    QCOMPARE(redirected.exitCode, 2);
    QCOMPARE(redirected.err, "tarnova-sim: <stdin>: " + message);
}

void tst_Sim::boundedMemory() {
    // Two million good lines keep only the cycles a game can use: far below a data limit that a
    // copy of every line would pass.
    const QStringList limited{"prlimit", "--data=33554432", "SIM"};
    if (QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty())
        QSKIP("prlimit (util-linux) is not installed");
    // A one-line run under the same limit first shows that the limit alone does not stop the
    // simulator.
    const Run small = RunCommand(limited, "0 0 0 0 3\n");
    if (small.exitCode != 0)
        QSKIP("the simulator does not start under a data limit of 32 MiB (a sanitizer build?)");
    const Run many = RunCommand(limited, QByteArray("0 0 0 0 3\n").repeated(2'000'000));
    QCOMPARE(many.exitCode, 0);
    // Every line in the input is the same, so the extra lines change nothing and the trace must
    // match the one-line run.
    QCOMPARE(many.out, small.out);
}

// Some containers lack /dev/full; writing to the name there would put a plain file into /dev.
bool FullDeviceHere() {
    struct stat st {};
    return ::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode);
}

void tst_Sim::writeFailure_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("output");      // where standard output goes; empty: a new file
    QTest::addColumn<qint64>("writtenAtMost");  // bytes that may reach the new file
    QTest::addColumn<QByteArray>("message");
    // Writes to /dev/full fail with "No space left on device". The message names which output
    // failed: the trace, or the usage text.
    QTest::newRow("trace to a full device")
        << QStringList{"SIM"} << "/dev/full" << qint64(0)
        << QByteArray("tarnova-sim: writing the trace: No space left on device\n");
    QTest::newRow("usage to a full device")
        << QStringList{"SIM", "--help"} << "/dev/full" << qint64(0)
        << QByteArray("tarnova-sim: writing the usage: No space left on device\n");
    // The limit lets at most 100 bytes reach the file, which is why writtenAtMost is 100.
    QTest::newRow("trace past a file-size limit")
        << QStringList{"prlimit", "--fsize=100", "SIM"} << QString() << qint64(100)
        << QByteArray("tarnova-sim: writing the trace: File too large\n");
    QTest::newRow("closed standard output")
        << QStringList{"bash", "-c", "exec >&- \"$0\"", "SIM"} << QString() << qint64(0)
        << QByteArray("tarnova-sim: writing the trace: Bad file descriptor\n");
}

void tst_Sim::writeFailure() {
    QFETCH(QStringList, command);
    QFETCH(QString, output);
    QFETCH(qint64, writtenAtMost);
    QFETCH(QByteArray, message);
    // "SIM" is not looked up; only an outside tool such as prlimit or bash has to be installed.
    if (command.first() != "SIM" && QStandardPaths::findExecutable(command.first()).isEmpty())
        QSKIP(qPrintable(command.first() + " is not installed"));
    if (output == "/dev/full" && !FullDeviceHere()) QSKIP("this machine has no /dev/full device");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = output.isEmpty() ? dir.filePath(QStringLiteral("trace.csv")) : output;
    const Run r = RunCommand(command, "5000 5000 10 10 10\n",
                             [&](QProcess& p) { p.setStandardOutputFile(file); });
    // Exit code 1 means the output failed, as the usage text states, unlike 2 for a bad strategy.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, message);  // one line, and no grade after it
    if (output.isEmpty()) QVERIFY(QFileInfo(file).size() <= writtenAtMost);
}

void tst_Sim::summaryWriteFailure() {
    if (!FullDeviceHere()) QSKIP("this machine has no /dev/full device");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("trace.csv"));
    QProcess p;
    p.setStandardOutputFile(file);
    // Standard error goes to /dev/full, so only the summary written there fails, after the trace
    // went to its file.
    p.setStandardErrorFile(QStringLiteral("/dev/full"));
    p.start(Sim, QStringList{});
    QVERIFY(p.waitForStarted());
    p.write("5000 5000 10 10 10\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QFile trace(file);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QCOMPARE(Rows(trace.readAll()).size(), 60);  // the trace itself is whole
}

void tst_Sim::help() {
    const Run r = RunSim({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("usage: tarnova-sim"));
    QVERIFY(r.out.contains("PumpOut PumpIn AerationZone2 AerationZone3 CycleLength"));
    QVERIFY(r.out.contains("at most 4096 bytes"));
    QVERIFY(r.out.contains("1 when the output could not be written"));
}

// Each row's input must give exactly the trace and standard error of the plain form.
void tst_Sim::sameTrace_data() {
    QTest::addColumn<QByteArray>("strategy");
    QTest::addColumn<QByteArray>("plain");  // the same decisions written plainly
    const QByteArray largest = "5000 5000 10 10 10";
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + largest + "\n" << largest + "\n";
    QTest::newRow("byte-order mark before a comment and CR LF")
        << QByteArray("\xef\xbb\xbf# plan\r\n2000 3000 4 2 10\r\n") << QByteArray("2000 3000 4 2 10\n");
    // Exactly 4096 bytes is still accepted, and so is the same line before CR LF, after a
    // byte-order mark, or without a line end.
    QTest::newRow("line of 4096 bytes") << Padded(largest, 4096) + "\n" << largest + "\n";
    QTest::newRow("line of 4096 bytes before CR LF")
        << Padded(largest, 4096) + "\r\n" << largest + "\n";
    QTest::newRow("line of 4096 bytes after a byte-order mark, without a line end")
        << "\xef\xbb\xbf" + Padded(largest, 4096) << largest + "\n";
    QTest::newRow("comment of 4096 bytes")
        << "#" + Repeated('c', 4095) + "\n" + largest + "\n" << largest + "\n";
    // 60 zeros come before 5000, and "+" signs are accepted. The 46-digit number is 10, so leading
    // zeros neither overflow nor count as a range error.
    QTest::newRow("signs and leading zeros")
        << Repeated('0', 60) + "5000 +5000 +0010 010 0000000000000000000000000000000000000000000010\n"
        << largest + "\n";
}

void tst_Sim::sameTrace() {
    QFETCH(QByteArray, strategy);
    QFETCH(QByteArray, plain);
    const Run r = RunSim({}, strategy);
    const Run expected = RunSim({}, plain);
    QCOMPARE(expected.exitCode, 0);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(expected.out.startsWith(Header));
    QCOMPARE(r.out, expected.out);
    QCOMPARE(r.err, expected.err);
}

void tst_Sim::allZeroTrace_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty standard input") << QStringList{} << QByteArray();
    // "-" names standard input, and explicit default decisions give the same trace as no input.
    QTest::newRow("explicit defaults from '-'") << QStringList{"-"} << QByteArray("# defaults\r\n0 0 0 0 3\r\n");
}

void tst_Sim::allZeroTrace() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    const Run r = RunSim(args, input);
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(Header + '\n'));
    const QList<QList<QByteArray>> rows = Rows(r.out);
    // The game with the default decisions ends on day 46.
    QCOMPARE(rows.size(), 46);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].size(), 16);
        QCOMPARE(rows[i][0].toInt(), i + 1);
        // i counts from 0, so day i + 1 is in decade i / 10: days 1 to 10 are decade 0.
        QCOMPARE(rows[i][1].toInt(), int(i) / 10);
        // Cycles of 3 days: every third day ends a cycle, until the game ends.
        const QByteArray events = i == 45 ? "gameover" : (i % 3 == 2 ? "endcycle" : "");
        QCOMPARE(rows[i][15], events);
    }
    // Day 1 to three significant digits; money after day 8 and day 11.
    const QList<double> day1{1.80, 56.5, 358, 4.53, 39.9, 281, 7.61, 23.0, 185};
    for (int k = 0; k < 9; ++k) {
        const double v = rows[0][5 + k].toDouble();
        QVERIFY2(qAbs(v - day1[k]) <= 0.006 * qAbs(day1[k]), rows[0][5 + k].constData());
    }
    // rows[7] is day 8 and rows[10] is day 11. Fields 2 and 3 are grn and kop.
    QCOMPARE(rows[7][2] + ' ' + rows[7][3], QByteArray("297 50"));
    QCOMPARE(rows[10][2] + ' ' + rows[10][3], QByteArray("295 0"));
    // The last row is the finished game: 16 points and 285 grn on 16 July.
    const QList<QByteArray>& last = rows.last();
    QCOMPARE(last[0], QByteArray("46"));
    QCOMPARE(last[2] + ' ' + last[3], QByteArray("285 0"));
    QCOMPARE(last[14], QByteArray("16"));
    QVERIFY2(r.err.contains("grade 2") && r.err.contains("16"), r.err.constData());
    // Each real reads back to its float and has no more significant digits than it needs.
    for (const auto& row : rows)
        for (int k = 4; k < 14; ++k) {
            bool ok = false;
            const float f = row[k].toFloat(&ok);
            QVERIFY(ok);
            // Finds the fewest significant digits that still read back to the same float, so the
            // printed text must not be longer than the shortest text that round-trips.
            int needed = 1;
            while (QByteArray::number(double(f), 'g', needed).toFloat() != f) ++needed;
            QVERIFY2(SignificantDigits(row[k]) <= needed, row[k].constData());
        }
}

void tst_Sim::largestDecisionsTrace() {
    const Run r = RunSim({}, "5000 5000 10 10 10\n");
    QCOMPARE(r.exitCode, 0);
    const QList<QList<QByteArray>> rows = Rows(r.out);
    // With the largest decisions the game lasts all 60 days.
    QCOMPARE(rows.size(), 60);
    QCOMPARE(rows[0][2] + ' ' + rows[0][3], QByteArray("290 0"));
    // By day 32 the money is at -5 grn, and the next row, day 33, carries the nomoney event.
    QCOMPARE(rows[31][2] + ' ' + rows[31][3], QByteArray("-5 0"));
    QCOMPARE(rows[32][15], QByteArray("nomoney"));
    // Rows for days 34 to 59 carry no event.
    for (qsizetype i = 33; i < 59; ++i) QCOMPARE(rows[i][15], QByteArray());
    QCOMPARE(rows[59][0], QByteArray("60"));
    // Day 60 is row 59, and 59 / 10 is decade 5.
    QCOMPARE(rows[59][1], QByteArray("5"));
    QCOMPARE(rows[59][14], QByteArray("12"));
    QCOMPARE(rows[59][15], QByteArray("gameover"));
    QVERIFY2(r.err.contains("grade 3, penalty points 12"), r.err.constData());
}

QTEST_GUILESS_MAIN(tst_Sim)
#include "tst_sim.moc"
