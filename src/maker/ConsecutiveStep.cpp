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

bool isRegularTeacher(const MakerWorkspace &s, int r)
{
    return s.school().Id(r) > 0 && s.school().master(r).jobCode < 8;
}

} // namespace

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
            const int t = TenkaiNo(slot.code);
            return !(t > 0 && (st.FixFlag[t] == 1 || s.isLecturerGroup(t)));
        });
    }
}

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
                if (!s.placementTest(code, s.school().IdIndex(teacher), slot))
                    return false;
                Week w = s.week(teacher);
                w.slot[slot].code = code;
                w.slot[slot].label = slotLabelOf(group.subject[k]);
                s.writeWeek(teacher, w);
            }
        }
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
    std::vector<int> days(10, 0);
    std::vector<int> periods(10, 0);

    for (int pass = 1; pass <= 101; ++pass) {
        s.setLabel1(pass);
        emptyForPairs();
        const bool placed = s.placeGroupsTopGradeFirst(
            [&](int t) {
                const TenkaiRec &group = s.school().group(t);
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
    s.inform(MakerTexts::CheckConsecutive());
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
    for (int k = 1; k <= n; ++k) {
        bool placed = false;
        for (int attempt = 1; attempt <= 501 && !placed; ++attempt) {
            int d = s.drawDay();
            if (s.periodCount(d) < 1)
                continue;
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
            if (!s.groupTeachersPass(t, code, {slot}, [d](const Week &w) {
                    return LoadRules::consecutiveGroup(w, d);
                }))
                continue;
            s.writeGroup(t, code, slot);
            placed = true;
        }
        if (!placed)
            return false;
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
        for (int p = 1; p <= lastStart; ++p) {
            const int slot = slotIndex(d, p);
            if (!s.groupFits(t, code, slot) || !s.groupFits(t, code, slot + 1))
                continue;
            if (s.groupTeachersPass(t, code, {slot, slot + 1}, [d](const Week &w) {
                    return LoadRules::consecutiveGroup(w, d);
                }))
                starts.push_back({slot, s.plainWeight(d)});
        }
    }
    const int slot = s.drawAmong(starts);
    if (slot == 0)
        return false;
    s.writeGroup(t, code, slot);
    s.writeGroup(t, code, slot + 1);
    days[1] = days[2] = slotDay(slot);
    periods[1] = slotPeriod(slot);
    periods[2] = slotPeriod(slot) + 1;
    return true;
}

bool ConsecutiveStep::placePair(int r, int staffId, const TantouEntry &entry)
{
    MakerWorkspace &s = m_work;
    const QString code = CleanStr(entry.classCode);
    const QString label = slotLabelOf(entry.subject);
    const Week &w = s.weekRef(staffId);
    const std::array<int, 7> free = s.weightedDayFree(w);
    std::vector<MakerWorkspace::SlotChoice> starts;
    for (int d = 1; d <= 6; ++d) {
        if (free[d] < 1)
            continue;
        for (int p = 1; p < s.periodCount(d); ++p) {
            // A pair starts in period 1, 3, 5, 7 or 8.
            if (p == 2 || p == 4 || p == 6)
                continue;
            const int slot = slotIndex(d, p);
            if (!w.slot[slot].code.isEmpty() || !w.slot[slot + 1].code.isEmpty())
                continue;
            if (!s.placementTest(code, r, slot, entry.room) ||
                !s.placementTest(code, r, slot + 1, entry.room))
                continue;
            Week tried = w;
            for (const int at : {slot, slot + 1}) {
                tried.slot[at].code = code;
                tried.slot[at].label = label;
            }
            if (LoadRules::consecutiveSingle(tried, d))
                starts.push_back({slot, free[d] * s.plainWeight(d)});
        }
    }
    const int slot = s.drawAmong(starts);
    if (slot == 0)
        return false;
    s.writePair(staffId, w, slot, code, label);
    s.showTeacher(staffId);
    return true;
}

bool ConsecutiveStep::MakeConti03()
{
    MakerWorkspace &s = m_work;
    SchoolRecords &school = s.school();
    s.KoushiTenkaiBuild();
    s.rebuildFixFlag(FixKind::OtherGroups);

    for (int pass = 0;;) {
        if (pass > 100) {
            s.inform(MakerTexts::CheckConsecutive());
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
            int load = 0;
            for (const TableSlot &slot : w.slot)
                load += slot.code.contains(u'×') ? 1 : 0;
            int consecutive = 0;
            for (const TantouEntry &e : school.master(r).assign) {
                const int periods = e.periods < 0 || e.periods > 10 ? 0 : e.periods;
                load += codeKind(CleanStr(e.classCode)) == CodeKind::Group ? 2 * periods : periods;
                consecutive += e.consecutive == 1 ? 1 : 0;
            }
            workList << QString::number(consecutive % 10) + rightNumber(load, 3) +
                            rightNumber(r, 3);
            s.emptySlots(staffId, [](const TableSlot &slot) {
                return codeKind(slot.code) == CodeKind::SingleClass &&
                       !containsLhrAnyCase(slot.label);
            });
        }
        std::sort(workList.begin(), workList.end());

        bool failed = false;
        for (auto item = workList.crbegin(); item != workList.crend() && !failed; ++item) {
            const int r = itemNumber(*item, 5, 3);
            const MasterRec &rec = school.master(r);
            if (rec.subjectCode <= 0 || rec.jobCode == 8)
                continue;
            const QString name = school.Name(r);
            s.setLabel2(name + MakerTexts::Running());
            for (int e = 0; e < 20; ++e) {
                const TantouEntry entry = school.master(r).assign[e];
                const QString code = CleanStr(entry.classCode);
                if (entry.consecutive != 1 || codeKind(code) != CodeKind::SingleClass)
                    continue;
                if (!placeAssignment(r, school.Id(r), entry)) {
                    ++pass;
                    failed = true;
                    break;
                }
                s.addList1(name + u'(' + code + u") ["_s + CleanStr(entry.subject) + u']');
            }
        }
        if (failed)
            continue;
        s.markTableChanged();
        s.setLabel2(MakerTexts::Success());
        return true;
    }
}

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
