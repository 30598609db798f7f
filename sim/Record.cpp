// One game played headless from the decisions of a strategy, kept as data.

#include "Record.h"

#include <algorithm>

#include "Strategy.h"

namespace tarnova {

GameRecord RecordGame(const std::vector<Decisions>& cycles, bool keepDays) {
    GameState g;
    FinishedGameHost host(g);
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
