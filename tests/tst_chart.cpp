// Tests of the chart of played games: the PNG, SVG and PDF files it writes, at the size asked for,
// the red marks of the July days that broke a limit, the summary of each game, the texts of a
// chart on a small page (large enough, apart, on the page), and the files it refuses to write.

#include <QtTest>

#include <QBuffer>
#include <QDirIterator>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "sim/AnalysisChart.h"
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

// A text of an SVG chart as it is seen in the picture.
struct SvgText {
    QString text;
    double pixels = 0;  // the size of its font, in pixels of the picture
    QRectF box;         // where it lies, in pixels of the picture
};

// The transform in an SVG `transform` attribute; QSvgGenerator writes matrix(a,b,c,d,e,f).
bool ParseTransform(const QString& text, QTransform& transform) {
    static const QRegularExpression matrix(QStringLiteral(R"(^\s*matrix\(([^)]*)\)\s*$)"));
    const QRegularExpressionMatch match = matrix.match(text);
    if (!match.hasMatch()) return false;
    const QStringList parts =
        match.captured(1).split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    if (parts.size() != 6) return false;
    double m[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        m[i] = parts[i].toDouble(&ok);
        if (!ok) return false;
    }
    transform = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    return true;
}

// Every text of an SVG with the size of its font as the picture shows it: the font-size of the
// text element, or else of the nearest element around it that sets one (QSvgGenerator sets it on
// the <g> around a text, and on the text itself), scaled by the transforms of the elements around
// it and by the picture's size against its viewBox. Its box is measured with that font, and is
// the box around the text as transformed. `error` tells what could not be read.
QList<SvgText> SvgTexts(const QByteArray& svg, QString& error) {
    struct Frame {
        double fontSize = 16;  // the size SVG gives text when nothing sets one
        QString family = QStringLiteral("DejaVu Sans");
        bool bold = false;
        QTransform toPicture;
    };
    QList<SvgText> texts;
    QList<Frame> frames;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            frames.removeLast();
            continue;
        }
        if (!xml.isStartElement()) continue;
        Frame frame = frames.isEmpty() ? Frame() : frames.constLast();
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            const QStringList box =
                a.value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const double width = a.value(QLatin1String("width")).toDouble();
            const double height = a.value(QLatin1String("height")).toDouble();
            if (box.size() != 4 || width <= 0 || height <= 0) {
                error = QStringLiteral("no size or viewBox in pixels");
                return {};
            }
            frame.toPicture = QTransform::fromTranslate(-box[0].toDouble(), -box[1].toDouble()) *
                              QTransform::fromScale(width / box[2].toDouble(), height / box[3].toDouble());
        }
        if (a.hasAttribute(QLatin1String("font-size"))) {
            QString size = a.value(QLatin1String("font-size")).toString();
            if (size.endsWith(QLatin1String("px"))) size.chop(2);
            bool ok = false;
            frame.fontSize = size.toDouble(&ok);
            if (!ok) {
                error = QStringLiteral("font-size \"%1\"").arg(size);
                return {};
            }
        }
        if (a.hasAttribute(QLatin1String("font-family")))
            frame.family = a.value(QLatin1String("font-family")).toString();
        if (a.hasAttribute(QLatin1String("font-weight")))
            frame.bold = a.value(QLatin1String("font-weight")).toInt() >= 600;
        if (a.hasAttribute(QLatin1String("transform"))) {
            QTransform local;
            if (!ParseTransform(a.value(QLatin1String("transform")).toString(), local)) {
                error = QStringLiteral("transform \"%1\"").arg(a.value(QLatin1String("transform")));
                return {};
            }
            frame.toPicture = local * frame.toPicture;
        }
        frames.append(frame);
        if (xml.name() != QLatin1String("text")) continue;
        const double x = a.value(QLatin1String("x")).toDouble(), y = a.value(QLatin1String("y")).toDouble();
        SvgText text;
        text.text = xml.readElementText();  // up to and with its end, which the loop then does not see
        frames.removeLast();
        if (text.text.trimmed().isEmpty()) continue;
        // A transform that stretches one way more than the other is held to the lesser stretch:
        // the smaller singular value of its linear part.
        const QTransform& t = frame.toPicture;
        const double sum = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
        const double det = t.m11() * t.m22() - t.m12() * t.m21();
        const double least = (sum - std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2;
        text.pixels = frame.fontSize * std::sqrt(std::max(0.0, least));
        QFont font(frame.family);
        font.setPixelSize(qRound(frame.fontSize));
        font.setBold(frame.bold);
        const QFontMetricsF metrics(font);
        text.box = t.mapRect(QRectF(x, y - metrics.ascent(), metrics.horizontalAdvance(text.text), metrics.height()));
        texts << text;
    }
    if (xml.hasError()) error = xml.errorString();
    return texts;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program of poppler-utils on a PDF and returns what it wrote; empty when it is missing.
QString Poppler(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return {};
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("(%1 failed)").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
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
    void gameColours_data();
    void gameColours();
    void textSizes_data();
    void textSizes();
    void textsApart_data();
    void textsApart();
    void analysisChartTexts_data();
    void analysisChartTexts();
    void longSummariesOnASmallPage();
    void writesPdf_data();
    void writesPdf();
    void summary_data();
    void summary();
    void refusals_data();
    void refusals();
    void svgOfHostileNames_data();
    void svgOfHostileNames();
    void longestNames_data();
    void longestNames();
    void playerKeepsItsLook();
    void decisionsAsSteps_data();
    void decisionsAsSteps();
};

// The pages that a chart is tried on: its own, a classroom projector's, and the smallest.
const QSize Projector(1024, 768);
const QSize Smallest(MinPlotWidth, MinPlotHeight);

void tst_Chart::format_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<ChartFormat>("expected");
    QTest::newRow("png") << "out.png" << ChartFormat::Png;
    QTest::newRow("svg") << "charts/out.svg" << ChartFormat::Svg;
    QTest::newRow("capitals") << "OUT.PNG" << ChartFormat::Png;
    QTest::newRow("pdf") << "charts/out.pdf" << ChartFormat::Pdf;
    QTest::newRow("pdf in capitals") << "Out.PdF" << ChartFormat::Pdf;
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
    QTest::addColumn<QSize>("size");
    const QSize own(ChartWidth, ChartHeight);
    QTest::newRow("one png") << "chart.png" << "I" << false << true << own;
    QTest::newRow("one svg over an old one") << "chart.svg" << "I" << true << true << own;
    QTest::newRow("clean png") << "chart.png" << "C" << false << false << own;
    QTest::newRow("clean svg") << "chart.svg" << "C" << false << false << own;
    QTest::newRow("three png over an old one") << "chart.png" << "ICS" << true << true << own;
    QTest::newRow("three svg") << "chart.svg" << "ICS" << false << true << own;
    QTest::newRow("eight png") << "chart.png" << "ICSCICSC" << false << true << own;
    QTest::newRow("eight png for a projector") << "chart.png" << "ICSCICSC" << false << true << Projector;
    QTest::newRow("eight svg for a projector") << "chart.svg" << "ICSCICSC" << true << true << Projector;
    QTest::newRow("clean png for a projector") << "chart.png" << "C" << false << false << Projector;
    QTest::newRow("one svg, smallest") << "chart.svg" << "I" << false << true << Smallest;
    QTest::newRow("three png, largest") << "chart.png" << "ICS" << false << true << QSize(MaxPlotWidth, MaxPlotHeight);
    QTest::newRow("one png, wide") << "chart.png" << "S" << false << true << QSize(1920, 1080);
}

void tst_Chart::writesFile() {
    QFETCH(QString, file);
    QFETCH(QString, games);
    QFETCH(bool, replace);
    QFETCH(bool, marked);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    if (replace) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write("an older file, longer than nothing") > 0);
    }

    const std::string message = DrawChart(Games(games), path.toStdString(), size);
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
        QCOMPARE(reader.size(), size);
    } else {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QSvgRenderer svg(bytes);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), size);
        QCOMPARE(svg.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(size)));
    }
    const QImage picture = Picture(path, bytes);
    QCOMPARE(picture.size(), size);
    QCOMPARE(MarkPixels(picture, picture.rect()) > 0, marked);
}

void tst_Chart::marksPenaltyDays_data() {
    QTest::addColumn<QString>("games");
    QTest::addColumn<QSize>("page");
    const QSize own(ChartWidth, ChartHeight);
    QTest::newRow("idle") << "I" << own;
    QTest::newRow("steady") << "S" << own;
    QTest::newRow("clean") << "C" << own;
    QTest::newRow("three") << "ISC" << own;
    QTest::newRow("idle for a projector") << "I" << Projector;
    QTest::newRow("clean for a projector") << "C" << Projector;
    QTest::newRow("eight for a projector") << "ISCSICSC" << Projector;
}

// Each July day on which a panel's value broke that panel's limit has a red mark at its place; no
// mark lies in June, and a panel with no such day has none at all.
void tst_Chart::marksPenaltyDays() {
    QFETCH(QString, games);
    QFETCH(QSize, page);
    const std::vector<ChartGame> played = Games(games);
    const ChartDrawing drawing(played, page);
    QCOMPARE(drawing.PageSize(), QSizeF(page));
    const QImage image = drawing.Render();
    QCOMPARE(image.size(), page);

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

void tst_Chart::gameColours_data() {
    QTest::addColumn<QSize>("page");
    QTest::newRow("own size") << QSize(ChartWidth, ChartHeight);
    QTest::newRow("projector") << Projector;
    QTest::newRow("smallest") << Smallest;
}

void tst_Chart::gameColours() {
    QFETCH(QSize, page);
    const ChartDrawing drawing(Games("ICSCICSC"), page);
    const QImage image = drawing.Render();
    QCOMPARE(image.size(), page);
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

namespace {

// The chart of `games` at `page` as an SVG file in `dir`, and its texts; `error` says what failed.
QList<SvgText> ChartTexts(const std::vector<ChartGame>& games, QSize page, const QTemporaryDir& dir,
                          QString& error) {
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    error = QString::fromStdString(DrawChart(games, path.toStdString(), page));
    if (!error.isEmpty()) return {};
    return SvgTexts(ReadAll(path), error);
}

// The first text that lies off the page or over another one, with a little slack for rounding;
// empty when there is none.
QString Crowded(const QList<SvgText>& texts, QSize page) {
    constexpr double Slack = 0.75;
    const QRectF sheet = QRectF(QPointF(0, 0), QSizeF(page)).adjusted(-Slack, -Slack, Slack, Slack);
    const auto where = [](const SvgText& t) {
        return QStringLiteral("\"%1\" at %2,%3 %4x%5")
            .arg(t.text)
            .arg(t.box.x(), 0, 'f', 1)
            .arg(t.box.y(), 0, 'f', 1)
            .arg(t.box.width(), 0, 'f', 1)
            .arg(t.box.height(), 0, 'f', 1);
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!sheet.contains(texts[i].box)) return where(texts[i]) + QStringLiteral(" is not on the page");
        const QRectF inner = texts[i].box.adjusted(Slack, Slack, -Slack, -Slack);
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (inner.intersects(texts[j].box.adjusted(Slack, Slack, -Slack, -Slack)))
                return where(texts[i]) + QStringLiteral(" overlaps ") + where(texts[j]);
    }
    return {};
}

}  // namespace

void tst_Chart::textSizes_data() {
    QTest::addColumn<QString>("games");
    QTest::addColumn<QSize>("page");
    QTest::newRow("eight for a projector") << "ICSCICSC" << Projector;
    QTest::newRow("one for a projector") << "I" << Projector;
    QTest::newRow("eight at its own size") << "ICSCICSC" << QSize(ChartWidth, ChartHeight);
    QTest::newRow("three, smallest") << "ICS" << Smallest;
    QTest::newRow("one, wide and low") << "S" << QSize(1920, 1080);
}

// However small the page, no text of the chart is smaller than MinTextPixels in its picture.
void tst_Chart::textSizes() {
    QFETCH(QString, games);
    QFETCH(QSize, page);
    QTemporaryDir dir;
    QString error;
    const QList<SvgText> texts = ChartTexts(Games(games), page, dir, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The texts were found: the zones' names, the dates, the names of the lower panels.
    QStringList seen;
    for (const SvgText& t : texts) seen << t.text;
    for (const char* text : {"Завод", "База отдыха", "1 июня", "31 июля", "Деньги, грн"})
        QVERIFY2(seen.contains(QString::fromUtf8(text)), text);
    const SvgText& smallest = *std::min_element(texts.begin(), texts.end(), [](const SvgText& a, const SvgText& b) {
        return a.pixels < b.pixels;
    });
    qInfo("%lld texts, the smallest %.2f px: \"%s\"", qlonglong(texts.size()), smallest.pixels,
          qPrintable(smallest.text));
    QVERIFY2(smallest.pixels >= MinTextPixels - 1e-9,
             qPrintable(QStringLiteral("\"%1\" is %2 px").arg(smallest.text).arg(smallest.pixels)));
}

namespace {

// An analysis of `cycles` cycles of `length` days from 1 June, grade 5 within reach until cycle
// `lost` lost it (0: none did), the money within reach falling by a few grn a cycle.
Analysis MadeAnalysis(int cycles, int length, int lost) {
    Analysis a;
    std::int64_t kopecks = 17'000;
    int grade = 5;
    for (int k = 1; k <= cycles; ++k) {
        CycleCost c;
        c.cycle = k;
        c.firstDay = 1 + (k - 1) * length;
        c.lastDay = std::min(GameDays, k * length);
        c.decisions = {1000, 1000, 0, 0, length};
        c.before = {grade, 0, kopecks, {}};
        if (k == lost) grade = 4;
        kopecks -= 35;
        c.after = {grade, grade == 5 ? 0 : 3, kopecks, {}};
        c.lostGrade = c.before.grade - c.after.grade;
        c.lostKopecks = c.before.kopecks - c.after.kopecks;
        a.cycles.push_back(c);
    }
    a.played = a.cycles.back().after;
    return a;
}

}  // namespace

void tst_Chart::analysisChartTexts_data() {
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lost");
    QTest::addColumn<QSize>("page");
    // The most cycles a game has, each of three days: the dates crowd the axis most.
    for (const QSize& page : {QSize(1600, 700), Projector, QSize(640, 300)})
        QTest::addRow("20 cycles, %dx%d", page.width(), page.height()) << 20 << 3 << 16 << page;
    QTest::newRow("a game stopped early") << 5 << 4 << 2 << QSize(900, 400);
    QTest::newRow("nothing lost") << 6 << 10 << 0 << QSize(1024, 400);
}

// The analysis chart: no text smaller than MinTextPixels, none off its page or over another, the
// date of every cycle's start and of the game's end shown when the plot has room for them.
void tst_Chart::analysisChartTexts() {
    QFETCH(int, cycles);
    QFETCH(int, length);
    QFETCH(int, lost);
    QFETCH(QSize, page);
    const Analysis analysis = MadeAnalysis(cycles, length, lost);
    const AnalysisChart chart(analysis, QSizeF(page));
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(page);
    generator.setViewBox(QRect(QPoint(0, 0), page));
    QPainter painter(&generator);
    chart.Paint(painter);
    painter.end();
    // QSvgGenerator gives the size in millimetres; the chart files give it in pixels.
    QString text = QString::fromUtf8(svg.data());
    text.replace(QRegularExpression(QStringLiteral(R"(<svg width="[0-9.]+mm" height="[0-9.]+mm")")),
                 QStringLiteral(R"(<svg width="%1" height="%2")").arg(page.width()).arg(page.height()));
    QString error;
    const QList<SvgText> texts = SvgTexts(text.toUtf8(), error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList seen;
    for (const SvgText& t : texts) seen << t.text;
    QVERIFY(seen.contains(QStringLiteral("Деньги, грн")));
    QVERIFY(seen.contains(QString::fromStdString(DateText(1))));
    // The end of a whole game is "конец", not a day it never played; a game ended early, its day.
    const int end = analysis.cycles.back().lastDay + 1;
    QVERIFY(seen.contains(end > tarnova::GameDays ? QStringLiteral("конец") : QString::fromStdString(DateText(end))));
    if (lost > 0) QVERIFY(seen.contains(QString::fromStdString(DateText(analysis.cycles[std::size_t(lost - 1)].firstDay))));
    const SvgText& smallest = *std::min_element(texts.begin(), texts.end(), [](const SvgText& a, const SvgText& b) {
        return a.pixels < b.pixels;
    });
    QVERIFY2(smallest.pixels >= MinTextPixels - 1e-9,
             qPrintable(QStringLiteral("\"%1\" is %2 px").arg(smallest.text).arg(smallest.pixels)));
    const QString crowded = Crowded(texts, page);
    QVERIFY2(crowded.isEmpty(), qPrintable(crowded));
}

void tst_Chart::textsApart_data() {
    QTest::addColumn<QString>("games");
    QTest::addColumn<QSize>("page");
    for (const QSize& page : {QSize(ChartWidth, ChartHeight), Projector, QSize(1280, 720), Smallest})
        for (const char* games : {"I", "ICS", "ICSCICSC"})
            QTest::addRow("%d game(s), %dx%d", int(strlen(games)), page.width(), page.height()) << games << page;
}

// Every text of the chart lies on the page, and none over another: the key and the legend go on
// to another line where they do not fit, and the panels' labels stand apart.
void tst_Chart::textsApart() {
    QFETCH(QString, games);
    QFETCH(QSize, page);
    QTemporaryDir dir;
    QString error;
    const QList<SvgText> texts = ChartTexts(Games(games), page, dir, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(texts.size() > 50);
    const QString crowded = Crowded(texts, page);
    QVERIFY2(crowded.isEmpty(), qPrintable(crowded));
}

// Eight games with long names on a projector's page: the names are cut short, each summary is
// shown whole, going on to another line where it must, and nothing overlaps.
void tst_Chart::longSummariesOnASmallPage() {
    std::vector<ChartGame> games = Games("ICSCICSC");
    for (std::size_t n = 0; n < games.size(); ++n)
        games[n].label = "Ученица седьмого «Б» класса с очень длинным именем, номер " + std::to_string(n + 1);
    QTemporaryDir dir;
    QString error;
    const QList<SvgText> texts = ChartTexts(games, Projector, dir, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString crowded = Crowded(texts, Projector);
    QVERIFY2(crowded.isEmpty(), qPrintable(crowded));

    // Each game's summary in pieces, as the legend has them: every piece stands whole between
    // the joints of the texts drawn, as often as the games have it.
    const ChartDrawing drawing(games, QSizeF(Projector));
    const QRegularExpression joint(QStringLiteral(" · | — "));
    QMap<QString, int> wanted, drawn;
    for (const QString& entry : drawing.LegendEntries())
        for (const QString& piece : entry.section(QStringLiteral(" — "), 1).split(joint)) ++wanted[piece];
    for (const SvgText& t : texts)
        for (const QString& piece : t.text.split(joint)) ++drawn[piece];
    QVERIFY(wanted.contains(QStringLiteral("прервана 16 июля")));  // a long summary among them
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        QVERIFY2(drawn.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("\"%1\" drawn %2 times of %3").arg(it.key()).arg(drawn.value(it.key())).arg(it.value())));
    // The names are cut short in the middle: their start and their end are both there.
    const auto cut = std::count_if(texts.begin(), texts.end(), [](const SvgText& t) {
        return t.text.startsWith(QStringLiteral("Ученица")) && t.text.contains(QStringLiteral("…")) &&
               QRegularExpression(QStringLiteral("номер \\d — ")).match(t.text).hasMatch();
    });
    QCOMPARE(cut, qsizetype(games.size()));
}

void tst_Chart::writesPdf_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("games");
    QTest::addColumn<QSize>("size");
    QTest::newRow("three at the chart's own size") << "chart.pdf" << "ICS" << QSize(ChartWidth, ChartHeight);
    QTest::newRow("eight for a projector") << "CHART.PDF" << "ICSCICSC" << Projector;
    QTest::newRow("one, wide and low") << "chart.pdf" << "I" << QSize(1920, 1080);
    QTest::newRow("one, smallest") << "chart.pdf" << "S" << Smallest;
}

// One landscape A4 page, the chart on it as large as it fits with its proportions kept, in the
// middle, its texts kept as text.
void tst_Chart::writesPdf() {
    QFETCH(QString, file);
    QFETCH(QString, games);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(file);
    const std::string message = DrawChart(Games(games), path.toStdString(), size);
    QVERIFY2(message.empty(), message.c_str());
    QCOMPARE(Entries(dir.path()), QStringList{file});
    QVERIFY(ReadAll(path).startsWith("%PDF-"));

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is needed to read the PDF");
    const QString info = Poppler(QStringLiteral("pdfinfo"), {path});
    const auto line = [&](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption).match(info);
    };
    QVERIFY2(line("^Pages: +1$").hasMatch(), qPrintable(info));
    const QRegularExpressionMatch sheet = line("^Page size: +([0-9.]+) x ([0-9.]+) pts");
    QVERIFY2(sheet.hasMatch(), qPrintable(info));
    QVERIFY(std::fabs(sheet.captured(1).toDouble() - 841.89) < 1);  // A4 across
    QVERIFY(std::fabs(sheet.captured(2).toDouble() - 595.28) < 1);

    const QString text = Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!text.isEmpty()) {
        QVERIFY2(text.contains(QStringLiteral("База отдыха")) && text.contains(QStringLiteral("Оценка")),
                 qPrintable(text.left(500)));
    }

    // Drawn at a low resolution, what is not white spans the chart: as wide against its height as
    // the size asked for (less the chart's own white margins), in the middle of the sheet.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) return;
    QVERIFY(!Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), path, dir.filePath("page")})
                 .startsWith(QLatin1Char('(')));
    const QImage picture(dir.filePath("page.png"));
    QVERIFY(!picture.isNull());
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 250) ink |= QRect(x, y, 1, 1);
    const double expected = double(size.width()) / size.height();
    const double seen = double(ink.width()) / ink.height();
    QVERIFY2(std::fabs(seen / expected - 1) < 0.05,
             qPrintable(QStringLiteral("%1 x %2 on a sheet of %3 x %4").arg(ink.width()).arg(ink.height())
                            .arg(picture.width()).arg(picture.height())));
    QVERIFY(std::abs(ink.center().x() - picture.width() / 2) < picture.width() / 25);
    // As large as it fits: it fills the sheet across or down, but for the margins.
    QVERIFY(ink.width() > picture.width() * 0.85 || ink.height() > picture.height() * 0.85);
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
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");
    const QSize own(ChartWidth, ChartHeight);
    const QString endings = QStringLiteral("must end in .png, .svg or .pdf");
    QTest::newRow("jpg") << "chart.jpg" << Setup::None << 1 << own << endings;
    QTest::newRow("no ending") << "chart" << Setup::None << 1 << own << endings;
    QTest::newRow("missing folder") << "missing/chart.png" << Setup::None << 1 << own
                                    << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("pdf in a missing folder") << "missing/chart.pdf" << Setup::None << 1 << own
                                             << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("folder in its place") << "chart.png" << Setup::FolderInPlace << 1 << own
                                         << QString::fromLocal8Bit(std::strerror(EISDIR));
    QTest::newRow("folder in a pdf's place") << "chart.pdf" << Setup::FolderInPlace << 1 << own
                                             << QString::fromLocal8Bit(std::strerror(EISDIR));
    QTest::newRow("file as a folder") << "plain/chart.png" << Setup::FileAsFolder << 1 << own
                                      << QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTest::newRow("read-only folder") << "locked/chart.svg" << Setup::ReadOnlyFolder << 1 << own
                                      << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("pdf in a read-only folder") << "locked/chart.pdf" << Setup::ReadOnlyFolder << 1 << own
                                               << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("no games") << "chart.png" << Setup::None << 0 << own << "no strategy";
    QTest::newRow("nine games") << "chart.svg" << Setup::None << 9 << own << "at most 8";
    QTest::newRow("too small a page") << "chart.png" << Setup::None << 1 << QSize(639, 480)
                                      << "from 640x480 to 4000x3000 pixels, not 639x480";
    QTest::newRow("too high a page") << "chart.pdf" << Setup::None << 1 << QSize(1024, 3001)
                                     << "from 640x480 to 4000x3000 pixels, not 1024x3001";
}

// One line naming the file and why, and nothing left behind.
void tst_Chart::refusals() {
    QFETCH(QString, file);
    QFETCH(Setup, setup);
    QFETCH(int, games);
    QFETCH(QSize, size);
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
    const QString message = QString::fromStdString(DrawChart(played, path.toStdString(), size));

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

void tst_Chart::decisionsAsSteps_data() {
    QTest::addColumn<QSize>("page");
    QTest::newRow("own size") << QSize(ChartWidth, ChartHeight);
    QTest::newRow("projector") << Projector;
}

void tst_Chart::decisionsAsSteps() {
    // The decisions' panels draw what was in force each day: 3000 m3 pumped in for the first
    // cycle of ten days, 4500 after it. "anna.txt" draws in solid black.
    QFETCH(QSize, page);
    const ChartDrawing drawing({Game("anna.txt", "2000 3000 4 2 10\n0 4500 9 1 3\n")}, page);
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
