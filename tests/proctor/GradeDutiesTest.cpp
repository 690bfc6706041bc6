/*
 * Checks how a grade duty is stored and used. The duty is a three-character text with one position
 * per grade, read into a GradeSet whose entries 1 to 3 mark the grades served and whose entry 0
 * stays false, and written back by gradeDutyText. The second test loads staff rows from a
 * TestSchool store, fills duties from teaching assignments, then saves, counts and clears them.
 */
#include "proctor/GradeDuties.h"
#include "proctor/ProctorAssign.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {
namespace {

TEST(GradeDuties, TextAndMeaning)
{
    struct Case
    {
        QString stored;
        GradeSet grades;
    };
    // Position g-1 of the text stands for grade g; a blank, a 0 or an x at that position means the
    // grade is not served.
    const Case cases[] = {
        {u"1 3"_s, {false, true, false, true}},
        {u"   "_s, {}},
        {u" 2"_s, {false, false, true, false}},
        {u"111"_s, {false, true, true, true}}, // any value above 0 serves
        {u"0x3"_s, {false, false, false, true}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(gradesOfDuty(c.stored), c.grades) << c.stored.toStdString();
        for (int g = 1; g <= 3; ++g)
            EXPECT_EQ(servesGrade(c.stored, g), c.grades[g]);
    }
    EXPECT_EQ(gradeDutyText({false, true, false, true}), u"1 3"_s);
    EXPECT_EQ(gradeDutyText({}), u"   "_s);
}

TEST(GradeDuties, AutoSaveClearAndCounts)
{
    test::TestSchool school;
    school.teacher(1, u"一"_s).assign(u"1-3"_s, u"数Ⅰ"_s, 3).assign(u"3-#A"_s, u"選"_s, 2);
    school.teacher(2, u"二"_s, 0).assign(u"2-1"_s, u"英"_s, 2); // no subject area: hidden
    school.teacher(3, u"三"_s);
    Store &store = school.store();

    QList<GradeDutyRow> rows = BuntanLoad(store);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows[1].shown);
    // Teacher 1 teaches in 1-3 and 3-#A, so the automatic duty is grades 1 and 3; the rows change
    // only in memory until BuntanSave.
    BuntanAuto(store, rows);
    EXPECT_EQ(rows[0].grades, (GradeSet{false, true, false, true}));
    EXPECT_EQ(NinzuKeisan(rows), (std::array<int, 4>{0, 1, 1, 1}));         // the hidden row counts
    EXPECT_EQ(store.master(rows[0].record).gradeDuty.trimmed(), QString()); // nothing written yet

    ASSERT_TRUE(BuntanSave(store, rows));
    EXPECT_EQ(store.master(rows[0].record).gradeDuty, u"1 3"_s);
    // Read back without the trailing blank the file pads with.
    EXPECT_EQ(store.master(rows[1].record).gradeDuty, u" 2"_s);
    EXPECT_EQ(KantokuNinzu(store), (std::array<int, 4>{0, 1, 1, 1}));

    // Clearing reaches records beyond the staff in use.
    MasterRec far = store.master(90);
    far.gradeDuty = u"123"_s;
    store.writeMaster(90, far);
    ASSERT_TRUE(BuntanClear(store));
    // The duty occupies the three bytes at offset 401 of a master record, and clearing blanks them
    // for record 90 too.
    EXPECT_EQ(store.masterFile().readBytes(90).mid(401, 3), QByteArray("   "));
    EXPECT_EQ(gradesOfDuty(store.master(rows[0].record).gradeDuty), GradeSet{});
}

} // namespace
} // namespace soranowa
