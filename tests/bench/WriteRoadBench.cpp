// What the one write road costs: a board edit with and without the journal and history, an
// action that rewrites the whole timetable (as a maker run does), its undo, and the look for an
// unfinished journal when a folder is opened. The journal is flushed to the disk as in use.

#include "board/RegularTimetable.h"
#include "board/WeekTransaction.h"
#include "data/History.h"
#include "data/Store.h"
#include "data/Transaction.h"
#include "support/SampleFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

test::SampleFixture &school(SamplePreset preset)
{
    static test::SampleFixture medium(SamplePreset::Medium, 1);
    static test::SampleFixture large(SamplePreset::Large, 1);
    return preset == SamplePreset::Large ? large : medium;
}

// Two teachers' lessons of one class exchanged and back: the board's drag.
void swapBackAndForth(benchmark::State &state, bool journalled)
{
    test::SampleFixture &f = school(SamplePreset::Medium);
    const QString folder = f.ctx().store.dataDir();
    // One folder is the process's at a time: this school's.
    Transaction::attachFolder(folder, folder);
    if (!journalled)
        Transaction::detachFolder(folder);
    RegularTimetable timetable(f.ctx());
    // A teacher's lesson moved to a free period of the same week and back.
    int teacher = 0;
    int from = 0;
    int to = 0;
    for (int id = 1; id <= 100 && !to; ++id) {
        const Week w = timetable.week(id);
        from = to = 0;
        for (int s = 1; s < int(w.slot.size()); ++s) {
            if (!from && !w.slot[s].code.trimmed().isEmpty())
                from = s;
            if (!to && w.slot[s].code.trimmed().isEmpty() && timetable.validSlot(s))
                to = s;
        }
        teacher = from ? id : 0;
        if (!from)
            to = 0;
    }
    for (auto _ : state) {
        QString error;
        if (!MoveLesson(timetable, teacher, from, to, &error))
            state.SkipWithError(error.toUtf8().constData());
        std::swap(from, to);
    }
    if (!journalled)
        Transaction::attachFolder(folder, folder);
}

void BM_BoardEdit_Journalled(benchmark::State &state)
{
    swapBackAndForth(state, true);
}
BENCHMARK(BM_BoardEdit_Journalled)->Unit(benchmark::kMillisecond);

void BM_BoardEdit_WithoutJournal(benchmark::State &state)
{
    swapBackAndForth(state, false);
}
BENCHMARK(BM_BoardEdit_WithoutJournal)->Unit(benchmark::kMillisecond);

// Every teacher's week back to front: a change of the whole file, as a maker run makes.
std::map<int, Week> reversedWeeks(const RegularTimetable &timetable)
{
    std::map<int, Week> weeks;
    for (int id = 1; id <= 100; ++id) {
        Week w = timetable.week(id);
        std::reverse(w.slot.begin() + 1, w.slot.end());
        weeks[id] = w;
    }
    return weeks;
}

// Every teacher's week rewritten in one action, as a maker run leaves it, then undone and
// redone: the undo of a maker run.
void BM_WholeTimetableAction(benchmark::State &state)
{
    test::SampleFixture &f = school(SamplePreset::Large);
    Transaction::attachFolder(f.ctx().store.dataDir(), f.ctx().store.dataDir());
    RegularTimetable timetable(f.ctx());
    const std::map<int, Week> weeks = reversedWeeks(timetable);
    for (auto _ : state) {
        Transaction action(u"時間割の書き換え"_s);
        timetable.writeWeeks(weeks);
        action.commit();
        state.PauseTiming();
        History(f.ctx().dataDir()).undo(nullptr, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeTimetableAction)->Unit(benchmark::kMillisecond);

void BM_UndoWholeTimetable(benchmark::State &state)
{
    test::SampleFixture &f = school(SamplePreset::Large);
    Transaction::attachFolder(f.ctx().store.dataDir(), f.ctx().store.dataDir());
    RegularTimetable timetable(f.ctx());
    const std::map<int, Week> weeks = reversedWeeks(timetable);
    {
        Transaction action(u"時間割の書き換え"_s);
        timetable.writeWeeks(weeks);
        action.commit();
    }
    History history(f.ctx().dataDir());
    bool undone = false;
    for (auto _ : state) {
        QString error;
        const bool ok = undone ? history.redo(nullptr, &error) : history.undo(nullptr, &error);
        if (!ok)
            state.SkipWithError(error.toUtf8().constData());
        undone = !undone;
    }
}
BENCHMARK(BM_UndoWholeTimetable)->Unit(benchmark::kMillisecond);

// What opening a folder adds when there is nothing to recover.
void BM_LookForUnfinishedJournal(benchmark::State &state)
{
    test::SampleFixture &f = school(SamplePreset::Medium);
    const QString folder = f.ctx().store.dataDir();
    for (auto _ : state)
        benchmark::DoNotOptimize(Transaction::hasJournal(folder));
}
BENCHMARK(BM_LookForUnfinishedJournal)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
