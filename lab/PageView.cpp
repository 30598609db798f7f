// A chart in the window, drawn at the size of its place.

#include "lab/PageView.h"

#include <algorithm>

#include <QPainter>
#include <QResizeEvent>

namespace lab {

// leastPage_ is the floor for each side of the page the drawing is laid out on.
PageView::PageView(QSize leastPage, QWidget* parent) : QWidget(parent), leastPage_(leastPage) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    // Single-shot, and each start() restarts it, so a run of resizes leads to one relayout 150 ms
    // after the last.
    relayout_.setSingleShot(true);
    relayout_.setInterval(150);
    connect(&relayout_, &QTimer::timeout, this, &PageView::Relayout);
}

// Each side is taken separately: a 300x800 place with a least page of 640x480 gives 640x800.
QSizeF PageView::PageFor(QSize size) const {
    return QSizeF(std::max(size.width(), leastPage_.width()), std::max(size.height(), leastPage_.height()));
}

void PageView::Relayout() {
    // Stopped so that a pending timeout does not lay out again after a direct call.
    relayout_.stop();
    MakeDrawing(PageFor(size()));
    update();
}

void PageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSizeF drawn = DrawnPage();
    // With nothing drawn, or when the new size maps to the page already drawn (e.g. any place
    // smaller than the least page), no relayout is queued.
    if (!drawn.isEmpty() && drawn != PageFor(event->size())) relayout_.start();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QSizeF page = DrawnPage();
    if (page.isEmpty()) {
        painter.setPen(QColor(60, 60, 60));
        // The hint is the accessible description that MakeDrawing sets when it makes no drawing.
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap,
                         accessibleDescription());
        return;
    }
    // Until the new layout is made, the last one, scaled to fit.
    const double scale = std::min(width() / page.width(), height() / page.height());
    painter.translate((width() - page.width() * scale) / 2, (height() - page.height() * scale) / 2);
    painter.scale(scale, scale);
    PaintPage(painter);
}

}  // namespace lab
