// Step 4: the remaining single-class lessons, the failure list and the questions.

#include "MakerTestUtil.h"

#include "maker/MakerTexts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

TEST(SingleStep, PlacesEveryLessonAndKeepsTwoLessonSubjectsApart)
{
    TestSchool school;
    school.teacher(1, u"甲"_s)
        .assign(u"1-1"_s, u"数学"_s, 4, 101)
        .assign(u"1-2"_s, u"数学"_s, 2, 102);
    school.teacher(2, u"乙"_s)
        .assign(u"1-1"_s, u"英語"_s, 3, 101)
        .assign(u"1-2"_s, u"英語"_s, 2, 102);
    // Each seed gets a new maker, but all of them write to the same school.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        MakerRun run(school, seed);
        ASSERT_EQ(run->run(4), StepResult::Success);
        EXPECT_EQ(run.state().Label2, u"成功！"_s);
        EXPECT_TRUE(run.state().failures.isEmpty());
        EXPECT_EQ(slotsOf(school, 1, u"1-1"_s).size(), 4u);
        for (const int id : {1, 2}) {
            const std::vector<int> two = slotsOf(school, id, u"1-2"_s);
            ASSERT_EQ(two.size(), 2u);
            // Slots count 8 per day, so for example slot 11 is day 2, period 3. Two lessons of a
            // two-lesson subject must fall 2 or 3 days apart and in different periods.
            const int apart = std::abs(dayOf(two[0]) - dayOf(two[1]));
            EXPECT_TRUE(apart == 2 || apart == 3) << seed;
            EXPECT_NE(periodOf(two[0]), periodOf(two[1]));
        }
    }
}

TEST(SingleStep, TeacherWithoutSubjectAreaIsEmptiedButNotPlaced)
{
    TestSchool school;
    // The lesson placed on Monday period 1 must be cleared by step 4 and not placed again, and the
    // teacher's name must be the only line in List1.
    school.teacher(1, u"事務"_s, 0).assign(u"1-1"_s, u"数学"_s, 2, 101);
    school.place(1, 1, 1, u"1-1"_s);
    MakerRun run(school, 1);
    ASSERT_EQ(run->run(4), StepResult::Success);
    EXPECT_TRUE(slotsOf(school, 1, u"1-1"_s).empty());
    EXPECT_EQ(run.state().List1, QStringList{u"事務"_s});
}

TEST(SingleStep, ConsecutiveLessonsStayEvenWithACutSubject)
{
    TestSchool school;
    // "情報科学" needs 8 bytes; the slot keeps "情報".
    school.teacher(1)
        .assign(u"1-1"_s, u"情報科学"_s, 2, 10, true)
        .assign(u"1-2"_s, u"数学"_s, 3, 102);
    MakerRun run(school, 1);
    // Step 2 places the consecutive pair first. Step 4 must recognise it even though the slot's
    // label holds only a cut subject name, and leave it in the same two slots.
    ASSERT_EQ(run->run(2), StepResult::Success);
    const std::vector<int> pair = slotsOf(school, 1, u"1-1"_s);
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_EQ(run->run(4), StepResult::Success);
    EXPECT_EQ(slotsOf(school, 1, u"1-1"_s), pair);
    EXPECT_EQ(slotsOf(school, 1, u"1-2"_s).size(), 3u);
}

class CrowdedTeacher : public testing::Test
{
protected:
    CrowdedTeacher()
    {
        // Every weekday period of teacher 1 is taken by a meeting: the lessons of class 1-1
        // find no period, and no exchange helps either.
        school.teacher(1, u"多忙"_s).assign(u"1-1"_s, u"数学"_s, 2, 101);
        // Meetings fill periods 1 to 6 of days 1 to 5 for the only teacher.
        for (int d = 1; d <= 5; ++d) {
            for (int p = 1; p <= 6; ++p)
                school.meeting(1, d, p, u"会議"_s);
        }
    }
    TestSchool school;
};

TEST_F(CrowdedTeacher, FewEnoughUnplacedLessonsMayBeAccepted)
{
    MakerRun run(school, 1);
    // Both lessons fail, and an allowance of 2 lets the step end in Success after asking whether
    // to finish.
    run->options().acceptUnplaced = 2;
    EXPECT_EQ(run->run(4), StepResult::Success);
    const QString question = u"2人だけコマ入れが出来ませんでした。終了しますか？"_s;
    EXPECT_EQ(run.answers.messages(), (QStringList{MakerTexts::ConfirmStep(4), question}));
    ASSERT_EQ(run.state().failures.size(), 2);
    // Each failed lesson gets its own row, numbered 1 and 2, with the teacher's record, class,
    // room, subject and result "xxx". Here the row records day 1, period 1.
    const FailureRow &row = run.state().failures.first();
    EXPECT_EQ(row.record, school.recordOf(1));
    EXPECT_EQ(row.no, 1);
    EXPECT_EQ(row.teacher, u"多忙"_s);
    EXPECT_EQ(row.classCode, u"1-1"_s);
    EXPECT_EQ(row.room, 101);
    EXPECT_EQ(row.subject, u"数学"_s);
    EXPECT_EQ(row.result, u"xxx"_s);
    EXPECT_EQ(std::make_pair(row.day, row.period), std::make_pair(1, 1));
    EXPECT_EQ(run.state().failures.last().no, 2);
    // Accepted, but not a success: the message says what is left.
    EXPECT_EQ(run.state().Label2, u"2コマが入っていません。仕上げで入れてください。"_s);
}

TEST_F(CrowdedTeacher, WithTheCompletionToFollowTheStepSaysWhatItLeaves)
{
    MakerRun run(school, 1);
    // With the completion to follow, no question is asked beyond the step's confirmation, and the
    // label says the two lessons are left for it.
    run->options().completionFollows = true;
    EXPECT_EQ(run->run(4), StepResult::Success);
    EXPECT_EQ(run.answers.messages(), QStringList{MakerTexts::ConfirmStep(4)});
    EXPECT_EQ(run.state().Label2, u"残り2コマは仕上げで入れます。"_s);
}

TEST_F(CrowdedTeacher, TooManyUnplacedLessonsRunPassAfterPassUntilTheUserStops)
{
    MakerRun run(school, 1);
    // Two unplaced lessons exceed the allowance of 1. The step asks whether to continue, the
    // scripted answer declines, and the run ends Cancelled with the meeting untouched.
    run->options().acceptUnplaced = 1;
    EXPECT_EQ(run->run(4), StepResult::Cancelled);
    EXPECT_EQ(run.answers.messages(),
              (QStringList{MakerTexts::ConfirmStep(4), u"続行しますか。"_s}));
    EXPECT_EQ(run.state().Label1, u"1001"_s);
    EXPECT_NE(run.state().Label2, u"成功！"_s);
    EXPECT_EQ(school.slot(1, 1, 1).label, u"会議"_s);
}

TEST(SingleStep, AClassWithoutFreePeriodsStillCountsAsUnplaced)
{
    TestSchool school;
    // Monday has one period, and class 1-1 has its homeroom then: the listed lesson gets no
    // free period from the adjustment pass, so no round tries it.
    school.periods({1, 0, 0, 0, 0, 0});
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 1, 101);
    school.teacher(2);
    school.lhr(2, 1, 1, u"1-1"_s);
    MakerRun run(school, 1);
    run->options().acceptUnplaced = 1;
    EXPECT_EQ(run->run(4), StepResult::Success);
    EXPECT_TRUE(
        run.answers.messages().contains(u"1人だけコマ入れが出来ませんでした。終了しますか？"_s));
    ASSERT_EQ(run.state().failures.size(), 1);
    EXPECT_EQ(run.state().failures.first().day, 0);
    EXPECT_FALSE(run.state().failures.first().hidden);
}

TEST(SingleStep, AClassCountsAsTaughtWhenTheTeacherHasClassTen)
{
    TestSchool school;
    school.periods({2, 2, 2, 2, 2, 0});
    // Class 1-10 every day in period 1 (a pair placed and fixed earlier).
    school.teacher(1)
        .assign(u"1-10"_s, u"情報"_s, 5, 110, true)
        .assign(u"1-1"_s, u"数学"_s, 1, 101);
    // With two periods a day and period 1 held by 1-10 each day, period 2 is free on all five
    // days. Even so, exactly one failure is expected, and it is the 1-1 lesson.
    for (int d = 1; d <= 5; ++d)
        school.place(1, d, 1, u"1-10"_s, u"情報"_s, true);
    MakerRun run(school, 1);
    run->options().acceptUnplaced = 1;
    EXPECT_EQ(run->run(4), StepResult::Success);
    ASSERT_EQ(run.state().failures.size(), 1);
    EXPECT_EQ(run.state().failures.first().classCode, u"1-1"_s);
}

TEST(SingleStep, StopAtTheNextTeacher)
{
    TestSchool school;
    school.teacher(1, u"甲"_s).assign(u"3-1"_s, u"数学"_s, 2, 301);
    school.teacher(2, u"乙"_s).assign(u"1-1"_s, u"英語"_s, 2, 101);
    MakerRun run(school, 1);
    // The callback runs when a listed line names teacher 1. The stop lets teacher 1's lessons
    // finish, but teacher 2 gets none.
    run.progress.onLine = [&run](const QString &line) {
        if (line == u"甲"_s)
            run->requestStop();
    };
    EXPECT_EQ(run->run(4), StepResult::Stopped);
    EXPECT_EQ(slotsOf(school, 1, u"3-1"_s).size(), 2u);
    EXPECT_TRUE(slotsOf(school, 2, u"1-1"_s).empty());
}

} // namespace
