#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <cadical.hpp>

#include <atomic>

namespace soranowa {
class MakerWorkspace;
}

namespace soranowa::completion {

// Conflicts a search of the week with every day rule may take before the rules become
// preferences: while it keeps earlier placements, and once it has let them go. On a school
// with time to spare the placements stay within a few hundred conflicts (as many stay at 500
// as at 2 500); on one whose teachers have little time to spare a week that keeps every rule
// takes 10 000 to 30 000 conflicts (one to three seconds), and the placements are no help.
constexpr int kStrictKeepingConflicts = 500;
constexpr int kStrictConflicts = 100000;
// The same for the search that starts without the earlier placements: when it gives up, its
// thread goes on with the search that loosens the spacing.
constexpr int kFreshConflicts = 30000;
// Conflicts a try may take while it keeps earlier placements.
constexpr int kKeepingConflicts = 20000;
// Conflicts a move of one two-lesson subject to where its spacing holds may take, and how
// often the subjects still breaking it are tried.
constexpr int kRepairConflicts = 1000;
constexpr int kRepairRounds = 3;
// Random seed of the second of two searches that race.
constexpr int kSecondSeed = 7;
// How long the search that keeps every day rule and the earlier placements runs alone before
// the one that starts afresh starts beside it, or before a week of that one is taken.
constexpr qint64 kStrictAloneMs = 300;

// Stops the solver at the stop flag, the end of the time budget or, for one of two searches
// side by side, when the other has won; the search on the maker's own thread shows the time.
class Budget : public CaDiCaL::Terminator
{
public:
    Budget(MakerWorkspace &work, const QElapsedTimer &clock, qint64 limitMs, bool showsTime,
           const std::atomic<bool> &otherWon)
        : m_work(work), m_clock(clock), m_limitMs(limitMs), m_showsTime(showsTime),
          m_otherWon(otherWon)
    {
    }
    bool terminate() override;
    bool halted() const { return stopped || outOfTime || cancelled; }
    bool stopped = false;
    bool outOfTime = false;
    bool cancelled = false;

private:
    MakerWorkspace &m_work;
    const QElapsedTimer &m_clock;
    qint64 m_limitMs;
    bool m_showsTime;
    const std::atomic<bool> &m_otherWon;
    qint64 m_shown = 0;
};

} // namespace soranowa::completion
