#include "maker/WeekPolish.h"

#include "board/SchoolRecords.h"
#include "data/TextUtil.h"
#include "maker/CompletionBudget.h"
#include "maker/MakerWorkspace.h"
#include "maker/PendingWeeks.h"
#include "maker/QualitySearch.h"
#include "maker/WeekSearch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>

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

// A try: the lessons around a breach that may move, and what must become of them.
struct Move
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
    AnswerIndex(const Model &model) : m_model(model)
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

// A teacher's lesson periods on a day of the week as measured.
std::vector<int> lessonPeriods(const TimetableSource &weeks, int staffId, int day)
{
    std::vector<int> periods;
    const Week w = weeks.week(staffId);
    for (int p = 1; p <= weeks.periodCount(day) && p <= 8; ++p) {
        const int s = (day - 1) * 8 + p;
        if (s < static_cast<int>(w.slot.size()) && isLessonCode(CleanStr(w.slot[s].code)))
            periods.push_back(p);
    }
    return periods;
}

int slotOf(int day, int period)
{
    return (day - 1) * 8 + period;
}

// Picks the next try at random among the breaches of the current week, each as likely as its
// weight in the score.
class MovePicker
{
public:
    MovePicker(const MakerWorkspace &work, const Model &model, const AnswerIndex &index,
               const QualityWeights &weights, MakerRandom &random)
        : m_school(work.school()), m_model(model), m_index(index), m_weights(weights),
          m_random(random)
    {
        // (class code, subject) of every unit, as the figures name a subject.
        for (std::size_t n = 0; n < model.units.size(); ++n) {
            const Unit &u = model.units[n];
            const QString subject =
                u.group ? CleanStr(m_school.group(u.t).groupName)
                        : CleanStr(m_school.master(u.record).assign[u.entry].subject);
            m_bySubject[{u.code, subject}].push_back(n);
        }
    }

    // Empty `around` when no breach could be tried.
    Move pick(const PolishState &state, const TimetableSource &weeks, const Answer &chosen)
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
        const int missing = state.placed - state.kept;
        if (m_weights.kept > 0 && missing > 0)
            candidates.push_back({kStability, 0, m_weights.kept * missing});
        long total = 0;
        for (const Candidate &c : candidates)
            total += c.weight;
        if (total <= 0)
            return {};
        long at = static_cast<long>(m_random.rnd() * static_cast<double>(total));
        for (const Candidate &c : candidates) {
            if (at < c.weight)
                return build(c.kind, c.index, f, weeks, chosen);
            at -= c.weight;
        }
        return {};
    }

private:
    static constexpr int kStability = 100;

    int staffOf(int record) const { return m_school.Id(record); }

    std::size_t draw(std::size_t n)
    {
        return std::min(n - 1, static_cast<std::size_t>(m_random.rnd() * n));
    }

    // Frees the teacher's lesson in period s of the answer, when the stage placed it there.
    bool freePeriod(Move &move, const Answer &chosen, int staffId, int s)
    {
        const auto held = m_index.at(chosen, staffId, s);
        if (held.empty())
            return false;
        for (const auto &[n, i] : held)
            move.around.push_back(n);
        const std::vector<int> lits = m_index.covering(staffId, s);
        move.forbidden.insert(move.forbidden.end(), lits.begin(), lits.end());
        return true;
    }

    // Chooses where each lesson sent away tries first: next to another lesson of the teacher
    // (`beside`), on `day`, or anywhere it may go.
    void suggest(Move &move, const TimetableSource &weeks, const Answer &chosen, int staffId,
                 bool beside, int day)
    {
        const std::set<int> forbidden(move.forbidden.begin(), move.forbidden.end());
        std::set<std::size_t> done;
        for (std::size_t n : move.around) {
            if (!done.insert(n).second)
                continue;
            const Unit &u = m_model.units[n];
            bool sent = false;
            for (std::size_t i : chosen[n])
                sent = sent || forbidden.count(u.vars[i]);
            if (!sent)
                continue;
            std::vector<int> good, any;
            for (std::size_t i = 0; i < u.starts.size(); ++i) {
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
            const std::vector<int> &from = good.empty() ? any : good;
            if (!from.empty())
                move.leanTo.push_back(from[draw(from.size())]);
        }
    }

    Move build(int kind, int index, const QualityFigures &f, const TimetableSource &weeks,
               const Answer &chosen)
    {
        Move move = buildBare(kind, index, f, weeks, chosen);
        int staffId = 0;
        bool beside = false;
        int day = 0;
        switch (kind) {
        case QualityFigures::LecturerIdle:
        case QualityFigures::LecturerDays:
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

    Move buildBare(int kind, int index, const QualityFigures &f, const TimetableSource &weeks,
                   const Answer &chosen)
    {
        Move move;
        m_emptiest = 0;
        switch (kind) {
        case QualityFigures::LecturerIdle: {
            // One of the lessons at the ends of a day with a gap goes elsewhere.
            const int id = staffOf(f.lecturers[index].record);
            std::vector<std::pair<int, int>> ends; // (day, period)
            for (int d = 1; d <= weeks.dayCount(); ++d) {
                const std::vector<int> p = lessonPeriods(weeks, id, d);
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
            std::size_t fewest = 99;
            for (int d = 1; d <= weeks.dayCount(); ++d) {
                const std::vector<int> p = lessonPeriods(weeks, id, d);
                if (p.empty() || p.size() > fewest)
                    continue;
                bool allMovable = true;
                for (int q : p)
                    allMovable = allMovable && !m_index.at(chosen, id, slotOf(d, q)).empty();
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
                    if (d != day && weeks.periodCount(d) > 0 && n < fewest) {
                        fewest = n;
                        emptiest = d;
                    }
                }
                m_emptiest = emptiest;
                const auto it = m_index.byTeacher.find(id);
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
                if (at < std::min<std::size_t>(u.hints.size(), chosen[n].size()))
                    away.push_back(n);
            }
            if (away.empty())
                break;
            const std::size_t pickedUnit = away[draw(away.size())];
            std::vector<std::size_t> units{pickedUnit};
            if (m_random.rnd() < 0.5) {
                const auto it = m_index.byTeacher.find(m_model.units[pickedUnit].teachers.front());
                if (it != m_index.byTeacher.end())
                    units = it->second;
            }
            for (std::size_t n : units) {
                const Unit &u = m_model.units[n];
                move.around.push_back(n);
                for (std::size_t i = 0; i < u.starts.size(); ++i) {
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
    std::map<std::pair<QString, QString>, std::vector<std::size_t>> m_bySubject;
    int m_emptiest = 0; // the day a daily-load move sends its lesson to
};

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
    MovePicker picker(m_work, m_model, index, weights, random);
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
    auto measured = [&](const Answer &answer) {
        PendingWeeks answerWeeks(m_work.timetable());
        const Model::Placed placed = m_model.place(answer, answerWeeks);
        PolishState state;
        state.figures = measureQuality(m_work.school(), answerWeeks, limits);
        state.kept = placed.kept;
        state.placed = placed.lessons;
        state.score = weights.score(state.figures, state.kept);
        return state;
    };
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
        const Move move = picker.pick(currentState, weeks, current);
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
