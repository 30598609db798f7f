// The chart of the selected games in the window.

#include "lab/ChartView.h"

#include <QStringList>

namespace lab {

ChartView::ChartView(QWidget* parent) : PageView(QSize(MinPageWidth, MinPageHeight), parent) {
    setMinimumSize(320, 240);
    setAccessibleName(QStringLiteral("График выбранных игр"));
    SetGames({});
}

ChartView::~ChartView() = default;

void ChartView::SetGames(std::vector<tarnova::ChartGame> games) {
    if (games.size() > std::size_t(tarnova::MaxChartGames)) games.resize(std::size_t(tarnova::MaxChartGames));
    games_ = std::move(games);
    Relayout();
}

void ChartView::MakeDrawing(QSizeF page) {
    drawing_.reset();
    if (!games_.empty()) drawing_ = std::make_unique<tarnova::ChartDrawing>(games_, page);
    // A screen reader reads what the chart shows: its title and each game's line of the legend.
    if (drawing_) {
        QStringList lines{drawing_->Title()};
        lines << drawing_->LegendEntries();
        setAccessibleDescription(lines.join(QStringLiteral(". ")));
    } else {
        setAccessibleDescription(QStringLiteral("Выберите в таблице до восьми игр, чтобы увидеть их график"));
    }
}

QSizeF ChartView::DrawnPage() const { return drawing_ ? drawing_->PageSize() : QSizeF(); }

void ChartView::PaintPage(QPainter& painter) const { drawing_->Paint(painter); }

}  // namespace lab
