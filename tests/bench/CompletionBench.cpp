// Speed of the completion stage ("仕上げ") on the demo schools: medium, large and the tight
// large school (most free periods of the full-time teachers closed), each from the timetable
// steps 1 to 4 leave when the completion stage follows them. Counters: lessons the stage
// placed and how many of them kept the period steps 1-4 gave them.

#include "core/AppContext.h"
#include "data/Settings.h"
#include "maker/Maker.h"
#include "sample/SampleSchool.h"
#include "sample/SampleWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

using namespace soranowa;

namespace {

using Weeks = std::array<TableRec, 101>;

// A demo school in a temporary program folder, with Table.Dat as steps 1-4 leave it.
struct School
{
    QTemporaryDir dir;
    AppContext ctx;
    Weeks afterSteps{};

    explicit School(const SampleOptions &options)
    {
        SampleSchool school;
        QString error;
        if (!dir.isValid() || !generateSampleSchool(options, &school, &error))
            qFatal("CompletionBench: %s", qPrintable(error));
        ctx.ProgDir = withTrailingSlash(dir.path());
        if (!writeSampleSchool(ctx, school, false, &error))
            qFatal("CompletionBench: %s", qPrintable(error));
        ctx.store.rebuildIndexes();
        ScriptedAnswers answers;
        Maker maker(ctx, answers);
        maker.setRandom(MakerRandom(1));
        maker.options().completionFollows = true;
        for (int step = 1; step <= 4; ++step)
            maker.run(step);
        for (int id = 1; id <= 100; ++id)
            afterSteps[id] = ctx.store.table(id);
    }
    void restore()
    {
        for (int id = 1; id <= 100; ++id)
            ctx.store.writeTable(id, afterSteps[id]);
    }
};

School &school(int which)
{
    static std::map<int, std::unique_ptr<School>> schools;
    auto &s = schools[which];
    if (!s) {
        SampleOptions options;
        options.preset = which == 0 ? SamplePreset::Medium : SamplePreset::Large;
        options.tight = which == 2;
        s = std::make_unique<School>(options);
    }
    return *s;
}

void BM_Completion(benchmark::State &state)
{
    School &s = school(static_cast<int>(state.range(0)));
    CompletionResult last;
    for (auto _ : state) {
        state.PauseTiming();
        s.restore();
        ScriptedAnswers answers;
        Maker maker(s.ctx, answers);
        state.ResumeTiming();
        maker.run(Maker::kCompletionStep);
        last = maker.lastCompletion();
    }
    state.counters["complete"] = last.complete() ? 1 : 0;
    state.counters["lessons"] = last.lessons;
    state.counters["kept"] = last.kept;
    state.counters["relaxed"] = last.relaxed ? 1 : 0;
    state.counters["spacing_broken"] = last.spacingBroken;
}
// 0: medium, 1: large, 2: tight large
BENCHMARK(BM_Completion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
