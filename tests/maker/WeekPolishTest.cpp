// The completion stage's optimisation: a better week by the quality figures, never a less valid
// one, the first week when it has no time, the best week so far when it is stopped.

#include "MakerTestUtil.h"
#include "TimetableInvariants.h"

#include "board/TimetableQuality.h"
#include "maker/CompletionStage.h"
#include "support/SampleFixture.h"
#include "views/TimetableChecker.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using namespace soranowa::test;

namespace {

// Stops the maker when the optimisation first finds a better week.
class StopAtFirstImprovement : public MakerProgress
{
public:
    // Set only after the Maker is built, because the Maker takes this object in its constructor;
    // it must be set before any step runs.
    Maker *maker = nullptr;
    int heard = 0;
    // Post-increment: only the call that finds `heard` at 0 asks for the stop, and later calls
    // just count, so `heard == 1` shows that nothing was reported after the stop.
    void qualityChanged(const QualityFigures &, const QualityFigures &, int, int, int) override
    {
        if (heard++ == 0)
            maker->requestStop();
    }
};

// Each case has only a few lessons on a 6×5 grid, so a week free of the one breach clearly exists;
// the rule's figure must go from above zero to zero.
TEST(WeekPolish, MendsEachKindOfBreachWhereTheWeekHasRoomForIt)
{
    // Six periods on five days. Each school's placed week has breaches of one rule only, and
    // a week without them exists; the placed lessons are where the first search keeps them.
    struct Case
    {
        const char *name;
        // An index into QualityFigures' rule figures, the one the case's placed week breaks.
        int rule;
        std::function<void(TestSchool &)> build;
    };
    const std::vector<Case> cases = {
        {"lecturer waiting two periods", QualityFigures::LecturerIdle,
         [](TestSchool &s) {
             // Teacher 1 has one lesson in 1-1 and one in 1-2, placed on day 1 at periods 1 and 4,
             // which leaves periods 2 and 3 waiting between them.
             s.teacher(1, u"講師"_s)
                 .job(8)
                 .assign(u"1-1"_s, u"英語"_s, 1)
                 .assign(u"1-2"_s, u"英語"_s, 1);
             s.place(1, 1, 1, u"1-1"_s);
             s.place(1, 1, 4, u"1-2"_s);
         }},
        {"lecturer coming on two days for two lessons", QualityFigures::LecturerDays,
         [](TestSchool &s) {
             s.teacher(1, u"講師"_s)
                 .job(8)
                 .assign(u"1-1"_s, u"英語"_s, 1)
                 .assign(u"1-2"_s, u"英語"_s, 1);
             // The same two lessons, now at period 2 on days 1 and 3, so the lecturer comes on two
             // days for two lessons.
             s.place(1, 1, 2, u"1-1"_s);
             s.place(1, 3, 2, u"1-2"_s);
         }},
        {"five lessons in a row", QualityFigures::LongRuns,
         [](TestSchool &s) {
             auto t = s.teacher(1, u"長田"_s);
             for (int c = 1; c <= 5; ++c)
                 t.assign(u"1-"_s + QString::number(c), u"国語"_s, 1);
             // Periods 1 to 5 of day 1, one class each, make an unbroken run of five.
             for (int c = 1; c <= 5; ++c)
                 s.place(1, 1, c, u"1-"_s + QString::number(c));
         }},
        {"three lessons on three days in a row", QualityFigures::SubjectSpread,
         [](TestSchool &s) {
             s.teacher(1, u"数田"_s).assign(u"1-1"_s, u"数学"_s, 3);
             // All three lessons of 1-1 sit at period 1 on days 1, 2 and 3.
             for (int d = 1; d <= 3; ++d)
                 s.place(1, d, 1, u"1-1"_s);
         }},
        {"five lessons, two on Monday and none on Friday", QualityFigures::DailyLoad,
         [](TestSchool &s) {
             auto t = s.teacher(1, u"片寄"_s);
             for (int c = 1; c <= 5; ++c)
                 t.assign(u"1-"_s + QString::number(c), u"理科"_s, 1);
             // Day 1 has two lessons (periods 1 and 3), days 2 to 4 have one each, and day 5 has
             // none.
             s.place(1, 1, 1, u"1-1"_s);
             s.place(1, 1, 3, u"1-2"_s);
             s.place(1, 2, 1, u"1-3"_s);
             s.place(1, 3, 1, u"1-4"_s);
             s.place(1, 4, 1, u"1-5"_s);
         }},
    };
    for (const Case &c : cases) {
        // Names the failing case in gtest's output, since every case shares the same assertions.
        SCOPED_TRACE(c.name);
        TestSchool school;
        school.periods({6, 6, 6, 6, 6}).classes(6, 0, 0);
        c.build(school);
        MakerRun run(school, 1);
        // A second of optimisation is enough for these small weeks, and it sets `optimized` in the
        // result.
        run->options().optimizeSeconds = 1;
        // On failure, the maker's messages are printed to show why the step did not succeed.
        ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success)
            << run.answers.messages().join(u'\n').toStdString();
        const CompletionResult &done = run->lastCompletion();
        ASSERT_TRUE(done.optimized);
        EXPECT_FALSE(done.polish.quickSearchRefused);
        EXPECT_GT(done.polish.before.figures.ruleFigure(c.rule), 0);
        EXPECT_EQ(done.polish.after.figures.ruleFigure(c.rule), 0) << done.polish.tries << " tries";
        // Strictly lower: clearing the breach must also lower the overall score, not just move the
        // cost to another rule.
        EXPECT_LT(done.polish.after.score, done.polish.before.score);
        // What was written is the week the optimisation measured.
        const QualityFigures written =
            measureQuality(run->work().school(), run->work().timetable());
        // Every rule figure of the week as written must match the one the optimisation reported
        // for its `after` week.
        for (int rule = 0; rule < QualityFigures::RuleCount; ++rule)
            EXPECT_EQ(written.ruleFigure(rule), done.polish.after.figures.ruleFigure(rule)) << rule;
        EXPECT_EQ(summarizeTimetable(run->work().school(), run->work().timetable()).unplaced(), 0);
    }
}

TEST(WeekPolish, WithoutTimeTheFirstWeekIsWritten)
{
    TestSchool school;
    school.periods({6, 6, 6, 6, 6}).classes(2, 0, 0);
    school.teacher(1, u"講師"_s)
        .job(8)
        .assign(u"1-1"_s, u"英語"_s, 1)
        .assign(u"1-2"_s, u"英語"_s, 1);
    school.place(1, 1, 1, u"1-1"_s);
    school.place(1, 1, 4, u"1-2"_s);
    MakerRun run(school, 1);
    // Zero seconds skips the optimisation, so before and after are the same week, with the two
    // idle periods of the placed lessons.
    run->options().optimizeSeconds = 0;
    ASSERT_EQ(run->run(Maker::kCompletionStep), StepResult::Success);
    const CompletionResult &done = run->lastCompletion();
    EXPECT_FALSE(done.optimized);
    EXPECT_EQ(done.polish.after.score, done.polish.before.score);
    EXPECT_EQ(done.polish.after.figures.idleTotal(), 2);
    // Both lessons stay in the slots the test placed them in.
    EXPECT_EQ(slotsOf(school, 1, u"1-1"_s), (std::vector<int>{1}));
    EXPECT_EQ(slotsOf(school, 1, u"1-2"_s), (std::vector<int>{4}));
}

// The day rules the maker keeps, read off the week: at most five lessons a teacher a day, and
// the checker's list of a teacher's lessons with one class twice a day.
int dayRuleRows(SchoolRecords &school, TimetableSource &timetable)
{
    TimetableChecker checker(school, timetable);
    int rows = static_cast<int>(checker.run(TimetableChecker::SameClassTwice).size());
    for (const LoadSpread &load : measureQuality(school, timetable).loads)
        rows += load.most > 5 ? 1 : 0;
    return rows;
}

class PolishOnSample : public testing::TestWithParam<std::pair<SamplePreset, uint64_t>>
{
};

TEST_P(PolishOnSample, KeepsEveryRuleAndLowersTheScore)
{
    // The seed feeds both the sample school and the maker's random source, so each instance is
    // repeatable.
    const auto [preset, seed] = GetParam();
    SampleFixture sample(preset, seed);
    ScriptedAnswers answers;
    Maker maker(sample.ctx(), answers);
    maker.setRandom(MakerRandom(seed));
    // Taken before any step runs, so the closed periods, meetings and homerooms of the untouched
    // week are what must survive.
    const WeekSnapshot before = takeSnapshot(maker.work().timetable());
    // With no optimisation time, the first pass through the steps writes the completion stage's
    // first week, and that is the baseline.
    maker.options().optimizeSeconds = 0;
    for (int step = 1; step <= Maker::kCompletionStep; ++step)
        maker.run(step);
    ASSERT_TRUE(maker.lastCompletion().complete());
    const int rowsBefore = dayRuleRows(maker.work().school(), maker.work().timetable());

    // Improving the finished week: it starts from the week as it stands.
    maker.options().optimizeSeconds = 1;
    // Running the completion step again starts from the week already written, so before and after
    // compare that week with its improvement.
    ASSERT_EQ(maker.run(Maker::kCompletionStep), StepResult::Success);
    const CompletionResult &done = maker.lastCompletion();
    ASSERT_TRUE(done.optimized);
    // The quick search judged its weeks by the solver's rules and measured them right.
    EXPECT_FALSE(done.polish.quickSearchRefused);
    // At most equal, not lower: a sample week may already be the best the search can find in a
    // second.
    EXPECT_LE(done.polish.after.score, done.polish.before.score);
    EXPECT_LE(done.polish.after.figures.idleTotal(), done.polish.before.figures.idleTotal());
    EXPECT_EQ(timetableProblems(maker.work().school(), maker.work().timetable(), before),
              QStringList{});
    EXPECT_EQ(fixedGroupProblems(maker.work().school(), maker.work().timetable()), QStringList{});
    EXPECT_LE(dayRuleRows(maker.work().school(), maker.work().timetable()), rowsBefore);
    const MakerSummary summary =
        summarizeTimetable(maker.work().school(), maker.work().timetable());
    EXPECT_EQ(summary.placed, summary.lessons);
}

INSTANTIATE_TEST_SUITE_P(Demo, PolishOnSample,
                         testing::Values(std::pair{SamplePreset::Medium, uint64_t{1}},
                                         std::pair{SamplePreset::Medium, uint64_t{2}},
                                         std::pair{SamplePreset::Hard, uint64_t{3}}),
                         [](const auto &info) {
                             // Test names join the preset's name and the seed.
                             return samplePresetName(info.param.first).toStdString() + "_seed" +
                                    std::to_string(info.param.second);
                         });

// The stopper halts the 30-second optimisation at its first improvement, so the stage must end
// early and write the improved week, not the first one.
TEST(WeekPolish, AStopWritesTheBestWeekSoFar)
{
    SampleFixture sample(SamplePreset::Medium, 4);
    ScriptedAnswers answers;
    StopAtFirstImprovement stopper;
    Maker maker(sample.ctx(), answers, &stopper);
    // Wired after construction, because the stopper needs the Maker that holds it.
    stopper.maker = &maker;
    maker.setRandom(MakerRandom(4));
    maker.options().optimizeSeconds = 30;
    for (int step = 1; step <= Maker::kCompletionStep; ++step)
        maker.run(step);
    const CompletionResult &done = maker.lastCompletion();
    ASSERT_TRUE(done.complete()) << done.explanation.join(u'\n').toStdString();
    // Exactly one report shows the stop took effect before any later improvement was announced.
    ASSERT_EQ(stopper.heard, 1);
    EXPECT_TRUE(done.polish.stopped);
    EXPECT_LT(done.polish.after.score, done.polish.before.score);
    // Well under the 30 seconds allowed, which shows the stop cut the search short.
    EXPECT_LT(done.seconds, 30);
    const QualityFigures written = measureQuality(maker.work().school(), maker.work().timetable());
    // The written week's total must equal the `after` figures, so the best week so far is the one
    // on disk.
    EXPECT_EQ(written.total(), done.polish.after.figures.total());
    const MakerSummary summary =
        summarizeTimetable(maker.work().school(), maker.work().timetable());
    EXPECT_EQ(summary.placed, summary.lessons);
}

} // namespace
