// Speed of the timetable checker on the large demo school with its planted timetable: each
// of the five checks as the screen runs it (the list built from the files).

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "data/Settings.h"
#include "support/SampleFixture.h"
#include "views/TimetableChecker.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace soranowa;
using soranowa::test::SampleFixture;

namespace {

struct Fixture
{
    SampleFixture sample{SamplePreset::Large, 1};

    Fixture()
    {
        sample.plantSolution();
        ClassCodeSet(sample.ctx().settings);
    }
    static Fixture &get()
    {
        static Fixture f;
        return f;
    }
};

void BM_Check(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const int rule = static_cast<int>(state.range(0));
    qsizetype rows = 0;
    for (auto _ : state) {
        // Fresh records each time, as the screen's list starts from the files.
        SchoolRecords records(f.sample.ctx());
        RegularTimetable timetable(f.sample.ctx());
        TimetableChecker checker(records, timetable);
        rows = checker.run(rule).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Check)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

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
