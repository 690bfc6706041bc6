// Speed of the daily proposals on the large demo school, and a simulated term of daily changes
// that checks what the office relies on: nobody and no class is booked twice on any date, and
// the covers are spread fairly.

#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "core/SeededRandom.h"
#include "daily/DailyPlanner.h"
#include "daily/SpecialDays.h"
#include "support/SampleFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// The large demo school with its planted timetable in Table.Dat: every lesson in place.
struct LargeSchool
{
    test::SampleFixture fixture{SamplePreset::Large, 1};

    LargeSchool()
    {
        RegularTimetable table(fixture.ctx());
        const auto &solution = fixture.school().solution;
        for (int id = 1; id <= int(solution.size()); ++id)
            table.writeWeek(id, toWeek(solution[id - 1]));
        fixture.ctx().store.rebuildIndexes();
    }
    static LargeSchool &get()
    {
        static LargeSchool school;
        return school;
    }
    AppContext &ctx() { return fixture.ctx(); }
};

const QDate kMonday(2027, 1, 18);

// The five regular teachers with the most lessons on the day.
QList<int> busiestTeachers(AppContext &ctx, const QDate &date, int count)
{
    SchoolRecords school(ctx);
    RegularTimetable table(ctx);
    QList<std::pair<int, int>> load;
    for (int record = 1; record <= 100; ++record) {
        if (!takesCovers(school, record))
            continue;
        const int id = school.Id(record);
        int n = 0;
        for (int p = 1; p <= 8; ++p)
            n += isLessonCode(table.slot(id, slotIndex(date.dayOfWeek(), p)).code) ? 1 : 0;
        load << std::pair(-n, id);
    }
    std::sort(load.begin(), load.end());
    QList<int> ids;
    for (int i = 0; i < count && i < load.size(); ++i)
        ids << load[i].second;
    return ids;
}

// Proposals for every lesson of five teachers away all day.
void BM_ProposalsFiveAbsent(benchmark::State &state)
{
    AppContext &ctx = LargeSchool::get().ctx();
    const QList<int> away = busiestTeachers(ctx, kMonday, 5);
    int lessons = 0;
    int proposals = 0;
    for (auto _ : state) {
        DailyPlanner planner(ctx, kMonday);
        for (int id : away)
            planner.addAbsence(id, {}, u"出張"_s);
        lessons = 0;
        proposals = 0;
        for (const AffectedLesson &l : planner.affected()) {
            ++lessons;
            proposals += int(planner.proposals(l).size());
        }
        benchmark::DoNotOptimize(proposals);
    }
    state.counters["lessons"] = lessons;
    state.counters["proposals"] = proposals;
}
BENCHMARK(BM_ProposalsFiveAbsent)->Unit(benchmark::kMillisecond);

// Teachers and classes booked twice in a period of the date, as the day is taught with its
// changes.
int doubleBookings(const DatedWeek &week, const QDate &date)
{
    const int day = week.dayOf(date);
    int found = 0;
    for (int p = 1; p <= week.periodCount(day); ++p) {
        std::map<QString, int> classes;
        for (int t = 1; t <= 100; ++t) {
            const TableSlot &s = *week.heldSlot(t, slotIndex(day, p));
            if (codeKind(s.code) == CodeKind::SingleClass && !containsLhr(s.label))
                ++classes[s.code];
        }
        for (const auto &[code, n] : classes)
            found += n > 1 ? 1 : 0;
    }
    return found;
}

// A term of 60 school days with three random absences a day; the first proposal of every
// lesson is taken. A teacher given two lessons at once cannot be seen in the dated week (one
// slot holds one lesson), so each change's new holder is checked against the week as it was.
void BM_SimulatedTerm(benchmark::State &state)
{
    AppContext &ctx = LargeSchool::get().ctx();
    SchoolRecords school(ctx);
    QList<int> staff;
    for (int record = 1; record <= 100; ++record) {
        if (takesCovers(school, record))
            staff << school.Id(record);
    }
    int spread = 0, bookings = 0, open = 0, refused = 0, changes = 0, days = 0, swaps = 0;
    for (auto _ : state) {
        DailyBook book;
        SeededRandom random(2027);
        std::array<int, 101> absent{};
        bookings = open = refused = changes = days = swaps = 0;
        for (QDate date(2027, 4, 12); days < 60; date = date.addDays(1)) {
            DailyPlanner planner(ctx, date);
            if (!planner.dayProblem().isEmpty())
                continue;
            ++days;
            planner.book() = book;
            std::vector<int> pool(staff.begin(), staff.end());
            random.shuffle(pool);
            for (int i = 0; i < 3; ++i) {
                QList<int> periods;
                if (random.chance(0.5)) {
                    const int first = random.between(1, planner.day().periods);
                    const int last = random.between(first, planner.day().periods);
                    for (int p = first; p <= last; ++p)
                        periods << p;
                }
                planner.addAbsence(pool[i], periods, u"年休"_s);
                ++absent[pool[i]];
            }
            const DatedWeek before = planner.week();
            for (const AffectedLesson &listed : planner.affected()) {
                AffectedLesson lesson = listed;
                const QList<Proposal> proposals = planner.proposals(lesson);
                if (proposals.isEmpty()) {
                    ++open;
                    continue;
                }
                if (!planner.accept(lesson, proposals[0]).isEmpty()) {
                    ++refused;
                    continue;
                }
                ++changes;
                const Proposal &p = proposals[0];
                swaps += p.kind == ChangeKind::Swap ? 1 : 0;
                const int day = before.dayOf(date);
                const TableSlot &had = *before.heldSlot(p.teacherId, slotIndex(day, lesson.period));
                const bool closedForHomeroom = had.code.contains(u'×') && containsLhr(had.label);
                if (p.kind != ChangeKind::Swap && !had.isEmpty() && !closedForHomeroom)
                    ++bookings;
            }
            bookings += doubleBookings(planner.week(), date);
            book = planner.book();
        }
        const CoverCounts counts = coverCounts(school, book, 2027);
        int lo = INT_MAX, hi = 0;
        for (const CoverCountRow &row : counts.rows) {
            const MasterRec &rec = school.master(school.IdIndex(row.staffId));
            // Full-time: teachers (4) and temporary teachers (7) of the demo school.
            if (absent[row.staffId] > 0 || (rec.jobCode != 4 && rec.jobCode != 7))
                continue;
            lo = std::min(lo, row.covers);
            hi = std::max(hi, row.covers);
        }
        spread = hi - lo;
    }
    state.counters["days"] = days;
    state.counters["changes"] = changes;
    state.counters["swaps"] = swaps;
    state.counters["no_proposal"] = open;
    state.counters["refused"] = refused;
    state.counters["double_bookings"] = bookings;
    state.counters["cover_spread"] = spread;
}
BENCHMARK(BM_SimulatedTerm)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
