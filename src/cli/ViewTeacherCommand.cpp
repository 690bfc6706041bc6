// view teacher: the personal timetable of one teacher.

#include "cli/TimetableViews.h"
#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Opens the data with ViewSchool and returns 1 when that fails. Otherwise the whole invocation,
// the records and the timetable go to viewTeacher, and its status is the command's.
int runViewTeacher(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    return viewTeacher(inv, school.records(), school.timetable());
}

// Registers "teacher" during static initialization, with its synopsis, its help and
// runViewTeacher.
const ViewRegistrar viewTeacherCommand(
    {u"teacher"_s, u"a teacher's personal timetable"_s,
     u"soranowa-cli view teacher --id N\n\n"
     u"The personal timetable of staff number N: the heading (name and placed lessons); the "
     u"grid of periods by weekdays that have periods, each cell as the screen shows it (code, "
     u"label, room, \"??\" for a lesson not among the assignments, \"★\" when fixed, \"※※\" "
     u"beyond the day's periods); the busy pattern and count of each day; and the assignments "
     u"with the placement check (○, or placed minus lessons per week)."_s,
     runViewTeacher});

} // namespace
} // namespace soranowa::cli
