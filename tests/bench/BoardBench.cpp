// Speed of the slot rules, the move search, the personal timetable's display and the views on
// a medium-size school (24 classes, 65 staff, a mostly full week).

#include "board/PersonalTimetable.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "board/TantouList.h"
#include "support/MediumSchool.h"
#include "support/TestSchool.h"
#include "views/ClassOverview.h"
#include "views/RoomOverview.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// Built once per process through get and shared by every benchmark, so the medium school is
// generated only once. The timetable and records are made after buildMediumSchool because they
// read the filled context.
struct Fixture
{
    TestSchool school;
    test::MediumSchoolStats stats;
    std::unique_ptr<RegularTimetable> timetable;
    std::unique_ptr<SchoolRecords> records;

    Fixture()
    {
        stats = test::buildMediumSchool(school);
        timetable = std::make_unique<RegularTimetable>(school.ctx());
        records = std::make_unique<SchoolRecords>(school.ctx());
    }
    // A function-local static, built on the first call. main calls it before the benchmarks run,
    // so the build is not timed.
    static Fixture &get()
    {
        static Fixture f;
        return f;
    }
};

// Every (teacher, free slot, lesson) the maker could try: single-class lessons only.
std::vector<CheckQuery> singleQueries(Fixture &f)
{
    std::vector<CheckQuery> queries;
    for (int id = 1; id <= f.stats.staff; ++id) {
        const int record = f.records->IdIndex(id);
        const MasterRec &rec = f.records->master(record);
        // Thirty slots map to day (s-1)/6+1 and period (s-1)%6+1; for example s = 8 gives day 2,
        // period 2.
        for (int s = 1; s <= 30; ++s) {
            const int slot = slotIndex((s - 1) / 6 + 1, (s - 1) % 6 + 1);
            for (const TantouEntry &e : rec.assign) {
                // Only class codes ending in a digit count as single-class lessons, and empty
                // codes are skipped. Each such lesson adds one query per slot.
                if (!e.classCode.isEmpty() && e.classCode.back().isDigit())
                    queries.push_back({e.classCode, record, slot, e.room});
            }
        }
    }
    return queries;
}

void BM_KomaCheck(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const std::vector<CheckQuery> queries = singleQueries(f);
    const SlotRules rules(*f.records, *f.timetable);
    std::size_t i = 0;
    int conflicts = 0;
    for (auto _ : state) {
        // Cycles through the queries and sums their results so the work cannot be optimised away.
        conflicts += rules.KomaCheck(queries[i]).CheckResult;
        i = (i + 1) % queries.size();
    }
    benchmark::DoNotOptimize(conflicts);
    state.counters["queries"] = static_cast<double>(queries.size());
}
BENCHMARK(BM_KomaCheck);

void BM_KomaCheckGroup(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const SlotRules rules(*f.records, *f.timetable);
    // The last staff id; the 2-B query below is a group lesson.
    const int record = f.records->IdIndex(f.stats.staff); // an art teacher
    int s = 0;
    for (auto _ : state) {
        // s % 48 + 1 cycles the slot argument through 1 to 48, passed directly without slotIndex.
        const CheckAnswer a = rules.KomaCheck({u"2-B"_s, record, s % 48 + 1, 0});
        benchmark::DoNotOptimize(a);
        ++s;
    }
}
BENCHMARK(BM_KomaCheckGroup);

// After a write that did not go through the timetable object, every week is decoded again.
void BM_KomaCheckAfterOutsideWrite(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const std::vector<CheckQuery> queries = singleQueries(f);
    const SlotRules rules(*f.records, *f.timetable);
    // Copied once; writing it back unchanged still counts as a write from outside the timetable.
    const TableRec week = f.school.store().table(100);
    std::size_t i = 0;
    for (auto _ : state) {
        f.school.store().writeTable(100, week);
        benchmark::DoNotOptimize(rules.KomaCheck(queries[i]));
        i = (i + 1) % queries.size();
    }
}
BENCHMARK(BM_KomaCheckAfterOutsideWrite);

// A full move search from every lesson cell of a teacher, at the strictest and the loosest
// level.
void BM_KomaSerch(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    PersonalTimetable model(*f.records, *f.timetable);
    model.listTeachers();
    // Registered with arguments 0 and 4.
    model.setSearchLevel(static_cast<int>(state.range(0)));
    std::vector<std::pair<int, std::pair<int, int>>> sources;
    for (int id = 1; id <= f.stats.staff; ++id) {
        for (int d = 1; d <= 5; ++d) {
            for (int p = 1; p <= 6; ++p) {
                const TableSlot s = f.timetable->slot(id, slotIndex(d, p));
                // Homeroom cells labelled LHR are not used as sources.
                if (!s.code.isEmpty() && s.code.back().isDigit() && s.label != u"LHR"_s)
                    sources.push_back({id, {d, p}});
            }
        }
    }
    std::size_t i = 0;
    std::size_t rows = 0;
    int shown = 0;
    for (auto _ : state) {
        const auto &[id, cell] = sources[i];
        // Sources are grouped by teacher, so the model switches only at teacher boundaries. The
        // switch is paused so that only the search is timed.
        if (id != shown) {
            state.PauseTiming();
            model.showTeacher(id);
            shown = id;
            state.ResumeTiming();
        }
        model.setCurrentCell(cell.first, cell.second);
        rows += model.KomaSerch().rows.size();
        i = (i + 1) % sources.size();
    }
    state.counters["sources"] = static_cast<double>(sources.size());
    // kAvgIterations divides the total rows by the iteration count, giving the average rows per
    // search.
    state.counters["rows/search"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KomaSerch)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_KojinDisp(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    PersonalTimetable model(*f.records, *f.timetable);
    model.listTeachers();
    int id = 0;
    for (auto _ : state) {
        // Cycles through staff ids 1 to staff.
        model.showTeacher(id % f.stats.staff + 1);
        ++id;
    }
}
BENCHMARK(BM_KojinDisp)->Unit(benchmark::kMicrosecond);

// The board of all teachers and the class overview built from it: what the maker's
// adjustment pass and the checker rebuild before they read the overview.
void BM_ClassOverview(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    for (auto _ : state) {
        const ClassOverview v = ClassOverview::build(*f.records, *f.timetable);
        benchmark::DoNotOptimize(v.rowCount());
    }
}
BENCHMARK(BM_ClassOverview)->Unit(benchmark::kMicrosecond);

void BM_RoomOverview(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    for (auto _ : state) {
        const RoomOverview v = RoomOverview::build(*f.records, *f.timetable);
        benchmark::DoNotOptimize(v.doubleBookings().size());
    }
}
BENCHMARK(BM_RoomOverview)->Unit(benchmark::kMicrosecond);

void BM_TantouList(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    TantouList list(*f.records);
    for (auto _ : state) {
        // Rebuilt each iteration, then one total is read so the build is used.
        list.build(1);
        benchmark::DoNotOptimize(list.classTotal(1));
    }
}
BENCHMARK(BM_TantouList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Stops with exit code 1 on arguments the benchmark library does not recognise.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the school before any timing starts and prints its size.
    const Fixture &f = Fixture::get();
    std::printf("school: %d staff, %d lessons a week, %d placed\n", f.stats.staff, f.stats.lessons,
                f.stats.placed);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
