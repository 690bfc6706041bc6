// The whole maker on demo schools of the sample generator, judged by what a timetable must
// never break.

#include "TimetableInvariants.h"

#include "maker/Maker.h"
#include "support/SampleFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::SampleFixture;

namespace {

struct SampleCase
{
    SamplePreset preset;
    uint64_t school;
    uint64_t run;
};

std::string caseName(const testing::TestParamInfo<SampleCase> &info)
{
    return samplePresetName(info.param.preset).toStdString() + "_school" +
           std::to_string(info.param.school) + "_run" + std::to_string(info.param.run);
}

class MakerOnSample : public testing::TestWithParam<SampleCase>
{
};

TEST_P(MakerOnSample, StepsOneToFiveKeepEveryRuleAndComplete)
{
    const SampleCase c = GetParam();
    SampleFixture sample(c.preset, c.school);
    ScriptedAnswers answers;
    Maker maker(sample.ctx(), answers);
    maker.setRandom(MakerRandom(c.run));
    const test::WeekSnapshot before = test::takeSnapshot(maker.work().timetable());

    const auto start = std::chrono::steady_clock::now();
    std::array<StepResult, Maker::kCompletionStep + 1> results{};
    bool groupsPlaced = false;
    for (int step = 1; step <= Maker::kCompletionStep; ++step) {
        results[step] = maker.run(step);
        const QStringList problems =
            test::timetableProblems(maker.work().school(), maker.work().timetable(), before);
        EXPECT_TRUE(problems.isEmpty()) << "after step " << step << ":\n"
                                        << problems.join(u'\n').toStdString();
        // The lecturer groups and the fixed groups were placed.
        groupsPlaced = groupsPlaced || (step == 1 && maker.state().KoushiOk == -1);
        if (groupsPlaced) {
            const QStringList fixed =
                test::fixedGroupProblems(maker.work().school(), maker.work().timetable());
            EXPECT_TRUE(fixed.isEmpty()) << fixed.join(u'\n').toStdString();
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const MakerSummary summary =
        summarizeTimetable(maker.work().school(), maker.work().timetable());
    std::cout << "[ maker    ] " << samplePresetName(c.preset).toStdString() << " school "
              << c.school << " run " << c.run << ": placed " << summary.placed << " of "
              << summary.lessons << ", steps";
    for (int step = 1; step <= Maker::kCompletionStep; ++step)
        std::cout << ' ' << (results[step] == StepResult::Success ? "ok" : "fail");
    std::cout << ", " << seconds << " s" << std::endl;
    EXPECT_EQ(results[Maker::kCompletionStep], StepResult::Success)
        << maker.lastCompletion().explanation.join(u'\n').toStdString();
    EXPECT_EQ(summary.placed, summary.lessons);
}

// Step 2 on the demo schools, run in order after step 1: each pair finds its place. The
// demo's planted week keeps the pairs' day rule, and a teacher's pairs that one by one do not
// fit are placed together.
class PairsOnSample : public testing::TestWithParam<SampleCase>
{
};

TEST_P(PairsOnSample, StepTwoPlacesEveryPairAfterStepOne)
{
    const SampleCase c = GetParam();
    SampleFixture sample(c.preset, c.school);
    ScriptedAnswers answers;
    Maker maker(sample.ctx(), answers);
    maker.setRandom(MakerRandom(c.run));
    ASSERT_EQ(maker.run(1), StepResult::Success) << answers.messages().join(u'\n').toStdString();
    EXPECT_EQ(maker.run(2), StepResult::Success) << answers.messages().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Demo, PairsOnSample,
    testing::Values(SampleCase{SamplePreset::Medium, 1, 1}, SampleCase{SamplePreset::Medium, 2, 2},
                    SampleCase{SamplePreset::Medium, 3, 3}, SampleCase{SamplePreset::Medium, 8, 8},
                    SampleCase{SamplePreset::Large, 1, 1}, SampleCase{SamplePreset::Large, 2, 2},
                    SampleCase{SamplePreset::Large, 3, 3}),
    caseName);

INSTANTIATE_TEST_SUITE_P(Small, MakerOnSample,
                         testing::Values(SampleCase{SamplePreset::Small, 1, 1},
                                         SampleCase{SamplePreset::Small, 1, 2},
                                         SampleCase{SamplePreset::Small, 2, 3},
                                         SampleCase{SamplePreset::Small, 3, 4}),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Medium, MakerOnSample,
                         testing::Values(SampleCase{SamplePreset::Medium, 1, 1},
                                         SampleCase{SamplePreset::Medium, 2, 2}),
                         caseName);
// Many groups, lecturers on two or three days and teachers with closed periods.
INSTANTIATE_TEST_SUITE_P(Hard, MakerOnSample, testing::Values(SampleCase{SamplePreset::Hard, 1, 1}),
                         caseName);

} // namespace

namespace {

// Lines of List1 as they come, from whatever thread the maker runs on. At line `holdAt` the
// maker waits until the test has sent its stop: a fast step cannot end before the stop
// arrives, however the threads are scheduled.
class LineCounter : public MakerProgress
{
public:
    std::atomic<int> lines{0};
    std::atomic<int> holdAt{0};
    std::atomic<bool> stopSent{false};
    void listAdded(const QString &) override
    {
        if (++lines == holdAt) {
            while (!stopSent)
                std::this_thread::yield();
        }
    }
};

TEST(MakerOnSampleThread, AStopFromAnotherThreadKeepsWhatWasPlaced)
{
    SampleFixture sample(SamplePreset::Medium, 3);
    ScriptedAnswers answers;
    LineCounter progress;
    Maker maker(sample.ctx(), answers, &progress);
    maker.setRandom(MakerRandom(5));
    const test::WeekSnapshot before = test::takeSnapshot(maker.work().timetable());
    for (int step = 1; step <= 3; ++step)
        maker.run(step);
    const MakerSummary groupsOnly =
        summarizeTimetable(maker.work().school(), maker.work().timetable());

    progress.lines = 0;
    progress.holdAt = 10;
    StepResult result = StepResult::NotRun;
    std::thread worker([&] { result = maker.run(4); });
    while (progress.lines < 10)
        std::this_thread::yield();
    maker.requestStop();
    progress.stopSent = true;
    worker.join();

    EXPECT_EQ(result, StepResult::Stopped);
    EXPECT_NE(maker.state().Label2, u"成功！"_s);
    const MakerSummary stopped =
        summarizeTimetable(maker.work().school(), maker.work().timetable());
    EXPECT_GT(stopped.placed, groupsOnly.placed);
    const QStringList problems =
        test::timetableProblems(maker.work().school(), maker.work().timetable(), before);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    // What was written is on disk: a fresh look at the files sees the same.
    AppContext fresh;
    fresh.ProgDir = sample.folder();
    fresh.loadSettings();
    ASSERT_TRUE(fresh.openData());
    SchoolRecords records(fresh);
    RegularTimetable timetable(fresh);
    EXPECT_EQ(summarizeTimetable(records, timetable).placed, stopped.placed);
}

} // namespace
