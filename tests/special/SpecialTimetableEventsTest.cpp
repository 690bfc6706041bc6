/*
 * Checks how a school event is placed into and removed from the special timetable. The fixture
 * builds a test school with four teachers and one event record for classes 1 to 3. It sets up ten
 * dated days of six periods, leaves day 2 at zero, and opens a blank Table2.Dat. placed() turns
 * day and period pairs into the event's TenkaiRec, and put() writes one slot of a teacher's week.
 * Each test can therefore lay out slots, call placeEvent or removeEvent, and read the slots back.
 */
#include "special/SpecialTimetableEvents.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "special/OpenSpecialTimetable.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class SpecialTimetableEventsTest : public ::testing::Test
{
protected:
    SpecialTimetableEventsTest()
    {
        school.teacher(7, u"山田"_s);
        school.teacher(12, u"鈴木"_s);
        school.teacher(20, u"佐藤"_s);
        school.teacher(30, u"田中"_s);
        // The event holds two lessons: teacher 7 under the event's name and teacher 12 under 引率.
        // record() stores it and returns its number, which the first test expects to be 27.
        event = school.group(u"1-#A"_s, u"始業式と大掃除"_s, 2)
                    .classes({1, 2, 3})
                    .lesson(7, u"始業式と大掃除"_s)
                    .lesson(12, u"引率"_s)
                    .record();

        settings.dayCount = 10;
        settings.year = 2024;
        for (int d = 1; d <= 10; ++d) {
            settings.dates[d] = u"7/%1"_s.arg(14 + d);
            settings.periods[d] = 6;
        }
        // Day 2 gets no periods, so eventDays leaves it out and a placement on day 2 is refused.
        settings.periods[2] = 0;
        EXPECT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, kSpecialRecordLength));
        EXPECT_TRUE(writeBlankWeeks(table2));
        special.setPeriodCounts(settings.shownPeriods());
    }

    // Starts from the event's stored record and overwrites only the placement. periods is the
    // number of pairs, and days and periods are stored zero-based, so {3, 2} becomes placeDay 2
    // and placePeriod 1.
    TenkaiRec placed(std::initializer_list<std::pair<int, int>> at)
    {
        TenkaiRec rec = school.store().tenkai(event);
        rec.periods = static_cast<int16_t>(at.size());
        int i = 0;
        for (const auto &[day, period] : at) {
            rec.placeDay[i] = static_cast<int16_t>(day - 1);
            rec.placePeriod[i] = static_cast<int16_t>(period - 1);
            ++i;
        }
        return rec;
    }

    // Reads, changes and writes back a whole week. The slot gets a lesson whose last field is "1",
    // and the assertion stops the test if Table2.Dat refuses the write.
    void put(int staff, int slot, const QString &code)
    {
        Week w = special.week(staff);
        w.slot[slot] = {code, u"授業"_s, u"1"_s};
        ASSERT_TRUE(special.writeWeek(staff, w));
    }

    TestSchool school;
    int event = 0;
    SpecialTimetableSettings settings;
    RecordFile table2;
    SpecialTimetable special{table2};
};

TEST_F(SpecialTimetableEventsTest, CodesAndListsOfEvents)
{
    // The first event record gets number 27, which maps to 1-#A. Adding 52 moves to grade 2, and
    // 29 gives the third letter. A number below the event range gives an empty code.
    EXPECT_EQ(event, 27);
    EXPECT_EQ(eventCode(27), u"1-#A"_s);
    EXPECT_EQ(eventCode(52 + 29), u"2-#C"_s);
    EXPECT_EQ(eventCode(3), QString());
    EXPECT_EQ(eventDays(settings), (QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Item 1 is the second offered day, day 3, which is dated 7/(14 + 3) = 7/17.
    EXPECT_EQ(eventDayItems(settings).at(1), u"7/17(水)"_s);
    EXPECT_EQ(eventPeriodItems(settings, 1).last(), u"6限"_s);
}

TEST_F(SpecialTimetableEventsTest, RefusedPlacementsChangeNothing)
{
    put(7, 1, u"1-#A"_s); // an earlier placement stays when the new one is refused
    struct Case
    {
        TenkaiRec rec;
        QString message;
    };
    // Each variant breaks one input. noClass clears every class flag, noDay claims two periods but
    // places one, and noPeriod sets the second period to -1.
    TenkaiRec noClass = placed({{1, 1}});
    noClass.classFlags.fill(0);
    TenkaiRec noDay = placed({{1, 1}});
    noDay.periods = 2;
    TenkaiRec noPeriod = placed({{1, 1}, {3, 1}});
    noPeriod.placePeriod[1] = -1;
    // The last two cases pass the record's own checks but fall outside this timetable: day 2 has
    // zero periods, and day 1 has six, so there is no period 7.
    const Case cases[] = {
        {placed({}), u"単位数を登録して下さい"_s},
        {noDay, u"曜日を指定して下さい"_s},
        {noPeriod, u"時間を指定して下さい"_s},
        {noClass, u"対象クラスを指定して下さい"_s},
        {placed({{2, 1}}), u"1 番目の時間 (2日目 1限) は、この特編にありません。"_s},
        {placed({{1, 7}}), u"1 番目の時間 (1日目 7限) は、この特編にありません。"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const EventResult r = placeEvent(c.rec, event, special, settings);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        // This is checked after every case: a refused placement must leave the earlier 1-#A in
        // teacher 7's slot 1.
        EXPECT_EQ(special.slot(7, 1).code, u"1-#A"_s);
    }
}

TEST_F(SpecialTimetableEventsTest, PlacingEmptiesTheGradeOnlyAtTheFirstPlacement)
{
    const int first = slotIndex(3, 2); // day 3 period 2: slot 18
    // Day 10 period 1 is slot 9 × 8 + 1 = 73, the same eight-slots-per-day layout that puts day 3
    // period 2 at 18.
    const int second = slotIndex(10, 1);
    put(20, first, u"1-3"_s);
    put(30, first, u"2-1"_s);
    put(20, second, u"1-4"_s);
    put(30, slotIndex(1, 1), u"1-#A"_s); // an old placement goes
    // There are two placements, and only the first, day 3 period 2, clears other lessons of the
    // event's grade.
    const EventResult r = placeEvent(placed({{3, 2}, {10, 1}}), event, special, settings);
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    EXPECT_EQ(special.slot(7, first).code, u"1-#A"_s);
    // Each character of the event's name takes two bytes in code page 932, so only the first two
    // fit.
    EXPECT_EQ(special.slot(7, first).label, u"始業"_s); // a slot's label holds 5 bytes
    EXPECT_EQ(special.slot(12, second).label, u"引率"_s);
    EXPECT_TRUE(special.slot(20, first).isEmpty());
    // Emptying the slot also resets the fixed field that put() set to "1".
    EXPECT_EQ(special.slot(20, first).fixed, u"0"_s);
    EXPECT_EQ(special.slot(30, first).code, u"2-1"_s);  // another grade stays
    EXPECT_EQ(special.slot(20, second).code, u"1-4"_s); // stays beside the event
    EXPECT_TRUE(special.slot(30, slotIndex(1, 1)).isEmpty());

    // The special slot rules see the event's classes as taken.
    SchoolRecords records(school.ctx());
    SlotRules rules(records, special);
    // Teacher 20 asking for 1-3 at the second placement is refused because the event holds classes
    // 1 to 3 there. The next slot along is free.
    EXPECT_FALSE(rules.KomaCheck({u"1-3"_s, school.recordOf(20), second, 0}).isFree());
    EXPECT_TRUE(rules.KomaCheck({u"1-3"_s, school.recordOf(20), second + 1, 0}).isFree());
}

TEST_F(SpecialTimetableEventsTest, RemovingClearsTheCodeOnTheChosenDays)
{
    // Places on day 1 period 1 and day 4 period 3; removal limited to day 4 clears only the
    // second.
    ASSERT_TRUE(placeEvent(placed({{1, 1}, {4, 3}}), event, special, settings).ok);
    EXPECT_TRUE(removeEvent(u"1-#A"_s, special, {4}).ok);
    EXPECT_EQ(special.slot(7, slotIndex(1, 1)).code, u"1-#A"_s);
    EXPECT_TRUE(special.slot(7, slotIndex(4, 3)).isEmpty());
    // Without a day list every day is cleared. Two weeks change, those of teachers 7 and 12, the
    // event's two lessons.
    const EventResult r = removeEvent(u"1-#A"_s, special);
    EXPECT_EQ(r.weeksWritten, 2);
    EXPECT_TRUE(special.slot(12, slotIndex(1, 1)).isEmpty());
    EXPECT_EQ(special.slot(12, slotIndex(1, 1)).fixed, u"0"_s);
}

} // namespace
