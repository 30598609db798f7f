// Many strategies played in one run, one summary row each.

#include "sim/Summary.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sim/Output.h"
#include "sim/Strategy.h"

namespace tarnova {

namespace {

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Adds the folder's *.txt files in the order of their names, or one row with the reason none
// could be taken.
void CollectFolder(const std::string& folder, std::vector<SummaryRow>& rows) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        rows.push_back({folder, {}, "cannot read folder '" + ShownInMessage(folder) + "': " +
                                        std::strerror(errno)});
        return;
    }
    const std::size_t before = rows.size();
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 4 && EndsWith(name, ".txt") && name[0] != '.') names.push_back(name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        rows.push_back({folder, {}, "cannot read folder '" + ShownInMessage(folder) + "': " +
                                        std::strerror(readError)});
        return;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Folders inside are not looked into, whatever their names.
        const std::string path = Joined(folder, name);
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        rows.push_back({path, {}, {}});
    }
    if (rows.size() == before)
        rows.push_back({folder, {}, "no strategy files (*.txt) in folder '" +
                                        ShownInMessage(folder) + "'"});
}

}  // namespace

std::vector<SummaryRow> CollectStrategies(const std::vector<std::string>& names) {
    std::vector<SummaryRow> rows;
    for (const std::string& name : names) {
        struct stat st {};
        if (name != "-" && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            CollectFolder(name, rows);
        else
            rows.push_back({name, {}, {}});
    }
    return rows;
}

void PlayStrategies(std::vector<SummaryRow>& rows) {
    for (SummaryRow& row : rows) {
        if (!row.error.empty()) continue;
        // Only regular files (and standard input): a named pipe or a device among the files of
        // a folder would hold up or end the whole run.
        struct stat st {};
        if (row.file != "-" && ::stat(row.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            row.error = "'" + ShownInMessage(row.file) + "' is not a regular file";
            continue;
        }
        std::vector<Decisions> cycles;
        if (!LoadStrategy(row.file, cycles, row.error)) continue;
        row.error.clear();
        row.result = RecordGame(cycles, false);
    }
}

std::string SummaryCsv(const std::vector<SummaryRow>& rows) {
    std::string out = "file,grade,penalty,last_day,money_grn,money_kop,nomoney_day,error\n";
    for (const SummaryRow& row : rows) {
        out += CsvField(row.file);
        if (row.error.empty()) {
            const GameRecord& r = row.result;
            for (long v : {long(r.grade), long(r.penaltyPoints), long(r.lastDay), long(r.moneyGrn),
                           long(r.moneyKop)}) {
                out += ',';
                out += std::to_string(v);
            }
            out += ',';
            if (r.noMoneyDay != 0) out += std::to_string(r.noMoneyDay);
            out += ",\n";
        } else {
            out += ",,,,,,,";
            out += CsvField(row.error);
            out += '\n';
        }
    }
    return out;
}

}  // namespace tarnova
