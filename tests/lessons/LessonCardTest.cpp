/*
 * Exercises the lesson card's edits on one teacher's entry list and reads each result back from
 * the store. Each test builds a TestSchool, hands its store and settings to a LessonCard, and
 * calls one of setCell, sortEntries, alignEntries, clearLessons, writeHomeRooms, setMemo or
 * joinGroup. It then compares the stored MasterRec with what the edit should leave. Most checks go
 * through codesOf, which turns a teacher's entries into a list of class codes.
 */
#include "lessons/LessonCard.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// Empty class codes become "." so gaps inside the list stay visible. Trailing "." items are
// dropped, so an expectation lists rows only up to the last filled one, however many entries the
// record holds.
QStringList codesOf(TestSchool &school, int id)
{
    QStringList out;
    for (const TantouEntry &e : school.store().master(school.recordOf(id)).assign)
        out.append(e.classCode.isEmpty() ? u"."_s : e.classCode);
    while (!out.isEmpty() && out.back() == u"."_s)
        out.removeLast();
    return out;
}

} // namespace

TEST(LessonCardTest, TypedCells)
{
    const struct
    {
        int column;
        QString typed;
        bool ok;
        QString classCode;
        int room;
        QString subject;
        int periods;
    } cases[] = {
        {LessonCard::ColClass, u"2-11"_s, true, u"2-11"_s, 211, {}, 0},
        {LessonCard::ColClass, u"２－３"_s, true, u"2-3"_s, 203, {}, 0},
        {LessonCard::ColClass, u"1-"_s, true, u"1-"_s, 100, {}, 0},
        {LessonCard::ColClass, u"1-13"_s, false, {}, 0, {}, 0},
        {LessonCard::ColClass, u"1-100"_s, false, {}, 0, {}, 0},
        {LessonCard::ColSubject, u"ｓｕ１"_s, true, {}, 0, u"SU1"_s, 0},
        {LessonCard::ColSubject, u"ｽｳｶﾞｸﾆ"_s, true, {}, 0, u"ｽｳｶﾞｸﾆ"_s, 0},
        {LessonCard::ColSubject, u"数学ⅢＣ"_s, false, {}, 0, {}, 0},
        {LessonCard::ColCredits, u"12"_s, true, {}, 0, {}, 12},
    };
    // A fresh school for each case means a refused entry leaves row 0 untouched. That is why the
    // failing cases expect an empty code, room 0 and 0 periods.
    for (const auto &c : cases) {
        TestSchool school;
        // Here grade 1 has 10 classes and grade 2 has 11, so "2-11" is accepted and "1-13"
        // refused. The room follows grade times 100 plus class: "2-11" gives 211, full-width "２－３"
        // is stored as "2-3" with 203, and "1-" gives 100.
        school.classes(10, 11, 10);
        school.teacher(5, u"青木"_s);
        LessonCard card(school.store(), school.settings());
        QString error;
        EXPECT_EQ(card.setCell(school.recordOf(5), 0, c.column, c.typed, nullptr, &error), c.ok)
            << c.typed.toStdString() << " " << error.toStdString();
        const TantouEntry e = school.store().master(school.recordOf(5)).assign[0];
        EXPECT_EQ(e.classCode, c.classCode) << c.typed.toStdString();
        EXPECT_EQ(e.room, c.room) << c.typed.toStdString();
        EXPECT_EQ(e.periods, c.periods) << c.typed.toStdString();
        if (c.column == LessonCard::ColSubject) {
            EXPECT_EQ(e.subject, c.subject);
        }
    }
}

TEST(LessonCardTest, GroupRowsAreReadOnlyAndCreditsAbove10AreNotCounted)
{
    TestSchool school;
    school.teacher(5, u"青木"_s)
        .assign(u"1-A"_s, u"音楽"_s, 2)
        .assign(u"1-3"_s, u"数学"_s, 12)
        .assign(u"1-4"_s, u"数学"_s, 3);
    LessonCard card(school.store(), school.settings());
    QString error;
    // The first entry, "1-A", is a group row, so a subject typed there is refused with a message
    // and the stored 音楽 stays.
    EXPECT_FALSE(
        card.setCell(school.recordOf(5), 0, LessonCard::ColSubject, u"X"_s, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    const MasterRec rec = school.store().master(school.recordOf(5));
    EXPECT_EQ(rec.assign[0].subject, u"音楽"_s);
    // The total is 2 + 3 = 5: the 12-credit entry is left out, and its credits cell shows nothing.
    EXPECT_EQ(LessonCard::totalCredits(rec), 5);
    EXPECT_TRUE(card.cellText(rec.assign[1], LessonCard::ColCredits, 2).isEmpty());
}

TEST(LessonCardTest, SortAndAlign)
{
    TestSchool school;
    school.teacher(5, u"青木"_s)
        .assign(u"1-3"_s, u"数学"_s, 3)
        .assign(u"1-1"_s, u"数学"_s, 1)
        .assign(u"1-10"_s, u"数学"_s, 2, 0, true)
        .assign(u"1-2"_s, u"数学"_s, 4);
    LessonCard card(school.store(), school.settings());
    const int r = school.recordOf(5);
    // An empty row after four filled ones, then one more that the sort must not touch.
    MasterRec rec = school.store().master(r);
    rec.assign[6].classCode = u"2-1"_s;
    rec.assign[6].periods = 1;
    school.store().writeMaster(r, rec);

    // Ascending by credits gives 1-1 (1), 1-10 (2), 1-3 (3), 1-2 (4). The sort stops at the first
    // empty row, so "2-1", with only 1 credit, stays in row 6 instead of moving to the front.
    ASSERT_TRUE(card.sortEntries(r, {LessonCard::ColCredits}, true));
    EXPECT_EQ(codesOf(school, 5),
              (QStringList{u"1-1"_s, u"1-10"_s, u"1-3"_s, u"1-2"_s, u"."_s, u"."_s, u"2-1"_s}));
    EXPECT_EQ(school.store().master(r).assign[1].consecutive, 1); // travels with its lesson
    // Descending by class compares codes as text: "1-3" > "1-2" > "1-10" > "1-1".
    ASSERT_TRUE(card.sortEntries(r, {LessonCard::ColClass}, false));
    EXPECT_EQ(codesOf(school, 5).mid(0, 4), (QStringList{u"1-3"_s, u"1-2"_s, u"1-10"_s, u"1-1"_s}));

    // Aligning closes the two empty rows, so "2-1" moves up to row 4.
    ASSERT_TRUE(card.alignEntries(r));
    EXPECT_EQ(codesOf(school, 5), (QStringList{u"1-3"_s, u"1-2"_s, u"1-10"_s, u"1-1"_s, u"2-1"_s}));
}

TEST(LessonCardTest, BulkClearingAndHomeRooms)
{
    const struct
    {
        int kyouka;
        LessonCard::ClearKind kind;
        QStringList teacher1, teacher2;
    } cases[] = {
        {0, LessonCard::ClearAllEntries, {}, {}},
        {1, LessonCard::ClearAllEntries, {}, {u"1-1"_s, u"2-A"_s}},
        {0, LessonCard::ClearSingleClass, {u"."_s, u"1-A"_s, u"LHR"_s}, {u"."_s, u"2-A"_s}},
        {0, LessonCard::ClearGroups, {u"1-3"_s, u"."_s, u"LHR"_s}, {u"1-1"_s}},
    };
    // Kyouka 0 takes every teacher, while kyouka 1 leaves teacher 2 (created with area 2)
    // untouched. ClearSingleClass empties 1-3 and 1-1, and ClearGroups empties 1-A and 2-A; both
    // leave "." holes, and "LHR" survives both.
    for (const auto &c : cases) {
        TestSchool school;
        school.teacher(1, u"青木"_s)
            .assign(u"1-3"_s, u"数学"_s, 3)
            .assign(u"1-A"_s, u"選択"_s, 2)
            .assign(u"LHR"_s, u"LHR"_s, 1);
        school.teacher(2, u"井上"_s, 2)
            .assign(u"1-1"_s, u"国語"_s, 3)
            .assign(u"2-A"_s, u"選択"_s, 1);
        LessonCard card(school.store(), school.settings());
        EXPECT_GE(card.clearLessons(c.kyouka, c.kind), 0);
        EXPECT_EQ(codesOf(school, 1), c.teacher1) << int(c.kind);
        EXPECT_EQ(codesOf(school, 2), c.teacher2) << int(c.kind);
    }

    TestSchool school;
    school.teacher(1, u"青木"_s)
        .assign(u"1-3"_s, u"数学"_s, 3, 2)
        .assign(u"1-A"_s, u"選択"_s, 2, 3);
    LessonCard card(school.store(), school.settings());
    // Only the 1-3 entry changes, to its class room 103, so the count is 1; the group 1-A keeps
    // room 3.
    EXPECT_EQ(card.writeHomeRooms(0), 1);
    const MasterRec rec = school.store().master(school.recordOf(1));
    EXPECT_EQ(rec.assign[0].room, 103); // a special room is replaced
    EXPECT_EQ(rec.assign[1].room, 3);
}

TEST(LessonCardTest, MemoAndJoiningAGroup)
{
    TestSchool school;
    school.teacher(5, u"青木"_s);
    school.group(u"1-B"_s, u"選択B"_s, 2).lesson(5, u"音楽"_s, 1);
    LessonCard card(school.store(), school.settings());
    const int r = school.recordOf(5);
    QString error;
    EXPECT_TRUE(card.setMemo(r, u"火曜午後は不可"_s));
    EXPECT_EQ(school.store().master(r).cardMemo, u"火曜午後は不可"_s);
    // Seventy characters is over the memo's limit, so the memo is refused with a message.
    EXPECT_FALSE(card.setMemo(r, QString(70, u'あ'), &error));
    EXPECT_FALSE(error.isEmpty());

    // The card's row of the group: the group takes its room from the card.
    MasterRec rec = school.store().master(r);
    rec.assign[0].room = 2;
    school.store().writeMaster(r, rec);
    // Joining copies teacher 5 and the card row's room 2 into the first slot of the group record
    // read back below.
    EXPECT_TRUE(card.joinGroup(r, 0));
    const TenkaiRec group = school.store().tenkai(2);
    EXPECT_EQ(group.teacher[0], 5);
    EXPECT_EQ(group.room[0], 2);
}
