#include "maker/CompletionStage.h"

#include "board/LessonCodes.h"
#include "data/TextUtil.h"
#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"
#include "maker/PendingWeeks.h"

#include <cadical.hpp>

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

constexpr int kSlots = 48;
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

int dayOfSlot(int s)
{
    return (s - 1) / 8 + 1;
}

int periodOfSlot(int s)
{
    return (s - 1) % 8 + 1;
}

int classKey(int grade, int classNumber)
{
    return grade * 100 + classNumber;
}

QString classText(int key)
{
    return QString::number(key / 100) + u'-' + QString::number(key % 100);
}

// Two lessons of a two-lesson subject (kind 1) go two or three days apart, in different
// periods, not both after period 5; those of a two-lesson group (kind 2) at most three days
// apart, on different days.
bool spacingForbids(int kind, int a, int b)
{
    const int apart = std::abs(dayOfSlot(a) - dayOfSlot(b));
    const int pa = periodOfSlot(a);
    const int pb = periodOfSlot(b);
    if (kind == 1)
        return apart < 2 || apart > 3 || pa == pb || (pa > 5 && pb > 5);
    if (kind == 2)
        return apart < 1 || apart > 3;
    return false;
}

// The fixed periods (1..48) of a group with fixed times, in the order of its record.
std::vector<int> fixedSlotsOf(const TenkaiRec &g)
{
    std::vector<int> fixed;
    for (int j = 0; j < g.periods && j < 10; ++j) {
        const int d = g.placeDay[j];
        const int p = g.placePeriod[j];
        if (d >= 0 && d <= 5 && p >= 0 && p <= 7)
            fixed.push_back(d * 8 + p + 1);
    }
    return fixed;
}

// Periods (1..48) taken, by teacher, class or room.
using Occupancy = std::map<int, std::array<bool, kSlots + 1>>;

bool busyAt(const Occupancy &taken, int key, int s)
{
    const auto it = taken.find(key);
    return it != taken.end() && it->second[s];
}

// A lesson of the week to be placed: a single-class assignment or a group, as many times as
// it still needs periods, one period or a consecutive pair at a time.
struct Unit
{
    bool group = false;
    int record = 0; // Master.Dat record of the teacher (single-class assignments)
    int entry = 0;  // assignment 0..19
    int t = 0;      // Tenkai.Dat record (groups)
    QString code;
    int length = 1;  // 2: a consecutive pair
    int count = 0;   // starts to place
    int perDay = 1;  // starts a day at most
    int spacing = 0; // 1: two-lesson subject, 2: two-lesson group
    bool fixedGroup = false;
    std::vector<int> teachers; // staff numbers
    std::vector<int> classes;  // class keys
    std::vector<int> rooms;
    std::vector<std::pair<int, QString>> labels; // what each teacher's slot gets
    std::vector<int> held;                       // immovable periods of the same lesson
    std::set<int> hints;                         // starts it had before
    std::vector<int> forced;                     // fixed starts of a fixed group
    int besideHeld = 0;      // a pair's lesson that stays: the other goes next to it
    std::vector<int> starts; // allowed starts
    std::vector<int> vars;   // variable of each allowed start
    // Per day: literals whose true ones count the unit's lessons that day (a pair's twice).
    std::map<int, std::vector<int>> dayLessons;
    // Per day: a literal true when the unit has a start that day.
    std::map<int, int> dayStart;
};

// Every hard rule of the week as a satisfiability problem. Each clause may carry a guard
// literal: with the guard assumed the rule holds; the guards that take part in a proof of
// unsatisfiability name the culprits.
class Encoder
{
public:
    explicit Encoder(CaDiCaL::Solver &solver) : m_solver(solver) {}

    int newVar() { return ++m_vars; }

    // Clauses are gathered first and handed over at once: a solver told its variables in
    // advance does not grow its tables one variable at a time.
    void clause(std::initializer_list<int> lits, int guard = 0)
    {
        m_clauses.insert(m_clauses.end(), lits);
        if (guard)
            m_clauses.push_back(-guard);
        m_clauses.push_back(0);
    }
    void clause(const std::vector<int> &lits, int guard = 0)
    {
        m_clauses.insert(m_clauses.end(), lits.begin(), lits.end());
        if (guard)
            m_clauses.push_back(-guard);
        m_clauses.push_back(0);
    }
    // Hands the clauses to the solver; false when `abort` ends it first (the solver then holds
    // part of them and is of no further use). Handing them over is most of the time a search
    // takes to set up: a search that has lost its race stops here.
    bool flush(CaDiCaL::Terminator *abort = nullptr)
    {
        m_solver.reserve(m_vars);
        constexpr std::size_t kBetweenChecks = 1 << 14;
        for (std::size_t i = 0; i < m_clauses.size(); ++i) {
            if (abort && i % kBetweenChecks == 0 && abort->terminate())
                return false;
            m_solver.add(m_clauses[i]);
        }
        m_clauses.clear();
        m_clauses.shrink_to_fit();
        return true;
    }

    // At most k of lits are true (sequential counter); a literal listed twice counts twice.
    void atMost(const std::vector<int> &lits, int k, int guard = 0)
    {
        const int n = static_cast<int>(lits.size());
        if (k >= n)
            return;
        if (k <= 0) {
            for (int l : lits)
                clause({-l}, guard);
            return;
        }
        if (k == 1 && n <= 6) {
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    clause({-lits[i], -lits[j]}, guard);
            return;
        }
        // s[i][j]: at least j+1 of the first i+1 literals are true.
        std::vector<std::vector<int>> s(n - 1, std::vector<int>(k));
        for (auto &row : s)
            for (int &v : row)
                v = newVar();
        clause({-lits[0], s[0][0]}, guard);
        for (int j = 1; j < k; ++j)
            clause({-s[0][j]}, guard);
        for (int i = 1; i < n - 1; ++i) {
            clause({-lits[i], s[i][0]}, guard);
            clause({-s[i - 1][0], s[i][0]}, guard);
            for (int j = 1; j < k; ++j) {
                clause({-lits[i], -s[i - 1][j - 1], s[i][j]}, guard);
                clause({-s[i - 1][j], s[i][j]}, guard);
            }
            clause({-lits[i], -s[i - 1][k - 1]}, guard);
        }
        clause({-lits[n - 1], -s[n - 2][k - 1]}, guard);
    }

    void atLeast(const std::vector<int> &lits, int k, int guard = 0)
    {
        if (k <= 0)
            return;
        if (k == 1)
            clause(lits, guard);
        else if (k > static_cast<int>(lits.size()))
            clause(std::vector<int>{}, guard);
        else
            counter(lits, k, false, guard);
    }

    void exactly(const std::vector<int> &lits, int k, int guard = 0)
    {
        if (k <= 1 || k >= static_cast<int>(lits.size())) {
            atMost(lits, k, guard);
            atLeast(lits, k, guard);
        } else {
            counter(lits, k, true, guard);
        }
    }

private:
    // At least k of lits true, and with atMostToo at most k, by a sequential counter that
    // counts both ways: r[i][j] is true exactly when at least j+1 of lits[0..i] are. Its size
    // grows with n * k, where an at-least rule written as at-most of the negations grows
    // with n * (n - k).
    void counter(const std::vector<int> &lits, int k, bool atMostToo, int guard)
    {
        const int n = static_cast<int>(lits.size());
        std::vector<int> prev(k, 0), cur(k, 0);
        for (int i = 0; i < n; ++i) {
            if (atMostToo && i >= k)
                clause({-lits[i], -prev[k - 1]}, guard);
            for (int j = 0; j < k && j <= i; ++j) {
                const int r = newVar();
                cur[j] = r;
                clause(j == 0 ? std::vector<int>{-lits[i], r}
                              : std::vector<int>{-lits[i], -prev[j - 1], r},
                       guard);
                if (j < i) {
                    clause({-prev[j], r}, guard);
                    clause({-r, lits[i], prev[j]}, guard);
                } else {
                    clause({-r, lits[i]}, guard);
                }
                if (j > 0)
                    clause({-r, prev[j - 1]}, guard);
            }
            std::swap(prev, cur);
        }
        clause({prev[k - 1]}, guard);
    }

    CaDiCaL::Solver &m_solver;
    int m_vars = 0;
    std::vector<int> m_clauses;
};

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
    bool terminate() override
    {
        if (m_work.StopFlag()) {
            stopped = true;
            return true;
        }
        if (m_otherWon.load()) {
            cancelled = true;
            return true;
        }
        const qint64 ms = m_clock.elapsed();
        if (ms >= m_limitMs) {
            outOfTime = true;
            return true;
        }
        if (m_showsTime && ms / 1000 != m_shown) {
            m_shown = ms / 1000;
            m_work.setLabel2(MakerTexts::CompletionSearching(static_cast<int>(m_shown)));
        }
        return false;
    }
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

// The school read into lessons to place and periods that stay as they are.
class Model
{
public:
    explicit Model(MakerWorkspace &work) : m_work(work), m_school(work.school()) { read(); }

    std::vector<Unit> units;
    // What stays: busy periods of teachers (staff number), classes and rooms, and each
    // teacher's lessons a day that stay.
    Occupancy teacherBusy, classBusy, roomBusy;
    std::map<int, std::array<int, 7>> teacherDayLessons;
    // (staff number, class key) -> days on which the teacher keeps a lesson with the class
    std::map<std::pair<int, int>, std::set<int>> keptClassDays;
    std::array<bool, kSlots + 1> lhr{};
    std::array<bool, kSlots + 1> open{}; // the period exists in the week
    // Teachers' periods the stage may rewrite.
    std::map<int, std::set<int>> movable;
    // Every group with fixed times, placed or not.
    struct FixedTimes
    {
        QString name;
        std::vector<int> times;
        std::vector<int> teachers, classes, rooms;
    };
    std::vector<FixedTimes> fixedGroups;

    QString unitName(const Unit &u) const
    {
        if (u.group) {
            const QString name = CleanStr(m_school.group(u.t).groupName);
            return u"展開 "_s + u.code + (name.isEmpty() ? QString() : u'(' + name + u')');
        }
        return m_school.Name(u.record).trimmed() + u" の "_s + u.code + u' ' +
               CleanStr(m_school.master(u.record).assign[u.entry].subject);
    }
    QString teacherName(int staffId) const
    {
        const int r = m_school.IdIndex(staffId);
        return r > 0 ? m_school.Name(r).trimmed() : QString::number(staffId);
    }
    QString roomText(int room) const
    {
        const QString name = m_school.roomName(room);
        return name.isEmpty() ? QString::number(room) : name.trimmed();
    }
    QString slotText(int s) const
    {
        return m_work.timetable().dayHeading(dayOfSlot(s)) + QString::number(periodOfSlot(s)) +
               u"限"_s;
    }

    // Allowed starts of every unit; false with the findings when a count already fails.
    void computeStarts();
    QStringList countFindings() const;
    // Fixed times of groups that fall on what stays of the week (a lesson, closed period or
    // group that stays there): a search would put the group on top of it.
    QStringList blockedFixedTimes() const;

private:
    void read();
    void markBusy(int staffId, int s, const TableSlot &slot);
    int entryOf(const StaffMember &staff, const QString &code, const QString &label) const;

    MakerWorkspace &m_work;
    const SchoolRecords &m_school;
};

int Model::entryOf(const StaffMember &staff, const QString &code, const QString &label) const
{
    for (int k = 0; k < 20; ++k) {
        const TantouEntry &e = staff.rec.assign[k];
        if (e.periods >= 1 && e.periods <= 9 && CleanStr(e.classCode) == code &&
            staff.labelNames(k, label))
            return k;
    }
    return -1;
}

void Model::markBusy(int staffId, int s, const TableSlot &slot)
{
    teacherBusy[staffId][s] = true;
    const QString code = CleanStr(slot.code);
    if (containsLhr(slot.label))
        lhr[s] = true;
    if (isLessonCode(code))
        ++teacherDayLessons[staffId][dayOfSlot(s)];
    switch (codeKind(code)) {
    case CodeKind::SingleClass: {
        const int key = classKey(codeGrade(code), codeClass(code));
        classBusy[key][s] = true;
        if (!containsLhrAnyCase(slot.label))
            keptClassDays[{staffId, key}].insert(dayOfSlot(s));
        const int r = m_school.IdIndex(staffId);
        if (r > 0) {
            const int k = entryOf(m_school.staff(r), code, slot.label);
            if (k >= 0 && m_school.master(r).assign[k].room > 0)
                roomBusy[m_school.master(r).assign[k].room][s] = true;
        }
        break;
    }
    case CodeKind::Group: {
        const int t = TenkaiNo(code);
        if (t < 1)
            break;
        const TenkaiRec &g = m_school.group(t);
        for (int c = 1; c < static_cast<int>(g.classFlags.size()); ++c) {
            if (g.classFlags[c] == 1)
                classBusy[classKey(g.grade, c)][s] = true;
        }
        for (const int16_t room : g.room) {
            if (room > 0)
                roomBusy[room][s] = true;
        }
        break;
    }
    default:
        break;
    }
}

void Model::read()
{
    const TimetableSource &tt = m_work.timetable();
    for (int s = 1; s <= kSlots; ++s)
        open[s] = periodOfSlot(s) <= tt.periodCount(dayOfSlot(s));

    std::map<int, Week> weeks;
    for (int r = 1; r <= 100; ++r) {
        const int id = m_school.Id(r);
        if (id > 0)
            weeks[id] = tt.week(id);
    }
    auto slotOf = [&](int id, int s) -> const TableSlot & {
        static const TableSlot blank;
        const Week &w = weeks[id];
        return s < static_cast<int>(w.slot.size()) ? w.slot[s] : blank;
    };

    // Groups first: which are there to place, and where each already is.
    std::map<int, int> groupUnit; // t -> index in units
    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec &g = m_school.group(t);
        if (g.periods < 1 || g.periods > 9)
            continue;
        const QString code = m_work.groupCode(t);
        if (code.isEmpty())
            continue;
        Unit u;
        u.group = true;
        u.t = t;
        u.code = code;
        u.fixedGroup = g.placeDay[0] >= 0;
        for (std::size_t m = 0; m < g.teacher.size(); ++m) {
            const int id = g.teacher[m];
            if (!m_work.usableTeacher(id) ||
                std::find(u.teachers.begin(), u.teachers.end(), id) != u.teachers.end())
                continue;
            u.teachers.push_back(id);
            u.labels.emplace_back(id, slotLabelOf(g.subject[m]));
        }
        if (u.teachers.empty())
            continue;
        for (int c = 1; c < static_cast<int>(g.classFlags.size()); ++c) {
            if (g.classFlags[c] == 1)
                u.classes.push_back(classKey(g.grade, c));
        }
        for (const int16_t room : g.room) {
            if (room > 0 && std::find(u.rooms.begin(), u.rooms.end(), room) == u.rooms.end())
                u.rooms.push_back(room);
        }
        if (u.fixedGroup)
            fixedGroups.push_back({unitName(u), fixedSlotsOf(g), u.teachers, u.classes, u.rooms});
        groupUnit[t] = static_cast<int>(units.size());
        units.push_back(std::move(u));
    }

    // Single-class assignments.
    std::map<std::pair<int, int>, int> entryUnit; // (record, entry) -> index
    for (int r = 1; r <= 100; ++r) {
        const int id = m_school.Id(r);
        if (id == 0)
            continue;
        const StaffMember &staff = m_school.staff(r);
        for (int k = 0; k < 20; ++k) {
            const TantouEntry &e = staff.rec.assign[k];
            const QString code = CleanStr(e.classCode);
            if (codeKind(code) != CodeKind::SingleClass || e.periods < 1 || e.periods > 9)
                continue;
            Unit u;
            u.record = r;
            u.entry = k;
            u.code = code;
            u.teachers = {id};
            u.labels.emplace_back(id, slotLabelOf(CleanStr(e.subject)));
            u.classes = {classKey(codeGrade(code), codeClass(code))};
            if (e.room > 0)
                u.rooms = {e.room};
            entryUnit[{r, k}] = static_cast<int>(units.size());
            units.push_back(std::move(u));
        }
    }

    // Each teacher's periods: a lesson the stage may move, or something that stays.
    std::map<int, std::map<int, int>> groupHolders; // t -> slot -> teachers holding it
    for (const auto &[id, week] : weeks) {
        const int r = m_school.IdIndex(id);
        const StaffMember &staff = m_school.staff(r);
        for (int s = 1; s <= kSlots; ++s) {
            const TableSlot &slot = slotOf(id, s);
            if (!open[s] || slot.isEmpty())
                continue;
            const QString code = CleanStr(slot.code);
            const CodeKind kind = codeKind(code);
            if (kind == CodeKind::SingleClass && !containsLhrAnyCase(slot.label)) {
                const int k = entryOf(staff, code, slot.label);
                // Step 2 marks the pairs it places as fixed; those are the maker's own.
                if (k >= 0 && (!slot.isFixed() || staff.rec.assign[k].consecutive == 1)) {
                    movable[id].insert(s);
                    units[entryUnit[{r, k}]].hints.insert(s);
                    continue;
                }
                if (k >= 0)
                    units[entryUnit[{r, k}]].held.push_back(s);
            } else if (kind == CodeKind::Group) {
                const int t = TenkaiNo(code);
                const auto it = groupUnit.find(t);
                if (it != groupUnit.end() && !units[it->second].fixedGroup && !slot.isFixed()) {
                    movable[id].insert(s);
                    ++groupHolders[t][s];
                    continue;
                }
            }
        }
    }
    for (const auto &[t, holders] : groupHolders) {
        Unit &u = units[groupUnit[t]];
        for (const auto &[s, n] : holders) {
            if (n == static_cast<int>(u.teachers.size()))
                u.hints.insert(s);
        }
    }
    // What stays occupies its teacher, class and room.
    for (const auto &[id, week] : weeks) {
        for (int s = 1; s <= kSlots; ++s) {
            const TableSlot &slot = slotOf(id, s);
            if (!open[s] || slot.isEmpty() || movable[id].count(s))
                continue;
            markBusy(id, s, slot);
        }
    }
    // A group that stays where it is: held where every teacher holds it.
    for (Unit &u : units) {
        if (!u.group)
            continue;
        for (int s = 1; s <= kSlots; ++s) {
            if (!open[s] || movable[u.teachers.front()].count(s))
                continue;
            bool all = true;
            for (int id : u.teachers)
                all = all && CleanStr(slotOf(id, s).code) == u.code;
            if (all)
                u.held.push_back(s);
        }
    }

    // How many periods each still needs, and in what shape.
    const int sameDayLimit = m_work.options().sameDayLimit;
    for (Unit &u : units) {
        int n = 0;
        bool consecutive = false;
        if (u.group) {
            const TenkaiRec &g = m_school.group(u.t);
            n = g.periods;
            consecutive = g.consecutive == 1;
            u.perDay = n <= sameDayLimit ? 1 : 2;
            if (u.fixedGroup) {
                for (int s : fixedSlotsOf(g)) {
                    if (std::find(u.held.begin(), u.held.end(), s) == u.held.end())
                        u.forced.push_back(s);
                }
            }
        } else {
            const TantouEntry &e = m_school.master(u.record).assign[u.entry];
            n = e.periods;
            consecutive = e.consecutive == 1;
        }
        const int held = static_cast<int>(u.held.size());
        u.count = std::max(0, n - held);
        // A fixed pair is forced by its first period; fixed periods that are no pair are
        // forced one by one, and their days are the ones fixed, spaced or not.
        std::sort(u.forced.begin(), u.forced.end());
        const bool fixedPair = u.forced.size() == 2 && u.forced[1] == u.forced[0] + 1 &&
                               dayOfSlot(u.forced[0]) == dayOfSlot(u.forced[1]);
        if (consecutive && n == 2 && held == 0 && (u.forced.empty() || fixedPair)) {
            u.length = 2;
            u.count = 1;
            if (fixedPair)
                u.forced.pop_back();
            std::set<int> starts;
            for (int s : u.hints) {
                if (u.hints.count(s + 1) && dayOfSlot(s) == dayOfSlot(s + 1))
                    starts.insert(s);
            }
            u.hints = starts;
        } else if (consecutive && n == 2 && held == 1 && u.forced.empty()) {
            u.besideHeld = u.held.front();
        } else if (n == 2 && u.forced.empty()) {
            u.spacing = u.group ? 2 : 1;
        }
        for (int start : u.forced) {
            const auto sameDay = std::count_if(u.forced.begin(), u.forced.end(), [&](int x) {
                return dayOfSlot(x) == dayOfSlot(start);
            });
            u.perDay = std::max(u.perDay, static_cast<int>(sameDay));
        }
        while (static_cast<int>(u.hints.size()) > u.count * u.length)
            u.hints.erase(std::prev(u.hints.end()));
    }
    std::erase_if(units, [](const Unit &u) { return u.count == 0; });
}

void Model::computeStarts()
{
    const TimetableSource &tt = m_work.timetable();
    for (Unit &u : units) {
        u.starts.clear();
        for (int s = 1; s <= kSlots; ++s) {
            const int d = dayOfSlot(s);
            const int p = periodOfSlot(s);
            if (!open[s])
                continue;
            if (u.length == 2) {
                if (p + 1 > tt.periodCount(d))
                    continue;
                // Where the steps start pairs: singles at 1, 3, 5, 7; groups up to period 5.
                if (!u.group && p % 2 == 0)
                    continue;
                if (u.group && p > 5)
                    continue;
            }
            bool ok = true;
            for (int k = 0; k < u.length && ok; ++k) {
                const int x = s + k;
                if (!u.group && lhr[x])
                    ok = false;
                for (int id : u.teachers)
                    ok = ok && !busyAt(teacherBusy, id, x);
                for (int c : u.classes)
                    ok = ok && !busyAt(classBusy, c, x);
                for (int room : u.rooms)
                    ok = ok && !busyAt(roomBusy, room, x);
            }
            // The other lesson of a pair next to the one that stays.
            if (ok && u.besideHeld != 0)
                ok = dayOfSlot(u.besideHeld) == d && std::abs(u.besideHeld - s) == 1;
            // A teacher's lessons with one class on different days.
            if (ok && !u.group && u.length == 1 && u.besideHeld == 0) {
                const auto it = keptClassDays.find({u.teachers.front(), u.classes.front()});
                ok = it == keptClassDays.end() || !it->second.count(d);
            }
            // The spacing against a lesson of the same subject that stays.
            for (int h : u.held)
                ok = ok && !spacingForbids(u.spacing, h, s);
            if (ok)
                u.starts.push_back(s);
        }
        for (int s : u.forced) {
            if (std::find(u.starts.begin(), u.starts.end(), s) == u.starts.end())
                u.starts.push_back(s);
        }
        std::sort(u.starts.begin(), u.starts.end());
        // The spacing of two-lesson subjects where the periods open to them allow it (a
        // lecturer who comes in on two days in a row keeps both lessons).
        if (u.spacing != 0 && u.held.empty()) {
            bool possible = false;
            for (std::size_t i = 0; i < u.starts.size() && !possible; ++i) {
                for (std::size_t j = i + 1; j < u.starts.size() && !possible; ++j)
                    possible = !spacingForbids(u.spacing, u.starts[i], u.starts[j]);
            }
            if (!possible)
                u.spacing = 0;
        }
        // Lessons on different days only where the week leaves enough days for them.
        std::set<int> days;
        for (int s : u.starts)
            days.insert(dayOfSlot(s));
        while (static_cast<int>(days.size()) * u.perDay < u.count && u.perDay < u.count)
            ++u.perDay;
    }
}

QStringList Model::countFindings() const
{
    QStringList findings;
    // Lessons a unit cannot fit in the starts and days it has.
    for (const Unit &u : units) {
        std::set<int> days;
        for (int s : u.starts)
            days.insert(dayOfSlot(s));
        const int possible =
            std::min(static_cast<int>(u.starts.size()), static_cast<int>(days.size()) * u.perDay);
        if (possible < u.count)
            findings << MakerTexts::CompletionTooFewPeriods(unitName(u), u.count, possible);
    }
    // Resources: the lessons still to place against the periods left open to them.
    struct Need
    {
        int lessons = 0;
        std::set<int> periods;
    };
    std::map<int, Need> teachers, classes, rooms;
    for (const Unit &u : units) {
        std::set<int> cover;
        for (int s : u.starts)
            for (int k = 0; k < u.length; ++k)
                cover.insert(s + k);
        for (int id : u.teachers) {
            teachers[id].lessons += u.count * u.length;
            teachers[id].periods.insert(cover.begin(), cover.end());
        }
        for (int c : u.classes) {
            classes[c].lessons += u.count * u.length;
            classes[c].periods.insert(cover.begin(), cover.end());
        }
        for (int room : u.rooms) {
            rooms[room].lessons += u.count * u.length;
            rooms[room].periods.insert(cover.begin(), cover.end());
        }
    }
    for (const auto &[id, need] : teachers) {
        // At most five lessons a day, less what stays.
        int dayRoom = 0;
        const auto kept = teacherDayLessons.find(id);
        for (int d = 1; d <= 6; ++d) {
            int free = 0;
            for (int s : need.periods)
                free += dayOfSlot(s) == d ? 1 : 0;
            const int stays = kept == teacherDayLessons.end() ? 0 : kept->second[d];
            dayRoom += std::min(free, std::max(0, 5 - stays));
        }
        const int open = std::min(static_cast<int>(need.periods.size()), dayRoom);
        if (need.lessons > open)
            findings << MakerTexts::CompletionTeacherCount(teacherName(id), need.lessons, open);
    }
    for (const auto &[c, need] : classes) {
        if (need.lessons > static_cast<int>(need.periods.size()))
            findings << MakerTexts::CompletionClassCount(classText(c), need.lessons,
                                                         static_cast<int>(need.periods.size()));
    }
    for (const auto &[room, need] : rooms) {
        if (need.lessons > static_cast<int>(need.periods.size()))
            findings << MakerTexts::CompletionRoomCount(roomText(room), need.lessons,
                                                        static_cast<int>(need.periods.size()));
    }
    // Two groups fixed to one period that share a teacher, a class or a room.
    auto shared = [](const std::vector<int> &a, const std::vector<int> &b) {
        std::vector<int> both;
        for (int x : a) {
            if (std::find(b.begin(), b.end(), x) != b.end())
                both.push_back(x);
        }
        return both;
    };
    for (std::size_t i = 0; i < fixedGroups.size(); ++i) {
        for (std::size_t j = i + 1; j < fixedGroups.size(); ++j) {
            const FixedTimes &a = fixedGroups[i];
            const FixedTimes &b = fixedGroups[j];
            // Beyond a day's periods too: a fixed group is placed there all the same.
            for (int s : shared(a.times, b.times)) {
                QStringList names;
                for (int id : shared(a.teachers, b.teachers))
                    names << MakerTexts::CompletionTeacher(teacherName(id));
                for (int c : shared(a.classes, b.classes))
                    names << MakerTexts::CompletionClass(classText(c));
                for (int room : shared(a.rooms, b.rooms))
                    names << MakerTexts::CompletionRoom(roomText(room));
                if (!names.isEmpty())
                    findings << MakerTexts::CompletionFixedClash(a.name, b.name, slotText(s),
                                                                 names);
            }
        }
    }
    return findings;
}

QStringList Model::blockedFixedTimes() const
{
    QStringList findings;
    for (const Unit &u : units) {
        for (int start : u.forced) {
            for (int s = start; s < start + u.length; ++s) {
                QStringList names;
                for (int id : u.teachers) {
                    if (busyAt(teacherBusy, id, s))
                        names << MakerTexts::CompletionTeacher(teacherName(id));
                }
                for (int c : u.classes) {
                    if (busyAt(classBusy, c, s))
                        names << MakerTexts::CompletionClass(classText(c));
                }
                for (int room : u.rooms) {
                    if (busyAt(roomBusy, room, s))
                        names << MakerTexts::CompletionRoom(roomText(room));
                }
                if (!names.isEmpty())
                    findings << MakerTexts::CompletionFixedBlocked(unitName(u), slotText(s), names);
            }
        }
    }
    return findings;
}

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

void Problem::unitRules(Unit &u)
{
    const int g = guard([&] { return m_model.unitName(u); });
    const bool loose = m_dayRules == DayRules::Left && !u.group;
    const int perDay = loose ? u.count : u.perDay;
    std::map<int, std::vector<int>> byDay;
    for (std::size_t i = 0; i < u.starts.size(); ++i)
        byDay[dayOfSlot(u.starts[i])].push_back(u.vars[i]);
    u.dayLessons.clear();
    u.dayStart.clear();
    // The literal the spacing clauses carry: the unit's guard, or its own with the spacing
    // loosened.
    int spacingGuard = g;
    if (m_dayRules == DayRules::SpacingLoose && !u.group && u.spacing != 0 && u.count > 1) {
        spacingGuard = m_enc.newVar();
        preferences.push_back({Preference::Kind::Spacing,
                               spacingGuard,
                               {static_cast<std::size_t>(&u - m_model.units.data())},
                               {},
                               0});
    }
    if (perDay != 1) {
        for (const auto &[d, vars] : byDay) {
            m_enc.atMost(vars, perDay, g);
            for (int v : vars)
                u.dayLessons[d].insert(u.dayLessons[d].end(), u.length, v);
        }
        m_enc.exactly(u.vars, u.count, g);
        if (u.spacing != 0 && !loose) {
            for (std::size_t i = 0; i < u.starts.size(); ++i) {
                for (std::size_t j = i + 1; j < u.starts.size(); ++j) {
                    const int a = u.starts[i];
                    const int b = u.starts[j];
                    // Two starts on one day are the day rule's business.
                    if (dayOfSlot(a) != dayOfSlot(b) && spacingForbids(u.spacing, a, b))
                        m_enc.clause({-u.vars[i], -u.vars[j]}, spacingGuard);
                }
            }
        }
        return;
    }
    // One start a day: a literal per day says whether the unit has its start there, and the
    // count and the spacing are rules on those.
    std::vector<int> days, dayVars;
    for (const auto &[d, vars] : byDay) {
        m_enc.atMost(vars, 1, g);
        int y = vars.front();
        if (vars.size() > 1) {
            // y <-> a start on the day
            y = m_enc.newVar();
            std::vector<int> any{-y};
            for (int v : vars) {
                m_enc.clause({-v, y});
                any.push_back(v);
            }
            m_enc.clause(any);
        }
        days.push_back(d);
        dayVars.push_back(y);
        u.dayLessons[d].assign(u.length, y);
        u.dayStart[d] = y;
    }
    m_enc.exactly(dayVars, u.count, g);
    if (u.spacing == 0 || loose)
        return;
    for (std::size_t i = 0; i < days.size(); ++i) {
        for (std::size_t j = i + 1; j < days.size(); ++j) {
            const int apart = days[j] - days[i];
            if (apart < (u.spacing == 1 ? 2 : 1) || apart > 3)
                m_enc.clause({-dayVars[i], -dayVars[j]}, spacingGuard);
        }
    }
    if (u.spacing == 1) {
        // Two-lesson subjects: different periods, not both after period 5.
        std::map<int, std::vector<int>> byPeriod;
        std::vector<int> late;
        for (std::size_t i = 0; i < u.starts.size(); ++i) {
            byPeriod[periodOfSlot(u.starts[i])].push_back(u.vars[i]);
            if (periodOfSlot(u.starts[i]) > 5)
                late.push_back(u.vars[i]);
        }
        for (const auto &[p, lits] : byPeriod)
            m_enc.atMost(lits, 1, spacingGuard);
        m_enc.atMost(late, 1, spacingGuard);
    }
}

void Problem::fewestDoubledDays()
{
    // (teacher, class) -> the teacher's single lessons with the class
    std::map<std::pair<int, int>, std::vector<std::size_t>> byTeacherClass;
    std::set<std::pair<int, int>> withConsecutive;
    for (std::size_t n = 0; n < m_model.units.size(); ++n) {
        const Unit &u = m_model.units[n];
        if (u.group)
            continue;
        const std::pair<int, int> key{u.teachers.front(), u.classes.front()};
        // A consecutive pair meets the class twice a day by itself.
        if (u.length != 1 || u.besideHeld != 0)
            withConsecutive.insert(key);
        byTeacherClass[key].push_back(n);
    }
    for (const auto &[key, lessonsWithClass] : byTeacherClass) {
        if (withConsecutive.count(key))
            continue;
        int lessons = 0;
        std::map<int, std::vector<int>> dayLits;
        for (std::size_t n : lessonsWithClass) {
            const Unit &u = m_model.units[n];
            lessons += u.count;
            for (const auto &[d, lits] : u.dayLessons)
                dayLits[d].insert(dayLits[d].end(), lits.begin(), lits.end());
        }
        const int days = static_cast<int>(dayLits.size());
        if (days == 0 || lessons <= days)
            continue;
        Preference rule{Preference::Kind::FewestDoubledDays,
                        m_enc.newVar(),
                        lessonsWithClass,
                        {},
                        (lessons + days - 1) / days};
        for (const auto &[d, lits] : dayLits) {
            rule.days.insert(d);
            m_enc.clause(lits, rule.lit);
            m_enc.atMost(lits, rule.mostPerDay, rule.lit);
        }
        preferences.push_back(std::move(rule));
    }
}

void Problem::build()
{
    // Variables first: one per allowed start of every unit.
    for (Unit &u : m_model.units) {
        u.vars.clear();
        for (std::size_t i = 0; i < u.starts.size(); ++i)
            u.vars.push_back(m_enc.newVar());
    }

    // Per unit: how many, how many a day, the spacing, the fixed starts.
    for (Unit &u : m_model.units) {
        unitRules(u);
        for (int s : u.forced) {
            const auto it = std::find(u.starts.begin(), u.starts.end(), s);
            const int fg = guard(
                [&] { return MakerTexts::CompletionFixedPlacement(u.code, m_model.slotText(s)); });
            m_enc.clause({u.vars[it - u.starts.begin()]}, fg);
        }
    }

    // Resources: who holds each period. A pair covers its start and the next period.
    struct Cover
    {
        std::map<int, std::vector<int>> bySlot; // slot -> literals
        int demand = 0;                         // periods its lessons take
    };
    std::map<int, Cover> teachers, classes, rooms;
    // (teacher, class) -> day -> starts of the teacher's lessons with the class
    std::map<std::pair<int, int>, std::map<int, std::vector<int>>> teacherClassDays;
    std::map<std::pair<int, int>, int> teacherClassStarts, teacherClassUnits;
    std::map<int, std::vector<const Unit *>> teacherUnits, classUnits;
    for (const Unit &u : m_model.units) {
        for (std::size_t i = 0; i < u.starts.size(); ++i) {
            for (int k = 0; k < u.length; ++k) {
                const int s = u.starts[i] + k;
                for (int id : u.teachers)
                    teachers[id].bySlot[s].push_back(u.vars[i]);
                for (int c : u.classes)
                    classes[c].bySlot[s].push_back(u.vars[i]);
                for (int room : u.rooms)
                    rooms[room].bySlot[s].push_back(u.vars[i]);
            }
        }
        for (int id : u.teachers) {
            teacherUnits[id].push_back(&u);
            teachers[id].demand += u.count * u.length;
        }
        for (int c : u.classes) {
            classUnits[c].push_back(&u);
            classes[c].demand += u.count * u.length;
        }
        for (int room : u.rooms)
            rooms[room].demand += u.count * u.length;
        if (!u.group) {
            const std::pair<int, int> key{u.teachers.front(), u.classes.front()};
            for (const auto &[d, lit] : u.dayStart)
                teacherClassDays[key][d].push_back(lit);
            // Two a day are allowed already: no rule of one a day for the pair of them.
            teacherClassStarts[key] += u.perDay == 1 ? u.count : 1000;
            ++teacherClassUnits[key];
        }
    }

    for (const auto &[id, cover] : teachers) {
        const int g = guard([&] { return MakerTexts::CompletionTeacher(m_model.teacherName(id)); });
        for (const auto &[s, lits] : cover.bySlot)
            m_enc.atMost(lits, 1, g);
        if (m_dayRules == DayRules::Left)
            continue;
        // At most five lessons a day, counting what stays, and (with m_openPerDay) no more
        // than the periods the day leaves open to the teacher. The second follows from one
        // lesson a period, but said by the day it lets the solver see at once that a teacher's
        // day is full, as the classes' counts below do: on a school whose teachers have little
        // time to spare the week is mostly found with a fifth fewer conflicts, though on some
        // with twice as many.
        const auto kept = m_model.teacherDayLessons.find(id);
        for (int d = 1; d <= 6; ++d) {
            const int stays = kept == m_model.teacherDayLessons.end() ? 0 : kept->second[d];
            const int open = static_cast<int>(
                std::count_if(cover.bySlot.begin(), cover.bySlot.end(),
                              [d](const auto &entry) { return dayOfSlot(entry.first) == d; }));
            const int limit = m_openPerDay ? std::min(open, 5 - stays) : 5 - stays;
            // Otherwise a day with no more periods open to the teacher than five needs no
            // count: one lesson a period already keeps it.
            if (!m_openPerDay && open <= limit)
                continue;
            std::vector<int> lits;
            for (const Unit *u : teacherUnits[id]) {
                const auto it = u->dayLessons.find(d);
                if (it != u->dayLessons.end())
                    lits.insert(lits.end(), it->second.begin(), it->second.end());
            }
            m_enc.atMost(lits, std::max(0, limit));
        }
    }
    // A teacher's lessons with one class on different days, where the week has the days.
    if (m_dayRules != DayRules::Left) {
        for (const auto &[key, days] : teacherClassDays) {
            // One lesson entry alone keeps the rule by its own starts a day.
            if (teacherClassStarts[key] > static_cast<int>(days.size()) ||
                teacherClassUnits[key] < 2)
                continue;
            for (const auto &[d, lits] : days)
                m_enc.atMost(lits, 1);
        }
        fewestDoubledDays();
    }
    for (const auto &[c, cover] : classes) {
        const int g = guard([&] { return MakerTexts::CompletionClass(classText(c)); });
        for (const auto &[s, lits] : cover.bySlot)
            m_enc.atMost(lits, 1, g);
    }
    for (const auto &[room, cover] : rooms) {
        const int g = guard([&] { return MakerTexts::CompletionRoom(m_model.roomText(room)); });
        for (const auto &[s, lits] : cover.bySlot)
            m_enc.atMost(lits, 1, g);
    }
    if (m_guarded)
        return;
    // A class, teacher or room whose lessons fill the periods open to it is busy in every
    // one of them: said outright, the solver need not find it out by search.
    for (const auto *resources : {&teachers, &classes, &rooms}) {
        for (const auto &[key, cover] : *resources) {
            if (cover.demand != static_cast<int>(cover.bySlot.size()))
                continue;
            for (const auto &[s, lits] : cover.bySlot)
                m_enc.clause(lits);
        }
    }
    // The same by the day, for classes: no more lessons on a day than the periods it has
    // open, and as many as that where the lessons fill the week. The day rules have the
    // solver choose days before periods; these counts tell it at once that a class's day is
    // full, where one lesson a period alone has it try every way the lessons could share the
    // periods. (Teachers and rooms, with free periods to spare, gain nothing by them.)
    for (const auto &[c, cover] : classes) {
        const bool fills = cover.demand == static_cast<int>(cover.bySlot.size());
        std::array<int, 7> open{};
        for (const auto &entry : cover.bySlot)
            ++open[dayOfSlot(entry.first)];
        for (int d = 1; d <= 6; ++d) {
            std::vector<int> lits;
            for (const Unit *u : classUnits[c]) {
                const auto it = u->dayLessons.find(d);
                if (it != u->dayLessons.end())
                    lits.insert(lits.end(), it->second.begin(), it->second.end());
            }
            if (static_cast<int>(lits.size()) <= open[d])
                continue;
            if (fills)
                m_enc.exactly(lits, open[d]);
            else
                m_enc.atMost(lits, open[d]);
        }
    }
}

// How a search starts from the earlier placements.
enum class Start
{
    Keeping,   // keeps as many as the week allows
    Preferred, // only as first choices, with its own random seed
    Fresh,     // not at all, with its own random seed
    Over,      // not at all, after a search that kept them gave up: otherwise as Keeping
};

struct ConflictLimits
{
    int keeping = kKeepingConflicts; // a try with earlier placements assumed
    int free = 0;                    // a try without them (0: no limit)
};

// An earlier placement: the variable of its start, and its unit.
struct Hint
{
    int lit = 0;
    std::size_t unit = 0;
};

// Solves keeping as many of the earlier placements (hints) as the week allows: they are
// assumed, and those a failed try needed are let go until the rest has an answer. With
// `wholeUnits` the other placements of their units go with them: a unit that had to give up
// one lesson's place mostly gives up the others' in the next tries, and one try for them all
// saves those tries, each of which sets every placement again. (The search that loosens the
// spacing lets them go one by one: on a school with little room to spare it finds its week
// sooner that way.) A try with placements assumed stops after `limits.keeping` conflicts and
// one without after `limits.free` (0: at the end). A try with placements assumed that runs
// out of conflicts ends the search: proving that a set of them cannot stay can take far
// longer than finding a week without them, and a week that keeps them that badly is one whose
// teachers have little time to spare, where the placements lead a search astray. The caller
// then starts over without them, on a new solver: what this one learnt under them, and the
// placements as its first choices, would lead it astray still.
// 10: an answer, 20: none even without the placements, kKeepingGaveUp: see above, 0: stopped,
// out of time or out of conflicts.
constexpr int kKeepingGaveUp = 30;

int solveKeeping(CaDiCaL::Solver &solver, const std::vector<Hint> &hints, bool wholeUnits,
                 ConflictLimits limits, const Budget &budget)
{
    std::vector<char> gone(hints.size(), 0);
    std::vector<char> unitGone;
    for (;;) {
        bool assumed = false;
        for (std::size_t i = 0; i < hints.size(); ++i) {
            if (!gone[i]) {
                solver.assume(hints[i].lit);
                assumed = true;
            }
        }
        if (assumed)
            solver.limit("conflicts", limits.keeping);
        else if (limits.free > 0)
            solver.limit("conflicts", limits.free);
        const int answer = solver.solve();
        if (answer == 0 && assumed && !budget.halted())
            return kKeepingGaveUp;
        if (answer != 20)
            return answer;
        bool released = false;
        unitGone.clear();
        for (std::size_t i = 0; i < hints.size(); ++i) {
            if (!gone[i] && solver.failed(hints[i].lit)) {
                gone[i] = released = true;
                if (!wholeUnits)
                    continue;
                if (unitGone.size() <= hints[i].unit)
                    unitGone.resize(hints[i].unit + 1, 0);
                unitGone[hints[i].unit] = 1;
            }
        }
        if (!released)
            return 20;
        for (std::size_t i = 0; i < hints.size(); ++i) {
            if (hints[i].unit < unitGone.size() && unitGone[hints[i].unit])
                gone[i] = 1;
        }
    }
}

// The starts (indices into Unit::starts) each unit has in an answer.
using Answer = std::vector<std::vector<std::size_t>>;

Answer readAnswer(CaDiCaL::Solver &solver, const Model &model)
{
    Answer chosen(model.units.size());
    for (std::size_t n = 0; n < model.units.size(); ++n) {
        const Unit &u = model.units[n];
        for (std::size_t i = 0; i < u.starts.size(); ++i) {
            if (solver.val(u.vars[i]) > 0)
                chosen[n].push_back(i);
        }
    }
    return chosen;
}

bool breaksSpacing(const Unit &u, const std::vector<std::size_t> &chosen)
{
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        for (std::size_t j = i + 1; j < chosen.size(); ++j) {
            const int a = u.starts[chosen[i]];
            const int b = u.starts[chosen[j]];
            if (dayOfSlot(a) != dayOfSlot(b) && spacingForbids(u.spacing, a, b))
                return true;
        }
    }
    return false;
}

bool keeps(const Preference &rule, const Model &model, const Answer &chosen)
{
    if (rule.kind == Preference::Kind::Spacing) {
        const std::size_t n = rule.units.front();
        return !breaksSpacing(model.units[n], chosen[n]);
    }
    std::map<int, int> lessons;
    for (std::size_t n : rule.units) {
        for (std::size_t i : chosen[n])
            ++lessons[dayOfSlot(model.units[n].starts[i])];
    }
    for (int d : rule.days) {
        if (lessons[d] < 1 || lessons[d] > rule.mostPerDay)
            return false;
    }
    return true;
}

// Moves lessons until the answer keeps the preferences it breaks, one at a time: the lessons
// of the rule's teacher and class may move, with every lesson of those lessons' teachers
// (and, when that is not enough, of their classes); the rest of the week stays, and every
// preference kept so far stays kept, so each success leaves a breach fewer. Returns, per
// kind, the preferences left broken.
std::map<Preference::Kind, int> keepPreferences(CaDiCaL::Solver &solver, const Model &model,
                                                const std::vector<Preference> &rules,
                                                const Budget &budget, Answer &chosen)
{
    const std::vector<Unit> &units = model.units;
    std::map<int, std::vector<std::size_t>> byTeacher, byClass;
    for (std::size_t n = 0; n < units.size(); ++n) {
        for (int id : units[n].teachers)
            byTeacher[id].push_back(n);
        for (int c : units[n].classes)
            byClass[c].push_back(n);
    }
    std::vector<char> broken(rules.size(), 0);
    auto findBroken = [&] {
        for (std::size_t r = 0; r < rules.size(); ++r)
            broken[r] = !keeps(rules[r], model, chosen);
    };
    findBroken();
    std::vector<char> movable(units.size(), 0);
    // True when the rule b now holds.
    auto tryMove = [&](std::size_t b, bool wide) {
        std::fill(movable.begin(), movable.end(), 0);
        std::vector<std::size_t> near;
        for (std::size_t u : rules[b].units) {
            for (int id : units[u].teachers)
                near.insert(near.end(), byTeacher[id].begin(), byTeacher[id].end());
            for (int c : units[u].classes)
                near.insert(near.end(), byClass[c].begin(), byClass[c].end());
        }
        for (std::size_t n : near) {
            movable[n] = 1;
            for (int id : units[n].teachers)
                for (std::size_t m : byTeacher[id])
                    movable[m] = 1;
            if (wide) {
                for (int c : units[n].classes)
                    for (std::size_t m : byClass[c])
                        movable[m] = 1;
            }
        }
        for (std::size_t n = 0; n < units.size(); ++n) {
            if (!movable[n]) {
                for (std::size_t i : chosen[n])
                    solver.assume(units[n].vars[i]);
            }
        }
        for (std::size_t r = 0; r < rules.size(); ++r) {
            if (r == b || !broken[r])
                solver.assume(rules[r].lit);
        }
        solver.limit("conflicts", kRepairConflicts);
        if (solver.solve() != 10)
            return false;
        chosen = readAnswer(solver, model);
        findBroken();
        return true;
    };
    for (int round = 0; round < kRepairRounds; ++round) {
        bool mended = false;
        for (std::size_t b = 0; b < rules.size(); ++b) {
            if (!broken[b] || budget.halted())
                continue;
            mended = tryMove(b, false) || tryMove(b, true) || mended;
        }
        if (!mended)
            break;
    }
    std::map<Preference::Kind, int> left;
    for (std::size_t r = 0; r < rules.size(); ++r)
        left[rules[r].kind] += broken[r];
    return left;
}

// One search of the week under the given day rules, from the earlier placements.
struct WeekSearch
{
    int answer = 0; // as solveKeeping
    Answer chosen;  // with an answer
    int spacingBroken = 0;
};

// One search of the week on a new solver; with kKeepingGaveUp (see solveKeeping) it has
// ended without calling `ended`.
int searchOnce(Model &model, DayRules dayRules, Budget &budget, MakerWorkspace *shown,
               const std::function<void(const WeekSearch &)> &ended, Start start, WeekSearch &out)
{
    CaDiCaL::Solver solver;
    // Tuned for problems that have an answer: the usual case.
    solver.configure("sat");
    solver.set("quiet", 1);
    // Simplifying the formula between searches costs more than it saves on these weeks: on a
    // school with little time to spare the week is found in about half the time without it.
    for (const char *option : {"elim", "subsume", "probe", "vivify"})
        solver.set(option, 0);
    // A lesson takes one of its many allowed starts: each is tried as not taken first.
    solver.set("phase", 0);
    if (start == Start::Preferred || start == Start::Fresh)
        solver.set("seed", kSecondSeed);
    Problem problem(model, solver, false, dayRules, start != Start::Fresh, &budget);
    if (!problem.complete())
        return 0;
    // Start from where the earlier steps put things, and keep as many of those placements as
    // the week allows.
    std::vector<Hint> hints;
    if (start == Start::Keeping || start == Start::Preferred) {
        for (const Unit &u : model.units) {
            for (std::size_t i = 0; i < u.starts.size(); ++i) {
                if (u.hints.count(u.starts[i]) == 0)
                    continue;
                solver.phase(u.vars[i]);
                hints.push_back({u.vars[i], static_cast<std::size_t>(&u - model.units.data())});
            }
        }
    }
    if (start != Start::Keeping)
        hints.clear();
    ConflictLimits limits;
    if (dayRules == DayRules::Kept) {
        limits = start == Start::Fresh ? ConflictLimits{0, kFreshConflicts}
                                       : ConflictLimits{kStrictKeepingConflicts, kStrictConflicts};
    }
    solver.connect_terminator(&budget);
    out.answer = solveKeeping(solver, hints, dayRules == DayRules::Kept, limits, budget);
    if (out.answer == 10) {
        out.chosen = readAnswer(solver, model);
        if (shown && dayRules == DayRules::SpacingLoose)
            shown->setLabel2(MakerTexts::CompletionRepairing());
        out.spacingBroken = keepPreferences(solver, model, problem.preferences, budget,
                                            out.chosen)[Preference::Kind::Spacing];
    }
    solver.disconnect_terminator();
    if (out.answer != kKeepingGaveUp)
        ended(out);
    return out.answer;
}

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
    const std::function<void()> &startingOver = [] {})
{
    WeekSearch out;
    if (searchOnce(model, dayRules, budget, shown, ended, start, out) == kKeepingGaveUp) {
        out = WeekSearch{};
        startingOver();
        searchOnce(model, dayRules, budget, shown, ended, Start::Over, out);
    }
    return out;
}

} // namespace

QStringList CompletionStage::simpleCounts()
{
    Model model(m_work);
    model.computeStarts();
    return model.countFindings();
}

CompletionResult CompletionStage::run()
{
    MakerWorkspace &s = m_work;
    QElapsedTimer clock;
    clock.start();
    CompletionResult result;
    const qint64 limitMs = static_cast<qint64>(std::max(1, s.options().completionSeconds)) * 1000;
    auto finish = [&](CompletionResult::Status status) {
        result.status = status;
        result.seconds = clock.elapsed() / 1000.0;
        return result;
    };

    s.setLabel2(MakerTexts::CompletionPreparing());
    Model model(s);
    model.computeStarts();
    if (s.StopFlag())
        return finish(CompletionResult::Status::Stopped);
    result.explanation = model.countFindings() + model.blockedFixedTimes();
    if (!result.explanation.isEmpty())
        return finish(CompletionResult::Status::Impossible);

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
    std::atomic<bool> helperWon{false}; // the second thread has a week: the first stops
    std::atomic<bool> ownDone{false};   // the maker's thread has ended its searches
    Budget budget(s, clock, limitMs, true, helperWon);
    Budget helperBudget(s, clock, limitMs, false, ownDone);
    Model helperModel = model; // its own variables
    // The earlier steps leave most lessons unplaced only on a school whose teachers have
    // little time to spare (elsewhere they place five in six). There the search that keeps
    // their placements gives up, and the one that starts afresh starts at once beside it; a
    // week it finds still waits until the keeping search has given up or run its time alone,
    // so that placements that can stay (a partly filled week of an easy school) do.
    int placedBefore = 0;
    int lessonsToPlace = 0;
    for (const Unit &u : model.units) {
        placedBefore += static_cast<int>(u.hints.size()) * u.length;
        lessonsToPlace += u.count * u.length;
    }
    const bool littleToKeep = 2 * placedBefore < lessonsToPlace;
    WeekSearch own;
    WeekSearch helper;
    bool helperStrict = false;
    {
        std::atomic<bool> strictEnded{false};
        std::atomic<bool> strictRefuted{false}; // no week keeps every rule
        // The earlier placements could not stay: a school with little time to spare, on which
        // the search that starts afresh should not wait.
        std::atomic<bool> keepingGaveUp{false};
        std::atomic<bool> freshFound{false}; // the search that starts afresh has a week
        const qint64 aloneUntil = clock.elapsed() + kStrictAloneMs;
        // A failure on either thread (out of memory) ends both searches and is raised here.
        std::exception_ptr helperError;
        std::exception_ptr ownError;
        std::thread helperThread([&] {
            try {
                helper = searchWeek(
                    helperModel, DayRules::Kept, helperBudget, nullptr,
                    [&](const WeekSearch &w) {
                        helperStrict = w.answer == 10;
                        helperWon = helperStrict;
                        strictRefuted = w.answer == 20;
                        strictEnded = true;
                    },
                    Start::Keeping,
                    [&] {
                        keepingGaveUp = true;
                        if (freshFound)
                            ownDone = true;
                    });
                if (!helperStrict && !helperBudget.halted()) {
                    helper = searchWeek(
                        helperModel, DayRules::SpacingLoose, helperBudget, nullptr,
                        [&](const WeekSearch &w) { helperWon = w.answer == 10; }, Start::Preferred);
                }
            } catch (...) {
                helperError = std::current_exception();
                helper = WeekSearch{};
                strictEnded = true;
                helperWon = true;
            }
        });
        // The search that keeps every rule runs alone at first: most schools have their week
        // from it before a second search would have been built, and two searches at once run
        // slower each.
        auto keepingMayGoOn = [&] {
            return !strictEnded && !keepingGaveUp && clock.elapsed() < aloneUntil && !s.StopFlag();
        };
        while (!littleToKeep && keepingMayGoOn())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        try {
            if (!helperWon && !strictRefuted) {
                own = searchWeek(
                    model, DayRules::Kept, budget, &s,
                    [&](const WeekSearch &w) {
                        freshFound = w.answer == 10;
                        ownDone = freshFound && !keepingMayGoOn();
                    },
                    Start::Fresh);
                while (freshFound && !helperWon && keepingMayGoOn())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (!helperWon && own.answer != 10 && !budget.halted()) {
                own = searchWeek(model, DayRules::SpacingLoose, budget, &s,
                                 [&](const WeekSearch &) { ownDone = true; });
            }
        } catch (...) {
            ownError = std::current_exception();
        }
        ownDone = true;
        helperThread.join();
        if (ownError)
            std::rethrow_exception(ownError);
        if (helperError)
            std::rethrow_exception(helperError);
    }
    // Both models list the same units with the same starts: an answer reads on either.
    const WeekSearch *found = nullptr;
    WeekSearch left;
    if (helper.answer == 10 &&
        (helperStrict || own.answer != 10 || helper.spacingBroken < own.spacingBroken)) {
        found = &helper;
    } else if (own.answer == 10) {
        found = &own;
    } else if (!budget.stopped && !budget.outOfTime) {
        s.setLabel2(MakerTexts::CompletionSearching(static_cast<int>(clock.elapsed() / 1000)));
        left = searchWeek(model, DayRules::Left, budget, &s, [](const WeekSearch &) {});
        if (left.answer == 10)
            found = &left;
    }
    if (found) {
        if (s.StopFlag())
            return finish(CompletionResult::Status::Stopped);
        result.spacingBroken = found->spacingBroken;
        result.relaxed = found == &left;
        // Write the answer, all or nothing.
        s.setLabel2(MakerTexts::CompletionWriting());
        PendingWeeks pending(s.timetable());
        for (const auto &[id, periods] : model.movable) {
            Week &w = pending.edit(id);
            for (int x : periods)
                MakerWorkspace::emptySlot(w.slot[x]);
        }
        const SchoolRecords &school = s.school();
        for (std::size_t n = 0; n < model.units.size(); ++n) {
            const Unit &u = model.units[n];
            const bool pairFixed =
                !u.group && school.master(u.record).assign[u.entry].consecutive == 1;
            for (const std::size_t i : found->chosen[n]) {
                result.lessons += u.length;
                if (u.hints.count(u.starts[i]))
                    result.kept += u.length;
                for (int k = 0; k < u.length; ++k) {
                    for (const auto &[id, label] : u.labels) {
                        TableSlot &slot = pending.edit(id).slot[u.starts[i] + k];
                        slot.code = u.code;
                        slot.label = label;
                        // Step 2 marks the pairs it places; step 4 keeps them by it.
                        slot.fixed = pairFixed ? u"1"_s : u"0"_s;
                    }
                }
            }
        }
        if (s.StopFlag())
            return finish(CompletionResult::Status::Stopped);
        if (!pending.commit())
            throw MakerWriteError{pending.lastError()};
        s.markTableChanged();
        s.setLabel2(MakerTexts::Success());
        return finish(CompletionResult::Status::Complete);
    }
    if (budget.stopped)
        return finish(CompletionResult::Status::Stopped);
    if (budget.outOfTime) {
        result.explanation << MakerTexts::CompletionOutOfTime(static_cast<int>(limitMs / 1000));
        return finish(CompletionResult::Status::OutOfTime);
    }

    // No timetable exists: find a small set of requirements that cannot hold together.
    s.setLabel2(MakerTexts::CompletionExplaining());
    CaDiCaL::Solver solver;
    solver.set("quiet", 1);
    Problem problem(model, solver, true, DayRules::Left);
    solver.connect_terminator(&budget);
    std::vector<Problem::Guard> core = problem.guards;
    auto solveWith = [&](const std::vector<Problem::Guard> &assumed) {
        for (const Problem::Guard &g : assumed)
            solver.assume(g.lit);
        return solver.solve();
    };
    if (solveWith(core) == 20) {
        std::vector<Problem::Guard> failed;
        for (const Problem::Guard &g : core) {
            if (solver.failed(g.lit))
                failed.push_back(g);
        }
        core = failed;
        // Drop what the proof does not need, while the budget lasts.
        for (std::size_t i = 0; i < core.size() && !budget.outOfTime && !budget.stopped;) {
            std::vector<Problem::Guard> without = core;
            without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
            if (solveWith(without) == 20) {
                std::vector<Problem::Guard> kept;
                for (const Problem::Guard &g : without) {
                    if (solver.failed(g.lit))
                        kept.push_back(g);
                }
                core = kept;
            } else {
                ++i;
            }
        }
    } else {
        core.clear();
    }
    solver.disconnect_terminator();
    if (budget.stopped)
        return finish(CompletionResult::Status::Stopped);
    QStringList names;
    for (const Problem::Guard &g : core) {
        if (!names.contains(g.text))
            names << g.text;
    }
    result.explanation << MakerTexts::CompletionConflict(names);
    return finish(CompletionResult::Status::Impossible);
}

} // namespace soranowa
