// The journal of the games played in the window: every game that ends with its grade is written
// as a record (io/RecordFile.h) into the games folder, so that the teacher's tools replay it.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "io/RecordFile.h"
#include "model/GameRunner.h"

class Journal : public tarnova::GameListener {
public:
    // Who plays on which computer.
    using Player = io::Player;

    // Records go into `folder`, made when the first record is written. When it cannot take one
    // (a class folder on a share that went away), `fallback` does, if given: the launcher
    // copies such a record into the class folder at the next start.
    Journal(std::string folder, Player player, std::string fallback = {});

    // GameListener: a game put in place, its cycles, its end.
    void GameStarted(const tarnova::GameState& game) override;
    void CycleStarted(int cycle, const tarnova::Decisions& decisions,
                      const tarnova::GameState& game) override;
    void GameFinished(const tarnova::GameState& finished, const tarnova::GameResult& result) override;

    // The folder the records go into, and the path of the last record written (empty before).
    const std::string& Folder() const { return folder; }
    const std::string& LastRecord() const { return lastRecord; }

    // The message of a record that could not be written, once per run: the first failure's
    // message is handed out once, later failures none.
    std::string TakeError();

private:
    bool Write(const std::string& into, const io::RecordInfo& info, const std::string& text);

    std::string folder;
    std::string fallback;
    Player player;
    std::vector<tarnova::Decisions> cycles;
    std::time_t started = 0;
    std::string lastRecord;
    std::string pendingError;
    bool failedBefore = false;
};

// The player and the computer as the system knows them.
Journal::Player ThisPlayer();

// Where the records go: the folder named by TARNOVA_GAMES when it is an absolute path (the
// launcher sets it for a class folder), else the folder "games" in the working folder.
std::string GamesFolder();
// The player's own folder "games" in the working folder.
inline const char* const OwnGamesFolder = "games";
