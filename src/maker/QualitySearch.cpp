/*
 * Reworks a finished answer to lower a penalty score by simulated annealing: each move shifts one
 * lesson unit to another allowed start, and its classes' lessons sitting there move to the period
 * it leaves. The constructor gives the model's teachers, classes and rooms dense indexes, reads
 * each teacher's remaining lessons and closed periods from the emptied timetable, and sets up the
 * day rules and preferences that bind each unit. It then adds the start answer into per-period
 * counters. change() keeps those counters, feasible() checks one unit against them, and
 * teacherScore() and subjectScore() price the result. Those prices are cached per teacher and
 * subject, so tryChange() rescores only what a move touches, and run() keeps the lowest-scoring
 * answer in m_best.
 */
#include "maker/QualitySearch.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "data/TextUtil.h"
#include "maker/MakerRandom.h"
#include "maker/WeekSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>

namespace soranowa::completion {

// Counters for one teacher, kept current by change() as lessons of the answer come and go; slot s
// is (day - 1) * 8 + period, so day 2 period 3 is bit 11.
struct QualitySearch::Teacher
{
    bool lecturer = false;
    // Only set for lecturers; teacherScore() charges each day taught beyond this.
    int neededDays = 0;
    std::uint64_t stays = 0; // lesson periods that stay, bit s for period s
    // Bit s set while busy[s] > 0, so stays | placed is every period the teacher teaches.
    std::uint64_t placed = 0;
    std::array<std::uint8_t, kSlots + 1> busy{}; // lessons of the answer in each period
    std::array<int, 7> dayLessons{};             // lessons of the answer a day
    // Five minus the lessons the model keeps that day, never below 0: with 3 kept, the answer may
    // add 2.
    std::array<int, 7> dayLimit{};               // lessons the answer may add a day
    std::array<int, 7> closed{};                 // closed periods a day
    // The teacherScore() value the current answer has, so a move's delta needs only the touched
    // teachers.
    long cached = 0;
};

// One subject as the figures describe it; a unit whose subject the figures do not list has none
// and adds nothing to the score.
struct QualitySearch::Subject
{
    // subjectScore() only prices subjects taught 2..spreadMaxCount times a week.
    int weekly = 0;
    std::uint8_t staysDays = 0; // bit d for day d
    // Periods the answer puts on each day (a two-period lesson adds 2); only whether a day is
    // non-zero matters to the score.
    std::array<int, 7> lessons{};
    long cached = 0;
};

namespace {

// The index the key already has, or the next free one: the size is read before the insert, so new
// keys get 0, 1, 2, ... in order of first sight.
template <typename Key> int denseIndex(std::map<Key, int> &index, const Key &key)
{
    return index.emplace(key, static_cast<int>(index.size())).first->second;
}

} // namespace

// After construction m_chosen holds the start answer, every counter reflects it, and m_score,
// m_best and m_bestScore equal its score.
QualitySearch::QualitySearch(const SchoolRecords &school, const TimetableSource &emptied,
                             const Model &model, const std::vector<Preference> &preferences,
                             DayRules dayRules, const Answer &start, const QualityFigures &figures,
                             const QualityWeights &weights)
    : m_model(model), m_limits(figures.limits), m_weights(weights), m_chosen(start)
{
    const std::size_t unitCount = model.units.size();
    // Days past the timetable's day count have no periods; more than 8 would run into the next
    // day's slot numbers.
    for (int d = 1; d <= 6; ++d)
        m_periods[d] = d <= emptied.dayCount() ? std::clamp(emptied.periodCount(d), 0, 8) : 0;

    // Teachers, classes and rooms by dense index.
    std::map<int, int> teacherIndex, classIndex, roomIndex;
    m_unitTeachers.resize(unitCount);
    m_unitClasses.resize(unitCount);
    m_unitRooms.resize(unitCount);
    for (std::size_t n = 0; n < unitCount; ++n) {
        const Unit &u = model.units[n];
        for (int id : u.teachers)
            m_unitTeachers[n].push_back(denseIndex(teacherIndex, id));
        for (int c : u.classes)
            m_unitClasses[n].push_back(denseIndex(classIndex, c));
        for (int room : u.rooms)
            m_unitRooms[n].push_back(denseIndex(roomIndex, room));
    }
    m_teachers.resize(teacherIndex.size());
    m_classBusy.assign(classIndex.size(), {});
    m_classUnit.assign(classIndex.size(), {});
    for (auto &periods : m_classUnit)
        periods.fill(-1);
    m_roomBusy.assign(roomIndex.size(), {});

    // Lecturers are matched by staff number, since the teacher index is keyed by staff numbers and
    // the figures by record.
    std::map<int, const LecturerQuality *> lecturers;
    for (const LecturerQuality &l : figures.lecturers)
        lecturers[school.Id(l.record)] = &l;
    for (const auto &[id, i] : teacherIndex) {
        Teacher &t = m_teachers[i];
        const Week w = emptied.week(id);
        for (int d = 1; d <= 6; ++d) {
            for (int p = 1; p <= m_periods[d]; ++p) {
                const int s = (d - 1) * 8 + p;
                if (s >= static_cast<int>(w.slot.size()))
                    continue;
                const QString code = CleanStr(w.slot[s].code);
                // Lessons left in the emptied week are fixed: they count in the score but not in
                // busy, so they never clash here.
                if (isLessonCode(code))
                    t.stays |= std::uint64_t{1} << s;
                if (codeKind(code) == CodeKind::Closed)
                    ++t.closed[d];
            }
            const auto kept = model.teacherDayLessons.find(id);
            const int stays = kept == model.teacherDayLessons.end() ? 0 : kept->second[d];
            t.dayLimit[d] = std::max(0, 5 - stays);
        }
        if (const auto it = lecturers.find(id); it != lecturers.end()) {
            t.lecturer = true;
            t.neededDays = it->second->neededDays;
        }
    }

    // Subjects, as the figures name them.
    const auto days = subjectDays(school, emptied);
    std::map<std::pair<QString, QString>, int> subjectIndex;
    m_unitSubject.assign(unitCount, -1);
    for (std::size_t n = 0; n < unitCount; ++n) {
        const Unit &u = model.units[n];
        const QString name = u.group ? CleanStr(school.group(u.t).groupName)
                                     : CleanStr(school.master(u.record).assign[u.entry].subject);
        const auto it = days.find({u.code, name});
        if (it == days.end())
            continue;
        // Units with the same code and subject name share one Subject; a key seen for the first
        // time gets index equal to the current size, which is when a new Subject is appended.
        const int k = denseIndex(subjectIndex, it->first);
        m_unitSubject[n] = k;
        if (k >= static_cast<int>(m_subjects.size())) {
            Subject subject;
            subject.weekly = it->second.weekly;
            for (int d : it->second.days)
                subject.staysDays |= static_cast<std::uint8_t>(1u << d);
            m_subjects.push_back(subject);
        }
    }

    // A teacher's lessons with one class on different days, where the problem says so.
    m_unitPairRules.resize(unitCount);
    // Every non-group unit is keyed by its first teacher and first class. A unit allowing more
    // than one lesson a day adds 1000, which keeps its pair out of any rule. A rule is made only
    // when the pair's lessons fit one a day: units with 2 and 1 lessons whose starts span 4 days
    // give 3 <= 4. feasible() then allows at most one of them per day.
    if (dayRules != DayRules::Left) {
        std::map<std::pair<int, int>, std::vector<std::size_t>> byPair;
        std::map<std::pair<int, int>, int> starts;
        std::map<std::pair<int, int>, std::set<int>> pairDays;
        for (std::size_t n = 0; n < unitCount; ++n) {
            const Unit &u = model.units[n];
            if (u.group)
                continue;
            const std::pair<int, int> key{u.teachers.front(), u.classes.front()};
            byPair[key].push_back(n);
            starts[key] += u.perDay == 1 ? u.count : 1000;
            if (u.perDay == 1) {
                for (int s : u.starts)
                    pairDays[key].insert(dayOfSlot(s));
            }
        }
        for (const auto &[key, units] : byPair) {
            if (starts[key] > static_cast<int>(pairDays[key].size()) || units.size() < 2)
                continue;
            const int rule = static_cast<int>(m_pairRuleDays.size());
            m_pairRuleDays.push_back({});
            for (std::size_t n : units) {
                if (model.units[n].perDay == 1)
                    m_unitPairRules[n].push_back(rule);
            }
        }
    }

    // Groups with fixed times stay; so do lessons whose day rule the week breaks, and a day
    // rule it keeps must hold.
    m_frozen.assign(unitCount, 0);
    // Units with forced times are never picked by run() and never moved by an exchange.
    for (std::size_t n = 0; n < unitCount; ++n)
        m_frozen[n] = !model.units[n].forced.empty();
    m_unitPreferences.resize(unitCount);
    // Group units always keep their spacing; other units keep it only under DayRules::Kept, or
    // when a spacing preference the start answer keeps names them first.
    m_spacingKept.assign(unitCount, dayRules == DayRules::Kept ? 1 : 0);
    for (std::size_t n = 0; n < unitCount; ++n) {
        if (model.units[n].group)
            m_spacingKept[n] = 1;
    }
    for (const Preference &rule : preferences) {
        // A preference the start answer already breaks freezes all of its units, so moves never
        // have to keep it. One it keeps becomes a constraint feasible() checks.
        const bool kept = keepsPreference(rule, model, start);
        if (!kept) {
            for (std::size_t n : rule.units)
                m_frozen[n] = 1;
            continue;
        }
        if (rule.kind == Preference::Kind::Spacing) {
            m_spacingKept[rule.units.front()] = 1;
            continue;
        }
        DayShare share;
        share.days.assign(rule.days.begin(), rule.days.end());
        share.mostPerDay = rule.mostPerDay;
        const int index = static_cast<int>(m_preferences.size());
        m_preferences.push_back(share);
        for (std::size_t n : rule.units)
            m_unitPreferences[n].push_back(index);
    }

    // Maps a start slot back to the unit's index in starts, -1 where the unit may not start; run()
    // uses it to turn a target slot into a choice.
    m_startAt.resize(unitCount);
    for (std::size_t n = 0; n < unitCount; ++n) {
        m_startAt[n].fill(-1);
        const Unit &u = model.units[n];
        for (std::size_t i = 0; i < u.starts.size(); ++i)
            m_startAt[n][u.starts[i]] = static_cast<int>(i);
    }

    // Every counter is built from the start answer before any score is taken.
    for (std::size_t n = 0; n < unitCount; ++n) {
        for (std::size_t i : m_chosen[n])
            add(n, i);
    }
    // Lower is better; each period of a lesson at one of its hinted starts takes weights.kept off
    // the score.
    m_score = -static_cast<long>(m_weights.kept) * m_kept;
    for (Teacher &t : m_teachers) {
        t.cached = teacherScore(t);
        m_score += t.cached;
    }
    for (Subject &s : m_subjects) {
        s.cached = subjectScore(s);
        m_score += s.cached;
    }
    m_best = m_chosen;
    m_bestScore = m_score;
}

QualitySearch::~QualitySearch() = default;

void QualitySearch::add(std::size_t n, std::size_t i)
{
    change(n, i, +1);
}

void QualitySearch::remove(std::size_t n, std::size_t i)
{
    change(n, i, -1);
}

// Applies or withdraws (by = +1 or -1) one lesson of unit n starting at starts[i], over every
// period of its length. Pair rules and preferences count whole lessons a day; teachers' dayLessons
// and subjects count periods.
void QualitySearch::change(std::size_t n, std::size_t i, int by)
{
    const Unit &u = m_model.units[n];
    const int s0 = u.starts[i];
    const int d = dayOfSlot(s0);
    const auto unit = static_cast<int>(n);
    for (int k = 0; k < u.length; ++k) {
        const int s = s0 + k;
        for (int t : m_unitTeachers[n]) {
            Teacher &teacher = m_teachers[t];
            teacher.busy[s] = static_cast<std::uint8_t>(teacher.busy[s] + by);
            if (teacher.busy[s] > 0)
                teacher.placed |= std::uint64_t{1} << s;
            else
                teacher.placed &= ~(std::uint64_t{1} << s);
            teacher.dayLessons[d] += by;
        }
        for (int c : m_unitClasses[n]) {
            m_classBusy[c][s] = static_cast<std::uint8_t>(m_classBusy[c][s] + by);
            // The class records only the first unit to take the period and clears it only when
            // that unit leaves, so tryChange() removes before it adds to let a swapped unit claim
            // the slot.
            if (by > 0 && m_classUnit[c][s] < 0)
                m_classUnit[c][s] = unit;
            else if (by < 0 && m_classUnit[c][s] == unit)
                m_classUnit[c][s] = -1;
        }
        for (int r : m_unitRooms[n])
            m_roomBusy[r][s] = static_cast<std::uint8_t>(m_roomBusy[r][s] + by);
    }
    for (int rule : m_unitPairRules[n])
        m_pairRuleDays[rule][d] = static_cast<std::uint8_t>(m_pairRuleDays[rule][d] + by);
    for (int p : m_unitPreferences[n])
        m_preferences[p].lessons[d] += by;
    if (m_unitSubject[n] >= 0)
        m_subjects[m_unitSubject[n]].lessons[d] += by * u.length;
    if (u.hints.count(s0))
        m_kept += by * u.length;
}

// Checks only unit n's own resources and rules against the counters; a clash counts as busy > 1,
// since the unit's own lesson is included.
bool QualitySearch::feasible(std::size_t n) const
{
    const Unit &u = m_model.units[n];
    const std::vector<std::size_t> &chosen = m_chosen[n];
    std::array<int, 7> perDay{};
    for (std::size_t i : chosen) {
        const int s0 = u.starts[i];
        // More starts on one day than the unit allows per day fails at once.
        if (++perDay[dayOfSlot(s0)] > u.perDay)
            return false;
        for (int k = 0; k < u.length; ++k) {
            const int s = s0 + k;
            for (int t : m_unitTeachers[n]) {
                if (m_teachers[t].busy[s] > 1)
                    return false;
            }
            for (int c : m_unitClasses[n]) {
                if (m_classBusy[c][s] > 1)
                    return false;
            }
            for (int r : m_unitRooms[n]) {
                if (m_roomBusy[r][s] > 1)
                    return false;
            }
        }
    }
    // Every day is checked, not only the days the unit uses, because a teacher's load is shared by
    // all their units.
    for (int t : m_unitTeachers[n]) {
        const Teacher &teacher = m_teachers[t];
        for (int d = 1; d <= 6; ++d) {
            if (teacher.dayLessons[d] > teacher.dayLimit[d])
                return false;
        }
    }
    for (int rule : m_unitPairRules[n]) {
        for (int d = 1; d <= 6; ++d) {
            if (m_pairRuleDays[rule][d] > 1)
                return false;
        }
    }
    // Each preference day must have at least one and at most mostPerDay of the preference's
    // lessons.
    for (int p : m_unitPreferences[n]) {
        const DayShare &share = m_preferences[p];
        for (int d : share.days) {
            if (share.lessons[d] < 1 || share.lessons[d] > share.mostPerDay)
                return false;
        }
    }
    return !m_spacingKept[n] || !breaksSpacing(u, chosen);
}

// Prices one teacher's week: 0 when they teach nothing. Otherwise it charges each run of
// consecutive lessons longer than runLimit and the spread between the busiest and quietest working
// day. For lecturers it also charges gaps between the first and last lesson of a day and each day
// taught beyond neededDays.
long QualitySearch::teacherScore(const Teacher &t) const
{
    const std::uint64_t mask = t.stays | t.placed;
    int lessons = 0;
    int idle = 0;
    int daysTaught = 0;
    int runs = 0;
    int fewest = 99;
    int most = 0;
    int workingDays = 0;
    for (int d = 1; d <= 6; ++d) {
        const int periods = m_periods[d];
        if (periods < 1)
            continue;
        // Bit 0 of bits is period 1 of day d: slot (d - 1) * 8 + 1 shifted down.
        const auto bits =
            static_cast<std::uint32_t>((mask >> ((d - 1) * 8 + 1)) & ((1u << periods) - 1));
        const int count = std::popcount(bits);
        if (count > 0) {
            ++daysTaught;
            const int first = std::countr_zero(bits);
            const int last = 31 - std::countl_zero(bits);
            idle += last - first + 1 - count;
            int run = 0;
            // Running to p == periods closes the last run of the day, so a run reaching the final
            // period is still judged.
            for (int p = 0; p <= periods; ++p) {
                if (p < periods && (bits >> p) & 1u) {
                    ++run;
                    continue;
                }
                runs += run > m_limits.runLimit ? 1 : 0;
                run = 0;
            }
        }
        lessons += count;
        // A lecturer works only on days with lessons; others on every day not wholly closed, so an
        // empty open day counts as fewest = 0.
        if (t.lecturer ? count > 0 : t.closed[d] < periods) {
            ++workingDays;
            fewest = std::min(fewest, count);
            most = std::max(most, count);
        }
    }
    if (lessons == 0)
        return 0;
    long score = static_cast<long>(m_weights.longRuns) * runs;
    if (t.lecturer) {
        score += static_cast<long>(m_weights.lecturerIdle) * idle;
        score += static_cast<long>(m_weights.lecturerDays) * std::max(0, daysTaught - t.neededDays);
    }
    if (workingDays > 0) {
        // An uneven total forces a difference of 1: 11 lessons over 5 days as 3,2,2,2,2 costs
        // nothing, but 3,3,2,2,1 costs dailyLoad once.
        const int unavoidable = lessons % workingDays != 0 ? 1 : 0;
        score += static_cast<long>(m_weights.dailyLoad) * std::max(0, most - fewest - unavoidable);
    }
    return score;
}

// Charges subjectSpread for each pair of consecutive days that both have the subject, counting
// days with lessons that stay as well.
long QualitySearch::subjectScore(const Subject &s) const
{
    if (s.weekly < 2 || s.weekly > m_limits.spreadMaxCount)
        return 0;
    int days = s.staysDays;
    for (int d = 1; d <= 6; ++d)
        days |= s.lessons[d] > 0 ? 1 << d : 0;
    // With lessons on days 1, 2 and 4, days is 0b10110 and days & days >> 1 is 0b00010: one
    // adjacent pair.
    return static_cast<long>(m_weights.subjectSpread) *
           std::popcount(static_cast<unsigned>(days & (days >> 1)));
}

// Makes all changes together, and keeps them when every changed unit stays feasible and the score
// does not rise. A rise is kept only when temperature > 0 and chance < exp(-delta / temperature):
// delta 4 at temperature 2 is kept for chance below about 0.135. Anything else rolls back and
// returns false.
bool QualitySearch::tryChange(const std::vector<Change> &changes, double temperature, double chance)
{
    // The figures of the teachers and subjects the change touches, before it.
    m_touchedTeachers.clear();
    m_touchedSubjects.clear();
    for (const Change &c : changes) {
        m_touchedTeachers.insert(m_touchedTeachers.end(), m_unitTeachers[c.unit].begin(),
                                 m_unitTeachers[c.unit].end());
        if (m_unitSubject[c.unit] >= 0)
            m_touchedSubjects.push_back(m_unitSubject[c.unit]);
    }
    std::sort(m_touchedTeachers.begin(), m_touchedTeachers.end());
    m_touchedTeachers.erase(std::unique(m_touchedTeachers.begin(), m_touchedTeachers.end()),
                            m_touchedTeachers.end());
    std::sort(m_touchedSubjects.begin(), m_touchedSubjects.end());
    m_touchedSubjects.erase(std::unique(m_touchedSubjects.begin(), m_touchedSubjects.end()),
                            m_touchedSubjects.end());
    const int keptBefore = m_kept;

    // All old lessons are taken out before any new one goes in, so units trading periods never
    // count twice in the class records. apply(false) undoes it in the same way.
    auto apply = [&](bool forward) {
        for (const Change &c : changes) {
            remove(c.unit, forward ? c.from : c.to);
            auto &chosen = m_chosen[c.unit];
            *std::find(chosen.begin(), chosen.end(), forward ? c.from : c.to) =
                forward ? c.to : c.from;
        }
        for (const Change &c : changes)
            add(c.unit, forward ? c.to : c.from);
    };
    apply(true);
    bool ok = true;
    for (const Change &c : changes)
        ok = ok && feasible(c.unit);
    long delta = -static_cast<long>(m_weights.kept) * (m_kept - keptBefore);
    if (ok) {
        for (int t : m_touchedTeachers)
            delta += teacherScore(m_teachers[t]) - m_teachers[t].cached;
        for (int k : m_touchedSubjects)
            delta += subjectScore(m_subjects[k]) - m_subjects[k].cached;
    }
    // With temperature <= 0 every rise is refused, so the search only takes equal or better
    // answers.
    const bool worse = delta > 0 && (temperature <= 0 ||
                                     chance >= std::exp(-static_cast<double>(delta) / temperature));
    if (!ok || worse) {
        apply(false);
        return false;
    }
    // Caches are refreshed only on acceptance; a rejected move restored the counters, so the old
    // caches still hold.
    for (int t : m_touchedTeachers)
        m_teachers[t].cached = teacherScore(m_teachers[t]);
    for (int k : m_touchedSubjects)
        m_subjects[k].cached = subjectScore(m_subjects[k]);
    m_score += delta;
    return true;
}

// Performs moves attempts; many end without a change (frozen unit, target taken, no exchange
// possible). m_best always ends as the lowest-scoring answer seen at a check.
void QualitySearch::run(long moves, MakerRandom &random, double temperature)
{
    const std::size_t unitCount = m_model.units.size();
    if (unitCount == 0)
        return;
    // An index below n from one random number; the min keeps a draw of exactly 1.0 inside the
    // range.
    auto draw = [&random](std::size_t n) {
        return std::min(n - 1, static_cast<std::size_t>(random.rnd() * static_cast<double>(n)));
    };
    std::vector<Change> changes;
    for (long m = 0; m < moves; ++m) {
        const std::size_t n = draw(unitCount);
        const Unit &u = m_model.units[n];
        // A unit is drawn even when it cannot move, so frozen units still use up attempts.
        if (m_frozen[n] || m_chosen[n].empty())
            continue;
        const std::size_t from = m_chosen[n][draw(m_chosen[n].size())];
        // Where to: now and then back where the earlier steps put it, otherwise any period the
        // lesson may take.
        int y = u.starts[draw(u.starts.size())];
        // A lesson already at one of its hints is left there on this path rather than moved to
        // another hint.
        if (!u.hints.empty() && random.rnd() < 0.25) {
            if (u.hints.count(u.starts[from]))
                continue;
            auto hint = u.hints.begin();
            std::advance(hint, static_cast<long>(draw(u.hints.size())));
            y = *hint;
        }
        // A hint that is not an allowed start, or a start the unit already uses, ends the attempt.
        const int to = m_startAt[n][y];
        if (to < 0 || std::find(m_chosen[n].begin(), m_chosen[n].end(),
                                static_cast<std::size_t>(to)) != m_chosen[n].end())
            continue;
        changes.clear();
        changes.push_back({n, from, static_cast<std::size_t>(to)});
        // Where its classes have lessons there, those lessons come to its period: a lesson of
        // one class changes places with another, a group with the lessons of all its classes,
        // a pair with a pair or with two lessons.
        const int x = u.starts[from];
        bool exchange = true;
        for (int k = 0; k < u.length && exchange; ++k) {
            for (int c : m_unitClasses[n]) {
                // Each class's lesson at the target period must start and end within the moving
                // lesson's periods and may not be frozen, or the attempt ends. It moves by the
                // same offset into the vacated periods: a two-period lesson going from 10 to 20
                // sends a lesson at 21 to 11.
                const int other = m_classUnit[c][y + k];
                if (other < 0)
                    continue;
                const auto o = static_cast<std::size_t>(other);
                if (std::any_of(changes.begin(), changes.end(),
                                [o](const Change &ch) { return ch.unit == o; }))
                    continue;
                const Unit &ou = m_model.units[o];
                const auto &oc = m_chosen[o];
                // The start of the lesson there: it must lie within the periods taken.
                const auto held = std::find_if(oc.begin(), oc.end(), [&](std::size_t i) {
                    return ou.starts[i] <= y + k && y + k < ou.starts[i] + ou.length;
                });
                // o == n means the unit itself already holds part of the target, which an exchange
                // cannot resolve.
                if (o == n || m_frozen[o] || held == oc.end() || ou.starts[*held] < y ||
                    ou.starts[*held] + ou.length > y + u.length) {
                    exchange = false;
                    break;
                }
                const int otherTo = m_startAt[o][x + (ou.starts[*held] - y)];
                if (otherTo < 0 || std::find(oc.begin(), oc.end(),
                                             static_cast<std::size_t>(otherTo)) != oc.end()) {
                    exchange = false;
                    break;
                }
                changes.push_back({o, *held, static_cast<std::size_t>(otherTo)});
            }
        }
        if (!exchange)
            continue;
        // The random number is drawn only at a positive temperature, where tryChange() can use it.
        tryChange(changes, temperature, temperature > 0 ? random.rnd() : 1.0);
        // The best week is noted now and then rather than at every change: a copy of the
        // week costs as much as a few hundred changes.
        if (m_score < m_bestScore && (m % 256 == 0 || temperature <= 0)) {
            m_best = m_chosen;
            m_bestScore = m_score;
        }
    }
    // Catches an improvement made after the last check inside the loop.
    if (m_score < m_bestScore) {
        m_best = m_chosen;
        m_bestScore = m_score;
    }
}

} // namespace soranowa::completion
