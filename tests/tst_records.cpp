// The record of a game as a file: its text, its name, its header lines read back, and the careful
// creation that never replaces anything and leaves nothing behind when it fails.

#include <QtTest>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "io/RecordFile.h"
#include "io/SafeFile.h"

namespace {

// A fixed moment: 12 December 2026, 06:31:40 UTC.
constexpr std::time_t Moment = 1797057100;

// Runs `f` in a child process, as `nobody` when this is root, and returns what it returned (or
// -1 when it could not run there).
int AsAnotherUser(const std::function<int()>& f) {
    // The child gets its own copy of the test's memory, so references captured by f stay valid
    // there. Its answer comes back only through the exit status, which keeps the low 8 bits, so f
    // must return small codes.
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The group is dropped before the user, because after setuid gives up root a later setgid
        // would be refused. Exit code 99 marks a failed switch, and callers check for it before
        // reading any other code.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(99);
        }
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1. Otherwise the exit code comes back unchanged, so f
    // returning 1 gives 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lists every name in the folder, hidden and system ones too, sorted by name and without "." and
// "..". Tests compare two such lists, taken before and after, to show that no temporary file
// stayed behind.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace

class tst_Records : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void text();
    void fileName_data();
    void fileName();
    void headerLine_data();
    void headerLine();
    void localTime_data();
    void localTime();
    void createNewFile_data();
    void createNewFile();
    void readOnlyFolder();
    void sizeLimit();
    void makeFolder_data();
    void makeFolder();
    void linksInASharedFolder_data();
    void linksInASharedFolder();
    void signalRemovesTemporaryFile();
};

// Runs once before every test. tzset makes the C library's local-time functions pick up the
// changed TZ, so the +02:00 offsets expected below hold on any machine.
void tst_Records::initTestCase() {
    qputenv("TZ", "EET-2");  // two hours east of UTC, whatever the time zone data
    ::tzset();
}

void tst_Records::text() {
    // The game starts 1589 seconds (26 min 29 s) before it finishes. So the finish at 08:31:40
    // local time gives the expected start line of 08:05:11.
    const io::RecordInfo info{"ivanov", "Иван Иванов", "class-pc-12", Moment - 1589, Moment};
    tarnova::GameResult r;
    r.grade = 3;
    r.penaltyPoints = 12;
    r.moneyGrn = 0;
    r.moneyKop = 0;
    r.lastDay = 60;
    r.noMoneyDay = 33;
    // Each Decisions is written in the column order the header line names (PumpOut, PumpIn,
    // AerationZone2, AerationZone3, CycleLength), one line per cycle.
    const std::vector<tarnova::Decisions> cycles{{5000, 5000, 10, 10, 10}, {0, 120, 3, 0, 7}};
    // Day numbers are followed by their date. Day 33 is 3 July and day 60 is 30 July, which is 27
    // days later.
    QCOMPARE(QString::fromStdString(io::RecordText(info, r, cycles)),
             QStringLiteral("# record: tarnova 1\n"
                            "# player: ivanov\n"
                            "# name: Иван Иванов\n"
                            "# computer: class-pc-12\n"
                            "# started: 2026-12-12T08:05:11+02:00\n"
                            "# finished: 2026-12-12T08:31:40+02:00\n"
                            "# grade: 3\n"
                            "# penalty: 12\n"
                            "# money: 0 грн 0 коп\n"
                            "# last_day: 60 (30 июля)\n"
                            "# nomoney_day: 33 (3 июля)\n"
                            "# PumpOut PumpIn AerationZone2 AerationZone3 CycleLength\n"
                            "5000 5000 10 10 10\n"
                            "0 120 3 0 7\n"));
    // A name unknown to the system is "-"; a control character from it never starts a new line.
    const io::RecordInfo odd{"x", "", "pc\nrecord: forged", Moment, Moment};
    // The empty name becomes "-". The line feed inside the computer field becomes a blank, so the
    // injected text stays on the computer line and never forms a header line of its own.
    const std::string t = io::RecordText(odd, r, cycles);
    QVERIFY(t.find("# name: -\n") != std::string::npos);
    QVERIFY(t.find("# computer: pc record: forged\n") != std::string::npos);
}

void tst_Records::fileName_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("name");
    // The name is the local finish time, then login, then computer, each part joined by "_".
    QTest::newRow("plain") << "ivanov" << "class-pc-12" << "2026-12-12_08-31-40_ivanov_class-pc-12.txt";
    QTest::newRow("a path in the name")
        << "../../etc" << "a/b" << "2026-12-12_08-31-40__.._.._etc_a_b.txt";
    QTest::newRow("hidden and empty") << ".x" << "" << "2026-12-12_08-31-40__.x__.txt";
    // "иван" is 8 UTF-8 bytes, and each one becomes "_". With the two separators that gives 10
    // underscores in a row, and the blank in "pc 1" becomes "_" as well.
    QTest::newRow("Cyrillic and blanks") << "иван" << "pc 1" << "2026-12-12_08-31-40__________pc_1.txt";
}

void tst_Records::fileName() {
    QFETCH(QString, login);
    QFETCH(QString, computer);
    QFETCH(QString, name);
    // The start time is 0 because only the finish moment enters the name.
    const io::RecordInfo info{login.toStdString(), "", computer.toStdString(), 0, Moment};
    QCOMPARE(QString::fromStdString(io::RecordFileName(info)), name);
}

void tst_Records::headerLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("key and value") << "# player: ivanov" << true << "player" << "ivanov";
    // The blanks around the value and the trailing carriage return are all stripped.
    QTest::newRow("blanks around the value") << "# money:   162 грн 0 коп \r" << true << "money"
                                             << "162 грн 0 коп";
    QTest::newRow("empty value") << "# name:" << true << "name" << "";
    // These false rows are lines a reader must treat as plain comments or data: a key not written
    // the way the record writes keys, no blank after "#", no colon, or no "#" at all.
    QTest::newRow("a comment in words") << "# Anna: pump hard" << false << "" << "";
    QTest::newRow("no blank after #") << "#player: x" << false << "" << "";
    QTest::newRow("no colon") << "# PumpOut PumpIn" << false << "" << "";
    QTest::newRow("decisions") << "0 0 0 0 3" << false << "" << "";
}

void tst_Records::headerLine() {
    QFETCH(QString, line);
    QFETCH(bool, ok);
    QFETCH(QString, key);
    QFETCH(QString, value);
    std::string k, v;
    // The UTF-8 bytes are kept in a named array so that the string_view below points at memory
    // that lives through the call.
    const QByteArray bytes = line.toUtf8();
    QCOMPARE(io::ParseHeaderLine(std::string_view(bytes.constData(), std::size_t(bytes.size())), k, v), ok);
    // k and v are checked only on success. What a rejected line leaves in them is not part of the
    // rule.
    if (!ok) return;
    QCOMPARE(QString::fromStdString(k), key);
    QCOMPARE(QString::fromStdString(v), value);
}

void tst_Records::localTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("fields");  // "y m d h min s offset" when read
    // What the record writes reads back to the same moment.
    QTest::newRow("as written") << QString::fromStdString(io::LocalTimeText(Moment)) << true
                                << "2026 12 12 8 31 40 120";
    // A negative offset reads as negative minutes: -05:30 gives -330.
    QTest::newRow("west of UTC") << "2026-06-01T23:59:59-05:30" << true << "2026 6 1 23 59 59 -330";
    QTest::newRow("UTC as Z") << "2026-12-12T06:31:40Z" << true << "2026 12 12 6 31 40 0";
    QTest::newRow("no offset") << "2026-12-12T06:31:40" << true << "2026 12 12 6 31 40 0";
    QTest::newRow("29 February of a leap year") << "2028-02-29T00:00:00+00:00" << true << "2028 2 29 0 0 0 0";
    // Day ranges depend on the month and on leap years, so 29 February is accepted only in 2028.
    QTest::newRow("29 February of another year") << "2026-02-29T00:00:00+00:00" << false << "";
    QTest::newRow("31 June") << "2026-06-31T10:00:00+03:00" << false << "";
    QTest::newRow("hour 24") << "2026-06-30T24:00:00+03:00" << false << "";
    QTest::newRow("short fields") << "2026-6-3T10:00:00+03:00" << false << "";
    // +14:00 (840 minutes) is accepted and +14:30 is not, so the upper bound is exactly 14 hours.
    QTest::newRow("the farthest offset") << "2026-06-03T10:00:00+14:00" << true << "2026 6 3 10 0 0 840";
    QTest::newRow("an offset beyond any zone") << "2026-06-03T10:00:00+14:30" << false << "";
    QTest::newRow("offset without colon") << "2026-06-03T10:00:00+0300" << false << "";
    QTest::newRow("something after") << "2026-06-03T10:00:00+03:00x" << false << "";
    QTest::newRow("none") << "-" << false << "";
    // The first character is a fullwidth digit. It reaches the parser as several UTF-8 bytes, none
    // of them an ASCII digit.
    QTest::newRow("digits of another script") << "２026-06-03T10:00:00" << false << "";
}

void tst_Records::localTime() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, fields);
    io::LocalTime t;
    QCOMPARE(io::ParseLocalTimeText(text.toStdString(), t), ok);
    if (!ok) return;
    // The fields are joined with blanks in the order of the data column, so a mismatch shows which
    // field differs.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(t.year).arg(t.month).arg(t.day).arg(t.hour).arg(t.minute).arg(t.second).arg(t.offsetMinutes),
             fields);
}

void tst_Records::createNewFile_data() {
    QTest::addColumn<QString>("before");  // what stands at the name first
    QTest::addColumn<int>("error");       // 0: created
    QTest::newRow("nothing") << "" << 0;
    // Every case that is already there fails with EEXIST. A dangling link counts too, so the write
    // never creates the link's target.
    QTest::newRow("an earlier record") << "file" << int(EEXIST);
    QTest::newRow("a dangling link") << "dangling" << int(EEXIST);
    QTest::newRow("a link to another file") << "link" << int(EEXIST);
    QTest::newRow("a folder") << "folder" << int(EEXIST);
}

void tst_Records::createNewFile() {
    QFETCH(QString, before);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    const QString other = dir.filePath("other");
    if (before == "file" || before == "link") {
        QFile f(before == "file" ? path : other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    if (before == "link") QVERIFY(QFile::link(other, path));
    if (before == "dangling") QVERIFY(QFile::link(dir.filePath("nowhere"), path));
    if (before == "folder") QVERIFY(QDir(dir.path()).mkdir("r.txt"));
    // The listing before the call is the reference for the failing cases: any extra name
    // afterwards would be a leftover temporary file.
    const QStringList entriesBefore = Entries(dir.path());
    // errno is cleared so that a stale value left by an earlier call cannot satisfy the check
    // below.
    errno = 0;
    const bool made = io::CreateNewFile(path.toStdString(), "new record\n");
    QCOMPARE(made, error == 0);
    if (made) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new record\n"));
        // Only r.txt is left, so the temporary file used on the way was removed or renamed into
        // place.
        QCOMPARE(Entries(dir.path()), QStringList{"r.txt"});
        return;
    }
    QCOMPARE(errno, error);
    QCOMPARE(Entries(dir.path()), entriesBefore);  // no temporary file left
    // The earlier content stays intact, both at the name itself and at the file a link points to.
    if (before == "file" || before == "link") {
        QFile f(before == "file" ? path : other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
    }
}

void tst_Records::readOnlyFolder() {
    QTemporaryDir dir;
    const QByteArray native = QFile::encodeName(dir.path());
    const std::string folder = dir.path().toStdString();
    // Returns 0 when the file was created, 1 when creation was refused with EACCES, and 2 on any
    // other failure. AsAnotherUser adds 99 for a failed user switch and -1 for a child that did
    // not exit normally.
    const auto create = [&](const char* name) {
        return AsAnotherUser([&] {
            if (io::CreateNewFile(folder + "/" + name, "x")) return 0;
            return errno == EACCES ? 1 : 2;
        });
    };
    // The same user writes into the folder while it is writable, and not once it is not.
    QVERIFY(::chmod(native.constData(), 0777) == 0);
    // The child runs as another user because root ignores folder permissions, and so it would hide
    // the refusal that mode 0555 should cause.
    const int writable = create("a.txt");
    QVERIFY(::chmod(native.constData(), 0555) == 0);
    const int readOnly = create("b.txt");
    ::chmod(native.constData(), 0755);
    // This is checked before the codes, so a failed user switch is reported as such and not as a
    // wrong code.
    QVERIFY2(writable != 99 && readOnly != 99, "could not become nobody");
    QCOMPARE(writable, 0);
    QCOMPARE(readOnly, 1);
    // Only a.txt exists: the refused attempt left no file of its own.
    QCOMPARE(Entries(dir.path()), QStringList{"a.txt"});
}

void tst_Records::sizeLimit() {
    QTemporaryDir dir;
    // Mode 0777 lets the unprivileged child create a file in a folder the test owns.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const std::string folder = dir.path().toStdString();
    const int result = AsAnotherUser([&] {
        // By default, writing past RLIMIT_FSIZE sends SIGXFSZ, which kills the process. Ignoring
        // it makes the write fail with EFBIG instead, which is what the check below expects.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft and hard limits are both 4 bytes, so the 20-byte text cannot fit.
        const rlimit limit{4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        if (io::CreateNewFile(folder + "/r.txt", "more than four bytes")) return 0;
        return errno == EFBIG ? 1 : 2;
    });
    QCOMPARE(result, 1);
    // The listing is empty: the partly written file was removed after the failure.
    QCOMPARE(Entries(dir.path()), QStringList());
}

void tst_Records::makeFolder_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("error");
    QTest::newRow("missing") << "" << 0;
    QTest::newRow("there already") << "folder" << 0;
    // A link to a folder counts as the folder being there, since isDir below follows the link.
    QTest::newRow("a link to a folder") << "link" << 0;
    // A file at the name gives ENOTDIR. A dangling link gives ENOENT, because its target's parent
    // does not exist.
    QTest::newRow("a file") << "file" << int(ENOTDIR);
    QTest::newRow("a dangling link") << "dangling" << int(ENOENT);
}

void tst_Records::makeFolder() {
    QFETCH(QString, before);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("games");
    if (before == "folder") QVERIFY(QDir(dir.path()).mkdir("games"));
    if (before == "link") {
        QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
        QVERIFY(QFile::link(dir.filePath("elsewhere"), path));
    }
    if (before == "file") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (before == "dangling") QVERIFY(QFile::link(dir.filePath("nowhere"), path));
    errno = 0;
    QCOMPARE(io::MakeFolder(path.toStdString()), error == 0);
    if (error == 0)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(errno, error);
}

void tst_Records::linksInASharedFolder_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderIsNobodys");
    QTest::addColumn<bool>("linkIsNobodys");
    QTest::addColumn<bool>("followed");
    // Only the first row is refused: a sticky, world-writable folder whose link belongs to neither
    // the caller (root) nor the folder's owner. Each other row breaks one of these conditions.
    QTest::newRow("sticky shared folder, another user's link") << 01777 << false << true << false;
    QTest::newRow("sticky shared folder, my own link") << 01777 << false << false << true;
    QTest::newRow("sticky shared folder, the folder owner's link") << 01777 << true << true << true;
    QTest::newRow("shared folder, not sticky") << 0777 << false << true << true;
    QTest::newRow("sticky folder, not shared") << 01755 << false << true << true;
}

void tst_Records::linksInASharedFolder() {
    // The kernel's rule for links in sticky, world-writable folders, kept by the writes whatever
    // the machine's setting: a link planted there by another user is never written through.
    QFETCH(int, folderMode);
    QFETCH(bool, folderIsNobodys);
    QFETCH(bool, linkIsNobodys);
    QFETCH(bool, followed);
    if (::geteuid() != 0) QSKIP("making a link that belongs to another user needs root");
    const passwd* nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    QTemporaryDir dir;
    const QByteArray shared = QFile::encodeName(dir.filePath("shared"));
    // The folder is created with mode 0700 and then set with chmod, because the umask would mask
    // the mode given to mkdir, while chmod sets the exact bits, sticky bit included.
    QVERIFY(::mkdir(shared.constData(), 0700) == 0);
    QVERIFY(::chmod(shared.constData(), mode_t(folderMode)) == 0);
    if (folderIsNobodys) QVERIFY(::chown(shared.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
    const QString victim = dir.filePath("victim");
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the teacher's own file");
    }
    const QByteArray link = shared + "/chart.png";
    QVERIFY(::symlink(QFile::encodeName(victim).constData(), link.constData()) == 0);
    // lchown changes the owner of the link itself and leaves the file it points to unchanged.
    if (linkIsNobodys) QVERIFY(::lchown(link.constData(), nobody->pw_uid, nobody->pw_gid) == 0);

    // ForeignLink answers the same question the write applies, so it is true exactly in the rows
    // where the link is not followed.
    QCOMPARE(io::ForeignLink(link.toStdString()), !followed);
    errno = 0;
    QCOMPARE(io::ReplaceFile(link.constData(), "a chart"), followed);
    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), followed ? QByteArray("a chart") : QByteArray("the teacher's own file"));
    if (!followed) {
        QCOMPARE(errno, EACCES);
        QCOMPARE(Entries(QFile::decodeName(shared)), QStringList{"chart.png"});  // nothing left
        // Nor is a folder made or entered through such a link.
        const QByteArray games = shared + "/games";
        // The folder at the end of this link exists, but because the link belongs to another user,
        // MakeFolder must fail with EACCES. In makeFolder, a link to a folder succeeds.
        QVERIFY(::symlink(QFile::encodeName(dir.path()).constData(), games.constData()) == 0);
        QVERIFY(::lchown(games.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        errno = 0;
        QVERIFY(!io::MakeFolder(games.toStdString()));
        QCOMPARE(errno, EACCES);
    }
}

void tst_Records::signalRemovesTemporaryFile() {
    // A signal that ends the program in the middle of a write takes the temporary file with it.
    QTemporaryDir dir;
    const std::string target = dir.filePath("chart.png").toStdString();
    // The fork keeps the deadly signal out of the test process itself.
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        // The handlers are installed before the write starts, so a signal during the write finds
        // them in place.
        io::RemoveTemporaryFilesOnSignals();
        // 256 << 20 is 268435456 bytes. A write that large gives the parent time to see the
        // temporary file before it is renamed.
        const std::string big(std::size_t(256) << 20, 'x');  // long enough to be caught writing
        io::ReplaceFile(target.c_str(), big);
        ::_exit(0);
    }
    // As soon as the temporary file is there, the signal.
    bool seen = false;
    // The parent polls for up to 20000 × 500 µs, which is 10 seconds, and stops at the first name
    // that appears.
    for (int i = 0; i < 20000 && !seen; ++i) {
        seen = !Entries(dir.path()).isEmpty();
        if (!seen) ::usleep(500);
    }
    ::kill(pid, SIGTERM);
    // The child is reaped only after the signal, so the listing below is taken after its handler
    // has run.
    int status = 0;
    ::waitpid(pid, &status, 0);
    QVERIFY(seen);
    // If the child exited normally, the write had already finished, so an empty folder at the end
    // would prove nothing.
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM,
             "the write ended before the signal came; the test proves nothing");
    QCOMPARE(Entries(dir.path()), QStringList());
}

QTEST_APPLESS_MAIN(tst_Records)
#include "tst_records.moc"
