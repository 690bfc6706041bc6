// view roomweek: one special room's week.

#include "cli/TimetableViews.h"
#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Reads no option itself: a failed ViewSchool open returns 1, and otherwise the whole invocation
// goes to viewRoomWeek, whose status is returned.
int runViewRoomWeek(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    return viewRoomWeek(inv, school.records(), school.timetable());
}

// Registers "roomweek" during static initialization, with its synopsis, its help and
// runViewRoomWeek.
const ViewRegistrar viewRoomWeekCommand(
    {u"roomweek"_s, u"one special room's timetable"_s,
     u"soranowa-cli view roomweek --room K\n\n"
     u"The timetable of special room K (1..40, 特別教室の時間割): the title \"[ name ]\", then a "
     u"row per period and a column per weekday with periods; each cell the lesson as code, "
     u"subject and teacher on three lines."_s,
     runViewRoomWeek});

} // namespace
} // namespace soranowa::cli
