/*
 * Tests for the room overview, which lays each lesson of the week into a grid of rooms by slot,
 * and for RoomWeek, which shows one room's week from that overview. The fixture names rooms 3 and
 * 40, gives 山田 lessons in several rooms and defines a group 2-A whose lessons use rooms 1 and 40.
 * Each test places lessons, builds the overview from fresh records and timetable, and reads cells
 * by room and slot. The tests read slot 11 as Tuesday period 3 and slot 17 as day 3 period 1.
 */
#include "views/RoomOverview.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "special/SpecialTimetable.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class RoomOverviewTest : public ::testing::Test
{
protected:
    RoomOverviewTest()
    {
        school.roomName(3, u"化学室"_s).roomName(40, u"第２体育館"_s);
        // The last argument of each assign is the room the lesson uses; rooms 104, 0 and 41 give
        // the cases the first test expects to stay off the grid.
        school.teacher(7, u"山田"_s)
            .assign(u"1-3"_s, u"化学"_s, 2, 3)
            .assign(u"1-4"_s, u"化学"_s, 2, 104)
            .assign(u"1-5"_s, u"化学"_s, 2, 0)
            .assign(u"1-6"_s, u"化学基礎"_s, 2, 3)
            .assign(u"1-7"_s, u"化学"_s, 2, 41);
        school.teacher(12, u"鈴木"_s).assign(u"2-1"_s, u"実験"_s, 1, 3);
        school.teacher(15, u"佐藤"_s);
        school.teacher(16, u"高橋"_s);
        school.group(u"2-A"_s, u"選択"_s)
            .classes({1, 2})
            .lesson(15, u"音楽"_s, 1)
            .lesson(16, u"合唱"_s, 1)
            .lesson(12, u"美術"_s, 40);
    }

    // Records and timetable are made at the call, so every lesson placed before it is what the
    // overview sees.
    RoomOverview build()
    {
        SchoolRecords records(school.ctx());
        RegularTimetable timetable(school.ctx());
        return RoomOverview::build(records, timetable);
    }

    TestSchool school;
};

} // namespace

TEST_F(RoomOverviewTest, LessonsInTheirRooms)
{
    school.place(7, 1, 1, u"1-3"_s);
    school.place(7, 1, 2, u"1-4"_s); // a class's home room is not shown
    school.place(7, 1, 3, u"1-5"_s); // no room
    school.place(7, 1, 4, u"1-7"_s); // room beyond the special rooms
    school.place(7, 1, 5, u"1-6"_s); // the label keeps 5 of the subject's 8 bytes
    school.place(7, 1, 6, u"1-3"_s, u"LHR"_s);
    school.closePeriod(12, 1, 1);
    school.meeting(12, 1, 2, u"会議"_s);
    const RoomOverview v = build();

    // Forty rooms plus two heading rows make 42 rows, and a label column plus 6 days × 8 periods
    // make 49 columns, so grid row 4 is room 3 and grid column 9 is Tuesday period 1.
    EXPECT_EQ(v.rowCount(), 42);
    EXPECT_EQ(v.columnCount(), 49);
    EXPECT_EQ(v.roomName(3), u"化学室"_s);
    EXPECT_EQ(v.gridText(4, 0), u"化学室"_s);
    EXPECT_EQ(v.gridText(0, 9), u"火"_s);
    EXPECT_EQ(v.gridText(1, 9), u"1"_s);
    EXPECT_EQ(v.text(3, 1), u"1-3\n化学\n山田"_s);
    EXPECT_EQ(v.text(3, 5), u"1-6\n化学基\n山田"_s);
    // Slots 2, 3, 4 and 6 hold the home-room, roomless, out-of-range and LHR lessons, so none of
    // the 40 rooms may show them.
    for (int room = 1; room <= 40; ++room) {
        for (const int slot : {2, 3, 4, 6})
            EXPECT_TRUE(v.text(room, slot).isEmpty()) << room << " " << slot;
    }
    // 鈴木's closed period and meeting on Monday take no room, so nothing is booked twice.
    EXPECT_TRUE(v.doubleBookings().isEmpty());
    EXPECT_EQ(v.columnWidth(6), 6);
    EXPECT_EQ(v.columnWidth(7), 0); // Monday has 6 periods
}

TEST_F(RoomOverviewTest, DoubleBookingsAreListedTwice)
{
    school.place(7, 1, 2, u"1-3"_s);
    school.place(12, 1, 2, u"2-1"_s);
    const RoomOverview v = build();
    // Both lessons use room 3 in Monday period 2: the cell shows 鈴木's lesson with × after the
    // class code, and the list gives each clashing lesson once, prefixed by day and period.
    EXPECT_EQ(v.text(3, 2), u"2-1×\n実験\n鈴木"_s);
    EXPECT_EQ(v.doubleBookings(),
              (QStringList{u"月2限/1-3\n化学\n山田"_s, u"月2限/2-1\n実験\n鈴木"_s}));
}

TEST_F(RoomOverviewTest, GroupShowsEachRoomOnce)
{
    school.placeGroup(u"2-A"_s, 2, 3);
    const RoomOverview v = build();
    // Two lessons of the group share room 1 by design: the room shows the first of them.
    EXPECT_EQ(v.text(1, 11), u"2-A\n音楽\n佐藤"_s);
    EXPECT_EQ(v.text(40, 11), u"2-A\n美術\n鈴木"_s);
    EXPECT_TRUE(v.doubleBookings().isEmpty());
}

TEST_F(RoomOverviewTest, GroupAgainstAClassInItsRoom)
{
    school.teacher(7).assign(u"1-8"_s, u"音楽"_s, 1, 1);
    school.place(7, 2, 3, u"1-8"_s);
    school.placeGroup(u"2-A"_s, 2, 3);
    const RoomOverview v = build();
    // The class and the group meet in room 1 in Tuesday period 3. The class lesson keeps the cell
    // with × after the teacher. The group is listed once by its first lesson, though two of its
    // lessons name room 1.
    EXPECT_EQ(v.text(1, 11), u"1-8\n音楽\n山田×"_s);
    EXPECT_EQ(v.doubleBookings(),
              (QStringList{u"火3限/1-8\n音楽\n山田"_s, u"火3限/2-A\n音楽\n佐藤"_s}));
}

TEST_F(RoomOverviewTest, RoomWeek)
{
    // Saturday gets only three periods, which leaves cell (4, 6) empty while the week still has
    // six rows.
    school.periods({6, 6, 6, 6, 6, 3});
    school.settings().GradeColor[2] = 0x00AA00;
    school.place(7, 1, 1, u"1-3"_s);
    school.place(12, 6, 3, u"2-1"_s);
    const RoomOverview v = build();
    // RoomWeek counts rooms from 0, so show(2) opens room 3 and show(40) lies past the last of the
    // 40 names.
    RoomWeek week(v);
    EXPECT_EQ(week.roomNames().size(), 40);
    EXPECT_EQ(week.roomNames()[2], u"化学室"_s);
    EXPECT_EQ(week.rowCount(), 6);
    EXPECT_EQ(week.columnWidth(6), 9);

    ASSERT_TRUE(week.show(2));
    EXPECT_EQ(week.title(), u"[ 化学室 ]"_s);
    EXPECT_EQ(week.cell(1, 1).text, u"1-3\n化学\n山田"_s);
    // cell takes period, then day; a lesson's colour comes from its class's grade, so 2-1 on
    // Saturday period 3 takes the grade 2 colour set above.
    EXPECT_EQ(week.cell(1, 1).background, CellBackground::Grade);
    EXPECT_EQ(week.cell(1, 1).color, school.settings().GradeColor[1]);
    EXPECT_EQ(week.cell(3, 6).color, 0x00AA00);
    EXPECT_TRUE(week.cell(4, 6).isEmpty());
    EXPECT_EQ(week.cell(2, 1).background, CellBackground::Plain);
    // A failed show also clears the title.
    EXPECT_FALSE(week.show(40));
    EXPECT_TRUE(week.title().isEmpty());
}

TEST_F(RoomOverviewTest, SpecialTimetableRooms)
{
    RecordFile table2;
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    SpecialTimetable special(table2);
    // Index 0 is not a day: days 1 and 2 have two periods, day 3 one and the rest none, which
    // gives 1 + 10 × 8 = 81 columns.
    special.setPeriodCounts({0, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0});
    special.setDayHeadings({QString(), u"7/15(月)"_s, u"7/16(火)"_s, u"7/17(水)"_s});
    Week w = special.week(7);
    w.slot[slotIndex(3, 1)] = {u"1-3"_s, u"化学"_s, u"0"_s};
    w.slot[slotIndex(3, 2)] = {u"1-3"_s, u"化学"_s, u"0"_s}; // beyond the day's periods
    ASSERT_TRUE(special.writeWeek(7, w));
    // This regular lesson on Monday period 1 must not appear, as the overview is built from the
    // special timetable.
    school.place(7, 1, 1, u"1-3"_s);

    SchoolRecords records(school.ctx());
    RoomOverview v = RoomOverview::build(records, special);
    EXPECT_EQ(v.columnCount(), 81);
    EXPECT_EQ(v.gridText(0, 17), u"7/17(水)"_s);
    EXPECT_EQ(v.text(3, 17), u"1-3\n化学\n山田"_s);
    EXPECT_TRUE(v.text(3, 18).isEmpty());
    EXPECT_TRUE(v.text(3, 1).isEmpty());
    EXPECT_EQ(v.columnWidth(17), 6);
    EXPECT_EQ(v.columnWidth(25), 0);
    // Hiding day 3 collapses its column; showing it again gives width 7, while day 3's second
    // slot, beyond its one period, stays at 0.
    v.setDayVisible(3, false);
    EXPECT_EQ(v.columnWidth(17), 0);
    v.setDayVisible(3, true);
    EXPECT_EQ(v.columnWidth(17), 7);
    EXPECT_EQ(v.columnWidth(18), 0);

    // A special week has as many rows as its longest day, here 2, and day 4, which has no periods,
    // gets width 0.
    RoomWeek week(v);
    ASSERT_TRUE(week.show(2));
    EXPECT_EQ(week.rowCount(), 2);
    EXPECT_EQ(week.columnWidth(3), 9);
    EXPECT_EQ(week.columnWidth(4), 0);
    EXPECT_EQ(week.cell(1, 3).text, u"1-3\n化学\n山田"_s);
}
