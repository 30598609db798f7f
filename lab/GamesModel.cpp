// The table of the class's games.

#include "lab/GamesModel.h"

#include <QLocale>
#include <QTextDocument>

#include "model/GameState.h"

namespace lab {

namespace {

QString Date(int dayNo) { return QString::fromStdString(tarnova::DateText(dayNo)); }

const QLocale& Russian() {
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

}  // namespace

QString MoneyText(std::int64_t kopecks) { return QString::fromStdString(tarnova::MoneyText(kopecks)); }

GamesModel::GamesModel(QObject* parent) : QAbstractTableModel(parent) {}

void GamesModel::SetGames(std::vector<LabGame> games) {
    beginResetModel();
    games_ = std::move(games);
    chartColours_.clear();
    endResetModel();
}

void GamesModel::AddGame(LabGame game) {
    const int row = int(games_.size());
    beginInsertRows({}, row, row);
    games_.push_back(std::move(game));
    endInsertRows();
}

void GamesModel::SetChartColours(const std::map<int, QColor>& colours) {
    // No dataChanged for this: the colours change with the selection, and Qt 6.4's sort and filter
    // proxy corrupts its mapping on dataChanged for rows it has filtered out. The view is repainted
    // by whoever changes the colours.
    chartColours_ = colours;
}

int GamesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(games_.size()); }

int GamesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant GamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LabGame& game = games_[std::size_t(index.row())];
    const tarnova::GameRecord& r = game.row.result;
    const bool played = game.played();
    const int column = index.column();

    if (role == Qt::DecorationRole && column == PlayerColumn) {
        const auto colour = chartColours_.find(index.row());
        return colour == chartColours_.end() ? QVariant() : QVariant(colour->second);
    }
    if (role == Qt::TextAlignmentRole && played && column >= GradeColumn && column <= MoneyColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // A tooltip that looks like markup is shown as markup: text from files is made plain first.
    if (role == Qt::ToolTipRole && column == NoteColumn && !played)
        return Qt::convertFromPlainText(game.error, Qt::WhiteSpaceNoWrap);
    if (role == Qt::ToolTipRole && column == FileColumn && !game.found)
        return Qt::convertFromPlainText(QString::fromStdString(tarnova::ShownInMessage(game.row.file)),
                                        Qt::WhiteSpaceNoWrap);
    if (role == SortRole) {
        switch (column) {
        case FinishedColumn: return game.finished.isValid() ? QVariant(game.finished.toMSecsSinceEpoch()) : QVariant();
        case GradeColumn: return played ? QVariant(r.grade) : QVariant();
        case PenaltyColumn: return played ? QVariant(r.penaltyPoints) : QVariant();
        case MoneyColumn: return played ? QVariant(qlonglong(tarnova::Kopecks(r))) : QVariant();
        case LastDayColumn: return played ? QVariant(r.lastDay) : QVariant();
        case NoMoneyColumn: return played && r.noMoneyDay > 0 ? QVariant(r.noMoneyDay) : QVariant();
        default: break;
        }
        role = Qt::DisplayRole;
    }
    if (role != Qt::DisplayRole) return {};
    switch (column) {
    case PlayerColumn: return game.player;
    case ComputerColumn: return game.computer;
    case FinishedColumn:
        return game.finished.isValid() ? Russian().toString(game.finished, QStringLiteral("dd.MM.yyyy HH:mm"))
                                       : QString();
    case GradeColumn: return played ? QVariant(r.grade) : QVariant();
    case PenaltyColumn: return played ? QVariant(r.penaltyPoints) : QVariant();
    case MoneyColumn: return played ? MoneyText(tarnova::Kopecks(r)) : QString();
    case LastDayColumn: return played ? Date(r.lastDay) : QString();
    case NoMoneyColumn: return played && r.noMoneyDay > 0 ? Date(r.noMoneyDay) : QString();
    case FileColumn:
        return game.found ? QStringLiteral("(найдена поиском)") : game.shownFile;
    case NoteColumn:
        if (!played) return QStringLiteral("Не прочитан: ") + game.error;
        if (r.lastDay > 0 && r.lastDay < tarnova::GameDays) return QStringLiteral("игра прервана");
        return QString();
    default: return {};
    }
}

QVariant GamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case PlayerColumn: return QStringLiteral("Игрок");
    case ComputerColumn: return QStringLiteral("Компьютер");
    case FinishedColumn: return QStringLiteral("Дата и время");
    case GradeColumn: return QStringLiteral("Оценка");
    case PenaltyColumn: return QStringLiteral("Штрафные баллы");
    case MoneyColumn: return QStringLiteral("Деньги");
    case LastDayColumn: return QStringLiteral("Последний день");
    case NoMoneyColumn: return QStringLiteral("Денег нет с");
    case NoteColumn: return QStringLiteral("Примечание");
    case FileColumn: return QStringLiteral("Файл");
    default: return {};
    }
}

}  // namespace lab
