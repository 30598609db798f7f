// The journal of the games played in the window.

#include "app/Journal.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "io/SafeFile.h"

namespace {

// Why a record could not be written, in the player's words.
std::string Reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "нет прав на запись";
    case EROFS: return "папка только для чтения";
    case ENOSPC:
    case EDQUOT: return "на диске нет места";
    case EFBIG: return "файл больше допустимого размера";
    case ENOTDIR: return "это не папка";
    case ENOENT: return "папка не найдена";
    default: return std::strerror(error);
    }
}

}  // namespace

Journal::Journal(std::string folder, Player player, std::string fallback)
    : folder(std::move(folder)), fallback(std::move(fallback)), player(std::move(player)) {}

void Journal::GameStarted(const tarnova::GameState&) {
    // A game that did not reach its grade is not recorded.
    cycles.clear();
    started = 0;
}

void Journal::CycleStarted(int, const tarnova::Decisions& decisions, const tarnova::GameState&) {
    if (cycles.empty()) started = std::time(nullptr);
    cycles.push_back(decisions);
}

void Journal::GameFinished(const tarnova::GameState&, const tarnova::GameResult& result) {
    const io::RecordInfo info{player, started, std::time(nullptr)};
    const std::string text = io::RecordText(info, result, cycles);
    if (Write(folder, info, text)) return;
    const int error = errno;
    if (!fallback.empty() && fallback != folder && Write(fallback, info, text)) return;
    if (failedBefore) return;
    failedBefore = true;
    pendingError = "Ошибка при записи игры в папку \"" + folder + "\": " + Reason(error) +
                   ". Игра не сохранена.";
}

bool Journal::Write(const std::string& into, const io::RecordInfo& info, const std::string& text) {
    if (!io::MakeFolder(into)) return false;
    const std::string name = io::RecordFileName(info);
    const std::string stem = into + "/" + name.substr(0, name.size() - 4);
    // Two games that end in the same second on one computer for one player get a number.
    for (int n = 1; n <= 99; ++n) {
        const std::string path = n == 1 ? stem + ".txt" : stem + "-" + std::to_string(n) + ".txt";
        if (io::CreateNewFile(path, text)) {
            lastRecord = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

std::string Journal::TakeError() { return std::exchange(pendingError, std::string()); }

Journal::Player ThisPlayer() {
    Journal::Player p;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        p.login = found->pw_name ? found->pw_name : "";
        // The full name is the first field of the comment, as finger and mail programs take it.
        const std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        p.fullName = gecos.substr(0, gecos.find(','));
    }
    if (p.login.empty())
        for (const char* variable : {"USER", "LOGNAME"})
            if (const char* v = std::getenv(variable); v && *v && p.login.empty()) p.login = v;
    if (p.login.empty()) p.login = "uid" + std::to_string(::geteuid());
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) p.computer = host;
    return p;
}

std::string GamesFolder() {
    const char* folder = std::getenv("TARNOVA_GAMES");
    return folder && folder[0] == '/' ? std::string(folder) : std::string(OwnGamesFolder);
}
