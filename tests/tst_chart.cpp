// Tests of the chart of played games: the PNG and SVG files it writes, the red marks of the July
// days that broke a limit, the summary of each game, and the files it refuses to write.

#include <QtTest>

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "sim/Chart.h"
#include "sim/Strategy.h"

using namespace tarnova;

namespace {

// Never touched again after the start: every July day breaks a limit, so the game ends on
// 16 July (DayNo 46) with 16 points. Several limits break in June already.
const char* const Idle = "0 0 0 0 3\n";

// Inorganic matter in zone 3 rises above 220 in the last ten days: points on 21..30 July only.
const char* const Steady = "2000 3000 4 2 10\n";

// Steady with strong pumping for the last ten days: no penalty day at all, although inorganic
// matter in zone 3 comes within 0.3 mg/l of its limit (219.75 on 20 July).
const char* const Clean =
    "2000 3000 4 2 10\n2000 3000 4 2 10\n2000 3000 4 2 10\n2000 3000 4 2 10\n2000 3000 4 2 10\n"
    "5000 5000 2 0 10\n";

ChartGame Game(const std::string& name, const char* strategy) {
    const Strategy s = ReadStrategy(std::string_view(strategy));
    if (!s.ok()) qFatal("bad strategy fixture %s: %s", name.c_str(), s.error.c_str());
    return {name, RecordGame(s.cycles), {}};
}

// The games named by the letters of `which`: I(dle), S(teady), C(lean).
std::vector<ChartGame> Games(const QString& which) {
    std::vector<ChartGame> games;
    for (QChar c : which) {
        const std::string name = "plan" + std::to_string(games.size() + 1) + "-" + char(c.toLatin1()) + ".txt";
        games.push_back(Game(name, c == 'I' ? Idle : c == 'S' ? Steady : Clean));
    }
    return games;
}

bool IsMark(QRgb pixel) { return (pixel & RGB_MASK) == (PenaltyMarkRgb & RGB_MASK); }

int MarkPixels(const QImage& image, const QRect& area) {
    const QRect inside = area & image.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) count += IsMark(image.pixel(x, y));
    return count;
}

double QualityValue(const GameState& s, int quantity, int zone) {
    const ZoneQuality& q = s.Zones[std::size_t(zone)];
    return quantity == QuantityOxygen ? q.Oxygen : quantity == QuantityOrganic ? q.Organic : q.Inorganic;
}

bool QualityBreaks(const GameState& s, int quantity, int zone) {
    const float v = float(QualityValue(s, quantity, zone));
    const LimitRow& limit = ZoneLimits[std::size_t(zone)];
    return quantity == QuantityOxygen    ? OxygenBreaks(v, limit)
           : quantity == QuantityOrganic ? OrganicBreaks(v, limit)
                                         : InorganicBreaks(v, limit);
}

// Every file and folder under `dir`, hidden ones too.
QStringList Entries(const QString& dir) {
    QStringList names;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(dir).relativeFilePath(it.next());
    names.sort();
    return names;
}

// The picture in a chart file: a PNG as it is, an SVG as QSvgRenderer draws it at its own size.
QImage Picture(const QString& path, const QByteArray& bytes) {
    if (path.endsWith(QLatin1String(".png"))) return QImage::fromData(bytes, "png");
    QSvgRenderer svg(bytes);
    QImage image(svg.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

}  // namespace

class tst_Chart : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void writesFile_data();
    void writesFile();
    void marksPenaltyDays_data();
    void marksPenaltyDays();
    void gameColours();
    void summary_data();
    void summary();
    void refusals_data();
    void refusals();
    void svgOfHostileNames_data();
    void svgOfHostileNames();
    void longestNames_data();
    void longestNames();
    void playerKeepsItsLook();
    void decisionsAsSteps();
};

void tst_Chart::format_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<ChartFormat>("expected");
    QTest::newRow("png") << "out.png" << ChartFormat::Png;
    QTest::newRow("svg") << "charts/out.svg" << ChartFormat::Svg;
    QTest::newRow("capitals") << "OUT.PNG" << ChartFormat::Png;
    QTest::newRow("dots before") << "plan.v2.svg" << ChartFormat::Svg;
    QTest::newRow("jpg") << "out.jpg" << ChartFormat::Unknown;
    QTest::newRow("no ending") << "out" << ChartFormat::Unknown;
    QTest::newRow("no dot") << "outpng" << ChartFormat::Unknown;
    QTest::newRow("png inside") << "out.png.bak" << ChartFormat::Unknown;
    QTest::newRow("folder") << "out.png/" << ChartFormat::Unknown;
    QTest::newRow("empty") << "" << ChartFormat::Unknown;
}

void tst_Chart::format() {
    QFETCH(QString, path);
    QFETCH(ChartFormat, expected);
    QCOMPARE(ChartFormatOf(path.toStdString()), expected);
    const QString message = QString::fromStdString(ChartFormatMessage(path.toStdString()));
    if (expected == ChartFormat::Unknown) {
        QVERIFY(message.startsWith(path + ": "));
        QVERIFY(!message.contains('\n'));
    } else {
        QVERIFY2(message.isEmpty(), qPrintable(message));
    }
}

void tst_Chart::writesFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("games");
    QTest::addColumn<bool>("replace");  // an older file is in the way
    QTest::addColumn<bool>("marked");   // some game has a penalty day
    QTest::newRow("one png") << "chart.png" << "I" << false << true;
    QTest::newRow("one svg over an old one") << "chart.svg" << "I" << true << true;
    QTest::newRow("clean png") << "chart.png" << "C" << false << false;
    QTest::newRow("clean svg") << "chart.svg" << "C" << false << false;
    QTest::newRow("three png over an old one") << "chart.png" << "ICS" << true << true;
    QTest::newRow("three svg") << "chart.svg" << "ICS" << false << true;
    QTest::newRow("eight png") << "chart.png" << "ICSCICSC" << false << true;
}

void tst_Chart::writesFile() {
    QFETCH(QString, file);
    QFETCH(QString, games);
    QFETCH(bool, replace);
    QFETCH(bool, marked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    if (replace) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write("an older file, longer than nothing") > 0);
    }

    const std::string message = DrawChart(Games(games), path.toStdString());
    QVERIFY2(message.empty(), message.c_str());
    QCOMPARE(Entries(dir.path()), QStringList{file});  // no temporary file left beside it

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    if (file.endsWith(QLatin1String(".png"))) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(ChartWidth, ChartHeight));
    } else {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QSvgRenderer svg(bytes);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), QSize(ChartWidth, ChartHeight));
    }
    const QImage picture = Picture(path, bytes);
    QCOMPARE(picture.size(), QSize(ChartWidth, ChartHeight));
    QCOMPARE(MarkPixels(picture, picture.rect()) > 0, marked);
}

void tst_Chart::marksPenaltyDays_data() {
    QTest::addColumn<QString>("games");
    QTest::newRow("idle") << "I";
    QTest::newRow("steady") << "S";
    QTest::newRow("clean") << "C";
    QTest::newRow("three") << "ISC";
}

// Each July day on which a panel's value broke that panel's limit has a red mark at its place; no
// mark lies in June, and a panel with no such day has none at all.
void tst_Chart::marksPenaltyDays() {
    QFETCH(QString, games);
    const std::vector<ChartGame> played = Games(games);
    const ChartDrawing drawing(played);
    const QImage image = drawing.Render();
    QCOMPARE(image.size(), QSize(ChartWidth, ChartHeight));

    int marks = 0, juneBreaks = 0;
    for (int quantity = 0; quantity < 3; ++quantity)
        for (int zone = 0; zone < 3; ++zone) {
            const int panel = GridPanel(quantity, zone);
            const QRectF plot = drawing.PlotArea(panel);
            QVERIFY(image.rect().contains(plot.toRect()));
            int panelMarks = 0;
            for (const ChartGame& game : played)
                for (const DayRecord& d : game.record.days) {
                    if (!QualityBreaks(d.state, quantity, zone)) continue;
                    if (d.day <= 30) {
                        ++juneBreaks;
                        continue;
                    }
                    ++panelMarks;
                    const QPointF at = drawing.Position(panel, d.day, QualityValue(d.state, quantity, zone));
                    QVERIFY(plot.adjusted(-1, -1, 1, 1).contains(at));
                    QVERIFY2(IsMark(image.pixel(int(std::floor(at.x())), int(std::floor(at.y())))),
                             qPrintable(QStringLiteral("panel %1, day %2").arg(panel).arg(d.day)));
                }
            // The whole panel, with room for a mark on its edge; June up to the middle of 30 June,
            // which the marks of 1 July do not reach.
            const QRect around = plot.adjusted(-6, -6, 6, 6).toRect();
            QRect june = around;
            june.setRight(int(drawing.Position(panel, 30, 0).x()));
            QCOMPARE(MarkPixels(image, june), 0);
            if (panelMarks == 0) QCOMPARE(MarkPixels(image, around), 0);
            marks += panelMarks;
        }
    if (games.contains('I')) {
        QVERIFY(marks > 0);
        QVERIFY(juneBreaks > 0);  // so that the June check means something
    }
    if (marks == 0) QCOMPARE(MarkPixels(image, image.rect()), 0);  // not even in the key
}

void tst_Chart::gameColours() {
    const ChartDrawing drawing(Games("ICSCICSC"));
    const QImage image = drawing.Render();
    QSet<QRgb> seen;
    for (int n = 0; n < MaxChartGames; ++n) {
        const QRgb colour = GameColor(n).rgb();
        QVERIFY(!IsMark(colour));
        seen.insert(colour & RGB_MASK);
        bool shown = false;  // in the legend's swatch at least
        for (int y = 0; y < image.height() && !shown; ++y)
            for (int x = 0; x < image.width() && !shown; ++x) shown = (image.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK);
        QVERIFY2(shown, qPrintable(QStringLiteral("game %1").arg(n + 1)));
    }
    QCOMPARE(seen.size(), MaxChartGames);
}

void tst_Chart::summary_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("grn");
    QTest::addColumn<int>("kop");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("noMoneyDay");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole game") << 3 << 123 << 45 << 60 << 0
                                << "Оценка 4 · штрафных баллов 3 · осталось 123 грн 45 коп";
    QTest::newRow("few kopecks") << 0 << 0 << 5 << 60 << 0 << "Оценка 5 · штрафных баллов 0 · осталось 0 грн 5 коп";
    QTest::newRow("ended by points") << 16 << 285 << 0 << 46 << 0
                                     << "Оценка 2 · штрафных баллов 16 · осталось 285 грн 0 коп · прервана 16 июля";
    QTest::newRow("money ran out") << 12 << 0 << 0 << 60 << 25
                                   << "Оценка 3 · штрафных баллов 12 · денег нет с 25 июня";
    QTest::newRow("both") << 16 << 0 << 0 << 58 << 39
                          << "Оценка 2 · штрафных баллов 16 · денег нет с 9 июля · прервана 28 июля";
}

// The title of one game, and the legend entry of each of several, tell its grade, points and money.
void tst_Chart::summary() {
    QFETCH(int, points);
    QFETCH(int, grn);
    QFETCH(int, kop);
    QFETCH(int, lastDay);
    QFETCH(int, noMoneyDay);
    QFETCH(QString, expected);
    GameRecord r;
    r.penaltyPoints = points;
    r.grade = GradeFor(points);
    r.moneyGrn = grn;
    r.moneyKop = kop;
    r.lastDay = lastDay;
    r.noMoneyDay = noMoneyDay;

    const ChartDrawing one({{"plan.txt", r, {}}});
    QCOMPARE(one.Title(), "plan.txt: " + expected);
    QVERIFY(one.LegendEntries().isEmpty());

    const ChartDrawing two({{"first.txt", r, {}}, Game("second.txt", Clean)});
    QCOMPARE(two.Title(), QStringLiteral("Сравнение стратегий: 2"));
    QCOMPARE(two.LegendEntries().size(), 2);
    QCOMPARE(two.LegendEntries()[0], "first.txt — " + expected);
    QVERIFY(two.LegendEntries()[1].startsWith(QStringLiteral("second.txt — Оценка 5 · штрафных баллов 0 · ")));
}

enum class Setup { None, FolderInPlace, FileAsFolder, ReadOnlyFolder };

void tst_Chart::refusals_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("games");
    QTest::addColumn<QString>("reason");
    QTest::newRow("jpg") << "chart.jpg" << Setup::None << 1 << "must end in .png or .svg";
    QTest::newRow("no ending") << "chart" << Setup::None << 1 << "must end in .png or .svg";
    QTest::newRow("missing folder") << "missing/chart.png" << Setup::None << 1
                                    << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("folder in its place") << "chart.png" << Setup::FolderInPlace << 1
                                         << QString::fromLocal8Bit(std::strerror(EISDIR));
    QTest::newRow("file as a folder") << "plain/chart.png" << Setup::FileAsFolder << 1
                                      << QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("read-only folder") << "locked/chart.svg" << Setup::ReadOnlyFolder << 1
                                      << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("no games") << "chart.png" << Setup::None << 0 << "no strategy";
    QTest::newRow("nine games") << "chart.svg" << Setup::None << 9 << "at most 8";
}

// One line naming the file and why, and nothing left behind.
void tst_Chart::refusals() {
    QFETCH(QString, file);
    QFETCH(Setup, setup);
    QFETCH(int, games);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (setup == Setup::FolderInPlace) QVERIFY(QDir(dir.path()).mkdir(file));
    if (setup == Setup::FileAsFolder) {
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    if (setup == Setup::ReadOnlyFolder) {
        if (::geteuid() == 0) QSKIP("root writes into a read-only folder");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("locked"))).constData(), 0555) == 0);
    }
    const QStringList before = Entries(dir.path());

    std::vector<ChartGame> played;
    for (int n = 0; n < games; ++n) played.push_back(Game("plan" + std::to_string(n) + ".txt", Clean));
    const QString path = dir.filePath(file);
    const QString message = QString::fromStdString(DrawChart(played, path.toStdString()));

    if (setup == Setup::ReadOnlyFolder)
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("locked"))).constData(), 0755) == 0);
    QVERIFY2(message.startsWith(path + ": "), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY(!message.contains('\n'));
    QCOMPARE(Entries(dir.path()), before);
    if (setup == Setup::FolderInPlace) QVERIFY(QFileInfo(path).isDir());
}

void tst_Chart::svgOfHostileNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("games");
    const QList<QPair<const char*, QByteArray>> names{
        {"standard input", "<stdin>"},
        {"markup characters", "a&b<c>\"d'.txt"},
        {"a script in the title", "x</title><script>alert(1)</script><title>x/plan.txt"},
        {"control bytes", "plan\x01\x1b[31mred\x7f.txt"},
        {"not UTF-8", "plan\xff\xfe\xc3.txt"},
        {"a noncharacter", "plan\xef\xbf\xbe.txt"},
        {"an entity", "&amp;&#0;&lt;.txt"},
    };
    for (const auto& [what, name] : names)
        for (int games : {1, 3}) QTest::addRow("%s, %d game(s)", what, games) << name << games;
}

void tst_Chart::svgOfHostileNames() {
    // Every text of the chart, the title and the legend among them, is one that XML allows, with
    // its markup escaped: the file parses, and holds no element that the name smuggled in.
    QFETCH(QByteArray, name);
    QFETCH(int, games);
    QTemporaryDir dir;
    const std::string path = dir.filePath("chart.svg").toStdString();
    std::vector<ChartGame> all;
    for (int n = 0; n < games; ++n) all.push_back(Game(name.toStdString(), n == 1 ? Idle : Steady));
    QCOMPARE(QString::fromStdString(DrawChart(all, path)), QString());

    QFile f(QString::fromStdString(path));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList elements;
    QString title;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        elements << xml.name().toString();
        if (xml.name() == QStringLiteral("title") && title.isEmpty()) title = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(elements.count(QStringLiteral("title")), 1);
    QCOMPARE(elements.count(QStringLiteral("script")), 0);
    QCOMPARE(elements.first(), QStringLiteral("svg"));
    // The name stands in the title as the messages show it.
    const QString shown = QString::fromStdString(ShownInMessage(name.toStdString()));
    if (games == 1) QVERIFY2(title.startsWith(shown + QStringLiteral(": ")), qPrintable(title));
    // The drawn texts hold the name too, escaped by the SVG writer: it reads back whole.
    f.seek(0);
    const QByteArray svg = f.readAll();
    QVERIFY2(svg.contains(shown.toHtmlEscaped().toUtf8()), "the name is not drawn as shown");
}

void tst_Chart::longestNames_data() {
    QTest::addColumn<int>("length");
    for (int length : {244, 250, 255}) QTest::addRow("%d bytes", length) << length;
}

void tst_Chart::longestNames() {
    // Every name that the file system takes can be written, however long: the temporary file
    // beside it has a short name of its own.
    QFETCH(int, length);
    QTemporaryDir dir;
    const QString name = QString(length - 4, QLatin1Char('c')) + QStringLiteral(".png");
    const std::string path = dir.filePath(name).toStdString();
    QCOMPARE(QString::fromStdString(DrawChart(Games("S"), path)), QString());
    QCOMPARE(Entries(dir.path()), QStringList{name});
}

void tst_Chart::playerKeepsItsLook() {
    // A player's colour follows the name, not the order of the files: the same in both orders and
    // alone (names whose looks differ; a name whose look an earlier game took gets the next one).
    const ChartDrawing ab({Game("anna.txt", Idle), Game("boris.txt", Steady)});
    const ChartDrawing ba({Game("boris.txt", Steady), Game("anna.txt", Idle)});
    const ChartDrawing anna({Game("anna.txt", Idle)});
    const ChartDrawing boris({Game("boris.txt", Steady)});
    QVERIFY(anna.Colour(0) != boris.Colour(0));
    QCOMPARE(ab.Colour(0), anna.Colour(0));
    QCOMPARE(ab.Colour(1), boris.Colour(0));
    QCOMPARE(ba.Colour(0), boris.Colour(0));
    QCOMPARE(ba.Colour(1), anna.Colour(0));
    // The same name twice still gets two looks.
    const ChartDrawing twice({Game("anna.txt", Idle), Game("anna.txt", Steady)});
    QVERIFY(twice.Colour(0) != twice.Colour(1));
}

void tst_Chart::decisionsAsSteps() {
    // The decisions' panels draw what was in force each day: 3000 m3 pumped in for the first
    // cycle of ten days, 4500 after it. "anna.txt" draws in solid black.
    const ChartDrawing drawing({Game("anna.txt", "2000 3000 4 2 10\n0 4500 9 1 3\n")});
    QCOMPARE(drawing.Colour(0), QColor(Qt::black));
    const QImage image = drawing.Render();
    const auto dark = [&](int panel, double day, double value) {
        const QPoint at = drawing.Position(panel, day, value).toPoint();
        for (int dy = -2; dy <= 2; ++dy) {
            const QRgb p = image.pixel(at.x(), at.y() + dy);
            if (qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90) return true;
        }
        return false;
    };
    QVERIFY(dark(PumpInPanel, 5, 3000));
    QVERIFY(dark(PumpInPanel, 15, 4500));
    QVERIFY(!dark(PumpInPanel, 15, 3000));
    QVERIFY(!dark(PumpInPanel, 5, 4500));
    QVERIFY(dark(Aeration2Panel, 5, 4));
    QVERIFY(dark(Aeration2Panel, 25, 9));
    QVERIFY(dark(Aeration3Panel, 25, 1));
}

QTEST_MAIN(tst_Chart)
#include "tst_chart.moc"
