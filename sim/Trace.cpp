// The daily trace of one headless game.

#include "Trace.h"

#include <algorithm>
#include <charconv>

#include "Lake.h"

namespace tarnova {

namespace {

// Keeps a snapshot of the finished game when the grade is shown,
// since the model puts a new game in place right after it.
class TraceHost : public SilentHost {
public:
    explicit TraceHost(const GameState& g) : game(g) {}
    void ShowGrade() override { finished = game; }

    const GameState& game;
    GameState finished;
};

void PutFloat(std::string& out, float value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void PutInt(std::string& out, int value) { out += std::to_string(value); }

void WriteRow(std::string& out, int day, int decade, const GameState& g, const DayOutcome& o) {
    PutInt(out, day);
    out += ',';
    PutInt(out, decade);
    out += ',';
    PutInt(out, g.MoneyGrn);
    out += ',';
    PutInt(out, g.MoneyKop);
    out += ',';
    PutFloat(out, g.WaterLevel);
    for (const ZoneQuality& z : g.Zones) {
        for (float v : {z.Oxygen, z.Organic, z.Inorganic}) {
            out += ',';
            PutFloat(out, v);
        }
    }
    out += ',';
    PutInt(out, g.PenaltyPoints);
    out += ',';
    std::string events;
    auto add = [&](const char* word) {
        if (!events.empty()) events += ' ';
        events += word;
    };
    if (o.moneyRanOut) add("nomoney");
    if (o.cycleEnded) add("endcycle");
    if (o.gameOver) add("gameover");
    out += events;
    out += '\n';
}

}  // namespace

PlayedGame PlayGame(const std::vector<Decisions>& cycles) {
    GameState g;
    TraceHost host(g);
    NewGame(g, host);

    PlayedGame played;
    std::string& out = played.trace;
    out =
        "day,decade,money_grn,money_kop,level,oxygen1,organic1,inorganic1,oxygen2,organic2,"
        "inorganic2,oxygen3,organic3,inorganic3,penalty,events\n";
    std::size_t cycle = 0;
    for (bool over = false; !over; ++cycle) {
        if (!cycles.empty()) ApplyDecisions(g, cycles[std::min(cycle, cycles.size() - 1)]);
        StartCycle(g);
        for (;;) {
            const int day = g.DayNo;
            const int decade = g.Decade;
            const DayOutcome o = DayStep(g, host);
            WriteRow(out, day, decade, o.gameOver ? host.finished : g, o);
            if (o.gameOver) over = true;
            if (o.gameOver || o.cycleEnded) break;
        }
    }
    played.penaltyPoints = host.finished.PenaltyPoints;
    played.grade = GradeFor(played.penaltyPoints);
    return played;
}

}  // namespace tarnova
