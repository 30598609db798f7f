// Which games the table shows, and in which order: by player (a part of the name, the login or
// the computer's name) and by the date the game ended; sorted by the numbers behind each column.
#pragma once

#include <QDate>
#include <QSortFilterProxyModel>

namespace lab {

class GamesFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GamesFilter(QObject* parent = nullptr);

    void SetPlayer(const QString& text);
    // Only games that ended from `from` to `to`, both included; a game without a date is left out.
    void SetDates(QDate from, QDate to);
    void ClearDates();
    bool FiltersDates() const { return from_.isValid(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString player_;
    QDate from_, to_;
};

}  // namespace lab
