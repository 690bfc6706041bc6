#pragma once

#include "board/TimetableQuality.h"
#include "maker/CompletionModel.h"
#include "maker/CompletionProblem.h"

#include <QElapsedTimer>

#include <functional>

namespace soranowa {
class MakerWorkspace;
}

namespace soranowa::completion {

// Where an optimisation stands: the figures of its best week and the earlier placements that
// week keeps.
struct PolishState
{
    QualityFigures figures;
    int kept = 0;   // lessons in the period they held before the stage
    int placed = 0; // lessons the stage placed
    long score = 0; // the weighed sum the optimisation lowers
};

struct PolishOutcome
{
    PolishState before;
    PolishState after;
    int tries = 0;        // weeks asked of the solver
    int improved = 0;     // of those, better than the best before them
    bool stopped = false; // the stop flag ended it; `after` is the best week so far
    // The solver refused a week of the quick search, or measuring it disagreed with the
    // quick search's own figures: only the solver's tries went on.
    bool quickSearchRefused = false;
};

// Improves a valid week for a time budget: lecturers' idle periods and extra days, teachers'
// long runs and uneven days, subjects on neighbouring days, and the earlier placements kept,
// weighed as the settings say (QualityWeights). Each try picks a breach of the current week,
// forbids the lessons that make it, frees the lessons of the teachers and classes around it
// and asks the solver for a week that keeps every other lesson where it is. The solver holds
// every hard rule and the day rules the week was found under, and a day rule the week keeps
// stays kept, so every week it returns is as valid as the first; one no worse than the
// current week is taken, so that the search can cross plateaus, and the best is kept.
class WeekPolish
{
public:
    using Progress =
        std::function<void(const PolishState &before, const PolishState &best, qint64 elapsedMs)>;

    WeekPolish(MakerWorkspace &work, Model &model, DayRules dayRules)
        : m_work(work), m_model(model), m_dayRules(dayRules)
    {
    }

    // Changes `chosen` into the best week found within `budgetMs` (measured on `clock`, from
    // now), or until the stop flag. `progress` hears each new best week, with the first.
    PolishOutcome run(Answer &chosen, const QElapsedTimer &clock, qint64 budgetMs,
                      const QualityLimits &limits, const QualityWeights &weights,
                      const Progress &progress = {});

    // The figures of a week as the stage would write it.
    PolishState measure(const Answer &chosen, const QualityLimits &limits,
                        const QualityWeights &weights) const;

private:
    MakerWorkspace &m_work;
    Model &m_model;
    DayRules m_dayRules;
};

} // namespace soranowa::completion
