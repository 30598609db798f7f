// The search for the best strategy.
//
// Each thread runs simulated annealing over whole strategies in two rounds: the first from a
// strategy of its own making, the second from the best it has found, each cooling over its half
// of the search (of its time, or of its share of the games). The moves follow the day step:
//  - pumping costs 50 kopecks per 1000 m3 a day, rounded half up, so a day's pumping in and out
//    together belongs at the top of a price step (x499 m3): moves take a cycle's pumping a price
//    step up or down, to the top of that step, or a step from one cycle to another;
//  - pumping in and pumping out wash the zones alike: what they wash depends on their sum only,
//    and their difference sets the water level and zone 1's oxygen. Moves change the split and
//    keep the sum, in one cycle or in two at once so that the level ends the same; the level
//    control, which costs money, is best left idle;
//  - aeration of zone 2 or 3 one mg/l up or down, or a mg/l from one cycle to another;
//  - short cycles follow the lake more closely than long ones: moves split a cycle in two (the
//    same game, with one more decision to change), merge two cycles, and move a day between them
//    (between neighbours, or between two a few cycles apart, so that the decisions between them
//    play a day earlier or later).
// Moving a price step or a mg/l between two cycles of the same length costs nothing: such moves
// let the search wander along the strategies that cost the same, where a cheaper one is found.
// More than half the time a change comes with a second one near it, played as one.
//
// A strategy keeps the game state at the start of each of its cycles, so a change to cycle k
// replays the game from there instead of from 1 June. Whether a change is taken is drawn before
// its game is played, as the score the game must reach; as the money only falls and the penalty
// only grows, the game stops as soon as it cannot reach that score any more (a dearer cycle: at
// once). The annealing weighs a day that breaks a limit (or its margin) against the money, with
// how far it breaks it, so that it finds its way towards the strategies that keep the limits,
// and a little against a value that comes within 1 % of its bound: among the strategies that cost
// the same it prefers those with room to spare, from which a cheaper one is within reach. The
// strategy reported is the best one that keeps what was asked, whatever its closeness.

#include "sim/Search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "model/GameRunner.h"
#include "model/Lake.h"
#include "sim/Strategy.h"

namespace tarnova {

namespace {

using Clock = std::chrono::steady_clock;

// A small, fast generator with a fixed sequence for a seed (splitmix64).
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    int Sign() { return Below(2) ? 1 : -1; }

private:
    std::uint64_t state;
};

// What a strategy is held to, from the options.
struct Rules {
    bool keepLimits = false;  // only strategies that keep the limits count
    bool everyDay = false;    // June's days are held to the limits too
    bool exact = true;        // no margin: the model's own tests of a limit decide
    // The bounds with the margin, per zone.
    std::array<double, 3> minOxygen{}, maxOrganic{}, maxInorganic{};
    std::int32_t step = 1;       // pumping in multiples of this, m3
    std::int32_t mostUnits = 0;  // the largest pumping decision, in steps
    int fixed = 0;               // the first cycles, played as given

    explicit Rules(const SearchOptions& o) {
        keepLimits = o.KeepsLimits();
        everyDay = o.clean;
        exact = !(o.margin > 0);
        const double margin = exact ? 0 : o.margin / 100;
        for (std::size_t i = 0; i < ZoneLimits.size(); ++i) {
            minOxygen[i] = double(ZoneLimits[i].MinOxygen) * (1 + margin);
            maxOrganic[i] = double(ZoneLimits[i].MaxOrganic) * (1 - margin);
            maxInorganic[i] = double(ZoneLimits[i].MaxInorganic) * (1 - margin);
        }
        step = std::clamp(o.step, 1, DecisionRanges[DecPumpOut].max);
        mostUnits = DecisionRanges[DecPumpOut].max / step;
        fixed = int(std::min(o.fixed.size(), MaxCycles));
    }
};

// How far the days held to the limits have strayed from them.
struct Tally {
    int brokenDays = 0;  // days on which some zone broke a limit (or kept less than its margin)
    double excess = 0;   // the sum, over those days, of how far, as fractions of the bounds
    double closeness = 0;  // the sum, over the days and bounds, of how far within Closeness of
                           // its bound each value came (or beyond it), as fractions of the bounds
};

// How near a bound a value may come before the annealing minds it, as a fraction of the bound.
constexpr double Closeness = 0.01;

// Adds the day the game state has just been through to the tally.
void CheckDay(const Rules& rules, int day, const GameState& g, Tally& tally) {
    if (!rules.everyDay && day < FirstJulyDay) return;
    bool broken = false;
    double excess = 0;
    for (std::size_t i = 0; i < g.Zones.size(); ++i) {
        const ZoneQuality& q = g.Zones[i];
        const LimitRow& limit = ZoneLimits[i];
        const bool oxygen = rules.exact ? OxygenBreaks(q.Oxygen, limit) : q.Oxygen < rules.minOxygen[i];
        const bool organic = rules.exact ? OrganicBreaks(q.Organic, limit) : q.Organic > rules.maxOrganic[i];
        const bool inorganic =
            rules.exact ? InorganicBreaks(q.Inorganic, limit) : q.Inorganic > rules.maxInorganic[i];
        // The room each value leaves to its bound, as a fraction of the bound: below 0 beyond it.
        const std::array<double, 3> room{(q.Oxygen - rules.minOxygen[i]) / rules.minOxygen[i],
                                         (rules.maxOrganic[i] - q.Organic) / rules.maxOrganic[i],
                                         (rules.maxInorganic[i] - q.Inorganic) / rules.maxInorganic[i]};
        const std::array<bool, 3> breaks{oxygen, organic, inorganic};
        for (std::size_t j = 0; j < room.size(); ++j) {
            if (breaks[j]) excess -= room[j];
            if (room[j] < Closeness) tally.closeness += Closeness - room[j];
        }
        broken = broken || oxygen || organic || inorganic;
    }
    if (!broken) return;
    ++tally.brokenDays;
    tally.excess += excess;
}

// Follows the days of a game into a tally.
class DayChecker : public GameListener {
public:
    DayChecker(const Rules& rules, Tally& tally) : rules_(rules), tally_(tally) {}
    void DayStepped(int day, int, const GameState& after, const DayOutcome&) override {
        CheckDay(rules_, day, after, tally_);
    }

private:
    const Rules& rules_;
    Tally& tally_;
};

// What a day that breaks a limit weighs against the money, in kopecks, and a whole bound's worth
// of breaking it (the bound missed by 100 %): more than any strategy can save by it.
constexpr double BrokenDayWeight = 2000;
constexpr double ExcessWeight = 200000;
// What coming near a bound weighs, per whole bound: a value on its bound weighs 5 kopecks on a
// day, small beside the money. Among the strategies that cost the same it leads the annealing to
// those that keep further from the bounds, where a cheaper change of decisions still keeps them.
constexpr double ClosenessWeight = 500;

double Penalty(const Tally& tally) {
    return BrokenDayWeight * tally.brokenDays + ExcessWeight * tally.excess +
           ClosenessWeight * tally.closeness;
}

// The price step of a day's pumping: the half-hryvnias it costs.
int PriceStep(std::int32_t total) { return total / 1000 + (total % 1000 >= 500 ? 1 : 0); }

// The least a day under these decisions can cost, in kopecks: the aeration, and the pumping
// unless the level control takes its place, which pumps 5000 m3.
std::int64_t LeastDayCost(const Decisions& d) {
    const std::int32_t control = DecisionRanges[DecPumpOut].max;
    return 25 * (d[DecAerationZone2] + d[DecAerationZone3]) +
           50 * std::min(PriceStep(d[DecPumpIn] + d[DecPumpOut]), PriceStep(control));
}

// A strategy with the game state at the start of each of its cycles and what it scored.
struct Line {
    std::array<Decisions, MaxCycles> cycles{};
    std::array<GameState, MaxCycles> starts{};  // before the decisions of cycle k
    std::array<Tally, MaxCycles> tallies{};     // of the days before cycle k
    int used = 0;                               // cycles the game played, at most MaxCycles
    int penaltyPoints = 0;
    int lastDay = 0;                            // the day simulated last
    std::int32_t moneyGrn = 0, moneyKop = 0;    // the money at the end, as the game holds it
    Tally tally;                                // of the whole game

    // Plays the game on from the start of cycle `from`, which must be one it played, as the game
    // runner plays it. Stops, and returns false with the line left unfinished, as soon as its
    // score can no longer reach `atLeast`.
    bool PlayFrom(int from, const Rules& rules,
                  double atLeast = -std::numeric_limits<double>::infinity()) {
        GameState g = starts[std::size_t(from)];
        tally = tallies[std::size_t(from)];
        DayChecker checker(rules, tally);
        SilentHost silent;
        GameRunner runner(g, silent, &checker);
        for (int k = from;; ++k) {
            // Past the last line, the last line repeats.
            const std::size_t line = std::min<std::size_t>(std::size_t(k), MaxCycles - 1);
            if (std::size_t(k) < MaxCycles) {
                starts[line] = g;
                tallies[line] = tally;
            }
            if (Most(k, 0, g) < atLeast) return false;
            runner.StartCycle(cycles[line]);
            DayOutcome outcome;
            do {
                const int broken = tally.brokenDays;
                outcome = runner.StepDay();
                if (!outcome.gameOver && tally.brokenDays != broken && Most(k, g.CycleDay, g) < atLeast)
                    return false;
            } while (!outcome.gameOver && !outcome.cycleEnded);
            if (outcome.gameOver) {
                used = std::min(k + 1, int(MaxCycles));
                break;
            }
        }
        const GameResult& r = runner.Result();
        penaltyPoints = r.penaltyPoints;
        lastDay = r.lastDay;
        moneyGrn = r.moneyGrn;
        moneyKop = r.moneyKop;
        return true;
    }

    // The most the game can still score in state `g`, `done` days into cycle `k`: the money less
    // the least that the days left can cost, less the penalty so far. (Money that runs out stays
    // at nothing; a game that the sixteenth penalty point may end early spends less.)
    double Most(int k, int done, const GameState& g) const;

    std::int64_t Kopecks() const { return tarnova::Kopecks(moneyGrn, moneyKop); }
    bool Keeps() const { return tally.brokenDays == 0; }
};

double Line::Most(int k, int done, const GameState& g) const {
    const std::int64_t money = tarnova::Kopecks(g.MoneyGrn, g.MoneyKop);
    const int daysLeft = GameDays + 1 - g.DayNo;
    const int julyLeft = GameDays + 1 - std::max(g.DayNo, FirstJulyDay);
    if (g.PenaltyPoints + julyLeft >= GameOverPoints) return double(money) - Penalty(tally);
    std::int64_t cost = 0;
    for (int day = 0; day < daysLeft; ++k, done = 0) {
        const Decisions& d = cycles[std::min<std::size_t>(std::size_t(k), MaxCycles - 1)];
        const int days = std::min(d[DecCycleLength] - done, daysLeft - day);
        cost += days * LeastDayCost(d);
        day += days;
    }
    return double(std::max<std::int64_t>(0, money - cost)) - Penalty(tally);
}

// What the annealing climbs, in kopecks. A game that the sixteenth penalty point ended early
// spent nothing on the days it did not play: they weigh as days that break a limit, so that such
// a game does not seem cheap.
double Score(const Line& line) {
    return double(line.Kopecks()) - Penalty(line.tally) - BrokenDayWeight * (GameDays - line.lastDay);
}

// The order of the final choice. Under limits to keep: a strategy that keeps them, then the
// money; otherwise the grade, then the money.
bool Better(const Line& a, const Line& b, const Rules& rules) {
    if (rules.keepLimits) {
        if (a.Keeps() != b.Keeps()) return a.Keeps();
    } else {
        const int ga = GradeFor(a.penaltyPoints), gb = GradeFor(b.penaltyPoints);
        if (ga != gb) return ga > gb;
    }
    return a.Kopecks() > b.Kopecks();
}

// True when the strategy may be reported.
bool Counts(const Line& line, const Rules& rules) { return !rules.keepLimits || line.Keeps(); }

// ---------------------------------------------------------------------------------------------
// Pumping by price steps

constexpr int MostPriceStep = 10;  // 5000 m3 in and 5000 out

// The most pumping a day that costs price step `k`, in whole steps of pumping; -1 when no pumping
// of whole steps costs that.
std::int32_t TopOfStep(int k, const Rules& rules) {
    if (k < 0 || k > MostPriceStep) return -1;
    const std::int32_t most = 2 * rules.mostUnits * rules.step;
    const std::int32_t total = std::min(1000 * k + 499, most) / rules.step * rules.step;
    return PriceStep(total) == k ? total : -1;
}

// Sets the day's pumping to `total` (whole steps of pumping), pumping in less pumping out as
// near `difference` as the ranges allow.
void SetPumping(Decisions& d, std::int32_t total, double difference, const Rules& rules) {
    const std::int32_t units = total / rules.step;
    const std::int32_t low = std::max(0, units - rules.mostUnits);
    const std::int32_t high = std::min(units, rules.mostUnits);
    const std::int32_t in =
        std::clamp(std::int32_t(std::lround((units + difference / rules.step) / 2)), low, high);
    d[DecPumpIn] = in * rules.step;
    d[DecPumpOut] = (units - in) * rules.step;
}

// Pumping in for pumping out, `change` m3 a day (whole steps), the sum kept within the ranges.
void MovePumping(Decisions& d, std::int32_t change, const Rules& rules) {
    const std::int32_t most = rules.mostUnits * rules.step;
    const std::int32_t total = d[DecPumpIn] + d[DecPumpOut];
    const std::int32_t in = std::clamp(d[DecPumpIn] + change, std::max(0, total - most), std::min(total, most));
    d[DecPumpIn] = in;
    d[DecPumpOut] = total - in;
}

// A change of pumping of 1 to `most` m3, as likely small as large, in whole steps.
std::int32_t PumpingChange(Random& rng, double most, const Rules& rules) {
    const double m3 = std::exp(rng.Unit() * std::log(most));
    return std::max<std::int32_t>(1, std::int32_t(std::lround(m3 / rules.step))) * rules.step;
}

// The water a day brings to the lake in each ten-day period, rain less the garden's draw and the
// evaporation, as the water balance counts them (m3).
double NaturalInflow(int decade) {
    const MeteoRow& m = MeteoTable[std::size_t(decade)];
    const double rain = m.Precipitation * 60.0;
    const double garden = GardenIntake[std::size_t(decade)] * 0.1;
    const double evaporation = double(m.AirTemp - m.WaterTemp) * m.Wind / m.Precipitation * 60.0;
    return rain - garden - evaporation;
}

// ---------------------------------------------------------------------------------------------
// The moves

constexpr int ShortestCycle = DecisionRanges[DecCycleLength].min;
constexpr int LongestCycle = DecisionRanges[DecCycleLength].max;
constexpr DecisionRange AerationRange = DecisionRanges[DecAerationZone2];

// A strategy to start from: the one given, or after the fixed cycles the shortest cycles, each
// pumping at the top of a price step and out as much more than in as the weather brings, so that
// the level stays; a little aeration.
Line NewLine(Random& rng, const Rules& rules, const SearchOptions& options) {
    Line line;
    SilentHost host;
    NewGame(line.starts[0], host);
    for (std::size_t k = 0; k < MaxCycles; ++k) {
        Decisions& d = line.cycles[k];
        if (int(k) < rules.fixed) {
            d = options.fixed[k];
            continue;
        }
        if (!options.from.empty()) {  // past its last line, the last line repeats
            d = options.from[std::min(k, options.from.size() - 1)];
            continue;
        }
        const int decade = std::min<int>(int(k) * ShortestCycle / DaysPerDecade, DecadeCount - 1);
        std::int32_t total = -1;
        while (total < 0) total = TopOfStep(2 + rng.Below(4), rules);
        SetPumping(d, total, -NaturalInflow(decade), rules);
        d[DecAerationZone2] = rng.Below(3);
        d[DecAerationZone3] = rng.Below(3);
        d[DecCycleLength] = ShortestCycle;
    }
    line.PlayFrom(0, rules);
    return line;
}

enum Move {
    PriceStepMove,       // a cycle's pumping a price step up or down
    SplitMove,           // pumping in for pumping out in a cycle
    AerationMove,        // a mg/l of aeration up or down
    LengthMove,          // split, merge, a day between two cycles (neighbours or a few apart), a
                         // cycle a day longer or shorter
    PriceStepSwapMove,   // a price step from one cycle to another
    AerationSwapMove,    // a mg/l of aeration from one cycle to another
    LevelSwapMove,       // pumping in for out in one cycle, and back in another, the level kept
    MoveCount
};

// How often each move is tried, relative to the others.
constexpr std::array<int, MoveCount> MoveWeights{25, 25, 20, 22, 20, 20, 10};
constexpr int MoveWeightSum = [] {
    int sum = 0;
    for (int w : MoveWeights) sum += w;
    return sum;
}();

Move PickMove(Random& rng) {
    int pick = rng.Below(MoveWeightSum);
    int move = 0;
    while (pick >= MoveWeights[std::size_t(move)]) pick -= MoveWeights[std::size_t(move++)];
    return Move(move);
}

// Changes the length of cycle `c`, or of it and a later one, and returns whether it did.
bool ChangeLength(Line& line, int c, Random& rng) {
    Decisions& d = line.cycles[std::size_t(c)];
    const int length = d[DecCycleLength];
    const bool next = c + 1 < line.used;
    const int nextLength = next ? line.cycles[std::size_t(c) + 1][DecCycleLength] : 0;
    const int kind = rng.Below(5);
    switch (kind) {
    case 0: {
        // Split in two: the same game, one more cycle to change.
        if (length < 2 * ShortestCycle || c + 1 == int(MaxCycles)) return false;
        const int first = ShortestCycle + rng.Below(length - 2 * ShortestCycle + 1);
        std::copy_backward(line.cycles.begin() + c + 1, line.cycles.end() - 1, line.cycles.end());
        line.cycles[std::size_t(c) + 1] = d;
        line.cycles[std::size_t(c) + 1][DecCycleLength] = length - first;
        d[DecCycleLength] = first;
        return true;
    }
    case 1:
        // Merge with the next cycle, under the decisions of either.
        if (!next || length + nextLength > LongestCycle) return false;
        if (rng.Below(2)) d = line.cycles[std::size_t(c) + 1];
        d[DecCycleLength] = length + nextLength;
        std::copy(line.cycles.begin() + c + 2, line.cycles.end(), line.cycles.begin() + c + 1);
        return true;
    case 2:
    case 3: {
        // A day from one cycle to a later one, or back: to the next, or (case 3) to one two to
        // five cycles on, so that the cycles between them play a day later or earlier, as they were.
        const int later = kind == 2 ? c + 1 : c + 2 + rng.Below(4);
        const int shift = rng.Sign();
        if (later >= line.used) return false;
        const int laterLength = line.cycles[std::size_t(later)][DecCycleLength];
        if (length + shift < ShortestCycle || length + shift > LongestCycle ||
            laterLength - shift < ShortestCycle || laterLength - shift > LongestCycle)
            return false;
        d[DecCycleLength] = length + shift;
        line.cycles[std::size_t(later)][DecCycleLength] = laterLength - shift;
        return true;
    }
    default: {
        const int changed = std::clamp(length + rng.Sign(), ShortestCycle, LongestCycle);
        if (changed == length) return false;
        d[DecCycleLength] = changed;
        return true;
    }
    }
}

// Changes the strategy in one or two of its played cycles, and returns the first cycle changed:
// in any cycle, or in one at most two cycles away from `near`.
// Only the cycles after the fixed ones change; there must be one.
int Mutate(Line& line, Random& rng, const Rules& rules, int near = -1) {
    const int first = rules.fixed, free = line.used - first;
    for (;;) {
        const Move move = PickMove(rng);
        const int c = near < 0 ? first + rng.Below(free) : std::clamp(near + rng.Below(5) - 2, first, line.used - 1);
        Decisions& d = line.cycles[std::size_t(c)];
        const Decisions old = d;
        const std::int32_t in = d[DecPumpIn], out = d[DecPumpOut];
        const int k = PriceStep(in + out);
        if (move == LengthMove) {
            if (ChangeLength(line, c, rng)) return c;
            continue;
        }
        if (move <= AerationMove) {
            if (move == PriceStepMove) {
                const int next = rng.Unit() < 0.8 ? k + rng.Sign() : rng.Below(MostPriceStep + 1);
                const std::int32_t top = TopOfStep(next, rules);
                if (top < 0) continue;
                SetPumping(d, top, in - out, rules);
            } else if (move == SplitMove) {
                MovePumping(d, rng.Sign() * PumpingChange(rng, 2000, rules), rules);
            } else {
                int& aeration = d[rng.Below(2) ? DecAerationZone2 : DecAerationZone3];
                aeration = rng.Unit() < 0.85
                               ? std::clamp(aeration + rng.Sign(), AerationRange.min, AerationRange.max)
                               : AerationRange.min + rng.Below(AerationRange.max - AerationRange.min + 1);
            }
            if (d != old) return c;
            continue;
        }
        // The moves between two cycles: the other is mostly a neighbour.
        const int other = rng.Unit() < 0.6 ? c + rng.Sign() : first + rng.Below(free);
        if (other < first || other >= line.used || other == c) continue;
        Decisions& e = line.cycles[std::size_t(other)];
        const Decisions oldOther = e;
        if (move == PriceStepSwapMove) {
            const std::int32_t up = TopOfStep(k + 1, rules);
            const std::int32_t down = TopOfStep(PriceStep(e[DecPumpIn] + e[DecPumpOut]) - 1, rules);
            if (up < 0 || down < 0) continue;
            SetPumping(d, up, in - out, rules);
            SetPumping(e, down, e[DecPumpIn] - e[DecPumpOut], rules);
        } else if (move == AerationSwapMove) {
            const DecisionIndex zone = rng.Below(2) ? DecAerationZone2 : DecAerationZone3;
            if (d[zone] == AerationRange.max || e[zone] == AerationRange.min) continue;
            ++d[zone];
            --e[zone];
        } else {
            // As much water the other way in the other cycle, over its own days.
            MovePumping(d, rng.Sign() * PumpingChange(rng, 2000, rules), rules);
            const double moved = double(d[DecPumpIn] - in) * d[DecCycleLength];
            MovePumping(e, -std::int32_t(std::lround(moved / e[DecCycleLength] / rules.step)) * rules.step, rules);
        }
        if (d != old || e != oldOther) return std::min(c, other);
    }
}

// ---------------------------------------------------------------------------------------------
// The threads

// One thread's search state and what it shows the others.
struct Worker {
    std::uint64_t seed = 0;
    std::uint64_t games = 0;  // limit for this thread, 0: none
    std::atomic<std::uint64_t> tried{0};
    std::mutex mutex;  // guards best
    Line best;
    bool found = false;
};

// The rounds of annealing, and their temperatures at the start and the end, in kopecks: the
// first from afar, the second from the best found, with less to undo.
constexpr int Rounds = 2;
constexpr double FirstTemperature = 300;
constexpr double RestartTemperature = 30;
constexpr double EndTemperature = 1;

// How often a change comes with a second one near it, played as one: a pair of changes that only
// pays together (a cheaper cycle, and a little more washing or aeration next to it) can be taken
// when neither could be alone.
constexpr double PairedChanges = 0.6;

void Search(Worker& w, const Rules& rules, const SearchOptions& options, Clock::time_point start,
            Clock::time_point until, const std::atomic<bool>& stop) {
    Random rng(w.seed);
    const double seconds = std::chrono::duration<double>(until - start).count();
    // The lines are large: on the heap rather than on the thread's stack.
    auto lines = std::make_unique<std::array<Line, 3>>();
    Line& bestHere = (*lines)[0];
    Line& current = (*lines)[1];
    Line& next = (*lines)[2];
    bool haveBest = false;
    std::uint64_t tried = 0;
    // How far the search has gone, 0 to 1: by its games when they are limited, so that the same
    // games give the same strategy, else by its time.
    double done = 0;
    auto finished = [&] {
        if (w.games != 0) {
            done = double(tried) / double(w.games);
            if (tried >= w.games) return true;
        }
        if ((tried & 15) != 0) return false;
        const Clock::time_point now = Clock::now();
        if (w.games == 0) done = std::chrono::duration<double>(now - start).count() / seconds;
        return stop.load(std::memory_order_relaxed) || now >= until;
    };
    auto consider = [&](const Line& line) {
        if (!Counts(line, rules) || (haveBest && !Better(line, bestHere, rules))) return;
        bestHere = line;
        haveBest = true;
        std::lock_guard lock(w.mutex);
        w.best = line;
        w.found = true;
    };
    current = NewLine(rng, rules, options);
    ++tried;
    consider(current);
    // A game that ended within its fixed cycles has nothing left to change.
    if (current.used <= rules.fixed) {
        w.tried.store(tried, std::memory_order_relaxed);
        return;
    }
    double currentScore = Score(current);
    int round = 0;
    while (!finished()) {
        const double progress = std::min(done, 1.0) * Rounds;
        const int nowRound = std::min(Rounds - 1, int(progress));
        if (nowRound != round) {
            round = nowRound;
            if (haveBest) current = bestHere;
            currentScore = Score(current);
        }
        const double hot = round == 0 ? FirstTemperature : RestartTemperature;
        const double t = hot * std::pow(EndTemperature / hot, progress - round);
        // The score the change must reach to be taken, drawn before its game is played, so that
        // the game stops as soon as it cannot reach it.
        const double atLeast = currentScore + t * std::log(rng.Unit());
        next = current;
        int from = Mutate(next, rng, rules);
        if (rng.Unit() < PairedChanges) from = std::min(from, Mutate(next, rng, rules, from));
        const bool played = next.PlayFrom(from, rules, atLeast);
        ++tried;
        if ((tried & 1023) == 0) w.tried.store(tried, std::memory_order_relaxed);
        if (!played) continue;
        const double score = Score(next);
        if (score >= atLeast) {
            std::swap(current, next);
            currentScore = score;
            consider(current);
        }
    }
    w.tried.store(tried, std::memory_order_relaxed);
}

std::uint64_t ThreadSeed(std::uint64_t seed, unsigned index) {
    Random mix(seed ^ (0xD1B54A32D192ED03ull * (index + 1)));
    return mix.Next();
}

}  // namespace

unsigned ThreadsFor(unsigned asked) {
    return asked != 0 ? asked : std::clamp(std::thread::hardware_concurrency(), 1u, MaxDefaultThreads);
}

SearchResult FindBestStrategy(const SearchOptions& options,
                              const std::function<void(const SearchProgress&)>& progress) {
    const Rules rules(options);
    // More threads than games would each play a game of their own all the same.
    unsigned threads = std::max(1u, options.threads);
    if (options.games != 0 && options.games < threads) threads = unsigned(options.games);
    const Clock::time_point start = Clock::now();
    const Clock::time_point until =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned i = 0; i < threads; ++i) {
        auto w = std::make_unique<Worker>();
        w->seed = ThreadSeed(options.seed, i);
        if (options.games != 0)
            w->games = std::max<std::uint64_t>(1, options.games / threads + (i < options.games % threads));
        workers.push_back(std::move(w));
    }
    std::atomic<bool> stop{false};
    std::atomic<unsigned> running{0};
    std::vector<std::thread> pool;
    SearchResult result;
    result.clean = options.clean;
    result.margin = rules.exact ? 0 : options.margin;
    result.step = rules.step;
    // A thread that cannot start (a limit on processes or memory) leaves its share undone; the
    // search goes on with those that did start.
    pool.reserve(threads);
    result.threadsAsked = threads;
    for (auto& w : workers) {
        running.fetch_add(1);
        try {
            pool.emplace_back([&, worker = w.get()] {
                Search(*worker, rules, options, start, until, stop);
                running.fetch_sub(1);
            });
        } catch (const std::system_error& e) {
            running.fetch_sub(1);
            if (result.threadError.empty()) result.threadError = e.code().message();
        } catch (const std::bad_alloc&) {
            running.fetch_sub(1);
            if (result.threadError.empty()) result.threadError = std::strerror(ENOMEM);
        }
    }
    result.threads = unsigned(pool.size());

    auto best = std::make_unique<Line>();
    auto bestSoFar = [&] {
        bool any = false;
        for (auto& w : workers) {
            std::lock_guard lock(w->mutex);
            if (w->found && (!any || Better(w->best, *best, rules))) *best = w->best, any = true;
        }
        return any;
    };
    auto tried = [&] {
        std::uint64_t n = 0;
        for (auto& w : workers) n += w->tried.load(std::memory_order_relaxed);
        return n;
    };
    Clock::time_point lastShown = start;
    while (running.load() != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (options.interrupt && options.interrupt->load()) stop.store(true);
        if (progress && Clock::now() - lastShown >= std::chrono::milliseconds(250)) {
            lastShown = Clock::now();
            SearchProgress p;
            p.seconds = std::chrono::duration<double>(lastShown - start).count();
            p.games = tried();
            if (bestSoFar()) {
                p.found = true;
                p.grade = GradeFor(best->penaltyPoints);
                p.penaltyPoints = best->penaltyPoints;
                p.kopecks = best->Kopecks();
            }
            progress(p);
        }
    }
    for (std::thread& t : pool) t.join();

    result.games = tried();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The threads in order, the first of equals kept: the same for the same options.
    if (!bestSoFar()) return result;  // no thread started, or none found what was asked
    result.found = true;
    result.cycles.assign(best->cycles.begin(), best->cycles.begin() + best->used);
    result.penaltyPoints = best->penaltyPoints;
    result.grade = GradeFor(best->penaltyPoints);
    result.moneyGrn = best->moneyGrn;
    result.moneyKop = best->moneyKop;
    return result;
}

// ---------------------------------------------------------------------------------------------
// The strategy file

namespace {

// Notes the day each cycle of a game starts on.
class CycleDays : public GameListener {
public:
    std::vector<int> firstDays;
    void CycleStarted(int, const Decisions&, const GameState& game) override {
        firstDays.push_back(game.DayNo);
    }
};

// A margin as the command line takes it: "5", "2.5".
std::string PercentText(double margin) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", margin);
    return text;
}

// The comment line of what the search held the strategy to, or nothing.
std::string KeptLine(const SearchResult& found) {
    std::string kept;
    if (found.clean || found.margin > 0) {
        kept = "every limit kept";
        if (found.margin > 0) kept += " with " + PercentText(found.margin) + " % to spare";
        kept += found.clean ? " on every day" : " in July";
    }
    if (found.step > 1) {
        if (!kept.empty()) kept += "; ";
        kept += "pumping in multiples of " + std::to_string(found.step) + " m3";
    }
    return kept.empty() ? kept : "# " + kept + "\n";
}

}  // namespace

std::string StrategyText(const SearchResult& found, std::uint64_t seed) {
    std::string origin = "# The best strategy found by tarnova-sim --best --seed " + std::to_string(seed);
    if (found.clean) origin += " --clean";
    if (found.margin > 0) origin += " --margin " + PercentText(found.margin);
    if (found.step > 1) origin += " --step " + std::to_string(found.step);
    return StrategyText(found, origin);
}

std::string StrategyText(const SearchResult& found, const std::string& origin) {
    std::string text = origin + "\n";
    text += "# grade " + std::to_string(found.grade) + ", penalty points " +
            std::to_string(found.penaltyPoints) + ", money left " + std::to_string(found.moneyGrn) +
            " grn " + std::to_string(found.moneyKop) + " kop\n";
    text += KeptLine(found);
    text += "# PumpOut PumpIn AerationZone2 AerationZone3 CycleLength\n";
    // The days each line plays, from the game itself: the last line plays on to the end when the
    // game has more cycles than lines.
    CycleDays days;
    GameState game;
    SilentHost silent;
    GameRunner runner(game, silent, &days);
    runner.NewGame();
    const GameResult played = runner.PlayOut(found.cycles);
    for (std::size_t k = 0; k < found.cycles.size(); ++k) {
        if (k < days.firstDays.size()) {
            const bool last = k + 1 == found.cycles.size() || k + 1 == days.firstDays.size();
            text += "# " + DatesText(days.firstDays[k], last ? played.lastDay : days.firstDays[k + 1] - 1);
            const std::size_t cycles = last ? days.firstDays.size() - k : 1;
            if (cycles > 1) text += ", " + std::to_string(cycles) + " cycles of this line";
            text += '\n';
        }
        text += DecisionsLine(found.cycles[k]) + '\n';
    }
    return text;
}

}  // namespace tarnova
