// view roomweek: one special room's week.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/CliArgs.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "views/RoomOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runViewRoomWeek(const Invocation &inv)
{
    const auto room = intOption(inv, u"room"_s, 1, RoomOverview::kRooms);
    if (!room)
        return 2;
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    RegularTimetable &timetable = school.timetable();
    const RoomOverview v = RoomOverview::build(records, timetable);
    RoomWeek week(v);
    week.show(*room - 1);
    writeWeekGrid(inv.out, week);
    return 0;
}

const ViewRegistrar viewRoomWeekCommand(
    {u"roomweek"_s, u"one special room's timetable"_s,
     u"soranowa-cli view roomweek --room K\n\n"
     u"The timetable of special room K (1..40, 特別教室の時間割): the title \"[ name ]\", then a "
     u"row per period and a column per weekday with periods; each cell the lesson as code, "
     u"subject and teacher on three lines."_s,
     runViewRoomWeek});

} // namespace
} // namespace soranowa::cli
