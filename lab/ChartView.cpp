// The chart of the selected games in the window.

#include "lab/ChartView.h"

#include <algorithm>

#include <QPainter>
#include <QResizeEvent>

namespace lab {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("График выбранных игр"));
    relayout_.setSingleShot(true);
    relayout_.setInterval(150);
    connect(&relayout_, &QTimer::timeout, this, &ChartView::Layout);
    SetGames({});
}

ChartView::~ChartView() = default;

void ChartView::SetGames(std::vector<tarnova::ChartGame> games) {
    if (games.size() > std::size_t(tarnova::MaxChartGames)) games.resize(std::size_t(tarnova::MaxChartGames));
    games_ = std::move(games);
    Layout();
}

QSizeF ChartView::PageFor(QSize size) const {
    return QSizeF(std::max(size.width(), MinPageWidth), std::max(size.height(), MinPageHeight));
}

void ChartView::Layout() {
    relayout_.stop();
    drawing_.reset();
    if (!games_.empty()) drawing_ = std::make_unique<tarnova::ChartDrawing>(games_, PageFor(size()));
    // A screen reader reads what the chart shows: its title and each game's line of the legend.
    if (drawing_) {
        QStringList lines{drawing_->Title()};
        lines << drawing_->LegendEntries();
        setAccessibleDescription(lines.join(QStringLiteral(". ")));
    } else {
        setAccessibleDescription(QStringLiteral("Выберите в таблице до восьми игр, чтобы увидеть их график"));
    }
    update();
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (drawing_ && drawing_->PageSize() != PageFor(event->size())) relayout_.start();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!drawing_) {
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                         accessibleDescription());
        return;
    }
    // Until the new layout is made, the last one, scaled to fit.
    const QSizeF page = drawing_->PageSize();
    const double scale = std::min(width() / page.width(), height() / page.height());
    painter.translate((width() - page.width() * scale) / 2, (height() - page.height() * scale) / 2);
    painter.scale(scale, scale);
    drawing_->Paint(painter);
}

}  // namespace lab
