// The journal: whole games played through the real windows write records that tarnova-sim replays
// to exactly what the game showed; a record that cannot be written is told once in a run and the
// game goes on.

#include <QtTest>

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTextEdit>

#include "app/Forms.h"
#include "tests/gui/GuiTest.h"

namespace {

// Answers every modal window as a player would, entering the decisions it is given in the
// decision dialog, and writes down what the game showed.
class Player : public guitest::ModalAnswerer {
public:
    QStringList decisions;  // what to type into the decision dialog
    QString reportDate, reportMoney;  // the last report's date and money
    QString grade;                    // "Оценка: 4"
    QStringList gradeLines;
    QStringList boxes;  // the texts of the message boxes, in order
    int grades = 0;

private:
    void Answer(QWidget* w) override {
        if (w == OtchetForm) {
            reportDate = OtchetForm->findChild<QLabel*>("Label5")->text();
            reportMoney = OtchetForm->findChild<QLabel*>("Label6")->text();
            OtchetForm->findChild<QPushButton*>("btnOk")->click();
        } else if (w == NoMoneyForm) {
            QTest::keyClick(w, Qt::Key_Return);
        } else if (w == MarkForm) {
            grade = MarkForm->Label1->text();
            gradeLines = MarkForm->Memo1->toPlainText().split('\n');
            ++grades;
            MarkForm->btnNewGame->click();
        } else if (w == InputForm) {
            QLineEdit* edits[5] = {InputForm->Edit1, InputForm->Edit2, InputForm->Edit3,
                                   InputForm->Edit4, InputForm->Edit5};
            for (int i = 0; i < 5; ++i) edits[i]->setText(decisions.value(i));
            QTest::keyClick(InputForm->Edit5, Qt::Key_Return);
        } else if (w->objectName() == QStringLiteral("MessageBox")) {
            if (auto* text = w->findChild<QLabel*>(QStringLiteral("text"))) boxes << text->text();
            QTest::keyClick(w, Qt::Key_Return);
        }
    }
};

// Cycle number → the five decisions entered through the dialog before it; other cycles keep the
// decisions in force.
using Plan = QMap<int, QStringList>;

// Plays one whole game from the main window; returns the number of cycles started.
int PlayGame(Player& player, const Plan& plan) {
    const int gradesBefore = player.grades;
    int cycle = 0;
    for (; player.grades == gradesBefore && cycle < 30; ++cycle) {
        if (plan.contains(cycle)) {
            player.decisions = plan[cycle];
            QTest::mouseClick(frmMain->btnInput, Qt::LeftButton);
        }
        QTest::mouseClick(frmMain->btnGo, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return frmMain->btnGo->isEnabled(); }, 20000)) return -1;
    }
    return cycle;
}

// The record files of a folder, by name.
QStringList Records(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "# key: value" lines of a record.
QMap<QString, QString> Header(const QByteArray& record) {
    QMap<QString, QString> header;
    for (const QByteArray& line : record.split('\n')) {
        const int colon = line.indexOf(": ");
        if (line.startsWith("# ") && colon > 2)
            header.insert(QString::fromUtf8(line.mid(2, colon - 2)), QString::fromUtf8(line.mid(colon + 2)));
    }
    return header;
}

// The decision lines of a record.
QStringList DecisionLines(const QByteArray& record) {
    QStringList lines;
    for (const QByteArray& line : record.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#')) lines << QString::fromUtf8(line);
    return lines;
}

struct Replay {
    QList<QByteArray> lastRow;  // the trace's last day
    int noMoneyDay = 0;         // the day whose row says the money ran out
    QString gradeLine;          // "grade 4, penalty points 10"
};

Replay ReplayRecord(const QString& path) {
    QProcess sim;
    sim.start(QStringLiteral(TARNOVA_SIM), {path});
    sim.waitForFinished(30000);
    Replay r;
    const QList<QByteArray> rows = sim.readAllStandardOutput().trimmed().split('\n');
    for (const QByteArray& row : rows)
        if (row.contains("nomoney")) r.noMoneyDay = row.split(',').first().toInt();
    r.lastRow = rows.last().split(',');
    r.gradeLine = QString::fromUtf8(sim.readAllStandardError().trimmed());
    return r;
}

}  // namespace

class tst_Journal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordReplays_data();
    void recordReplays();
    void abandonedGameIsNotRecorded();
    void failureToldOnce_data();
    void failureToldOnce();
    void classFolderGone();
};

void tst_Journal::init() { qunsetenv("TARNOVA_GAMES"); }

void tst_Journal::cleanup() {
    QVERIFY2(guitest::CloseForms(), "a window was left open");
}

void tst_Journal::recordReplays_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<int>("cycles");  // the cycles the game plays
    // The level control pumps out on some days, and the sixteenth point comes in the middle of
    // the eleventh cycle, on 29 July.
    QTest::newRow("kept decisions between changes, the report off")
        << QByteArray("I60")
        << Plan{{0, {"2000", "3000", "4", "2", "10"}}, {2, {"1500", "2500", "3", "6", "5"}},
                {5, {"0", "4000", "5", "5", "4"}}}
        << 11;
    QTest::newRow("the money runs out")
        << QByteArray("I61") << Plan{{0, {"5000", "5000", "10", "10", "10"}}} << 4;
    QTest::newRow("sixteen points, the dialog never opened") << QByteArray("I61") << Plan{} << 16;
}

void tst_Journal::recordReplays() {
    QFETCH(QByteArray, settings);
    QFETCH(Plan, plan);
    QFETCH(int, cycles);
    // Each cycle plays the decisions last entered, the defaults before any.
    QStringList lines;
    QString current = QStringLiteral("0 0 0 0 3");
    for (int k = 0; k < cycles; ++k) lines << (current = plan.value(k, {current}).join(' '));
    guitest::WorkFolder folder(settings);
    CreateForms();
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    frmMain->tmrDays->setInterval(1);  // a fast day; the game is the same
    Player player;
    QVERIFY(!QFile::exists(folder.file("games")));  // made when first needed
    QCOMPARE(PlayGame(player, plan), lines.size());
    QCOMPARE(player.boxes, QStringList());

    const QStringList records = Records(folder.file("games"));
    QCOMPARE(records.size(), 1);
    const QString path = folder.file("games/" + records[0]);
    QCOMPARE(QString::fromStdString(frmMain->GameJournal.LastRecord()), "games/" + records[0]);
    const QByteArray record = ReadFile(path);
    QCOMPARE(DecisionLines(record), lines);

    // tarnova-sim replays the record to what the grade window and the final report showed.
    const Replay replay = ReplayRecord(path);
    const int points = player.gradeLines.last().section(' ', -1).toInt();  // 0 for grade 5 and 2
    const bool sixteen = player.grade == QStringLiteral("Оценка: 2");
    const QString grade = player.grade.section(' ', -1);
    QCOMPARE(replay.gradeLine, QStringLiteral("grade %1, penalty points %2")
                                   .arg(grade).arg(sixteen ? 16 : points));
    const QList<QByteArray>& last = replay.lastRow;
    QCOMPARE(QStringLiteral("%1 грн  %2 коп").arg(QString(last[2]), QString(last[3])),
             player.reportMoney);
    const int lastDay = last[0].toInt();
    QCOMPARE(QString::fromStdString(tarnova::DateText(sixteen ? lastDay : lastDay + 1)),
             player.reportDate);

    // The header says the same, and who played where.
    const QMap<QString, QString> h = Header(record);
    QCOMPARE(h.value("record"), QStringLiteral("tarnova 1"));
    QCOMPARE(h.value("grade"), grade);
    QCOMPARE(h.value("penalty"), QString::number(sixteen ? 16 : points));
    QCOMPARE(h.value("money"), QStringLiteral("%1 грн %2 коп").arg(QString(last[2]), QString(last[3])));
    QCOMPARE(h.value("last_day"),
             QStringLiteral("%1 (%2)").arg(lastDay).arg(QString::fromStdString(tarnova::DateText(lastDay))));
    const Journal::Player me = ThisPlayer();
    QCOMPARE(h.value("player"), QString::fromStdString(me.login));
    QCOMPARE(h.value("computer"), QString::fromStdString(me.computer));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                 .match(h.value("finished")).hasMatch(),
             qPrintable(h.value("finished")));
    QVERIFY(h.value("started") <= h.value("finished"));
    QCOMPARE(h.value("nomoney_day"),
             replay.noMoneyDay == 0 ? QStringLiteral("-")
                                    : QStringLiteral("%1 (%2)").arg(replay.noMoneyDay).arg(
                                          QString::fromStdString(tarnova::DateText(replay.noMoneyDay))));
    QVERIFY(records[0].contains(QString::fromStdString(me.login)));
}

void tst_Journal::abandonedGameIsNotRecorded() {
    guitest::WorkFolder folder;
    CreateForms();
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    frmMain->tmrDays->setInterval(1);
    Player player;
    // Two cycles, then "Новая игра": that game is gone, and only the next one is recorded.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(frmMain->btnGo, Qt::LeftButton);
        QTRY_VERIFY(frmMain->btnGo->isEnabled());
    }
    guitest::OnNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    frmMain->miNewGameClick();
    QCOMPARE(frmMain->Game.DayNo, 1);
    QVERIFY(!QFile::exists(folder.file("games")));
    QCOMPARE(PlayGame(player, {}), 16);
    const QStringList records = Records(folder.file("games"));
    QCOMPARE(records.size(), 1);
    QCOMPARE(DecisionLines(ReadFile(folder.file("games/" + records[0]))).size(), 16);
}

void tst_Journal::failureToldOnce_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("games is a file") << "file" << "это не папка";
    QTest::newRow("games is a dangling link") << "dangling" << "папка не найдена";
    QTest::newRow("a file size limit") << "size" << "файл больше допустимого размера";
}

void tst_Journal::failureToldOnce() {
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    guitest::WorkFolder folder;
    QString games = QStringLiteral("games");
    // An earlier record, which nothing may change.
    const QByteArray earlier = "# record: tarnova 1\n0 0 0 0 3\n";
    std::unique_ptr<guitest::FileSizeLimit> limit;
    if (obstacle == "file") {
        folder.Write("games", earlier);
    } else if (obstacle == "dangling") {
        QVERIFY(QFile::link(folder.file("nowhere/games"), folder.file("games")));
    } else {
        QVERIFY(QDir(folder.path()).mkdir("games"));
        folder.Write("games/earlier.txt", earlier);
    }
    CreateForms();
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    frmMain->tmrDays->setInterval(1);
    Player player;
    if (obstacle == "size") {
        limit = std::make_unique<guitest::FileSizeLimit>(10);
        QVERIFY(limit->ok);
    }
    // Two games in a row: the first failure is told, after the grade; the second is not.
    QCOMPARE(PlayGame(player, {}), 16);
    QTRY_COMPARE(player.boxes.size(), 1);
    QCOMPARE(player.boxes[0], QStringLiteral("Ошибка при записи игры в папку \"%1\": %2. Игра не сохранена.")
                                  .arg(games, reason));
    QCOMPARE(frmMain->focusWidget(), static_cast<QWidget*>(frmMain->btnOtchet));
    QCOMPARE(PlayGame(player, {}), 16);
    QCOMPARE(player.grades, 2);
    QTest::qWait(50);
    QCOMPARE(player.boxes.size(), 1);
    QCOMPARE(frmMain->Game.DayNo, 1);
    limit.reset();

    // Nothing was written, nothing left behind, the earlier record unchanged.
    if (obstacle == "file") QCOMPARE(folder.Read("games"), earlier);
    if (obstacle == "size") {
        QCOMPARE(guitest::FolderEntries(folder.file("games")), QStringList{"earlier.txt"});
        QCOMPARE(folder.Read("games/earlier.txt"), earlier);
    }
    if (obstacle == "dangling") QVERIFY(!QFileInfo(folder.file("games")).exists());
    QCOMPARE(frmMain->GameJournal.LastRecord(), std::string());
}

void tst_Journal::classFolderGone() {
    // The class folder that the launcher named cannot take the record (the share went away, and
    // a file stands in its place): the record goes to the player's own games folder, from which
    // the launcher copies it at the next start, and nothing needs telling.
    guitest::WorkFolder folder;
    const QByteArray earlier = "not a folder";
    folder.Write("class", earlier);
    qputenv("TARNOVA_GAMES", QFile::encodeName(folder.file("class")));
    CreateForms();
    QCOMPARE(QString::fromStdString(frmMain->GameJournal.Folder()), folder.file("class"));
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    frmMain->tmrDays->setInterval(1);
    Player player;
    QCOMPARE(PlayGame(player, {}), 16);
    QTest::qWait(50);
    QCOMPARE(player.boxes, QStringList());
    QCOMPARE(Records(folder.file("games")).size(), 1);
    QCOMPARE(folder.Read("class"), earlier);
}

QTEST_MAIN(tst_Journal)
#include "tst_journal.moc"
