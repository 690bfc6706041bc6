// view classweek: one class's week.

#include "cli/TimetableViews.h"
#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Returns 1 when the folder cannot be opened. The shared viewClassWeek gives 2 for a missing
// --code and 1 for an unknown class.
int runViewClassWeek(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    return viewClassWeek(inv, school.records(), school.timetable());
}

const ViewRegistrar viewClassWeekCommand(
    {u"classweek"_s, u"one class's timetable"_s,
     u"soranowa-cli view classweek --code G-N\n\n"
     u"The timetable of class G-N (クラスの時間割): the title, then a row per period and a column "
     u"per weekday with periods; each cell the subject (or group name) and the teacher (or "
     u"group code) on two lines, \"×\" beyond the day's periods."_s,
     runViewClassWeek});

} // namespace
} // namespace soranowa::cli
