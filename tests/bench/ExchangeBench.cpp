// Speed of the exchange formats on the large sample school (36 classes, up to 100 staff) with
// its planted, full timetable: the board as a spreadsheet, the whole web site, and a year's
// calendar of one teacher.

#include "exchange/CalendarFile.h"
#include "exchange/ExcelExport.h"
#include "exchange/WebSite.h"
#include "exchange/XlsxBook.h"
#include "support/SampleFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::SampleFixture;

namespace {

// Shared by the three benchmarks through get(); main calls get() before any benchmark runs, so
// generating the large school and planting its timetable is never timed.
struct Fixture
{
    SampleFixture sample{SamplePreset::Large, 1};
    QTemporaryDir out;

    Fixture()
    {
        // Fills Table.Dat with the sample's planted solution, so the board, the site and the
        // calendar are exported from full weeks.
        sample.plantSolution();
        ClassCodeSet(sample.ctx().settings);
    }
    static Fixture &get()
    {
        // A function-local static, built on the first call and kept to process exit; the temporary
        // folder out, and every file written into it, lasts as long.
        static Fixture f;
        return f;
    }
};

void BM_BoardSpreadsheet(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    // Every iteration writes the same file over again, so the bytes counter reports the size of
    // the last book saved.
    const QString path = f.out.filePath(u"board.xlsx"_s);
    for (auto _ : state) {
        XlsxBook book;
        QString error;
        // A failed sheet export or a failed save marks the run as errored with the message instead
        // of reporting timings.
        if (!addExportSheets(f.sample.ctx(), {ExportWhat::Board, {}}, book, &error) ||
            !book.save(path, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    // Read after the loop; a file that was never written gives size 0.
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_BoardSpreadsheet)->Unit(benchmark::kMillisecond);

void BM_PublishSite(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    // Each iteration publishes the whole site into the same folder again.
    const QString path = f.out.filePath(u"site"_s);
    int pages = 0;
    for (auto _ : state) {
        WebSite site(f.sample.ctx());
        WebSite::Result result;
        QString error;
        if (!site.publish(path, &result, &error))
            state.SkipWithError(error.toStdString().c_str());
        pages = result.pages;
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PublishSite)->Unit(benchmark::kMillisecond);

void BM_YearCalendar(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    qsizetype events = 0;
    for (auto _ : state) {
        TeacherCalendar calendar(f.sample.ctx());
        QList<DatedLesson> lessons;
        QString error;
        // Teacher 1 over one school year; building the .ics bytes sits inside the timed loop too,
        // so the time covers collecting the lessons and writing the calendar.
        if (!calendar.lessons(1, QDate(2027, 4, 1), QDate(2028, 3, 31), &lessons, &error))
            state.SkipWithError(error.toStdString().c_str());
        const QByteArray ics = Ics::calendar(lessons, PeriodTimes::defaults(), {});
        benchmark::DoNotOptimize(ics.size());
        events = lessons.size();
    }
    state.counters["events"] = double(events);
}
BENCHMARK(BM_YearCalendar)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Leftover arguments that the benchmark library does not know end the program with 1 before
    // anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Fixture::get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
