// The game runner.

#include "model/GameRunner.h"

#include <algorithm>

namespace tarnova {

// The listener may be null; every call to it is checked first.
GameRunner::GameRunner(GameState& game, GameHost& host, GameListener* listener)
    : game_(game), host_(host), listener_(listener) {}

void GameRunner::BeginGame() {
    cycles_ = 0;
    noMoneyDay_ = 0;
    if (listener_) listener_->GameStarted(game_);
}

void GameRunner::NewGame() {
    // The game runner passes itself as the host, so the game's reset goes through its own GameHost
    // overrides.
    tarnova::NewGame(game_, *this);
    BeginGame();
}

// ---------------------------------------------------------------------------------------------
// Cycles and days

void GameRunner::StartCycle() {
    tarnova::StartCycle(game_);
    // The post-increment hands the listener 0 for the first cycle of a game.
    const int cycle = cycles_++;
    if (listener_) listener_->CycleStarted(cycle, DecisionsOf(game_), game_);
}

void GameRunner::StartCycle(const Decisions& decisions) {
    ApplyDecisions(game_, decisions);
    StartCycle();
}

DayOutcome GameRunner::StepDay() {
    // The day is recorded before DayStep advances DayNo. ShowNoMoneyNotice and ShowGrade, which
    // DayStep calls, read it.
    day_ = game_.DayNo;
    const int decade = game_.Decade;
    const DayOutcome outcome = DayStep(game_, *this);
    // When the game is over, game_ already holds the next game, so the listener is given the copy
    // that ShowGrade kept.
    if (listener_) listener_->DayStepped(day_, decade, outcome.gameOver ? finished_ : game_, outcome);
    // The grade has put the next game in place.
    if (outcome.gameOver) BeginGame();
    return outcome;
}

DayOutcome GameRunner::RunCycle(const Decisions& decisions) {
    StartCycle(decisions);
    for (;;) {
        const DayOutcome outcome = StepDay();
        if (outcome.gameOver || outcome.cycleEnded) return outcome;
    }
}

GameResult GameRunner::PlayOut(std::span<const Decisions> decisions, int firstCycle,
                               const CycleStartFn& atCycleStart) {
    // Starting the count at firstCycle makes the decision index match the game's real cycle
    // number.
    cycles_ = firstCycle;
    for (;;) {
        const int cycle = cycles_;
        if (atCycleStart) atCycleStart(cycle, game_);
        const Decisions& d = decisions.empty()
                                 ? DecisionsOf(game_)
                                 : decisions[std::min<std::size_t>(cycle, decisions.size() - 1)];
        // result_ was filled by ShowGrade during the day step that ended the game.
        if (RunCycle(d).gameOver) return result_;
    }
}

// ---------------------------------------------------------------------------------------------
// What the day step shows

void GameRunner::ShowNoMoneyNotice() {
    // Only the first day the money runs out is kept. Later notices in the same game leave it as it
    // is.
    if (noMoneyDay_ == 0) noMoneyDay_ = day_;
    host_.ShowNoMoneyNotice();
}

void GameRunner::ShowGrade() {
    // The finished game is still in place; the day step puts the next one there once the grade
    // has been shown.
    finished_ = game_;
    result_.penaltyPoints = game_.PenaltyPoints;
    result_.grade = GradeFor(game_.PenaltyPoints);
    result_.moneyGrn = game_.MoneyGrn;
    result_.moneyKop = game_.MoneyKop;
    result_.lastDay = day_;
    result_.noMoneyDay = noMoneyDay_;
    result_.cycles = cycles_;
    if (listener_) listener_->GameFinished(finished_, result_);
    host_.ShowGrade();
}

}  // namespace tarnova
