/*
 * Places lessons that must take consecutive periods, in three steps. MakeConti01 writes fixed
 * groups at their stored times. MakeConti02 draws free groups by weighted random draws.
 * MakeConti03 places each teacher's single-class consecutive assignments. The last two retry whole
 * passes, up to 101, emptying the movable lessons each time; m_blocked keeps the reason for the
 * latest failure. When a teacher's pair finds no start, placeTeacher rewinds that teacher, and
 * then the earlier teachers sharing a class or room, and runs searchPairs, a bounded backtracking
 * search over their pairs together.
 */
#include "maker/ConsecutiveStep.h"

#include "board/LessonCodes.h"
#include "data/TextUtil.h"
#include "maker/LoadRules.h"
#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

using FixKind = MakerWorkspace::FixKind;

// Only records with a positive Id and a job code below 8 take part in the pair steps.
bool isRegularTeacher(const MakerWorkspace &s, int r)
{
    return s.school().Id(r) > 0 && s.school().master(r).jobCode < 8;
}

// A single-class pair starts in period 1, 3, 5, 7 or 8 and ends within the day.
bool singlePairStart(const MakerWorkspace &s, int day, int period)
{
    // Example: on a day of 6 periods the starts are 1, 3 and 5; a start in period 7 needs a day of
    // at least 8 periods.
    return period != 2 && period != 4 && period != 6 && period + 1 <= s.periodCount(day);
}

// The starts where the teacher's pair may go now, each with the chance the weighted day draw
// and the period draw give it.
std::vector<MakerWorkspace::SlotChoice> pairStarts(const MakerWorkspace &s, int r, int staffId,
                                                   const TantouEntry &entry)
{
    const QString code = CleanStr(entry.classCode);
    const QString label = slotLabelOf(entry.subject);
    const Week &w = s.weekRef(staffId);
    // Indexed by day 1 to 6; a day whose weighted free count is below one offers no start.
    const std::array<int, 7> free = s.weightedDayFree(w);
    std::vector<MakerWorkspace::SlotChoice> starts;
    for (int d = 1; d <= 6; ++d) {
        if (free[d] < 1)
            continue;
        for (int p = 1; p < s.periodCount(d); ++p) {
            if (!singlePairStart(s, d, p))
                continue;
            const int slot = slotIndex(d, p);
            // Both slots must be empty in the teacher's own week, not only pass placementTest,
            // which alone could let a slot already holding the same class be written over.
            if (!w.slot[slot].code.isEmpty() || !w.slot[slot + 1].code.isEmpty())
                continue;
            if (!s.placementTest(code, r, slot, entry.room) ||
                !s.placementTest(code, r, slot + 1, entry.room))
                continue;
            // A copy, so the load check sees the pair without touching the stored week.
            Week tried = w;
            for (const int at : {slot, slot + 1}) {
                tried.slot[at].code = code;
                tried.slot[at].label = label;
            }
            // The weight is the day's free count times its plain weight; for example, free 3 and
            // plain weight 2 give a chance of 6.
            if (LoadRules::consecutiveSingle(tried, d))
                starts.push_back({slot, free[d] * s.plainWeight(d)});
        }
    }
    return starts;
}

// Nodes a search of one teacher's pairs may visit: enough for the twenty assignments a
// teacher can have, short enough that a pass never waits for it.
constexpr int kPairSearchNodes = 3000;

} // namespace

// Clears from each regular teacher's week every lesson a pair step may move again. What stays is
// LHR, slots holding ×, non-lesson codes, fixed groups and lecturer groups.
void ConsecutiveStep::emptyForPairs()
{
    MakerWorkspace &s = m_work;
    const MakerState &st = s.state();
    for (int r = 1; r <= 100; ++r) {
        if (!isRegularTeacher(s, r))
            continue;
        s.emptySlots(s.school().Id(r), [&](const TableSlot &slot) {
            if (!isLessonCode(slot.code) || containsLhrAnyCase(slot.label) ||
                slot.code.contains(u'×'))
                return false;
            // t is the group number of a group code; it is zero or less for other codes.
            const int t = TenkaiNo(slot.code);
            return !(t > 0 && (st.FixFlag[t] == 1 || s.isLecturerGroup(t)));
        });
    }
}

// Writes each fixed, non-lecturer consecutive group at the day and period stored for each of its
// lessons, with no draws and no retries.
bool ConsecutiveStep::MakeConti01()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    s.setLabel2(MakerTexts::Running());
    s.KoushiTenkaiBuild();
    s.rebuildFixFlag(FixKind::OtherGroups);
    emptyForPairs();

    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec group = s.school().group(t);
        if (st.FixFlag[t] != 1 || s.isLecturerGroup(t) || group.consecutive != 1 ||
            group.periods < 1 || group.periods > 9)
            continue;
        const QString code = s.groupCode(t);
        if (code.isEmpty())
            continue;
        for (int j = 1; j <= group.periods; ++j) {
            // placeDay and placePeriod are held from zero: day 0 period 0 is slot 1, and day 2
            // period 3 is slot 2*8+3+1 = 20.
            const int day = group.placeDay[j - 1];
            const int period = group.placePeriod[j - 1];
            // Without a day and period of its own the lesson has no slot here; it stays
            // where step 1 put it.
            if (day < 0 || day > 5 || period < 0 || period > 7) {
                s.inform(MakerTexts::UnfixedConsecutiveLesson(code, j));
                continue;
            }
            const int slot = day * 8 + period + 1;
            for (std::size_t k = 0; k < group.teacher.size(); ++k) {
                const int teacher = group.teacher[k];
                if (!s.usableTeacher(teacher))
                    continue;
                // One teacher who cannot take the stored slot ends the whole step with false.
                if (!s.placementTest(code, s.school().IdIndex(teacher), slot))
                    return false;
                Week w = s.week(teacher);
                w.slot[slot].code = code;
                w.slot[slot].label = slotLabelOf(group.subject[k]);
                s.writeWeek(teacher, w);
            }
        }
        // A group goes on the list once all of its lessons were handled, including those skipped
        // for lack of a time.
        s.addList1(code);
    }
    s.setLabel2(MakerTexts::Success());
    s.markTableChanged();
    return true;
}

bool ConsecutiveStep::MakeConti02()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    s.KoushiTenkaiBuild();
    s.rebuildFixFlag(FixKind::OtherGroups);
    // Shared by every group of every pass; index 0 is unused, so lessons count from 1 up to 9.
    std::vector<int> days(10, 0);
    std::vector<int> periods(10, 0);

    for (int pass = 1; pass <= 101; ++pass) {
        s.setLabel1(pass);
        // Emptied again at the start of each pass, so a failed pass's partial placements are
        // redrawn from scratch.
        emptyForPairs();
        const bool placed = s.placeGroupsTopGradeFirst(
            [&](int t) {
                const TenkaiRec &group = s.school().group(t);
                // The counterpart of MakeConti01's choice: the consecutive groups not fixed to a
                // time.
                return !s.isLecturerGroup(t) && st.FixFlag[t] != 1 && group.consecutive == 1 &&
                       group.periods >= 1 && group.periods <= 9;
            },
            [&](int t, const QString &code) {
                s.setLabel2(code + MakerTexts::Running());
                return placeFreeGroup(t, code, days, periods);
            });
        if (placed) {
            s.setLabel2(MakerTexts::Success());
            s.markTableChanged();
            return true;
        }
    }
    // Only after all 101 passes failed; the reason shown is the one from the last failure.
    s.inform(MakerTexts::CheckConsecutiveBecause(m_blocked));
    return false;
}

bool ConsecutiveStep::placeFreeGroup(int t, const QString &code, std::vector<int> &days,
                                     std::vector<int> &periods)
{
    MakerWorkspace &s = m_work;
    const TenkaiRec group = s.school().group(t);
    const int n = group.periods;
    if (n == 2)
        return placeGroupPair(t, code, days, periods);
    // A group of any length but two puts its lessons one at a time, each with up to 501 day and
    // period draws.
    for (int k = 1; k <= n; ++k) {
        bool placed = false;
        for (int attempt = 1; attempt <= 501 && !placed; ++attempt) {
            int d = s.drawDay();
            if (s.periodCount(d) < 1)
                continue;
            // dayAmong checks the drawn day against the days recorded for the group, so its
            // lessons spread over the week.
            if (dayAmong(days, n, d))
                continue;
            int p = s.drawPeriod(d);
            if (n == 2 && k == 2) {
                // The pair's second lesson follows the first; a pair never starts after 5.
                p = periods[1] + 1;
                d = days[1];
                if (p > s.periodCount(d) || p > 6)
                    continue;
            }
            const int slot = slotIndex(d, p);
            if (!s.groupFits(t, code, slot))
                continue;
            days[k] = d;
            periods[k] = p;
            // Every teacher of the group must still meet the day's group load rule with this slot
            // added.
            if (!s.groupTeachersPass(t, code, {slot}, [d](const Week &w) {
                    return LoadRules::consecutiveGroup(w, d);
                }))
                continue;
            s.writeGroup(t, code, slot);
            placed = true;
        }
        if (!placed) {
            // Only the latest failure is kept; the message names the group and which lesson,
            // counted from 1, found no slot.
            m_blocked = {code + u' ' + CleanStr(group.groupName) + u" の"_s + QString::number(k) +
                         u"コマ目が入りませんでした。"_s};
            return false;
        }
    }
    return true;
}

bool ConsecutiveStep::placeGroupPair(int t, const QString &code, std::vector<int> &days,
                                     std::vector<int> &periods)
{
    // The pair is one unit: its start is drawn among the starts where both periods pass the
    // test and the load rules, so a first lesson before a blocked period is never chosen.
    MakerWorkspace &s = m_work;
    std::vector<MakerWorkspace::SlotChoice> starts;
    for (int d = 1; d <= 6; ++d) {
        // The day lists are kept from the groups before, as the draw always kept them.
        if (dayAmong(days, 2, d))
            continue;
        // A pair never starts after period 5.
        const int lastStart = std::min(s.periodCount(d) - 1, 5);
        // Example: a 6-period day allows starts up to 5, a 4-period day up to 3, and a 1-period
        // day none.
        for (int p = 1; p <= lastStart; ++p) {
            const int slot = slotIndex(d, p);
            // Both periods must fit the group before its teachers' day load is tested with the two
            // together.
            if (!s.groupFits(t, code, slot) || !s.groupFits(t, code, slot + 1))
                continue;
            if (s.groupTeachersPass(t, code, {slot, slot + 1}, [d](const Week &w) {
                    return LoadRules::consecutiveGroup(w, d);
                }))
                starts.push_back({slot, s.plainWeight(d)});
        }
    }
    // 0 means no start was found; the explanation then walks every day's starts.
    const int slot = s.drawAmong(starts);
    if (slot == 0) {
        m_blocked = explainGroupPair(t, code, days);
        return false;
    }
    s.writeGroup(t, code, slot);
    s.writeGroup(t, code, slot + 1);
    // Recording both lessons on one day makes the next group pairs skip that day.
    days[1] = days[2] = slotDay(slot);
    periods[1] = slotPeriod(slot);
    periods[2] = slotPeriod(slot) + 1;
    return true;
}

bool ConsecutiveStep::placePair(int r, int staffId, const TantouEntry &entry)
{
    MakerWorkspace &s = m_work;
    // One weighted draw over every valid start; false only when there is no start at all.
    const int slot = s.drawAmong(pairStarts(s, r, staffId, entry));
    if (slot == 0)
        return false;
    s.writePair(staffId, s.week(staffId), slot, CleanStr(entry.classCode),
                slotLabelOf(entry.subject));
    s.showTeacher(staffId);
    return true;
}

bool ConsecutiveStep::placeTeacher(int r, int staffId, const std::vector<int> &entries,
                                   std::vector<PlacedTeacher> &placed)
{
    MakerWorkspace &s = m_work;
    const SchoolRecords &school = s.school();
    const Week before = s.week(staffId);
    // The teacher is added, with its week as it was, before anything is written, so a later search
    // can rewind it.
    placed.push_back({r, staffId, entries, before.slot});
    int failedEntry = -1;
    for (const int e : entries) {
        // The first assignment that fails stops the loop; the ones after it are not tried.
        if (!placeAssignment(r, staffId, school.master(r).assign[e])) {
            failedEntry = e;
            break;
        }
    }
    if (failedEntry < 0)
        return true;
    const TantouEntry failed = school.master(r).assign[failedEntry];
    const QString name = CleanStr(school.Name(r));
    const QString lesson =
        name + u" ("_s + CleanStr(failed.classCode) + u") ["_s + CleanStr(failed.subject) + u']';
    // Only a failed pair gets the joint search below; other lengths fail at once.
    if (failed.periods != 2) {
        m_blocked = {lesson + u" の連続コマが入りませんでした。"_s};
        return false;
    }
    // What blocks it where the draws left the week, the other pairs included.
    const QStringList why = explainPair(r, staffId, failed);

    // One by one, an earlier pair can take the only start of a later one: the teacher's
    // pairs are placed together, the most constrained first; then also with the pairs of
    // the teachers before who share a class or a room with them.
    auto restore = [&s](const PlacedTeacher &t) {
        Week w = s.week(t.staffId);
        w.slot = t.before;
        s.writeWeek(t.staffId, w);
    };
    std::vector<PairTask> tasks;
    std::vector<PairTask> others; // the assignments of other lengths, placed after the pairs
    auto addTasks = [&](const PlacedTeacher &t) {
        for (const int e : t.entries)
            (school.master(t.record).assign[e].periods == 2 ? tasks : others)
                .push_back({t.record, t.staffId, e});
    };
    // The teacher's week goes back to before any of its assignments, so the search starts from an
    // empty share of it.
    restore(placed.back());
    addTasks(placed.back());
    // Remembered to tell, at the end, whether partners' pairs were added.
    const std::size_t ownPairs = tasks.size();
    int nodes = 0;
    bool done = searchPairs(tasks, nodes) && placeOthers(others);
    // proven stays true only while every search ended inside the node limit, so its failure
    // covered every choice of starts.
    bool proven = nodes <= kPairSearchNodes;
    if (!done) {
        restore(placed.back());
        // An earlier teacher is a partner when any of its assignments has the same class code, or
        // the same nonzero room, as any of this teacher's.
        const auto shares = [&](const PlacedTeacher &t) {
            for (const int e : t.entries) {
                const TantouEntry &theirs = school.master(t.record).assign[e];
                for (const int own : entries) {
                    const TantouEntry &mine = school.master(r).assign[own];
                    if (CleanStr(theirs.classCode) == CleanStr(mine.classCode) ||
                        (theirs.room > 0 && theirs.room == mine.room))
                        return true;
                }
            }
            return false;
        };
        std::vector<const PlacedTeacher *> partners;
        // The last entry is this teacher's own, so it is left out.
        for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
            if (shares(placed[i]))
                partners.push_back(&placed[i]);
        }
        if (!partners.empty()) {
            // Their weeks go back to before their pairs, newest first, as they were placed.
            for (auto it = partners.rbegin(); it != partners.rend(); ++it)
                restore(**it);
            for (const PlacedTeacher *t : partners)
                addTasks(*t);
            // The count restarts, so the larger search gets the full limit of its own.
            nodes = 0;
            done = searchPairs(tasks, nodes) && placeOthers(others);
            proven = proven && nodes <= kPairSearchNodes;
        }
    }
    if (done)
        return true;
    m_blocked = {lesson + u" の2時間連続を入れる時限がありません。"_s};
    // With more than one pair involved, a second line says whether no combination can exist
    // (proven) or none was found.
    if (tasks.size() > 1) {
        m_blocked
            << (proven ? u"%1 ほかの連続コマ %2 件は、どの組み合わせでも全部は入りません。"_s
                       : u"%1 ほかの連続コマ %2 件を全部入れる組み合わせは見つかりませんでした。"_s)
                   .arg(name)
                   .arg(tasks.size());
    }
    // Example: three pairs and no partners added; the line then speaks of this teacher's three
    // pairs alone, without the others.
    if (tasks.size() == ownPairs && tasks.size() > 1)
        m_blocked.back().replace(u" ほかの"_s, u" の"_s);
    // The per-start reasons taken before the rewind come last.
    m_blocked << why;
    return false;
}

// Places the other lengths by their random draws after the pairs, in the order collected; the
// first failure ends it.
bool ConsecutiveStep::placeOthers(const std::vector<PairTask> &owners)
{
    for (const PairTask &t : owners) {
        if (!placeAssignment(t.record, t.staffId, m_work.school().master(t.record).assign[t.entry]))
            return false;
    }
    return true;
}

// pending is taken by value, so each branch removes its own task without touching its caller's
// list.
bool ConsecutiveStep::searchPairs(std::vector<PairTask> pending, int &nodes)
{
    MakerWorkspace &s = m_work;
    if (pending.empty())
        return true;
    // Each call counts as one node; past the limit the whole search gives up, and that failure
    // proves nothing.
    if (++nodes > kPairSearchNodes)
        return false;
    // The assignment with the fewest starts left goes next; none left ends this branch.
    std::size_t next = 0;
    std::vector<MakerWorkspace::SlotChoice> starts;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const PairTask &t = pending[i];
        std::vector<MakerWorkspace::SlotChoice> here =
            pairStarts(s, t.record, t.staffId, s.school().master(t.record).assign[t.entry]);
        if (here.empty())
            return false;
        // Ties keep the earlier task. Example: tasks with 4, 1 and 3 starts pick the second.
        if (i == 0 || here.size() < starts.size()) {
            next = i;
            starts = std::move(here);
        }
    }
    const PairTask task = pending[next];
    const TantouEntry entry = s.school().master(task.record).assign[task.entry];
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(next));
    const Week before = s.week(task.staffId);
    // Each start in turn, in the order of the draw: drawn by its chance among those left.
    while (!starts.empty()) {
        const int slot = s.drawAmong(starts);
        starts.erase(std::find_if(starts.begin(), starts.end(),
                                  [slot](const auto &c) { return c.slot == slot; }));
        // Written onto the week saved before this task, so each new start replaces the previous
        // try instead of adding to it.
        s.writePair(task.staffId, before, slot, CleanStr(entry.classCode),
                    slotLabelOf(entry.subject));
        if (searchPairs(pending, nodes)) {
            s.showTeacher(task.staffId);
            return true;
        }
        // Restored before the next start, so the remaining tasks see the week without the failed
        // pair.
        s.writeWeek(task.staffId, before);
        // Once over the limit, no level tries a further start.
        if (nodes > kPairSearchNodes)
            return false;
    }
    return false;
}

// For each day and valid start, names the first thing that blocks the pair: a period held as
// blockedBy reports, then the load rule, else that it can be placed. A day with no weighted free
// period gets one line instead.
QStringList ConsecutiveStep::explainPair(int r, int staffId, const TantouEntry &entry) const
{
    const MakerWorkspace &s = m_work;
    const QString code = CleanStr(entry.classCode);
    const QString label = slotLabelOf(entry.subject);
    const QString name = CleanStr(s.school().Name(r));
    const Week &w = s.weekRef(staffId);
    const std::array<int, 7> free = s.weightedDayFree(w);
    QStringList lines;
    for (int d = 1; d <= 6; ++d) {
        if (s.periodCount(d) < 2)
            continue;
        if (free[d] < 1) {
            lines << u"  "_s + s.timetable().dayHeading(d) + u": "_s + name + u" に空き時限なし"_s;
            continue;
        }
        for (int p = 1; p < s.periodCount(d); ++p) {
            if (!singlePairStart(s, d, p))
                continue;
            const int slot = slotIndex(d, p);
            QString reason;
            // The first period's block is reported before the second's.
            for (int k = 0; k < 2 && reason.isEmpty(); ++k) {
                const QString held = s.blockedBy(code, r, slot + k, entry.room);
                if (!held.isEmpty())
                    reason = s.periodText(d, p + k) + u' ' + held;
            }
            if (reason.isEmpty()) {
                Week tried = w;
                for (const int at : {slot, slot + 1}) {
                    tried.slot[at].code = code;
                    tried.slot[at].label = label;
                }
                if (!LoadRules::consecutiveSingle(tried, d))
                    reason = name + u" の1日の授業数の上限 (1～6限に4コマ、1～4限に3コマまで)"_s;
            }
            if (reason.isEmpty())
                reason = u"入れられます"_s;
            // Each line gives the start's period text, a dash, the second period's number and the
            // reason.
            lines << u"  "_s + s.periodText(d, p) + u'-' + QString::number(p + 1) + u": "_s +
                         reason;
        }
    }
    return lines;
}

// The same layout as explainPair for a group pair. A day used by an earlier group pair gets one
// line, and blocks are sought over each usable teacher.
QStringList ConsecutiveStep::explainGroupPair(int t, const QString &code,
                                              const std::vector<int> &days) const
{
    const MakerWorkspace &s = m_work;
    const TenkaiRec &group = s.school().group(t);
    QStringList lines{code + u' ' + CleanStr(group.groupName) +
                      u" の2時間連続を入れる時限がありません。"_s};
    for (int d = 1; d <= 6; ++d) {
        // The same start range as placeGroupPair.
        const int lastStart = std::min(s.periodCount(d) - 1, 5);
        if (lastStart < 1)
            continue;
        if (dayAmong(days, 2, d)) {
            lines << u"  "_s + s.timetable().dayHeading(d) +
                         u": 前の同時展開の連続コマと同じ曜日"_s;
            continue;
        }
        for (int p = 1; p <= lastStart; ++p) {
            const int slot = slotIndex(d, p);
            QString reason;
            for (int k = 0; k < 2 && reason.isEmpty(); ++k) {
                for (std::size_t m = 0; m < group.teacher.size() && reason.isEmpty(); ++m) {
                    if (s.usableTeacher(group.teacher[m])) {
                        const QString held =
                            s.blockedBy(code, s.school().IdIndex(group.teacher[m]), slot + k);
                        if (!held.isEmpty())
                            reason = s.periodText(d, p + k) + u' ' + held;
                    }
                }
            }
            // Runs only when neither period was blocked, and stops at the first teacher who fails
            // the load rule.
            for (std::size_t m = 0; m < group.teacher.size() && reason.isEmpty(); ++m) {
                const int teacher = group.teacher[m];
                if (!s.usableTeacher(teacher))
                    continue;
                Week w = s.weekRef(teacher);
                for (const int at : {slot, slot + 1}) {
                    w.slot[at].code = code;
                    w.slot[at].label = slotLabelOf(group.subject[m]);
                }
                if (!LoadRules::consecutiveGroup(w, d))
                    reason = CleanStr(s.school().Name(s.school().IdIndex(teacher))) +
                             u" の1日の授業数の上限 (1～6限に4コマ、3時限続けて入れない)"_s;
            }
            if (reason.isEmpty())
                reason = u"入れられます"_s;
            lines << u"  "_s + s.periodText(d, p) + u'-' + QString::number(p + 1) + u": "_s +
                         reason;
        }
    }
    return lines;
}

// Places every regular teacher's single-class consecutive assignments, teachers in a fixed order,
// retrying the whole week for up to 101 passes.
bool ConsecutiveStep::MakeConti03()
{
    MakerWorkspace &s = m_work;
    SchoolRecords &school = s.school();
    s.KoushiTenkaiBuild();
    s.rebuildFixFlag(FixKind::OtherGroups);

    // pass rises only on a failure; passes 0 to 100 give 101 tries.
    for (int pass = 0;;) {
        if (pass > 100) {
            s.inform(MakerTexts::CheckConsecutiveBecause(m_blocked));
            return false;
        }
        s.setLabel1(pass + 1);
        s.setLabel2(MakerTexts::Running());

        QStringList workList;
        for (int r = 1; r <= 100; ++r) {
            if (!isRegularTeacher(s, r))
                continue;
            const int staffId = school.Id(r);
            const Week w = s.week(staffId);
            // Load counts slots holding ×, plus each assignment's periods, doubled for group
            // codes; a count outside 0 to 10 adds 0. Example: 4 periods of a class and 3 of a
            // group give 4 + 6 = 10.
            int load = 0;
            for (const TableSlot &slot : w.slot)
                load += slot.code.contains(u'×') ? 1 : 0;
            int consecutive = 0;
            for (const TantouEntry &e : school.master(r).assign) {
                const int periods = e.periods < 0 || e.periods > 10 ? 0 : e.periods;
                load += codeKind(CleanStr(e.classCode)) == CodeKind::Group ? 2 * periods : periods;
                consecutive += e.consecutive == 1 ? 1 : 0;
            }
            // The key sorts by the count of consecutive assignments (its last digit), then load,
            // then record number. Read from the end, teachers with more consecutive assignments
            // and heavier loads go first.
            workList << QString::number(consecutive % 10) + rightNumber(load, 3) +
                            rightNumber(r, 3);
            // Each teacher's single-class lessons outside LHR are cleared before any placing
            // starts, so every teacher of the pass begins from an emptied week.
            s.emptySlots(staffId, [](const TableSlot &slot) {
                return codeKind(slot.code) == CodeKind::SingleClass &&
                       !containsLhrAnyCase(slot.label);
            });
        }
        std::sort(workList.begin(), workList.end());

        bool failed = false;
        // The teachers placed in this pass, in order, for placeTeacher to rewind.
        std::vector<PlacedTeacher> placed;
        for (auto item = workList.crbegin(); item != workList.crend() && !failed; ++item) {
            // The record number is read back out of the sort key.
            const int r = itemNumber(*item, 5, 3);
            const MasterRec &rec = school.master(r);
            if (rec.subjectCode <= 0 || rec.jobCode == 8)
                continue;
            const QString name = school.Name(r);
            s.setLabel2(name + MakerTexts::Running());
            std::vector<int> entries;
            // Only single-class entries marked consecutive are placed here; group ones belong to
            // the group steps.
            for (int e = 0; e < 20; ++e) {
                const TantouEntry &entry = school.master(r).assign[e];
                if (entry.consecutive == 1 &&
                    codeKind(CleanStr(entry.classCode)) == CodeKind::SingleClass)
                    entries.push_back(e);
            }
            // One failing teacher throws the pass away; the next pass empties the week again and
            // places every teacher anew.
            if (!placeTeacher(r, school.Id(r), entries, placed)) {
                ++pass;
                failed = true;
                break;
            }
            for (const int e : entries) {
                const TantouEntry &entry = school.master(r).assign[e];
                s.addList1(name + u'(' + CleanStr(entry.classCode) + u") ["_s +
                           CleanStr(entry.subject) + u']');
            }
        }
        if (failed)
            continue;
        s.markTableChanged();
        s.setLabel2(MakerTexts::Success());
        return true;
    }
}

// Places an assignment of n lessons on n different days, each by weighted day and period draws
// with up to 1000 tries; two periods go through the pair draw, and zero or fewer have nothing to
// place.
bool ConsecutiveStep::placeAssignment(int r, int staffId, const TantouEntry &entry)
{
    MakerWorkspace &s = m_work;
    const QString code = CleanStr(entry.classCode);
    const QString label = slotLabelOf(entry.subject);
    const int n = entry.periods;
    if (n < 1)
        return true;
    if (n == 2)
        return placePair(r, staffId, entry);
    std::vector<int> days(n + 1, 0);
    std::vector<int> periods(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        // Recomputed for each lesson, since the lesson before took a period.
        const QString digits = s.weightedDayDigits(s.week(staffId));
        // No free period left: no try could succeed.
        if (digits.isEmpty())
            return false;
        bool placed = false;
        for (int attempt = 1; attempt <= 1000 && !placed; ++attempt) {
            int d = s.drawWeightedDay(digits);
            if (dayAmong(days, n, d))
                continue;
            int p = s.drawPeriod(d);
            // A pair starts in period 1, 3, 5, 7 or 8.
            if (k == 1 && (p == 2 || p == 4 || p == 6))
                continue;
            if (n == 2 && k == 2) {
                p = periods[1] + 1;
                d = days[1];
                if (p > s.periodCount(d))
                    continue;
            }
            const int slot = slotIndex(d, p);
            Week w = s.week(staffId);
            // Also for the first lesson: the placement test would let another assignment of
            // the same class be written over.
            if (!w.slot[slot].code.isEmpty())
                continue;
            if (!s.placementTest(code, r, slot, entry.room))
                continue;
            days[k] = d;
            periods[k] = p;
            w.slot[slot].code = code;
            w.slot[slot].label = label;
            // The day's load rule is tested on the week with this lesson in it; a failure simply
            // draws again.
            if (!LoadRules::consecutiveSingle(w, d))
                continue;
            w.slot[slot].fixed = u"1"_s;
            s.writeWeek(staffId, w);
            s.showTeacher(staffId);
            placed = true;
        }
        if (!placed)
            return false;
    }
    return true;
}

} // namespace soranowa
