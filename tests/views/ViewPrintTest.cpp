/*
 * Tests for ViewPrint and TantouPrint, which turn the class overview, a class's week, the room
 * overview and the subject list into PrintJob grids of cells, widths and rules. Every test calls a
 * shape function, which sets title, size and widths, before the matching fill function, which
 * writes cells and rules, and then reads the job back. The fixture's lessons cover 1-1, 1-2 and
 * 2-1 over five days of six periods, with one fixed lesson for 1-1 on Monday period 1.
 */
#include "views/ViewPrint.h"
#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/TantouList.h"
#include "board/TantouPrint.h"
#include "print/PrintJob.h"
#include "support/TestSchool.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"
#include "views/RoomOverview.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class ViewPrintTest : public ::testing::Test
{
protected:
    ViewPrintTest()
    {
        // Saturday has no periods, so its columns must print hidden.
        school.classes(2, 1, 0).periods({6, 6, 6, 6, 6, 0});
        school.teacher(7, u"山田"_s, 4)
            .assign(u"1-1"_s, u"数学"_s, 3, 1)
            .assign(u"2-1"_s, u"数学"_s, 3);
        school.teacher(8, u"川口"_s, 4).assign(u"1-2"_s, u"数学"_s, 3);
        school.place(7, 1, 1, u"1-1"_s, u"数学"_s, true); // fixed
        school.place(7, 2, 3, u"2-1"_s);
        school.place(8, 2, 3, u"1-2"_s);
    }

    ClassOverview overview()
    {
        SchoolRecords records(school.ctx());
        RegularTimetable timetable(school.ctx());
        return ClassOverview::build(records, timetable);
    }

    TestSchool school;
};

TEST_F(ViewPrintTest, OverviewByWeekdayPrintsEachClassOnceBetweenGradeRules)
{
    const ClassOverview v = overview();
    PrintJob job;
    // Print column is slot + 1, with column 0 for the class label. Each class takes two rows below
    // two heading rows, so 1-1, 1-2 and 2-1 start at rows 2, 4 and 6 and end at row 7.
    ViewPrint::shapeByWeekday(v, u"2024年度 "_s, job);
    ViewPrint::fillByWeekday(v, job);
    EXPECT_EQ(job.LastRow, 7);
    EXPECT_EQ(job.LastCol, 49);
    // slotIndex(1, 7) + 1 = 8 is Monday period 7.
    EXPECT_EQ(job.colWidth(slotIndex(1, 7) + 1), 0); // a period the day has not

    // Row 2: 1-1; row 4: 1-2; row 6: 2-1.
    EXPECT_EQ(job.PrintCell(2, 0), u"1-1"_s);
    EXPECT_TRUE(job.PrintCell(3, 0).isEmpty());
    EXPECT_EQ(job.PrintCell(3, slotIndex(1, 1) + 1), u"山田"_s);
    // A fixed lesson keeps its whole text through the bold mark.
    EXPECT_EQ(job.PrintCell(2, slotIndex(1, 1) + 1), u"*数学@"_s);
    // No rule runs between a class's two rows, no thick rule between classes of one grade, and a
    // thick rule where grade 2 begins at row 6.
    EXPECT_EQ(job.RowRule(3), Rule::None);
    EXPECT_NE(job.RowRule(4), Rule::Thick);
    EXPECT_EQ(job.RowRule(6), Rule::Thick);

    // The weekday prints once over its periods; the top left is empty.
    EXPECT_TRUE(job.PrintCell(0, 0).isEmpty());
    EXPECT_EQ(job.PrintCell(0, slotIndex(2, 1) + 1), u"火"_s);
    EXPECT_TRUE(job.PrintCell(0, slotIndex(2, 2) + 1).isEmpty());
    // Columns 2, 10 and 42 begin Monday, Tuesday and Saturday and get thick rules; a column inside
    // a day is ruled only below the heading.
    EXPECT_EQ(job.ColRule(2), Rule::Thick);
    EXPECT_EQ(job.ColRule(3), Rule::BelowHeading);
    EXPECT_EQ(job.ColRule(10), Rule::Thick);
    EXPECT_EQ(job.ColRule(42), Rule::Thick);
}

TEST_F(ViewPrintTest, OverviewByClassPrintsTheDayOnItsFirstRow)
{
    const ClassOverview v = overview();
    // The by-class grid has one print column per class from column 2, and rows for the periods
    // that hold a lesson, here Monday 1 and Tuesday 3.
    const ClassByClassGrid grid = v.byClass();
    PrintJob job;
    ViewPrint::shapeByClass(v, grid, u"2024年度 "_s, job);
    ViewPrint::fillByClass(v, grid, job);
    EXPECT_EQ(job.RowLines, 3);
    EXPECT_EQ(job.LastCol, 4);
    ASSERT_EQ(job.LastRow, 3); // the class codes, Monday 1, Tuesday 3
    EXPECT_EQ(job.PrintCell(1, 2), u"1-1"_s);
    // The grade heading prints once over its classes, so column 3, also of grade 1, is blank.
    EXPECT_EQ(job.PrintCell(0, 2), u"　１学年"_s);
    EXPECT_TRUE(job.PrintCell(0, 3).isEmpty());
    EXPECT_EQ(job.PrintCell(2, 0), u"月"_s);
    EXPECT_EQ(job.RowRule(3), Rule::Thick);
    EXPECT_EQ(job.PrintCell(3, 4), u"数学\n山田"_s);
    EXPECT_EQ(job.ColRule(4), Rule::Thick); // grade 2 begins
}

TEST_F(ViewPrintTest, ClassWeekAndRoomsCarryTheirRules)
{
    const ClassOverview v = overview();
    ClassWeek week(v);
    // Index 0 opens 1-1; the fixed lesson keeps its * and @ marks in the week print too.
    ASSERT_TRUE(week.show(0));
    PrintJob job;
    ViewPrint::shapeClassWeek(week, job);
    ViewPrint::fillClassWeek(week, job);
    EXPECT_EQ(job.PrintTitle, u"1年 1組 時間割 (担任：)"_s);
    EXPECT_EQ(job.LastRow, 6);
    EXPECT_EQ(job.PrintCell(1, 1), u"*数学\n山田@"_s);
    EXPECT_EQ(job.ColRule(1), Rule::Thick);

    SchoolRecords records(school.ctx());
    RegularTimetable timetable(school.ctx());
    const RoomOverview rooms = RoomOverview::build(records, timetable);
    PrintJob roomJob;
    ViewPrint::shapeRoomOverview(rooms, u"2024年度 "_s, roomJob);
    ViewPrint::fillRoomOverview(rooms, roomJob);
    // In the room print, row 2 is room 1 and the print column is the slot itself, so Tuesday
    // begins at column 9 with a thick rule.
    EXPECT_EQ(roomJob.PrintCell(2, 1), u"1-1\n数学\n山田"_s);
    EXPECT_EQ(roomJob.ColRule(9), Rule::Thick);
    EXPECT_EQ(roomJob.ColRule(10), Rule::BelowHeading);
    EXPECT_EQ(roomJob.RowRule(roomJob.LastRow), Rule::Thick);
}

// The room overview prints the rooms that have a name or a lesson, not forty rows of which
// most are blank.
TEST_F(ViewPrintTest, RoomOverviewLeavesOutUnnamedEmptyRooms)
{
    // With every name cleared, only rooms 1 and 5, named again, and room 12, which gets a lesson,
    // may print.
    for (int room = 1; room <= RoomOverview::kRooms; ++room)
        school.roomName(room, QString());
    school.roomName(1, u"音楽"_s);
    school.roomName(5, u"視聴覚"_s);
    school.teacher(9, u"森"_s, 4).assign(u"2-1"_s, u"物理"_s, 2, 12); // room 12 has no name
    school.place(9, 3, 2, u"2-1"_s);
    SchoolRecords records(school.ctx());
    RegularTimetable timetable(school.ctx());
    const RoomOverview rooms = RoomOverview::build(records, timetable);
    // Overview rows 0 and 1 are headings and room r sits at row r + 1, which gives rows 2, 6 and
    // 13; these five rows become print rows 0 to 4.
    EXPECT_EQ(ViewPrint::printedRoomRows(rooms), (QList<int>{0, 1, 2, 6, 13}));
    PrintJob job;
    ViewPrint::shapeRoomOverview(rooms, u"2024年度 "_s, job);
    ViewPrint::fillRoomOverview(rooms, job);
    EXPECT_EQ(job.PrintTitle, u"2024年度 使用教室時間割"_s);
    ASSERT_EQ(job.LastRow, 4);
    EXPECT_EQ(job.PrintCell(3, 0), u"視聴覚"_s);
    // Room 12 prints with a blank name.
    EXPECT_TRUE(job.PrintCell(4, 0).isEmpty());
}

TEST_F(ViewPrintTest, TantouListPrintsAreasAndSubjectLinesOnce)
{
    school.settings().KyoukaList[4] = u"数学"_s;
    school.teacher(9, u"森"_s, 4).assign(u"1-1"_s, u"数学"_s, 3);
    school.teacher(10, u"林"_s, 5).assign(u"1-2"_s, u"化学"_s, 2);
    SchoolRecords records(school.ctx());
    TantouList list(records);
    list.build(1);
    PrintJob job;
    TantouPrint::shape(list, job);
    TantouPrint::fill(list, job);
    // Headings, 数学3 on two rows (山田 and 森 in class 1), 化学2.
    ASSERT_EQ(job.LastRow, 4);
    EXPECT_EQ(job.LastCol, 4);
    EXPECT_EQ(job.PrintCell(2, 1), u"数学3"_s);
    EXPECT_TRUE(job.PrintCell(3, 0).isEmpty());
    EXPECT_TRUE(job.PrintCell(3, 1).isEmpty());
    // The second 数学3 row leaves its first two cells blank and has RowLineSkip 2.
    EXPECT_EQ(job.RowLineSkip(3), 2);
    EXPECT_EQ(job.PrintCell(4, 1), u"化学2"_s);
    EXPECT_EQ(job.RowRule(4), Rule::Thick);
    EXPECT_EQ(job.ColRule(3), Rule::Thick);
}

} // namespace
