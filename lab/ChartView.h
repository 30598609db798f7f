// The chart of the games selected in the table, drawn at the size of its place in the window.
#pragma once

#include <memory>
#include <vector>

#include "lab/PageView.h"
#include "sim/Chart.h"

namespace lab {

class ChartView : public PageView {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // Shows these games (at most tarnova::MaxChartGames), or a hint when there are none.
    void SetGames(std::vector<tarnova::ChartGame> games);
    const std::vector<tarnova::ChartGame>& Games() const { return games_; }
    // The chart as it is drawn now; null when no game is shown.
    const tarnova::ChartDrawing* Drawing() const { return drawing_.get(); }

    // The smallest page a chart is laid out on; a smaller place shows it scaled down.
    static constexpr int MinPageWidth = 800, MinPageHeight = 600;

protected:
    void MakeDrawing(QSizeF page) override;
    QSizeF DrawnPage() const override;
    void PaintPage(QPainter& painter) const override;

private:
    std::vector<tarnova::ChartGame> games_;
    std::unique_ptr<tarnova::ChartDrawing> drawing_;
};

}  // namespace lab
