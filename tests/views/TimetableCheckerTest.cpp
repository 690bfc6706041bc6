/*
 * Tests for TimetableChecker, which lists timetable rows that break one of the checks numbered 0
 * to 4 and can try to correct them by exchanging lessons between teachers. Check 0 lists a teacher
 * meeting one class twice in a day, checks 1 to 3 list a teacher's heavy days, and check 4 lists a
 * class with two subjects of one family on a day. Each test builds a small school, runs a check or
 * a correction through the Checker bundle, and reads the rows, the outcome and the teachers'
 * stored weeks. The last tests run each check's correction over demo schools and compare snapshots
 * taken before and after.
 */
#include "views/TimetableChecker.h"
#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "support/SampleFixture.h"
#include "support/TestSchool.h"
#include "views/ClassOverview.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::SampleFixture;
using soranowa::test::TestSchool;

namespace {

// The checker over a test school, with fresh records each time.
struct Checker
{
    // Members are built in declaration order, so records and timetable exist before the checker
    // that is handed them; moving checker above them would pass it unbuilt objects.
    explicit Checker(AppContext &ctx) : records(ctx), timetable(ctx), checker(records, timetable) {}
    SchoolRecords records;
    RegularTimetable timetable;
    TimetableChecker checker;
};

// Reduces a row to one character for each of periods 1 to 8: the first character of the period's
// text, or '.' when it is empty or past the end of the list, where value() gives an empty string.
// Marks in periods 2 and 5 read ".o..o...".
QString oColumns(const CheckRow &row)
{
    QString s;
    for (int p = 0; p < 8; ++p)
        s += row.periods.value(p).isEmpty() ? u'.' : row.periods[p].front();
    return s;
}

// ---- Check 0 -------------------------------------------------------------------------------

struct SameClassCase
{
    const char *name;
    QList<int> mondayPeriods; // of 1-3
    bool consecutive;
    int lhrPeriod;        // 0 = none
    QStringList expected; // the o columns of each row
};

class SameClassTwiceTest : public ::testing::TestWithParam<SameClassCase>
{
};

TEST_P(SameClassTwiceTest, ListsPairsOfOneDay)
{
    const SameClassCase &c = GetParam();
    TestSchool school;
    school.settings().TeacherCount = 5;
    // The case's consecutive flag goes onto the assignment; with it set, two lessons of the class
    // on one day are not listed.
    school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数Ⅰ"_s, 4, 0, c.consecutive);
    for (const int p : c.mondayPeriods)
        school.place(7, 1, p, u"1-3"_s);
    if (c.lhrPeriod)
        school.lhr(7, 1, c.lhrPeriod, u"1-3"_s);
    Checker k(school.ctx());
    const QList<CheckRow> rows = k.checker.run(TimetableChecker::SameClassTwice);
    QStringList got;
    for (const CheckRow &row : rows) {
        got << oColumns(row);
        EXPECT_EQ(row.teacher, u"山田"_s);
        EXPECT_EQ(row.classCode, u"1-3"_s);
        EXPECT_EQ(row.day, 1);
        EXPECT_EQ(row.dayChar, u"月"_s);
        EXPECT_EQ(row.subject, u"数Ⅰ"_s);
        // Each row points back to 山田's record.
        EXPECT_EQ(row.record, school.recordOf(7));
    }
    EXPECT_EQ(got, c.expected);
}

// An LHR between the two lessons hides the pair and one after them does not; three lessons on a
// day list every pair, three rows; a single lesson lists none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameClassTwiceTest,
    ::testing::Values(SameClassCase{"TwoPeriods", {2, 5}, false, 0, {u".o..o..."_s}},
                      SameClassCase{"ConsecutiveAssignment", {2, 5}, true, 0, {}},
                      SameClassCase{"LhrBetween", {2, 6}, false, 4, {}},
                      SameClassCase{"LhrAfter", {2, 3}, false, 5, {u".oo....."_s}},
                      SameClassCase{"ThreeGiveThreePairs",
                                    {1, 3, 5},
                                    false,
                                    0,
                                    {u"o.o....."_s, u"o...o..."_s, u"..o.o..."_s}},
                      SameClassCase{"Once", {4}, false, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SameClassTwice, ConsecutiveOfAnotherClassDoesNotExempt)
{
    TestSchool school;
    school.settings().TeacherCount = 5;
    // Only 1-10 is marked consecutive, so 1-1's two Tuesday lessons are still listed once.
    school.teacher(7).assign(u"1-1"_s, u"数Ⅰ"_s, 3).assign(u"1-10"_s, u"数Ⅰ"_s, 2, 0, true);
    school.place(7, 2, 1, u"1-1"_s);
    school.place(7, 2, 4, u"1-1"_s);
    Checker k(school.ctx());
    EXPECT_EQ(k.checker.run(TimetableChecker::SameClassTwice).size(), 1);
}

// ---- Checks 1..3 ---------------------------------------------------------------------------

struct DayCase
{
    const char *name;
    QList<int> periods; // taught on Monday (7 periods)
    bool five, four, three;
};

class TeacherDayTest : public ::testing::TestWithParam<DayCase>
{
};

TEST_P(TeacherDayTest, ListsTheDay)
{
    const DayCase &c = GetParam();
    TestSchool school;
    // Monday gets 7 periods so that lessons can sit in period 7.
    school.periods({7, 6, 6, 6, 6});
    school.settings().TeacherCount = 5;
    school.teacher(7, u"山田"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3);
    int classNo = 1;
    // Each period gets its own class, 1-1, 1-2 and so on, so no class meets the teacher twice and
    // only the day's load matters.
    for (const int p : c.periods)
        school.place(7, 1, p, u"1-%1"_s.arg(classNo++), u"数Ⅰ"_s);
    Checker k(school.ctx());
    const bool expected[] = {c.five, c.four, c.three};
    // Checks 1 to 3 are run by number. The cases show check 1 firing on five or more lessons in
    // the day, check 2 on four in a row and check 3 on three in a row. For example, periods 1, 2,
    // 4, 6 and 7 fire only check 1.
    for (int rule = 1; rule <= 3; ++rule) {
        const QList<CheckRow> rows = k.checker.run(rule);
        ASSERT_EQ(rows.size(), expected[rule - 1] ? 1 : 0) << "check " << rule;
        if (rows.isEmpty())
            continue;
        EXPECT_EQ(rows[0].day, 1);
        EXPECT_EQ(rows[0].teacher, u"山田"_s);
        // A row's periods hold "1" for each taught period and stay empty otherwise.
        for (int p = 1; p <= 8; ++p)
            EXPECT_EQ(rows[0].periods[p - 1], c.periods.contains(p) ? u"1"_s : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeacherDayTest,
    ::testing::Values(DayCase{"FourThenTwo", {1, 2, 3, 4, 6, 7}, true, true, true},
                      DayCase{"FiveApart", {1, 2, 4, 6, 7}, true, false, false},
                      DayCase{"ThreeInARow", {5, 6, 7}, false, false, true},
                      DayCase{"Pairs", {1, 2, 4, 5}, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TeacherDay, PatternIsThePersonalTimetables)
{
    SampleFixture sample(SamplePreset::Small, 3);
    // The sample's solution is stored as each teacher's week first, so both sides read the same
    // lessons.
    for (int id = 1; id <= static_cast<int>(sample.school().solution.size()); ++id)
        sample.ctx().store.writeTable(id, sample.school().solution[id - 1]);
    SchoolRecords records(sample.ctx());
    RegularTimetable timetable(sample.ctx());
    PersonalTimetable personal(records, timetable);
    personal.listTeachers();
    ASSERT_FALSE(personal.teachers().isEmpty());
    for (const ListedTeacher &t : personal.teachers()) {
        personal.showTeacher(t.staffId);
        // dayPattern, read straight from the timetable, must equal the personal timetable's
        // pattern for days 1 to 6 of every listed teacher.
        for (int d = 1; d <= 6; ++d)
            ASSERT_EQ(TimetableChecker::dayPattern(timetable, t.staffId, d),
                      personal.DayPattern(d));
    }
}

// ---- Check 4 -------------------------------------------------------------------------------

TEST(SameFamily, PairsSubjectsByTheirFirstCharacter)
{
    TestSchool school;
    school.settings().TeacherCount = 5;
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"数A"_s, 2);
    school.teacher(3, u"上田"_s).assign(u"1-1"_s, u"国語"_s, 3);
    school.teacher(4, u"江口"_s).assign(u"1-1"_s, u"英語"_s, 3);
    school.place(1, 1, 1, u"1-1"_s); // 数Ⅰ and 数A on Monday: one family
    school.place(2, 1, 4, u"1-1"_s);
    school.place(3, 2, 1, u"1-1"_s); // 国語 and 英語 on Tuesday: two families
    school.place(4, 2, 2, u"1-1"_s);
    school.place(1, 3, 2, u"1-1"_s, u"数Ⅰ"_s, true); // fixed lessons are left alone
    school.place(2, 3, 5, u"1-1"_s);
    Checker k(school.ctx());
    const QList<CheckRow> rows = k.checker.run(TimetableChecker::SameFamily);
    ASSERT_EQ(rows.size(), 1);
    const CheckRow &row = rows[0];
    EXPECT_EQ(row.classCode, u"1-1"_s);
    EXPECT_EQ(row.day, 1);
    // periods counts from 0 while marked counts by period number, so periods[0] and marked[1] both
    // mean period 1.
    EXPECT_EQ(row.periods[0], u"数Ⅰ"_s);
    EXPECT_EQ(row.periods[3], u"数A"_s);
    EXPECT_TRUE(row.marked[1]);
    EXPECT_TRUE(row.marked[4]);
    EXPECT_FALSE(row.marked[2]);
    EXPECT_EQ(row.record, 2); // the class's upper row in the overview
}

TEST(SameFamily, GroupLessonsAreNotPaired)
{
    TestSchool school;
    school.settings().TeacherCount = 5;
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"音楽"_s, 2);
    school.teacher(2, u"井上"_s);
    school.group(u"1-A"_s, u"音楽選択"_s, 2).classes({1, 2}).lesson(2, u"音楽"_s);
    school.placeGroup(u"1-A"_s, 1, 1);
    school.place(1, 1, 3, u"1-1"_s);
    Checker k(school.ctx());
    // The group's period is never the first of a pair; a later single lesson may still
    // meet an earlier group name, which begins differently here.
    EXPECT_TRUE(k.checker.run(TimetableChecker::SameFamily).isEmpty());
}

// ---- Correction ----------------------------------------------------------------------------

// 1-1 has 数Ⅰ twice on Monday with 山田; 鈴木 teaches 1-1 on Tuesday period 1.
class CorrectionTest : public ::testing::Test
{
protected:
    // 山田's lessons use room 1, named 音楽室 here; the refusal test below places another lesson there.
    CorrectionTest()
    {
        school.settings().TeacherCount = 10;
        school.roomName(1, u"音楽室"_s);
        school.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 1);
        school.teacher(2, u"鈴木"_s).assign(u"1-1"_s, u"英語"_s, 3, 101);
        school.place(1, 1, 1, u"1-1"_s);
        school.place(1, 1, 3, u"1-1"_s);
        school.place(2, 2, 1, u"1-1"_s);
    }

    // Collects the non-empty slots of teachers 1 to 10 as code/label and sorts them. Moving a
    // lesson to another slot leaves the list equal, while adding, losing or relabelling one
    // changes it.
    std::map<int, QStringList> lessons()
    {
        std::map<int, QStringList> all;
        for (int id = 1; id <= 10; ++id) {
            QStringList mine;
            const TableRec rec = school.week(id);
            for (const TableSlot &s : rec.slot) {
                if (!s.code.isEmpty() || !s.label.isEmpty())
                    mine << s.code + u'/' + s.label;
            }
            mine.sort();
            all[id] = mine;
        }
        return all;
    }

    TestSchool school;
};

TEST_F(CorrectionTest, ExchangeShortensTheListAndKeepsTheLessons)
{
    const auto before = lessons();
    Checker k(school.ctx());
    ASSERT_EQ(k.checker.run(TimetableChecker::SameClassTwice).size(), 1);
    QList<std::tuple<int, int, int>> progress;
    CorrectionHooks hooks;
    hooks.progress = [&](int round, int row, int rows) { progress.append({round, row, rows}); };
    // The hook records each (round, row, rows) report; a single report of round 1, row 0 of 1 rows
    // is expected.
    const CorrectionOutcome out = k.checker.correct(TimetableChecker::SameClassTwice, 3, hooks);
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_TRUE(out.rows.isEmpty());
    EXPECT_EQ(out.rounds, 1);
    ASSERT_EQ(out.changes.size(), 1);
    EXPECT_EQ(out.changes[0].teacherId, 1);
    EXPECT_EQ(out.changes[0].partnerId, 2);
    // 山田's Monday lesson lands in Tuesday period 1, which 鈴木 no longer holds; lessons() staying
    // equal shows 鈴木's lesson moved rather than vanished.
    EXPECT_EQ(out.changes[0].toSlot, slotIndex(2, 1));
    EXPECT_EQ(progress, (QList<std::tuple<int, int, int>>{{1, 0, 1}}));
    EXPECT_EQ(school.slot(1, 2, 1).code, u"1-1"_s);
    EXPECT_EQ(school.slot(2, 2, 1).code, QString());
    EXPECT_EQ(lessons(), before);
    // Check 0, run again on fresh records, finds nothing left.
    EXPECT_TRUE(Checker(school.ctx()).checker.run(0).isEmpty());
}

TEST_F(CorrectionTest, StopsAfterARoundThatDoesNotShortenTheList)
{
    // Nobody else teaches 1-1: nothing to exchange with.
    school.setSlot(2, slotIndex(2, 1), {});
    Checker k(school.ctx());
    const CorrectionOutcome out = k.checker.correct(TimetableChecker::SameClassTwice, 3);
    // One round that shortens nothing ends the run, and the row stays with result x.
    EXPECT_EQ(out.rounds, 1);
    EXPECT_TRUE(out.changes.isEmpty());
    ASSERT_EQ(out.rows.size(), 1);
    EXPECT_EQ(out.rows[0].result, u"x"_s);
}

TEST_F(CorrectionTest, RefusedWhenTheSpecialRoomIsTakenThere)
{
    // 上田's music lesson of 1-2 holds the music room on Tuesday period 1, where 山田's
    // lesson in that room would land.
    school.teacher(3, u"上田"_s).assign(u"1-2"_s, u"音楽"_s, 1, 1);
    school.place(3, 2, 1, u"1-2"_s);
    const auto before = lessons();
    Checker k(school.ctx());
    const CorrectionOutcome out = k.checker.correct(TimetableChecker::SameClassTwice, 3);
    EXPECT_TRUE(out.changes.isEmpty());
    ASSERT_EQ(out.rows.size(), 1);
    EXPECT_EQ(out.rows[0].result, u"x"_s);
    // A refused exchange leaves every teacher's lessons as they were.
    EXPECT_EQ(lessons(), before);
}

TEST_F(CorrectionTest, AStoppedRunChangesNothingMore)
{
    // The flag is already set when the run starts, so the correction reports stopped, changes
    // nothing and still returns the listed row.
    std::atomic_bool stop{true};
    CorrectionHooks hooks;
    hooks.stop = &stop;
    Checker k(school.ctx());
    const CorrectionOutcome out = k.checker.correct(TimetableChecker::SameClassTwice, 3, hooks);
    EXPECT_TRUE(out.stopped);
    EXPECT_TRUE(out.changes.isEmpty());
    EXPECT_EQ(out.rows.size(), 1);
}

TEST(FamilyCorrection, MovesOneLessonToAnotherDay)
{
    TestSchool school;
    school.settings().TeacherCount = 5;
    // All three lessons use room 101, so rooms play no part in the exchange.
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"数A"_s, 2, 101);
    school.teacher(3, u"江口"_s).assign(u"1-1"_s, u"英語"_s, 3, 101);
    school.place(1, 1, 1, u"1-1"_s);
    school.place(2, 1, 3, u"1-1"_s);
    school.place(3, 2, 2, u"1-1"_s);
    Checker k(school.ctx());
    ASSERT_EQ(k.checker.run(TimetableChecker::SameFamily).size(), 1);
    const CorrectionOutcome out = k.checker.correct(TimetableChecker::SameFamily, 0);
    EXPECT_TRUE(out.rows.isEmpty());
    ASSERT_EQ(out.changes.size(), 1);
    EXPECT_EQ(out.changes[0].teacherId, 1);
    EXPECT_EQ(out.changes[0].partnerId, 3);
    // 青木's Monday 数Ⅰ and 江口's Tuesday 英語 trade slots, which splits the 数 pair over Monday and
    // Tuesday; the class overview then shows no class booked twice.
    EXPECT_EQ(school.slot(1, 2, 2).label, u"数Ⅰ"_s);
    EXPECT_EQ(school.slot(3, 1, 1).label, u"英語"_s);
    const ClassOverview overview = ClassOverview::build(k.records, k.timetable);
    EXPECT_TRUE(overview.doubleBookings().isEmpty());
}

TEST(FamilyCorrection, NotMadeWhenTheOtherDayHasTheFamilyToo)
{
    TestSchool school;
    school.settings().TeacherCount = 5;
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"数A"_s, 3, 101);
    school.place(1, 1, 1, u"1-1"_s);
    school.place(2, 1, 3, u"1-1"_s);
    school.place(2, 2, 2, u"1-1"_s); // the only partner lesson is of the same family
    Checker k(school.ctx());
    const CorrectionOutcome out = k.checker.correct(TimetableChecker::SameFamily, 0);
    EXPECT_TRUE(out.changes.isEmpty());
    // With no exchange made, the row stays listed.
    EXPECT_EQ(out.rows.size(), 1);
}

// ---- Print ---------------------------------------------------------------------------------

TEST(CheckerPrint, JobHasTheScreensColumnsAndThickRules)
{
    CheckRow row;
    row.record = 4;
    row.no = 1;
    row.teacher = u"山田"_s;
    row.day = 2;
    row.dayChar = u"火"_s;
    row.periods = QStringList{u"1"_s, u"1"_s, u"1"_s, {}, {}, {}, {}, {}};
    PrintJob job;
    // The shape call sets title, heading lines and widths for check 3. The fill call then writes
    // one print row per CheckRow below the two heading lines, so one row gives LastRow 1.
    TimetableChecker::shapePrintJob(job, TimetableChecker::ThreeInARow, 1);
    TimetableChecker::fillPrintJob(job, {row});
    EXPECT_EQ(job.PrintTitle, u"３時間連続以上の日がある"_s);
    EXPECT_EQ(job.HeadLines, 2);
    EXPECT_EQ(job.LastCol, 15);
    EXPECT_EQ(job.LastRow, 1);
    EXPECT_EQ(job.colWidth(2), 13);
    EXPECT_EQ(job.colWidth(3), 0); // hidden for checks 1..3
    EXPECT_EQ(job.PrintCell(0, 2), u"教員"_s);
    EXPECT_EQ(job.PrintCell(1, 2), u"山田"_s);
    EXPECT_EQ(job.PrintCell(1, 9), u"1"_s);
    for (int c = 1; c <= 15; ++c)
        EXPECT_EQ(job.ColRule(c), (c <= 7 || c == 15) ? Rule::Thick : Rule::Thin) << c;
}

// ---- Demo schools --------------------------------------------------------------------------

struct Snapshot
{
    std::map<int, QStringList> lessons; // every teacher's lessons, sorted
    QStringList doubles;                // the overview's double bookings
};

// Reads teachers 1 to 100 through a fresh timetable, with each class code passed through CleanStr.
// The class overview's double bookings are kept as slot, code and placed text, so two snapshots
// compare as plain values.
Snapshot snapshot(AppContext &ctx)
{
    Snapshot s;
    SchoolRecords records(ctx);
    RegularTimetable timetable(ctx);
    for (int id = 1; id <= 100; ++id) {
        QStringList mine;
        const Week week = timetable.week(id);
        for (const TableSlot &slot : week.slot) {
            if (!slot.code.isEmpty() || !slot.label.isEmpty())
                mine << CleanStr(slot.code) + u'/' + slot.label;
        }
        mine.sort();
        s.lessons[id] = mine;
    }
    const ClassOverview overview = ClassOverview::build(records, timetable);
    for (const ClassDoubleBooking &d : overview.doubleBookings())
        s.doubles << u"%1 %2 %3"_s.arg(d.slot).arg(d.code, d.placed);
    return s;
}

class DemoSchoolCorrection : public ::testing::TestWithParam<std::tuple<SamplePreset, int>>
{
};

TEST_P(DemoSchoolCorrection, NeverAddsADoubleBookingNorChangesALessonCount)
{
    // The two presets and checks 0 to 4 make ten cases. A correction at the check's default level
    // must keep every teacher's lessons and add no double booking. It must not lengthen the list,
    // and if it changed anything it must shorten it.
    const auto [preset, rule] = GetParam();
    SampleFixture sample(preset, 5);
    // The sample's solution is stored as each teacher's week, so the checks run on those lessons.
    for (int id = 1; id <= static_cast<int>(sample.school().solution.size()); ++id)
        sample.ctx().store.writeTable(id, sample.school().solution[id - 1]);
    const Snapshot before = snapshot(sample.ctx());
    Checker k(sample.ctx());
    const qsizetype listed = k.checker.run(rule).size();
    const CorrectionOutcome out = k.checker.correct(rule, TimetableChecker::defaultLevel(rule));
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_LE(out.rows.size(), listed);
    const Snapshot after = snapshot(sample.ctx());
    EXPECT_EQ(after.lessons, before.lessons);
    // Double bookings present before the run may remain; only new ones fail.
    for (const QString &d : after.doubles)
        EXPECT_TRUE(before.doubles.contains(d)) << d.toStdString();
    if (!out.changes.isEmpty()) {
        EXPECT_LT(out.rows.size(), listed);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, DemoSchoolCorrection,
                         ::testing::Combine(::testing::Values(SamplePreset::Small,
                                                              SamplePreset::Medium),
                                            ::testing::Range(0, 5)));

} // namespace
