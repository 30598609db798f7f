// The chart of played games, drawn with Qt Charts into a graphics scene that is painted offscreen.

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
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include "io/RecordFile.h"
#include "io/SafeFile.h"
#include "sim/Strategy.h"

namespace tarnova {

namespace {

// The page, top to bottom: the title, the legend (several games), the key, the zone names, three
// rows of quality panels, and the water level beside the money.
constexpr int PageMargin = 16;
constexpr int TitleHeight = 40;
constexpr int LegendRowHeight = 26;
constexpr int LegendColumnRows = 4;  // up to this many games, the legend is one column
constexpr int KeyHeight = 28;
constexpr int HeaderHeight = 30;
constexpr int RowLabelWidth = 34;
constexpr int BottomLabelHeight = 28;

// The plot area inside a panel: room for the value labels on the left, the dates below, and half
// of the last date, which is centred on the right edge.
constexpr int PlotLeft = 66;
constexpr int PlotRight = 36;
constexpr int PlotTop = 8;
constexpr int PlotBottom = 30;

constexpr int AxisFontPixels = 14;
constexpr int TitleFontPixels = 26;
constexpr int LegendFontPixels = 17;
constexpr int KeyFontPixels = 16;
constexpr int HeaderFontPixels = 20;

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

// Draws game n's marker centred on `at`, as the panels show it.
void DrawMarker(QPainter& painter, int n, QPointF at) {
    const double r = MarkerSize / 2;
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
    const std::int64_t kopecks = Kopecks(grn, kop);
    const std::int64_t magnitude = kopecks < 0 ? -kopecks : kopecks;
    return QStringLiteral("%1%2 грн %3 коп")
        .arg(kopecks < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100);
}

// "Оценка 4 · штрафных баллов 3 · осталось 123 грн 45 коп", and how the game went wrong, if it did:
// the day the money ran out (in place of the money when none is left) and the day the points
// ended the game.
QString Summary(const GameRecord& r) {
    QString text = QStringLiteral("Оценка %1 · штрафных баллов %2 · ").arg(r.grade).arg(r.penaltyPoints);
    const bool moneyGone = r.noMoneyDay > 0;
    if (moneyGone && Kopecks(r.moneyGrn, r.moneyKop) == 0)
        text += QStringLiteral("денег нет с %1").arg(DateLabel(r.noMoneyDay));
    else
        text += QStringLiteral("осталось %1").arg(MoneyText(r.moneyGrn, r.moneyKop));
    if (moneyGone && Kopecks(r.moneyGrn, r.moneyKop) != 0)
        text += QStringLiteral(" · денег не было с %1").arg(DateLabel(r.noMoneyDay));
    if (r.lastDay > 0 && r.lastDay < GameDays)
        text += QStringLiteral(" · прервана %1").arg(DateLabel(r.lastDay));
    return text;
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

// Dates under the days they name: 1, 11 and 21 June, 1, 11, 21 and 31 July; on a narrow panel
// the months' first days and the last only.
QCategoryAxis* DayAxis(bool narrow) {
    auto* axis = new QCategoryAxis;
    axis->setStartValue(0);
    for (int day = 1; day <= AxisEndDay; day += narrow ? LastJuneDay : DaysPerDecade)
        axis->append(DateLabel(day), day);
    axis->setRange(1, AxisEndDay);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

// Ticks at round values, at most five steps apart, from `low` to at least `high`. The axis reaches
// a little above the top tick, since a label on the top edge of a fixed plot area is never shown,
// and a little below the bottom one, so that a mark there is shown whole.
void SetValueRange(QValueAxis& axis, double low, double high) {
    const double rough = high > low ? (high - low) / 5 : 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double factor : {1.0, 2.0, 2.5, 5.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    const double first = std::floor(low / step + 1e-9) * step;
    const double last = std::ceil(high / step - 1e-9) * step;
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(first);
    axis.setTickInterval(step);
    axis.setRange(first - 0.15 * step, last + 0.4 * step);

    // Digits after the decimal point that show every tick exactly.
    int decimals = 0;
    for (double scaled = step; decimals < 3; scaled *= 10, ++decimals)
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

void StyleAxis(QAbstractAxis& axis) {
    axis.setLabelsFont(Font(AxisFontPixels));
    axis.setTruncateLabels(false);
    axis.setLabelsColor(TextColor);
    axis.setLinePen(QPen(QColor(120, 120, 120), 1));
    axis.setGridLinePen(QPen(QColor(215, 215, 215), 1));
}

// One panel: a line per game, and on a quality panel the limit and the marks of the July days
// that broke it. `anyMark` is set when there is a mark.
QChart* MakePanel(int panel, const std::vector<ChartGame>& games, const std::vector<int>& looks,
                  bool& anyMark) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);  // the shading lies behind, in the scene
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));

    QCategoryAxis* xAxis = DayAxis(IsDecisionPanel(panel));
    auto* yAxis = new QValueAxis;
    StyleAxis(*xAxis);
    StyleAxis(*yAxis);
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
        line->setPen(GamePen(look, games.size() == 1 ? 2.5 : 2.2));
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
            markers->setMarkerSize(MarkerSize);
            markers->setColor(QColor(GameColors[std::size_t(look)]));
            markers->setBorderColor(Qt::white);
            add(markers);
        }
    }
    if (quality) {
        auto* limit = new QLineSeries;
        QPen pen(LimitColor, 2, Qt::DashLine);
        limit->setPen(pen);
        limit->append(1, PanelLimit(panel));
        limit->append(AxisEndDay, PanelLimit(panel));
        add(limit);

        // Marks last, above every line. Only July days cost points, so June gets none.
        for (const ChartGame& game : games) {
            auto* marks = new QScatterSeries;
            marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            marks->setMarkerSize(9);
            marks->setColor(QColor(PenaltyMarkRgb));
            marks->setBorderColor(QColor(PenaltyMarkRgb));
            for (const DayRecord& d : game.record.days)
                if (d.day >= FirstJulyDay && PanelBreaks(panel, d.state))
                    marks->append(d.day, PanelValue(panel, d.state));
            if (marks->count() == 0) {
                delete marks;
                continue;
            }
            anyMark = true;
            add(marks);
        }
    }

    const double room = std::max(high - low, panel == LevelPanel ? 0.2 : 1.0) * 0.05;
    SetValueRange(*yAxis, panel != LevelPanel && low >= 0 ? 0.0 : low - room, high + room);
    return chart;
}

// QSvgGenerator gives the size in millimetres, which viewers turn into pixels at resolutions of
// their own; in pixels it is the same everywhere.
void SizeInPixels(QByteArray& svg) {
    static const QRegularExpression size(QStringLiteral(R"(<svg width="[0-9.]+mm" height="[0-9.]+mm")"));
    const QRegularExpressionMatch match = size.match(QString::fromLatin1(svg.left(512)));
    if (!match.hasMatch()) return;
    svg.replace(match.capturedStart(), match.capturedLength(),
                QStringLiteral(R"(<svg width="%1" height="%2")").arg(ChartWidth).arg(ChartHeight).toLatin1());
}

}  // namespace

std::string ChartLabel(const std::string& file, const RecordHeader& header) {
    for (const char* key : {io::RecordKeyName, io::RecordKeyPlayer}) {
        const std::string value = HeaderValue(header, key);
        if (!value.empty() && value != "-") return value;
    }
    std::string base = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".txt") == 0) base.resize(base.size() - 4);
    return base.empty() ? file : base;
}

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
    return ChartFormat::Unknown;
}

std::string ChartFormatMessage(const std::string& path) {
    if (ChartFormatOf(path) != ChartFormat::Unknown) return {};
    return ShownInMessage(path) + ": a chart file name must end in .png or .svg";
}

void UseOffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

// ---------------------------------------------------------------------------------------------

struct ChartDrawing::Scene {
    QGraphicsScene scene;
    std::array<QChart*, ChartPanelCount> charts{};  // owned by the scene
    QString title, titleName;  // the name of a single game, which the title starts with
    QStringList legend, legendNames, legendSummaries;
    std::vector<int> looks;  // each game's colour, line style and marker
    bool anyMark = false;

    QRectF titleRect, legendRect, keyRect;
    std::array<QRectF, 3> columnHeaders, rowLabels;
    std::array<QRectF, 6> bottomLabels;

    void PaintText(QPainter& painter) const;
};

ChartDrawing::ChartDrawing(const std::vector<ChartGame>& all) : scene_(std::make_unique<Scene>()) {
    const std::vector<ChartGame> games(
        all.begin(), all.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(all.size()), MaxChartGames));
    Scene& s = *scene_;
    s.scene.setSceneRect(0, 0, ChartWidth, ChartHeight);
    s.scene.setBackgroundBrush(Qt::white);

    if (games.size() == 1) {
        s.titleName = ShownName(games[0].label.empty() ? games[0].name : games[0].label);
        s.title = s.titleName + QStringLiteral(": ") + Summary(games[0].record);
    } else {
        s.title = QStringLiteral("Сравнение стратегий: %1").arg(games.size());
        for (const ChartGame& game : games) {
            s.legendNames << ShownName(game.label.empty() ? game.name : game.label);
            s.legendSummaries << Summary(game.record);
            s.legend << s.legendNames.constLast() + QStringLiteral(" — ") + s.legendSummaries.constLast();
        }
    }
    s.looks = LooksFor(games);

    // The page, top to bottom.
    const double width = ChartWidth - 2 * PageMargin;
    double y = 8;
    s.titleRect = QRectF(PageMargin, y, width, TitleHeight);
    y += TitleHeight;
    const int legendRows = LegendRows(int(s.legend.size()));
    s.legendRect = QRectF(PageMargin, y, width, legendRows * LegendRowHeight);
    y += legendRows * LegendRowHeight + (legendRows > 0 ? 4 : 0);
    s.keyRect = QRectF(PageMargin, y, width, KeyHeight);
    y += KeyHeight;
    const double gridLeft = PageMargin + RowLabelWidth;
    const double columnWidth = (ChartWidth - PageMargin - gridLeft) / 3;
    for (int zone = 0; zone < 3; ++zone)
        s.columnHeaders[std::size_t(zone)] =
            QRectF(gridLeft + zone * columnWidth + PlotLeft, y, columnWidth - PlotLeft - PlotRight, HeaderHeight);
    y += HeaderHeight;
    // Four rows of panels of the lake, and a lower one of the decisions.
    constexpr double DecisionRowShare = 0.7;
    const double rowHeight = (ChartHeight - PageMargin - y - 2 * BottomLabelHeight) / (4 + DecisionRowShare);

    auto place = [&](int panel, const QRectF& rect) {
        QChart* chart = MakePanel(panel, games, s.looks, s.anyMark);
        s.charts[std::size_t(panel)] = chart;
        s.scene.addItem(chart);
        // The plot area first: set after the geometry, it moves the lines but not the axes.
        chart->setPlotArea(QRectF(PlotLeft, PlotTop, rect.width() - PlotLeft - PlotRight,
                                  rect.height() - PlotTop - PlotBottom));
        chart->setGeometry(rect);
        chart->layout()->activate();
    };
    for (int quantity = 0; quantity < 3; ++quantity) {
        const double top = y + quantity * rowHeight;
        // The row's name stands beside the whole row, the dates under the plots included.
        s.rowLabels[std::size_t(quantity)] = QRectF(PageMargin, top, RowLabelWidth, rowHeight);
        for (int zone = 0; zone < 3; ++zone)
            place(GridPanel(quantity, zone), QRectF(gridLeft + zone * columnWidth, top, columnWidth, rowHeight));
    }
    const double bottomTop = y + 3 * rowHeight;
    const double halfWidth = (ChartWidth - PageMargin - gridLeft) / 2;
    for (int i = 0; i < 2; ++i) {
        const double left = gridLeft + i * halfWidth;
        s.bottomLabels[std::size_t(i)] =
            QRectF(left + PlotLeft, bottomTop, halfWidth - PlotLeft - PlotRight, BottomLabelHeight);
        place(i == 0 ? LevelPanel : MoneyPanel,
              QRectF(left, bottomTop + BottomLabelHeight, halfWidth, rowHeight));
    }
    // Below them, what the players decided.
    const double decisionsTop = bottomTop + BottomLabelHeight + rowHeight;
    const double quarterWidth = (ChartWidth - PageMargin - gridLeft) / 4;
    for (int i = 0; i < 4; ++i) {
        const double left = gridLeft + i * quarterWidth;
        s.bottomLabels[std::size_t(2 + i)] =
            QRectF(left + PlotLeft, decisionsTop, quarterWidth - PlotLeft - PlotRight, BottomLabelHeight);
        place(PumpOutPanel + i,
              QRectF(left, decisionsTop + BottomLabelHeight, quarterWidth, rowHeight * DecisionRowShare));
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
    painter.setFont(Font(TitleFontPixels, true));
    const QFontMetricsF titleMetrics(painter.font());
    // A long file name is cut short in the middle, so that the summary after it stays whole.
    const QString rest = title.mid(titleName.size());
    const QString name = titleMetrics.elidedText(
        titleName, Qt::ElideMiddle, std::max(120.0, titleRect.width() - titleMetrics.horizontalAdvance(rest)));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(name + rest, Qt::ElideRight, titleRect.width()));

    // One entry per game, a swatch of its colour before the name and the summary; in two columns
    // when there are more than LegendColumnRows, the name then cut short to leave the summary whole.
    const int rows = LegendRows(int(legend.size()));
    const bool twoColumns = int(legend.size()) > rows;
    painter.setFont(Font(twoColumns ? LegendFontPixels - 3 : LegendFontPixels));
    const QFontMetricsF legendMetrics(painter.font());
    const double columnWidth = twoColumns ? legendRect.width() / 2 : legendRect.width();
    for (int n = 0; n < legend.size(); ++n) {
        const double left = legendRect.left() + (n / rows) * columnWidth;
        const double top = legendRect.top() + (n % rows) * LegendRowHeight;
        // A sample of the game's line with its marker, over a bar of its colour.
        const double mid = top + LegendRowHeight / 2.0;
        const int look = looks[std::size_t(n)];
        painter.fillRect(QRectF(left, top + 5, 30, 3), GameColor(look));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(GamePen(look, 2.2));
        painter.drawLine(QPointF(left, mid + 2), QPointF(left + 30, mid + 2));
        painter.restore();
        DrawMarker(painter, look, QPointF(left + 15, mid + 2));
        const QRectF textRect(left + 40, top, columnWidth - 56, LegendRowHeight);
        const QString name = legendMetrics.elidedText(legendNames[n], Qt::ElideMiddle,
                                                      twoColumns ? 160 : textRect.width() / 3);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         legendMetrics.elidedText(name + QStringLiteral(" — ") + legendSummaries[n],
                                                  Qt::ElideRight, textRect.width()));
    }

    // The key to the marks that the panels share.
    painter.setFont(Font(KeyFontPixels));
    const QFontMetricsF keyMetrics(painter.font());
    double x = keyRect.left();
    const double mid = keyRect.center().y();
    auto label = [&](const QString& text) {
        painter.setPen(TextColor);
        painter.drawText(QPointF(x, mid + keyMetrics.ascent() / 2 - 1), text);
        x += keyMetrics.horizontalAdvance(text) + 36;
    };
    painter.fillRect(QRectF(x, mid - 8, 30, 16), JulyShade);
    x += 38;
    label(QStringLiteral("июль: дни, за которые начисляются штрафные баллы"));
    painter.setPen(QPen(LimitColor, 2, Qt::DashLine));
    painter.drawLine(QPointF(x, mid), QPointF(x + 40, mid));
    x += 48;
    label(QStringLiteral("предел для зоны"));
    if (anyMark) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(PenaltyMarkRgb));
        painter.drawEllipse(QPointF(x + 6, mid), 5, 5);
        painter.restore();
        x += 18;
        label(QStringLiteral("предел нарушен в июле"));
    }
    painter.fillRect(QRectF(x, mid - 8, 30, 16), LevelBand);
    x += 38;
    label(QStringLiteral("уровень воды 9,8–10,2 м"));

    painter.setPen(TextColor);
    painter.setFont(Font(HeaderFontPixels, true));
    for (int zone = 0; zone < 3; ++zone)
        painter.drawText(columnHeaders[std::size_t(zone)], Qt::AlignCenter, ZoneNames[std::size_t(zone)]);
    painter.setFont(Font(HeaderFontPixels - 2, true));
    for (int quantity = 0; quantity < 3; ++quantity) {
        const QRectF& r = rowLabels[std::size_t(quantity)];
        painter.save();
        painter.translate(r.center());
        painter.rotate(-90);
        painter.drawText(QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()), Qt::AlignCenter,
                         QuantityNames[std::size_t(quantity)]);
        painter.restore();
    }
    painter.setFont(Font(HeaderFontPixels, true));
    const std::array<QString, 6> bottomNames{
        QStringLiteral("Уровень воды, м"),       QStringLiteral("Деньги, грн"),
        QStringLiteral("Откачка, м³ в сутки"),   QStringLiteral("Подкачка, м³ в сутки"),
        QStringLiteral("Аэрация в зоне 2, мг/л"), QStringLiteral("Аэрация в зоне 3, мг/л")};
    for (std::size_t i = 0; i < bottomNames.size(); ++i)
        painter.drawText(bottomLabels[i], Qt::AlignCenter, bottomNames[i]);
}

void ChartDrawing::Paint(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF page(0, 0, ChartWidth, ChartHeight);
    scene_->scene.render(&painter, page, page);
    scene_->PaintText(painter);
}

QImage ChartDrawing::Render() const {
    QImage image(ChartWidth, ChartHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter);
    painter.end();
    return image;
}

// ---------------------------------------------------------------------------------------------

std::string DrawChart(const std::vector<ChartGame>& games, const std::string& file) {
    const ChartFormat format = ChartFormatOf(file);
    if (format == ChartFormat::Unknown) return ChartFormatMessage(file);
    const char* path = file.c_str();
    const std::string shown = ShownInMessage(file);
    if (games.empty()) return shown + ": no strategy to draw";
    if (games.size() > std::size_t(MaxChartGames))
        return shown + ": at most " + std::to_string(MaxChartGames) + " strategies fit in one chart";
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return shown + ": drawing a chart needs a QApplication";

    // A folder or a device in the file's place is refused before the drawing starts.
    struct stat st {};
    if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode))
        return shown + ": cannot write: " + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");

    const ChartDrawing drawing(games);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFormat::Png) {
        QImageWriter writer(&buffer, "png");
        const QImage image = drawing.Render();
        if (image.isNull()) throw std::bad_alloc();  // Qt found no memory for the picture
        if (!writer.write(image))
            return shown + ": cannot make the PNG: " + writer.errorString().toStdString();
    } else {
        // Short of memory the drawing throws, and a painter still painting would write the rest of
        // the SVG from its destructor and throw again, which ends the program on the spot. So the
        // painter and the generator are let go on that way out, which ends the program soon after.
        auto svg = std::make_unique<QSvgGenerator>();
        svg->setOutputDevice(&buffer);
        svg->setSize(QSize(ChartWidth, ChartHeight));
        svg->setViewBox(QRect(0, 0, ChartWidth, ChartHeight));
        svg->setResolution(96);
        // Qt writes the title into the SVG as it is given; the drawn texts it escapes itself.
        svg->setTitle(drawing.Title().toHtmlEscaped());
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(svg.get())) return shown + ": cannot make the SVG";
        bool ended = false;
        try {
            drawing.Paint(*painter);
            ended = painter->end();
        } catch (...) {
            (void)painter.release();
            (void)svg.release();
            throw;
        }
        if (!ended) return shown + ": cannot make the SVG";
    }
    buffer.close();
    if (format == ChartFormat::Svg) SizeInPixels(bytes);

    errno = 0;
    if (!io::ReplaceFile(path, std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
        const int error = errno != 0 ? errno : EIO;
        if (error == EACCES && io::ForeignLink(file))
            return shown + ": cannot write: it is a link that another user put into a shared folder";
        return shown + ": cannot write: " + std::strerror(error);
    }
    return {};
}

}  // namespace tarnova
