// One game played headless from the decisions of a strategy, kept as data.

#include "Record.h"

#include <algorithm>

#include "Strategy.h"

namespace tarnova {

namespace {

// Keeps the finished game when the grade is shown, since the model puts a new game in place
// right after it.
class RecordingHost : public SilentHost {
public:
    explicit RecordingHost(const GameState& g) : game(g) {}
    void ShowGrade() override { finished = game; }

    const GameState& game;
    GameState finished;
};

}  // namespace

GameRecord RecordGame(const std::vector<Decisions>& cycles, bool keepDays) {
    GameState g;
    RecordingHost host(g);
    NewGame(g, host);

    GameRecord record;
    if (keepDays) record.days.reserve(GameDays);
    std::size_t cycle = 0;
    for (bool over = false; !over; ++cycle) {
        if (!cycles.empty()) ApplyDecisions(g, cycles[std::min(cycle, cycles.size() - 1)]);
        StartCycle(g);
        for (;;) {
            const int day = g.DayNo;
            const int decade = g.Decade;
            const DayOutcome o = DayStep(g, host);
            if (o.moneyRanOut && record.noMoneyDay == 0) record.noMoneyDay = day;
            if (keepDays) record.days.push_back({day, decade, o.gameOver ? host.finished : g, o});
            if (o.gameOver) {
                record.lastDay = day;
                over = true;
            }
            if (o.gameOver || o.cycleEnded) break;
        }
    }
    record.penaltyPoints = host.finished.PenaltyPoints;
    record.grade = GradeFor(record.penaltyPoints);
    record.moneyGrn = host.finished.MoneyGrn;
    record.moneyKop = host.finished.MoneyKop;
    return record;
}

}  // namespace tarnova
