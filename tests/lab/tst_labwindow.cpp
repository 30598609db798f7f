// The teacher's lab, offscreen: a class folder read into the table (sorting, filtering, the rows of
// files that cannot be read), the chart of the games selected, the exports read back by other
// readers, the search stopped with its best kept and held to what the teacher asked, the analysis
// of one game's decisions, the folders remembered, and the class's folder left as it was.

#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QDateEdit>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include "io/SafeFile.h"
#include "lab/AnalysisPanel.h"
#include "lab/AnalysisView.h"
#include "lab/ChartView.h"
#include "lab/GamesFilter.h"
#include "lab/GamesModel.h"
#include "lab/GradeBars.h"
#include "lab/LabWindow.h"
#include "lab/Messages.h"
#include "lab/SearchPanel.h"
#include "sim/AnalysisChart.h"
#include "sim/Chart.h"
#include "sim/Record.h"
#include "sim/Strategy.h"
#include "sim/Workbook.h"

using namespace lab;

namespace {

std::string Lesson(const char* name) {
    std::string text;
    const std::string path = std::string(TARNOVA_SOURCE_DIR "/doc/lesson/") + name;
    if (io::ReadWholeFile(path.c_str(), 1 << 16, text) != io::ReadStatus::Ok) qFatal("no lesson file %s", path.c_str());
    return text;
}

std::string RecordHeader(const char* login, const char* name, const char* computer, const char* finished) {
    return std::string("# record: tarnova 1\n# player: ") + login + "\n# name: " + name +
           "\n# computer: " + computer + "\n# finished: " + finished + "\n";
}

// A record as the game writes it: the header, then a lesson's decisions.
std::string Record(const char* login, const char* name, const char* computer, const char* finished,
                   const char* lesson) {
    return RecordHeader(login, name, computer, finished) + Lesson(lesson);
}

// A strategy the search found (grade 5, 168 grn left), 18 cycles that keep the lake within its
// limits in July with little to spare; played with cycle 16's aeration stopped, it breaks a limit
// on 24 July, and no later decision brings grade 5 back.
const std::vector<tarnova::Decisions> Best = {
    {500, 999, 0, 0, 3},     {1325, 174, 0, 0, 3},   {1457, 42, 0, 0, 3},    {2671, 828, 0, 0, 8},
    {4442, 57, 0, 2, 3},     {622, 1877, 0, 0, 4},   {1462, 2037, 1, 5, 3},  {1597, 902, 0, 0, 3},
    {3738, 2761, 2, 0, 3},   {2063, 2436, 0, 0, 4},  {3064, 1435, 0, 0, 3},  {402, 4097, 2, 1, 3},
    {3723, 1776, 0, 2, 3},   {2867, 4632, 0, 1, 3},  {4442, 2057, 0, 0, 3},  {4431, 4068, 1, 1, 3},
    {4424, 3075, 0, 0, 4},   {970, 4529, 0, 0, 5}};
constexpr int SpoiltCycle = 16;

std::string SpoiltRecord() {
    std::string text = RecordHeader("kim", "Ким Орлова", "pc-4", "2026-12-13T11:00:00+03:00");
    for (std::size_t k = 0; k < Best.size(); ++k) {
        tarnova::Decisions d = Best[k];
        if (int(k) + 1 == SpoiltCycle) d[tarnova::DecAerationZone2] = d[tarnova::DecAerationZone3] = 0;
        for (std::int32_t value : d) text += std::to_string(value) + ' ';
        text.back() = '\n';
    }
    return text;
}

// A colour painted at `alpha` over white, as QPainter blends it.
QRgb OverWhite(QRgb colour, int alpha) {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::white);
    QPainter painter(&pixel);
    QColor c(colour);
    c.setAlpha(alpha);
    painter.fillRect(0, 0, 1, 1, c);
    painter.end();
    return pixel.pixel(0, 0);
}

QPushButton* ButtonOf(QWidget& w, const QString& text) {
    for (QPushButton* button : w.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

QAction* MenuAction(QWidget& w, const QString& text) {
    for (QAction* action : w.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

void Write(const QString& path, const std::string& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(io::ReplaceFile(path.toLocal8Bit().constData(), bytes));
}

// A file with its size and time of change.
QString Entry(const QString& path) {
    struct stat st {};
    ::lstat(path.toLocal8Bit().constData(), &st);
    return QStringLiteral("%1 %2 %3.%4").arg(path).arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
}

// Every file under `dir` with its size and time of change: what the lab must leave alone.
QStringList Snapshot(const QString& dir) {
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries << Entry(it.next());
    entries.sort();
    return entries;
}

int RowOf(LabWindow& w, const QString& player, const QString& computer = {}) {
    for (int row = 0; row < w.Model().rowCount(); ++row)
        if (w.Model().Game(row).player == player && (computer.isEmpty() || w.Model().Game(row).computer == computer))
            return row;
    return -1;
}

// The players of the table's rows as shown, top to bottom.
QStringList Shown(LabWindow& w) {
    QStringList players;
    for (int row = 0; row < w.Filter().rowCount(); ++row)
        players << w.Filter().index(row, GamesModel::PlayerColumn).data().toString();
    return players;
}

void Select(LabWindow& w, const QList<int>& sourceRows) {
    QItemSelection selection;
    for (int row : sourceRows) {
        const QModelIndex index = w.Filter().mapFromSource(w.Model().index(row, 0));
        selection.select(index, index);
    }
    w.Table().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The workbook's rows as openpyxl, an independent reader, reads them: cells joined by '|', each as
// "num:5", "datetime:2026-12-10 09:31:40" or "str:text"; empty for none.
QStringList XlsxRows(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book["Игры"]
for row in sheet.iter_rows(values_only=True):
    print("|".join("" if v is None else ("num:%g" % v if type(v) in (int, float) else type(v).__name__ + ":" + str(v))
                   for v in row))
)"), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("openpyxl failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

bool Near(QRgb a, QColor b, int tolerance = 40) {
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) <= tolerance;
}

}  // namespace

class tst_LabWindow : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QString classFolder_, outside_, exports_;
    QStringList before_;
    std::unique_ptr<LabWindow> window_;

    LabWindow& Opened() {
        if (!window_) {
            window_ = std::make_unique<LabWindow>();
            window_->resize(1600, 1000);
            window_->show();
            QSignalSpy loaded(window_.get(), &LabWindow::Loaded);
            window_->OpenFolders({classFolder_});
            if (!loaded.wait(20000)) qFatal("the class folder was not read");
        }
        return *window_;
    }

    // The row of the game the analysis takes, a record in the class's folder: written and read
    // with the rest the first time.
    int SpoiltRow() {
        LabWindow& w = Opened();
        const QString folder = classFolder_ + "/kim", path = folder + "/2026-12-13_11-00-00_kim_pc-4.txt";
        if (!QFileInfo::exists(path)) {
            Write(path, SpoiltRecord());
            // From now on the lab leaves it alone too.
            before_ << Entry(folder) << Entry(path);
            before_.sort();
            QSignalSpy loaded(&w, &LabWindow::Loaded);
            w.OpenFolders(w.Folders());
            if (!loaded.wait(20000)) return -1;
        }
        return RowOf(w, QStringLiteral("Ким Орлова"));
    }

private slots:
    void initTestCase();
    void messagesInRussian_data();
    void messagesInRussian();
    void table();
    void sorting_data();
    void sorting();
    void filters();
    void chartOfSelection();
    void exports();
    void exportRefused_data();
    void exportRefused();
    void reloadClearsChart();
    void namesShownAsWritten_data();
    void namesShownAsWritten();
    void printIntoFile_data();
    void printIntoFile();
    void readingIsBounded();
    void searchStoppedKeepsBest();
    void searchKeepsWhatIsAsked_data();
    void searchKeepsWhatIsAsked();
    void analysisNeedsOneGame_data();
    void analysisNeedsOneGame();
    void analysisMarksTheCycleThatLostAGrade();
    void analysisStopped();
    void remembersFolders();
    void classFolderUntouched();
};

void tst_LabWindow::initTestCase() {
    QVERIFY(home_.isValid());
    // The player's own records go to this test's folder.
    qputenv("XDG_DATA_HOME", (home_.path() + "/data").toLocal8Bit());
    classFolder_ = home_.path() + "/7b";
    outside_ = home_.path() + "/elsewhere";
    exports_ = home_.path() + "/exports";
    QVERIFY(QDir().mkpath(exports_));

    Write(classFolder_ + "/ann/2026-12-10_09-31-40_ann_pc-1.txt",
          Record("ann", "Анна Смирнова", "pc-1", "2026-12-10T09:31:40+03:00", "anna.txt"));
    Write(classFolder_ + "/ann/2026-12-12_10-02-00_ann_pc-1.txt",
          Record("ann", "Анна Смирнова", "pc-1", "2026-12-12T10:02:00+03:00", "vera.txt"));
    Write(classFolder_ + "/bob/2026-12-11_09-40-00_bob_pc-2.txt",
          Record("bob", "-", "pc-2", "2026-12-11T09:40:00+03:00", "boris.txt"));
    Write(classFolder_ + "/vera/2026-12-12_09-50-00_vera_pc-3.txt",
          Record("vera", "Вера Петрова", "pc-3", "2026-12-12T09:50:00+03:00", "vera.txt"));
    Write(classFolder_ + "/plain.txt", "0 0 0 0 3\n");
    Write(classFolder_ + "/broken.txt", "# player: x\n1 2 3\n");
    // A named pipe that nobody writes would hold a careless reader forever.
    QCOMPARE(::mkfifo((classFolder_ + "/pipe.txt").toLocal8Bit().constData(), 0644), 0);
    Write(classFolder_ + "/huge.txt", std::string(std::size_t(MaxRecordBytes) + 1, '#'));
    // Files that hold no game: empty, or notes without a decision line.
    Write(classFolder_ + "/empty.txt", "");
    Write(classFolder_ + "/notes.txt", "# player: x\n# only a note\n");
    // Links out of the class: one to a folder is passed over, one to a file is refused.
    Write(outside_ + "/stranger.txt", "# secret\n0 0 0 0 3\n");
    QCOMPARE(::symlink(outside_.toLocal8Bit().constData(), (classFolder_ + "/link").toLocal8Bit().constData()), 0);
    QCOMPARE(::symlink((outside_ + "/stranger.txt").toLocal8Bit().constData(),
                       (classFolder_ + "/planted.txt").toLocal8Bit().constData()), 0);
    before_ = Snapshot(classFolder_);
}

void tst_LabWindow::messagesInRussian_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bad line") << "broken.txt" << "broken.txt: строка 2: нет поля: поле 4 (аэрация в зоне 3); в строке пять целых чисел";
    QTest::newRow("named pipe") << "pipe.txt" << "pipe.txt» — не файл с записью игры (папка, канал или устройство)";
    QTest::newRow("too large") << "huge.txt" << QStringLiteral("huge.txt» больше %1 байт: это не запись игры").arg(MaxRecordBytes);
    QTest::newRow("empty") << "empty.txt" << "empty.txt» нет ни одной строки решений: это не запись игры";
    QTest::newRow("notes only") << "notes.txt" << "notes.txt» нет ни одной строки решений: это не запись игры";
}

void tst_LabWindow::messagesInRussian() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const std::vector<LabGame> games = LoadGames({classFolder_ + "/" + file});
    QCOMPARE(games.size(), std::size_t(1));
    QVERIFY2(games[0].error.endsWith(expected), qPrintable(games[0].error));
    QVERIFY(!games[0].played());

    // A message of a kind the lab does not know stays as it is; none is lost.
    QCOMPARE(RussianMessage("something new: x"), QStringLiteral("something new: x"));
    // A file name that looks like a pattern's own text is kept whole.
    QCOMPARE(RussianMessage("cannot open strategy file '%1 %2.txt': Permission denied"),
             QStringLiteral("Файл «%1 %2.txt» не открывается: нет доступа"));
}

void tst_LabWindow::table() {
    LabWindow& w = Opened();
    // Four records, a plain strategy and six files that cannot be played; the link to a folder is
    // passed by, the one to a file refused without reading what it points at.
    QCOMPARE(w.Model().rowCount(), 11);
    int unread = 0;
    for (const LabGame& game : w.Model().Games()) {
        QVERIFY2(!game.row.file.empty() && game.row.file.find("elsewhere") == std::string::npos &&
                     game.row.file.find("/link/") == std::string::npos,
                 game.row.file.c_str());
        if (!game.played()) {
            ++unread;
            const QModelIndex note = w.Model().index(int(&game - &w.Model().Games()[0]), GamesModel::NoteColumn);
            QVERIFY(note.data().toString().startsWith(QStringLiteral("Не прочитан: ")));
            QVERIFY(note.data().toString().contains(game.error));
        }
    }
    QCOMPARE(unread, 6);
    const LabGame& planted = w.Model().Game(RowOf(w, "planted"));
    QVERIFY2(planted.error.contains(QStringLiteral("ссылка; ссылки внутри папки не открываются")), qPrintable(planted.error));
    QVERIFY(!planted.error.contains("secret") && planted.row.header.empty());

    // A folder inside one opened already adds nothing twice.
    const std::vector<LabGame> twice = LoadGames({classFolder_, classFolder_ + "/ann", classFolder_});
    QCOMPARE(int(twice.size()), w.Model().rowCount());

    // A record's row: its name, computer, time, grade, points, money, last day, the money's end.
    const int vera = RowOf(w, "Вера Петрова");
    QVERIFY(vera >= 0);
    QStringList cells;
    for (int c = 0; c < GamesModel::ColumnCount; ++c) cells << w.Model().index(vera, c).data().toString();
    QCOMPARE(cells, QStringList({"Вера Петрова", "pc-3", "12.12.2026 09:50", "5", "0", "162 грн 0 коп",
                                 "30 июля", "", "", "vera/2026-12-12_09-50-00_vera_pc-3.txt"}));
    // The login where the record has no name; the interrupted game says so.
    const int bob = RowOf(w, "bob");
    QVERIFY(bob >= 0);
    const int ann = RowOf(w, "Анна Смирнова", "pc-1");
    const int annFirst = w.Model().Game(ann).row.result.grade == 2 ? ann : RowOf(w, "Анна Смирнова") ;
    QCOMPARE(w.Model().index(annFirst, GamesModel::LastDayColumn).data().toString(), QStringLiteral("16 июля"));
    QCOMPARE(w.Model().index(annFirst, GamesModel::NoteColumn).data().toString(), QStringLiteral("игра прервана"));
    // A plain strategy is named by its file.
    QVERIFY(RowOf(w, "plain") >= 0);

    // The grades at a glance: Vera's and Anna's second game 5, Bob 4, Anna's first and the plain
    // strategy's idle game 2.
    const std::array<int, GradeBars::BarCount> expected{2, 1, 0, 2, 0};
    QCOMPARE(w.Bars().Counts(), expected);
    QVERIFY(w.Bars().accessibleDescription().contains(QStringLiteral("оценка 5: 2")));
}

void tst_LabWindow::sorting_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    for (int column : {int(GamesModel::FinishedColumn), int(GamesModel::GradeColumn), int(GamesModel::PenaltyColumn),
                       int(GamesModel::MoneyColumn), int(GamesModel::LastDayColumn)}) {
        const QByteArray name = GamesModel().headerData(column, Qt::Horizontal).toString().toUtf8();
        QTest::newRow(name + " up") << column << int(Qt::AscendingOrder);
        QTest::newRow(name + " down") << column << int(Qt::DescendingOrder);
    }
}

void tst_LabWindow::sorting() {
    QFETCH(int, column);
    QFETCH(int, order);
    LabWindow& w = Opened();
    w.Table().sortByColumn(column, Qt::SortOrder(order));
    // By the number behind each cell, not by its text ("125 грн" before "60 грн" as text); rows
    // without a value last, in either order.
    bool empty = false;
    qint64 last = 0;
    for (int row = 0; row < w.Filter().rowCount(); ++row) {
        const QVariant value = w.Filter().index(row, column).data(GamesModel::SortRole);
        if (!value.isValid()) {
            empty = true;
            continue;
        }
        QVERIFY2(!empty, "a row with a value after one without");
        if (row > 0)
            QVERIFY2(order == Qt::AscendingOrder ? value.toLongLong() >= last : value.toLongLong() <= last,
                     qPrintable(QStringLiteral("row %1 out of order").arg(row)));
        last = value.toLongLong();
    }
    if (column == GamesModel::MoneyColumn && order == Qt::AscendingOrder)
        QCOMPARE(Shown(w).mid(0, 2), QStringList({"bob", "Анна Смирнова"}));
}

void tst_LabWindow::filters() {
    LabWindow& w = Opened();
    auto* player = w.findChild<QLineEdit*>();
    auto* byDate = w.findChild<QCheckBox*>();
    QVERIFY(player && byDate);
    player->setText(QStringLiteral("смирн"));
    QCOMPARE(Shown(w), QStringList({"Анна Смирнова", "Анна Смирнова"}));
    const std::array<int, GradeBars::BarCount> annGrades{1, 0, 0, 1, 0};
    QCOMPARE(w.Bars().Counts(), annGrades);
    player->setText(QStringLiteral("PC-2"));  // the computer, in any case
    QCOMPARE(Shown(w), QStringList({"bob"}));
    player->clear();

    // 12 December only: the games of that day; a file without a date is left out.
    const QList<QDateEdit*> dates = w.findChildren<QDateEdit*>();
    QCOMPARE(dates.size(), 2);
    byDate->setChecked(true);
    dates[0]->setDate(QDate(2026, 12, 12));
    dates[1]->setDate(QDate(2026, 12, 12));
    QStringList day = Shown(w);
    day.sort();
    QCOMPARE(day, QStringList({"Анна Смирнова", "Вера Петрова"}));
    byDate->setChecked(false);
    QCOMPARE(w.Filter().rowCount(), 11);
}

void tst_LabWindow::chartOfSelection() {
    LabWindow& w = Opened();
    const int vera = RowOf(w, "Вера Петрова"), bob = RowOf(w, "bob");
    int annIdle = -1;
    for (int row = 0; row < w.Model().rowCount(); ++row)
        if (w.Model().Game(row).player == "Анна Смирнова" && w.Model().Game(row).row.result.grade == 2) annIdle = row;
    const int broken = [&] {
        for (int row = 0; row < w.Model().rowCount(); ++row)
            if (!w.Model().Game(row).played()) return row;
        return -1;
    }();
    QSignalSpy shown(&w, &LabWindow::ChartShown);
    Select(w, {vera, bob, annIdle, broken});
    QVERIFY(shown.count() >= 1);

    // The three games that were played; the file that was not is left out.
    const ChartView& chart = w.Chart();
    QCOMPARE(chart.Games().size(), std::size_t(3));
    const tarnova::ChartDrawing* drawing = chart.Drawing();
    QVERIFY(drawing);
    QCOMPARE(drawing->LegendEntries().size(), 3);
    const QImage image = drawing->Render();
    // Each game's colour beside its player in the table, as in the chart; no two alike.
    QSet<QRgb> colours;
    for (std::size_t n = 0; n < chart.Games().size(); ++n) {
        int row = -1;
        for (int r : {vera, bob, annIdle})
            if (w.Model().Game(r).row.file == chart.Games()[n].name) row = r;
        QVERIFY(row >= 0);
        const QColor colour = drawing->Colour(int(n));
        QCOMPARE(w.Model().index(row, GamesModel::PlayerColumn).data(Qt::DecorationRole).value<QColor>(), colour);
        colours.insert(colour.rgb());
        // The game's marker on its line on 25 June in zone 1's oxygen, in its colour.
        const tarnova::GameRecord& record = chart.Games()[n].record;
        const float oxygen = record.days[24].state.Zones[0].Oxygen;
        const QPointF at = drawing->Position(tarnova::GridPanel(tarnova::QuantityOxygen, 0), 25, oxygen);
        bool found = false;
        for (int dx = -2; dx <= 2 && !found; ++dx)
            for (int dy = -2; dy <= 2 && !found; ++dy)
                found = Near(image.pixel(int(at.x()) + dx, int(at.y()) + dy), colour);
        QVERIFY2(found, qPrintable(QStringLiteral("no marker of game %1 at %2,%3").arg(n).arg(at.x()).arg(at.y())));
    }
    QCOMPARE(colours.size(), 3);

    // Red marks, and only on July days: Anna's idle game breaks limits from June on.
    int red = 0;
    for (int panel = 0; panel < tarnova::LevelPanel; ++panel) {
        const QRect area = drawing->PlotArea(panel).toAlignedRect() & image.rect();
        const double july = drawing->Position(panel, tarnova::FirstJulyDay - 0.5, 0).x() - 6;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if ((image.pixel(x, y) & RGB_MASK) == (tarnova::PenaltyMarkRgb & RGB_MASK)) {
                    ++red;
                    QVERIFY2(x >= july, qPrintable(QStringLiteral("a red mark in June, panel %1 at x %2").arg(panel).arg(x)));
                }
    }
    QVERIFY(red > 0);

    // More than eight selected: the first eight played ones, in the table's order.
    QList<int> all;
    for (int row = 0; row < w.Model().rowCount(); ++row) all << row;
    Select(w, all);
    QCOMPARE(chart.Games().size(), std::size_t(5));
    QVERIFY(w.Chart().accessibleDescription().contains(QStringLiteral("Сравнение стратегий: 5")));
    Select(w, {});
    QVERIFY(!w.Chart().Drawing());
}

void tst_LabWindow::exports() {
    LabWindow& w = Opened();
    Select(w, {RowOf(w, "Вера Петрова"), RowOf(w, "bob")});

    // The chart as PNG for the projector, SVG and PDF.
    QCOMPARE(w.SaveChart(exports_ + "/chart.png", QSize(1024, 768)), QString());
    QCOMPARE(QImage(exports_ + "/chart.png").size(), QSize(1024, 768));
    QCOMPARE(w.SaveChart(exports_ + "/chart.svg", QSize(1600, 1200)), QString());
    QFile svg(exports_ + "/chart.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int texts = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("text")) ++texts;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(texts > 20);
    QCOMPARE(w.SaveChart(exports_ + "/chart.pdf", QSize(1600, 1200)), QString());
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {exports_ + "/chart.pdf"});
    QVERIFY(pdfinfo.waitForFinished(30000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    QCOMPARE(pdfinfo.exitCode(), 0);
    QVERIFY2(QRegularExpression(QStringLiteral("(?m)^Pages:\\s+1$")).match(info).hasMatch(), qPrintable(info));

    // Printed, here into a PDF as the print dialog's "print to file" does: one page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(exports_ + "/printed.pdf");
    printer.setPageOrientation(QPageLayout::Landscape);
    QCOMPARE(w.Print(printer), QString());
    pdfinfo.start(QStringLiteral("pdfinfo"), {exports_ + "/printed.pdf"});
    QVERIFY(pdfinfo.waitForFinished(30000));
    QCOMPARE(pdfinfo.exitCode(), 0);
    const QString printed = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    QVERIFY2(QRegularExpression(QStringLiteral("(?m)^Pages:\\s+1$")).match(printed).hasMatch(), qPrintable(printed));

    // The table as the teacher sees it (only Anna's games), read back by openpyxl.
    w.findChild<QLineEdit*>()->setText(QStringLiteral("Анна"));
    w.Table().sortByColumn(GamesModel::FinishedColumn, Qt::AscendingOrder);
    QCOMPARE(w.SaveTable(exports_ + "/games.xlsx"), QString());
    w.findChild<QLineEdit*>()->clear();
    const QStringList lines = XlsxRows(exports_ + "/games.xlsx");
    QCOMPARE(lines.size(), 3);
    QStringList headings;
    for (const char* heading : tarnova::WorkbookHeadings) headings << "str:" + QString::fromUtf8(heading);
    QCOMPARE(lines[0], headings.join('|'));
    const QStringList first = lines[1].split('|');
    QCOMPARE(first.mid(0, tarnova::ColumnFile),
             QStringList({"str:Анна Смирнова", "str:ann", "str:pc-1", "datetime:2026-12-10 09:31:40", "num:2",
                          "num:16", "num:125", "str:16 июля", "num:46", ""}));
    QVERIFY(first[tarnova::ColumnFile].endsWith("/ann/2026-12-10_09-31-40_ann_pc-1.txt"));
    QVERIFY(lines[2].startsWith("str:Анна Смирнова|str:ann|str:pc-1|datetime:2026-12-12 10:02:00|num:5|num:0|num:162"));

    // A file that was not played: its reason in the workbook as in the table, in Russian.
    w.findChild<QLineEdit*>()->setText(QStringLiteral("broken"));
    QCOMPARE(w.SaveTable(exports_ + "/broken.xlsx"), QString());
    w.findChild<QLineEdit*>()->clear();
    const QStringList broken = XlsxRows(exports_ + "/broken.xlsx");
    QCOMPARE(broken.size(), 2);
    QVERIFY2(broken[1].split('|').value(tarnova::ColumnError).contains(QStringLiteral("broken.txt: строка 2: нет поля")),
             qPrintable(broken[1]));
}

void tst_LabWindow::exportRefused_data() {
    QTest::addColumn<QString>("what");   // table or chart
    QTest::addColumn<QString>("where");  // from the test's folder
    QTest::addColumn<QString>("message");
    // A folder in the file's place: one message in Russian, and the folder is as it was.
    QTest::newRow("table onto a folder") << "table" << "exports/taken.xlsx" << "не записывается: это папка";
    QTest::newRow("chart onto a folder") << "chart" << "exports/taken.png" << "не записывается: это папка";
    // Into the folders it reads the lab never writes, nor into their folders.
    QTest::newRow("table into the class") << "table" << "7b/games.xlsx" << "она туда не пишет";
    QTest::newRow("chart into a student's folder") << "chart" << "7b/ann/chart.pdf" << "она туда не пишет";
}

void tst_LabWindow::exportRefused() {
    QFETCH(QString, what);
    QFETCH(QString, where);
    QFETCH(QString, message);
    LabWindow& w = Opened();
    Select(w, {RowOf(w, "bob")});
    const QString path = home_.path() + "/" + where;
    if (where.startsWith("exports/")) QVERIFY(QDir().mkpath(path));
    const bool wasFolder = QFileInfo(path).isDir();
    const QString error = what == "table" ? w.SaveTable(path) : w.SaveChart(path, QSize(1024, 768));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(QFileInfo(path).isDir(), wasFolder);
    QCOMPARE(QFileInfo(path).exists(), wasFolder);
}

void tst_LabWindow::searchStoppedKeepsBest() {
    LabWindow& w = Opened();
    const int before = w.Model().rowCount();
    SearchPanel& search = w.Search();
    search.SetSeconds(600);
    search.SetThreads(1);
    QSignalSpy finished(&search, &SearchPanel::Finished);
    search.Start();
    QVERIFY(search.Running());
    QTest::qWait(800);  // the window goes on answering meanwhile
    search.Stop();
    QVERIFY(finished.wait(30000));
    QVERIFY(!search.Running());
    const auto result = finished.at(0).at(0).value<tarnova::SearchResult>();
    QVERIFY(result.seconds < 600);  // the stop ended it
    QVERIFY(!result.cycles.empty());

    // The best found so far joins the table and the chart, and plays as the search said.
    QCOMPARE(w.Model().rowCount(), before + 1);
    const LabGame& game = w.Model().Game(before);
    QVERIFY(game.found);
    QCOMPARE(game.player, QStringLiteral("Лучшая стратегия"));
    QCOMPARE(game.row.result.grade, result.grade);
    QCOMPARE(game.row.result.penaltyPoints, result.penaltyPoints);
    QCOMPARE(tarnova::Kopecks(game.row.result), tarnova::Kopecks(result.moneyGrn, result.moneyKop));
    QCOMPARE(w.Chart().Games().size(), std::size_t(1));

    // Saved as a strategy file, it replays to the same end.
    const QString file = exports_ + "/best.txt";
    QCOMPARE(w.SaveFoundStrategy(file), QString());
    std::vector<tarnova::Decisions> cycles;
    std::string message;
    QVERIFY2(tarnova::LoadStrategy(file.toStdString(), cycles, message), message.c_str());
    const tarnova::GameRecord replay = tarnova::RecordGame(cycles, false);
    QCOMPARE(replay.grade, result.grade);
    QCOMPARE(tarnova::Kopecks(replay), tarnova::Kopecks(result.moneyGrn, result.moneyKop));

    // Read again, the class keeps the search's game.
    QSignalSpy loaded(&w, &LabWindow::Loaded);
    w.OpenFolders(w.Folders());
    QVERIFY(loaded.wait(20000));
    QCOMPARE(w.Model().rowCount(), before + 1);
}

void tst_LabWindow::searchKeepsWhatIsAsked_data() {
    QTest::addColumn<bool>("clean");
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("games");
    QTest::addColumn<bool>("found");
    QTest::newRow("clean, step 100") << true << 0.0 << 100 << 20000 << true;
    // Zone 1 starts June with more inorganic matter than 5 % below its limit, and no pumping washes
    // that much out on the first day: nothing keeps it.
    QTest::newRow("clean, margin 5") << true << 5.0 << 1 << 2000 << false;
}

void tst_LabWindow::searchKeepsWhatIsAsked() {
    QFETCH(bool, clean);
    QFETCH(double, margin);
    QFETCH(int, step);
    QFETCH(int, games);
    QFETCH(bool, found);
    LabWindow& w = Opened();
    const int before = w.Model().rowCount();
    SearchPanel& search = w.Search();
    const auto reset = qScopeGuard([&search] {
        search.SetGames(0);
        search.SetKeeps(false, 0, 1);
    });
    search.SetSeconds(600);
    search.SetThreads(1);
    search.SetGames(std::uint64_t(games));
    search.SetKeeps(clean, margin, step);
    QSignalSpy finished(&search, &SearchPanel::Finished);
    search.Start();
    QVERIFY(finished.wait(120000));
    const auto result = finished.at(0).at(0).value<tarnova::SearchResult>();
    // The controls reached the search.
    QCOMPARE(result.clean, clean);
    QCOMPARE(result.margin, margin);
    QCOMPARE(result.step, step);
    QCOMPARE(result.found, found);

    if (!found) {
        QVERIFY(result.cycles.empty());
        QVERIFY2(search.Status().contains(QStringLiteral("не нашлось стратегии")) &&
                     search.Status().contains(QStringLiteral("Стратегия не сохранена")),
                 qPrintable(search.Status()));
        QCOMPARE(w.Model().rowCount(), before);
        return;
    }
    QVERIFY2(search.Status().contains(QStringLiteral("шаг откачки %1 м³").arg(step)), qPrintable(search.Status()));
    QCOMPARE(w.Model().rowCount(), before + 1);
    // Pumping in whole steps, and no limit broken on any day, June included, as the game replays it.
    QVERIFY(!result.cycles.empty());
    for (const tarnova::Decisions& d : result.cycles) {
        QCOMPARE(d[tarnova::DecPumpOut] % step, 0);
        QCOMPARE(d[tarnova::DecPumpIn] % step, 0);
    }
    const tarnova::GameRecord replay = tarnova::RecordGame(result.cycles, true);
    QCOMPARE(replay.grade, result.grade);
    QCOMPARE(replay.days.size(), std::size_t(tarnova::GameDays));
    for (const tarnova::DayRecord& d : replay.days)
        QVERIFY2(!tarnova::AnyLimitBroken(d.state.Zones), qPrintable(QStringLiteral("a limit broken on day %1").arg(d.day)));
}

void tst_LabWindow::analysisNeedsOneGame_data() {
    QTest::addColumn<QStringList>("players");  // the rows selected
    QTest::addColumn<bool>("enabled");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("one") << QStringList{"Ким Орлова"} << true;
    QTest::newRow("two") << QStringList{"Ким Орлова", "bob"} << false;
    QTest::newRow("one not played") << QStringList{"broken"} << false;
}

void tst_LabWindow::analysisNeedsOneGame() {
    QFETCH(QStringList, players);
    QFETCH(bool, enabled);
    LabWindow& w = Opened();
    QVERIFY(SpoiltRow() >= 0);
    QList<int> rows;
    for (const QString& player : players) {
        rows << RowOf(w, player);
        QVERIFY(rows.last() >= 0);
    }
    Select(w, rows);
    QPushButton* button = ButtonOf(w, QStringLiteral("Анализ &решений"));
    QAction* action = MenuAction(w, QStringLiteral("&Анализ решений"));
    QVERIFY(button && action);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(action->isEnabled(), enabled);
}

void tst_LabWindow::analysisMarksTheCycleThatLostAGrade() {
    LabWindow& w = Opened();
    const int kim = SpoiltRow();
    QVERIFY(kim >= 0);
    w.Tabs().setCurrentIndex(0);
    Select(w, {kim});
    AnalysisPanel& analysis = w.Analyser();
    analysis.SetGames(400'000);
    analysis.SetThreads(2);
    QSignalSpy finished(&analysis, &AnalysisPanel::Finished);
    ButtonOf(w, QStringLiteral("Анализ &решений"))->click();
    QVERIFY(analysis.Running());
    QVERIFY(finished.wait(120000));
    QVERIFY(!analysis.Running());
    const tarnova::Analysis& result = analysis.Result();
    QVERIFY(!result.interrupted);
    QCOMPARE(result.cycles.size(), Best.size());

    // Its tab, shown once it is ready, says whose game and which file.
    AnalysisView& view = w.AnalysisTab();
    QCOMPARE(w.Tabs().currentWidget(), &view);
    QCOMPARE(w.Tabs().tabText(w.Tabs().currentIndex()), QStringLiteral("&Анализ"));
    QVERIFY2(view.Heading().contains(QStringLiteral("Ким Орлова")) &&
                 view.Heading().contains(QStringLiteral("kim/2026-12-13_11-00-00_kim_pc-4.txt")),
             qPrintable(view.Heading()));

    // A row per cycle; the spoilt one alone marked, tinted and given the better decision.
    QTableWidget& table = view.Table();
    QCOMPARE(table.rowCount(), int(Best.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const bool spoilt = row + 1 == SpoiltCycle;
        const QTableWidgetItem* first = table.item(row, AnalysisView::CycleColumn);
        QCOMPARE(first->text().startsWith(AnalysisView::BlunderMark), spoilt);
        QCOMPARE(first->background().style() != Qt::NoBrush, spoilt);
        QCOMPARE(table.item(row, AnalysisView::BetterColumn)->text().isEmpty(), !spoilt);
    }
    const int row = SpoiltCycle - 1;
    QStringList own;
    for (int column = AnalysisView::PumpOutColumn; column <= AnalysisView::LengthColumn; ++column)
        own << table.item(row, column)->text();
    QCOMPARE(own.join(' '), QStringLiteral("4431 4068 0 0 3"));
    const QString better = table.item(row, AnalysisView::BetterColumn)->text();
    QVERIFY2(better.split(' ').size() == 5 && better != own.join(' '), qPrintable(better));
    QVERIFY2(table.item(row, AnalysisView::BeforeColumn)->text().startsWith(QStringLiteral("5, ")) &&
                 table.item(row, AnalysisView::AfterColumn)->text().startsWith(QStringLiteral("4, ")),
             qPrintable(table.item(row, AnalysisView::BeforeColumn)->text()));

    // The chart, drawn at the size of its place: the spoilt cycle's days shaded red on the plot,
    // and no others; its date under the plot in that red, and no other date.
    AnalysisChartView& chart = view.ChartView();
    QTRY_VERIFY(chart.Drawing() && chart.Drawing()->PageSize() == QSizeF(chart.size()));
    const tarnova::AnalysisChart& drawing = *chart.Drawing();
    const QImage image = chart.grab().toImage();
    QCOMPARE(image.size(), chart.size());
    const tarnova::CycleCost& cost = result.cycles[std::size_t(row)];
    const double from = drawing.X(cost.firstDay), to = drawing.X(cost.lastDay + 1);
    const QColor shade(OverWhite(tarnova::PenaltyMarkRgb, tarnova::BlunderShadeAlpha));
    const QRect plot = drawing.PlotArea().toAlignedRect() & image.rect();
    int inside = 0, outside = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
            if (Near(image.pixel(x, y), shade, 6)) ++(x >= from - 1 && x <= to + 1 ? inside : outside);
    QVERIFY2(inside > (to - from) * plot.height() / 2, qPrintable(QString::number(inside)));
    QCOMPARE(outside, 0);
    int redDate = 0, redElsewhere = 0;
    for (int y = plot.bottom() + 8; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) == (tarnova::PenaltyMarkRgb & RGB_MASK))
                ++(std::abs(x - from) < 80 ? redDate : redElsewhere);
    QVERIFY(redDate > 0);
    QCOMPARE(redElsewhere, 0);

    // Another game selected, the analysis stays until the next one.
    Select(w, {RowOf(w, "bob")});
    QCOMPARE(table.rowCount(), int(Best.size()));
    QVERIFY(view.Heading().contains(QStringLiteral("Ким Орлова")));
}

void tst_LabWindow::analysisStopped() {
    LabWindow& w = Opened();
    Select(w, {RowOf(w, "Вера Петрова")});
    AnalysisPanel& analysis = w.Analyser();
    analysis.SetGames(tarnova::MaxAnalysisGames);
    QSignalSpy finished(&analysis, &AnalysisPanel::Finished);
    analysis.Start();
    QVERIFY(analysis.Running());
    analysis.Stop();
    QVERIFY(finished.wait(60000));
    QVERIFY(!analysis.Running());
    QVERIFY(analysis.Result().interrupted);
    QVERIFY(analysis.CanStart());
    // What it found replaces the analysis before, and says it was cut short.
    const AnalysisView& view = w.AnalysisTab();
    QVERIFY2(view.Heading().contains(QStringLiteral("Вера Петрова")) &&
                 view.Heading().contains(QStringLiteral("остановлен досрочно")),
             qPrintable(view.Heading()));
    QCOMPARE(w.AnalysisTab().Table().rowCount(), int(analysis.Result().cycles.size()));

    // A window closed during an analysis stops it and waits for it: nothing outlives the window.
    auto other = std::make_unique<LabWindow>();
    QSignalSpy loaded(other.get(), &LabWindow::Loaded);
    other->OpenFolders({classFolder_});
    QVERIFY(loaded.wait(20000));
    Select(*other, {RowOf(*other, "Вера Петрова")});
    other->Analyser().SetGames(tarnova::MaxAnalysisGames);
    other->Analyser().Start();
    QVERIFY(other->Analyser().Running());
    QTest::qWait(300);
    other.reset();
}

void tst_LabWindow::reloadClearsChart() {
    // Read again, the games are new rows: nothing is selected, so nothing is charted or exported.
    LabWindow& w = Opened();
    Select(w, {RowOf(w, "bob"), RowOf(w, "Вера Петрова")});
    QCOMPARE(w.Chart().Games().size(), std::size_t(2));
    QSignalSpy loaded(&w, &LabWindow::Loaded);
    w.OpenFolders(w.Folders());
    QVERIFY(loaded.wait(20000));
    QVERIFY(!w.Chart().Drawing());
    QCOMPARE(w.ChartedRows().size(), std::size_t(0));
    for (int row = 0; row < w.Model().rowCount(); ++row)
        QVERIFY(!w.Model().index(row, GamesModel::PlayerColumn).data(Qt::DecorationRole).isValid());
}

void tst_LabWindow::namesShownAsWritten_data() {
    QTest::addColumn<QString>("name");   // the player's name in the record
    QTest::addColumn<QString>("shown");  // as the table and the chart show it
    QTest::newRow("markup") << "<b>Анна</b> <img src=/nowhere>" << "<b>Анна</b> <img src=/nowhere>";
    QTest::newRow("zero-width space") << QString::fromUtf8("x\u200Bb") << "x\\xe2\\x80\\x8bb";
    QTest::newRow("backslash") << "C:\\Users" << "C:\\\\Users";  // written \\ as messages write it
}

void tst_LabWindow::namesShownAsWritten() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // A name is text, never markup, and is made printable once: the table and the chart agree.
    const QString folder = home_.path() + "/names/" + QTest::currentDataTag();
    Write(folder + "/game.txt", "# name: " + name.toStdString() + "\n0 0 0 0 3\n");
    Write(folder + "/<i>broken</i>.txt", "1 2\n");
    GamesModel model;
    model.SetGames(LoadGames({folder}));
    QCOMPARE(model.rowCount(), 2);
    const int game = model.Game(0).played() ? 0 : 1;
    QCOMPARE(model.index(game, GamesModel::PlayerColumn).data().toString(), shown);
    const QString tip = model.index(1 - game, GamesModel::NoteColumn).data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains("&lt;i&gt;broken&lt;/i&gt;") && !tip.contains("<i>"), qPrintable(tip));

    LabWindow w;
    QSignalSpy loaded(&w, &LabWindow::Loaded);
    w.OpenFolders({folder});
    QVERIFY(loaded.wait(20000));
    Select(w, {0, 1});
    QVERIFY(w.Chart().Drawing());
    QVERIFY2(w.Chart().Drawing()->Title().startsWith(shown + ":"), qPrintable(w.Chart().Drawing()->Title()));
    for (const QLabel* label : w.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Папки:"))) QCOMPARE(label->textFormat(), Qt::PlainText);
}

void tst_LabWindow::printIntoFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ok");
    QTest::newRow("a new file") << "exports/printed-new.pdf" << true;
    QTest::newRow("a name without .pdf") << "exports/printout" << true;
    QTest::newRow("a device that is always full") << "/dev/full" << false;
    QTest::newRow("into the class folder") << "7b/printed.pdf" << false;
}

void tst_LabWindow::printIntoFile() {
    QFETCH(QString, file);
    QFETCH(bool, ok);
    // Printed into a file, the chart is a PDF written whole or not at all; a failure is told.
    LabWindow& w = Opened();
    Select(w, {RowOf(w, "bob")});
    const QString path = file.startsWith('/') ? file : home_.path() + "/" + file;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const QString error = w.Print(printer);
    QCOMPARE(error.isEmpty(), ok);
    if (!ok) {
        QVERIFY(!file.startsWith("7b") || !QFileInfo::exists(path));
        return;
    }
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    QVERIFY(pdfinfo.waitForFinished(30000));
    QCOMPARE(pdfinfo.exitCode(), 0);
    QVERIFY(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains(QRegularExpression("(?m)^Pages:\\s+1$")));
}

void tst_LabWindow::readingIsBounded() {
    // A file is read no further than the bound, even one that grows past it while it is read.
    const QString path = home_.path() + "/bounded.txt";
    Write(path, "0 0 0 0 3\n0 0 0 0 3\n0 0 0 0 3\n");
    std::vector<tarnova::Decisions> cycles;
    std::string message;
    QVERIFY(!tarnova::LoadStrategy(path.toStdString(), cycles, message, nullptr, true, false, 16));
    QVERIFY2(RussianMessage(message).endsWith(QStringLiteral("не читается: файл больше, чем разрешено")),
             message.c_str());
    QVERIFY(tarnova::LoadStrategy(path.toStdString(), cycles, message, nullptr, true, false, 30));
    QCOMPARE(cycles.size(), std::size_t(3));
}

void tst_LabWindow::remembersFolders() {
    // The folders opened last come back in a new window; with none, the player's own records.
    QCOMPARE(LabWindow::StartFolders(), QStringList({classFolder_}));
    const QString settings = qEnvironmentVariable("XDG_CONFIG_HOME") + "/tarnova/tarnova-lab.ini";
    QVERIFY(QFileInfo(settings).isFile());
    QVERIFY(QFile::remove(settings));
    QCOMPARE(LabWindow::StartFolders(), QStringList());
    QVERIFY(QDir().mkpath(home_.path() + "/data/tarnova/games"));
    QCOMPARE(LabWindow::StartFolders(), QStringList({home_.path() + "/data/tarnova/games"}));
}

void tst_LabWindow::classFolderUntouched() {
    window_.reset();
    QCOMPARE(Snapshot(classFolder_), before_);
}

// The lab's settings go to the usual per-user place under XDG_CONFIG_HOME, which Qt reads once,
// before the first settings are opened; so it is set before the application object is made.
int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    tst_LabWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_labwindow.moc"
