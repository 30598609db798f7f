// The game runner: the one place where a game is played, for the window and for the tools alike.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "model/GameHost.h"
#include "model/GameState.h"
#include "model/Lake.h"

namespace tarnova {

// How a game ended, as the grade window saw it.
struct GameResult {
    int grade = 0;
    int penaltyPoints = 0;
    std::int32_t moneyGrn = 0;  // the money at the end
    std::int32_t moneyKop = 0;
    int lastDay = 0;     // the DayNo simulated last: 60, or the day of the sixteenth point
    int noMoneyDay = 0;  // the DayNo on which the money ran out; 0 when it never did
    int cycles = 0;      // cycles started in the game, the last one included
};

// Money in kopecks, for comparing games.
inline std::int64_t Kopecks(std::int32_t grn, std::int32_t kop) {
    return std::int64_t(grn) * 100 + kop;
}
inline std::int64_t Kopecks(const GameResult& r) { return Kopecks(r.moneyGrn, r.moneyKop); }

// Whoever follows a game as it is played: the journal of the window's games, the simulator's
// trace, the tests. Every call has an empty default.
class GameListener {
public:
    virtual ~GameListener() = default;
    // A new game is in place; a game that had not ended is abandoned.
    virtual void GameStarted(const GameState& game) { (void)game; }
    // Cycle `cycle` (0 for the first of the game) has started with these decisions in force.
    virtual void CycleStarted(int cycle, const Decisions& decisions, const GameState& game) {
        (void)cycle, (void)decisions, (void)game;
    }
    // A day has been simulated: its DayNo and ten-day period, and the game as the day left it (on
    // the day that ended the game, the finished game).
    virtual void DayStepped(int day, int decade, const GameState& after, const DayOutcome& outcome) {
        (void)day, (void)decade, (void)after, (void)outcome;
    }
    // The game has ended, before its grade is shown and the next game is put in place.
    virtual void GameFinished(const GameState& finished, const GameResult& result) {
        (void)finished, (void)result;
    }
};

// Runs one game after another on a game state: starts cycles with the player's decisions, steps
// the days and sees each finished game before the next is put in place. The day step reaches the
// windows through `host`; the runner stands between them, so that it sees the game's end with the
// game still in place.
class GameRunner : private GameHost {
public:
    GameRunner(GameState& game, GameHost& host, GameListener* listener = nullptr);

    GameState& Game() { return game_; }
    const GameState& Game() const { return game_; }

    // Puts a fresh game in place.
    void NewGame();

    // Starts a cycle with the decisions the game holds (the window: the decision dialog wrote
    // them), or with these decisions written into it first.
    void StartCycle();
    void StartCycle(const Decisions& decisions);

    // One simulated day: the main window's timer calls it once a tick.
    DayOutcome StepDay();

    // Starts a cycle with these decisions and steps its days until the cycle or the game ends.
    DayOutcome RunCycle(const Decisions& decisions);

    // Plays cycles until the game ends. Cycle k takes decisions[k], the last one repeating once
    // they run out; with none, every cycle keeps the decisions the game holds. `firstCycle` takes a
    // game up in its middle: the game state is then the one at the start of that cycle, and the
    // game's earlier days are unknown (no money notice before it is counted). `atCycleStart`, when
    // given, sees the game at the start of each cycle, before its decisions are written.
    using CycleStartFn = std::function<void(int cycle, const GameState& game)>;
    GameResult PlayOut(std::span<const Decisions> decisions, int firstCycle = 0,
                       const CycleStartFn& atCycleStart = {});

    // The last finished game and its state as the grade saw it.
    const GameResult& Result() const { return result_; }
    const GameState& Finished() const { return finished_; }

    // Cycles started in the game in play.
    int CyclesStarted() const { return cycles_; }

private:
    // GameHost: the day step's calls, passed on to the host.
    void ShowDate() override { host_.ShowDate(); }
    void EndCycle() override { host_.EndCycle(); }
    void ShowReportForm() override { host_.ShowReportForm(); }
    void ShowNoMoneyNotice() override;
    void ShowGrade() override;
    void SetTimerEnabled(bool on) override { host_.SetTimerEnabled(on); }
    bool ReportAtCycleEnd() const override { return host_.ReportAtCycleEnd(); }

    // Forgets what belonged to the game before, for the one now in place.
    void BeginGame();

    GameState& game_;
    GameHost& host_;
    GameListener* listener_;
    GameResult result_;
    GameState finished_;
    int cycles_ = 0;
    int day_ = 0;          // the DayNo being simulated
    int noMoneyDay_ = 0;   // in the game in play
};

}  // namespace tarnova
