// Step 3: the free simultaneous-expansion groups.

#include "MakerTestUtil.h"

#include "maker/MakerTexts.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

// Counts how many of the given slots fall on each day, keyed by dayOf. The map's size is the
// number of distinct days used: slots on days 1, 1 and 3 give {1: 2, 3: 1}, which has size 2.
std::map<int, int> lessonsPerDay(const std::vector<int> &found)
{
    std::map<int, int> perDay;
    for (const int s : found)
        ++perDay[dayOf(s)];
    return perDay;
}

// There are three one-teacher groups in separate classes, checked over ten seeds. The three-lesson
// group must use three different days, the four-lesson group may have at most two lessons on any
// day, and the two-lesson group's two days must be one to three days apart.
TEST(GroupStep, SameDayRuleAndSpacing)
{
    TestSchool school;
    for (int id = 1; id <= 3; ++id)
        school.teacher(id);
    school.group(u"1-A"_s, u"三"_s, 3).classes({1}).lesson(1, u"物理"_s);
    school.group(u"1-B"_s, u"四"_s, 4).classes({2}).lesson(2, u"化学"_s);
    school.group(u"1-C"_s, u"二"_s, 2).classes({3}).lesson(3, u"生物"_s);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        MakerRun run(school, seed);
        ASSERT_EQ(run->run(3), StepResult::Success);
        // This label is expected when the step succeeds on its first pass.
        EXPECT_EQ(run.state().Label2, u"1回目で成功！"_s);
        EXPECT_EQ(lessonsPerDay(slotsOf(school, 1, u"1-A"_s)).size(), 3u) << seed;
        const auto four = lessonsPerDay(slotsOf(school, 2, u"1-B"_s));
        EXPECT_EQ(slotsOf(school, 2, u"1-B"_s).size(), 4u);
        for (const auto &[day, count] : four)
            EXPECT_LE(count, 2) << seed;
        const std::vector<int> two = slotsOf(school, 3, u"1-C"_s);
        ASSERT_EQ(two.size(), 2u);
        // A distance of 0 would put both lessons of 1-C on one day, which the rule refuses. A
        // distance of 4 (Monday and Friday) is also rejected by the check below.
        const int apart = std::abs(dayOf(two[0]) - dayOf(two[1]));
        EXPECT_TRUE(apart >= 1 && apart <= 3) << seed;
    }
}

// List1 records the groups in the order the step handled them. 1-B has three teachers, so it comes
// first. 2-A is expected ahead of 1-A although both have the same two teachers.
TEST(GroupStep, GroupsWithMoreTeachersComeFirst)
{
    TestSchool school;
    for (int id = 1; id <= 5; ++id)
        school.teacher(id);
    school.group(u"1-A"_s, u"二人"_s, 1).classes({1}).lesson(1, u"甲"_s).lesson(2, u"乙"_s);
    school.group(u"1-B"_s, u"三人"_s, 1)
        .classes({2})
        .lesson(3, u"甲"_s)
        .lesson(4, u"乙"_s)
        .lesson(5, u"丙"_s);
    // Same teachers as 1-A, but class 1 belongs to three groups: harder.
    school.group(u"2-A"_s, u"二人"_s, 1).classes({1}).lesson(1, u"甲"_s).lesson(2, u"乙"_s);
    // 2-B and 2-C have no lessons, so they do not appear in List1. They only add to the number of
    // groups that class 1 belongs to.
    school.group(u"2-B"_s, u"一組"_s, 0).classes({1});
    school.group(u"2-C"_s, u"一組"_s, 0).classes({1});
    MakerRun run(school, 1);
    ASSERT_EQ(run->run(3), StepResult::Success);
    EXPECT_EQ(run.state().List1, (QStringList{u"1-B"_s, u"2-A"_s, u"1-A"_s}));
}

// The group's only teacher is closed in all 30 periods from Monday to Friday, so no pass can place
// it and the step fails.
TEST(GroupStep, AGroupThatNeverFitsIsCountedInItsLetterRow)
{
    TestSchool school;
    school.teacher(1);
    school.group(u"2-#C"_s, u"行事"_s, 1).classes({1}).lesson(1, u"行事"_s);
    for (int d = 1; d <= 5; ++d) {
        for (int p = 1; p <= 6; ++p)
            school.closePeriod(1, d, p);
    }
    MakerRun run(school, 1);
    EXPECT_EQ(run->run(3), StepResult::Failed);
    // The message names the group and what holds each period of the week.
    ASSERT_EQ(run.answers.messages().size(), 1);
    const QStringList lines = run.answers.messages()[0].split(u'\n');
    // The message has one header line, then one line naming the group and its attempt count, then
    // one line for each of the 5 × 6 periods, from 月1 to 金6.
    ASSERT_EQ(lines.size(), 2 + 30);
    EXPECT_EQ(lines[0], u"講師コマから始めて下さい。"_s);
    // The same count of 1001 shows up three times: in this line, in the groupFailures cell and in
    // Label1.
    EXPECT_EQ(lines[1], u"2-#C 行事 が入りませんでした (1001 回)。各時限の状況:"_s);
    EXPECT_EQ(lines[2], u"  月1: 教員1 が ×"_s);
    EXPECT_EQ(lines.last(), u"  金6: 教員1 が ×"_s);
    // 2-#C counts where 2-C would: row C of grade 2.
    EXPECT_EQ(run.state().groupFailures[3][2], 1001);
    EXPECT_EQ(run.state().Label1, u"1001"_s);
}

// The progress callback asks for a stop when it reports "1-A". 1-A's two lessons are already in,
// but 1-B is never placed. The result is Stopped, and TableChanged is expected to stay 0.
TEST(GroupStep, StopEndsThePassAndKeepsWhatWasPlaced)
{
    TestSchool school;
    school.teacher(1);
    school.teacher(2);
    school.group(u"1-A"_s, u"甲"_s, 2).classes({1}).lesson(1, u"物理"_s).lesson(2, u"化学"_s);
    school.group(u"1-B"_s, u"乙"_s, 1).classes({2}).lesson(1, u"物理"_s);
    MakerRun run(school, 1);
    run.progress.onLine = [&run](const QString &line) {
        if (line == u"1-A"_s)
            run->requestStop();
    };
    EXPECT_EQ(run->run(3), StepResult::Stopped);
    EXPECT_EQ(slotsOf(school, 1, u"1-A"_s).size(), 2u);
    EXPECT_TRUE(slotsOf(school, 1, u"1-B"_s).empty());
    EXPECT_EQ(school.ctx().TableChanged, 0);
}

// Before placing groups, step 3 clears earlier placements. It keeps the meeting, the lesson placed
// as fixed, and the lecturer's (job 8) lesson. Teacher 1's unfixed 1-2 lesson on day 2, period 2
// is removed.
TEST(GroupStep, EmptyingKeepsMeetingsFixedLessonsAndOtherSteps)
{
    TestSchool school;
    school.teacher(1).assign(u"1-1"_s, u"情報"_s, 2, 10, true).assign(u"1-2"_s, u"数学"_s, 3, 102);
    school.teacher(9).job(8).assign(u"1-3"_s, u"書道"_s, 1, 0);
    school.group(u"1-A"_s, u"選択"_s, 1).classes({4}).lesson(1, u"物理"_s);
    school.meeting(1, 3, 3, u"会議"_s);
    school.place(1, 1, 1, u"1-1"_s, u"情報"_s, true);
    school.place(1, 2, 2, u"1-2"_s);
    school.place(9, 4, 4, u"1-3"_s);
    MakerRun run(school, 2);
    ASSERT_EQ(run->run(3), StepResult::Success);
    EXPECT_EQ(school.slot(1, 3, 3).label, u"会議"_s);
    EXPECT_EQ(school.slot(1, 1, 1).code, u"1-1"_s);
    EXPECT_TRUE(school.slot(1, 2, 2).isEmpty());    // step 4's lesson goes
    EXPECT_EQ(school.slot(9, 4, 4).code, u"1-3"_s); // a lecturer's week is left alone
    EXPECT_EQ(slotsOf(school, 1, u"1-A"_s).size(), 1u);
}

} // namespace
