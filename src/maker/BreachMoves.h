#pragma once

#include "board/TimetableQuality.h"
#include "maker/CompletionModel.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace soranowa {
class MakerRandom;
class MakerWorkspace;
class TimetableSource;
} // namespace soranowa

namespace soranowa::completion {

struct PolishState;

// A try: the lessons around a breach that may move, and what must become of them.
struct BreachMove
{
    std::vector<std::size_t> around; // units whose teachers' and classes' lessons are freed
    std::vector<int> forbidden;      // start literals that must not hold
    std::vector<int> wanted;         // start literals that must hold
    std::vector<int> anyOf;          // start literals of which one must hold
    // A start for each lesson sent away, tried first: without it the solver, leaning to the
    // current week, would send a lesson to the same place on every try.
    std::vector<int> leanTo;
};

// The lessons of the answer by teacher and by class, and what a period of a teacher holds.
class AnswerIndex
{
public:
    explicit AnswerIndex(const Model &model) : m_model(model)
    {
        for (std::size_t n = 0; n < model.units.size(); ++n) {
            for (int id : model.units[n].teachers)
                byTeacher[id].push_back(n);
            for (int c : model.units[n].classes)
                byClass[c].push_back(n);
        }
    }

    // The units of the teacher whose chosen start covers period s, with the index of that start.
    std::vector<std::pair<std::size_t, std::size_t>> at(const Answer &chosen, int staffId,
                                                        int s) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> found;
        const auto it = byTeacher.find(staffId);
        if (it == byTeacher.end())
            return found;
        for (std::size_t n : it->second) {
            const Unit &u = m_model.units[n];
            for (std::size_t i : chosen[n]) {
                if (u.starts[i] <= s && s < u.starts[i] + u.length)
                    found.emplace_back(n, i);
            }
        }
        return found;
    }

    // Literals of the teacher's lessons that would cover period s.
    std::vector<int> covering(int staffId, int s) const
    {
        std::vector<int> lits;
        const auto it = byTeacher.find(staffId);
        if (it == byTeacher.end())
            return lits;
        for (std::size_t n : it->second) {
            const Unit &u = m_model.units[n];
            for (std::size_t i = 0; i < u.starts.size(); ++i) {
                if (u.starts[i] <= s && s < u.starts[i] + u.length)
                    lits.push_back(u.vars[i]);
            }
        }
        return lits;
    }

    // Literals of the unit's starts on day d.
    std::vector<int> onDay(std::size_t n, int d) const
    {
        std::vector<int> lits;
        const Unit &u = m_model.units[n];
        for (std::size_t i = 0; i < u.starts.size(); ++i) {
            if (dayOfSlot(u.starts[i]) == d)
                lits.push_back(u.vars[i]);
        }
        return lits;
    }

    std::map<int, std::vector<std::size_t>> byTeacher, byClass;

private:
    const Model &m_model;
};

// Picks the solver's next try at random among the breaches of the current week, each as
// likely as its weight in the score: the lessons that make the breach are sent elsewhere (a
// lecturer's lesson at the end of a day with a gap, the lessons of a lecturer's emptiest day,
// a lesson of a run too long, one of a subject's two neighbouring days, one of a teacher's
// fullest day to the emptiest) or back where the earlier steps put them.
class BreachPicker
{
public:
    BreachPicker(const MakerWorkspace &work, const Model &model, const AnswerIndex &index,
                 const QualityWeights &weights, MakerRandom &random);
    ~BreachPicker();

    // Empty `around` when no breach could be tried.
    BreachMove pick(const PolishState &state, const TimetableSource &weeks, const Answer &chosen);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace soranowa::completion
