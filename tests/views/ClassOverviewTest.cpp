/*
 * Tests ClassOverview, which lays out each class as a subject row over a teacher row, below two
 * heading rows, with a class column and a homeroom column before one column per slot. The fixture
 * sets up grades of 4, 3 and 12 classes, makes 山田 homeroom teacher of 1-3, and adds group 1-A with
 * two teachers over classes 1-2 and 1-4. Each test places lessons and then builds a fresh
 * overview. The checks cover headings, cell colours, double bookings, free periods, the by-class
 * layout, the ClassWeek view of one class, and a build from a special timetable.
 */
#include "views/ClassOverview.h"
#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "special/SpecialTimetable.h"
#include "support/TestSchool.h"
#include "views/ClassWeek.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// These colours are stored under area indices 4 and 9, the areas given to 山田 and to the group;
// 鈴木's area 2 gets no colour.
constexpr int32_t kMathColour = 0x10A0F0;
constexpr int32_t kMusicColour = 0x40C040;

class ClassOverviewTest : public ::testing::Test
{
protected:
    ClassOverviewTest()
    {
        // 4 + 3 + 12 = 19 classes, with six periods Monday to Friday and four on Saturday.
        school.classes(4, 3, 12).periods({6, 6, 6, 6, 6, 4});
        school.settings().KyoukaColor[4] = kMathColour;
        school.settings().KyoukaColor[9] = kMusicColour;
        school.teacher(7, u"山田"_s, 4)
            .duty(1, u"3組"_s)
            .assign(u"1-3"_s, u"数学"_s, 3, 103)
            .assign(u"1-1"_s, u"数学"_s, 3, 101);
        school.teacher(12, u"鈴木"_s, 2).assign(u"1-3"_s, u"英語"_s, 4, 103);
        school.teacher(15, u"佐藤"_s, 9);
        school.teacher(16, u"高橋"_s, 9);
        school.group(u"1-A"_s, u"芸術"_s, 2)
            .classes({2, 4})
            .lesson(15, u"音楽"_s, 1)
            .lesson(16, u"美術"_s, 2);
        setColour(u"1-A"_s, 9);
    }

    void setColour(const QString &code, int colorIndex)
    {
        // Reads the group's record by its number, changes only the colour index, and writes the
        // record back.
        const int t = TenkaiNo(code);
        TenkaiRec rec = school.store().tenkai(t);
        rec.colorIndex = static_cast<int16_t>(colorIndex);
        school.store().writeTenkai(t, rec);
    }

    ClassOverview build()
    {
        // Records and timetable are read when build is called, so a test's placements made before
        // this call are seen.
        SchoolRecords records(school.ctx());
        RegularTimetable timetable(school.ctx());
        return ClassOverview::build(records, timetable);
    }

    TestSchool school;
};

} // namespace

TEST_F(ClassOverviewTest, RowsAndHeadings)
{
    const ClassOverview v = build();
    // 19 classes × 2 rows + 2 heading rows = 40 rows, and 2 fixed columns + 6 days × 8 slots = 50
    // columns.
    EXPECT_EQ(v.classCount(), 19);
    EXPECT_EQ(v.rowCount(), 40);
    EXPECT_EQ(v.columnCount(), 50);
    // A class's subject row is 2 + 2 × its index: 1-3 is index 2 and row 6, 2-1 is index 4 and row
    // 10, 3-12 is index 18 and row 38. An unknown code gives -1.
    EXPECT_EQ(v.rowOfClass(u"1-1"_s), 2);
    EXPECT_EQ(v.rowOfClass(u"1-3"_s), 6);
    EXPECT_EQ(v.rowOfClass(u"2-1"_s), 10);
    EXPECT_EQ(v.rowOfClass(u"3-12"_s), 38);
    EXPECT_EQ(v.rowOfClass(u"1-5"_s), -1);
    EXPECT_EQ(v.classCodeOfRow(7), u"1-3"_s);
    EXPECT_EQ(v.classCode(5), u"2-1"_s);

    EXPECT_EQ(v.gridCell(0, 0).text, u"ｸﾗｽ"_s);
    EXPECT_EQ(v.gridCell(0, 1).text, u"曜日"_s);
    EXPECT_EQ(v.gridCell(1, 1).text, u"担任＼"_s);
    // Grid columns run one ahead of slot numbers, with eight slots per day: Tuesday period 1 is
    // slot 9, which is grid column 10.
    EXPECT_EQ(v.gridCell(0, 10).text, u"火"_s);
    EXPECT_EQ(v.gridCell(1, 10).text, u"1"_s);
    EXPECT_EQ(v.gridCell(6, 1).text, u"山田"_s); // homeroom of 1-3
    EXPECT_EQ(v.gridCell(7, 1).text, u"山田"_s);
    // Only the subject row's class cell is shaded with the grade colour.
    EXPECT_EQ(v.gridCell(6, 0).background, CellBackground::Grade);
    EXPECT_EQ(v.gridCell(6, 0).color, school.settings().GradeColor[1]);
    EXPECT_EQ(v.gridCell(7, 0).background, CellBackground::Plain);
    EXPECT_EQ(v.columnWidth(0), 5);
    // Column 7 is Monday period 6. Column 8 would be period 7, beyond Monday's six, so it has no
    // width; likewise column 45 is Saturday period 4 and column 46 is hidden.
    EXPECT_EQ(v.columnWidth(7), 6);
    EXPECT_EQ(v.columnWidth(8), 0);
    EXPECT_EQ(v.columnWidth(45), 6);
    EXPECT_EQ(v.columnWidth(46), 0);
}

TEST_F(ClassOverviewTest, SingleAndGroupCells)
{
    // The true flag marks the lesson as fixed.
    school.place(7, 1, 2, u"1-3"_s, u"数学"_s, true);
    school.placeGroup(u"1-A"_s, 2, 3);
    const ClassOverview v = build();

    const int row = v.rowOfClass(u"1-3"_s);
    EXPECT_EQ(v.text(row, 2), u"*数学"_s); // the board's label row, fixed mark and all
    EXPECT_EQ(v.text(row + 1, 2), u"山田"_s);
    EXPECT_EQ(v.cell(row, 2).background, CellBackground::Subject);
    EXPECT_EQ(v.cell(row, 2).color, kMathColour);
    EXPECT_EQ(v.cell(row + 1, 2).background, CellBackground::Plain);

    // Group 1-A is placed on Tuesday period 3, which is slot 11.
    for (const QString &code : {u"1-2"_s, u"1-4"_s}) {
        const int r = v.rowOfClass(code);
        EXPECT_EQ(v.text(r, 11), u"芸術"_s) << code.toStdString();
        EXPECT_EQ(v.text(r + 1, 11), u"1-A"_s);
        EXPECT_EQ(v.cell(r, 11).color, kMusicColour);
    }
    EXPECT_TRUE(v.text(v.rowOfClass(u"1-1"_s), 11).isEmpty());
    EXPECT_TRUE(v.text(v.rowOfClass(u"1-3"_s), 11).isEmpty());
    EXPECT_TRUE(v.doubleBookings().isEmpty()); // the group's second teacher is no double
}

TEST_F(ClassOverviewTest, DoubleBookingsShowTheLaterTeacher)
{
    // Both teachers are placed in 1-3 on Monday period 1. The cell shows the later one, and the
    // list pairs the lesson present with the one placed.
    school.place(7, 1, 1, u"1-3"_s);
    school.place(12, 1, 1, u"1-3"_s);
    school.place(7, 3, 2, u"1-1"_s);
    // A group for 1-1 placed over 山田's Wednesday period 2 lesson (slot 18) is also listed, and the
    // group takes the cell.
    school.group(u"1-B"_s, u"選択"_s).classes({1}).lesson(15, u"書道"_s);
    school.placeGroup(u"1-B"_s, 3, 2);
    const ClassOverview v = build();

    const int row = v.rowOfClass(u"1-3"_s);
    EXPECT_EQ(v.text(row, 1), u"英語"_s);
    EXPECT_EQ(v.text(row + 1, 1), u"鈴木"_s);
    ASSERT_EQ(v.doubleBookings().size(), 2);
    const ClassDoubleBooking &a = v.doubleBookings()[0];
    EXPECT_EQ(a.number, 1);
    EXPECT_EQ(a.day, u"月"_s);
    EXPECT_EQ(a.period, u"1"_s);
    EXPECT_EQ(a.code, u"1-3"_s);
    EXPECT_EQ(a.present, u"数学/山田"_s);
    EXPECT_EQ(a.placed, u"鈴木/英語"_s);
    const ClassDoubleBooking &b = v.doubleBookings()[1];
    EXPECT_EQ(b.day, u"水"_s);
    EXPECT_EQ(b.code, u"1-B"_s);
    EXPECT_EQ(b.present, u"数学/山田"_s);
    EXPECT_EQ(b.placed, u"1-B/選択"_s);
    EXPECT_EQ(v.text(v.rowOfClass(u"1-1"_s), 18), u"選択"_s);
}

TEST_F(ClassOverviewTest, GroupsReachOnlyTheirGradesClasses)
{
    // Grade 1 has four classes: a flag for class 6 must not land in grade 2's rows. Grade 3
    // has twelve, but groups name classes 1..10 only.
    school.group(u"1-C"_s, u"外"_s).classes({1, 6}).lesson(15, u"書道"_s);
    // Group 3-D names classes 10 and 11, and only 3-10 receives it.
    school.group(u"3-D"_s, u"三"_s).classes({10, 11}).lesson(16, u"体育"_s);
    school.placeGroup(u"1-C"_s, 1, 1);
    school.placeGroup(u"3-D"_s, 1, 2);
    const ClassOverview v = build();
    EXPECT_EQ(v.text(v.rowOfClass(u"1-1"_s), 1), u"外"_s);
    // From row 8 on, stepping by two, come the subject rows of 1-4 onward, so no later class shows
    // 1-C's Monday period 1.
    for (int row = 8; row < v.rowCount(); row += 2)
        EXPECT_TRUE(v.text(row, 1).isEmpty()) << v.classCodeOfRow(row).toStdString();
    EXPECT_EQ(v.text(v.rowOfClass(u"3-10"_s), 2), u"三"_s);
    EXPECT_TRUE(v.text(v.rowOfClass(u"3-11"_s), 2).isEmpty());
}

TEST_F(ClassOverviewTest, OnlyShownTeachersCount)
{
    // Teacher 30 has area 0. Neither it nor the closed period, the meeting, or the unknown class
    // below may fill slots 1 to 4 in any class row.
    school.teacher(30, u"事務"_s, 0).assign(u"1-3"_s, u"情報"_s, 1);
    school.place(30, 1, 1, u"1-3"_s);
    school.closePeriod(7, 1, 2);
    school.meeting(7, 1, 3, u"会議"_s);
    school.place(7, 1, 4, u"9-1"_s, u"謎"_s);
    const ClassOverview v = build();
    for (int row = 2; row < v.rowCount(); ++row) {
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_TRUE(v.text(row, slot).isEmpty()) << row << " " << slot;
    }
}

TEST_F(ClassOverviewTest, FreePeriods)
{
    // Resets the grades to one class each, with one period Monday to Friday and four on Saturday.
    school.classes(1, 1, 1).periods({1, 1, 1, 1, 1, 4});
    school.teacher(7).assign(u"2-1"_s, u"数学"_s, 1);
    for (int d = 1; d <= 5; ++d)
        school.place(7, d, 1, u"1-1"_s);
    school.place(7, 6, 1, u"1-1"_s);
    school.place(7, 6, 3, u"1-1"_s);
    school.place(7, 6, 4, u"1-1"_s);
    school.place(7, 6, 5, u"1-1"_s, u"数学"_s); // beyond Saturday's periods
    ClassOverview v = build();

    QList<ClassFreePeriod> free = v.freePeriods();
    QStringList firstClass;
    for (const ClassFreePeriod &f : free) {
        if (f.classCode == u"1-1"_s)
            firstClass << f.day + f.period;
    }
    EXPECT_EQ(firstClass, QStringList{u"土2"_s});
    // 1-1's only free period is Saturday 2, while 2-1 and 3-1 each have all nine periods free: 1 +
    // 2 × 9 = 19.
    ASSERT_EQ(free.size(), 1 + 2 * 9);
    EXPECT_EQ(free[0].number, 1);
    // Entries are numbered from 1 and carry the class's 1-based position.
    EXPECT_EQ(free[0].position, 1);
    EXPECT_EQ(free[0].slot, slotIndex(6, 2));
    EXPECT_EQ(free[1].classCode, u"2-1"_s);
    EXPECT_EQ(free[1].position, 2);
    EXPECT_EQ(free.last().classCode, u"3-1"_s);

    // A day whose box is unticked lists nothing.
    v.setDayVisible(6, false);
    // With Saturday hidden, the count is 2 classes × 5 weekday periods = 10.
    free = v.freePeriods();
    EXPECT_EQ(free.size(), 2 * 5);
    // Column 43 is Saturday period 2. Column 47 is Saturday period 6, beyond its four periods, so
    // it stays hidden even when Saturday is shown.
    EXPECT_EQ(v.columnWidth(43), 0);
    v.setDayVisible(6, true);
    EXPECT_EQ(v.columnWidth(43), 7);
    EXPECT_EQ(v.columnWidth(47), 0);
}

TEST_F(ClassOverviewTest, ByClassLayout)
{
    school.place(7, 1, 2, u"1-3"_s);
    school.placeGroup(u"1-A"_s, 2, 3);
    school.place(7, 6, 1, u"1-1"_s); // Saturday: not in this layout
    // byClass gives one row per slot that holds a lesson, and its cells follow class order.
    const ClassByClassGrid g = build().byClass();
    ASSERT_EQ(g.classCodes.size(), 19);
    EXPECT_EQ(g.classCodes[2], u"1-3"_s);
    EXPECT_EQ(g.gradeHeadings[0], u"　１学年"_s);
    EXPECT_EQ(g.gradeHeadings[18], u"　３学年"_s);
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.rows[0].slot, 2);
    EXPECT_EQ(g.rows[0].day, u"月"_s);
    EXPECT_EQ(g.rows[0].period, u"2"_s);
    // Each cell joins the subject and the teacher on two lines.
    EXPECT_EQ(g.rows[0].cells[2], u"数学\n山田"_s);
    EXPECT_TRUE(g.rows[0].cells[0].isEmpty());
    EXPECT_EQ(g.rows[1].slot, 11);
    // Both group classes, 1-2 and 1-4 at indices 1 and 3, show the group.
    EXPECT_EQ(g.rows[1].cells[1], u"芸術\n1-A"_s);
    EXPECT_EQ(g.rows[1].cells[3], u"芸術\n1-A"_s);
}

TEST_F(ClassOverviewTest, ClassWeek)
{
    school.place(7, 1, 2, u"1-3"_s);
    school.place(12, 5, 6, u"1-3"_s);
    school.placeGroup(u"1-A"_s, 2, 3);
    const ClassOverview v = build();
    // ClassWeek reads the built overview, with periods as rows, up to six, and days as columns.
    ClassWeek week(v);
    EXPECT_EQ(week.classCodes().size(), 19);
    EXPECT_EQ(week.rowCount(), 6);
    EXPECT_EQ(week.columnWidth(6), 8);

    ASSERT_TRUE(week.showClass(u"1-3"_s));
    EXPECT_EQ(week.shownIndex(), 2);
    EXPECT_EQ(week.title(), u"1年 3組 時間割 (担任：山田)"_s);
    // Cells are addressed as (period, day), so this is Monday period 2 of 1-3.
    EXPECT_EQ(week.cell(2, 1).text, u"数学\n山田"_s);
    EXPECT_EQ(week.cell(2, 1).color, kMathColour);
    EXPECT_EQ(week.cell(6, 5).text, u"英語\n鈴木"_s);
    EXPECT_EQ(week.cell(6, 5).background, CellBackground::Plain); // area 2 has no colour
    EXPECT_TRUE(week.cell(1, 1).isEmpty());
    // Saturday has four periods, so period 5 shows ×, while the empty period 4 is blank.
    EXPECT_EQ(week.cell(5, 6).text, u"×"_s);
    EXPECT_TRUE(week.cell(4, 6).isEmpty());

    // Index 3 is 1-4, which has no homeroom teacher, so the title ends with an empty name.
    ASSERT_TRUE(week.show(3));
    EXPECT_EQ(week.title(), u"1年 4組 時間割 (担任：)"_s);
    EXPECT_EQ(week.cell(3, 2).text, u"芸術\n1-A"_s);
    EXPECT_EQ(week.cell(3, 2).color, kMusicColour);
    EXPECT_TRUE(week.cell(2, 1).isEmpty());

    ASSERT_TRUE(week.showClass(u"3-12"_s));
    EXPECT_EQ(week.title(), u"3年 12組 時間割 (担任：)"_s);
    // The valid indices are 0 to 18, so 19 is refused and the title is cleared.
    EXPECT_FALSE(week.show(19));
    EXPECT_TRUE(week.title().isEmpty());
}

TEST_F(ClassOverviewTest, SpecialTimetableOverview)
{
    RecordFile table2;
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    SpecialTimetable special(table2);
    // Index 0 is unused, which leaves ten days: day 1 has two periods, day 3 has three, and the
    // rest have none.
    special.setPeriodCounts({0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0});
    special.setDayHeadings({QString(), u"7/15(月)"_s, u"7/16(火)"_s, u"7/17(水)"_s});
    Week w = special.week(7);
    w.slot[slotIndex(3, 2)] = {u"1-3"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(special.writeWeek(7, w));
    school.place(12, 3, 2, u"1-3"_s); // the regular week is not read

    SchoolRecords records(school.ctx());
    const ClassOverview v = ClassOverview::build(records, special);
    // 2 fixed columns + 10 days × 8 slots = 82.
    EXPECT_EQ(v.columnCount(), 82);
    EXPECT_EQ(v.gridCell(0, 1).text, u"月/日"_s);
    // Grid column 18 is slot 17, day 3 period 1, so it shows day 3's heading.
    EXPECT_EQ(v.gridCell(0, 18).text, u"7/17(水)"_s);
    const int row = v.rowOfClass(u"1-3"_s);
    EXPECT_EQ(v.text(row, slotIndex(3, 2)), u"数学"_s);
    // The teacher row names 山田, the fixture's teacher for 1-3 数学.
    EXPECT_EQ(v.text(row + 1, slotIndex(3, 2)), u"山田"_s);
    EXPECT_TRUE(v.doubleBookings().isEmpty());
    // Each class has 2 + 3 = 5 periods, and 19 × 5 = 95 less the one placed lesson.
    EXPECT_EQ(v.freePeriods().size(), 19 * 5 - 1); // days 1 and 3 only
    const ClassByClassGrid g = v.byClass();
    ASSERT_EQ(g.rows.size(), 1);
    EXPECT_EQ(g.rows[0].day, u"7/17(水)"_s);

    ClassWeek week(v);
    ASSERT_TRUE(week.showClass(u"1-3"_s));
    // There are three rows for the longest day, and day 2 has no periods, so its column has no
    // width.
    EXPECT_EQ(week.rowCount(), 3);
    EXPECT_EQ(week.columnWidth(2), 0);
    EXPECT_EQ(week.cell(2, 3).text, u"数学\n山田"_s);
    // Period 3 is beyond day 1's two periods, so it shows ×.
    EXPECT_EQ(week.cell(3, 1).text, u"×"_s);
    EXPECT_EQ(week.dayHeading(3), u"7/17(水)"_s);
}
