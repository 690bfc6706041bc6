// The maker's commands, its random source, and what it does when Table.Dat cannot be written.

#include "MakerTestUtil.h"

#include "maker/MakerTexts.h"
#include "support/SampleFixture.h"
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

// execute() runs only a step picked before with chooseStep; without one it returns NotRun, asks
// nothing and leaves the placed lesson alone.
TEST(MakerDriver, RunBeforeAnyStepIsChosenDoesNothing)
{
    TestSchool school;
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 2, 101);
    school.place(1, 1, 1, u"1-1"_s);
    MakerRun run(school, 1);
    EXPECT_EQ(run->execute(), StepResult::NotRun);
    EXPECT_TRUE(run.answers.messages().isEmpty());
    EXPECT_EQ(school.slot(1, 1, 1).code, u"1-1"_s);
}

// With confirmSteps false the scripted answers decline each confirmation, so steps 1, 2 and 4 stop
// before touching the week. Step 3 asks nothing and goes on to place the group's single lesson.
TEST(MakerDriver, CancelledConfirmationChangesNothingButStepThreeAsksNone)
{
    TestSchool school;
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 2, 101);
    school.group(u"1-A"_s, u"選択"_s, 1).classes({2}).lesson(1, u"物理"_s);
    school.place(1, 1, 1, u"1-1"_s);
    MakerRun run(school, 1);
    run.answers.confirmSteps = false;
    for (const int step : {1, 2, 4}) {
        EXPECT_EQ(run->run(step), StepResult::Cancelled) << step;
        // takeMessages empties the log, so each pass of the loop sees exactly its own
        // confirmation.
        EXPECT_EQ(run.answers.takeMessages(), QStringList{MakerTexts::ConfirmStep(step)});
        EXPECT_EQ(school.slot(1, 1, 1).code, u"1-1"_s);
    }
    EXPECT_EQ(run->run(3), StepResult::Success);
    EXPECT_TRUE(run.answers.messages().isEmpty());
    EXPECT_EQ(slotsOf(school, 1, u"1-A"_s).size(), 1u);
}

TEST(MakerDriver, StepMessagesAndClosing)
{
    TestSchool school;
    school.teacher(1, u"青木"_s); // a school without staff is refused before any step
    MakerRun run(school, 1);
    // chooseStep alone sets the step's label; execute runs that step and replaces the label with
    // the text for an ended step.
    run->chooseStep(3);
    EXPECT_EQ(run.state().Label6, u"同時展開コマを登録します"_s);
    run->execute();
    // Once the step has ended, the message says so.
    EXPECT_EQ(run.state().Label6, u"同時展開コマの登録が終わりました。次は「単独コマ」です。"_s);
    // work().state() is the same state that run.state() reads, so the 0 afterwards is close()
    // resetting the search level.
    run->work().state().SearchLevel = 4;
    run->close();
    EXPECT_EQ(run.state().SearchLevel, 0);
}

TEST(MakerDriver, AFailedWriteEndsTheStepWithItsMessage)
{
    TestSchool school;
    school.teacher(1).assign(u"1-1"_s, u"数学"_s, 2, 101);
    AppContext &ctx = school.ctx();
    MakerRun run(school, 1);
    // Closing the table file makes the step's write fail, so step 4 returns Failed, and its second
    // message carries the cannot-write text.
    ctx.store.tableFile().close();
    EXPECT_EQ(run->run(4), StepResult::Failed);
    const QStringList messages = run.answers.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.last().contains(u"書き込めません"_s)) << messages.last().toStdString();
}

QByteArray tableBytes(SampleFixture &sample)
{
    return fileBytes(sample.folder() + u"Table.Dat"_s);
}

TEST(MakerDriver, ASeedRepeatsTheRun)
{
    // Each call builds the same fresh sample school, so only the seed differs between runs. Equal
    // seeds must give identical Table.Dat bytes, and seeds 11 and 12 different ones.
    auto makeWith = [](uint64_t seed) {
        SampleFixture sample(SamplePreset::Small, 5);
        ScriptedAnswers answers;
        Maker maker(sample.ctx(), answers);
        maker.setRandom(MakerRandom(seed));
        for (int step = 1; step <= 4; ++step)
            maker.run(step);
        return tableBytes(sample);
    };
    const QByteArray first = makeWith(11);
    EXPECT_EQ(makeWith(11), first);
    EXPECT_NE(makeWith(12), first);
}

TEST(MakerRandom, ClockReseedingNeverRepeatsADraw)
{
    // An unseeded generator reports no seed and draws from the clock. Each of 2000 reseeds must
    // give a new draw in [0, 1), and two new generators must differ on their first draw.
    MakerRandom random;
    EXPECT_FALSE(random.seed().has_value());
    std::set<double> seen;
    for (int i = 0; i < 2000; ++i) {
        random.reseed();
        const double x = random.rnd();
        EXPECT_TRUE(x >= 0.0 && x < 1.0);
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 2000u);
    EXPECT_NE(MakerRandom().rnd(), MakerRandom().rnd());
}

TEST(MakerRandom, ASeededGeneratorKeepsItsSequence)
{
    // Once seeded, reseed() leaves the sequence alone: a, reseeded before every draw, matches b,
    // which is never reseeded.
    MakerRandom a(7);
    MakerRandom b(7);
    for (int i = 0; i < 100; ++i) {
        a.reseed();
        EXPECT_EQ(a.rnd(), b.rnd());
    }
}

} // namespace
