/*
 * Checks TantouList, the list of who teaches each class of a grade, built over a small test
 * school: its work table, its rows of per-class cell texts, the class totals and headings, the
 * area filter and other grades. Every list comes from build(), which runs on one SchoolRecords
 * made from the school on first use, so set-up a test body adds before its first build is
 * included. A row's texts hold the area name, the subject with its period count, the period count,
 * then one cell per class, so class n sits at index 2 + n.
 */
#include "board/TantouList.h"
#include "board/SchoolRecords.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class TantouListTest : public ::testing::Test
{
protected:
    TantouListTest()
    {
        // Grade 1 gets twelve classes and grade 2 four, as classCount() shows below; grade 3 ends
        // up with no rows.
        school.classes(12, 4, 4);
        // 山田 teaches 数学 to 1-3 and 1-4 for three periods, 1-12 for two and 2-1 for four; duty(1,
        // 3組) puts the name under class 3 in the second heading row.
        school.teacher(7, u"山田"_s, 4)
            .duty(1, u"3組"_s)
            .assign(u"1-3"_s, u"数学"_s, 3)
            .assign(u"1-4"_s, u"数学"_s, 3)
            .assign(u"1-3"_s, u"数学"_s, 3) // registered twice: listed once
            .assign(u"1-12"_s, u"数学"_s, 2)
            .assign(u"2-1"_s, u"数学"_s, 4);
        // A second teacher of 1-3 数学 for three periods: the work table joins both names in one
        // cell, while the rows give 鈴木 a row of its own.
        school.teacher(12, u"鈴木"_s, 4).assign(u"1-3"_s, u"数学"_s, 3);
        school.teacher(15, u"佐藤"_s, 5);
        school.teacher(16, u"高橋"_s, 5);
        school.teacher(17, u"伊藤"_s, 5);
        // The group's lessons reach classes 1 to 4; each cell carries the group letter A before
        // the name, and the group counts once per class in the totals.
        school.group(u"1-A"_s, u"理科選択"_s, 2)
            .classes({1, 2, 3, 4})
            .lesson(15, u"化学"_s)
            .lesson(16, u"物理"_s)
            .lesson(17, u"生物"_s);
        // Names that begin with a letter are still names, not group letters.
        school.teacher(20, u"Smith"_s, 8).assign(u"1-5"_s, u"英語"_s, 4);
        school.teacher(21, u"Sato"_s, 8).assign(u"1-5"_s, u"英語"_s, 4);
        school.teacher(30, u"事務"_s, 0).assign(u"1-6"_s, u"情報"_s, 2); // not a teacher here
    }

    // Area 0 is used here for no filter; a non-zero area only marks rows visible or hidden.
    TantouList build(int grade, int area = 0)
    {
        TantouList list(records());
        list.build(grade, area);
        return list;
    }

    // Created on the first call and shared by every later build in the same test.
    SchoolRecords &records()
    {
        if (!m_records)
            m_records = std::make_unique<SchoolRecords>(school.ctx());
        return *m_records;
    }

    TestSchool school;

private:
    std::unique_ptr<SchoolRecords> m_records;
};

} // namespace

TEST_F(TantouListTest, WorkTableAndRows)
{
    const TantouList list = build(1);
    QStringList lines;
    for (const TantouWorkRow &w : list.workTable())
        lines << w.sortKey;
    // The list comes out in sortKey text order: area number, subject, then the period count for
    // single-class lessons, while group lessons carry no count; the duplicate 1-3 registration
    // adds no key.
    EXPECT_EQ(lines, (QStringList{u"  4数学2"_s, u"  4数学3"_s, u"  5化学"_s, u"  5物理"_s,
                                  u"  5生物"_s, u"  8英語4"_s}));
    const TantouWorkRow &math = list.workTable()[1];
    // Index 1 is 数学3: both teachers of 1-3 share one cell, joined by a newline, and class 4 has 山田
    // alone.
    EXPECT_EQ(math.cellText(3), u"山田\n鈴木"_s);
    EXPECT_EQ(math.cellText(4), u"山田"_s);
    EXPECT_EQ(list.workTable()[2].cellText(1), u"A佐藤"_s);
    EXPECT_EQ(list.workTable()[2].periods, 2);

    // The shared 数学3 cell splits into one row per teacher, so 山田 and 鈴木 each get a row, and eight
    // rows result.
    ASSERT_EQ(list.rows().size(), 8);
    EXPECT_EQ(list.rowTexts(1), (QStringList{u"数学"_s,
                                             u"数学3"_s,
                                             u"3"_s,
                                             {},
                                             {},
                                             u"山田"_s,
                                             u"山田"_s,
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {},
                                             {}}));
    EXPECT_EQ(list.rowTexts(2)[5], u"鈴木"_s);
    EXPECT_EQ(list.rowTexts(2)[6], QString());
    EXPECT_EQ(list.rowTexts(3)[0], u"理科"_s);
    EXPECT_EQ(list.rowTexts(3)[3], u"A佐藤"_s);
    EXPECT_EQ(list.rowTexts(4)[6], u"A高橋"_s); // text order: 物 before 生
    // Row 2 is 鈴木's, so its class 3 cell maps back to that teacher's record; its empty class 4
    // cell gives 0.
    EXPECT_EQ(list.teacherRecordAt(2, 3), school.recordOf(12));
    EXPECT_EQ(list.teacherRecordAt(2, 4), 0);
    // 鈴木 is at position 1 among the listed teachers; staff 30 is not listed and gives -1.
    EXPECT_EQ(list.cardPosition(school.recordOf(12)), 1);
    EXPECT_EQ(list.cardPosition(school.recordOf(30)), -1);
}

TEST_F(TantouListTest, ClassTotalsCountGroupsOncePerClassAndLetter)
{
    school.group(u"1-#B"_s, u"行事"_s, 1).classes({3}).lesson(15, u"遠足"_s).lesson(16, u"見学"_s);
    const TantouList list = build(1);
    EXPECT_EQ(list.classCount(), 12);
    // Class 1 has only the science group: three lessons, one total of 2.
    EXPECT_EQ(list.classTotal(1), 2);
    // 3 + 3 for the two 数学 teachers, with the duplicate registration counted once, 2 for group A
    // and 1 for group #B despite its two lessons; the heading below shows 9.
    EXPECT_EQ(list.classTotal(3), 3 + 3 + 2 + 1);
    EXPECT_EQ(list.classTotal(4), 3 + 2);
    EXPECT_EQ(list.classTotal(5), 8);
    // Staff 30's 情報 lesson for 1-6 is left out of the totals.
    EXPECT_EQ(list.classTotal(6), 0);
    EXPECT_EQ(list.classTotal(12), 2);
    const QStringList head = list.headingRow(0);
    ASSERT_EQ(head.size(), 15);
    EXPECT_EQ(head[2 + 3], u"3組(9)"_s);
    EXPECT_EQ(head[2 + 12], u"12組(2)"_s);
    EXPECT_EQ(list.headingRow(1)[2 + 3], u"山田"_s);
    EXPECT_EQ(list.headingRow(1)[1], u"＼担任"_s);
}

TEST_F(TantouListTest, AreaFilterHidesRowsButNotTotals)
{
    const TantouList all = build(1);
    const TantouList math = build(1, 4);
    ASSERT_EQ(math.rows().size(), all.rows().size());
    int shown = 0;
    for (const TantouListRow &row : math.rows()) {
        // Hidden rows stay in rows() with only visible changed, and the totals still count them.
        EXPECT_EQ(row.visible, row.areaName == u"数学"_s);
        shown += row.visible ? 1 : 0;
    }
    // The two 数学3 rows and the 数学2 row.
    EXPECT_EQ(shown, 3);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(math.classTotal(n), all.classTotal(n)) << n;
}

TEST_F(TantouListTest, OtherGrades)
{
    const TantouList second = build(2);
    EXPECT_EQ(second.classCount(), 4);
    ASSERT_EQ(second.rows().size(), 1);
    EXPECT_EQ(second.rowTexts(0),
              (QStringList{u"数学"_s, u"数学4"_s, u"4"_s, u"山田"_s, {}, {}, {}}));
    EXPECT_EQ(second.headingRow(0)[3], u"1組(4)"_s);
    EXPECT_TRUE(build(3).rows().isEmpty());
    EXPECT_TRUE(second.printTitle().endsWith(u"年度 第２学年クラス別担当者一覧"_s));
}
