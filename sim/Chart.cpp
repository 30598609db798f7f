// The chart of played games, drawn with Qt Charts into a graphics scene that is painted offscreen.
// The layout is made for the page it is drawn on: texts scale with the page down to a smallest
// readable size, the room for each text follows its font, and the panels share what is left.

#include "sim/Chart.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include <QApplication>
#include <QBuffer>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include "io/RecordFile.h"
#include "io/SafeFile.h"
#include "sim/Output.h"
#include "sim/Strategy.h"

namespace tarnova {

namespace {

// The page, top to bottom: the title, the legend (several games), the key, the zone names, three
// rows of quality panels, the water level beside the money, and the decisions. The sizes are
// those of a page of ChartWidth x ChartHeight; a page of another size scales them.
constexpr double PageMargin = 16;
constexpr double PageTop = 8;
constexpr double LegendGap = 4;  // between the legend and the key
constexpr int LegendColumnRows = 4;  // up to this many games, the legend is one column
constexpr int LegendMaxLines = 3;  // lines of one legend entry, however narrow the page

// The texts' sizes in pixels. On a smaller page they shrink with it, but none below
// MinTextPixels, and the headers stay a pixel above the texts under them.
constexpr int AxisFontPixels = 14;
constexpr int TitleFontPixels = 26;
constexpr int LegendFontPixels = 17;
constexpr int LegendNarrowFontPixels = 14;  // in two columns
constexpr int KeyFontPixels = 16;
constexpr int HeaderFontPixels = 20;
constexpr int RowNameFontPixels = 18;

constexpr int AxisEndDay = FinalDay;  // 31 July, the end of the game's calendar

// What tells the games apart: a colour from the palette of Okabe and Ito, which stays distinct for
// viewers who do not tell red from green (none of them red, so that the penalty marks stand out),
// together with a line style and a marker shape, so that a print in black and white tells the games
// apart too.
constexpr std::array<QRgb, MaxChartGames> GameColors{
    qRgb(0, 114, 178),    // blue
    qRgb(230, 159, 0),    // orange
    qRgb(0, 158, 115),    // bluish green
    qRgb(204, 121, 167),  // reddish purple
    qRgb(86, 180, 233),   // sky blue
    qRgb(0, 0, 0),        // black
    qRgb(140, 140, 140),  // grey
    qRgb(117, 112, 179),  // violet
};
constexpr std::array<Qt::PenStyle, MaxChartGames> GameLineStyles{
    Qt::SolidLine, Qt::DashLine,  Qt::DotLine, Qt::DashDotLine,
    Qt::DashDotDotLine, Qt::SolidLine, Qt::DashLine, Qt::DotLine};
constexpr std::array<QScatterSeries::MarkerShape, MaxChartGames> GameMarkers{
    QScatterSeries::MarkerShapeCircle,   QScatterSeries::MarkerShapeRectangle,
    QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
    QScatterSeries::MarkerShapeStar,     QScatterSeries::MarkerShapePentagon,
    QScatterSeries::MarkerShapeStar,     QScatterSeries::MarkerShapeRotatedRectangle};
// A game's marker stands on its line every this many days, from the fifth of June.
constexpr int MarkerEvery = 10;
constexpr double MarkerSize = 11;
constexpr double PenaltyMarkSize = 9;

// The sizes of one page's texts and lines.
struct PageSizes {
    double scale = 1;  // the page against ChartWidth x ChartHeight
    double ink = 1;    // the width of lines and the size of markers against those of that page
    int title = TitleFontPixels, legend = LegendFontPixels, legendNarrow = LegendNarrowFontPixels,
        key = KeyFontPixels, header = HeaderFontPixels, rowName = RowNameFontPixels,
        axis = AxisFontPixels;
};

PageSizes SizesFor(QSizeF page) {
    PageSizes sizes;
    // The smaller of the two ratios, so that texts that fit across a page also fit down it.
    sizes.scale = std::min(page.width() / ChartWidth, page.height() / ChartHeight);
    // Lines and markers shrink less than the page, so that they stay plain beside texts that
    // stop shrinking at MinTextPixels.
    sizes.ink = std::max(sizes.scale, 0.75);
    const auto pixels = [&](int base, int least) {
        return std::max(least, int(std::lround(base * sizes.scale)));
    };
    sizes.title = pixels(TitleFontPixels, MinTextPixels + 4);
    sizes.legend = pixels(LegendFontPixels, MinTextPixels);
    sizes.legendNarrow = pixels(LegendNarrowFontPixels, MinTextPixels);
    sizes.key = pixels(KeyFontPixels, MinTextPixels);
    sizes.header = pixels(HeaderFontPixels, MinTextPixels + 1);
    sizes.rowName = pixels(RowNameFontPixels, MinTextPixels + 1);
    sizes.axis = pixels(AxisFontPixels, MinTextPixels);
    return sizes;
}

// The pen of game n's line.
QPen GamePen(int n, double width) {
    QPen pen(QColor(GameColors[std::size_t(n)]), width, GameLineStyles[std::size_t(n)]);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The look (colour, line style, marker) of each game: each name keeps the look its name chooses,
// so that a player looks the same in every chart where no earlier game of the chart took that
// look already; then the next free one.
std::vector<int> LooksFor(const std::vector<ChartGame>& games) {
    std::vector<int> looks;
    std::array<bool, MaxChartGames> taken{};
    for (const ChartGame& game : games) {
        const std::string& name = game.label.empty() ? game.name : game.label;
        std::uint32_t hash = 2166136261u;  // FNV-1a: the same look for the same name on every run
        for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
        int look = int(hash % MaxChartGames);
        while (taken[std::size_t(look)]) look = (look + 1) % MaxChartGames;
        taken[std::size_t(look)] = true;
        looks.push_back(look);
    }
    return looks;
}

// Draws game n's marker of `size` centred on `at`, as the panels show it.
void DrawMarker(QPainter& painter, int n, QPointF at, double size) {
    const double r = size / 2;
    QPainterPath path;
    auto polygon = [&](int corners, double turn, double inner) {
        QPolygonF points;
        const int count = inner > 0 ? corners * 2 : corners;
        for (int i = 0; i < count; ++i) {
            const double radius = inner > 0 && i % 2 == 1 ? r * inner : r;
            const double angle = turn + 2 * M_PI * i / count;
            points << at + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
        }
        path.addPolygon(points);
        path.closeSubpath();
    };
    switch (GameMarkers[std::size_t(n)]) {
    case QScatterSeries::MarkerShapeCircle: path.addEllipse(at, r, r); break;
    case QScatterSeries::MarkerShapeRectangle: path.addRect(QRectF(at - QPointF(r, r), QSizeF(2 * r, 2 * r))); break;
    case QScatterSeries::MarkerShapeRotatedRectangle: polygon(4, 0, 0); break;
    case QScatterSeries::MarkerShapeTriangle: polygon(3, 0, 0); break;
    case QScatterSeries::MarkerShapeStar: polygon(5, 0, 0.45); break;
    default: polygon(5, 0, 0); break;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(GameColors[std::size_t(n)]));
    painter.drawPath(path);
    painter.restore();
}


const QColor LimitColor(40, 40, 40);
const QColor TextColor(30, 30, 30);
// Opaque, so that every SVG viewer shows them alike: the band of the level is a light green, and
// where it lies over July the two mixed.
const QColor JulyShade(229, 234, 242);
const QColor LevelBand(209, 235, 216);
const QColor LevelBandInJuly(189, 219, 206);

const std::array<QString, 3> QuantityNames{QStringLiteral("Кислород, мг/л"),
                                           QStringLiteral("Органика, мг/л"),
                                           QStringLiteral("Неорганика, мг/л")};
// The same, cut short for rows too low for the whole words.
const std::array<QString, 3> QuantityShortNames{QStringLiteral("O₂, мг/л"), QStringLiteral("Орг., мг/л"),
                                                QStringLiteral("Неорг., мг/л")};
const std::array<QString, 3> ZoneNames{QStringLiteral("Завод"), QStringLiteral("Фабрика"),
                                       QStringLiteral("База отдыха")};

int LegendRows(int entries) { return entries <= LegendColumnRows ? entries : (entries + 1) / 2; }

QFont Font(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A strategy's name as the chart shows it: control characters, invisible ones and bytes that are
// not UTF-8 written as \xNN, as the messages write them, so that every text of an SVG chart is
// one that XML allows.
QString ShownName(const std::string& name) { return QString::fromStdString(ShownInMessage(name)); }

QString DateLabel(int dayNo) { return QString::fromStdString(DateText(dayNo)); }

QString MoneyText(std::int32_t grn, std::int32_t kop) {
    return QString::fromStdString(tarnova::MoneyText(Kopecks(grn, kop)));
}

// What joins the pieces of a summary; a summary that does not fit its line is broken there.
const QString SummaryJoint = QStringLiteral(" · ");

// "Оценка 4", "штрафных баллов 3", "осталось 123 грн 45 коп", and how the game went wrong, if it
// did: the day the money ran out (in place of the money when none is left) and the day the points
// ended the game.
QStringList SummaryPieces(const GameRecord& r) {
    QStringList pieces{QStringLiteral("Оценка %1").arg(r.grade),
                       QStringLiteral("штрафных баллов %1").arg(r.penaltyPoints)};
    const bool moneyGone = r.noMoneyDay > 0;
    if (moneyGone && Kopecks(r.moneyGrn, r.moneyKop) == 0)
        pieces << QStringLiteral("денег нет с %1").arg(DateLabel(r.noMoneyDay));
    else
        pieces << QStringLiteral("осталось %1").arg(MoneyText(r.moneyGrn, r.moneyKop));
    if (moneyGone && Kopecks(r.moneyGrn, r.moneyKop) != 0)
        pieces << QStringLiteral("денег не было с %1").arg(DateLabel(r.noMoneyDay));
    if (r.lastDay > 0 && r.lastDay < GameDays)
        pieces << QStringLiteral("прервана %1").arg(DateLabel(r.lastDay));
    return pieces;
}

// Lays `pieces` out in lines no wider than `width`, joined by `joint` within a line and broken
// only between them, so that no piece is split; the lines past `maxLines` join the last one, and
// a line that is still too wide is cut short at its end.
QStringList Flow(const QStringList& pieces, const QString& joint, const QFontMetricsF& metrics,
                 double width, int maxLines) {
    QStringList lines;
    for (const QString& piece : pieces) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + joint + piece) <= width)
            lines.last() += joint + piece;
        else
            lines << piece;
    }
    while (lines.size() > std::max(1, maxLines)) {
        const QString last = lines.takeLast();
        lines.last() += joint + last;
    }
    for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines;
}

// The value a panel shows for one day.
double PanelValue(int panel, const GameState& s) {
    if (panel == LevelPanel) return s.WaterLevel;
    if (panel == MoneyPanel) return double(Kopecks(s.MoneyGrn, s.MoneyKop)) / 100.0;
    if (panel == PumpOutPanel) return s.PumpOut;
    if (panel == PumpInPanel) return s.PumpIn;
    if (panel == Aeration2Panel) return s.AerationZone2;
    if (panel == Aeration3Panel) return s.AerationZone3;
    const ZoneQuality& q = s.Zones[std::size_t(panel % 3)];
    switch (panel / 3) {
    case QuantityOxygen: return q.Oxygen;
    case QuantityOrganic: return q.Organic;
    default: return q.Inorganic;
    }
}

float PanelLimit(int panel) {
    const LimitRow& limit = ZoneLimits[std::size_t(panel % 3)];
    switch (panel / 3) {
    case QuantityOxygen: return limit.MinOxygen;
    case QuantityOrganic: return limit.MaxOrganic;
    default: return limit.MaxInorganic;
    }
}

// Whether the day's value of a quality panel breaks that panel's limit, with the model's own test.
bool PanelBreaks(int panel, const GameState& s) {
    const ZoneQuality& q = s.Zones[std::size_t(panel % 3)];
    const LimitRow& limit = ZoneLimits[std::size_t(panel % 3)];
    switch (panel / 3) {
    case QuantityOxygen: return OxygenBreaks(q.Oxygen, limit);
    case QuantityOrganic: return OrganicBreaks(q.Organic, limit);
    default: return InorganicBreaks(q.Inorganic, limit);
    }
}

// The days from one date under a plot to the next: every ten days (1, 11 and 21 June, 1, 11, 21
// and 31 July) where their names stand apart on a plot `width` wide; else the months' first days
// and the last; else the first and the last day only.
int DateStep(double width, const QFontMetricsF& metrics) {
    const double gap = 0.4 * metrics.height();
    for (int step : {DaysPerDecade, LastJuneDay}) {
        double widest = 0;
        for (int day = 1; day <= AxisEndDay; day += step)
            widest = std::max(widest, metrics.horizontalAdvance(DateLabel(day)));
        if (width * step / (AxisEndDay - 1) >= widest + gap) return step;
    }
    return AxisEndDay - 1;
}

// A name with its unit, such as "Кислород, мг/л", on at most `lines` lines no wider than `width`:
// on two, broken after the comma where both parts fit, else between words; cut short at the end
// where it still does not fit.
QStringList NameLines(const QString& name, int lines, const QFontMetricsF& metrics, double width) {
    const qsizetype comma = name.indexOf(QStringLiteral(", "));
    if (lines >= 2 && comma > 0) {
        const QStringList parts{name.left(comma + 1), name.mid(comma + 2)};
        if (metrics.horizontalAdvance(parts[0]) <= width && metrics.horizontalAdvance(parts[1]) <= width)
            return parts;
    }
    return Flow(name.split(QLatin1Char(' ')), QStringLiteral(" "), metrics, width, lines);
}

// Dates under the days they name, every `step` days from 1 June to 31 July.
QCategoryAxis* DayAxis(int step) {
    auto* axis = new QCategoryAxis;
    axis->setStartValue(0);
    for (int day = 1; day <= AxisEndDay; day += step)
        axis->append(DateLabel(day), day);
    axis->setRange(1, AxisEndDay);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

// Ticks at round values, at most five steps apart, from `low` to at least `high`, on a plot
// `height` high whose labels are `label` high: no closer than that with a little room between, so
// that a low plot gets fewer of them. The axis reaches a little above the top tick, and at least
// so far that its label stays on the plot's height, since Qt Charts hides a label that reaches
// above it; and a little below the bottom one, so that a mark there is shown whole, and at least
// so far that its label keeps clear of the dates under the plot.
void SetValueRange(QValueAxis& axis, double low, double high, double height, double label) {
    constexpr double Below = 0.15, Above = 0.4;  // of a step
    const double spacing = 1.3 * label, overTop = 0.6 * label, underBottom = 0.5 * label;
    // A plot too low to hold a label clear of its edges shows none.
    const bool roomy = height > 1.2 * (overTop + underBottom);
    axis.setLabelsVisible(roomy);
    const double rough = high > low ? (high - low) / 5 : 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 0, first = 0, last = 0, below = 0, above = 0, widest = -1;
    // The round steps from `rough` up, a hundredfold at most; where none is wide enough, the one
    // whose labels stand furthest apart.
    for (double scale = power; scale <= power * 100 && widest < spacing; scale *= 10)
        for (double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double candidate = factor * scale;
            if (candidate < rough * (1 - 1e-9)) continue;
            const double bottom = std::floor(low / candidate + 1e-9) * candidate;
            const double top = std::ceil(high / candidate - 1e-9) * candidate;
            // The room around the ticks in values, found by a few rounds: each makes the range a
            // little larger and so the pixels a little dearer.
            double under = Below * candidate, over = Above * candidate;
            for (int round = 0; round < 8 && roomy; ++round) {
                const double span = top - bottom + under + over;
                under = std::max(Below * candidate, underBottom * span / height);
                over = std::max(Above * candidate, overTop * span / height);
            }
            const double apart = height * candidate / (top - bottom + under + over);
            if (apart > widest + 1e-9) {
                step = candidate;
                first = bottom;
                last = top;
                below = under;
                above = over;
                widest = apart;
            }
            if (widest >= spacing) break;
        }
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(first);
    axis.setTickInterval(step);
    axis.setRange(first - below, last + above);

    // Digits after the decimal point that show every tick exactly.
    int decimals = 0;
    for (double scaled = step; decimals < 3; scaled *= 10, ++decimals)
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

void StyleAxis(QAbstractAxis& axis, const PageSizes& sizes) {
    axis.setLabelsFont(Font(sizes.axis));
    axis.setTruncateLabels(false);
    axis.setLabelsColor(TextColor);
    axis.setLinePen(QPen(QColor(120, 120, 120), std::max(1.0, sizes.ink)));
    axis.setGridLinePen(QPen(QColor(215, 215, 215), std::max(1.0, sizes.ink)));
}

// Whether a July day of some game broke a limit, which the panels then mark.
bool AnyMark(const std::vector<ChartGame>& games) {
    for (const ChartGame& game : games)
        for (const DayRecord& d : game.record.days)
            for (int panel = 0; panel < LevelPanel && d.day >= FirstJulyDay; ++panel)
                if (PanelBreaks(panel, d.state)) return true;
    return false;
}

// One panel whose plot area will be `plot` large: a line per game, and on a quality panel the
// limit and the marks of the July days that broke it; the dates under it unless `dated` is false,
// when the grid lines of the dates still stand.
QChart* MakePanel(int panel, const std::vector<ChartGame>& games, const std::vector<int>& looks,
                  const PageSizes& sizes, QSizeF plot, bool dated) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);  // the shading lies behind, in the scene
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));

    const QFontMetricsF axisMetrics(Font(sizes.axis));
    QCategoryAxis* xAxis = DayAxis(DateStep(plot.width(), axisMetrics));
    auto* yAxis = new QValueAxis;
    StyleAxis(*xAxis, sizes);
    StyleAxis(*yAxis, sizes);
    xAxis->setLabelsVisible(dated);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    auto add = [&](QAbstractSeries* series) {
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    };

    const bool quality = panel < LevelPanel;
    const bool decision = IsDecisionPanel(panel);
    // The range holds every value, the limit or the level band, and zero for what cannot fall
    // below; a decision's panel shows its whole range.
    double low = panel == LevelPanel ? LowerLevel : quality ? PanelLimit(panel) : 0.0;
    double high = panel == LevelPanel ? UpperLevel : quality ? PanelLimit(panel) : 1.0;
    if (decision)
        high = DecisionRanges[panel == PumpOutPanel  ? DecPumpOut
                              : panel == PumpInPanel ? DecPumpIn
                              : panel == Aeration2Panel ? DecAerationZone2
                                                        : DecAerationZone3]
                   .max;
    for (std::size_t n = 0; n < games.size(); ++n) {
        auto* line = new QLineSeries;
        const int look = looks[n];
        line->setPen(GamePen(look, (games.size() == 1 ? 2.5 : 2.2) * sizes.ink));
        // With several games each has its marker on its line now and then.
        auto* markers = games.size() > 1 ? new QScatterSeries : nullptr;
        for (const DayRecord& d : games[n].record.days) {
            const double value = PanelValue(panel, d.state);
            // A decision holds the whole day: a step from one cycle's choice to the next.
            if (decision) line->append(d.day - 0.5, value);
            line->append(decision ? d.day + 0.5 : d.day, value);
            if (markers && d.day % MarkerEvery == MarkerEvery / 2) markers->append(d.day, value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        add(line);
        if (markers) {
            markers->setMarkerShape(GameMarkers[std::size_t(look)]);
            markers->setMarkerSize(MarkerSize * sizes.ink);
            markers->setColor(QColor(GameColors[std::size_t(look)]));
            markers->setBorderColor(Qt::white);
            add(markers);
        }
    }
    if (quality) {
        auto* limit = new QLineSeries;
        QPen pen(LimitColor, 2 * sizes.ink, Qt::DashLine);
        limit->setPen(pen);
        limit->append(1, PanelLimit(panel));
        limit->append(AxisEndDay, PanelLimit(panel));
        add(limit);

        // Marks last, above every line. Only July days cost points, so June gets none.
        for (const ChartGame& game : games) {
            auto* marks = new QScatterSeries;
            marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            // A mark of a July day stays clear of the day before, so that none reaches June.
            const double day = plot.width() / (AxisEndDay - 1);
            marks->setMarkerSize(std::max(3.0, std::min(PenaltyMarkSize * sizes.ink, 2 * (day - 1.25))));
            marks->setColor(QColor(PenaltyMarkRgb));
            marks->setBorderColor(QColor(PenaltyMarkRgb));
            for (const DayRecord& d : game.record.days)
                if (d.day >= FirstJulyDay && PanelBreaks(panel, d.state))
                    marks->append(d.day, PanelValue(panel, d.state));
            if (marks->count() == 0) {
                delete marks;
                continue;
            }
            add(marks);
        }
    }

    // A decision's range ends at its largest value, a round one; the others get a little room.
    const double room = decision ? 0.0 : std::max(high - low, panel == LevelPanel ? 0.2 : 1.0) * 0.05;
    SetValueRange(*yAxis, panel != LevelPanel && low >= 0 ? 0.0 : low - room, high + room, plot.height(),
                  axisMetrics.height());
    return chart;
}

// QSvgGenerator gives the size in millimetres, which viewers turn into pixels at resolutions of
// their own; in pixels it is the same everywhere.
void SizeInPixels(QByteArray& svg, QSize size) {
    static const QRegularExpression inMillimetres(QStringLiteral(R"(<svg width="[0-9.]+mm" height="[0-9.]+mm")"));
    const QRegularExpressionMatch match = inMillimetres.match(QString::fromLatin1(svg.left(512)));
    if (!match.hasMatch()) return;
    svg.replace(match.capturedStart(), match.capturedLength(),
                QStringLiteral(R"(<svg width="%1" height="%2")").arg(size.width()).arg(size.height()).toLatin1());
}

}  // namespace


QColor GameColor(int n) { return QColor(GameColors[std::size_t(std::clamp(n, 0, MaxChartGames - 1))]); }

ChartFormat ChartFormatOf(std::string_view path) {
    auto endsWith = [&](std::string_view ending) {
        if (path.size() < ending.size()) return false;
        const std::string_view tail = path.substr(path.size() - ending.size());
        return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
        });
    };
    if (endsWith(".png")) return ChartFormat::Png;
    if (endsWith(".svg")) return ChartFormat::Svg;
    if (endsWith(".pdf")) return ChartFormat::Pdf;
    return ChartFormat::Unknown;
}

std::string ChartFormatMessage(const std::string& path) {
    if (ChartFormatOf(path) != ChartFormat::Unknown) return {};
    return ShownInMessage(path) + ": a chart file name must end in .png, .svg or .pdf";
}

void UseOffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

// ---------------------------------------------------------------------------------------------

namespace {

// The signs of the key, each before what it stands for.
enum class KeySign { July, Limit, Mark, Band };

struct KeyEntry {
    KeySign sign;
    QString text;
    QPointF at;  // the left end of the sign, on the middle of its line
};

// The room a sign takes before its text, in widths of the key's font size.
double SignWidth(KeySign sign) {
    switch (sign) {
    case KeySign::Limit: return 3;
    case KeySign::Mark: return 1.125;
    default: return 2.375;
    }
}

const std::array<QString, 6> BottomNames{
    QStringLiteral("Уровень воды, м"),       QStringLiteral("Деньги, грн"),
    QStringLiteral("Откачка, м³ в сутки"),   QStringLiteral("Подкачка, м³ в сутки"),
    QStringLiteral("Аэрация в зоне 2, мг/л"), QStringLiteral("Аэрация в зоне 3, мг/л")};

// How high the decisions' plots are against the others', where there is room.
constexpr double DecisionPlotShare = 0.63;

}  // namespace

struct ChartDrawing::Scene {
    QGraphicsScene scene;
    QSizeF page;
    PageSizes sizes;
    std::array<QChart*, ChartPanelCount> charts{};  // owned by the scene
    QString title, titleName;  // the name of a single game, which the title starts with
    QStringList titleSummary;  // and its summary, in pieces
    QStringList legend, legendNames;
    std::vector<QStringList> legendSummaries;  // each game's summary in pieces
    std::vector<int> looks;  // each game's colour, line style and marker
    bool anyMark = false;

    // Where the texts go.
    QRectF titleRect;
    QStringList titleLines;
    int legendPixels = 0;                  // the legend's font
    double legendTextLeft = 0;             // from the left of an entry, past its sample
    std::vector<QRectF> legendRects;       // each entry's, its sample included
    std::vector<QStringList> legendLines;  // each entry's text, line by line
    QRectF keyRect;
    std::vector<KeyEntry> key;
    std::array<QRectF, 3> columnHeaders, rowLabels;
    std::array<QStringList, 3> rowLines;  // the rows' names, line by line
    std::array<QRectF, 6> bottomLabels;
    std::array<QStringList, 6> bottomLines;
    // Each panel's rectangle, and its plot area's distances from the rectangle's edges: room for
    // the value labels on the left, the dates below, half of the last date on the right (it is
    // centred on the right edge) and half of the top value label above. A panel without dates
    // has as little room below its plot as above it.
    std::array<QRectF, ChartPanelCount> panels;
    std::array<bool, ChartPanelCount> dates{};  // whether a panel shows its dates
    double plotLeft = 0, plotRight = 0, plotTop = 0, plotBottom = 0;

    double pad = 1;  // the room around texts against the usual; less on a crowded page

    double LayOut(int legendMaxLines, int titleMaxLines, bool crowded);
    void PaintText(QPainter& painter) const;
};

// Lays the page out with each legend entry and the title on at most so many lines; on a crowded
// page with less room around the texts, and the dates under the grid only. Returns the height of
// the plot of a quality panel.
double ChartDrawing::Scene::LayOut(int legendMaxLines, int titleMaxLines, bool crowded) {
    pad = crowded ? 0.5 : 1;
    const double margin = std::max(6.0, PageMargin * sizes.scale);
    const double width = page.width() - 2 * margin;
    double y = PageTop * sizes.scale;

    // The title. A single game's long name is cut short in the middle first, so that its summary
    // stays whole; a summary too long for the line goes on to the next.
    const QFontMetricsF titleMetrics(Font(sizes.title, true));
    if (titleName.isEmpty()) {
        titleLines = Flow({title}, SummaryJoint, titleMetrics, width, 1);
    } else {
        const QString rest = QStringLiteral(": ") + titleSummary.join(SummaryJoint);
        QStringList pieces = titleSummary;
        pieces[0] = titleMetrics.elidedText(
                        titleName, Qt::ElideMiddle,
                        std::max(4.6 * sizes.title, width - titleMetrics.horizontalAdvance(rest))) +
                    QStringLiteral(": ") + pieces[0];
        titleLines = Flow(pieces, SummaryJoint, titleMetrics, width, titleMaxLines);
    }
    titleRect = QRectF(margin, y, width, (1.05 * double(titleLines.size()) + 0.3 * pad) * titleMetrics.height());
    y = titleRect.bottom();

    // One entry per game, a sample of its line before its name and summary; in two columns when
    // there are more than LegendColumnRows. A long name is cut short in the middle, and a summary
    // that does not fit goes on to the next line, broken between its pieces.
    const int entries = int(legend.size());
    const int rows = LegendRows(entries);
    const bool twoColumns = entries > rows;
    legendPixels = twoColumns ? sizes.legendNarrow : sizes.legend;
    const QFontMetricsF legendMetrics(Font(legendPixels));
    const double columnWidth = twoColumns ? width / 2 : width;
    legendTextLeft = 2.4 * legendPixels;
    const double textWidth = columnWidth - legendTextLeft - legendPixels;
    const double nameWidth = twoColumns ? std::min(11.5 * legendPixels, textWidth / 3) : textWidth / 3;
    legendLines.clear();
    legendRects.assign(std::size_t(entries), QRectF());
    for (int n = 0; n < entries; ++n) {
        QStringList pieces = legendSummaries[std::size_t(n)];
        pieces[0] = legendMetrics.elidedText(legendNames[n], Qt::ElideMiddle, nameWidth) +
                    QStringLiteral(" — ") + pieces[0];
        legendLines.push_back(Flow(pieces, SummaryJoint, legendMetrics, textWidth, legendMaxLines));
    }
    for (int row = 0; row < rows; ++row) {
        qsizetype lines = 1;
        for (int n = row; n < entries; n += rows) lines = std::max(lines, legendLines[std::size_t(n)].size());
        const double height = (double(lines) + 0.3 * pad) * legendMetrics.height();
        for (int n = row; n < entries; n += rows)
            legendRects[std::size_t(n)] = QRectF(margin + (n / rows) * columnWidth, y, columnWidth, height);
        y += height;
    }
    if (rows > 0) y += LegendGap * sizes.scale;

    // The key to the marks that the panels share, on as many lines as it needs.
    const QFontMetricsF keyMetrics(Font(sizes.key));
    key = {{KeySign::July, QStringLiteral("июль: дни, за которые начисляются штрафные баллы"), {}},
           {KeySign::Limit, QStringLiteral("предел для зоны"), {}}};
    if (anyMark) key.push_back({KeySign::Mark, QStringLiteral("предел нарушен в июле"), {}});
    key.push_back({KeySign::Band, QStringLiteral("уровень воды 9,8–10,2 м"), {}});
    const double keyLine = (1 + 0.25 * pad) * keyMetrics.height();
    // The entries a little closer together where that keeps them on one line.
    double signsAndTexts = 0;
    for (const KeyEntry& entry : key)
        signsAndTexts += SignWidth(entry.sign) * sizes.key + keyMetrics.horizontalAdvance(entry.text);
    const double keyGap = signsAndTexts + 2.25 * sizes.key * double(key.size() - 1) <= width ? 2.25 * sizes.key
                                                                                     : 1.2 * sizes.key;
    double x = margin;
    int line = 0;
    for (KeyEntry& entry : key) {
        const double entryWidth = SignWidth(entry.sign) * sizes.key + keyMetrics.horizontalAdvance(entry.text);
        if (x > margin && x + entryWidth > margin + width) {
            ++line;
            x = margin;
        }
        entry.at = QPointF(x, y + 0.125 * pad * keyMetrics.height() + (line + 0.5) * keyLine);
        x += entryWidth + keyGap;
    }
    keyRect = QRectF(margin, y, width, (line + 1) * keyLine + 0.25 * pad * keyMetrics.height());
    y = keyRect.bottom();

    // The panels' insets follow the axes' font: the widest value label is a decision's thousands.
    const QFontMetricsF axisMetrics(Font(sizes.axis));
    const QString widestValue = QLocale(QLocale::Russian, QLocale::Russia).toString(6000.0, 'f', 0);
    plotLeft = axisMetrics.horizontalAdvance(widestValue) + 1.1 * sizes.axis;
    plotRight = axisMetrics.horizontalAdvance(DateLabel(AxisEndDay)) / 2 + 0.4 * sizes.axis;
    plotTop = std::round(axisMetrics.height() / 2);
    plotBottom = 1.85 * axisMetrics.height();

    // The zones' names over the columns, then the grid: three rows of quality panels with their
    // names beside them, the water level beside the money, and the decisions, each of the lower
    // rows under a row of names. A name that does not fit on one line takes two, and the room
    // for it grows to match: the rows' names when a row is lower than the name is long, the
    // panels' names when a panel is narrower. Where the panels would be low, only the lowest of
    // the three rows of quality panels shows the dates, which the columns share, and the two above
    // it give that room to their plots.
    const QFontMetricsF headerMetrics(Font(sizes.header, true));
    const QFontMetricsF rowMetrics(Font(sizes.rowName, true));
    const double headerTop = y;
    const double headerHeight = (1 + 0.3 * pad) * headerMetrics.height();
    const double gridTop = headerTop + headerHeight;
    const double leastDecision = 2.6 * axisMetrics.height();  // a decision's plot, for three labels
    // How the rows' names are written: 0 on one line, 1 on two, 2 cut short on two. All rows
    // alike, as the lowest row lets them be.
    const auto nameForm = [&](std::size_t quantity, double room) {
        const QString& name = QuantityNames[quantity];
        if (rowMetrics.horizontalAdvance(name) <= room) return 0;
        const qsizetype comma = name.indexOf(QStringLiteral(", "));
        const double longer = std::max(rowMetrics.horizontalAdvance(name.left(comma + 1)),
                                       rowMetrics.horizontalAdvance(name.mid(comma + 2)));
        return longer <= room ? 1 : 2;
    };
    int rowNameForm = 0;
    bool shareDates = false;
    double plotHeight = 0, rowHeight = 0, decisionHeight = 0, gridLeft = 0, gridWidth = 0, saved = 0;
    std::array<double, 2> nameRows{};  // the heights of the rows of names under the grid
    for (int pass = 0; pass < 4; ++pass) {
        gridLeft = margin + ((rowNameForm > 0 ? 2 : 1) + 0.6) * rowMetrics.height();
        gridWidth = page.width() - margin - gridLeft;
        std::array<qsizetype, 2> nameLines{1, 1};
        for (std::size_t i = 0; i < BottomNames.size(); ++i) {
            // Centred over the plot, and as wide as the panel lets it be around that centre.
            const double panelWidth = gridWidth / (i < 2 ? 2 : 4);
            const double left = gridLeft + double(i < 2 ? i : i - 2) * panelWidth;
            const double centre = left + plotLeft + (panelWidth - plotLeft - plotRight) / 2;
            const double half = std::min(centre - left, left + panelWidth - centre) - 0.25 * sizes.header;
            bottomLabels[i] = QRectF(centre - half, 0, 2 * half, 0);
            const bool fits = headerMetrics.horizontalAdvance(BottomNames[i]) <= 2 * half;
            bottomLines[i] = NameLines(BottomNames[i], fits ? 1 : 2, headerMetrics, 2 * half);
            qsizetype& lines = nameLines[i < 2 ? 0 : 1];
            lines = std::max(lines, bottomLines[i].size());
        }
        for (std::size_t row = 0; row < 2; ++row)
            nameRows[row] = (double(nameLines[row]) + 0.2 * pad) * headerMetrics.height();

        // The plots share the height that the texts leave: four rows of plots alike, and the
        // decisions' lower, but no lower than leastDecision unless the others are too.
        saved = shareDates ? plotBottom - plotTop : 0;
        const double insets = 5 * (plotTop + plotBottom) - (crowded ? 3 : 2) * saved;
        const double plots = page.height() - margin - gridTop - nameRows[0] - nameRows[1] - insets;
        plotHeight = plots / (4 + DecisionPlotShare);
        if (plotHeight * DecisionPlotShare < leastDecision) plotHeight = (plots - leastDecision) / 4;
        if (plotHeight < leastDecision) plotHeight = plots / 5;
        plotHeight = std::max(plotHeight, 1.0);
        rowHeight = plotHeight + plotTop + plotBottom;
        decisionHeight = std::max(plotHeight * DecisionPlotShare, std::min(plotHeight, leastDecision)) + plotTop +
                         plotBottom;
        const bool low = plotHeight < 6 * axisMetrics.height();
        int needed = 0;
        for (std::size_t quantity = 0; quantity < 3; ++quantity) {
            const double height = quantity == 2 || !shareDates ? rowHeight : rowHeight - saved;
            needed = std::max(needed, nameForm(quantity, height - 0.5 * sizes.rowName));
        }
        if (needed <= rowNameForm && (shareDates || !low)) break;
        rowNameForm = std::max(rowNameForm, needed);
        shareDates = shareDates || low;
    }

    const double columnWidth3 = gridWidth / 3;
    for (int zone = 0; zone < 3; ++zone)
        columnHeaders[std::size_t(zone)] = QRectF(gridLeft + zone * columnWidth3 + plotLeft, headerTop,
                                                  columnWidth3 - plotLeft - plotRight, headerHeight);
    double top = gridTop;
    for (int quantity = 0; quantity < 3; ++quantity) {
        const bool dated = quantity == 2 || !shareDates;
        const double height = dated ? rowHeight : rowHeight - saved;
        // The row's name stands beside the whole row, the dates under the plots included.
        rowLabels[std::size_t(quantity)] = QRectF(margin, top, gridLeft - margin, height);
        rowLines[std::size_t(quantity)] =
            NameLines((rowNameForm == 2 ? QuantityShortNames : QuantityNames)[std::size_t(quantity)],
                      rowNameForm > 0 ? 2 : 1, rowMetrics, height - 0.5 * sizes.rowName);
        for (int zone = 0; zone < 3; ++zone) {
            const std::size_t panel = std::size_t(GridPanel(quantity, zone));
            panels[panel] = QRectF(gridLeft + zone * columnWidth3, top, columnWidth3, height);
            dates[panel] = dated;
        }
        top += height;
    }
    const double bottomTop = top;
    const double decisionsTop = bottomTop + nameRows[0] + rowHeight - (crowded && shareDates ? saved : 0);
    for (std::size_t i = 0; i < BottomNames.size(); ++i) {
        const bool upper = i < 2;
        const double labelTop = upper ? bottomTop : decisionsTop;
        bottomLabels[i].setTop(labelTop);
        bottomLabels[i].setHeight(nameRows[upper ? 0 : 1]);
        const double panelWidth = gridWidth / (upper ? 2 : 4);
        const double left = gridLeft + double(upper ? i : i - 2) * panelWidth;
        const std::size_t panel =
            upper ? std::size_t(i == 0 ? LevelPanel : MoneyPanel) : std::size_t(PumpOutPanel) + i - 2;
        // On a crowded page the water level and the money go without dates too: the rows above
        // and below have them.
        const bool dated = !upper || !crowded || !shareDates;
        panels[panel] = QRectF(left, labelTop + nameRows[upper ? 0 : 1], panelWidth,
                               (upper ? rowHeight - (dated ? 0 : saved) : decisionHeight));
        dates[panel] = dated;
    }
    return plotHeight;
}

ChartDrawing::ChartDrawing(const std::vector<ChartGame>& all, QSizeF page) : scene_(std::make_unique<Scene>()) {
    const std::vector<ChartGame> games(
        all.begin(), all.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(all.size()), MaxChartGames));
    Scene& s = *scene_;
    s.page = page;
    s.sizes = SizesFor(page);
    s.scene.setSceneRect(QRectF(QPointF(0, 0), page));
    s.scene.setBackgroundBrush(Qt::white);

    if (games.size() == 1) {
        s.titleName = ShownName(games[0].label.empty() ? games[0].name : games[0].label);
        s.titleSummary = SummaryPieces(games[0].record);
        s.title = s.titleName + QStringLiteral(": ") + s.titleSummary.join(SummaryJoint);
    } else {
        s.title = QStringLiteral("Сравнение стратегий: %1").arg(games.size());
        for (const ChartGame& game : games) {
            s.legendNames << ShownName(game.label.empty() ? game.name : game.label);
            s.legendSummaries.push_back(SummaryPieces(game.record));
            s.legend << s.legendNames.constLast() + QStringLiteral(" — ") +
                            s.legendSummaries.back().join(SummaryJoint);
        }
    }
    s.looks = LooksFor(games);
    s.anyMark = AnyMark(games);

    // The legend's entries on up to LegendMaxLines lines each, unless that leaves the panels too
    // low for three value labels; then on fewer, the title on one line at the last.
    const QFontMetricsF axisMetrics(Font(s.sizes.axis));
    bool roomy = false;
    for (int lines = LegendMaxLines; lines >= 1 && !roomy; --lines)
        roomy = s.LayOut(lines, lines > 1 ? 2 : 1, false) >= 4 * axisMetrics.height();
    if (!roomy) s.LayOut(1, 1, true);

    for (int panel = 0; panel < ChartPanelCount; ++panel) {
        const QRectF rect = s.panels[std::size_t(panel)];
        const bool dated = s.dates[std::size_t(panel)];
        const QSizeF plot(std::max(1.0, rect.width() - s.plotLeft - s.plotRight),
                          std::max(1.0, rect.height() - s.plotTop - (dated ? s.plotBottom : s.plotTop)));
        QChart* chart = MakePanel(panel, games, s.looks, s.sizes, plot, dated);
        s.charts[std::size_t(panel)] = chart;
        s.scene.addItem(chart);
        // The plot area first: set after the geometry, it moves the lines but not the axes.
        chart->setPlotArea(QRectF(QPointF(s.plotLeft, s.plotTop), plot));
        chart->setGeometry(rect);
        chart->layout()->activate();
    }

    // Behind the panels: July, and the band of the water level.
    for (int panel = 0; panel < ChartPanelCount; ++panel) {
        const QRectF area = PlotArea(panel);
        const double julyLeft = Position(panel, FirstJulyDay, 0).x();
        auto* july = s.scene.addRect(QRectF(QPointF(julyLeft, area.top()), area.bottomRight()),
                                     Qt::NoPen, JulyShade);
        july->setZValue(-2);
    }
    const QRectF levelArea = PlotArea(LevelPanel);
    const double bandTop = std::max(levelArea.top(), Position(LevelPanel, 1, UpperLevel).y());
    const double bandBottom = std::min(levelArea.bottom(), Position(LevelPanel, 1, LowerLevel).y());
    const double levelJuly = Position(LevelPanel, FirstJulyDay, 0).x();
    auto* bandInJune = s.scene.addRect(QRectF(levelArea.left(), bandTop, levelJuly - levelArea.left(),
                                              bandBottom - bandTop),
                                       Qt::NoPen, LevelBand);
    auto* bandInJuly = s.scene.addRect(QRectF(levelJuly, bandTop, levelArea.right() - levelJuly,
                                              bandBottom - bandTop),
                                       Qt::NoPen, LevelBandInJuly);
    bandInJune->setZValue(-1);
    bandInJuly->setZValue(-1);
}

ChartDrawing::~ChartDrawing() = default;

QSizeF ChartDrawing::PageSize() const { return scene_->page; }

QRectF ChartDrawing::PlotArea(int panel) const {
    const QChart* chart = scene_->charts[std::size_t(panel)];
    return chart->plotArea().translated(chart->pos());
}

QPointF ChartDrawing::Position(int panel, double day, double value) const {
    // Both axes of a panel are linear; the dates are a value axis with names on some values.
    const QChart* chart = scene_->charts[std::size_t(panel)];
    const auto* x = static_cast<const QValueAxis*>(chart->axes(Qt::Horizontal).constFirst());
    const auto* y = static_cast<const QValueAxis*>(chart->axes(Qt::Vertical).constFirst());
    const QRectF area = PlotArea(panel);
    return {area.left() + (day - x->min()) / (x->max() - x->min()) * area.width(),
            area.bottom() - (value - y->min()) / (y->max() - y->min()) * area.height()};
}

QString ChartDrawing::Title() const { return scene_->title; }

QStringList ChartDrawing::LegendEntries() const { return scene_->legend; }

QColor ChartDrawing::Colour(int game) const { return GameColor(scene_->looks[std::size_t(game)]); }

void ChartDrawing::Scene::PaintText(QPainter& painter) const {
    painter.setPen(TextColor);
    painter.setFont(Font(sizes.title, true));
    const double titleHeight = QFontMetricsF(painter.font()).height();
    for (qsizetype i = 0; i < titleLines.size(); ++i)
        painter.drawText(QRectF(titleRect.left(), titleRect.top() + (0.15 * pad + 1.05 * double(i)) * titleHeight,
                                titleRect.width(), 1.05 * titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, titleLines[i]);

    painter.setFont(Font(legendPixels));
    const double legendLine = QFontMetricsF(painter.font()).height();
    const double em = legendPixels;
    for (std::size_t n = 0; n < legendRects.size(); ++n) {
        const QRectF& entry = legendRects[n];
        // A sample of the game's line with its marker, over a bar of its colour, beside the
        // first line.
        const double first = (1 + 0.3 * pad) * legendLine;
        const double mid = entry.top() + first / 2 + 0.12 * em;
        const double sample = 1.8 * em;
        const int game = looks[n];
        painter.fillRect(QRectF(entry.left(), entry.top() + 0.3 * em, sample, std::max(2.0, 0.18 * em)),
                         GameColor(game));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(GamePen(game, 2.2 * sizes.ink));
        painter.drawLine(QPointF(entry.left(), mid), QPointF(entry.left() + sample, mid));
        painter.restore();
        DrawMarker(painter, game, QPointF(entry.left() + sample / 2, mid), MarkerSize * sizes.ink);
        const QStringList& lines = legendLines[n];
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(QRectF(entry.left() + legendTextLeft,
                                    entry.top() + (0.15 * pad + double(i)) * legendLine,
                                    entry.width() - legendTextLeft, legendLine),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }

    // The key, each sign before its text.
    painter.setFont(Font(sizes.key));
    const QFontMetricsF keyMetrics(painter.font());
    const double k = sizes.key;
    for (const KeyEntry& entry : key) {
        const double x = entry.at.x(), mid = entry.at.y();
        switch (entry.sign) {
        case KeySign::July: painter.fillRect(QRectF(x, mid - k / 2, 1.875 * k, k), JulyShade); break;
        case KeySign::Band: painter.fillRect(QRectF(x, mid - k / 2, 1.875 * k, k), LevelBand); break;
        case KeySign::Limit:
            painter.setPen(QPen(LimitColor, 2 * sizes.ink, Qt::DashLine));
            painter.drawLine(QPointF(x, mid), QPointF(x + 2.5 * k, mid));
            break;
        case KeySign::Mark:
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(PenaltyMarkRgb));
            painter.drawEllipse(QPointF(x + 0.375 * k, mid), 0.3125 * k, 0.3125 * k);
            painter.restore();
            break;
        }
        painter.setPen(TextColor);
        painter.drawText(QPointF(x + SignWidth(entry.sign) * k, mid + keyMetrics.ascent() / 2 - 1), entry.text);
    }

    painter.setPen(TextColor);
    painter.setFont(Font(sizes.header, true));
    for (int zone = 0; zone < 3; ++zone)
        painter.drawText(columnHeaders[std::size_t(zone)], Qt::AlignCenter, ZoneNames[std::size_t(zone)]);
    painter.setFont(Font(sizes.rowName, true));
    for (std::size_t quantity = 0; quantity < 3; ++quantity) {
        const QRectF& r = rowLabels[quantity];
        painter.save();
        painter.translate(r.center());
        painter.rotate(-90);
        painter.drawText(QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()), Qt::AlignCenter,
                         rowLines[quantity].join(QLatin1Char('\n')));
        painter.restore();
    }
    painter.setFont(Font(sizes.header, true));
    for (std::size_t i = 0; i < BottomNames.size(); ++i)
        painter.drawText(bottomLabels[i], Qt::AlignCenter, bottomLines[i].join(QLatin1Char('\n')));
}

void ChartDrawing::Paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF page(QPointF(0, 0), scene_->page);
    scene_->scene.render(&painter, page, page);
    scene_->PaintText(painter);
}

QImage ChartDrawing::Render() const {
    QImage image(scene_->page.toSize(), QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter);
    painter.end();
    return image;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Paints the drawing onto a device whose painter writes the file as it ends: an SVG or a PDF.
// `place` sets the painter up first. Short of memory the drawing throws, and a painter still
// painting would write the rest of the file from its destructor and throw again, which ends the
// program on the spot. So the painter and the device are let go on that way out, which ends the
// program soon after. Returns whether the painter began and ended well.
template <class Device, class Place>
bool PaintOnto(std::unique_ptr<Device>& device, const ChartDrawing& drawing, Place place) {
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device.get())) return false;
    try {
        place(*painter);
        drawing.Paint(*painter);
        return painter->end();
    } catch (...) {
        (void)painter.release();
        (void)device.release();
        throw;
    }
}

}  // namespace

void FitChart(QPainter& painter, QSizeF chart, QSizeF area) {
    const double scale = std::min(area.width() / chart.width(), area.height() / chart.height());
    painter.translate((area.width() - scale * chart.width()) / 2, (area.height() - scale * chart.height()) / 2);
    painter.scale(scale, scale);
}

std::string DrawChart(const std::vector<ChartGame>& games, const std::string& file, QSize size,
                      ChartFormat format) {
    if (format == ChartFormat::Unknown) format = ChartFormatOf(file);
    if (format == ChartFormat::Unknown) return ChartFormatMessage(file);
    const std::string shown = ShownInMessage(file);
    if (games.empty()) return shown + ": no strategy to draw";
    if (games.size() > std::size_t(MaxChartGames))
        return shown + ": at most " + std::to_string(MaxChartGames) + " strategies fit in one chart";
    if (size.width() < MinPlotWidth || size.width() > MaxPlotWidth || size.height() < MinPlotHeight ||
        size.height() > MaxPlotHeight)
        return shown + ": a chart is from " + std::to_string(MinPlotWidth) + "x" + std::to_string(MinPlotHeight) +
               " to " + std::to_string(MaxPlotWidth) + "x" + std::to_string(MaxPlotHeight) + " pixels, not " +
               std::to_string(size.width()) + "x" + std::to_string(size.height());
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return shown + ": drawing a chart needs a QApplication";

    // A folder or a device in the file's place is refused before the drawing starts.
    if (std::string refused = RefusedOutput(file); !refused.empty()) return refused;

    const ChartDrawing drawing(games, QSizeF(size));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFormat::Png) {
        QImageWriter writer(&buffer, "png");
        const QImage image = drawing.Render();
        if (image.isNull()) throw std::bad_alloc();  // Qt found no memory for the picture
        if (!writer.write(image))
            return shown + ": cannot make the PNG: " + writer.errorString().toStdString();
    } else if (format == ChartFormat::Svg) {
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(&buffer);
        svg->setSize(size);
        svg->setViewBox(QRect(QPoint(0, 0), size));
        svg->setResolution(96);
        // Qt writes the title into the SVG as it is given; the drawn texts it escapes itself.
        svg->setTitle(drawing.Title().toHtmlEscaped());
        if (!PaintOnto(svg, drawing, [](QPainter&) {})) return shown + ": cannot make the SVG";
    } else {
        // One landscape A4 page with a margin, the chart as large as it fits, in the middle.
        auto pdf = std::make_unique<QPdfWriter>(&buffer);
        pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        pdf->setTitle(drawing.Title());
        pdf->setCreator(QStringLiteral("Tarnova"));
        const QSizeF area(pdf->width(), pdf->height());
        const auto place = [&](QPainter& painter) { FitChart(painter, QSizeF(size), area); };
        if (!PaintOnto(pdf, drawing, place)) return shown + ": cannot make the PDF";
    }
    buffer.close();
    if (format == ChartFormat::Svg) SizeInPixels(bytes, size);

    return WriteFileWhole(file, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace tarnova
