// The daily trace of one headless game.

#include "sim/Trace.h"

#include <charconv>

namespace tarnova {

namespace {

// std::to_chars with no precision writes the shortest digits that read back as the same float,
// whatever the locale.
void PutFloat(std::string& out, float value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void PutInt(std::string& out, int value) { out += std::to_string(value); }

// Fields go in the order of the header in TraceCsv, so changing either means changing both.
void WriteRow(std::string& out, const DayRecord& d) {
    const GameState& g = d.state;
    PutInt(out, d.day);
    out += ',';
    PutInt(out, d.decade);
    out += ',';
    PutInt(out, g.MoneyGrn);
    out += ',';
    PutInt(out, g.MoneyKop);
    out += ',';
    PutFloat(out, g.WaterLevel);
    // The header names three zones, three values each, so the columns line up only while Zones
    // holds three.
    for (const ZoneQuality& z : g.Zones) {
        for (float v : {z.Oxygen, z.Organic, z.Inorganic}) {
            out += ',';
            PutFloat(out, v);
        }
    }
    out += ',';
    PutInt(out, g.PenaltyPoints);
    out += ',';
    // Events are joined by spaces, never commas, so they stay one CSV field; it is empty on a day
    // with none.
    std::string events;
    auto add = [&](const char* word) {
        if (!events.empty()) events += ' ';
        events += word;
    };
    if (d.outcome.moneyRanOut) add("nomoney");
    if (d.outcome.cycleEnded) add("endcycle");
    if (d.outcome.gameOver) add("gameover");
    out += events;
    out += '\n';
}

}  // namespace

std::string TraceCsv(const GameRecord& record) {
    std::string out =
        "day,decade,money_grn,money_kop,level,oxygen1,organic1,inorganic1,oxygen2,organic2,"
        "inorganic2,oxygen3,organic3,inorganic3,penalty,events\n";
    // A record with no days gives just the header line.
    for (const DayRecord& d : record.days) WriteRow(out, d);
    return out;
}

}  // namespace tarnova
