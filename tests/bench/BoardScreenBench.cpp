// What a person waits for on the timetable screens of the large demo school (36 classes,
// about 90 teachers, the planted full week): the whole board shown again, and a move search
// on the personal timetable with its yellow cells painted.

#include "board/screens/frmKohyou.h"
#include "board/screens/frmTable.h"
#include "core/AppContext.h"
#include "sample/SampleSchool.h"
#include "sample/SampleWriter.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace soranowa;

namespace {

struct LargeSchool
{
    QTemporaryDir dir;
    AppContext ctx;
    int teachers = 0;

    LargeSchool()
    {
        SampleSchool school;
        QString error;
        if (!generateSampleSchool({SamplePreset::Large, 1}, &school, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::abort();
        }
        ctx.ProgDir = dir.path() + QLatin1Char('/');
        if (!writeSampleSchool(ctx, school, true, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::abort();
        }
        for (std::size_t i = 0; i < school.solution.size(); ++i)
            ctx.store.writeTable(static_cast<int>(i) + 1, school.solution[i]);
        teachers = static_cast<int>(school.staff.size());
        ctx.setEditEnabled(true);
    }
    static LargeSchool &get()
    {
        static LargeSchool s;
        return s;
    }
};

void BM_BoardRedisplay(benchmark::State &state)
{
    LargeSchool &school = LargeSchool::get();
    frmTable board(school.ctx);
    board.resize(1200, 800);
    board.show();
    for (auto _ : state) {
        board.display();
        // Painted as the person sees it.
        board.sheet()->viewport()->repaint();
    }
    state.counters["rows"] = board.sheet()->rows();
}
BENCHMARK(BM_BoardRedisplay)->Unit(benchmark::kMillisecond);

// The same after another screen wrote the timetable: every week is read from the file again.
void BM_BoardRedisplayAfterAChange(benchmark::State &state)
{
    LargeSchool &school = LargeSchool::get();
    frmTable board(school.ctx);
    board.resize(1200, 800);
    board.show();
    const TableRec first = school.ctx.store.table(1);
    for (auto _ : state) {
        state.PauseTiming();
        school.ctx.store.writeTable(1, first);
        state.ResumeTiming();
        board.display();
        board.sheet()->viewport()->repaint();
    }
}
BENCHMARK(BM_BoardRedisplayAfterAChange)->Unit(benchmark::kMillisecond);

// The search of one lesson cell with its yellow cells painted, over the lessons of the first
// teachers, one after another.
void BM_KomaSerchWithYellowCells(benchmark::State &state)
{
    LargeSchool &school = LargeSchool::get();
    frmKohyou personal(school.ctx);
    personal.resize(940, 560);
    personal.show();
    struct Cell
    {
        int staffId, day, period;
    };
    std::vector<Cell> cells;
    PersonalTimetable &model = personal.model();
    for (int id = 1; id <= 20; ++id) {
        if (!personal.selectTeacher(id))
            continue;
        for (int d = 1; d <= model.dayCount(); ++d) {
            for (int p = 1; p <= model.periodCount(d); ++p) {
                const QString code = model.cell(d, p).firstLine();
                if (!code.isEmpty() && code.back().isDigit())
                    cells.push_back({id, d, p});
            }
        }
    }
    std::size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Cell c = cells[i];
        i = (i + 1) % cells.size();
        if (model.staffId() != c.staffId)
            personal.selectTeacher(c.staffId);
        state.ResumeTiming();
        found += personal.KomaSerch(c.day, c.period) ? 1 : 0;
        personal.sheet()->viewport()->repaint();
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["withCandidates"] = found;
}
BENCHMARK(BM_KomaSerchWithYellowCells)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
