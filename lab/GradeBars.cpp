// The class at a glance, drawn in the palette's own colours so that it follows the desktop's
// theme, a dark or a high-contrast one included.

#include "lab/GradeBars.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QPainter>

#include "lab/GamesModel.h"

namespace lab {

namespace {

const std::array<const char*, GradeBars::BarCount> BarNames{"5", "4", "3", "2", "прервана"};

// The bar a grade belongs to; GradeFor gives 0 to a game that the points ended.
int BarOf(int grade) { return grade >= 2 && grade <= 5 ? 5 - grade : GradeBars::BarCount - 1; }

}  // namespace

GradeBars::GradeBars(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Оценки"));
    setAccessibleDescription(Text());
}

QSize GradeBars::sizeHint() const {
    const int line = fontMetrics().height();
    return {360, line * 7};
}

void GradeBars::Count(const QAbstractItemModel& games) {
    counts_.fill(0);
    for (int row = 0; row < games.rowCount(); ++row) {
        const QVariant grade = games.index(row, GamesModel::GradeColumn).data(GamesModel::SortRole);
        if (grade.isValid()) ++counts_[std::size_t(BarOf(grade.toInt()))];
    }
    setAccessibleDescription(Text());
    setToolTip(Text());
    update();
}

QString GradeBars::Text() const {
    QStringList parts;
    for (int i = 0; i < BarCount; ++i)
        parts << (i < 4 ? QStringLiteral("оценка %1: %2").arg(QString::fromUtf8(BarNames[std::size_t(i)])).arg(counts_[std::size_t(i)])
                        : QStringLiteral("прервано: %1").arg(counts_[std::size_t(i)]));
    return parts.join(QStringLiteral(", "));
}

void GradeBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    // The title above, the names below, the counts over the bars.
    const QRect area = rect().adjusted(4, line + 4, -4, -(line + 4));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(4, 0, width() - 8, line + 2), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Оценки игр в таблице"));
    const int most = std::max(1, *std::max_element(counts_.begin(), counts_.end()));
    const double slot = area.width() / double(BarCount);
    const double barWidth = std::min(slot * 0.6, 6.0 * line);
    const double room = area.height() - line;  // the count stands above the highest bar
    for (int i = 0; i < BarCount; ++i) {
        const int count = counts_[std::size_t(i)];
        const double height = room * count / most;
        const double left = area.left() + slot * i + (slot - barWidth) / 2;
        const QRectF bar(left, area.bottom() - height, barWidth, height);
        painter.fillRect(bar, palette().color(QPalette::Highlight));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(bar);
        painter.drawText(QRectF(area.left() + slot * i, bar.top() - line, slot, line), Qt::AlignCenter,
                         QString::number(count));
        painter.drawText(QRectF(area.left() + slot * i, area.bottom() + 2, slot, line), Qt::AlignCenter,
                         QString::fromUtf8(BarNames[std::size_t(i)]));
    }
}

}  // namespace lab
