/*
 * Places the free simultaneous-expansion groups of the regular teachers, one pass at a time. Each
 * pass rebuilds the group tables and fix flags, empties the lessons this step and step 4 own, and
 * ranks the groups by teacher count and class overlap. It then places each group's lessons one by
 * one through placeLesson, which draws random days and periods under soft spreading rules that are
 * dropped after 300 tries. The first lesson that finds no period counts a failure for its group
 * and starts a new pass, or ends the step when a completion stage follows; explain lists what
 * blocks the last failed group when the step gives up.
 */
#include "maker/GroupStep.h"

#include "board/LessonCodes.h"
#include "data/TextUtil.h"
#include "maker/LoadRules.h"
#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// k grows only when a lesson finds no period, so it counts failed passes. When it reaches 1001 the
// step stops and shows the reasons of the last failed group.
GroupStep::Result GroupStep::MakeDouji()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    SchoolRecords &school = s.school();
    int lastFailed = 0; // the group that ended the last pass
    for (int k = 0;;) {
        if (k > 1000) {
            QString text = MakerTexts::StartFromLecturers();
            if (lastFailed > 0)
                text += u'\n' + explain(lastFailed, s.groupCode(lastFailed)).join(u'\n');
            s.inform(text);
            return Result::Failed;
        }
        s.KoushiTenkaiBuild();
        s.rebuildFixFlag(MakerWorkspace::FixKind::OtherGroups);
        // How many groups of its grade each class belongs to.
        std::array<std::array<int, 4>, 15> classUse{};
        // Groups 1 to 52 are grade 1, 53 to 104 grade 2 and 105 to 156 grade 3: for group 60, g =
        // 59 / 52 + 1 = 2. Only classes 1 to 14 are counted.
        for (int t = 1; t <= 156; ++t) {
            const TenkaiRec &group = school.group(t);
            const int g = (t - 1) / 52 + 1;
            for (int c = 1; c <= 14; ++c)
                classUse[c][g] += group.classFlags[c] == 1 ? 1 : 0;
        }
        s.setLabel1(k + 1);
        s.random().reseed();

        // What this step and step 4 own goes: single-class lessons that are not fixed and
        // the free groups. Fixed lessons, the other groups, closed periods, meetings and
        // homerooms stay.
        for (int r = 1; r <= 100; ++r) {
            const int staffId = school.Id(r);
            if (staffId == 0 || school.master(r).jobCode == 8)
                continue;
            // Cleared here: non-fixed single-class lessons, and group lessons whose group is not
            // fixed, not consecutive and not a lecturer group. A code that yields no group number
            // (t of 0 or less) is cleared as well.
            s.emptySlots(staffId, [&](const TableSlot &slot) {
                if (!isLessonCode(slot.code) || containsLhrAnyCase(slot.label) ||
                    slot.code.contains(u'×') || slot.isFixed())
                    return false;
                if (codeKind(slot.code) == CodeKind::SingleClass)
                    return true;
                const int t = TenkaiNo(slot.code);
                return !(t > 0 && (st.FixFlag[t] == 1 || school.group(t).consecutive == 1 ||
                                   s.isLecturerGroup(t)));
            });
        }

        s.clearList1();
        QStringList workList;
        // A group with no teacher record number in 1..100 is not listed. difficulty adds up, for
        // each class of the group, how many groups of the same grade use that class, so a group
        // sharing busy classes ranks higher.
        for (int t = 1; t <= 156; ++t) {
            const TenkaiRec &group = school.group(t);
            const int teachers =
                static_cast<int>(std::count_if(group.teacher.begin(), group.teacher.end(),
                                               [](int16_t id) { return id >= 1 && id <= 100; }));
            if (teachers == 0)
                continue;
            int difficulty = 0;
            if (group.grade >= 1 && group.grade <= 3) {
                for (int c = 1; c <= 14; ++c)
                    difficulty += group.classFlags[c] == 1 ? classUse[c][group.grade] : 0;
            }
            // The key holds the teacher count (width 2), difficulty (3), periods (2) and group
            // number (3). Sorted as text and read backwards, it puts groups with more teachers
            // first, then higher difficulty, then more periods. itemNumber(*item, 8, 3) reads the
            // group number back from the eighth character.
            workList << rightNumber(teachers, 2) + rightNumber(difficulty, 3) +
                            rightNumber(group.periods, 2) + rightNumber(t, 3);
        }
        std::sort(workList.begin(), workList.end());

        bool failed = false;
        for (auto item = workList.crbegin(); item != workList.crend() && !failed; ++item) {
            const int t = itemNumber(*item, 8, 3);
            if (s.StopFlag())
                return Result::Stopped;
            const TenkaiRec &group = school.group(t);
            // Lecturer, fixed and consecutive groups survive the emptying above, so they are
            // skipped. Counts outside 1..9 are skipped too, because they would overrun the
            // ten-entry day and period arrays.
            if (s.isLecturerGroup(t) || st.FixFlag[t] == 1 || group.consecutive == 1 ||
                group.periods < 1 || group.periods > 9)
                continue;
            const QString code = s.groupCode(t);
            if (code.isEmpty())
                continue;
            // The per-group record starts empty, so the day and period rules in placeLesson only
            // see this group's earlier lessons.
            m_days.fill(0);
            m_periods.fill(0);
            m_dayMark = QString(10, u' ');
            s.setLabel2(u'(' + QString::number(k + 1) + u") "_s + code + MakerTexts::Running());
            const int n = group.periods;
            for (int o = 1; o <= n; ++o) {
                const Lesson result = placeLesson(t, code, o);
                if (result == Lesson::Stopped)
                    return Result::Stopped;
                // One failed lesson ends the pass. The group's failure is counted and remembered
                // for the final explanation, and the next pass redraws every free group from an
                // emptied table.
                if (result == Lesson::Failed) {
                    countFailure(code);
                    lastFailed = t;
                    ++k;
                    failed = true;
                    break;
                }
            }
            if (!failed)
                s.addList1(code);
        }
        // What one pass could not place is left to the completion stage that runs next.
        if (failed && s.options().completionFollows)
            return Result::Failed;
        // Without a following completion stage, the failed pass is retried with the incremented k.
        if (failed)
            continue;
        s.setLabel2(QString::number(k + 1) + MakerTexts::PassSuccess());
        s.markTableChanged();
        return Result::Success;
    }
}

// Tries up to 501 random slots for lesson o of group t. The first 300 tries also keep soft
// spreading rules. Later tries keep only the hard rules: the same-day limit, at most three days
// between two lessons, an unused slot, a fitting group, at most two lessons a day and the
// teachers' load rules.
GroupStep::Lesson GroupStep::placeLesson(int t, const QString &code, int o)
{
    MakerWorkspace &s = m_work;
    const TenkaiRec group = s.school().group(t);
    const int n = group.periods;
    const int sameDayLimit = s.options().sameDayLimit;
    for (int attempt = 1;; ++attempt) {
        if (s.StopFlag())
            return Lesson::Stopped;
        if (attempt > 501)
            return Lesson::Failed;
        const bool early = attempt <= 300;

        const int d = s.drawDay();
        if (s.periodCount(d) < 1)
            continue;
        // A group with at most sameDayLimit lessons never puts two of them on one day.
        if (n <= sameDayLimit &&
            std::find(m_days.begin() + 1, m_days.begin() + n + 1, d) != m_days.begin() + n + 1)
            continue;
        // The second of two lessons lies at most three days from the first, and in early tries at
        // least two. With the first on day 2, early tries allow days 4 and 5; later tries also
        // allow days 1 to 3, with day 2 only when the same-day rule does not apply.
        if (n == 2 && o == 2) {
            const int apart = std::abs(d - m_days[1]);
            if ((early && apart < 2) || apart > 3)
                continue;
        }
        const int p = s.drawPeriod(d);
        // Early tries refuse a two-lesson group with both lessons after period 5 or both in period
        // 1, and a three-lesson group with all three lessons after period 4.
        if (early && n == 2 && o == 2) {
            const int p1 = m_periods[1];
            if ((p > 5 && p1 > 5) || (p == 1 && p1 == 1))
                continue;
        }
        if (early && n == 3 && o == 3 && p > 4 && m_periods[1] > 4 && m_periods[2] > 4)
            continue;
        bool taken = false;
        // A slot that already holds an earlier lesson of this group is refused.
        for (int i = 1; i < o; ++i)
            taken = taken || (m_days[i] == d && m_periods[i] == p);
        if (taken)
            continue;

        const int slot = slotIndex(d, p);
        if (!s.groupFits(t, code, slot))
            continue;
        // The slot is recorded before the per-day and load checks because they read it; a refused
        // try is overwritten by the next one.
        m_days[o] = d;
        m_periods[o] = p;
        // At most two lessons of a group on one day.
        std::array<int, 11> perDay{};
        bool crowded = false;
        for (int i = 1; i <= o; ++i)
            crowded = crowded || ++perDay[m_days[i]] >= 3;
        if (crowded)
            continue;

        const int periodCount = s.periodCount(d);
        // Each teacher of the group must pass the group-lesson load rules for day d with this
        // slot.
        if (!s.groupTeachersPass(t, code, {slot}, [&](const Week &w) {
                return LoadRules::groupLesson(w, d, p, periodCount, s.options());
            }))
            continue;

        m_dayMark[d - 1] = u'1';
        // Three lessons on three days in a row only when nothing else was found.
        if (early && n == 3 && m_dayMark.contains(u"111"_s))
            continue;

        // Writes the lesson for the group; the caller then moves on to lesson o + 1.
        s.writeGroup(t, code, slot);
        return Lesson::Placed;
    }
}

// Used when the step gives up. For each period of days 1..6 it shows the first reason blockedBy
// gives for a usable teacher of the group. Otherwise it reports the period as free, meaning
// another rule, such as the lessons per day, refused it.
QStringList GroupStep::explain(int t, const QString &code) const
{
    const MakerWorkspace &s = m_work;
    const TenkaiRec &group = s.school().group(t);
    // Reads the failure count from the same letter-and-grade cell that countFailure fills.
    const int row = code.back().unicode() - u'A' + 1;
    const int grade = codeGrade(code);
    const int failures =
        row >= 1 && row <= 26 && grade >= 1 && grade <= 3 ? s.state().groupFailures[row][grade] : 0;
    QStringList lines{code + u' ' + CleanStr(group.groupName) + u" が入りませんでした ("_s +
                      QString::number(failures) + u" 回)。各時限の状況:"_s};
    for (int d = 1; d <= 6; ++d) {
        for (int p = 1; p <= s.periodCount(d); ++p) {
            const int slot = slotIndex(d, p);
            QString held;
            for (std::size_t m = 0; m < group.teacher.size() && held.isEmpty(); ++m) {
                if (s.usableTeacher(group.teacher[m]))
                    held = s.blockedBy(code, s.school().IdIndex(group.teacher[m]), slot);
            }
            lines << u"  "_s + s.periodText(d, p) + u": "_s +
                         (held.isEmpty() ? u"空き (1日の授業数などの条件)"_s : held);
        }
    }
    return lines;
}

// Counts one failed pass against the group's letter and grade and reports the new count. A code
// whose last character is not A..Z, or whose grade is outside 1..3, is not counted.
void GroupStep::countFailure(const QString &code)
{
    MakerWorkspace &s = m_work;
    // 2-#C counts in the same cell as 2-C.
    const int letter = code.back().unicode() - u'A' + 1;
    const int grade = codeGrade(code);
    if (letter < 1 || letter > 26 || grade < 1 || grade > 3)
        return;
    const int count = ++s.state().groupFailures[letter][grade];
    s.progress().groupFailureCounted(letter, grade, count);
}

} // namespace soranowa
