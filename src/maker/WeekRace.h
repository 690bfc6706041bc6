#pragma once

#include "maker/CompletionBudget.h"
#include "maker/WeekSearch.h"

#include <QElapsedTimer>

#include <atomic>

namespace soranowa {
class MakerWorkspace;
}

namespace soranowa::completion {

// The teachers' day rules are loosened where the week has no room for them. A search on a
// second thread keeps every rule, starting from the earlier placements: on a school with
// room to spare it finds its week at once. Once it has run alone a while, the maker's
// thread starts one beside it that keeps every rule too but starts afresh: on a school
// whose teachers have little time to spare, the earlier placements lead a search astray.
// (Where the earlier steps placed too little to keep, it starts at once; see below.)
// Both are bounded, since a proof that no such week exists can take minutes; when one
// gives up, its thread starts a search that lets the spacing of two-lesson subjects go
// and moves it back afterwards as far as it goes. The week of whichever ends first is
// taken; the second thread stops when the maker's thread has ended its searches. When no
// search has a week, only the rules of teachers, classes and rooms are kept.
class WeekRace
{
public:
    WeekRace(MakerWorkspace &work, const QElapsedTimer &clock, qint64 limitMs)
        : m_work(work), m_clock(clock), m_budget(work, clock, limitMs, true, m_helperWon),
          m_helperBudget(work, clock, limitMs, false, m_ownDone)
    {
    }

    // The week found, or none (budget() says whether it was stopped or ran out of time). The
    // answer reads on `model`.
    const WeekSearch *run(Model &model);
    // The week keeps only the rules of teachers, classes and rooms.
    bool relaxed(const WeekSearch *found) const { return found == &m_left; }
    // The search on the maker's own thread.
    Budget &budget() { return m_budget; }

private:
    MakerWorkspace &m_work;
    const QElapsedTimer &m_clock;
    std::atomic<bool> m_helperWon{false}; // the second thread has a week: the first stops
    std::atomic<bool> m_ownDone{false};   // the maker's thread has ended its searches
    Budget m_budget;
    Budget m_helperBudget;
    WeekSearch m_own;
    WeekSearch m_helper;
    WeekSearch m_left;
};

} // namespace soranowa::completion
