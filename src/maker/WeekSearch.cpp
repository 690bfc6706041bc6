#include "maker/WeekSearch.h"

#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"

#include <algorithm>
#include <map>

namespace soranowa::completion {

Answer readAnswer(CaDiCaL::Solver &solver, const Model &model)
{
    Answer chosen(model.units.size());
    for (std::size_t n = 0; n < model.units.size(); ++n) {
        const Unit &u = model.units[n];
        for (std::size_t i = 0; i < u.starts.size(); ++i) {
            if (solver.val(u.vars[i]) > 0)
                chosen[n].push_back(i);
        }
    }
    return chosen;
}

bool breaksSpacing(const Unit &u, const std::vector<std::size_t> &chosen)
{
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        for (std::size_t j = i + 1; j < chosen.size(); ++j) {
            const int a = u.starts[chosen[i]];
            const int b = u.starts[chosen[j]];
            if (dayOfSlot(a) != dayOfSlot(b) && spacingForbids(u.spacing, a, b))
                return true;
        }
    }
    return false;
}

bool keepsPreference(const Preference &rule, const Model &model, const Answer &chosen)
{
    if (rule.kind == Preference::Kind::Spacing) {
        const std::size_t n = rule.units.front();
        return !breaksSpacing(model.units[n], chosen[n]);
    }
    std::map<int, int> lessons;
    for (std::size_t n : rule.units) {
        for (std::size_t i : chosen[n])
            ++lessons[dayOfSlot(model.units[n].starts[i])];
    }
    for (int d : rule.days) {
        if (lessons[d] < 1 || lessons[d] > rule.mostPerDay)
            return false;
    }
    return true;
}

namespace {

struct ConflictLimits
{
    int keeping = kKeepingConflicts; // a try with earlier placements assumed
    int free = 0;                    // a try without them (0: no limit)
};

// An earlier placement: the variable of its start, and its unit.
struct Hint
{
    int lit = 0;
    std::size_t unit = 0;
};

// Solves keeping as many of the earlier placements (hints) as the week allows: they are
// assumed, and those a failed try needed are let go until the rest has an answer. With
// `wholeUnits` the other placements of their units go with them: a unit that had to give up
// one lesson's place mostly gives up the others' in the next tries, and one try for them all
// saves those tries, each of which sets every placement again. (The search that loosens the
// spacing lets them go one by one: on a school with little room to spare it finds its week
// sooner that way.) A try with placements assumed stops after `limits.keeping` conflicts and
// one without after `limits.free` (0: at the end). A try with placements assumed that runs
// out of conflicts ends the search: proving that a set of them cannot stay can take far
// longer than finding a week without them, and a week that keeps them that badly is one whose
// teachers have little time to spare, where the placements lead a search astray. The caller
// then starts over without them, on a new solver: what this one learnt under them, and the
// placements as its first choices, would lead it astray still.
// 10: an answer, 20: none even without the placements, kKeepingGaveUp: see above, 0: stopped,
// out of time or out of conflicts.
constexpr int kKeepingGaveUp = 30;

int solveKeeping(CaDiCaL::Solver &solver, const std::vector<Hint> &hints, bool wholeUnits,
                 ConflictLimits limits, const Budget &budget)
{
    std::vector<char> gone(hints.size(), 0);
    std::vector<char> unitGone;
    for (;;) {
        bool assumed = false;
        for (std::size_t i = 0; i < hints.size(); ++i) {
            if (!gone[i]) {
                solver.assume(hints[i].lit);
                assumed = true;
            }
        }
        if (assumed)
            solver.limit("conflicts", limits.keeping);
        else if (limits.free > 0)
            solver.limit("conflicts", limits.free);
        const int answer = solver.solve();
        if (answer == 0 && assumed && !budget.halted())
            return kKeepingGaveUp;
        if (answer != 20)
            return answer;
        bool released = false;
        unitGone.clear();
        for (std::size_t i = 0; i < hints.size(); ++i) {
            if (!gone[i] && solver.failed(hints[i].lit)) {
                gone[i] = released = true;
                if (!wholeUnits)
                    continue;
                if (unitGone.size() <= hints[i].unit)
                    unitGone.resize(hints[i].unit + 1, 0);
                unitGone[hints[i].unit] = 1;
            }
        }
        if (!released)
            return 20;
        for (std::size_t i = 0; i < hints.size(); ++i) {
            if (hints[i].unit < unitGone.size() && unitGone[hints[i].unit])
                gone[i] = 1;
        }
    }
}

// Moves lessons until the answer keeps the preferences it breaks, one at a time: the lessons
// of the rule's teacher and class may move, with every lesson of those lessons' teachers
// (and, when that is not enough, of their classes); the rest of the week stays, and every
// preference kept so far stays kept, so each success leaves a breach fewer. Returns, per
// kind, the preferences left broken.
std::map<Preference::Kind, int> keepPreferences(CaDiCaL::Solver &solver, const Model &model,
                                                const std::vector<Preference> &rules,
                                                const Budget &budget, Answer &chosen)
{
    const std::vector<Unit> &units = model.units;
    std::map<int, std::vector<std::size_t>> byTeacher, byClass;
    for (std::size_t n = 0; n < units.size(); ++n) {
        for (int id : units[n].teachers)
            byTeacher[id].push_back(n);
        for (int c : units[n].classes)
            byClass[c].push_back(n);
    }
    std::vector<char> broken(rules.size(), 0);
    auto findBroken = [&] {
        for (std::size_t r = 0; r < rules.size(); ++r)
            broken[r] = !keepsPreference(rules[r], model, chosen);
    };
    findBroken();
    std::vector<char> movable(units.size(), 0);
    // True when the rule b now holds.
    auto tryMove = [&](std::size_t b, bool wide) {
        std::fill(movable.begin(), movable.end(), 0);
        std::vector<std::size_t> near;
        for (std::size_t u : rules[b].units) {
            for (int id : units[u].teachers)
                near.insert(near.end(), byTeacher[id].begin(), byTeacher[id].end());
            for (int c : units[u].classes)
                near.insert(near.end(), byClass[c].begin(), byClass[c].end());
        }
        for (std::size_t n : near) {
            movable[n] = 1;
            for (int id : units[n].teachers)
                for (std::size_t m : byTeacher[id])
                    movable[m] = 1;
            if (wide) {
                for (int c : units[n].classes)
                    for (std::size_t m : byClass[c])
                        movable[m] = 1;
            }
        }
        for (std::size_t n = 0; n < units.size(); ++n) {
            if (!movable[n]) {
                for (std::size_t i : chosen[n])
                    solver.assume(units[n].vars[i]);
            }
        }
        for (std::size_t r = 0; r < rules.size(); ++r) {
            if (r == b || !broken[r])
                solver.assume(rules[r].lit);
        }
        solver.limit("conflicts", kRepairConflicts);
        if (solver.solve() != 10)
            return false;
        chosen = readAnswer(solver, model);
        findBroken();
        return true;
    };
    for (int round = 0; round < kRepairRounds; ++round) {
        bool mended = false;
        for (std::size_t b = 0; b < rules.size(); ++b) {
            if (!broken[b] || budget.halted())
                continue;
            mended = tryMove(b, false) || tryMove(b, true) || mended;
        }
        if (!mended)
            break;
    }
    std::map<Preference::Kind, int> left;
    for (std::size_t r = 0; r < rules.size(); ++r)
        left[rules[r].kind] += broken[r];
    return left;
}

// One search of the week on a new solver; with kKeepingGaveUp (see solveKeeping) it has
// called `startingOver` instead of `ended`.
int searchOnce(Model &model, DayRules dayRules, Budget &budget, MakerWorkspace *shown,
               const std::function<void(const WeekSearch &)> &ended, Start start, WeekSearch &out,
               const std::function<void()> &startingOver)
{
    CaDiCaL::Solver solver;
    // Tuned for problems that have an answer: the usual case.
    solver.configure("sat");
    solver.set("quiet", 1);
    // Simplifying the formula between searches costs more than it saves on these weeks: on a
    // school with little time to spare the week is found in about half the time without it.
    for (const char *option : {"elim", "subsume", "probe", "vivify"})
        solver.set(option, 0);
    // A lesson takes one of its many allowed starts: each is tried as not taken first.
    solver.set("phase", 0);
    // Clauses stay where they were made instead of being copied into a new block at each
    // clean-up: the copy held the formula twice for a moment, which set the peak memory of
    // two searches side by side, and made the search no faster.
    solver.set("arena", 0);
    if (start == Start::Preferred || start == Start::Fresh)
        solver.set("seed", kSecondSeed);
    Problem problem(model, solver, false, dayRules, start != Start::Fresh, &budget);
    if (!problem.complete())
        return 0;
    // Start from where the earlier steps put things, and keep as many of those placements as
    // the week allows.
    std::vector<Hint> hints;
    if (start == Start::Keeping || start == Start::Preferred) {
        for (const Unit &u : model.units) {
            for (std::size_t i = 0; i < u.starts.size(); ++i) {
                if (u.hints.count(u.starts[i]) == 0)
                    continue;
                solver.phase(u.vars[i]);
                hints.push_back({u.vars[i], static_cast<std::size_t>(&u - model.units.data())});
            }
        }
    }
    if (start != Start::Keeping)
        hints.clear();
    ConflictLimits limits;
    if (dayRules == DayRules::Kept) {
        limits = start == Start::Fresh ? ConflictLimits{0, kFreshConflicts}
                                       : ConflictLimits{kStrictKeepingConflicts, kStrictConflicts};
    }
    solver.connect_terminator(&budget);
    out.answer = solveKeeping(solver, hints, dayRules == DayRules::Kept, limits, budget);
    if (out.answer == 10) {
        out.chosen = readAnswer(solver, model);
        if (shown && dayRules == DayRules::SpacingLoose)
            shown->setLabel2(MakerTexts::CompletionRepairing());
        out.spacingBroken = keepPreferences(solver, model, problem.preferences, budget,
                                            out.chosen)[Preference::Kind::Spacing];
    }
    solver.disconnect_terminator();
    // Both before the solver is freed, which takes tens of milliseconds: a search waiting on
    // this one goes on at once.
    if (out.answer == kKeepingGaveUp)
        startingOver();
    else
        ended(out);
    return out.answer;
}

} // namespace

WeekSearch searchWeek(Model &model, DayRules dayRules, Budget &budget, MakerWorkspace *shown,
                      const std::function<void(const WeekSearch &)> &ended, Start start,
                      const std::function<void()> &startingOver)
{
    WeekSearch out;
    out.dayRules = dayRules;
    if (searchOnce(model, dayRules, budget, shown, ended, start, out, startingOver) ==
        kKeepingGaveUp) {
        out = WeekSearch{};
        out.dayRules = dayRules;
        searchOnce(model, dayRules, budget, shown, ended, Start::Over, out, [] {});
    }
    return out;
}

} // namespace soranowa::completion
