/*
 * Builds the first layers of the timetable: the fixed groups, the lecturer groups and the
 * single-class lessons of the teachers with job code 8. MakeKoushi0 empties every lesson and has
 * MakeFixed place each fixed group at its given day and period. It then places the fixed lecturer
 * groups MakeFixed did not reach and the free lecturer groups, retrying the whole pass after a
 * failure. Both report through KoushiOk and FixedOk, with -1 for success and 0 for failure, and
 * m_fixedPlaced carries MakeFixed's results over to MakeKoushi0. MakeKoushi1 places the lecturers'
 * own assignments, hardest teacher first, drawing each lesson or pair among the slots that pass
 * placementTest.
 */
#include "maker/LecturerStep.h"

#include "board/LessonCodes.h"
#include "data/TextUtil.h"
#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

using FixKind = MakerWorkspace::FixKind;

// Groups whose period count lies outside 1..9 are skipped by every loop here.
bool usablePeriods(int n)
{
    return n >= 1 && n <= 9;
}

} // namespace

// attempt grows only on failure, so after eleven failed passes the step gives up with KoushiOk =
// 0. The group tables and fix flags are rebuilt at the start of every pass.
void LecturerStep::MakeKoushi0()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    int attempt = 0;
    for (;;) {
        s.KoushiTenkaiBuild();
        s.rebuildFixFlag(FixKind::LecturerGroups);
        if (attempt > 10) {
            s.inform(MakerTexts::CheckLecturers());
            st.KoushiOk = 0;
            return;
        }
        s.setLabel1(attempt + 1);
        s.setLabel2(MakerTexts::Initialising());

        // Every lesson goes; closed periods, meetings and homerooms stay.
        for (int staffId = 1; staffId <= 100; ++staffId) {
            s.emptySlots(staffId, [](const TableSlot &slot) {
                return isLessonCode(slot.code) && !containsLhrAnyCase(slot.label);
            });
        }

        // MakeFixed rebuilds the fix flags for all groups, and the loops below read those flags.
        // Any FixedOk other than -1 ends this step as failed.
        MakeFixed();
        if (st.FixedOk != -1) {
            st.KoushiOk = 0;
            return;
        }

        // Fixed lecturer groups. MakeFixed has placed every fixed group of this pass, and
        // placing one again would give it lessons beyond its count; only a group it did not
        // reach (a stop request) is placed here.
        s.clearList1();
        bool failed = false;
        for (int t = 1; t <= 156 && !failed; ++t) {
            if (st.FixFlag[t] != 1 || !s.isLecturerGroup(t) ||
                !usablePeriods(s.school().group(t).periods))
                continue;
            const QString code = s.groupCode(t);
            if (code.isEmpty())
                continue;
            // Gets 101 tries here, against MakeFixed's 51; a failure reports the group and starts
            // a new pass.
            if (!m_fixedPlaced[t] && !placeFixedGroup(t, 101)) {
                s.inform(code + MakerTexts::NotPlacedBox());
                ++attempt;
                failed = true;
                break;
            }
            s.addList1(code);
        }
        if (failed)
            continue;

        // Free lecturer groups, the top grade first.
        const bool freePlaced = s.placeGroupsTopGradeFirst(
            [&](int t) {
                return s.isLecturerGroup(t) && st.FixFlag[t] != 1 &&
                       usablePeriods(s.school().group(t).periods);
            },
            [&](int t, const QString &code) {
                s.setLabel2(code + MakerTexts::Processing());
                if (placeFreeLecturerGroup(t, code))
                    return true;
                s.setLabel2(code + MakerTexts::NotPlacedLabel());
                return false;
            });
        // When the free lecturer groups are not all placed, the pass counts as failed and starts
        // again from an emptied table.
        if (!freePlaced) {
            ++attempt;
            continue;
        }

        s.setLabel2(MakerTexts::Success());
        st.KoushiOk = -1;
        s.markTableChanged();
        return;
    }
}

// Places the n lessons of a free lecturer group, each with up to 101 random tries; a two-lesson
// consecutive group goes to placeGroupPair instead. Lessons written before a failure stay in the
// table until the next pass empties it.
bool LecturerStep::placeFreeLecturerGroup(int t, const QString &code)
{
    MakerWorkspace &s = m_work;
    const TenkaiRec group = s.school().group(t);
    const int n = group.periods;
    if (n == 2 && group.consecutive == 1)
        return placeGroupPair(t, code);
    std::vector<int> days(n + 1, 0);
    std::vector<int> periods(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        bool placed = false;
        for (int attempt = 1; attempt <= 101 && !placed; ++attempt) {
            s.random().reseed();
            int d = s.drawDay();
            if (s.periodCount(d) < 1)
                continue;
            // Refuses a day that dayAmong finds among the first k - 1 recorded days of this group.
            if (dayAmong(days, k - 1, d))
                continue;
            int p = s.drawPeriod(d);
            if (n == 2 && k == 2 && group.consecutive == 1) {
                p = periods[1] + 1;
                d = days[1];
                if (p > s.periodCount(d))
                    continue;
            }
            const int slot = slotIndex(d, p);
            if (!s.groupFits(t, code, slot))
                continue;
            days[k] = d;
            periods[k] = p;
            s.writeGroup(t, code, slot);
            placed = true;
        }
        if (!placed)
            return false;
    }
    return true;
}

// Places every group with a fix flag, retrying the whole set; after eleven failed passes it sets
// FixedOk = 0. A stop request returns without setting FixedOk.
void LecturerStep::MakeFixed()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    int attempt = 0;
    for (;;) {
        s.setLabel2(MakerTexts::Running());
        s.KoushiTenkaiBuild();
        s.rebuildFixFlag(FixKind::AllGroups);
        if (attempt > 10) {
            s.inform(MakerTexts::CheckFixed());
            st.FixedOk = 0;
            return;
        }

        // Everything but the lecturer groups goes.
        for (int r = 1; r <= 100; ++r) {
            const int staffId = s.school().Id(r);
            if (staffId == 0)
                continue;
            s.emptySlots(staffId, [&s](const TableSlot &slot) {
                return isLessonCode(slot.code) && !containsLhrAnyCase(slot.label) &&
                       !slot.code.contains(u'×') && !s.isLecturerGroup(TenkaiNo(slot.code));
            });
        }

        s.clearList1();
        // Reset on each pass, so a group placed in a failed pass is not taken as placed.
        m_fixedPlaced.fill(false);
        bool failed = false;
        for (int t = 1; t <= 156; ++t) {
            if (st.FixFlag[t] != 1)
                continue;
            if (s.StopFlag())
                return;
            if (!usablePeriods(s.school().group(t).periods))
                continue;
            const QString code = s.groupCode(t);
            if (code.isEmpty())
                continue;
            if (!placeFixedGroup(t, 51)) {
                s.inform(code + MakerTexts::NotPlacedBox());
                ++attempt;
                failed = true;
                break;
            }
            m_fixedPlaced[t] = true;
            s.addList1(code);
        }
        if (failed)
            continue;

        s.setLabel2(MakerTexts::Success());
        st.FixedOk = -1;
        s.markTableChanged();
        return;
    }
}

// placeDay and placePeriod hold 0-based positions per lesson, with -1 or a missing entry meaning
// free. For example, placeDay[0] = 2 with placePeriod[0] = -1 puts lesson 1 on day 3 at a drawn
// period. When both are given, every try tests the same slot.
bool LecturerStep::placeFixedGroup(int t, int tries)
{
    MakerWorkspace &s = m_work;
    const TenkaiRec group = s.school().group(t);
    const QString code = s.groupCode(t);
    const int n = group.periods;
    std::vector<int> days(n + 1, 0);
    std::vector<int> periods(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const int fixedDay =
            k - 1 < static_cast<int>(group.placeDay.size()) ? group.placeDay[k - 1] : -1;
        const int fixedPeriod =
            k - 1 < static_cast<int>(group.placePeriod.size()) ? group.placePeriod[k - 1] : -1;
        bool placed = false;
        for (int attempt = 1; attempt <= tries && !placed; ++attempt) {
            int d = fixedDay + 1;
            if (fixedDay < 0) {
                d = s.drawDay();
                if (s.periodCount(d) < 1)
                    continue;
            }
            int p = fixedPeriod + 1;
            if (fixedPeriod < 0) {
                if (s.periodCount(d) < 1)
                    continue;
                p = s.drawPeriod(d);
            }
            // A fixed period may lie beyond the day's periods, but never outside the week.
            if (d < 1 || d > 6 || p < 1 || p > 8)
                continue;
            // Two lessons of a group in one period would leave it a lesson short.
            bool taken = false;
            for (int i = 1; i < k; ++i)
                taken = taken || (days[i] == d && periods[i] == p);
            if (taken)
                continue;
            const int slot = slotIndex(d, p);
            if (!s.groupFits(t, code, slot))
                continue;
            s.writeGroup(t, code, slot);
            days[k] = d;
            periods[k] = p;
            placed = true;
        }
        if (!placed)
            return false;
    }
    return true;
}

bool LecturerStep::placeGroupPair(int t, const QString &code)
{
    // The pair is one unit: its start is drawn among the starts where the group fits in both
    // periods, so a first lesson before a blocked period is never chosen.
    MakerWorkspace &s = m_work;
    std::vector<MakerWorkspace::SlotChoice> starts;
    for (int d = 1; d <= 6; ++d) {
        // p stops one short of the day's last period, so p + 1 is still in the same day; each
        // start is weighted by plainWeight of its day.
        for (int p = 1; p < s.periodCount(d); ++p) {
            const int slot = slotIndex(d, p);
            if (s.groupFits(t, code, slot) && s.groupFits(t, code, slot + 1))
                starts.push_back({slot, s.plainWeight(d)});
        }
    }
    s.random().reseed();
    const int slot = s.drawAmong(starts);
    // A draw of 0 means the list held no start.
    if (slot == 0)
        return false;
    s.writeGroup(t, code, slot);
    s.writeGroup(t, code, slot + 1);
    return true;
}

// Draws the start of a consecutive two-lesson single-class assignment of one teacher. Both periods
// must be empty and pass placementTest for the class and room; writePair then writes both lessons.
bool LecturerStep::placeLecturerPair(int r, int staffId, const TantouEntry &entry)
{
    MakerWorkspace &s = m_work;
    const QString code = CleanStr(entry.classCode);
    const Week &w = s.weekRef(staffId);
    std::vector<MakerWorkspace::SlotChoice> starts;
    for (int d = 1; d <= 6; ++d) {
        for (int p = 1; p < s.periodCount(d); ++p) {
            const int slot = slotIndex(d, p);
            // Closed or taken periods are refused before the test, which would let a lesson
            // of the same class be written over.
            if (!w.slot[slot].isEmpty() || !w.slot[slot + 1].isEmpty())
                continue;
            if (s.placementTest(code, r, slot, entry.room) &&
                s.placementTest(code, r, slot + 1, entry.room))
                starts.push_back({slot, s.plainWeight(d)});
        }
    }
    const int slot = s.drawAmong(starts);
    if (slot == 0)
        return false;
    s.writePair(staffId, w, slot, code, slotLabelOf(entry.subject));
    return true;
}

// Handles lecturers (job code 8) only. Each pass empties their single-class lessons and places
// their assignments again. attempt grows only when an assignment fails, so 21 failed passes end
// with a message and false.
bool LecturerStep::MakeKoushi1()
{
    MakerWorkspace &s = m_work;
    SchoolRecords &school = s.school();
    for (int attempt = 0; attempt < 21;) {
        s.setLabel1(attempt + 1);
        s.setLabel2(MakerTexts::Running());

        QStringList workList;
        for (int r = 1; r <= 100; ++r) {
            const int staffId = school.Id(r);
            if (staffId == 0 || school.master(r).jobCode != 8)
                continue;
            int total = 0;
            int consecutive = 0;
            for (const TantouEntry &e : school.master(r).assign) {
                total += e.periods;
                consecutive += e.consecutive == 1 ? 1 : 0;
            }
            // The key holds the consecutive count mod 10 (one character), the total periods (width
            // 2) and the record (width 3). Read backwards, it puts teachers with more consecutive
            // assignments first, then those with more periods. For record 15 with 2 pairs and 7
            // periods the fields are 2, 7 and 15, and itemNumber(*item, 4, 3) reads 15 back.
            workList << QString::number(consecutive % 10) + rightNumber(total, 2) +
                            rightNumber(r, 3);
            // The lecturer's single-class lessons go; homerooms stay.
            s.emptySlots(staffId, [](const TableSlot &slot) {
                return codeKind(slot.code) == CodeKind::SingleClass &&
                       !containsLhrAnyCase(slot.label);
            });
        }
        std::sort(workList.begin(), workList.end());

        s.clearList1();
        bool failed = false;
        for (auto item = workList.crbegin(); item != workList.crend() && !failed; ++item) {
            const int r = itemNumber(*item, 4, 3);
            if (school.master(r).jobCode != 8)
                continue;
            const int staffId = school.Id(r);
            s.setLabel2(school.Name(r) + MakerTexts::Running() + QString::number(attempt + 1));
            s.addList1(school.Name(r));
            // Entries 0..19 are scanned; the first one that cannot be placed ends the pass.
            for (int e = 0; e < 20 && !failed; ++e) {
                const TantouEntry entry = school.master(r).assign[e];
                const QString code = CleanStr(entry.classCode);
                if (codeKind(code) != CodeKind::SingleClass)
                    continue;
                if (!placeLecturerLessons(r, staffId, entry)) {
                    ++attempt;
                    failed = true;
                }
            }
            if (!failed)
                s.showTeacher(staffId);
        }
        if (failed)
            continue;
        s.markTableChanged();
        s.setLabel2(MakerTexts::Success());
        return true;
    }
    s.inform(MakerTexts::CheckLecturersOrRestart());
    return false;
}

// Places one single-class assignment of n lessons, and treats n below 1 as success. Each lesson is
// drawn, weighted by day, among the empty slots of the teacher's current week that pass
// placementTest. A consecutive assignment of two lessons goes to placeLecturerPair instead.
bool LecturerStep::placeLecturerLessons(int r, int staffId, const TantouEntry &entry)
{
    MakerWorkspace &s = m_work;
    const QString code = CleanStr(entry.classCode);
    const QString label = slotLabelOf(entry.subject);
    const int n = entry.periods;
    const bool pair = entry.consecutive == 1;
    if (n < 1)
        return true;
    if (n == 2 && pair)
        return placeLecturerPair(r, staffId, entry);
    std::vector<int> days(n + 1, 0);
    std::vector<int> periods(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        // Every period a try could take, drawn among as the tries would reach them. The two
        // lessons of a two-lesson subject go two days apart while any such period is left.
        const Week &w = s.weekRef(staffId);
        std::vector<MakerWorkspace::SlotChoice> apart;
        std::vector<MakerWorkspace::SlotChoice> any;
        for (int d = 1; d <= 6; ++d) {
            // Only non-consecutive assignments keep each lesson on a new day; a consecutive
            // assignment with n other than 2 may put lessons on the same day.
            if (!pair && dayAmong(days, k - 1, d))
                continue;
            for (int p = 1; p <= s.periodCount(d); ++p) {
                const int slot = slotIndex(d, p);
                // Closed, or already holding a lesson: the test alone would let a lesson of
                // the same class be written over.
                if (!w.slot[slot].isEmpty() || !s.placementTest(code, r, slot, entry.room))
                    continue;
                any.push_back({slot, s.plainWeight(d)});
                // For a two-lesson assignment, the second lesson prefers days at least two away
                // from the first. With the first on day 3, apart holds days 1, 5 and 6, while any
                // also holds days 2 and 4.
                if (!(!pair && n == 2 && k == 2 && std::abs(d - days[1]) < 2))
                    apart.push_back({slot, s.plainWeight(d)});
            }
        }
        const int slot = s.drawAmong(apart.empty() ? any : apart);
        if (slot == 0)
            return false;
        days[k] = slotDay(slot);
        periods[k] = slotPeriod(slot);
        // The week is copied, changed and written back whole. The reference is taken again on the
        // next lesson, so the next draw sees this one.
        Week placed = w;
        placed.slot[slot].code = code;
        placed.slot[slot].label = label;
        placed.slot[slot].fixed = pair ? u"1"_s : QString();
        s.writeWeek(staffId, placed);
    }
    return true;
}

} // namespace soranowa
