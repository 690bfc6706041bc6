/*
 * Turns one quality breach of the current answer into a BreachMove for the solver's next try: the
 * units to free, the start literals to forbid, to require, or to pick one of, and a preferred
 * start for each unit sent away. Impl groups the units by (class code, subject) once, when it is
 * built. pick draws a breach with chance proportional to its weight in the score. buildBare frees
 * the lessons behind it through AnswerIndex, and build then adds the preferred starts. buildBare
 * sets m_emptiest for the daily-load case and build reads it straight after, so the two must run
 * in that order.
 */
#include "maker/BreachMoves.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "data/TextUtil.h"
#include "maker/MakerRandom.h"
#include "maker/MakerWorkspace.h"
#include "maker/WeekPolish.h"

#include <algorithm>
#include <set>

namespace soranowa::completion {

namespace {

// A teacher's lesson periods on a day of the week as measured.
std::vector<int> lessonPeriods(const TimetableSource &weeks, int staffId, int day)
{
    std::vector<int> periods;
    const Week w = weeks.week(staffId);
    // Each day takes eight slots, so periods past 8 are skipped. Day 2 period 3 maps to slot 11.
    // Slots beyond the week's slot vector count as no lesson, and the periods come out in
    // ascending order.
    for (int p = 1; p <= weeks.periodCount(day) && p <= 8; ++p) {
        const int s = (day - 1) * 8 + p;
        if (s < static_cast<int>(w.slot.size()) && isLessonCode(CleanStr(w.slot[s].code)))
            periods.push_back(p);
    }
    return periods;
}

int slotOf(int day, int period)
{
    // Slot 0 is never used: day 1 period 1 is slot 1, and day 6 period 8 is slot 48.
    return (day - 1) * 8 + period;
}

} // namespace

// Holds references only, so the school, model, index, weights and random source must outlive the
// picker.
struct BreachPicker::Impl
{
    Impl(const MakerWorkspace &work, const Model &model, const AnswerIndex &index,
         const QualityWeights &weights, MakerRandom &random)
        : m_school(work.school()), m_model(model), m_index(index), m_weights(weights),
          m_random(random)
    {
        // (class code, subject) of every unit, as the figures name a subject.
        for (std::size_t n = 0; n < model.units.size(); ++n) {
            const Unit &u = model.units[n];
            // Group units are keyed by the group's name and single units by the assigned subject,
            // so the keys match how the spread figures name a subject; several units may share one
            // key.
            const QString subject =
                u.group ? CleanStr(m_school.group(u.t).groupName)
                        : CleanStr(m_school.master(u.record).assign[u.entry].subject);
            m_bySubject[{u.code, subject}].push_back(n);
        }
    }

    // Empty `around` when no breach could be tried.
    BreachMove pick(const PolishState &state, const TimetableSource &weeks, const Answer &chosen)
    {
        const QualityFigures &f = state.figures;
        struct Candidate
        {
            int kind;
            int index;
            int weight;
        };
        std::vector<Candidate> candidates;
        for (int i = 0; i < f.lecturers.size(); ++i) {
            const LecturerQuality &l = f.lecturers[i];
            if (l.idle > 0)
                candidates.push_back(
                    {QualityFigures::LecturerIdle, i, m_weights.lecturerIdle * l.idle});
            if (l.extraDays() > 0)
                candidates.push_back(
                    {QualityFigures::LecturerDays, i, m_weights.lecturerDays * l.extraDays()});
        }
        for (int i = 0; i < f.runs.size(); ++i)
            candidates.push_back({QualityFigures::LongRuns, i, m_weights.longRuns});
        for (int i = 0; i < f.spreads.size(); ++i)
            candidates.push_back({QualityFigures::SubjectSpread, i, m_weights.subjectSpread});
        for (int i = 0; i < f.loads.size(); ++i) {
            if (f.loads[i].excess() > 0)
                candidates.push_back(
                    {QualityFigures::DailyLoad, i, m_weights.dailyLoad * f.loads[i].excess()});
        }
        // Placed lessons that no longer sit where the earlier steps put them make one stability
        // candidate, weighted by how many there are.
        const int missing = state.placed - state.kept;
        if (m_weights.kept > 0 && missing > 0)
            candidates.push_back({kStability, 0, m_weights.kept * missing});
        long total = 0;
        for (const Candidate &c : candidates)
            total += c.weight;
        // With no breach, or only zero weights, nothing is tried and `around` stays empty.
        if (total <= 0)
            return {};
        // Roulette draw. With weights 3 and 5 the total is 8, and rnd() = 0.5 gives at = 4. The
        // first candidate is passed (4 ≥ 3, so at becomes 1) and the second is built.
        long at = static_cast<long>(m_random.rnd() * static_cast<double>(total));
        for (const Candidate &c : candidates) {
            if (at < c.weight)
                return build(c.kind, c.index, f, weeks, chosen);
            at -= c.weight;
        }
        // Reached only when `at` comes out at or past the total.
        return {};
    }

    // Kind value of the stability candidate, handled by its own case in buildBare.
    static constexpr int kStability = 100;

    int staffOf(int record) const { return m_school.Id(record); }

    std::size_t draw(std::size_t n)
    {
        // Gives an index in [0, n); min keeps rnd() * n from landing on n after rounding. Callers
        // pass only non-empty lists.
        return std::min(n - 1, static_cast<std::size_t>(m_random.rnd() * n));
    }

    // Frees the teacher's lesson in period s of the answer, when the stage placed it there.
    bool freePeriod(BreachMove &move, const Answer &chosen, int staffId, int s)
    {
        const auto held = m_index.at(chosen, staffId, s);
        // A period not held by any chosen start of the teacher cannot be freed, so the move gains
        // nothing.
        if (held.empty())
            return false;
        for (const auto &[n, i] : held)
            move.around.push_back(n);
        // Every start of any of the teacher's units that would cover s is forbidden, not only the
        // current one, so no other lesson of the teacher can slide into the freed period.
        const std::vector<int> lits = m_index.covering(staffId, s);
        move.forbidden.insert(move.forbidden.end(), lits.begin(), lits.end());
        return true;
    }

    // Chooses where each lesson sent away tries first: next to another lesson of the teacher
    // (`beside`), on `day`, or anywhere it may go.
    void suggest(BreachMove &move, const TimetableSource &weeks, const Answer &chosen, int staffId,
                 bool beside, int day)
    {
        const std::set<int> forbidden(move.forbidden.begin(), move.forbidden.end());
        std::set<std::size_t> done;
        for (std::size_t n : move.around) {
            // The same unit can be listed twice in `around`, for example when it covers two freed
            // periods; it gets one suggestion.
            if (!done.insert(n).second)
                continue;
            const Unit &u = m_model.units[n];
            bool sent = false;
            for (std::size_t i : chosen[n])
                sent = sent || forbidden.count(u.vars[i]);
            // Units kept in place, such as those of a stability move, which only adds wanted
            // literals, get no suggestion.
            if (!sent)
                continue;
            std::vector<int> good, any;
            for (std::size_t i = 0; i < u.starts.size(); ++i) {
                // Starts the unit already holds are skipped along with forbidden ones, so a unit
                // with several chosen starts is not pointed back onto one of its own.
                const bool taken =
                    std::find(chosen[n].begin(), chosen[n].end(), i) != chosen[n].end();
                if (forbidden.count(u.vars[i]) || taken)
                    continue;
                any.push_back(u.vars[i]);
                const int s = u.starts[i];
                const int d = dayOfSlot(s);
                bool fits = day != 0 && d == day;
                if (beside && staffId > 0) {
                    const std::vector<int> periods = lessonPeriods(weeks, staffId, d);
                    const int first = periodOfSlot(s);
                    const int last = first + u.length - 1;
                    for (int p : periods)
                        fits = fits || p == first - 1 || p == last + 1;
                }
                if (fits)
                    good.push_back(u.vars[i]);
            }
            // Falls back to any allowed start. A unit with none gets no suggestion, so `leanTo`
            // can be shorter than the list of units sent away.
            const std::vector<int> &from = good.empty() ? any : good;
            if (!from.empty())
                move.leanTo.push_back(from[draw(from.size())]);
        }
    }

    BreachMove build(int kind, int index, const QualityFigures &f, const TimetableSource &weeks,
                     const Answer &chosen)
    {
        BreachMove move = buildBare(kind, index, f, weeks, chosen);
        int staffId = 0;
        bool beside = false;
        int day = 0;
        switch (kind) {
        case QualityFigures::LecturerIdle:
        case QualityFigures::LecturerDays:
            // Lecturer moves look for starts beside the lecturer's other lessons. The daily-load
            // move aims at the day buildBare chose, and the other kinds accept any allowed start.
            staffId = staffOf(f.lecturers[index].record);
            beside = true;
            break;
        case QualityFigures::DailyLoad:
            day = m_emptiest;
            break;
        default:
            break;
        }
        suggest(move, weeks, chosen, staffId, beside, day);
        return move;
    }

    BreachMove buildBare(int kind, int index, const QualityFigures &f, const TimetableSource &weeks,
                         const Answer &chosen)
    {
        BreachMove move;
        // Reset so that a day chosen for an earlier daily-load move cannot leak into this one.
        m_emptiest = 0;
        switch (kind) {
        case QualityFigures::LecturerIdle: {
            // One of the lessons at the ends of a day with a gap goes elsewhere.
            const int id = staffOf(f.lecturers[index].record);
            std::vector<std::pair<int, int>> ends; // (day, period)
            for (int d = 1; d <= weeks.dayCount(); ++d) {
                const std::vector<int> p = lessonPeriods(weeks, id, d);
                // A day has a gap when its span is longer than its lesson count. Periods 1, 2 and
                // 5 span 5 but hold 3 lessons, so (d, 1) and (d, 5) become candidate ends.
                if (!p.empty() && p.back() - p.front() + 1 > static_cast<int>(p.size())) {
                    ends.emplace_back(d, p.front());
                    ends.emplace_back(d, p.back());
                }
            }
            if (!ends.empty()) {
                const auto [d, p] = ends[draw(ends.size())];
                freePeriod(move, chosen, id, slotOf(d, p));
            }
            break;
        }
        case QualityFigures::LecturerDays: {
            // The day with the fewest lessons loses them all.
            const int id = staffOf(f.lecturers[index].record);
            int best = 0;
            // Start value larger than any day's lesson count, since a day holds at most eight
            // periods.
            std::size_t fewest = 99;
            for (int d = 1; d <= weeks.dayCount(); ++d) {
                const std::vector<int> p = lessonPeriods(weeks, id, d);
                if (p.empty() || p.size() > fewest)
                    continue;
                bool allMovable = true;
                for (int q : p)
                    allMovable = allMovable && !m_index.at(chosen, id, slotOf(d, q)).empty();
                // A day qualifies only if every one of its lessons is held by a chosen start.
                // Equal counts are settled by a coin flip, so between two qualifying days of two
                // lessons each, either one may end up chosen.
                if (allMovable && (p.size() < fewest || m_random.rnd() < 0.5)) {
                    fewest = p.size();
                    best = d;
                }
            }
            if (best > 0) {
                for (int q : lessonPeriods(weeks, id, best))
                    freePeriod(move, chosen, id, slotOf(best, q));
            }
            break;
        }
        case QualityFigures::LongRuns: {
            const RunBreach &r = f.runs[index];
            const int id = staffOf(r.record);
            std::vector<int> movable;
            // Only the periods of the run that a chosen start holds can be freed; fixed ones are
            // left alone.
            for (int p = r.firstPeriod; p < r.firstPeriod + r.length; ++p) {
                if (!m_index.at(chosen, id, slotOf(r.day, p)).empty())
                    movable.push_back(p);
            }
            if (!movable.empty())
                freePeriod(move, chosen, id, slotOf(r.day, movable[draw(movable.size())]));
            break;
        }
        case QualityFigures::SubjectSpread: {
            // One lesson of the subject leaves one of the two days.
            const SpreadBreach &b = f.spreads[index];
            const auto it = m_bySubject.find({b.classCode, b.subject});
            if (it == m_bySubject.end())
                break;
            // Every chosen start of the subject's units that falls on either of the two days is a
            // candidate.
            std::vector<std::pair<std::size_t, int>> onDays; // (unit, day)
            for (std::size_t n : it->second) {
                for (std::size_t i : chosen[n]) {
                    const int d = dayOfSlot(m_model.units[n].starts[i]);
                    if (d == b.firstDay || d == b.secondDay)
                        onDays.emplace_back(n, d);
                }
            }
            if (onDays.empty())
                break;
            const auto [n, d] = onDays[draw(onDays.size())];
            move.around.push_back(n);
            // The drawn unit is forbidden every start on that day, so all of its lessons there
            // must leave, not just one.
            const std::vector<int> lits = m_index.onDay(n, d);
            move.forbidden.insert(move.forbidden.end(), lits.begin(), lits.end());
            break;
        }
        case QualityFigures::DailyLoad: {
            // A lesson of the teacher's fullest day goes elsewhere.
            const int id = staffOf(f.loads[index].record);
            std::size_t most = 0;
            int day = 0;
            for (int d = 1; d <= weeks.dayCount(); ++d) {
                const std::size_t n = lessonPeriods(weeks, id, d).size();
                // Equal counts go to a coin flip. For a teacher with no lessons, day may end as 0
                // or as an empty day; either way nothing is movable and the move stays empty.
                if (n > most || (n == most && m_random.rnd() < 0.5)) {
                    most = n;
                    day = d;
                }
            }
            if (day == 0)
                break;
            std::vector<int> movable;
            for (int p : lessonPeriods(weeks, id, day)) {
                if (!m_index.at(chosen, id, slotOf(day, p)).empty())
                    movable.push_back(p);
            }
            if (!movable.empty()) {
                const int s = slotOf(day, movable[draw(movable.size())]);
                // Every unit covering the drawn period is barred from the whole day, so the load
                // on that day actually drops.
                for (const auto &[n, i] : m_index.at(chosen, id, s)) {
                    move.around.push_back(n);
                    const std::vector<int> lits = m_index.onDay(n, day);
                    move.forbidden.insert(move.forbidden.end(), lits.begin(), lits.end());
                }
                // ... to the emptiest day it works.
                std::size_t fewest = 99;
                int emptiest = 0;
                for (int d = 1; d <= weeks.dayCount(); ++d) {
                    const std::size_t n = lessonPeriods(weeks, id, d).size();
                    // Only other days that have periods count, and on equal counts the earliest
                    // such day is kept.
                    if (d != day && weeks.periodCount(d) > 0 && n < fewest) {
                        fewest = n;
                        emptiest = d;
                    }
                }
                m_emptiest = emptiest;
                const auto it = m_index.byTeacher.find(id);
                // One of the teacher's units must start on the emptiest day, which gives the freed
                // lesson somewhere to land.
                if (emptiest > 0 && it != m_index.byTeacher.end()) {
                    for (std::size_t n : it->second) {
                        const std::vector<int> lits = m_index.onDay(n, emptiest);
                        move.anyOf.insert(move.anyOf.end(), lits.begin(), lits.end());
                    }
                }
            }
            break;
        }
        case kStability: {
            // A teacher's lessons go back to where the earlier steps put them, or one lesson's
            // do.
            std::vector<std::size_t> away;
            for (std::size_t n = 0; n < m_model.units.size(); ++n) {
                const Unit &u = m_model.units[n];
                std::size_t at = 0;
                for (std::size_t i : chosen[n])
                    at += u.hints.count(u.starts[i]);
                // A unit counts as away when fewer of its chosen starts match hints than it could
                // match. With hints {3, 10} and chosen starts 3 and 12, one matches against a
                // possible two, so the unit is away.
                if (at < std::min<std::size_t>(u.hints.size(), chosen[n].size()))
                    away.push_back(n);
            }
            if (away.empty())
                break;
            const std::size_t pickedUnit = away[draw(away.size())];
            std::vector<std::size_t> units{pickedUnit};
            // Half the time the move widens to every unit of the picked unit's first teacher.
            if (m_random.rnd() < 0.5) {
                const auto it = m_index.byTeacher.find(m_model.units[pickedUnit].teachers.front());
                if (it != m_index.byTeacher.end())
                    units = it->second;
            }
            for (std::size_t n : units) {
                const Unit &u = m_model.units[n];
                move.around.push_back(n);
                for (std::size_t i = 0; i < u.starts.size(); ++i) {
                    // Every hinted start becomes required. Nothing is forbidden, so suggest adds
                    // no preferred starts for this move.
                    if (u.hints.count(u.starts[i]))
                        move.wanted.push_back(u.vars[i]);
                }
            }
            break;
        }
        default:
            break;
        }
        return move;
    }

    const SchoolRecords &m_school;
    const Model &m_model;
    const AnswerIndex &m_index;
    const QualityWeights &m_weights;
    MakerRandom &m_random;
    // Built once in the constructor; the spread case looks breaches up in it.
    std::map<std::pair<QString, QString>, std::vector<std::size_t>> m_bySubject;
    int m_emptiest = 0; // the day a daily-load move sends its lesson to
};

BreachPicker::BreachPicker(const MakerWorkspace &work, const Model &model, const AnswerIndex &index,
                           const QualityWeights &weights, MakerRandom &random)
    : m_impl(std::make_unique<Impl>(work, model, index, weights, random))
{
}

BreachPicker::~BreachPicker() = default;

BreachMove BreachPicker::pick(const PolishState &state, const TimetableSource &weeks,
                              const Answer &chosen)
{
    // Forwards to Impl, which keeps the per-move day between buildBare and build.
    return m_impl->pick(state, weeks, chosen);
}

} // namespace soranowa::completion
