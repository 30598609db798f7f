// The tab of a game's analysis: which game it is, the chart of the best still within reach cycle
// by cycle, and a row per cycle with its decisions, what they cost and, where they lost a grade,
// the better decision.
#pragma once

#include <memory>

#include <QWidget>

#include "lab/PageView.h"
#include "sim/Analysis.h"
#include "sim/AnalysisChart.h"

class QLabel;
class QTableWidget;

namespace lab {

// The chart, drawn at the size of its place; a smaller place shows it scaled down.
class AnalysisChartView : public PageView {
    Q_OBJECT
public:
    explicit AnalysisChartView(QWidget* parent = nullptr);
    ~AnalysisChartView() override;

    void SetAnalysis(const tarnova::Analysis* analysis);  // null: none
    // The chart as it is drawn now; null when there is none.
    const tarnova::AnalysisChart* Drawing() const { return drawing_.get(); }

    static constexpr int MinPageWidth = 640, MinPageHeight = 300;

protected:
    void MakeDrawing(QSizeF page) override;
    QSizeF DrawnPage() const override;
    void PaintPage(QPainter& painter) const override;

private:
    tarnova::Analysis analysis_;
    bool shown_ = false;
    std::unique_ptr<tarnova::AnalysisChart> drawing_;
};

class AnalysisView : public QWidget {
    Q_OBJECT
public:
    enum Column {
        CycleColumn,
        DatesColumn,
        PumpOutColumn,
        PumpInColumn,
        Aeration2Column,
        Aeration3Column,
        LengthColumn,
        BeforeColumn,
        AfterColumn,
        LostColumn,
        BetterColumn,
        ColumnCount
    };
    // What marks a cycle that lost a grade in its first cell, besides the row's tint.
    static const QString BlunderMark;

    explicit AnalysisView(QWidget* parent = nullptr);

    // Shows this analysis of the game `name`, in place of the one shown.
    void Show(const tarnova::Analysis& analysis, const QString& name);

    QTableWidget& Table() { return *table_; }
    AnalysisChartView& ChartView() { return *chart_; }
    QString Heading() const;

private:
    QLabel* heading_ = nullptr;
    AnalysisChartView* chart_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace lab
