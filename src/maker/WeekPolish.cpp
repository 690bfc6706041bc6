#include "maker/WeekPolish.h"

#include "board/SchoolRecords.h"
#include "maker/BreachMoves.h"
#include "maker/CompletionBudget.h"
#include "maker/MakerWorkspace.h"
#include "maker/PendingWeeks.h"
#include "maker/QualitySearch.h"
#include "maker/WeekSearch.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace soranowa::completion {

namespace {

// Conflicts one try may take: a week near the current one is found in far fewer, and a try
// that needs more is one of many.
constexpr int kTryConflicts = 400;
// Moves the quick search tries between looks at the clock, looks between the solver's tries,
// and the solver's tries each time.
constexpr long kQuickMoves = 20000;
constexpr int kQuickRounds = 10;
constexpr int kSolverTries = 5;
// The quick search's temperature in its first and last round: at first a change that costs a
// lesson kept in place is taken one time in two, at the end almost never.
constexpr double kHot = 1.5;
constexpr double kCold = 0.05;
// Rounds of both searches without a better week after which the week is taken as it is.
constexpr int kStaleLoops = 8;

} // namespace

PolishState WeekPolish::measure(const Answer &chosen, const QualityLimits &limits,
                                const QualityWeights &weights) const
{
    PendingWeeks weeks(m_work.timetable());
    const Model::Placed placed = m_model.place(chosen, weeks);
    PolishState state;
    state.figures = measureQuality(m_work.school(), weeks, limits);
    state.kept = placed.kept;
    state.placed = placed.lessons;
    state.score = weights.score(state.figures, state.kept);
    return state;
}

PolishOutcome WeekPolish::run(Answer &chosen, const QElapsedTimer &clock, qint64 budgetMs,
                              const QualityLimits &limits, const QualityWeights &weights,
                              const Progress &progress)
{
    PolishOutcome outcome;
    outcome.before = measure(chosen, limits, weights);
    outcome.after = outcome.before;
    const qint64 startMs = clock.elapsed();
    if (budgetMs <= 0)
        return outcome;

    const std::atomic<bool> neverWon{false};
    Budget budget(m_work, clock, startMs + budgetMs, false, neverWon);
    CaDiCaL::Solver solver;
    solver.configure("sat");
    solver.set("quiet", 1);
    for (const char *option : {"elim", "subsume", "probe", "vivify"})
        solver.set(option, 0);
    solver.set("phase", 0);
    solver.connect_terminator(&budget);
    Problem problem(m_model, solver, false, m_dayRules, true, &budget);
    if (!problem.complete()) {
        solver.disconnect_terminator();
        outcome.stopped = budget.stopped;
        return outcome;
    }

    const AnswerIndex index(m_model);
    MakerRandom &random = m_work.random();
    BreachPicker picker(m_work, m_model, index, weights, random);
    Answer current = chosen;
    PolishState currentState = outcome.before;
    PendingWeeks weeks(m_work.timetable());
    m_model.place(current, weeks);
    // The solver leans to the current week: each lesson's start is tried first as it is.
    auto leanTo = [&](const Answer &answer) {
        for (std::size_t n = 0; n < m_model.units.size(); ++n) {
            const Unit &u = m_model.units[n];
            std::vector<char> on(u.starts.size(), 0);
            for (std::size_t i : answer[n])
                on[i] = 1;
            for (std::size_t i = 0; i < u.starts.size(); ++i)
                solver.phase(on[i] ? u.vars[i] : -u.vars[i]);
        }
    };
    leanTo(current);
    // A day rule the week keeps stays kept.
    std::vector<int> keptRules;
    auto findKeptRules = [&] {
        keptRules.clear();
        for (const Preference &rule : problem.preferences) {
            if (keepsPreference(rule, m_model, current))
                keptRules.push_back(rule.lit);
        }
    };
    findKeptRules();
    auto measured = [&](const Answer &answer) { return measure(answer, limits, weights); };
    // Takes a week no worse than the current one; a better one than the best is the best.
    auto take = [&](Answer answer, const PolishState &state) {
        current = std::move(answer);
        currentState = state;
        m_model.place(current, weeks);
        leanTo(current);
        findKeptRules();
        if (currentState.score < outcome.after.score) {
            ++outcome.improved;
            outcome.after = currentState;
            chosen = current;
            if (progress)
                progress(outcome.before, outcome.after, clock.elapsed() - startMs);
        }
    };

    // One try of the solver around a breach (see the class comment). True when taken.
    std::vector<char> freed(m_model.units.size(), 0);
    auto solverTry = [&] {
        const BreachMove move = picker.pick(currentState, weeks, current);
        // A breach whose lessons all stay where they are cannot be mended: another is drawn.
        if (move.around.empty())
            return false;
        ++outcome.tries;
        std::fill(freed.begin(), freed.end(), 0);
        for (std::size_t n : move.around) {
            freed[n] = 1;
            for (int id : m_model.units[n].teachers)
                for (std::size_t m : index.byTeacher.at(id))
                    freed[m] = 1;
            for (int c : m_model.units[n].classes)
                for (std::size_t m : index.byClass.at(c))
                    freed[m] = 1;
        }
        for (std::size_t n = 0; n < m_model.units.size(); ++n) {
            if (!freed[n]) {
                for (std::size_t i : current[n])
                    solver.assume(m_model.units[n].vars[i]);
            }
        }
        for (int lit : keptRules)
            solver.assume(lit);
        for (int lit : move.forbidden)
            solver.assume(-lit);
        for (int lit : move.wanted)
            solver.assume(lit);
        for (int lit : move.leanTo)
            solver.phase(lit);
        // "One of these" holds for this try only: a clause switched on by a literal of its own,
        // switched off for good once the try is over.
        int anyOfSwitch = 0;
        if (!move.anyOf.empty()) {
            anyOfSwitch = solver.vars() + 1;
            solver.add(-anyOfSwitch);
            for (int lit : move.anyOf)
                solver.add(lit);
            solver.add(0);
            solver.assume(anyOfSwitch);
        }
        solver.limit("conflicts", kTryConflicts);
        const int answer = solver.solve();
        Answer candidate;
        if (answer == 10)
            candidate = readAnswer(solver, m_model);
        if (anyOfSwitch != 0) {
            solver.add(-anyOfSwitch);
            solver.add(0);
        }
        // A try not taken leaves the solver leaning to the current week.
        for (int lit : move.leanTo)
            solver.phase(-lit);
        if (answer != 10)
            return false;
        const PolishState state = measured(candidate);
        if (state.score > currentState.score)
            return false;
        take(std::move(candidate), state);
        return true;
    };
    // The solver's word that a week keeps every rule: its lessons and the day rules kept,
    // assumed.
    auto solverAgrees = [&](const Answer &answer) {
        for (std::size_t n = 0; n < m_model.units.size(); ++n) {
            for (std::size_t i : answer[n])
                solver.assume(m_model.units[n].vars[i]);
        }
        for (int lit : keptRules)
            solver.assume(lit);
        // Every start is assumed: a look, not a search, that must not be cut short by the
        // end of the time.
        solver.disconnect_terminator();
        solver.limit("conflicts", kTryConflicts);
        const bool agrees = solver.solve() == 10;
        solver.connect_terminator(&budget);
        return agrees;
    };

    // Mostly the quick search of moves and exchanges; between its rounds, a few tries of the
    // solver, which move lessons the quick search cannot (pairs into a full week, lessons back
    // where the earlier steps put them), and after which the quick search starts again from
    // the current week.
    PendingWeeks emptied(m_work.timetable());
    m_model.place(Answer(m_model.units.size()), emptied);
    bool quickSearchTrusted = true;
    // A week without a breach that keeps every earlier placement cannot get better.
    auto perfect = [&] {
        return currentState.figures.total() == 0 && currentState.kept == currentState.placed;
    };
    int staleLoops = 0;
    while (!perfect() && staleLoops < kStaleLoops && !budget.terminate()) {
        const long bestBefore = outcome.after.score;
        if (quickSearchTrusted) {
            QualitySearch quick(m_work.school(), emptied, m_model, problem.preferences, m_dayRules,
                                current, currentState.figures, weights);
            const long startScore = quick.score();
            // Cooling from kHot to kCold over the rounds, by the moves made rather than the
            // time, so that a seeded run that ends before its budget can be repeated.
            for (int round = 0; round < kQuickRounds && !budget.terminate(); ++round) {
                const double done = static_cast<double>(round) / (kQuickRounds - 1);
                quick.run(kQuickMoves, random, kHot * std::pow(kCold / kHot, done));
            }
            // Taken even when the time is up or the stop came: the best week so far.
            if (quick.bestScore() < startScore) {
                const PolishState state = measured(quick.best());
                // Its figures leave out what no move can change: the two gains must agree.
                const bool measuredAlike =
                    state.score - currentState.score == quick.bestScore() - startScore;
                if (measuredAlike && solverAgrees(quick.best()))
                    take(quick.best(), state);
                else
                    quickSearchTrusted = false; // its rules or figures went astray: solver only
                outcome.quickSearchRefused = !quickSearchTrusted;
            }
        }
        for (int t = 0; t < kSolverTries && !budget.terminate(); ++t)
            solverTry();
        staleLoops = outcome.after.score < bestBefore ? 0 : staleLoops + 1;
    }
    solver.disconnect_terminator();
    outcome.stopped = budget.stopped;
    return outcome;
}

} // namespace soranowa::completion
