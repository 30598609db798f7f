// Reading and playing the class's games.

#include "lab/ClassGames.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "io/RecordFile.h"
#include "io/SafeFile.h"
#include "lab/Messages.h"
#include "sim/Strategy.h"

namespace lab {

namespace {

QString HeaderText(const tarnova::RecordHeader& header, const char* key) {
    return QString::fromStdString(tarnova::ShownInMessage(tarnova::HeaderField(header, key)));
}

LabGame FromRow(tarnova::SummaryRow row) {
    LabGame game;
    game.player = QString::fromStdString(tarnova::ShownInMessage(tarnova::PlayerLabel(row.file, row.header)));
    game.login = HeaderText(row.header, io::RecordKeyPlayer);
    game.computer = HeaderText(row.header, io::RecordKeyComputer);
    io::LocalTime t;
    if (io::ParseLocalTimeText(tarnova::HeaderValue(row.header, io::RecordKeyFinished), t))
        game.finished = QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second),
                                  QTimeZone(t.offsetMinutes * 60));
    if (!row.error.empty()) game.error = RussianMessage(row.error);
    game.row = std::move(row);
    return game;
}

}  // namespace

std::vector<LabGame> LoadGames(const QStringList& folders, const std::atomic<bool>* stop) {
    std::vector<std::string> names;
    // Always as full paths: "-" alone would be standard input to the core. A name where nothing is
    // was meant as a folder, and is reported as one.
    std::vector<tarnova::SummaryRow> missing;
    for (const QString& folder : folders) {
        const std::string name = QFile::encodeName(QFileInfo(folder).absoluteFilePath()).toStdString();
        if (io::Exists(name.c_str())) {
            names.push_back(name);
            continue;
        }
        missing.emplace_back();
        missing.back().file = name;
        missing.back().error = "'" + tarnova::ShownInMessage(name) + "': no such folder";
    }
    std::vector<tarnova::SummaryRow> rows = tarnova::CollectStrategies(names);
    rows.insert(rows.begin(), std::make_move_iterator(missing.begin()), std::make_move_iterator(missing.end()));
    tarnova::PlayStrategies(rows, MaxRecordBytes, stop);
    // A file without a single decision line plays as an idle game, which no student played.
    for (tarnova::SummaryRow& row : rows)
        if (row.error.empty() && row.cycles.empty())
            row.error = "'" + tarnova::ShownInMessage(row.file) + "' holds no decisions";
    std::vector<LabGame> games;
    games.reserve(rows.size());
    for (tarnova::SummaryRow& row : rows) {
        // A file is shown by its path from the folder it was found in: "anna/2026-12-10_...txt".
        std::string shown = row.file;
        for (const std::string& folder : names)
            if (shown.size() > folder.size() + 1 && shown.compare(0, folder.size(), folder) == 0 &&
                shown[folder.size()] == '/') {
                shown.erase(0, folder.size() + 1);
                break;
            }
        games.push_back(FromRow(std::move(row)));
        games.back().shownFile = QString::fromStdString(tarnova::ShownInMessage(shown));
    }
    return games;
}

LabGame FoundGame(const std::vector<tarnova::Decisions>& cycles) {
    tarnova::SummaryRow row;
    row.header = {{io::RecordKeyName, "Лучшая стратегия"}};
    row.cycles = cycles;
    row.result = tarnova::RecordGame(cycles, false);
    LabGame game = FromRow(std::move(row));
    game.found = true;
    return game;
}

}  // namespace lab
