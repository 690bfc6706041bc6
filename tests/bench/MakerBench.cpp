// Speed of the automatic maker on the medium demo school (24 classes, about 65 staff): the
// whole run of steps 1 to 4, of steps 1 to 5 (step 4 leaving its rest to the completion
// stage), and each step on its own from where the steps before left off; and the whole run of
// steps 1 to 5 on the medium, large and hard demo schools, without the optimisation.

#include "maker/Maker.h"
#include "support/SampleFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

using namespace soranowa;
using soranowa::test::SampleFixture;

namespace {

using Weeks = std::array<TableRec, 101>;

struct Fixture
{
    SampleFixture sample{SamplePreset::Medium, 1};
    // Table.Dat before the maker, and after steps 1, 1-2, 1-3 and 1-4 of a seeded run.
    std::array<Weeks, 5> before{};

    Fixture()
    {
        before[0] = read();
        ScriptedAnswers answers;
        Maker maker(sample.ctx(), answers);
        maker.setRandom(MakerRandom(1));
        for (int step = 1; step <= 4; ++step) {
            maker.run(step);
            before[step] = read();
        }
        restore(0);
    }
    Weeks read()
    {
        Weeks weeks;
        for (int id = 1; id <= 100; ++id)
            weeks[id] = sample.ctx().store.table(id);
        return weeks;
    }
    void restore(int afterStep)
    {
        for (int id = 1; id <= 100; ++id)
            sample.ctx().store.writeTable(id, before[afterStep][id]);
    }
    static Fixture &get()
    {
        static Fixture f;
        return f;
    }
};

void BM_MakerFullRun(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    uint64_t seed = 1;
    MakerSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore(0);
        ScriptedAnswers answers;
        Maker maker(f.sample.ctx(), answers);
        maker.setRandom(MakerRandom(seed++));
        state.ResumeTiming();
        for (int step = 1; step <= 4; ++step)
            maker.run(step);
        state.PauseTiming();
        summary = summarizeTimetable(maker.work().school(), maker.work().timetable());
        state.ResumeTiming();
    }
    state.counters["lessons"] = summary.lessons;
    state.counters["placed"] = summary.placed;
}
BENCHMARK(BM_MakerFullRun)->Unit(benchmark::kMillisecond);

void BM_MakerFullRunWithCompletion(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    uint64_t seed = 1;
    MakerSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore(0);
        ScriptedAnswers answers;
        Maker maker(f.sample.ctx(), answers);
        maker.setRandom(MakerRandom(seed++));
        maker.options().completionFollows = true;
        state.ResumeTiming();
        for (int step = 1; step <= Maker::kCompletionStep; ++step)
            maker.run(step);
        state.PauseTiming();
        summary = summarizeTimetable(maker.work().school(), maker.work().timetable());
        state.ResumeTiming();
    }
    state.counters["lessons"] = summary.lessons;
    state.counters["placed"] = summary.placed;
}
BENCHMARK(BM_MakerFullRunWithCompletion)->Unit(benchmark::kMillisecond);

// Steps 1 to 5 on a demo school, each run with its own seed from Table.Dat as the sample wrote
// it, without the optimisation (the run a school office waits for before it looks).
void BM_MakerFullRunOnPreset(benchmark::State &state)
{
    static const std::array<SamplePreset, 3> presets{SamplePreset::Medium, SamplePreset::Large,
                                                     SamplePreset::Hard};
    const SamplePreset preset = presets[static_cast<std::size_t>(state.range(0))];
    SampleFixture sample{preset, 1};
    Weeks before;
    for (int id = 1; id <= 100; ++id)
        before[id] = sample.ctx().store.table(id);
    uint64_t seed = 1;
    MakerSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        for (int id = 1; id <= 100; ++id)
            sample.ctx().store.writeTable(id, before[id]);
        ScriptedAnswers answers;
        Maker maker(sample.ctx(), answers);
        maker.setRandom(MakerRandom(seed++));
        maker.options().completionFollows = true;
        maker.options().optimizeSeconds = 0;
        state.ResumeTiming();
        for (int step = 1; step <= Maker::kCompletionStep; ++step)
            maker.run(step);
        state.PauseTiming();
        summary = summarizeTimetable(maker.work().school(), maker.work().timetable());
        state.ResumeTiming();
    }
    state.SetLabel(samplePresetName(preset).toStdString());
    state.counters["lessons"] = summary.lessons;
    state.counters["placed"] = summary.placed;
}
BENCHMARK(BM_MakerFullRunOnPreset)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MakerStep(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const int step = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        f.restore(step - 1);
        ScriptedAnswers answers;
        Maker maker(f.sample.ctx(), answers);
        maker.setRandom(MakerRandom(seed++));
        state.ResumeTiming();
        benchmark::DoNotOptimize(maker.run(step));
    }
}
BENCHMARK(BM_MakerStep)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture::get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
