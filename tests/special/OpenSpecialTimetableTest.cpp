/*
 * Tests opening a special timetable folder: a freshly created one, and one whose Table2.Dat is
 * shorter than 100 records of 812 bytes.
 */
#include "special/OpenSpecialTimetable.h"
#include "data/RecordFile.h"
#include "special/SpecialTimetableStore.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

TEST(OpenSpecialTimetableTest, NewTimetableHasFiveDaysWithoutPeriodsAndABlankTable2)
{
    QTemporaryDir dir;
    SpecialTimetableStore store(dir.path());
    ASSERT_TRUE(store.create(u"新規"_s));
    OpenSpecialTimetable open;
    QString error;
    ASSERT_TRUE(open.open(store.folderOf(u"新規"_s), u"新規"_s, &error)) << error.toStdString();
    EXPECT_EQ(open.settings().dayCount, 5);
    EXPECT_EQ(open.settings().maxPeriods(), 0);
    EXPECT_EQ(open.caption(), u"新規特別編成時間割"_s);
    // A new folder gets a full Table2.Dat of 100 blank 812-byte records, down to week 100, slot
    // 80, whose fixed field reads 0.
    EXPECT_EQ(QFileInfo(store.folderOf(u"新規"_s) + u"Table2.Dat"_s).size(), 812 * 100);
    EXPECT_EQ(open.timetable().slot(100, 80).fixed, u"0"_s);

    // Period counts saved through saveSettings must be read back by a fresh open, while day 3
    // stays at 0.
    SpecialTimetableSettings s = open.settings();
    s.periods[1] = 3;
    s.periods[2] = 4;
    ASSERT_TRUE(open.saveSettings(s));
    OpenSpecialTimetable again;
    ASSERT_TRUE(again.open(store.folderOf(u"新規"_s), u"新規"_s));
    EXPECT_EQ(again.timetable().periodCount(1), 3);
    EXPECT_EQ(again.timetable().periodCount(2), 4);
    EXPECT_EQ(again.timetable().periodCount(3), 0);
}

TEST(OpenSpecialTimetableTest, ShortTable2GetsBlankWeeksAndKeepsItsOwn)
{
    QTemporaryDir dir;
    Table2Rec rec;
    rec.slot[5] = {u"1-3"_s, u"数学"_s, u"1"_s};
    {
        RecordFile f;
        ASSERT_TRUE(f.open(dir.path() + u"/Table2.Dat"_s, 812));
        ASSERT_TRUE(f.write(1, rec));
        ASSERT_TRUE(f.write(2, rec));
    }
    OpenSpecialTimetable open;
    ASSERT_TRUE(open.open(dir.path(), u"x"_s));
    // Opening pads the file to 100 records and keeps the two written ones; clearWeeks then empties
    // them.
    EXPECT_EQ(open.file().byteSize(), 812 * 100);
    EXPECT_EQ(open.timetable().slot(2, 5).code, u"1-3"_s);
    EXPECT_TRUE(open.timetable().slot(3, 5).isEmpty());
    ASSERT_TRUE(open.clearWeeks());
    EXPECT_TRUE(open.timetable().slot(2, 5).isEmpty());
}

} // namespace
