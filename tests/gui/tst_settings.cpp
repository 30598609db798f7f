// Tests of the settings file "tarnova.ini" and the setup dialog.

#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>

#include "tests/gui/GuiTest.h"
#include "app/Forms.h"
#include "app/Settings.h"

using guitest::OnNextModal;
using guitest::PlaceObstacle;

namespace {

using guitest::ReadBox;
using guitest::SeenBox;

using guitest::Obstacle;

using guitest::FileSizeLimit;

// How a write of the settings is made to fail.
enum class Failure { Folder, FullDevice, SizeLimit };

void AddFailureRows() {
    QTest::addColumn<int>("failure");
    QTest::newRow("a folder in the file's place") << int(Failure::Folder);
    QTest::newRow("a full disk behind the file") << int(Failure::FullDevice);
    QTest::newRow("a file size limit of one byte") << int(Failure::SizeLimit);
}

// Sets up `failure` for the settings file of `folder`; the limit, if any, lives in `limit`.
bool Arrange(const guitest::WorkFolder& folder, Failure failure, std::unique_ptr<FileSizeLimit>& limit) {
    if (failure == Failure::Folder) return PlaceObstacle(folder, "tarnova.ini", Obstacle::Folder);
    if (failure == Failure::FullDevice) return PlaceObstacle(folder, "tarnova.ini", Obstacle::FullDevice);
    limit = std::make_unique<FileSizeLimit>(1);
    return limit->ok;
}


}  // namespace

class tst_Settings : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void reader_data();
    void reader();
    void startUp_data();
    void startUp();
    void saveAtClose_data();
    void saveAtClose();
    void readerRefusesOtherKinds_data();
    void readerRefusesOtherKinds();
    void writesLeaveOtherKindsAlone_data();
    void writesLeaveOtherKindsAlone();
    void writesFollowLinks_data();
    void writesFollowLinks();
    void writesKeepPermissions();
    void sizeLimitKeepsTheOldFile_data();
    void sizeLimitKeepsTheOldFile();
    void anotherUserCannotWrite_data();
    void anotherUserCannotWrite();
    void closeWithoutSaving_data();
    void closeWithoutSaving();
    void setupDialog_data();
    void setupDialog();
    void setupCancel_data();
    void setupCancel();
    void setupCannotWrite_data();
    void setupCannotWrite();
    void focusIsVisible_data();
    void focusIsVisible();
};

void tst_Settings::cleanup() {
    QVERIFY2(guitest::CloseForms(), "a window was left open");
}

void tst_Settings::reader_data() {
    // A null QByteArray() means no file is created, while QByteArray("") creates a file with no
    // bytes; the "missing" and "empty" rows rely on that difference.
    QTest::addColumn<QByteArray>("content");  // null: no file
    QTest::addColumn<bool>("opened");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("tick");
    QTest::addColumn<bool>("report");
    // With no file the reader returns false but still sets zoom 0, tick 6 and report on, so these
    // three values are the defaults every failing row expects.
    QTest::newRow("missing") << QByteArray() << false << 0 << 6 << true;
    QTest::newRow("empty") << QByteArray("") << true << 0 << 6 << true;
    QTest::newRow("defaults") << QByteArray("I61") << true << 0 << 6 << true;
    // The three bytes map as the rows show: I, J, K and L give zoom 0 to 3; the second byte is the
    // tick (here c gives 12); a third byte of 0 turns the report off.
    QTest::newRow("Kc0") << QByteArray("Kc0") << true << 2 << 12 << false;
    QTest::newRow("L") << QByteArray("L") << true << 3 << 6 << true;
    // M and H lie one step beyond each end of I..L, so the whole record falls back to the
    // defaults, including the valid bytes after the zoom byte.
    QTest::newRow("M beyond the last level") << QByteArray("M61") << true << 0 << 6 << true;
    QTest::newRow("H below the first level") << QByteArray("H61") << true << 0 << 6 << true;
    // A tick digit of 0 is refused and tick stays 6, but the report byte after it is still read,
    // so report is on.
    QTest::newRow("digit 0") << QByteArray("J01") << true << 1 << 6 << true;
    // The d is taken as the tick digit but refused, leaving tick at 6; the 0 after it then turns
    // the report off.
    QTest::newRow("digit d") << QByteArray("Jd0") << true << 1 << 6 << false;
    // Unlike d, the z is not taken as a tick digit, so it becomes the report byte and reads as on.
    QTest::newRow("z is read as the report byte") << QByteArray("Jz0") << true << 1 << 6 << true;
    QTest::newRow("upper-case C") << QByteArray("IC1") << true << 0 << 12 << true;
    // Blanks and a newline before the digit are skipped, so 3 becomes the tick and the 0 turns the
    // report off.
    QTest::newRow("white space before the digit") << QByteArray("I \n30") << true << 0 << 3 << false;
    QTest::newRow("a sign is left for the report byte") << QByteArray("I-0") << true << 0 << 6 << true;
    QTest::newRow("plus sign too") << QByteArray("I+0") << true << 0 << 6 << true;
    // A file that ends before the report byte keeps the default, report on.
    QTest::newRow("two bytes") << QByteArray("Kb") << true << 2 << 11 << true;
    // Bytes after the third one are ignored.
    QTest::newRow("longer file") << QByteArray("J90junk") << true << 1 << 9 << false;
}

void tst_Settings::reader() {
    QFETCH(QByteArray, content);
    QFETCH(bool, opened);
    QFETCH(int, zoom);
    QFETCH(int, tick);
    QFETCH(bool, report);
    guitest::WorkFolder folder(content, false);
    // The start values differ from all three defaults (0, 6, on), so each comparison proves that
    // the reader wrote the field.
    Settings s{3, 1, false};
    QCOMPARE(ReadSettingsFile("tarnova.ini", s), opened);
    QCOMPARE(s.ZoomLevel, zoom);
    QCOMPARE(s.TickSetting, tick);
    QCOMPARE(s.ShowReport, report);
}

void tst_Settings::startUp_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("message");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("report");
    QTest::newRow("missing file") << QByteArray() << true << QSize(441, 265) << 1500 << true;
    QTest::newRow("Kc0") << QByteArray("Kc0") << false << QSize(541, 397) << 3000 << false;
    QTest::newRow("J") << QByteArray("J") << false << QSize(491, 331) << 1500 << true;
    QTest::newRow("L11") << QByteArray("L11") << false << QSize(591, 463) << 250 << true;
    QTest::newRow("a folder in its place") << QByteArray("folder") << true << QSize(441, 265) << 1500
                                           << true;
    QTest::newRow("a named pipe in its place") << QByteArray("fifo") << true << QSize(441, 265) << 1500
                                               << true;
    QTest::newRow("a link to /dev/zero") << QByteArray("zero") << true << QSize(441, 265) << 1500 << true;
}

void tst_Settings::startUp() {
    QFETCH(QByteArray, content);
    QFETCH(bool, message);
    QFETCH(QSize, client);
    QFETCH(int, interval);
    QFETCH(bool, report);
    // Three keywords in the content column stand for obstacles; any other content is the body of a
    // real file.
    const QMap<QByteArray, Obstacle> obstacles{
        {"folder", Obstacle::Folder}, {"fifo", Obstacle::Fifo}, {"zero", Obstacle::ZeroDevice}};
    // For obstacle rows the folder starts without a file, so the obstacle can take the file's
    // place.
    guitest::WorkFolder folder(obstacles.contains(content) ? QByteArray() : content);
    if (obstacles.contains(content)) PLACE_OBSTACLE(folder, "tarnova.ini", obstacles[content]);

    SeenBox seen;
    bool mainVisibleAtBox = true;
    // The hook runs when the next modal window opens. It notes whether the main window was already
    // visible, reads the message's label and caption, and presses Return so that CreateForms can
    // go on; *box tells whether it ran.
    auto box = OnNextModal([&](QWidget* w) {
        mainVisibleAtBox = frmMain && frmMain->isVisible();
        seen.text = w->findChild<QLabel*>("text")->text();
        seen.caption = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Return);
    });
    CreateForms();
    QCOMPARE(*box, message);
    if (message) {
        QCOMPARE(seen.text, QStringLiteral("Ошибка при открытии файла \"tarnova.ini\".  Установки "
                                           "программы будут установлены по умолчанию."));
        QCOMPARE(seen.caption, QStringLiteral("Ошибка"));
        QVERIFY2(!mainVisibleAtBox, "the message comes before the main window shows");
    }
    // The client area grows by 50 pixels in width and 66 in height per zoom level from 441x265;
    // for example, level 2 gives 541x397.
    QCOMPARE(frmMain->Client()->size(), client);
    // The timer interval is the tick times 250 ms: tick 6 gives 1500, tick 12 gives 3000 and tick
    // 1 gives 250.
    QCOMPARE(frmMain->tmrDays->interval(), interval);
    QCOMPARE(frmMain->ShowReport_, report);
    // The level is recovered from the expected width, e.g. (541 - 441) / 50 = 2.
    const int level = (client.width() - 441) / 50;
    QCOMPARE(frmMain->ZoomLevel, level);
    // Zoom-in is disabled at the top level 3 and zoom-out at level 0, on both the toolbar button
    // and the menu item.
    QCOMPARE(frmMain->btnZoomIn->isEnabled(), level < 3);
    QCOMPARE(frmMain->miZoomIn->isEnabled(), level < 3);
    QCOMPARE(frmMain->btnZoomOut->isEnabled(), level > 0);
    QCOMPARE(frmMain->miZoomOut->isEnabled(), level > 0);
    // The report button moves 50 pixels right per level, starting from x = 296 at level 0.
    QCOMPARE(frmMain->btnOtchet->x(), 296 + 50 * level);
    // The game started all the same.
    QCOMPARE(frmMain->Game.DayNo, 1);
    QCOMPARE(frmMain->lblDate->text(), QStringLiteral("1"));
}

void tst_Settings::saveAtClose_data() {
    QTest::addColumn<QByteArray>("content");  // null: no file
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QByteArray>("written");
    // With no file the full record is written: zoom byte J for zoom 1, then tick 6 and report byte
    // 1.
    QTest::newRow("created with the whole record") << QByteArray() << 1 << QByteArray("J61");
    // An existing file gets only its first byte replaced; the tick and report bytes stay as they
    // were, although the passed settings differ.
    QTest::newRow("only the zoom byte changes") << QByteArray("Kc0") << 0 << QByteArray("Ic0");
    // An empty file receives only the zoom byte, not a full record.
    QTest::newRow("an empty file gets the zoom byte") << QByteArray("") << 0 << QByteArray("I");
    QTest::newRow("a longer file is not shortened") << QByteArray("Kc0xyz") << 3
                                                    << QByteArray("Lc0xyz");
}

void tst_Settings::saveAtClose() {
    QFETCH(QByteArray, content);
    QFETCH(int, zoom);
    QFETCH(QByteArray, written);
    guitest::WorkFolder folder(content, false);
    QVERIFY(SaveZoomAtClose("tarnova.ini", {zoom, 6, true}));
    QCOMPARE(folder.Read("tarnova.ini"), written);
}

// The rows come from AddObstacleRows and hold the obstacle kind as an int in the column
// "obstacle".
void tst_Settings::readerRefusesOtherKinds_data() { guitest::AddObstacleRows(); }

void tst_Settings::readerRefusesOtherKinds() {
    // Anything but a regular file cannot be opened; nothing waits for a writer or reads forever.
    QFETCH(int, obstacle);
    guitest::WorkFolder folder(QByteArray(), false);
    PLACE_OBSTACLE(folder, "tarnova.ini", Obstacle(obstacle));
    // The reader must still reset every field to the defaults when it refuses the file.
    Settings s{3, 1, false};
    QVERIFY(!ReadSettingsFile("tarnova.ini", s));
    QCOMPARE(s.ZoomLevel, 0);
    QCOMPARE(s.TickSetting, 6);
    QCOMPARE(s.ShowReport, true);
}

void tst_Settings::writesLeaveOtherKindsAlone_data() { guitest::AddObstacleRows(); }

void tst_Settings::writesLeaveOtherKindsAlone() {
    // Neither writer replaces what stands in the file's place, nor writes through it into a
    // device, nor leaves a temporary file behind.
    QFETCH(int, obstacle);
    guitest::WorkFolder folder(QByteArray(), false);
    PLACE_OBSTACLE(folder, "tarnova.ini", Obstacle(obstacle));
    // The description of what stands at the path and the folder listing are taken beforehand;
    // equal values afterwards show nothing was replaced or added.
    const QString before = guitest::Describe(folder.file("tarnova.ini"));
    const QStringList entries = guitest::FolderEntries(folder.path());
    // Both writers are tried one after the other, and each must report failure.
    QVERIFY(!SaveZoomAtClose("tarnova.ini", {1, 6, true}));
    QVERIFY(!WriteSettingsFile("tarnova.ini", {1, 6, true}));
    QCOMPARE(guitest::Describe(folder.file("tarnova.ini")), before);
    QCOMPARE(guitest::FolderEntries(folder.path()), entries);
}

void tst_Settings::writesFollowLinks_data() {
    QTest::addColumn<QByteArray>("content");  // of the file the link names; null: none yet
    QTest::addColumn<bool>("setup");          // the setup dialog's write, else the one at exit
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("exit: only the first byte of the linked file")
        << QByteArray("Kc0xyz") << false << QByteArray("Jc0xyz");
    QTest::newRow("setup: the linked file gets the record") << QByteArray("Kc0xyz") << true
                                                           << QByteArray("J61");
    QTest::newRow("exit: a link to a missing file creates it") << QByteArray() << false
                                                               << QByteArray("J61");
}

void tst_Settings::writesFollowLinks() {
    QFETCH(QByteArray, content);
    QFETCH(bool, setup);
    QFETCH(QByteArray, written);
    guitest::WorkFolder folder(QByteArray(), false);
    QVERIFY(QDir(folder.path()).mkdir("shared"));
    const QString target = folder.file("shared/settings.bin");
    if (!content.isNull()) folder.Write("shared/settings.bin", content);
    // The link target is relative and so resolves against the link's own folder, i.e. into
    // "shared" inside the work folder.
    QVERIFY(QFile::link("shared/settings.bin", folder.file("tarnova.ini")));

    const Settings s{1, 6, true};
    // The setup row uses the full-record writer and the other rows use the exit writer, both with
    // the same settings.
    QVERIFY(setup ? WriteSettingsFile("tarnova.ini", s) : SaveZoomAtClose("tarnova.ini", s));
    // The path must still be the same link afterwards, not a regular file put in its place.
    QCOMPARE(guitest::Describe(folder.file("tarnova.ini")), QStringLiteral("link to ") + target);
    QCOMPARE(folder.Read("shared/settings.bin"), written);
    // Only the target remains in the shared folder, so no temporary file was left beside it.
    QCOMPARE(guitest::FolderEntries(folder.file("shared")), QStringList{"settings.bin"});
}

void tst_Settings::writesKeepPermissions() {
    guitest::WorkFolder folder("Kc0");
    const QByteArray path = QFile::encodeName(folder.file("tarnova.ini"));
    // Mode 0640 is set first; finding it unchanged after each write shows that the writers keep
    // the file's mode.
    QVERIFY(::chmod(path.constData(), 0640) == 0);
    // The exit write runs first and the setup write second, with the mode checked after each.
    for (bool setup : {false, true}) {
        QVERIFY(setup ? WriteSettingsFile("tarnova.ini", {2, 3, false})
                      : SaveZoomAtClose("tarnova.ini", {1, 6, true}));
        struct stat st {};
        QVERIFY(::stat(path.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }
    // The final bytes come from the setup write {2, 3, false} (K30); it replaced all of the "Jc0"
    // that the exit write had left.
    QCOMPARE(folder.Read("tarnova.ini"), QByteArray("K30"));
}

void tst_Settings::sizeLimitKeepsTheOldFile_data() {
    QTest::addColumn<QByteArray>("content");  // null: no file
    QTest::addColumn<bool>("setup");
    QTest::newRow("setup over K30") << QByteArray("K30") << true;
    QTest::newRow("exit over K30") << QByteArray("K30") << false;
    QTest::newRow("exit without a file") << QByteArray() << false;
    QTest::newRow("setup without a file") << QByteArray() << true;
}

void tst_Settings::sizeLimitKeepsTheOldFile() {
    // A write that fails part of the way leaves the old file exactly as it was, and no new one.
    QFETCH(QByteArray, content);
    QFETCH(bool, setup);
    guitest::WorkFolder folder(content, false);
    const QStringList entries = guitest::FolderEntries(folder.path());
    bool written = true;
    {
        // The limit lives only inside these braces, so the listing and the read below run without
        // it.
        FileSizeLimit limit(1);
        QVERIFY(limit.ok);
        const Settings s{1, 6, true};
        written = setup ? WriteSettingsFile("tarnova.ini", s) : SaveZoomAtClose("tarnova.ini", s);
    }
    // Every row must fail, even the exit write over an existing file, which would change only one
    // byte.
    QVERIFY(!written);
    QCOMPARE(guitest::FolderEntries(folder.path()), entries);
    // When no file existed before, the equal folder listing alone shows that none was created.
    if (!content.isNull()) QCOMPARE(folder.Read("tarnova.ini"), content);
}

void tst_Settings::anotherUserCannotWrite_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("read-only file") << true << false << true;
    QTest::newRow("read-only folder, writable file") << true << true << false;
    QTest::newRow("read-only folder, no file") << false << false << false;
}

void tst_Settings::anotherUserCannotWrite() {
    // Permissions bind only a user that is not root: as root the writes run as "nobody".
    QFETCH(bool, fileThere);
    QFETCH(bool, fileWritable);
    QFETCH(bool, folderWritable);
    // As root the writes go to uid and gid 65534, the identity setpriv switches to below;
    // otherwise the test's own ids are used, for which chown succeeds and changes nothing.
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    if (root && QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("setpriv (util-linux) is needed to write as another user");

    guitest::WorkFolder folder(fileThere ? QByteArray("Kc0") : QByteArray(), false);
    const QByteArray dir = QFile::encodeName(folder.path());
    const QByteArray file = QFile::encodeName(folder.file("tarnova.ini"));
    if (fileThere) {
        // The owner becomes the identity that will write, so only the mode bits (0444 for the
        // file, 0555 for the folder) can deny the write.
        QVERIFY(::chown(file.constData(), user, group) == 0);
        QVERIFY(::chmod(file.constData(), fileWritable ? 0644 : 0444) == 0);
    }
    QVERIFY(::chown(dir.constData(), user, group) == 0);
    QVERIFY(::chmod(dir.constData(), folderWritable ? 0755 : 0555) == 0);
    const QString before = guitest::Describe(folder.file("tarnova.ini"));

    // Each operation name is passed to the probe program together with the path and the settings
    // 1, 6, 1; running it as a separate process lets it run under another identity.
    for (const char* op : {"save", "write"}) {
        QProcess probe;
        QStringList args{op, folder.file("tarnova.ini"), "1", "6", "1"};
        if (root) {
            args.prepend(QStringLiteral(TARNOVA_SETTINGS_PROBE));
            // setpriv sets the real and effective ids to 65534 and clears the supplementary
            // groups, so none of root's groups can grant access.
            args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + args;
            probe.start("setpriv", args);
        } else {
            probe.start(QStringLiteral(TARNOVA_SETTINGS_PROBE), args);
        }
        // The probe gets up to 10 seconds to finish.
        QVERIFY(probe.waitForFinished(10000));
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit, op);
        // Exit code 1 is the refusal the test expects; on any other code the message shows the
        // operation, the code and the probe's standard error.
        QVERIFY2(probe.exitCode() == 1, qPrintable(QStringLiteral("%1 gave %2: %3").arg(op)
                                                       .arg(probe.exitCode())
                                                       .arg(QString(probe.readAllStandardError()))));
        QCOMPARE(guitest::Describe(folder.file("tarnova.ini")), before);
        // The folder holds the file or nothing, so a failed write leaves no temporary file.
        QCOMPARE(guitest::FolderEntries(folder.path()).size(), fileThere ? 1 : 0);
    }
    ::chmod(dir.constData(), 0755);  // so that the folder can be removed
}

void tst_Settings::closeWithoutSaving_data() { AddFailureRows(); }

void tst_Settings::closeWithoutSaving() {
    // The write fails at exit: the message, the program ends, and the old file is as it was.
    QFETCH(int, failure);
    // K30 is a readable record, so startup shows no message and the only box expected comes from
    // the close.
    guitest::WorkFolder folder("K30");
    CreateForms();
    frmMain->show();
    std::unique_ptr<FileSizeLimit> limit;
    // The skip comes after CreateForms; cleanup still closes the forms.
    if (Failure(failure) == Failure::FullDevice && !guitest::DeviceAvailable(Obstacle::FullDevice))
        QSKIP("this machine has no /dev/full");
    // The failure is arranged only after CreateForms has read the file, so only the write at close
    // meets it.
    QVERIFY(Arrange(folder, Failure(failure), limit));
    // The snapshot is taken after arranging, so it is the obstacle itself that must survive the
    // close.
    const QString before = guitest::Describe(folder.file("tarnova.ini"));
    SeenBox seen;
    // The box reader is armed before the close because the message appears during it.
    auto box = ReadBox(seen);
    // close() returns true: the main window closes even though the settings could not be written.
    QVERIFY(frmMain->close());
    // The size limit is dropped right after the close, so the later checks run without it.
    limit.reset();
    QVERIFY(*box);
    QCOMPARE(seen.text, QStringLiteral("Ошибка при открытии файла \"tarnova.ini\". Установки "
                                       "программы не будут сохранены."));
    QCOMPARE(seen.caption, QStringLiteral("Ошибка"));
    QVERIFY(!frmMain->isVisible());
    QCOMPARE(guitest::Describe(folder.file("tarnova.ini")), before);
}

void tst_Settings::setupDialog_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("report");
    QTest::addColumn<int>("tick");
    QTest::addColumn<QByteArray>("written");
    // Slider position 0 is stored as tick 1, i.e. 250 ms; the written J is the zoom byte kept from
    // J40.
    QTest::newRow("position 0 becomes a quarter second") << 0 << true << 1 << QByteArray("J11");
    QTest::newRow("position 9") << 9 << false << 9 << QByteArray("J90");
    // Ticks 10, 11 and 12 are written as a, b and c, which the reader reads back as the same
    // values.
    QTest::newRow("position 10 is a") << 10 << true << 10 << QByteArray("Ja1");
    QTest::newRow("position 11 is b") << 11 << true << 11 << QByteArray("Jb1");
    QTest::newRow("position 12 is c") << 12 << false << 12 << QByteArray("Jc0");
}

void tst_Settings::setupDialog() {
    QFETCH(int, position);
    QFETCH(bool, report);
    QFETCH(int, tick);
    QFETCH(QByteArray, written);
    // J40 gives tick 4 with the report off, and the dialog must show exactly these values.
    guitest::WorkFolder folder("J40");
    CreateForms();
    QCOMPARE(frmMain->TickSetting, 4);
    bool shownChecked = true;
    int shownPosition = -1;
    // The hook checks that the modal window is frmSetup, records the shown values and the first
    // focus, sets the row's values, and presses Return on the check box.
    auto done = OnNextModal([&](QWidget* w) {
        QCOMPARE(w, static_cast<QWidget*>(frmSetup));
        shownChecked = frmSetup->chbOtchet->isChecked();
        shownPosition = frmSetup->tbTick->value();
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(frmSetup->chbOtchet));
        frmSetup->tbTick->setValue(position);
        frmSetup->chbOtchet->setChecked(report);
        QTest::keyClick(frmSetup->chbOtchet, Qt::Key_Return);  // Enter presses OK
    });
    frmMain->miSetupClick();
    QVERIFY(*done);
    QVERIFY(!frmSetup->isVisible());
    // An unchecked box and position 4 show the dialog was loaded from the J40 settings.
    QVERIFY(!shownChecked);
    QCOMPARE(shownPosition, 4);
    QCOMPARE(frmMain->TickSetting, tick);
    QCOMPARE(frmMain->ShowReport_, report);
    QCOMPARE(frmMain->tmrDays->interval(), tick * 250);
    QCOMPARE(folder.Read("tarnova.ini"), written);
}

void tst_Settings::setupCancel_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Отмена") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

void tst_Settings::setupCancel() {
    QFETCH(QString, how);
    // I40 gives tick 4 with the report off.
    guitest::WorkFolder folder("I40");
    CreateForms();
    // The hook changes both controls before cancelling, so a cancel that kept the changes would
    // show in the checks below.
    auto done = OnNextModal([&](QWidget*) {
        frmSetup->tbTick->setValue(11);
        frmSetup->chbOtchet->setChecked(true);
        if (how == "button") frmSetup->btnCancel->click();
        if (how == "escape") QTest::keyClick(frmSetup->tbTick, Qt::Key_Escape);
        if (how == "close") frmSetup->close();
    });
    frmMain->miSetupClick();
    QVERIFY(*done);
    QVERIFY(!frmSetup->isVisible());
    QCOMPARE(frmMain->TickSetting, 4);
    QCOMPARE(frmMain->ShowReport_, false);
    QCOMPARE(folder.Read("tarnova.ini"), QByteArray("I40"));
    // The next opening shows the current values again.
    int shown = -1;
    // The second opening must show 4 again, not the 11 set before the cancel, so the dialog
    // reloads the current values each time.
    auto again = OnNextModal([&](QWidget*) {
        shown = frmSetup->tbTick->value();
        frmSetup->btnCancel->click();
    });
    frmMain->miSetupClick();
    QVERIFY(*again);
    QCOMPARE(shown, 4);
}

void tst_Settings::setupCannotWrite_data() { AddFailureRows(); }

void tst_Settings::setupCannotWrite() {
    // The new values hold for the run; the dialog reports the failure and closes; the old file
    // is as it was.
    QFETCH(int, failure);
    guitest::WorkFolder folder("K30");
    CreateForms();
    // As in closeWithoutSaving, the failure is arranged after CreateForms has read K30, so it
    // affects only the write from OK.
    std::unique_ptr<FileSizeLimit> limit;
    if (Failure(failure) == Failure::FullDevice && !guitest::DeviceAvailable(Obstacle::FullDevice))
        QSKIP("this machine has no /dev/full");
    QVERIFY(Arrange(folder, Failure(failure), limit));
    const QString before = guitest::Describe(folder.file("tarnova.ini"));
    SeenBox seen;
    std::shared_ptr<bool> box;
    auto done = OnNextModal([&](QWidget*) {
        frmSetup->tbTick->setValue(2);
        // The box reader is armed while the setup dialog is already up, just before OK brings up
        // the message.
        box = ReadBox(seen);
        frmSetup->btnOk->click();
    });
    frmMain->miSetupClick();
    // The limit is released once miSetupClick returns, so it covered only the OK write.
    limit.reset();
    QVERIFY(*done);
    // A null box means the hook never ran far enough to arm the reader.
    QVERIFY(box && *box);
    QCOMPARE(seen.text, QStringLiteral("Ошибка при создании файла \"tarnova.ini\". Установки "
                                       "программы не будут сохранены."));
    QCOMPARE(seen.caption, QStringLiteral("Ошибка"));
    QVERIFY(!frmSetup->isVisible());
    QCOMPARE(frmMain->TickSetting, 2);
    // Tick 2 is applied despite the failed write: 2 x 250 = 500 ms.
    QCOMPARE(frmMain->tmrDays->interval(), 500);
    QCOMPARE(guitest::Describe(folder.file("tarnova.ini")), before);
}

void tst_Settings::focusIsVisible_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("check box") << "chbOtchet";
    QTest::newRow("track bar") << "tbTick";
}

void tst_Settings::focusIsVisible() {
    // The control looks different while it has the focus: a focus mark is drawn on it.
    QFETCH(QString, control);
    guitest::WorkFolder folder;
    CreateForms();
    frmSetup->show();
    // The dialog is shown and made active, so focus and painting behave as they do on screen.
    QVERIFY(QTest::qWaitForWindowActive(frmSetup));
    auto* w = frmSetup->findChild<QWidget*>(control);
    QVERIFY(w);
    // Focus is moved to OK first, so the first grab shows the control without focus.
    frmSetup->btnOk->setFocus(Qt::OtherFocusReason);
    const QImage without = w->grab().toImage();
    w->setFocus(Qt::TabFocusReason);
    QVERIFY(w->hasFocus());
    const QImage with = w->grab().toImage();
    // Equal sizes let the pixel loop compare the whole of both images.
    QCOMPARE(with.size(), without.size());
    int differing = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) ++differing;
    // A mark around the control or its caption changes well over a hundred pixels.
    QVERIFY2(differing >= 100, qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    frmSetup->hide();
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
