// Step 1: starting over, the fixed groups, the lecturer groups and the lecturers' lessons.

#include "MakerTestUtil.h"

#include "maker/MakerTexts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

// Starting over removes the class lessons at (1,1,1) and (2,2,1). It keeps the "×" closed period,
// the meeting label, the LHR label and an entry whose code is not one of the assigned classes.
TEST(LecturerStep, StartsOverKeepingClosedPeriodsMeetingsAndHomerooms)
{
    TestSchool school;
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 3, 101);
    school.teacher(2).assign(u"1-2"_s, u"英語"_s, 3, 102);
    school.place(1, 1, 1, u"1-1"_s);
    school.closePeriod(1, 1, 2);
    school.meeting(1, 1, 3, u"会議"_s);
    school.lhr(1, 1, 4, u"1-1"_s);
    school.place(1, 2, 2, u"ﾃｽﾄ"_s, u"ﾒﾓ"_s);
    school.place(2, 2, 1, u"1-2"_s);

    MakerRun run(school, 1);
    EXPECT_EQ(run->run(1), StepResult::Success);
    EXPECT_TRUE(school.slot(1, 1, 1).isEmpty());
    EXPECT_TRUE(school.slot(2, 2, 1).isEmpty());
    EXPECT_EQ(school.slot(1, 1, 2).code, u"×"_s);
    EXPECT_EQ(school.slot(1, 1, 3).label, u"会議"_s);
    EXPECT_EQ(school.slot(1, 1, 4).label, u"LHR"_s);
    EXPECT_EQ(school.slot(1, 2, 2).code, u"ﾃｽﾄ"_s);
    EXPECT_EQ(run.state().Label2, u"成功！"_s);
    // After a successful step 1, TableChanged is expected to be -1. This differs from the 0 left
    // by a stopped run in step 3.
    EXPECT_EQ(school.ctx().TableChanged, -1);
}

// Fixed groups are checked over five seeds. Each must land at exactly its fixed (day, period)
// places, for every teacher of the group, and with exactly the number of lessons it declares.
TEST(LecturerStep, FixedGroupsSitAtTheirPeriodsWithExactlyTheirLessons)
{
    TestSchool school;
    school.teacher(1);
    school.teacher(2);
    school.teacher(9).job(8);
    school.group(u"1-A"_s, u"選択"_s, 2).classes({1, 2}).lesson(1, u"物理"_s).lesson(2, u"化学"_s);
    fixGroup(school, u"1-A"_s, {{2, 3}, {4, 5}});
    // A lecturer group with only its first lesson fixed: the second is drawn once, not twice.
    school.group(u"1-B"_s, u"芸術"_s, 2).classes({3, 4}).lesson(9, u"音楽"_s);
    // A {0, 0} entry leaves the second lesson without a fixed place. The lecturer's week must
    // still hold exactly two 1-B lessons, and the first must be at day 1, period 2.
    fixGroup(school, u"1-B"_s, {{1, 2}, {0, 0}});
    // 1-C declares zero lessons but has a fixed place at day 3, period 1. Nothing is expected to
    // appear for it in teacher 1's week.
    school.group(u"1-C"_s, u"なし"_s, 0).classes({5}).lesson(1, u"空"_s);
    fixGroup(school, u"1-C"_s, {{3, 1}});
    // Period 7 of a day of 6 periods: a fixed lesson goes there all the same.
    school.group(u"2-A"_s, u"補習"_s, 1).classes({1}).lesson(2, u"補習"_s);
    fixGroup(school, u"2-A"_s, {{3, 7}});

    for (uint64_t seed = 1; seed <= 5; ++seed) {
        MakerRun run(school, seed);
        ASSERT_EQ(run->run(1), StepResult::Success) << seed;
        EXPECT_EQ(slotsOf(school, 1, u"1-A"_s),
                  (std::vector<int>{slotIndex(2, 3), slotIndex(4, 5)}));
        EXPECT_EQ(slotsOf(school, 2, u"1-A"_s),
                  (std::vector<int>{slotIndex(2, 3), slotIndex(4, 5)}));
        const std::vector<int> b = slotsOf(school, 9, u"1-B"_s);
        ASSERT_EQ(b.size(), 2u) << seed;
        EXPECT_EQ(b.front(), slotIndex(1, 2));
        EXPECT_TRUE(slotsOf(school, 1, u"1-C"_s).empty());
        EXPECT_EQ(slotsOf(school, 2, u"2-A"_s), std::vector<int>{slotIndex(3, 7)});
        // FixedOk is expected to be -1 when every fixed group went in.
        EXPECT_EQ(run.state().FixedOk, -1);
    }
}

// Teacher 1 is closed at the fixed group's only period. The answers must be the step confirmation,
// then one failure line for each of 11 passes, then the prompt to check fixed lessons. KoushiOk is
// expected to stay 0.
TEST(LecturerStep, FixedGroupThatCannotGoInIsReported)
{
    TestSchool school;
    school.teacher(1);
    school.teacher(9).job(8).assign(u"1-3"_s, u"書道"_s, 2, 0);
    school.group(u"1-A"_s, u"選択"_s, 1).classes({1}).lesson(1, u"物理"_s);
    fixGroup(school, u"1-A"_s, {{1, 1}});
    school.closePeriod(1, 1, 1);

    MakerRun run(school, 1);
    EXPECT_EQ(run->run(1), StepResult::Failed);
    QStringList expected;
    expected << MakerTexts::ConfirmStep(1);
    // There are eleven identical failure lines, one for each failed pass over the fixed group.
    for (int pass = 0; pass < 11; ++pass)
        expected << u"1-Aが入りませんでした。"_s;
    expected << u"固定コマの点検をして下さい。"_s;
    EXPECT_EQ(run.answers.messages(), expected);
    EXPECT_EQ(run.state().KoushiOk, 0);
    // The lecturers' own lessons are placed all the same; only the group is left to check.
    EXPECT_EQ(slotsOf(school, 9, u"1-3"_s).size(), 2u);
}

// One lecturer has three kinds of lessons, checked over eight seeds. The three lessons of 1-1 go
// on three distinct days. The 1-2 pair is adjacent, on one day and fixed. The two 1-3 lessons are
// at least two days apart and not fixed.
TEST(LecturerStep, LecturerLessonsKeepTheirDaysApartAndPairsTogether)
{
    TestSchool school;
    school.teacher(9)
        .job(8)
        .assign(u"1-1"_s, u"数学"_s, 3, 101)
        .assign(u"1-2"_s, u"情報"_s, 2, 102, true)
        .assign(u"1-3"_s, u"化学"_s, 2, 103);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        MakerRun run(school, seed);
        ASSERT_EQ(run->run(1), StepResult::Success) << seed;
        const std::vector<int> three = slotsOf(school, 9, u"1-1"_s);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_TRUE(dayOf(three[0]) != dayOf(three[1]) && dayOf(three[1]) != dayOf(three[2]) &&
                    dayOf(three[0]) != dayOf(three[2]));
        const std::vector<int> pair = slotsOf(school, 9, u"1-2"_s);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[1], pair[0] + 1);
        EXPECT_EQ(dayOf(pair[0]), dayOf(pair[1]));
        EXPECT_TRUE(school.week(9).slot[pair[0]].isFixed() &&
                    school.week(9).slot[pair[1]].isFixed());
        const std::vector<int> two = slotsOf(school, 9, u"1-3"_s);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_GE(std::abs(dayOf(two[0]) - dayOf(two[1])), 2) << seed;
        EXPECT_FALSE(school.week(9).slot[two[0]].isFixed());
    }
}

// Lecturer A has 2+2+3+3 = 10 lessons with two pairs. Lecturer B has 2 + 6×3 = 20 lessons with one
// pair. A must still be handled first.
TEST(LecturerStep, LecturersWithMorePairsComeFirst)
{
    TestSchool school;
    // Two pairs and 10 lessons ...
    school.teacher(5, u"講師甲"_s)
        .job(8)
        .assign(u"1-1"_s, u"情報"_s, 2, 101, true)
        .assign(u"1-2"_s, u"情報"_s, 2, 102, true)
        .assign(u"1-3"_s, u"情報"_s, 3, 103)
        .assign(u"1-4"_s, u"情報"_s, 3, 104);
    // ... before one pair and 20 lessons.
    school.teacher(6, u"講師乙"_s).job(8).assign(u"2-1"_s, u"数学"_s, 2, 201, true);
    // This adds classes 2-2 to 2-7 to teacher 6, each with three lessons and codes 202 to 207.
    for (int c = 2; c <= 7; ++c)
        school.teacher(6).assign(u"2-"_s + QString::number(c), u"数学"_s, 3, 200 + c);
    MakerRun run(school, 3);
    ASSERT_EQ(run->run(1), StepResult::Success);
    EXPECT_EQ(run.state().List1, (QStringList{u"講師甲"_s, u"講師乙"_s}));
}

TEST(LecturerStep, GroupTeacherWithoutStaffRecordIsPassedOver)
{
    TestSchool school;
    school.teacher(9).job(8);
    school.group(u"1-A"_s, u"芸術"_s, 2).classes({1, 2}).lesson(9, u"音楽"_s);
    // The group record is read, changed and written back. This makes its second lesson name
    // teacher 55 with subject 美術, while the lecturer keeps the first.
    TenkaiRec rec = school.store().tenkai(TenkaiNo(u"1-A"_s));
    rec.teacher[1] = 55; // nobody has staff number 55
    rec.subject[1] = u"美術"_s;
    school.store().writeTenkai(TenkaiNo(u"1-A"_s), rec);

    MakerRun run(school, 1);
    // The step still succeeds. The lecturer's week holds both group lessons, and nothing is
    // written for the unknown teacher.
    ASSERT_EQ(run->run(1), StepResult::Success);
    EXPECT_EQ(slotsOf(school, 9, u"1-A"_s).size(), 2u);
    EXPECT_TRUE(slotsOf(school, 55, u"1-A"_s).empty());
}

// A stop is requested when progress reports "1-A". The fixed 1-A lesson stays at slot index 1, 1-B
// is never placed and KoushiOk stays 0.
TEST(LecturerStep, StopInsideTheFixedGroupsKeepsWhatWasPlaced)
{
    TestSchool school;
    school.teacher(1);
    school.group(u"1-A"_s, u"選択"_s, 1).classes({1}).lesson(1, u"物理"_s);
    fixGroup(school, u"1-A"_s, {{1, 1}});
    school.group(u"1-B"_s, u"選択"_s, 1).classes({2}).lesson(1, u"化学"_s);
    fixGroup(school, u"1-B"_s, {{1, 2}});

    MakerRun run(school, 1);
    run.progress.onLine = [&run](const QString &line) {
        if (line == u"1-A"_s)
            run->requestStop();
    };
    EXPECT_EQ(run->run(1), StepResult::Stopped);
    EXPECT_EQ(slotsOf(school, 1, u"1-A"_s), std::vector<int>{1});
    EXPECT_TRUE(slotsOf(school, 1, u"1-B"_s).empty());
    EXPECT_EQ(run.state().KoushiOk, 0);
}

} // namespace
