#include "board/TableClear.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "support/TestSchool.h"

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
