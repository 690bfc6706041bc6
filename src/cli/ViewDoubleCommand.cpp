// view double: classes booked twice in one period.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "views/ClassOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Opens the data folder read-only and builds the class overview from the regular timetable. It
// prints a header, then one row per double booking.
int runViewDouble(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    RegularTimetable &timetable = school.timetable();
    const ClassOverview v = ClassOverview::build(records, timetable);
    // The first 担当 column holds what was already in the period (present), and the second what was
    // placed on it (placed).
    writeRow(inv.out, {u"NO"_s, u"曜日"_s, u"時間"_s, u"ｸﾗｽ"_s, u"担当"_s, u"担当"_s});
    for (const ClassDoubleBooking &d : v.doubleBookings())
        writeRow(inv.out,
                 {QString::number(d.number), d.day, d.period, d.code, d.present, d.placed});
    return 0;
}

const ViewRegistrar viewDoubleCommand(
    {u"double"_s, u"classes booked twice in one period"_s,
     u"soranowa-cli view double\n\n"
     u"The list 重複しているクラス of the class overview: one row per lesson that lands on a "
     u"class already taught in that period: number, weekday, period, the code placed, what "
     u"was there (subject/teacher or group name/code) and what is placed (teacher/subject, "
     u"or group code/name). The overview keeps the later lesson."_s,
     runViewDouble});

} // namespace
} // namespace soranowa::cli
