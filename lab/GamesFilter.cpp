// Which games the table shows, and in which order.

#include "lab/GamesFilter.h"

#include "lab/GamesModel.h"

namespace lab {

GamesFilter::GamesFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(GamesModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

void GamesFilter::SetPlayer(const QString& text) {
    player_ = text.trimmed();
    invalidateFilter();
}

void GamesFilter::SetDates(QDate from, QDate to) {
    from_ = from;
    to_ = to;
    invalidateFilter();
}

void GamesFilter::ClearDates() {
    from_ = to_ = QDate();
    invalidateFilter();
}

bool GamesFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* games = static_cast<const GamesModel*>(sourceModel());
    const LabGame& game = games->Game(sourceRow);
    if (!player_.isEmpty() && !game.player.contains(player_, Qt::CaseInsensitive) &&
        !game.login.contains(player_, Qt::CaseInsensitive) &&
        !game.computer.contains(player_, Qt::CaseInsensitive))
        return false;
    if (from_.isValid()) {
        // The date where the game was played, as the table shows it.
        const QDate date = game.finished.date();
        if (!date.isValid() || date < from_ || date > to_) return false;
    }
    return true;
}

bool GamesFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(GamesModel::SortRole), b = right.data(GamesModel::SortRole);
    // Rows without a value (a file that was not played) go after those with one.
    if (!a.isValid() || !b.isValid() || (a.typeId() == QMetaType::QString && a.toString().isEmpty()) ||
        (b.typeId() == QMetaType::QString && b.toString().isEmpty())) {
        const bool aEmpty = !a.isValid() || a.toString().isEmpty();
        const bool bEmpty = !b.isValid() || b.toString().isEmpty();
        if (aEmpty != bEmpty) return sortOrder() == Qt::AscendingOrder ? bEmpty : aEmpty;
        return left.row() < right.row();
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

}  // namespace lab
