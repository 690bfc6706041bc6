/*
 * Checks ClassMatrix, which loads the teachers' class entries from a TestSchool store into rows of
 * subject, credits and one teacher name per class, and saves edited rows back into the teachers'
 * master records. entriesOf reads a teacher's card back as text. With it the tests check how load
 * groups entries, which entries save rewrites and which it leaves as they were, that a refused
 * save writes nothing, and that check rejects subjects the record cannot hold.
 */
#include "lessons/ClassMatrix.h"
#include "lessons/LessonCard.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// The codes and subjects of a teacher's non-empty entries, as "1-3 数学 3 103".
QStringList entriesOf(TestSchool &school, int id)
{
    // Entries with both an empty class code and an empty subject are unused slots and are skipped,
    // so a result lists only real entries in card order.
    QStringList out;
    const MasterRec rec = school.store().master(school.recordOf(id));
    for (const TantouEntry &e : rec.assign) {
        if (e.classCode.isEmpty() && e.subject.isEmpty())
            continue;
        out.append(u"%1 %2 %3 %4"_s.arg(e.classCode, e.subject).arg(e.periods).arg(e.room));
    }
    return out;
}

} // namespace

TEST(ClassMatrixTest, LoadGroupsRowsBySubjectAndCredits)
{
    TestSchool school;
    school.classes(11, 10, 10);
    school.teacher(1, u"青木"_s)
        .assign(u"1-1"_s, u"数学"_s, 3)
        .assign(u"1-11"_s, u"数学"_s, 3)
        .assign(u"1-2"_s, u"数学"_s, 4)
        .assign(u"2-1"_s, u"数学"_s, 3)
        .assign(u"1-A"_s, u"数学"_s, 2)
        .assign(u"1-3"_s, u"LHR"_s, 1);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"数学"_s, 3);
    school.teacher(3, u"上田"_s, 2).assign(u"1-5"_s, u"国語"_s, 3);

    ClassMatrix matrix(school.store(), school.settings());
    matrix.load(1, 1);
    // Only two of the three teachers are taken in by load(1, 1).
    EXPECT_EQ(matrix.teacherRecords().size(), 2);
    const auto &rows = matrix.rows();
    ASSERT_GE(rows.size(), 10u);
    EXPECT_EQ(rows[0].subject, u"数学"_s);
    EXPECT_EQ(rows[0].credits, u"3"_s);
    // The later teacher of the list takes the shared cell.
    EXPECT_EQ(rows[0].teachers[0], u"井上"_s);
    // Index 10 is class 1-11, so a teachers index is the class number minus one.
    EXPECT_EQ(rows[0].teachers[10], u"青木"_s);
    // Same subject, other credits: a row of its own.
    EXPECT_EQ(rows[1].subject, u"数学"_s);
    EXPECT_EQ(rows[1].credits, u"4"_s);
    EXPECT_EQ(rows[1].teachers[1], u"青木"_s);
    // Only two rows are filled. The 2-1, 1-A and LHR entries form no row.
    EXPECT_TRUE(rows[2].subject.isEmpty());
}

TEST(ClassMatrixTest, SaveRebuildsSingleClassEntriesOnly)
{
    TestSchool school;
    school.classes(11, 10, 10);
    school.teacher(1, u"青木"_s)
        .assign(u"1-1"_s, u"数学"_s, 3)
        .assign(u"1-A"_s, u"選択"_s, 2)
        .assign(u"1-3"_s, u"LHR"_s, 1)
        .assign(u"2-4"_s, u"数学"_s, 3)
        .assign(u""_s, u"LHR"_s, 1);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"数学"_s, 3);

    ClassMatrix matrix(school.store(), school.settings());
    matrix.load(1, 1);
    auto &rows = matrix.rows();
    rows[0].teachers[0] = u"青木"_s;  // 1-1 moves to 青木
    rows[0].teachers[10] = u"青木"_s; // and 1-11 is new
    rows[1].subject = u"数学Ａ"_s;
    rows[1].credits = u"2"_s;
    rows[1].teachers[4] = u"井上"_s;
    QString error;
    ASSERT_TRUE(matrix.save(&error)) << error.toStdString();

    // Entries the matrix does not cover (1-A, LHR, 2-4, blank code) stay in place with room 0.
    // Rebuilt ones get room grade×100 + class, so 1-1 gives 101 and the new 1-11 is appended with
    // 111.
    EXPECT_EQ(entriesOf(school, 1),
              (QStringList{u"1-1 数学 3 101"_s, u"1-A 選択 2 0"_s, u"1-3 LHR 1 0"_s,
                           u"2-4 数学 3 0"_s, u" LHR 1 0"_s, u"1-11 数学 3 111"_s}));
    // 井上 loses 1-1 to 青木 and keeps only the new 1-5 entry, room 105.
    EXPECT_EQ(entriesOf(school, 2), (QStringList{u"1-5 数学Ａ 2 105"_s}));

    // Reading the saved matrix gives the same picture.
    ClassMatrix again(school.store(), school.settings());
    again.load(1, 1);
    EXPECT_EQ(again.rows()[0].teachers[10], u"青木"_s);
    EXPECT_EQ(again.rows()[1].teachers[4], u"井上"_s);
}

TEST(ClassMatrixTest, RefusesWholeSaveWhenACardIsFull)
{
    TestSchool school;
    // Twenty entries fill 青木's card, so any new entry for 青木 must fail.
    auto teacher = school.teacher(1, u"青木"_s);
    for (int i = 0; i < 20; ++i)
        teacher.assign(u"2-%1"_s.arg(i % 10 + 1), u"数学"_s, 1);
    school.teacher(2, u"井上"_s).assign(u"1-2"_s, u"数学"_s, 3);

    ClassMatrix matrix(school.store(), school.settings());
    matrix.load(1, 1);
    matrix.rows()[0].teachers[0] = u"井上"_s;
    matrix.rows()[1].subject = u"数学"_s;
    matrix.rows()[1].credits = u"2"_s;
    matrix.rows()[1].teachers[0] = u"青木"_s;
    const QStringList before2 = entriesOf(school, 2);
    QString error;
    // The second row needs a new 1-1 entry on 青木's full card, so the whole save fails, and the 1-1
    // entry for 井上 in the first row is not written either.
    EXPECT_FALSE(matrix.save(&error));
    EXPECT_TRUE(error.contains(u"青木"_s)) << error.toStdString();
    EXPECT_EQ(entriesOf(school, 2), before2); // nothing half-written
}

TEST(ClassMatrixTest, RefusesSubjectsTheFileCannotHold)
{
    const struct
    {
        QString subject;
        bool ok;
    } cases[] = {{u"数学Ⅱ"_s, true},
                 {u"数学ⅡＢ"_s, false},
                 {u"😀"_s, false},
                 {u"ABCDEF"_s, true},
                 {u"ABCDEFG"_s, false}};
    for (const auto &c : cases) {
        TestSchool school;
        school.teacher(1, u"青木"_s);
        ClassMatrix matrix(school.store(), school.settings());
        matrix.load(1, 1);
        matrix.rows()[0].subject = c.subject;
        matrix.rows()[0].credits = u"2"_s;
        matrix.rows()[0].teachers[0] = u"青木"_s;
        EXPECT_EQ(matrix.check().isEmpty(), c.ok) << c.subject.toStdString();
    }
}

TEST(ClassMatrixTest, ClassesBeyondTheCountSurviveASave)
{
    TestSchool school;
    school.teacher(1, u"青木"_s).assign(u"1-11"_s, u"数学"_s, 3).assign(u"1-2"_s, u"数学"_s, 3);
    // Grade 1 shrinks to 10 classes after 1-11 was assigned, so that entry lies outside the
    // matrix.
    school.classes(10, 10, 10);
    ClassMatrix matrix(school.store(), school.settings());
    matrix.load(1, 1);
    matrix.rows()[0].teachers[1].clear();
    ASSERT_TRUE(matrix.save());
    // Clearing 1-2 drops that entry, while 1-11, which the matrix never showed, survives
    // unchanged.
    EXPECT_EQ(entriesOf(school, 1), (QStringList{u"1-11 数学 3 0"_s}));
}
