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
        // The message names the pair that found no place and what holds each start.
        const QString shown = run.answers.messages().last();
        EXPECT_TRUE(shown.startsWith(u"連続コマの点検をして下さい。\n"_s)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u"(1-1) [理科] の2時間連続を入れる時限がありません。"_s) ||
                    shown.contains(u"(1-1) [数学] の2時間連続を入れる時限がありません。"_s))
            << shown.toStdString();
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

namespace {

// A teacher's pairs one by one: the first drawn can take the only start of another. Monday
// only, six periods: class 1-1 is free only in periods 5-6 (two fixed groups hold periods 1
// and 3), 1-2 anywhere or, with both held, there too; the teacher takes at most two pairs a
// day, and not 1-2 with 3-4.
void pairsOfOneTeacher(TestSchool &school, bool bothHeld)
{
    school.periods({6, 0, 0, 0, 0, 0});
    school.teacher(1, u"佐々木"_s)
        .assign(u"1-2"_s, u"家基"_s, 2, 8, true)
        .assign(u"1-1"_s, u"家基"_s, 2, 8, true);
    school.teacher(2, u"佐藤"_s);
    for (const QString &code : {u"1-A"_s, u"1-B"_s}) {
        auto group = school.group(code, u"選択"_s, 1);
        if (bothHeld)
            group.classes({1, 2});
        else
            group.classes({1});
        group.lesson(2, code == u"1-A"_s ? u"物理"_s : u"化学"_s);
    }
    fixGroup(school, u"1-A"_s, {{1, 1}});
    fixGroup(school, u"1-B"_s, {{1, 3}});
}

TEST(ConsecutiveStep, ATeachersPairsArePlacedTogetherWhenOneByOneTheyDoNotFit)
{
    // 1-2 and 1-1: 1-1 takes 5-6 whatever 1-2 drew first, in the first pass.
    {
        TestSchool school;
        pairsOfOneTeacher(school, false);
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            MakerRun run(school, seed);
            ASSERT_EQ(run->run(1), StepResult::Success);
            run.progress.attempts.clear();
            ASSERT_EQ(run->run(2), StepResult::Success) << seed;
            EXPECT_EQ(slotsOf(school, 1, u"1-1"_s),
                      (std::vector<int>{slotIndex(1, 5), slotIndex(1, 6)}));
            EXPECT_EQ(slotsOf(school, 1, u"1-2"_s).size(), 2u);
            for (const int attempt : run.progress.attempts)
                EXPECT_EQ(attempt, 1) << seed;
        }
    }
    // Both classes free only in 5-6: no way of placing the two, and the message says so.
    TestSchool school;
    pairsOfOneTeacher(school, true);
    // (Step 1 would refuse the school by its counts: the groups go in by hand.)
    school.placeGroup(u"1-A"_s, 1, 1);
    school.placeGroup(u"1-B"_s, 1, 3);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        MakerRun run(school, seed);
        EXPECT_EQ(run->run(2), StepResult::Failed) << seed;
        const QString shown = run.answers.messages().last();
        EXPECT_TRUE(
            shown.contains(u"佐々木 の連続コマ 2 件は、どの組み合わせでも全部は入りません。"_s))
            << shown.toStdString();
        // Each start tried, with what holds it.
        EXPECT_TRUE(shown.contains(u"\n  月1-2: 月1 1-A/選択 (佐藤)"_s) &&
                    shown.contains(u"\n  月3-4: 月3 1-B/選択 (佐藤)"_s) &&
                    shown.contains(u"\n  月5-6: 月5 佐々木 が "_s))
            << shown.toStdString();
    }
}

} // namespace
