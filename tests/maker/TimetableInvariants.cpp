/*
 * Checks a made timetable against rules it must never break and returns readable problem lines,
 * leaving the failing to the caller. takeSnapshot copies the weeks of staff 1 to 100 before a run.
 * timetableProblems compares each slot with that snapshot, so closed periods, meetings and
 * homerooms must come back unchanged. It then scans the 48 slots, 8 per day, noting who holds each
 * class and room, and afterwards checks lesson counts and pairs per assignment and per group.
 * fixedGroupProblems checks that every group with fixed places is held there by each of its
 * teachers who has a record.
 */
#include "TimetableInvariants.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"

#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::test {

namespace {

QString where(int slot)
{
    // Slots run 8 to a day, so slot 11 gives index (11-1)/8 = 1, the second weekday character, and
    // period (11-1)%8+1 = 3.
    return QString(u"月火水木金土"_s[(slot - 1) / 8]) + QString::number((slot - 1) % 8 + 1);
}

bool usable(const SchoolRecords &school, int id)
{
    // IdIndex returning 0 means the staff number has no record, so such numbers and those outside
    // 1..100 are ignored in the group checks.
    return id >= 1 && id <= 100 && school.IdIndex(id) > 0;
}

// Index of the teacher's assignment a slot holds, -1 when none.
int assignmentOf(const StaffMember &staff, const TableSlot &slot)
{
    // All 20 entries are searched. The first entry whose class matches and whose label names the
    // slot's subject wins, so two matching entries count as the earlier one.
    for (int k = 0; k < 20; ++k) {
        if (staff.rec.assign[k].classCode == slot.code && staff.labelNames(k, slot.label))
            return k;
    }
    return -1;
}

} // namespace

WeekSnapshot takeSnapshot(const TimetableSource &timetable)
{
    WeekSnapshot snapshot;
    for (int id = 1; id <= 100; ++id)
        snapshot.weeks[id] = timetable.week(id);
    return snapshot;
}

QStringList timetableProblems(const SchoolRecords &school, const TimetableSource &timetable,
                              const WeekSnapshot &before)
{
    QStringList problems;
    // Fixed periods of groups: the only lessons allowed beyond a day's periods.
    std::set<std::pair<int, int>> fixedSlots; // (group, slot)
    // Groups are numbered 1..156 and have at most 10 fixed places. A negative day or period leaves
    // that lesson free; 0-based day 1, period 2 becomes slot 1*8+2+1 = 11.
    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec &g = school.group(t);
        for (int k = 0; k < g.periods && k < 10; ++k) {
            if (g.placeDay[k] >= 0 && g.placePeriod[k] >= 0)
                fixedSlots.insert({t, g.placeDay[k] * 8 + g.placePeriod[k] + 1});
        }
    }

    std::map<std::pair<int, int>, int> assignmentCount; // (record, entry) -> lessons
    std::map<std::pair<int, int>, std::vector<int>> assignmentSlots;
    std::map<int, std::set<int>> groupSlots;
    for (int s = 1; s <= 48; ++s) {
        const int day = (s - 1) / 8 + 1;
        const int period = (s - 1) % 8 + 1;
        std::map<QString, QStringList> classes; // class code -> who takes it
        std::map<int, QStringList> rooms;
        std::set<int> groupsHere;
        for (int id = 1; id <= 100; ++id) {
            const int record = school.IdIndex(id);
            const TableSlot slot = timetable.slot(id, s);
            const TableSlot old = before.weeks[id].slot[s];
            // Closed periods, meetings and homerooms stay as they were.
            if (old.code.contains(u'×') || (old.code.isEmpty() && !old.label.isEmpty()) ||
                containsLhrAnyCase(old.label)) {
                if (slot.code != old.code || slot.label != old.label)
                    problems << u"%1 staff %2: '%3/%4' became '%5/%6'"_s.arg(where(s)).arg(id).arg(
                        old.code, old.label, slot.code, slot.label);
            }
            // This skip comes after the unchanged check, so staff numbers without a record are
            // still held to their closed periods and meetings.
            if (record == 0 || !isLessonCode(slot.code))
                continue;
            const StaffMember &staff = school.staff(record);
            const QString who = QString::number(id) + u':' + slot.code;
            switch (codeKind(slot.code)) {
            case CodeKind::SingleClass: {
                classes[slot.code] << who;
                // A homeroom still counts against its class in the clash check, but it needs no
                // assignment and may lie beyond the day's periods.
                if (containsLhrAnyCase(slot.label))
                    break;
                if (period > timetable.periodCount(day))
                    problems
                        << u"%1 staff %2: %3 beyond the day's periods"_s.arg(where(s)).arg(id).arg(
                               slot.code);
                const int k = assignmentOf(staff, slot);
                if (k < 0) {
                    problems << u"%1 staff %2: %3/%4 is none of the assignments"_s.arg(where(s))
                                    .arg(id)
                                    .arg(slot.code, slot.label);
                    break;
                }
                // Counts and slots are kept per record and entry; slots arrive in ascending order,
                // which the pair checks below rely on.
                ++assignmentCount[{record, k}];
                assignmentSlots[{record, k}].push_back(s);
                if (const int room = staff.rec.assign[k].room; room > 0)
                    rooms[room] << who;
                break;
            }
            case CodeKind::Group: {
                const int t = TenkaiNo(slot.code);
                // Every teacher of a group holds its code, so only the first holder found in a
                // slot stands for the group's classes and rooms; otherwise each teacher would
                // report a clash with itself.
                if (groupsHere.insert(t).second) {
                    const TenkaiRec &g = school.group(t);
                    groupSlots[t].insert(s);
                    // The class code is the group code's first two characters plus the flag index:
                    // group "1-A" with flag 3 set takes class "1-3".
                    for (int c = 1; c < 15; ++c) {
                        if (g.classFlags[c] == 1)
                            classes[slot.code.left(2) + QString::number(c)] << who;
                    }
                    for (int k = 0; k < 15; ++k) {
                        if (g.room[k] > 0 && g.teacher[k] > 0)
                            rooms[g.room[k]] << who;
                        // Each group teacher who has a record must hold the same code at this
                        // slot, or the group is split across periods.
                        if (usable(school, g.teacher[k]) &&
                            timetable.slot(g.teacher[k], s).code != slot.code)
                            problems << u"%1 %2: teacher %3 of the group is elsewhere"_s
                                            .arg(where(s), slot.code)
                                            .arg(g.teacher[k]);
                    }
                    // A group may go beyond the day's periods only where its own fixed place puts
                    // it.
                    if (period > timetable.periodCount(day) && !fixedSlots.count({t, s}))
                        problems << u"%1 %2 beyond the day's periods"_s.arg(where(s), slot.code);
                }
                break;
            }
            default:
                break;
            }
        }
        // Two takers of one class or one room in the same slot is a clash, and the listing names
        // every staff number and code involved.
        for (const auto &[cls, takers] : classes) {
            if (takers.size() > 1)
                problems << u"%1 class %2 twice: %3"_s.arg(where(s), cls, takers.join(u' '));
        }
        for (const auto &[room, takers] : rooms) {
            if (takers.size() > 1)
                problems << u"%1 room %2 twice: %3"_s.arg(where(s)).arg(room).arg(
                    takers.join(u' '));
        }
    }

    for (const auto &[key, count] : assignmentCount) {
        const TantouEntry &e = school.master(key.first).assign[key.second];
        // Fewer lessons than the weekly count is not reported here; only an excess is.
        if (count > e.periods)
            problems << u"record %1 %2/%3: %4 lessons for %5 a week"_s.arg(key.first)
                            .arg(e.classCode, e.subject)
                            .arg(count)
                            .arg(e.periods);
        const std::vector<int> &held = assignmentSlots[key];
        // These checks apply to a two-lesson consecutive entry only once both lessons are placed.
        // Slots 3 and 5 share day 1 but are not adjacent; slots 8 and 9 are adjacent numbers on
        // days 1 and 2, which the next check reports.
        if (e.consecutive == 1 && e.periods == 2 && held.size() == 2 && held[1] != held[0] + 1 &&
            ((held[0] - 1) / 8 == (held[1] - 1) / 8))
            problems << u"record %1 %2: pair not adjacent"_s.arg(key.first).arg(e.classCode);
        if (e.consecutive == 1 && e.periods == 2 && held.size() == 2 &&
            (held[0] - 1) / 8 != (held[1] - 1) / 8)
            problems << u"record %1 %2: pair on two days"_s.arg(key.first).arg(e.classCode);
    }
    for (const auto &[t, held] : groupSlots) {
        const TenkaiRec &g = school.group(t);
        // held is a set of slot numbers, so a group counts one lesson per slot however many of its
        // teachers hold it.
        if (static_cast<int>(held.size()) > g.periods)
            problems
                << u"group %1: %2 lessons for %3 a week"_s.arg(t).arg(held.size()).arg(g.periods);
        if (g.consecutive == 1 && g.periods == 2 && held.size() == 2 &&
            *held.rbegin() != *held.begin() + 1)
            problems << u"group %1: pair not adjacent"_s.arg(t);
    }
    return problems;
}

QStringList fixedGroupProblems(const SchoolRecords &school, const TimetableSource &timetable)
{
    QStringList problems;
    for (int t = 1; t <= 156; ++t) {
        const TenkaiRec &g = school.group(t);
        // Groups whose period count lies outside 1..9, or whose first lesson has no fixed day, are
        // skipped as having no fixed places to check.
        if (g.periods < 1 || g.periods > 9 || g.placeDay[0] < 0)
            continue;
        // The expected code is rebuilt from the group's grade and trimmed letter, for example
        // grade 1 with letter "A " gives "1-A".
        const QString code = QString::number(g.grade) + u'-' + g.letter.trimmed();
        for (int k = 0; k < g.periods; ++k) {
            if (g.placeDay[k] < 0 || g.placePeriod[k] < 0)
                continue;
            const int s = g.placeDay[k] * 8 + g.placePeriod[k] + 1;
            // Every teacher entry of the group is tried; zero and unknown staff numbers drop out
            // through usable.
            for (const int16_t id : g.teacher) {
                if (usable(school, id) && timetable.slot(id, s).code != code)
                    problems
                        << u"%1 not at its fixed %2 for staff %3"_s.arg(code, where(s)).arg(id);
            }
        }
    }
    return problems;
}

} // namespace soranowa::test
