/*
 * Runs step 4 as a loop of passes. Each pass empties every regular teacher's single-class lessons
 * other than homeroom and consecutive ones. It then orders the teachers by a text key and places
 * each one's assignments with placeAssignments. Each lesson's period is a weighted random draw
 * among the periods that pass every test. Lessons that find no period become rows of the failure
 * list and raise the unplaced count. The adjustment rounds then try to fit those, and a pass ends
 * in success, in the user's acceptance, or in another pass.
 */
#include "maker/SingleStep.h"

#include "board/LessonCodes.h"
#include "data/TextUtil.h"
#include "maker/AdjustmentPass.h"
#include "maker/LoadRules.h"
#include "maker/MakerTexts.h"
#include "maker/MakerWorkspace.h"

#include <algorithm>
#include <array>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Counts outside 0..10 count as 0, so a broken record cannot swell the sort key; -3 and 12 give 0,
// 7 gives 7.
int countedPeriods(int periods)
{
    return periods < 0 || periods > 10 ? 0 : periods;
}

// A lesson of one of the teacher's consecutive assignments: step 2 placed it and it stays.
bool isConsecutiveLesson(const StaffMember &staff, const TableSlot &slot)
{
    // A slot is such a lesson when one of the 20 entries is consecutive, its cleaned class code
    // equals the slot's code and labelNames accepts the slot's label.
    for (int k = 0; k < 20; ++k) {
        const TantouEntry &e = staff.rec.assign[k];
        // The label holds the subject cut to the slot's five bytes.
        if (e.consecutive == 1 && CleanStr(e.classCode) == slot.code &&
            staff.labelNames(k, slot.label))
            return true;
    }
    return false;
}

} // namespace

SingleStep::Result SingleStep::MakeTandoku()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    SchoolRecords &school = s.school();
    AdjustmentPass adjustment(s);
    // i counts failed passes; it is raised only where a pass ends without being done.
    for (int i = 0;;) {
        if (s.StopFlag())
            return Result::Stopped;
        // After more than 1000 failed passes the user is asked whether to go on, and the count
        // restarts from 0.
        if (i > 1000) {
            if (!s.confirm(MakerTexts::ContinueQuestion()))
                return Result::Cancelled;
            i = 0;
        }
        // TitleDisp1
        st.failures.clear();
        s.failuresChanged();
        s.showTeacher(0);
        s.setLabel1(i + 1);
        s.setLabel2(MakerTexts::Running());

        QStringList workList;
        for (int r = 1; r <= 100; ++r) {
            if (s.StopFlag())
                return Result::Stopped;
            const int staffId = school.Id(r);
            const StaffMember &staff = school.staff(r);
            // Number 0 marks an empty record; job codes 8 and above are neither ordered nor
            // emptied.
            if (staffId == 0 || staff.rec.jobCode >= 8)
                continue;
            const Week week = s.week(staffId);
            int gradeSum = 0;
            int total = 0;
            // Duty codes 1..3 count as themselves. Each slot whose code holds × and whose label is
            // not empty adds 1. Each group assignment adds its lesson count, and each consecutive
            // entry and each room 1..100 adds 1.
            int priority =
                staff.rec.dutyCode >= 1 && staff.rec.dutyCode <= 3 ? staff.rec.dutyCode : 0;
            for (const TableSlot &slot : week.slot)
                priority += slot.code.contains(u'×') && !slot.label.isEmpty() ? 1 : 0;
            for (const TantouEntry &e : staff.rec.assign) {
                const QString code = CleanStr(e.classCode);
                total += countedPeriods(e.periods);
                if (!code.isEmpty() && code.front().isDigit())
                    gradeSum += code.front().digitValue();
                if (codeKind(code) == CodeKind::Group)
                    priority += countedPeriods(e.periods);
                priority += e.consecutive == 1 ? 1 : 0;
                priority += e.room >= 1 && e.room <= 100 ? 1 : 0;
            }
            // Each field has a fixed width, so the record number sits at the same place in every
            // key, where itemNumber reads it back.
            workList << rightNumber(gradeSum, 2) + rightNumber(total, 3) +
                            rightNumber(priority, 3) + rightNumber(r, 3) +
                            LeftByte(staff.rec.name, 14);
            // Emptying every week before any placement means each pass starts from the same state.
            s.emptySlots(staffId, [&staff](const TableSlot &slot) {
                return codeKind(slot.code) == CodeKind::SingleClass &&
                       !containsLhrAnyCase(slot.label) && !isConsecutiveLesson(staff, slot);
            });
        }
        // The keys are sorted ascending and walked from the end, so the largest keys, led by the
        // grade sum, are placed first.
        std::sort(workList.begin(), workList.end());

        s.KoushiTenkaiBuild();
        s.clearList1();
        int unplaced = 0;
        for (auto item = workList.crbegin(); item != workList.crend(); ++item) {
            if (s.StopFlag())
                return Result::Stopped;
            const int r = itemNumber(*item, 9, 3);
            const MasterRec &rec = school.master(r);
            // Only records with a subject code and a job code other than 8 get lessons, but every
            // listed name goes into list 1.
            if (rec.subjectCode > 0 && rec.jobCode != 8) {
                s.setLabel2(school.Name(r) + MakerTexts::Running());
                placeAssignments(r, &unplaced);
            }
            s.addList1(school.Name(r));
        }
        s.failuresChanged();

        // The completion stage places the rest, moving lessons as it must.
        bool done = unplaced < 1 || s.options().completionFollows;
        int remaining = unplaced;
        if (!done) {
            adjustment.NullDisp();
            s.setLabel2(MakerTexts::Adjusting());
            for (int k = 1; k <= 10; ++k) {
                // Ten rounds run search levels 0,1,2,3,4 and then 0..4 again, stopping once
                // NokoriKoma reaches 0.
                st.SearchLevel = k <= 5 ? k - 1 : k - 6;
                adjustment.KomaChousei();
                if (st.NokoriKoma == 0)
                    break;
            }
            const auto visible = std::count_if(st.failures.begin(), st.failures.end(),
                                               [](const FailureRow &row) { return !row.hidden; });
            // A lesson whose class had no free period left was never tried by the rounds;
            // it is as unplaced as the ones they gave up on.
            if (st.NokoriKoma > 0 || visible > 0) {
                // Acceptance is offered only when the visible rows are within the limit. With a
                // limit of 3 and 2 visible rows the user is asked; with 4 rows done stays false
                // and a new pass starts.
                if (s.options().acceptUnplaced >= visible)
                    done = s.confirm(QString::number(visible) + MakerTexts::AcceptQuestionTail());
            } else {
                done = true;
            }
            // The count reported is the visible failure rows, not NokoriKoma.
            remaining = static_cast<int>(visible);
        }
        if (!done) {
            ++i;
            continue;
        }
        s.markTableChanged();
        // Accepted with lessons left: the step ended, but the timetable is not complete.
        s.setLabel2(remaining > 0
                        ? MakerTexts::SingleLessonsRemain(remaining, s.options().completionFollows)
                        : MakerTexts::Success());
        st.SearchLevel = 0;
        return Result::Success;
    }
}

// Places each lesson of the teacher's plain single-class assignments, one lesson at a time. Every
// period that passes the tests is weighted, and one is drawn.
void SingleStep::placeAssignments(int r, int *unplaced)
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    SchoolRecords &school = s.school();
    const int staffId = school.Id(r);
    // Consecutive entries and entries that are not single-class lessons are left to other steps.
    for (int e = 0; e < 20; ++e) {
        const TantouEntry entry = school.master(r).assign[e];
        const QString code = CleanStr(entry.classCode);
        if (entry.consecutive == 1 || codeKind(code) != CodeKind::SingleClass)
            continue;
        const QString subject = CleanStr(entry.subject);
        const QString label = slotLabelOf(subject);
        const int n = entry.periods;
        if (n < 1)
            continue;
        // days and periods hold lesson l at index l, and index 0 stays 0. The search from index 1
        // cannot match an unfilled 0, because d starts at 1.
        std::vector<int> days(n + 1, 0);
        std::vector<int> periods(n + 1, 0);
        for (int l = 1; l <= n; ++l) {
            // Every period that passes every test of a try, weighted as the draw would reach
            // it; one draw among them is the same as drawing until a try passes.
            Week w = s.weekRef(staffId);
            const std::array<int, 7> free = s.weightedDayFree(w);
            std::vector<MakerWorkspace::SlotChoice> choices;
            for (int d = 1; d <= 6; ++d) {
                if (free[d] < 1 || std::find(days.begin() + 1, days.end(), d) != days.end())
                    continue;
                // The second of two lessons lies 2 or 3 days from the first; a first lesson on day
                // 1 allows days 3 and 4.
                if (n == 2 && l == 2) {
                    const int apart = std::abs(d - days[1]);
                    if (apart < 2 || apart > 3)
                        continue;
                }
                // The class has a lesson with this teacher that day already.
                bool taught = false;
                // Any period that day whose code contains this class code rules the day out.
                for (int q = 1; q <= s.periodCount(d) && !taught; ++q)
                    taught = w.slot[slotIndex(d, q)].code.contains(code);
                if (taught)
                    continue;
                for (int p = 1; p <= s.periodCount(d); ++p) {
                    // The second of two lessons cannot take the first's period number, and both
                    // cannot lie after period 5.
                    if (n == 2 && l == 2 && (p == periods[1] || (p > 5 && periods[1] > 5)))
                        continue;
                    const int slot = slotIndex(d, p);
                    if (!s.placementTest(code, r, slot, entry.room))
                        continue;
                    // The lesson is written into the copy only to test the load rules, then
                    // restored, so later periods are tested against the unchanged week.
                    const TableSlot before = w.slot[slot];
                    w.slot[slot].code = code;
                    w.slot[slot].label = label;
                    if (LoadRules::singleLesson(w, d, p, s.periodCount(d)))
                        choices.push_back({slot, free[d] * s.plainWeight(d)});
                    w.slot[slot] = before;
                }
            }
            // A result of 0 or less means there was nothing to draw.
            const int slot = s.drawAmong(choices);
            const bool placed = slot > 0;
            if (placed) {
                days[l] = slotDay(slot);
                periods[l] = slotPeriod(slot);
                w.slot[slot].code = code;
                w.slot[slot].label = label;
                // The week is written after each lesson, and the next lesson reads it afresh, so
                // its tests see this one.
                s.writeWeek(staffId, w);
            }
            if (!placed) {
                // One row goes in for each lesson not yet placed: with n 3 and a failure at l 2,
                // two rows. Then the assignment is left.
                const int missing = n - l + 1;
                for (int i = 0; i < missing; ++i) {
                    FailureRow row;
                    row.record = r;
                    // Rows are numbered from 1 by their place in the list.
                    row.no = static_cast<int>(st.failures.size()) + 1;
                    row.teacher = school.Name(r);
                    row.classCode = code;
                    row.room = entry.room;
                    row.subject = subject;
                    st.failures.append(row);
                }
                *unplaced += missing;
                break;
            }
        }
    }
}

} // namespace soranowa
