// The chart of a game's analysis: the best grade and money still within reach at the start of
// each cycle and at the game's end, against the dates the cycles start on; the cycles that lost a
// grade shaded on the date axis. Drawn with QPainter in the style of the game charts: the same
// font, the same smallest text, the red of the penalty marks for what went wrong.
#pragma once

#include <memory>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "sim/Analysis.h"
#include "sim/Chart.h"

class QPainter;

namespace tarnova {

// The span of a cycle that lost a grade is shaded in PenaltyMarkRgb at this opacity (of 255).
inline constexpr int BlunderShadeAlpha = 48;

// The colour of a grade's points: none of them red, so that the shaded cycles stand out.
QColor GradeColour(int grade);

// One analysis, laid out for a page of a given size and ready to paint. The geometry is in the
// page's coordinates. The texts scale with the page but never below MinTextPixels.
class AnalysisChart {
public:
    // Needs a QApplication (for the fonts). An analysis without cycles draws a page that says so.
    explicit AnalysisChart(const Analysis& analysis, QSizeF page);
    ~AnalysisChart();
    AnalysisChart(const AnalysisChart&) = delete;
    AnalysisChart& operator=(const AnalysisChart&) = delete;

    QSizeF PageSize() const;
    // The chart on white, as large as the page.
    QImage Render() const;
    // The chart onto a painter whose device is as large as the page.
    void Paint(QPainter& painter) const;

    // Where the curve is plotted.
    QRectF PlotArea() const;
    // Where the start of DayNo `day` lies across the page: a cycle's point stands at its first
    // day, the game's end at the day after its last.
    double X(double day) const;
    // Where `grn` lies down the page.
    double Y(double grn) const;

    QString Title() const;
    // What the chart shows, in words, for a screen reader.
    QString Description() const;

private:
    struct Scene;
    std::unique_ptr<Scene> scene_;
};

}  // namespace tarnova
