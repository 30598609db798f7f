// One game played headless from the decisions of a strategy, kept as data.

#include "sim/Record.h"

namespace tarnova {

namespace {

// Keeps every day as the game runner reports it.
class DayKeeper : public GameListener {
public:
    explicit DayKeeper(std::vector<DayRecord>& days) : days(days) {}
    void DayStepped(int day, int decade, const GameState& after, const DayOutcome& outcome) override {
        days.push_back({day, decade, after, outcome});
    }

private:
    std::vector<DayRecord>& days;
};

}  // namespace

GameRecord RecordGame(const std::vector<Decisions>& cycles, bool keepDays) {
    GameRecord record;
    if (keepDays) record.days.reserve(GameDays);
    DayKeeper keeper(record.days);
    GameState game;
    SilentHost silent;
    GameRunner runner(game, silent, keepDays ? &keeper : nullptr);
    runner.NewGame();
    static_cast<GameResult&>(record) = runner.PlayOut(cycles);
    return record;
}

}  // namespace tarnova
