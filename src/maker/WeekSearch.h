#pragma once

#include "maker/CompletionBudget.h"
#include "maker/CompletionProblem.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace soranowa {
class MakerWorkspace;
}

namespace soranowa::completion {

// How a search starts from the earlier placements.
enum class Start
{
    Keeping,   // keeps as many as the week allows
    Preferred, // only as first choices, with its own random seed
    Fresh,     // not at all, with its own random seed
    Over,      // not at all, after a search that kept them gave up: otherwise as Keeping
};

// The answer the solver holds.
Answer readAnswer(CaDiCaL::Solver &solver, const Model &model);
// True when two of the chosen starts of a two-lesson unit break its spacing.
bool breaksSpacing(const Unit &u, const std::vector<std::size_t> &chosen);
// True when the answer keeps the day rule.
bool keepsPreference(const Preference &rule, const Model &model, const Answer &chosen);

// One search of the week under the given day rules, from the earlier placements.
struct WeekSearch
{
    int answer = 0; // as solveKeeping
    Answer chosen;  // with an answer
    int spacingBroken = 0;
    DayRules dayRules = DayRules::Kept; // the rules it was found under
};

// A search that races another starts differently (its own random seed, the earlier placements
// only as first choices or not at all) so that the two do not run alike; the one that starts
// afresh also leaves out the teachers' counts of open periods a day, which slow the search on
// some schools as much as they speed it on most.
// `ended` hears the outcome before the solver is freed: a search racing this one stops at
// once instead of tens of milliseconds later.
// `startingOver` hears when a keeping try has given up and the search starts over.
WeekSearch searchWeek(
    Model &model, DayRules dayRules, Budget &budget, MakerWorkspace *shown,
    const std::function<void(const WeekSearch &)> &ended, Start start = Start::Keeping,
    const std::function<void()> &startingOver = [] {});

} // namespace soranowa::completion
