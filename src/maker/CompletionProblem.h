#pragma once

#include "maker/CardinalityEncoder.h"
#include "maker/CompletionBudget.h"
#include "maker/CompletionModel.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <set>
#include <vector>

namespace soranowa::completion {

// What becomes of the teachers' day rules for their own lessons (one class once a day, five
// lessons a day, the spacing of two-lesson subjects) in a Problem.
enum class DayRules
{
    Kept,
    // The spacing of a two-lesson subject holds where its Preference literal is assumed.
    SpacingLoose,
    // Only the rules of the teacher, the class and the room hold, not those of the days.
    Left,
};

// A day rule the week keeps where it can, once it has an answer: it holds where `lit` is
// assumed.
struct Preference
{
    enum class Kind
    {
        // A two-lesson subject's spacing (units: the subject).
        Spacing,
        // A teacher with more lessons with one class than the days they can meet has one on
        // each of those days and no more than an even share on any (units: the teacher's
        // lessons with the class): as few days with two as the count allows.
        FewestDoubledDays,
    };
    Kind kind = Kind::Spacing;
    int lit = 0;
    std::vector<std::size_t> units;
    std::set<int> days;
    int mostPerDay = 0;
};

// The rules of the model given to a solver. With guards, every resource, group and fixed
// placement gets a guard literal so that a failed solve names the ones it needed; the day
// rules are then left out. `openPerDay` adds, for each teacher and day, that the teacher has
// no more lessons than open periods (see build()).
class Problem
{
public:
    // `abort` may end the building early: see complete().
    Problem(Model &model, CaDiCaL::Solver &solver, bool guarded, DayRules dayRules,
            bool openPerDay = true, CaDiCaL::Terminator *abort = nullptr)
        : m_model(model), m_enc(solver), m_guarded(guarded),
          m_dayRules(guarded ? DayRules::Left : dayRules), m_openPerDay(openPerDay)
    {
        build();
        m_complete = m_enc.flush(abort);
    }

    // False when the building was ended early: the solver must not be asked.
    bool complete() const { return m_complete; }

    struct Guard
    {
        int lit = 0;
        QString text;
    };
    std::vector<Guard> guards;
    // Rules that hold only where their literal is assumed: see Preference.
    std::vector<Preference> preferences;

private:
    // The text is only made for a guarded problem: an unguarded one may be built on a second
    // thread, away from the school's names.
    template <typename Text> int guard(Text &&text)
    {
        if (!m_guarded)
            return 0;
        const int lit = m_enc.newVar();
        guards.push_back({lit, text()});
        return lit;
    }
    void build();
    void unitRules(Unit &u);
    void fewestDoubledDays();

    Model &m_model;
    Encoder m_enc;
    bool m_guarded;
    DayRules m_dayRules;
    bool m_openPerDay;
    bool m_complete = false;
};

// A week that has no answer even with only the rules of teachers, classes and rooms: the
// requirements that cannot hold together, as few as the budget allows to find, one text each.
QStringList conflictingRequirements(Model &model, Budget &budget);

} // namespace soranowa::completion
