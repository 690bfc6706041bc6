// view free: the periods in which a class has no lesson.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "views/ClassOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Opens the data folder read-only, builds the class overview from the regular timetable, and
// prints a header and one row per free class period.
int runViewFree(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    RegularTimetable &timetable = school.timetable();
    const ClassOverview v = ClassOverview::build(records, timetable);
    writeRow(inv.out, {u"NO"_s, u"クラス"_s, u"曜日"_s, u"時間"_s});
    // The order and numbering are the overview's freePeriods list as it stands. The number field
    // is printed as given.
    for (const ClassFreePeriod &f : v.freePeriods())
        writeRow(inv.out, {QString::number(f.number), f.classCode, f.day, f.period});
    return 0;
}

const ViewRegistrar viewFreeCommand(
    {u"free"_s, u"the periods in which a class has no lesson"_s,
     u"soranowa-cli view free\n\n"
     u"The list 未登録のあるクラス of the class overview: one row per class and period (within "
     u"the periods each day has) without a lesson: number, class, weekday, period."_s,
     runViewFree});

} // namespace
} // namespace soranowa::cli
