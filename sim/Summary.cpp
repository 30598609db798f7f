// Many strategies played in one run, one summary row each.

#include "sim/Summary.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "io/RecordFile.h"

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

// How deep a class folder may go: far more than a folder per class and per student.
constexpr int MaxDepth = 16;

// The folders already read, by device and inode, so that links that lead back are not followed
// round and round.
using Visited = std::set<std::pair<dev_t, ino_t>>;

SummaryRow FileRow(const std::string& file, bool inFolder = false) {
    SummaryRow row;
    row.file = file;
    row.inFolder = inFolder;
    return row;
}

SummaryRow FolderError(const std::string& folder, const std::string& why) {
    SummaryRow row;
    row.file = folder;
    row.error = "cannot read folder '" + ShownInMessage(folder) + "': " + why;
    return row;
}

// Adds the folder's *.txt files and those of its folders, each folder's entries in the order of
// their names; a folder that cannot be read gets a row with the reason.
void CollectFolder(const std::string& folder, int depth, Visited& visited,
                   std::vector<SummaryRow>& rows) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        rows.push_back(FolderError(folder, std::strerror(errno)));
        return;
    }
    if (!visited.insert({st.st_dev, st.st_ino}).second) return;  // read already (folders and files share the set)
    if (depth > MaxDepth) {
        rows.push_back(FolderError(folder, "folders nested too deep"));
        return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        rows.push_back(FolderError(folder, std::strerror(errno)));
        return;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        rows.push_back(FolderError(folder, std::strerror(readError)));
        return;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = Joined(folder, name);
        // Folders inside are looked into, but never through a link: a link in one student's
        // folder must not reach another's, nor the teacher's home.
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0) continue;  // gone since the folder was listed
        if (S_ISDIR(entry.st_mode)) {
            CollectFolder(path, depth + 1, visited, rows);
        } else if (S_ISLNK(entry.st_mode)) {
            struct stat target {};
            if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) continue;
            if (name.size() > 4 && EndsWith(name, ".txt")) {
                rows.push_back(FileRow(path, true));
                rows.back().error = "'" + ShownInMessage(path) + "' is a symbolic link; links inside a folder are not followed";
            }
        } else if (name.size() > 4 && EndsWith(name, ".txt") &&
                   visited.insert({entry.st_dev, entry.st_ino}).second) {
            rows.push_back(FileRow(path, true));
        }
    }
}

}  // namespace

std::vector<SummaryRow> CollectStrategies(const std::vector<std::string>& names) {
    std::vector<SummaryRow> rows;
    Visited visited;
    for (const std::string& name : names) {
        struct stat st {};
        if (name != "-" && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (visited.count({st.st_dev, st.st_ino}) != 0) continue;  // inside a folder read before
            const std::size_t before = rows.size();
            CollectFolder(name, 0, visited, rows);
            if (rows.size() == before) {
                rows.push_back(FileRow(name));
                rows.back().error = "no strategy files (*.txt) in folder '" + ShownInMessage(name) + "'";
            }
        } else {
            rows.push_back(FileRow(name));
        }
    }
    return rows;
}

std::string PlayerLabel(const std::string& file, const RecordHeader& header) {
    for (const char* key : {io::RecordKeyName, io::RecordKeyPlayer}) {
        const std::string value = HeaderValue(header, key);
        if (!value.empty() && value != "-") return value;
    }
    std::string base = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    if (base.size() > 4 && EndsWith(base, ".txt")) base.resize(base.size() - 4);
    return base.empty() ? file : base;
}

void PlayStrategies(std::vector<SummaryRow>& rows, std::uint64_t maxBytes, const std::atomic<bool>* stop) {
    for (SummaryRow& row : rows) {
        if (!row.error.empty()) continue;
        if (stop && stop->load(std::memory_order_relaxed)) {
            row.error = "'" + ShownInMessage(row.file) + "' was not read: the reading was stopped";
            continue;
        }
        // Only regular files (and standard input): a named pipe or a device among the files of
        // a folder would hold up or end the whole run.
        struct stat st {};
        if (row.file != "-" && ::stat(row.file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            row.error = "'" + ShownInMessage(row.file) + "' is not a regular file";
            continue;
        }
        if (maxBytes > 0 && row.file != "-" && std::uint64_t(st.st_size) > maxBytes) {
            row.error = "'" + ShownInMessage(row.file) + "' is larger than " +
                        std::to_string(maxBytes) + " bytes";
            continue;
        }
        if (!LoadStrategy(row.file, row.cycles, row.error, &row.header, true, row.inFolder, maxBytes)) continue;
        row.error.clear();
        row.result = RecordGame(row.cycles, false);
    }
}

std::string SummaryCsv(const std::vector<SummaryRow>& rows) {
    std::string out =
        "file,grade,penalty,last_day,money_grn,money_kop,nomoney_day,error,player,computer,"
        "finished\n";
    for (const SummaryRow& row : rows) {
        out += CsvField(ShownInMessage(row.file));
        if (row.error.empty()) {
            const GameRecord& r = row.result;
            for (long v : {long(r.grade), long(r.penaltyPoints), long(r.lastDay), long(r.moneyGrn),
                           long(r.moneyKop)}) {
                out += ',';
                out += std::to_string(v);
            }
            out += ',';
            if (r.noMoneyDay != 0) out += std::to_string(r.noMoneyDay);
            out += ',';
        } else {
            out += ",,,,,,,";
            out += CsvField(row.error);
        }
        for (const char* key : {io::RecordKeyPlayer, io::RecordKeyComputer, io::RecordKeyFinished}) {
            out += ',';
            out += CsvField(ShownInMessage(HeaderValue(row.header, key)));
        }
        out += '\n';
    }
    return out;
}

}  // namespace tarnova
