// The chart of a game's analysis, drawn with QPainter. The page, top to bottom: the title, the key,
// the plot of the money within reach with the grade written at each point, and the dates of the
// cycles under it, in as many rows as keep them apart.

#include "sim/AnalysisChart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace tarnova {

namespace {

// The page the sizes below are for; another page scales them, the texts down to MinTextPixels.
constexpr double BaseWidth = 1600, BaseHeight = 700;
constexpr double PageMargin = 16;
constexpr double PageTop = 8;
constexpr int TitleFontPixels = 22;
constexpr int KeyFontPixels = 16;
constexpr int AxisFontPixels = 14;
constexpr int GradeFontPixels = 16;
constexpr double MarkerRadius = 7;
constexpr double TickLength = 6;
constexpr int MaxDateRows = 3;  // rows of dates under the plot, where one would crowd them

const QColor TextColor(30, 30, 30);
const QColor AxisColor(120, 120, 120);
const QColor GridColor(215, 215, 215);
const QColor CurveColor(90, 90, 90);

// Every text of the chart gets its font here, in the constructor to measure and in Paint to draw.
// Measuring with one font and drawing with another would misplace the labels.
QFont Font(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The game's end, the day after its last, is "конец" rather than a date the game never played.
QString DateLabel(int day) {
    return day > GameDays ? QStringLiteral("конец") : QString::fromStdString(DateText(day));
}
// Formats an amount given in kopecks through GrnText and appends the currency. Only Description
// uses it.
QString Grn(std::int64_t kopecks) { return QString::fromStdString(GrnText(kopecks)) + QStringLiteral(" грн"); }

// A point of the curve: the best within reach when the day `day` starts.
struct Point {
    // For a cycle this is its first day, with the values it starts with. For the closing point it
    // is the day after the last cycle, with the values after it.
    int day = 0;
    int grade = 0;
    std::int64_t kopecks = 0;
};

// A date under the plot and where it stands; not shown where it would cover another.
struct DateMark {
    // True when a shaded cycle starts on this day. Its tick and label are then drawn bold and red.
    int day = 0;
    bool blunder = false;
    // Until the end of the constructor, the top of this rect is measured from the top of the date
    // area, as row times row height. Only then is it moved under the plot.
    QRectF rect;
    bool shown = false;
};

// Round ticks for the values from `low` to `high` on a plot `height` high, labels `label` high.
struct Ticks {
    // first and last are whole multiples of step and bracket the values. decimals (0 to 2) is how
    // many decimals each label prints.
    double first = 0, last = 1, step = 1;
    int decimals = 0;
};

// Example: low 1234, high 5678, height 400, label 16 gives most = 13 and rough ≈ 341.8. power is
// then 100, and the factors 1, 2 and 2.5 fall short while 5 fits. So step = 500, first = 1000,
// last = 6000 and decimals = 0.
Ticks TicksFor(double low, double high, double height, double label) {
    // A spread under one is widened by one each way. With low equal to high, rough would be zero,
    // log10 would give minus infinity and power would become zero.
    if (high - low < 1) {
        low -= 1;
        high += 1;
    }
    // At least two intervals. Labels stand at least 1.8 label heights apart.
    const int most = std::max(2, int(height / (1.8 * label)));
    const double rough = (high - low) / most;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    Ticks t;
    // rough lies between power and ten times power, so the loop stops by factor 10 at the latest.
    // This default only stands if rounding leaves it out. The 1e-9 lets a rough exactly equal to a
    // factor take that factor.
    t.step = 10 * power;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= rough * (1 - 1e-9)) {
            t.step = factor * power;
            break;
        }
    // The small tolerances keep a value that already is a multiple of step from being pushed a
    // whole step outward by floating-point error.
    t.first = std::floor(low / t.step + 1e-9) * t.step;
    t.last = std::ceil(high / t.step - 1e-9) * t.step;
    // Keeps last above first, because Y divides by their difference.
    if (t.last <= t.first) t.last = t.first + t.step;
    // Multiplies step by ten until it is whole, at most twice. Step 500 needs 0 decimals, 2.5
    // needs 1 and 0.25 needs 2.
    for (double scaled = t.step; t.decimals < 2; scaled *= 10, ++t.decimals)
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled) break;
    return t;
}

}  // namespace

// Grades 2 to 5 have their own colours. Any other grade, and the key never asks for one below 0,
// is drawn black.
QColor GradeColour(int grade) {
    // From the palette of Okabe and Ito, as the game charts' lines.
    switch (grade) {
    case 5: return QColor(0, 158, 115);    // bluish green
    case 4: return QColor(0, 114, 178);    // blue
    case 3: return QColor(230, 159, 0);    // orange
    case 2: return QColor(204, 121, 167);  // reddish purple
    default: return QColor(0, 0, 0);
    }
}

// The whole layout, computed once by the constructor. PlotArea, X, Y, Description and Paint only
// read it.
struct AnalysisChart::Scene {
    QSizeF page;
    // scale is the page against the base page. ink is the same, but never below 0.75; line widths
    // and marker sizes use it, so they shrink no further than three quarters.
    double scale = 1, ink = 1;
    int titlePixels = TitleFontPixels, keyPixels = KeyFontPixels, axisPixels = AxisFontPixels,
        gradePixels = GradeFontPixels;
    QString title;
    bool interrupted = false;
    std::vector<Point> points;
    std::vector<std::pair<int, int>> blunders;  // first day, the day after the last
    // Parallel to blunders: entry i is the cycle number of span i. Description pairs them by
    // index.
    std::vector<int> blunderCycles;
    std::vector<int> grades;                    // the grades shown, best first
    std::vector<DateMark> dates;
    // The last day on the date axis: FinalDay, or later when the game's last cycle ends past it.
    int axisEnd = FinalDay;
    QRectF titleRect, keyRect, plot;
    double topPad = 0, bottomPad = 0;  // room inside the plot for the points and their grades
    Ticks ticks;
    // Where the rotated money title starts, at the page margin.
    double yTitleLeft = 0;

    // With axisEnd 100, day 1 falls on the plot's left edge, day 100 on its right edge, and day
    // 50.5 halfway between.
    double X(double day) const { return plot.left() + (day - 1) / double(axisEnd - 1) * plot.width(); }
    // ticks.first maps to the plot bottom less bottomPad, and ticks.last to the top plus topPad.
    // With first 1000 and last 6000, 3500 grn lies halfway between them.
    double Y(double grn) const {
        const double top = plot.top() + topPad, bottom = plot.bottom() - bottomPad;
        return bottom - (grn - ticks.first) / (ticks.last - ticks.first) * (bottom - top);
    }
};

// The layout takes two passes. Ticks are first sized for a plot that leaves room for all
// MaxDateRows rows of dates; that fixes the label width and the plot's left edge. Then the dates
// are placed. The rows they actually use set the plot's bottom, and the ticks are worked out again
// for that height.
AnalysisChart::AnalysisChart(const Analysis& analysis, QSizeF page) : scene_(std::make_unique<Scene>()) {
    Scene& s = *scene_;
    s.page = page;
    // The smaller of the two ratios, so a page wider than the base proportion does not grow text
    // beyond what its height allows. Example: 1024x768 gives min(0.64, 1.097) = 0.64.
    s.scale = std::min(page.width() / BaseWidth, page.height() / BaseHeight);
    s.ink = std::max(s.scale, 0.75);
    // Scales a base size and rounds it, never going below `least`. At a scale of 0.64 the 16-pixel
    // texts become 10 pixels, unless MinTextPixels is larger.
    const auto pixels = [&](int base, int least) { return std::max(least, int(std::lround(base * s.scale))); };
    s.titlePixels = pixels(TitleFontPixels, MinTextPixels + 2);
    s.keyPixels = pixels(KeyFontPixels, MinTextPixels);
    s.axisPixels = pixels(AxisFontPixels, MinTextPixels);
    s.gradePixels = pixels(GradeFontPixels, MinTextPixels);
    s.interrupted = analysis.interrupted;
    s.title = QStringLiteral("Лучшее, что ещё достижимо в начале каждого цикла: оценка и деньги");
    if (s.interrupted) s.title += QStringLiteral(" (анализ остановлен досрочно)");

    // Each cycle adds its starting point. A cycle that lost a grade also adds the span from its
    // first day to the day after its last, so the shade reaches the next cycle's start.
    for (const CycleCost& c : analysis.cycles) {
        s.points.push_back({c.firstDay, c.before.grade, c.before.kopecks});
        if (c.blunder()) {
            s.blunders.emplace_back(c.firstDay, c.lastDay + 1);
            s.blunderCycles.push_back(c.cycle);
        }
    }
    if (!analysis.cycles.empty()) {
        const CycleCost& last = analysis.cycles.back();
        // The closing point, with the values after the last cycle. With any cycle, points
        // therefore holds one more entry than cycles, and Description relies on that.
        s.points.push_back({last.lastDay + 1, last.after.grade, last.after.kopecks});
        s.axisEnd = std::max(FinalDay, last.lastDay + 1);
    }
    // The distinct grades, best first, for the key.
    for (const Point& p : s.points)
        if (std::find(s.grades.begin(), s.grades.end(), p.grade) == s.grades.end()) s.grades.push_back(p.grade);
    std::sort(s.grades.rbegin(), s.grades.rend());

    const double margin = PageMargin * s.scale;
    const QFontMetricsF titleMetrics(Font(s.titlePixels, true));
    const QFontMetricsF keyMetrics(Font(s.keyPixels));
    const QFontMetricsF axisMetrics(Font(s.axisPixels));
    const QFontMetricsF boldAxisMetrics(Font(s.axisPixels, true));
    const QFontMetricsF gradeMetrics(Font(s.gradePixels, true));

    double y = PageTop * s.scale;
    s.titleRect = QRectF(margin, y, page.width() - 2 * margin, 1.3 * titleMetrics.height());
    y = s.titleRect.bottom();
    s.keyRect = QRectF(margin, y, page.width() - 2 * margin, 1.5 * keyMetrics.height());
    y = s.keyRect.bottom() + 0.5 * axisMetrics.height();  // the top tick's label reaches above the plot

    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (const Point& p : s.points) {
        low = std::min(low, double(p.kopecks) / 100);
        high = std::max(high, double(p.kopecks) / 100);
    }
    // Without points, low and high would still hold the extremes. Zeroing them gives TicksFor a
    // range it widens to -1..1.
    if (s.points.empty()) low = high = 0;
    // Above the highest point there must be room for a marker and its grade; below the lowest,
    // only for a marker.
    s.topPad = gradeMetrics.height() + (MarkerRadius + 3) * s.ink;
    s.bottomPad = (MarkerRadius + 3) * s.ink;

    const double rowHeight = 1.1 * axisMetrics.height();
    // The room under the plot for the tick, a small gap, the rows of dates and the bottom margin,
    // counted here for the most rows.
    const double bottomRoom = [&](int rows) {
        return TickLength * s.ink + 0.2 * axisMetrics.height() + rows * rowHeight + PageTop * s.scale;
    }(MaxDateRows);
    // The labels of the money, measured on ticks for the most rows of dates; the room they take.
    const auto widest = [&](const Ticks& t) {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        double w = 0;
        // The bound of half a step past last keeps accumulated rounding from skipping the top
        // tick.
        for (double v = t.first; v <= t.last + t.step / 2; v += t.step)
            w = std::max(w, axisMetrics.horizontalAdvance(russian.toString(v, 'f', t.decimals)));
        return w;
    };
    // The plot's height if the dates took every row. It only sizes the first ticks, whose labels
    // set the plot's left edge.
    const double roughHeight = page.height() - y - bottomRoom - s.topPad - s.bottomPad;
    s.ticks = TicksFor(low, high, std::max(roughHeight, 1.0), axisMetrics.height());
    const double labelWidth = widest(s.ticks);
    s.yTitleLeft = margin;
    // The left margin, about 1.4 line heights for the rotated money title, the widest tick label
    // and a gap.
    const double plotLeft = margin + 1.4 * axisMetrics.height() + labelWidth + 0.6 * s.axisPixels;
    // Leaves half of the bold end label's width, so the label centred on the last tick stays on
    // the page.
    const double plotRight =
        page.width() - margin - boldAxisMetrics.horizontalAdvance(DateLabel(s.axisEnd)) / 2;
    // The height of 1 is a placeholder; the bottom is set once the dates are placed.
    s.plot = QRectF(plotLeft, y, std::max(1.0, plotRight - plotLeft), 1);

    // The dates, each in the first row where it stands clear of the one before; one that finds no
    // row is left out, unless it is a shaded cycle's.
    std::vector<double> rowRight(MaxDateRows, std::numeric_limits<double>::lowest());
    const double gap = 0.6 * axisMetrics.height();
    int rows = 1;
    // Indexed by day, and sized past axisEnd so that every point's day, up to the day after the
    // last cycle, can index it.
    std::vector<bool> blunderStart(std::size_t(s.axisEnd) + 2, false);
    for (const auto& span : s.blunders) blunderStart[std::size_t(span.first)] = true;
    for (const Point& p : s.points) {
        DateMark mark;
        mark.day = p.day;
        mark.blunder = blunderStart[std::size_t(p.day)];
        const double w = (mark.blunder ? boldAxisMetrics : axisMetrics).horizontalAdvance(DateLabel(p.day));
        // The label is centred on its tick and clamped onto the page. A label wider than the page
        // starts at 0.
        const double left = std::clamp(s.X(p.day) - w / 2, 0.0, std::max(0.0, page.width() - w));
        int row = -1;
        // First fit: dates come in day order, so a row only needs its last right edge. With a gap
        // of 8, a row ending at 100 cannot take a label starting at 105.
        for (int r = 0; r < MaxDateRows && row < 0; ++r)
            if (rowRight[std::size_t(r)] + gap <= left) row = r;
        // A shaded cycle's date is always shown. It goes in the row that ends furthest left, even
        // if it overlaps there.
        if (row < 0 && mark.blunder)
            row = int(std::min_element(rowRight.begin(), rowRight.end()) - rowRight.begin());
        if (row >= 0) {
            mark.shown = true;
            rowRight[std::size_t(row)] = left + w;
            rows = std::max(rows, row + 1);
            mark.rect = QRectF(left, row * rowHeight, w, rowHeight);  // placed under the plot below
        }
        s.dates.push_back(mark);
    }
    // The plot's bottom uses only the rows actually taken, so fewer rows give a taller plot.
    const double plotBottom = page.height() - PageTop * s.scale - rows * rowHeight - 0.2 * axisMetrics.height() -
                              TickLength * s.ink;
    // Keeps room for both pads plus a pixel, however small the page.
    s.plot.setBottom(std::max(plotBottom, y + s.topPad + s.bottomPad + 1));
    // The ticks again, now spaced for the plot's final height.
    s.ticks = TicksFor(low, high, std::max(1.0, s.plot.height() - s.topPad - s.bottomPad), axisMetrics.height());
    const double datesTop = s.plot.bottom() + TickLength * s.ink + 0.2 * axisMetrics.height();
    // Moves each date from its row offset to just under the tick marks.
    for (DateMark& mark : s.dates) mark.rect.translate(0, datesTop);
}

// Defined here, where Scene is complete, as std::unique_ptr needs for its deleter.
AnalysisChart::~AnalysisChart() = default;

QSizeF AnalysisChart::PageSize() const { return scene_->page; }
QRectF AnalysisChart::PlotArea() const { return scene_->plot; }
double AnalysisChart::X(double day) const { return scene_->X(day); }
double AnalysisChart::Y(double grn) const { return scene_->Y(grn); }
QString AnalysisChart::Title() const { return scene_->title; }

// One sentence per cycle, then the game's end, then the cycles that lost a grade, joined by ". ".
// The per-cycle numbers count positions from 1, while the list of losses uses the cycle numbers
// the analysis gave.
QString AnalysisChart::Description() const {
    const Scene& s = *scene_;
    if (s.points.empty()) return QStringLiteral("Анализ без циклов: игра не сыграна");
    QStringList lines{s.title};
    for (std::size_t i = 0; i + 1 < s.points.size(); ++i)
        lines << QStringLiteral("Цикл %1, с %2: оценка %3, %4")
                     .arg(i + 1)
                     .arg(DateLabel(s.points[i].day))
                     .arg(s.points[i].grade)
                     .arg(Grn(s.points[i].kopecks));
    const Point& end = s.points.back();
    lines << QStringLiteral("Конец игры: оценка %1, %2").arg(end.grade).arg(Grn(end.kopecks));
    if (s.blunderCycles.empty()) {
        lines << QStringLiteral("Ни один цикл не потерял оценку");
    } else {
        QStringList cycles;
        for (std::size_t i = 0; i < s.blunderCycles.size(); ++i)
            cycles << QStringLiteral("%1 (%2 – %3)")
                          .arg(s.blunderCycles[i])
                          .arg(DateLabel(s.blunders[i].first))
                          .arg(DateLabel(s.blunders[i].second - 1));
        lines << QStringLiteral("Оценка потеряна в циклах: %1").arg(cycles.join(QStringLiteral(", ")));
    }
    return lines.join(QStringLiteral(". "));
}

QImage AnalysisChart::Render() const {
    // The page size is rounded to whole pixels.
    QImage image(scene_->page.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter);
    return image;
}

void AnalysisChart::Paint(QPainter& painter) const {
    const Scene& s = *scene_;
    painter.save();
    // Paint fills the white itself, so it also works on a device that Render did not prepare.
    painter.fillRect(QRectF(QPointF(0, 0), s.page), Qt::white);
    painter.setPen(TextColor);
    painter.setFont(Font(s.titlePixels, true));
    // A title wider than its rect ends in an ellipsis.
    painter.drawText(s.titleRect, Qt::AlignCenter,
                     QFontMetricsF(painter.font()).elidedText(s.title, Qt::ElideRight, s.titleRect.width()));
    if (s.points.empty()) {
        painter.restore();
        return;
    }

    // The key: the grades' points, and the shade of a cycle that lost a grade.
    const QFont keyFont = Font(s.keyPixels);
    const QFontMetricsF keyMetrics(keyFont);
    const double radius = MarkerRadius * s.ink;
    // Besides grades of 0 and up, -2 marks the heading, which has no sign before it.
    struct KeyPiece {
        int grade;  // -1: the shade
        QString text;
    };
    std::vector<KeyPiece> pieces{{-2, QStringLiteral("Оценка:")}};
    for (int grade : s.grades) pieces.push_back({grade, QString::number(grade)});
    if (!s.blunders.empty()) pieces.push_back({-1, QStringLiteral("цикл, в котором потеряна оценка")});
    // sign is the width a marker or swatch takes plus a small gap. The key is centred, or starts
    // at the left edge when it is wider than its rect.
    const double sign = 2 * radius + 0.3 * keyMetrics.height(), space = 0.8 * keyMetrics.height();
    double keyWidth = 0;
    for (const KeyPiece& piece : pieces)
        keyWidth += (piece.grade == -2 ? 0 : sign) + keyMetrics.horizontalAdvance(piece.text) + space;
    double x = s.keyRect.left() + std::max(0.0, (s.keyRect.width() - keyWidth) / 2);
    const double mid = s.keyRect.center().y();
    painter.setFont(keyFont);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const KeyPiece& piece : pieces) {
        if (piece.grade == -1) {
            const QRectF swatch(x, mid - radius, 2 * radius, 2 * radius);
            QColor shade(PenaltyMarkRgb);
            shade.setAlpha(BlunderShadeAlpha);
            painter.fillRect(swatch, shade);
            painter.setPen(QPen(QColor(PenaltyMarkRgb), 1.5 * s.ink));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(swatch);
            x += sign;
        } else if (piece.grade >= 0) {
            painter.setPen(QPen(Qt::white, 1));
            painter.setBrush(GradeColour(piece.grade));
            painter.drawEllipse(QPointF(x + radius, mid), radius, radius);
            x += sign;
        }
        painter.setPen(TextColor);
        // Lowers the baseline by half the ascent, so the text is centred on the markers' middle.
        painter.drawText(QPointF(x, mid + keyMetrics.ascent() / 2 - 1), piece.text);
        x += keyMetrics.horizontalAdvance(piece.text) + space;
    }

    // The shaded cycles first, under everything else of the plot.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor shade(PenaltyMarkRgb);
    shade.setAlpha(BlunderShadeAlpha);
    for (const auto& span : s.blunders)
        painter.fillRect(QRectF(QPointF(s.X(span.first), s.plot.top()), QPointF(s.X(span.second), s.plot.bottom())),
                         shade);

    // The grid: a line at each money tick and at each cycle's start.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QFont axisFont = Font(s.axisPixels);
    const QFontMetricsF axisMetrics(axisFont);
    painter.setFont(axisFont);
    const double gridWidth = std::max(1.0, s.ink);
    for (double v = s.ticks.first; v <= s.ticks.last + s.ticks.step / 2; v += s.ticks.step) {
        const double ty = s.Y(v);
        painter.setPen(QPen(GridColor, gridWidth));
        painter.drawLine(QPointF(s.plot.left(), ty), QPointF(s.plot.right(), ty));
        painter.setPen(TextColor);
        const QString label = russian.toString(v, 'f', s.ticks.decimals);
        // A 200-pixel rect ending 0.4 axis pixels left of the plot. The right-aligned label ends
        // there, whatever its length.
        painter.drawText(QRectF(s.plot.left() - 0.4 * s.axisPixels - 200, ty - axisMetrics.height() / 2, 200,
                                axisMetrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    for (const Point& p : s.points) {
        painter.setPen(QPen(GridColor, gridWidth));
        painter.drawLine(QPointF(s.X(p.day), s.plot.top()), QPointF(s.X(p.day), s.plot.bottom()));
    }
    painter.setPen(QPen(AxisColor, gridWidth));
    painter.drawLine(s.plot.bottomLeft(), s.plot.bottomRight());
    painter.drawLine(s.plot.bottomLeft(), s.plot.topLeft());

    // The money's name, turned along the axis.
    painter.save();
    painter.setPen(TextColor);
    // Moves to the middle of the title's column and turns a quarter left, so the text reads from
    // bottom to top along the axis.
    painter.translate(s.yTitleLeft + axisMetrics.height() / 2, s.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-s.plot.height() / 2, -axisMetrics.height() / 2, s.plot.height(), axisMetrics.height()),
                     Qt::AlignCenter, QStringLiteral("Деньги, грн"));
    painter.restore();

    // The ticks and dates of the cycles' starts and of the end; a shaded cycle's in red and bold.
    const QFont boldAxisFont = Font(s.axisPixels, true);
    for (const DateMark& mark : s.dates) {
        const double tx = s.X(mark.day);
        painter.setPen(QPen(mark.blunder ? QColor(PenaltyMarkRgb) : AxisColor, (mark.blunder ? 2 : 1) * gridWidth));
        // Every date gets its tick, even one whose label found no row.
        painter.drawLine(QPointF(tx, s.plot.bottom()), QPointF(tx, s.plot.bottom() + TickLength * s.ink));
        if (!mark.shown) continue;
        painter.setFont(mark.blunder ? boldAxisFont : axisFont);
        painter.setPen(mark.blunder ? QColor(PenaltyMarkRgb) : TextColor);
        painter.drawText(mark.rect, Qt::AlignHCenter | Qt::AlignTop, DateLabel(mark.day));
    }

    // The curve, its points coloured by grade, and the grade written over each.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath curve;
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        // Y takes grn, so kopecks are divided by 100.
        const QPointF at(s.X(s.points[i].day), s.Y(double(s.points[i].kopecks) / 100));
        if (i == 0) curve.moveTo(at);
        else curve.lineTo(at);
    }
    QPen curvePen(CurveColor, 2.5 * s.ink);
    curvePen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(curvePen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    const QFont gradeFont = Font(s.gradePixels, true);
    const QFontMetricsF gradeMetrics(gradeFont);
    painter.setFont(gradeFont);
    for (const Point& p : s.points) {
        const QPointF at(s.X(p.day), s.Y(double(p.kopecks) / 100));
        // The white rim keeps a marker apart from the curve and from its neighbours.
        painter.setPen(QPen(Qt::white, 1.5 * s.ink));
        painter.setBrush(GradeColour(p.grade));
        painter.drawEllipse(at, radius, radius);
        painter.setPen(TextColor);
        // A 100-pixel rect centred over the marker, its bottom 2 pixels above the marker's top.
        painter.drawText(QRectF(at.x() - 50, at.y() - radius - 2 - gradeMetrics.height(), 100, gradeMetrics.height()),
                         Qt::AlignCenter, QString::number(p.grade));
    }
    // Balances the save at the start, so the caller's painter state comes back unchanged.
    painter.restore();
}

}  // namespace tarnova
