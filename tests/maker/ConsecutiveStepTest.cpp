// Step 2: fixed and free consecutive groups, consecutive single-class assignments.

#include "MakerTestUtil.h"

#include "maker/MakerTexts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

TEST(ConsecutiveStep, FreeGroupPairNeverStartsAfterPeriodFive)
{
    TestSchool school;
    school.periods({7, 7, 7, 7, 7, 0});
    school.teacher(1);
    school.teacher(2);
    school.group(u"1-A"_s, u"実習"_s, 2)
        .classes({1, 2})
        .consecutive()
        .lesson(1, u"工業"_s)
        .lesson(2, u"商業"_s);
    school.group(u"2-A"_s, u"演習"_s, 3).classes({1}).consecutive().lesson(1, u"演習"_s);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        MakerRun run(school, seed);
        ASSERT_EQ(run->run(1), StepResult::Success);
        ASSERT_EQ(run->run(2), StepResult::Success) << seed;
        const std::vector<int> pair = slotsOf(school, 1, u"1-A"_s);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[1], pair[0] + 1);
        EXPECT_LE(periodOf(pair[0]), 5) << seed;
        EXPECT_EQ(slotsOf(school, 2, u"1-A"_s), pair);
        // Three lessons of a consecutive group go on three days.
        const std::vector<int> three = slotsOf(school, 1, u"2-A"_s);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_TRUE(dayOf(three[0]) != dayOf(three[1]) && dayOf(three[1]) != dayOf(three[2]));
    }
}

TEST(ConsecutiveStep, SinglePairStartsInAnOddPeriodAndIsFixed)
{
    TestSchool school;
    school.teacher(1, u"田中"_s)
        .assign(u"1-1"_s, u"情報"_s, 2, 10, true)
        .assign(u"1-B"_s, u"選択"_s, 2, 0, true); // a group code: not this step's
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        MakerRun run(school, seed);
        ASSERT_EQ(run->run(2), StepResult::Success) << seed;
        const std::vector<int> pair = slotsOf(school, 1, u"1-1"_s);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[1], pair[0] + 1);
        EXPECT_TRUE(periodOf(pair[0]) == 1 || periodOf(pair[0]) == 3 || periodOf(pair[0]) == 5)
            << periodOf(pair[0]);
        EXPECT_TRUE(school.week(1).slot[pair[0]].isFixed());
        EXPECT_TRUE(school.week(1).slot[pair[1]].isFixed());
        EXPECT_TRUE(slotsOf(school, 1, u"1-B"_s).empty());
        EXPECT_EQ(run.state().List1, QStringList{u"田中(1-1) [情報]"_s});
    }
}

TEST(ConsecutiveStep, HeavierTeachersComeFirst)
{
    TestSchool school;
    // Twelve closed periods and ten lessons: load 22 ...
    school.teacher(1, u"甲"_s)
        .assign(u"1-1"_s, u"情報"_s, 2, 101, true)
        .assign(u"1-2"_s, u"情報"_s, 8, 102);
    for (int p = 1; p <= 6; ++p) {
        school.closePeriod(1, 1, p);
        school.closePeriod(1, 2, p);
    }
    // ... before load 20.
    school.teacher(2, u"乙"_s)
        .assign(u"2-1"_s, u"数学"_s, 2, 201, true)
        .assign(u"2-2"_s, u"数学"_s, 9, 202)
        .assign(u"2-3"_s, u"数学"_s, 9, 203);
    MakerRun run(school, 1);
    ASSERT_EQ(run->run(2), StepResult::Success);
    EXPECT_EQ(run.state().List1, (QStringList{u"甲(1-1) [情報]"_s, u"乙(2-1) [数学]"_s}));
}

TEST(ConsecutiveStep, AnotherPairOfTheSameClassIsNeverWrittenOver)
{
    TestSchool school;
    // Monday's three periods hold one pair; a pair begun on Tuesday cannot be completed. The
    // second pair of class 1-1 must not take the first one's period, which holds its code.
    school.periods({3, 1, 0, 0, 0, 0});
    school.teacher(1)
        .assign(u"1-1"_s, u"数学"_s, 2, 101, true)
        .assign(u"1-1"_s, u"理科"_s, 2, 101, true);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        MakerRun run(school, seed);
        EXPECT_EQ(run->run(2), StepResult::Failed);
        int math = 0;
        int science = 0;
        for (const int s : slotsOf(school, 1, u"1-1"_s)) {
            math += school.week(1).slot[s].label == u"数学"_s ? 1 : 0;
            science += school.week(1).slot[s].label == u"理科"_s ? 1 : 0;
        }
        EXPECT_TRUE(science == 0 || math == 2) << seed << ": " << math << " " << science;
        EXPECT_TRUE(run.answers.messages().contains(u"連続コマの点検をして下さい。"_s));
    }
}

TEST(ConsecutiveStep, FixedPairsAreWrittenAgainAndABlockedOneStopsSilently)
{
    TestSchool school;
    school.teacher(1);
    school.teacher(2);
    school.group(u"1-A"_s, u"実習"_s, 2)
        .classes({1})
        .consecutive()
        .lesson(1, u"工業"_s)
        .lesson(2, u"工業"_s);
    fixGroup(school, u"1-A"_s, {{2, 2}, {2, 3}});
    MakerRun run(school, 1);
    ASSERT_EQ(run->run(1), StepResult::Success);
    ASSERT_EQ(run->run(2), StepResult::Success);
    EXPECT_EQ(slotsOf(school, 1, u"1-A"_s), (std::vector<int>{slotIndex(2, 2), slotIndex(2, 3)}));
    EXPECT_EQ(slotsOf(school, 2, u"1-A"_s), (std::vector<int>{slotIndex(2, 2), slotIndex(2, 3)}));

    // Teacher 2 is taken at the second fixed period now: the pass over the fixed pairs ends
    // there without a message, the other procedures still run.
    school.place(2, 2, 3, QString(), u"出張"_s);
    run.answers.takeMessages();
    EXPECT_EQ(run->run(2), StepResult::Failed);
    EXPECT_EQ(run.answers.messages(), QStringList{MakerTexts::ConfirmStep(2)});
    EXPECT_EQ(school.slot(2, 2, 3).label, u"出張"_s);
    EXPECT_EQ(run.state().Label2, u"成功！"_s); // MakeConti03 ran after it
}

TEST(ConsecutiveStep, FixedPairLessonWithoutItsOwnPeriodIsReported)
{
    TestSchool school;
    school.teacher(1);
    school.group(u"1-A"_s, u"実習"_s, 2).classes({1}).consecutive().lesson(1, u"工業"_s);
    fixGroup(school, u"1-A"_s, {{1, 1}, {0, 0}});
    MakerRun run(school, 4);
    ASSERT_EQ(run->run(1), StepResult::Success);
    const std::vector<int> before = slotsOf(school, 1, u"1-A"_s);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(run->run(2), StepResult::Success);
    EXPECT_TRUE(run.answers.messages().contains(MakerTexts::UnfixedConsecutiveLesson(u"1-A"_s, 2)));
    // The lesson stays where step 1 put it; nothing lands anywhere else.
    EXPECT_EQ(slotsOf(school, 1, u"1-A"_s), before);
}

} // namespace

namespace {

// One school per kind of pair: Monday only, six periods, and closed periods that leave a
// single start for the pair although the first lesson alone fits elsewhere.
struct PairCase
{
    const char *name;
    int step;
    int teacher; // whose week holds the pair
    QString code;
    std::vector<int> only; // the one place of the pair
    std::function<void(TestSchool &)> build;
};

const std::vector<PairCase> &pairCases()
{
    static const std::vector<PairCase> cases = {
        {"lecturer's pair",
         1,
         9,
         u"1-1"_s,
         {3, 4},
         [](TestSchool &school) {
             school.teacher(9).job(8).assign(u"1-1"_s, u"情報"_s, 2, 101, true);
             school.closePeriod(9, 1, 2);
             school.closePeriod(9, 1, 5);
         }},
        {"lecturer group's pair",
         1,
         9,
         u"1-A"_s,
         {3, 4},
         [](TestSchool &school) {
             school.teacher(9).job(8);
             school.teacher(1);
             school.group(u"1-A"_s, u"実習"_s, 2)
                 .classes({1})
                 .consecutive()
                 .lesson(9, u"工業"_s)
                 .lesson(1, u"商業"_s);
             school.closePeriod(9, 1, 2);
             school.closePeriod(1, 1, 5);
         }},
        {"group's pair",
         2,
         1,
         u"1-A"_s,
         {4, 5},
         [](TestSchool &school) {
             school.teacher(1);
             school.teacher(2);
             school.group(u"1-A"_s, u"実習"_s, 2)
                 .classes({1})
                 .consecutive()
                 .lesson(1, u"工業"_s)
                 .lesson(2, u"商業"_s);
             // Starts 1 and 2 would fill periods 1-3 of teacher 1, which the load rules
             // refuse; 5 meets teacher 2's closed period 6.
             school.closePeriod(1, 1, 3);
             school.closePeriod(2, 1, 6);
         }},
        {"single-class pair",
         2,
         1,
         u"1-1"_s,
         {3, 4},
         [](TestSchool &school) {
             school.teacher(1).assign(u"1-1"_s, u"情報"_s, 2, 101, true);
             school.closePeriod(1, 1, 2);
             school.closePeriod(1, 1, 6);
         }},
    };
    return cases;
}

} // namespace

TEST(ConsecutiveStep, APairIsPlacedAsOneUnitInItsOnlyStart)
{
    for (const PairCase &c : pairCases()) {
        TestSchool school;
        school.periods({6, 0, 0, 0, 0, 0});
        c.build(school);
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            MakerRun run(school, seed);
            if (c.step == 2) {
                ASSERT_EQ(run->run(1), StepResult::Success) << c.name;
            }
            run.progress.attempts.clear();
            ASSERT_EQ(run->run(c.step), StepResult::Success) << c.name << " seed " << seed;
            EXPECT_EQ(slotsOf(school, c.teacher, c.code), c.only) << c.name << " seed " << seed;
            // The first pass finds it: a first lesson drawn before a blocked period no
            // longer costs the pass.
            for (const int attempt : run.progress.attempts)
                EXPECT_EQ(attempt, 1) << c.name << " seed " << seed;
        }
    }
}
