/*
 * Tests copying periods of the regular timetable into the special one. The fixture's regular week
 * has 6, 6, 6, 6 and 5 periods from Monday. Teacher 7 has a Monday lesson and a fixed Friday
 * lesson; teacher 12 has a closed Friday period 5, a Monday lesson and a Thursday meeting. The
 * special timetable has three days, a Monday, a Tuesday and a Sunday, of 6, 4 and 3 periods. An
 * ImportMapping names a regular weekday and period for each special slot. run() reads the regular
 * timetable afresh and imports either with or without overwriting.
 */
#include "special/WeekImport.h"
#include "board/RegularTimetable.h"
#include "special/OpenSpecialTimetable.h"
#include "support/FileHash.h"
#include "support/TestSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileHash;
using soranowa::test::TestSchool;

namespace {

class WeekImportTest : public ::testing::Test
{
protected:
    WeekImportTest()
    {
        school.periods({6, 6, 6, 6, 5});
        school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3).assign(u"1-4"_s, u"数学"_s, 2);
        school.teacher(12, u"鈴木"_s).assign(u"1-4"_s, u"英語"_s, 4);
        school.place(7, 1, 1, u"1-3"_s);
        // The trailing true marks this lesson fixed, and the import carries that flag over.
        school.place(7, 5, 5, u"1-4"_s, u"数学"_s, true);
        school.closePeriod(12, 5, 5);
        school.place(12, 1, 2, u"1-4"_s);
        school.meeting(12, 4, 6, u"職員会"_s);

        settings.dayCount = 3;
        settings.year = 2024;
        settings.dates = {QString(), u"7/15"_s, u"7/16"_s, u"7/21"_s}; // Mon, Tue, Sun
        settings.periods = {0, 6, 4, 3};
        EXPECT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, kSpecialRecordLength));
        EXPECT_TRUE(writeBlankWeeks(table2));
        special.setPeriodCounts(settings.shownPeriods());
    }

    ImportResult run(const ImportMapping &m, bool overwrite)
    {
        RegularTimetable regular(school.ctx());
        return importRegular(regular, special, settings, m, overwrite);
    }

    TestSchool school;
    SpecialTimetableSettings settings;
    RecordFile table2;
    SpecialTimetable special{table2};
};

TEST_F(WeekImportTest, CopiesTheMappedPeriodsWithClosedMarksAndFixedFlags)
{
    ImportMapping m;
    m.slot[3] = {5, 5}; // day 1 period 3 <- Friday period 5
    // Day 1 period 1 comes from Monday period 1. Slot 2 stays unmapped and so keeps its blank.
    m.slot[1] = {1, 1};
    const QByteArray regularBefore = fileHash(school.folder() + u"Table.Dat"_s);
    const ImportResult r = run(m, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(special.slot(7, 3).code, u"1-4"_s);
    EXPECT_TRUE(special.slot(7, 3).isFixed());
    EXPECT_EQ(special.slot(12, 3).code, u"×"_s);
    EXPECT_EQ(special.slot(7, 1).code, u"1-3"_s);
    EXPECT_TRUE(special.slot(7, 2).isEmpty());
    // Teachers 7 and 12 both changed, so two weeks were written.
    EXPECT_EQ(r.weeksWritten, 2);
    // Told as lessons: a closed period is none, and empty weeks of the other records count
    // for nobody.
    EXPECT_EQ(r.lessonsTaken, 2);
    EXPECT_EQ(r.teachersTaught, 1);
    EXPECT_EQ(importSummary(r), u"1 人の 2 コマの授業を取り込みました。"_s);
    // The regular Table.Dat is only read, so its hash is the same before and after.
    EXPECT_EQ(fileHash(school.folder() + u"Table.Dat"_s), regularBefore);
}

TEST_F(WeekImportTest, SkipsRowsOutOfRange)
{
    // Each case maps one special slot to a regular row and expects teacher 12's closed Friday
    // period 5 to arrive as × only when both ends are in range. Slot 13 is 8 + 5, and slot 33 is 4
    // × 8 + 1.
    struct Case
    {
        int slot;
        ImportMapping::Row row;
        bool copied;
    };
    // Regular Friday has 5 periods; special day 2 has 4, day 3 has 3.
    const Case cases[] = {
        {1, {5, 5}, true},   {1, {5, 6}, false}, // beyond Friday's periods
        {1, {0, 1}, false},                      // no weekday (日 or empty)
        {1, {7, 1}, false},  {1, {1, 0}, false},
        {13, {5, 5}, false}, // day 2 period 5: the day has 4
        {20, {5, 5}, false}, // day 3 period 4: the day has 3
        {33, {5, 5}, false}, // day 5: beyond the days
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        // Blank weeks are rewritten for each case, so a copy from an earlier case cannot make a
        // later one pass.
        ASSERT_TRUE(writeBlankWeeks(table2));
        ImportMapping m;
        m.slot[c.slot] = c.row;
        ASSERT_TRUE(run(m, true).ok);
        EXPECT_EQ(special.slot(12, c.slot).code == u"×"_s, c.copied);
    }
}

TEST_F(WeekImportTest, KeepOptionKeepsEventsClosedPeriodsAndMeetings)
{
    // Teacher 7's first three slots get an event, a closed mark and a meeting label with no code,
    // the three kinds the keep option protects.
    Week w = special.week(7);
    w.slot[1] = {u"1-#A"_s, u"始業式"_s, u"0"_s};
    w.slot[2] = {u"×"_s, QString(), u"0"_s};
    w.slot[3] = {QString(), u"会議"_s, u"0"_s};
    ASSERT_TRUE(special.writeWeek(7, w));
    // The defaults map day 1's six periods to Monday, and slot 3 is then pointed at Monday period
    // 1.
    ImportMapping m = ImportMapping::defaults(settings);
    m.slot[3] = {1, 1};
    ASSERT_TRUE(run(m, false).ok);
    EXPECT_EQ(special.slot(7, 1).code, u"1-#A"_s);
    EXPECT_EQ(special.slot(7, 2).code, u"×"_s);
    EXPECT_EQ(special.slot(7, 3).label, u"会議"_s);
    EXPECT_EQ(special.slot(12, 2).code, u"1-4"_s); // an empty slot is filled

    // Overwriting takes the regular period, an empty one included.
    ASSERT_TRUE(run(m, true).ok);
    // With overwrite, slot 1 takes Monday period 1 (1-3) and slot 2 takes Monday period 2, which
    // is empty for teacher 7.
    EXPECT_EQ(special.slot(7, 1).code, u"1-3"_s);
    EXPECT_TRUE(special.slot(7, 2).isEmpty());
}

TEST_F(WeekImportTest, DefaultsFollowTheDatesAndTwiceIsLikeOnce)
{
    const ImportMapping m = ImportMapping::defaults(settings);
    // Day 1, 2024-07-15, is a Monday, so slots 1 to 6 map to weekday 1 and the same period. Day 2,
    // a Tuesday, starts at slot 9, and day 3, a Sunday, at slot 17.
    EXPECT_EQ(m.slot[1].weekday, 1);
    EXPECT_EQ(m.slot[6].period, 6);
    EXPECT_EQ(m.slot[7].weekday, 0); // beyond day 1's periods
    EXPECT_EQ(m.slot[9].weekday, 2);
    EXPECT_EQ(m.slot[17].weekday, 0); // a Sunday copies nothing

    ASSERT_TRUE(run(m, true).ok);
    const QByteArray once = fileHash(table2.path());
    const ImportResult again = run(m, true);
    // A second identical import finds nothing to change and writes no week, so Table2.Dat stays
    // byte for byte the same.
    EXPECT_EQ(again.weeksWritten, 0);
    EXPECT_EQ(fileHash(table2.path()), once);
    EXPECT_EQ(special.slot(12, 2).code, u"1-4"_s);
    // Slot 30 is day 4 period 6 (3 × 8 + 6), past the three days.
    EXPECT_EQ(special.slot(12, 30).label, QString()); // Thursday is not imported
}

TEST_F(WeekImportTest, MapDayCopiesAWeekdayIntoADay)
{
    ImportMapping m;
    m.mapDay(settings, 2, 4); // Thursday into day 2 (4 periods)
    m.mapDay(settings, 3, 5);
    ASSERT_TRUE(run(m, true).ok);
    // Day 2 has only four periods, so teacher 12's Thursday meeting in period 6 does not arrive.
    EXPECT_EQ(special.slot(12, slotIndex(2, 4)).isEmpty(), true);
    // The mapping is reset and day 2 is widened to six periods, so the same mapDay now reaches
    // period 6.
    m = {};
    settings.periods[2] = 6;
    m.mapDay(settings, 2, 4);
    ASSERT_TRUE(run(m, true).ok);
    EXPECT_EQ(special.slot(12, slotIndex(2, 6)).label, u"職員"_s); // 5 bytes of 職員会
}

} // namespace
