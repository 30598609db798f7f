// The class's games as an XLSX workbook, written by libxlsxwriter.

#include "sim/Workbook.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <xlsxwriter.h>

#include "io/RecordFile.h"
#include "io/SafeFile.h"
#include "model/GameState.h"
#include "sim/Output.h"
#include "sim/Strategy.h"

namespace tarnova {

const char* const WorkbookHeadings[WorkbookColumnCount] = {
    "Игрок",          "Логин",         "Компьютер",   "Окончена",
    "Оценка",         "Штрафные баллы", "Деньги, грн", "Последний день",
    "День игры",      "Денег нет с",    "Файл",        "Ошибка",
};

namespace {

// A workbook far larger than any class's is refused rather than read back into memory.
constexpr std::size_t MaxWorkbookBytes = std::size_t(512) << 20;
// A cell holds at most 32 767 characters; no name or message comes near this.
constexpr std::size_t MaxCellBytes = 2000;

// Text from a file, as a cell may hold it: printable, valid UTF-8, not too long.
std::string CellText(const std::string& text) {
    std::string shown = ShownInMessage(text);
    if (shown.size() > MaxCellBytes) {
        std::size_t cut = MaxCellBytes;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown.resize(cut);
        shown += "…";
    }
    return shown;
}

// A private folder for libxlsxwriter's temporary files and the workbook before it is put in place.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // TMPDIR when it is usable, else /tmp.
        const char* base = std::getenv("TMPDIR");
        for (std::string folder : {std::string(base && base[0] == '/' ? base : ""), std::string("/tmp")}) {
            if (folder.empty()) continue;
            std::string pattern = folder + "/tarnova-xlsx.XXXXXX";
            if (::mkdtemp(pattern.data())) {
                path_ = pattern;
                return;
            }
        }
    }
    ~TemporaryFolder() {
        if (path_.empty()) return;
        ::unlink(File().c_str());
        ::rmdir(path_.c_str());  // fails, harmlessly, if libxlsxwriter left a file behind
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string File() const { return path_ + "/games.xlsx"; }

private:
    std::string path_;
};

}  // namespace

std::string WriteGamesWorkbook(const std::vector<SummaryRow>& rows, const std::string& path) {
    const std::string shown = ShownInMessage(path);
    TemporaryFolder temp;
    if (!temp.ok()) return shown + ": cannot write: no temporary folder can be made: " + std::strerror(errno);

    lxw_workbook_options options{};
    options.constant_memory = 1;  // rows go to the file as they are written
    options.tmpdir = const_cast<char*>(temp.path().c_str());
    const std::string file = temp.File();
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    if (!workbook) return shown + ": cannot make the workbook";
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Игры");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* when = workbook_add_format(workbook);
    format_set_num_format(when, "dd.mm.yyyy hh:mm");
    lxw_format* money = workbook_add_format(workbook);
    format_set_num_format(money, "0.00");

    errno = 0;
    lxw_error error = LXW_NO_ERROR;
    auto keep = [&](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    auto text = [&](lxw_row_t r, WorkbookColumn c, const std::string& value) {
        if (!value.empty()) keep(worksheet_write_string(sheet, r, lxw_col_t(c), CellText(value).c_str(), nullptr));
    };
    auto number = [&](lxw_row_t r, WorkbookColumn c, double value, lxw_format* format = nullptr) {
        keep(worksheet_write_number(sheet, r, lxw_col_t(c), value, format));
    };

    for (int c = 0; c < WorkbookColumnCount; ++c)
        keep(worksheet_write_string(sheet, 0, lxw_col_t(c), WorkbookHeadings[c], bold));
    lxw_row_t r = 1;
    for (const SummaryRow& row : rows) {
        if (r >= LXW_ROW_MAX) break;
        text(r, ColumnPlayer, PlayerLabel(row.file, row.header));
        text(r, ColumnLogin, HeaderField(row.header, io::RecordKeyPlayer));
        text(r, ColumnComputer, HeaderField(row.header, io::RecordKeyComputer));
        io::LocalTime t;
        if (io::ParseLocalTimeText(HeaderValue(row.header, io::RecordKeyFinished), t)) {
            lxw_datetime dt{t.year, t.month, t.day, t.hour, t.minute, double(t.second)};
            keep(worksheet_write_datetime(sheet, r, ColumnFinished, &dt, when));
        }
        if (row.error.empty()) {
            const GameRecord& g = row.result;
            number(r, ColumnGrade, g.grade);
            number(r, ColumnPenalty, g.penaltyPoints);
            number(r, ColumnMoney, double(Kopecks(g.moneyGrn, g.moneyKop)) / 100.0, money);
            text(r, ColumnLastDay, DateText(g.lastDay));
            number(r, ColumnLastDayNo, g.lastDay);
            if (g.noMoneyDay > 0) text(r, ColumnNoMoney, DateText(g.noMoneyDay));
        }
        text(r, ColumnFile, row.file);
        text(r, ColumnError, row.error);
        ++r;
    }
    // Widths for the texts a teacher reads: names, the time, the dates.
    worksheet_set_column(sheet, ColumnPlayer, ColumnPlayer, 24, nullptr);
    worksheet_set_column(sheet, ColumnLogin, ColumnComputer, 14, nullptr);
    worksheet_set_column(sheet, ColumnFinished, ColumnFinished, 17, nullptr);
    worksheet_set_column(sheet, ColumnGrade, ColumnNoMoney, 14, nullptr);
    worksheet_set_column(sheet, ColumnFile, ColumnError, 40, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);

    const lxw_error closed = workbook_close(workbook);
    if (error == LXW_NO_ERROR) error = closed;
    // libxlsxwriter's own words name its internals; the system's reason says more to a teacher.
    if (error != LXW_NO_ERROR)
        return shown + ": cannot make the workbook: " +
               (errno != 0 ? std::strerror(errno) : "its temporary copy cannot be written");

    std::string bytes;
    if (io::ReadWholeFile(file.c_str(), MaxWorkbookBytes, bytes) != io::ReadStatus::Ok)
        return shown + ": cannot make the workbook: its temporary copy cannot be read back";
    return WriteFileWhole(path, bytes);
}

}  // namespace tarnova
