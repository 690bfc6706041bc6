#include "board/TableClear.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/WeekTransaction.h"
#include "data/WriteFaults.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// One week of every kind of slot, for a teacher, a part-time lecturer and a staff member
// without a subject area.
struct ClearSchool
{
    ClearSchool()
    {
        school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3, 103);
        school.teacher(12, u"鈴木"_s).job(8).assign(u"1-4"_s, u"英語"_s, 2, 104);
        school.teacher(30, u"休職"_s).subjectArea(0);
        for (const int id : {7, 12, 30}) {
            school.place(id, 1, 1, u"1-3"_s, u"数学"_s, true);
            school.place(id, 1, 2, u"1-A"_s, u"音楽"_s);
            school.lhr(id, 1, 3, u"1-3"_s);
            school.closePeriod(id, 1, 4);
            school.closePeriod(id, 1, 5, u"LHR"_s);
            school.meeting(id, 1, 6, u"職員会議"_s);
            school.place(id, 2, 1, u"1-#B"_s, u"行事"_s);
            school.place(id, 2, 2, u"1-3"_s, u"lhr"_s);
        }
    }

    // Which of the eight slots above are still there after a mode, as a string of 0/1.
    QString kept(int id) const
    {
        const TableRec week = school.week(id);
        QString out;
        for (const int s : {1, 2, 3, 4, 5, 6, 9, 10})
            out += week.slot[s].isEmpty() ? u'0' : u'1';
        return out;
    }

    TestSchool school;
};

} // namespace

TEST(TableClearTest, Modes)
{
    const struct
    {
        int mode;
        QString teacher, lecturer, noArea;
    } cases[] = {
        //                    1-3  1-A  LHR  ×   ×LHR 会議 #B  lhr
        {ClearAll, u"00000000"_s, u"00000000"_s, u"00000000"_s},
        {ClearLessons, u"00111101"_s, u"00111101"_s, u"00111101"_s},
        {ClearClosed, u"11101111"_s, u"11101111"_s, u"11101111"_s},
        {ClearSingleClasses, u"01111110"_s, u"11111111"_s, u"01111110"_s},
    };
    for (const auto &c : cases) {
        ClearSchool fresh;
        SchoolRecords records(fresh.school.ctx());
        RegularTimetable timetable(fresh.school.ctx());
        QString error;
        ASSERT_TRUE(TableClear(records, timetable, c.mode, &error)) << error.toStdString();
        EXPECT_EQ(fresh.kept(7), c.teacher) << c.mode;
        EXPECT_EQ(fresh.kept(12), c.lecturer) << c.mode;
        EXPECT_EQ(fresh.kept(30), c.noArea) << c.mode;
        // A cleared slot is blank with fixed "0".
        EXPECT_EQ(fresh.school.slot(7, 1, 1).fixed, c.mode == ClearClosed ? u"1"_s : u"0"_s);
    }
}

TEST(TableClearTest, AllCreatesEveryWeek)
{
    TestSchool school;
    school.store().tableFile().truncate();
    SchoolRecords records(school.ctx());
    RegularTimetable timetable(school.ctx());
    ASSERT_TRUE(TableClear(records, timetable, ClearAll));
    EXPECT_EQ(school.store().tableFile().recordCount(), 100);
    EXPECT_EQ(school.slot(100, 6, 8).fixed, u"0"_s);

    QString error;
    EXPECT_FALSE(TableClear(records, timetable, 4, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(tableClearCaption(3), u"単独授業の初期化(時間講師を除く)"_s);
}

// Clearing writes every week or none: a write that fails part-way, as on a full disk, leaves
// Table.Dat as it was, also when the clearing had grown the file.
TEST(TableClearTest, AFailedWriteChangesNoWeek)
{
    TestSchool school;
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 3, 101);
    QString error;
    ASSERT_TRUE(school.store().tableFile().truncate(&error));
    TableRec week;
    week.slot[1] = {u"1-1"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(school.store().writeTable(1, week));
    const QByteArray before = test::fileBytes(school.folder() + u"Table.Dat"_s);
    ASSERT_EQ(before.size(), 492);

    SchoolRecords records(school.ctx());
    RegularTimetable timetable(school.ctx());
    {
        WriteFaults::Scope fault({40, false, 200});
        EXPECT_FALSE(TableClear(records, timetable, ClearAll, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::fileBytes(school.folder() + u"Table.Dat"_s), before);
    EXPECT_EQ(timetable.slot(1, 1).code, u"1-1"_s);
    EXPECT_TRUE(TableClear(records, timetable, ClearAll, &error));
    EXPECT_TRUE(timetable.slot(1, 1).code.isEmpty());
}

// A transaction's weeks stay where they are while it takes more of them.
TEST(TableClearTest, TransactionWeeksStayValidAsTheyGrow)
{
    TestSchool school;
    RegularTimetable timetable(school.ctx());
    WeekTransaction tx(timetable);
    Week &first = tx.week(1);
    for (int n = 2; n <= 100; ++n)
        tx.week(n).slot[2].code = u"×"_s;
    first.slot[1].code = u"×"_s;
    ASSERT_TRUE(tx.commit());
    EXPECT_EQ(timetable.slot(1, 1).code, u"×"_s);
    EXPECT_EQ(timetable.slot(100, 2).code, u"×"_s);
}
