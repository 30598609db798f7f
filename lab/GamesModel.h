// The table of the class's games: one row per file read, the games' figures as numbers to sort by.
#pragma once

#include <map>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>

#include "lab/ClassGames.h"

namespace lab {

class GamesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        PlayerColumn,
        ComputerColumn,
        FinishedColumn,
        GradeColumn,
        PenaltyColumn,
        MoneyColumn,
        LastDayColumn,
        NoMoneyColumn,
        NoteColumn,
        FileColumn,
        ColumnCount
    };
    // What a column sorts by: numbers as numbers, times as times.
    static constexpr int SortRole = Qt::UserRole;

    explicit GamesModel(QObject* parent = nullptr);

    void SetGames(std::vector<LabGame> games);
    void AddGame(LabGame game);
    const std::vector<LabGame>& Games() const { return games_; }
    const LabGame& Game(int row) const { return games_[std::size_t(row)]; }

    // The colours the chart gives the games it shows, by row; shown beside their players once the
    // view is repainted.
    void SetChartColours(const std::map<int, QColor>& colours);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<LabGame> games_;
    std::map<int, QColor> chartColours_;
};

// "162 грн 0 коп", as the game writes money.
QString MoneyText(std::int64_t kopecks);

}  // namespace lab
