// view board: the timetable board, every teacher's code and label rows.

#include "cli/TimetableViews.h"
#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Opens the data folder read-only through ViewSchool and returns 1 if that fails. Otherwise the
// shared viewBoard reads --mode and --filter and decides the status.
int runViewBoard(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    return viewBoard(inv, school.records(), school.timetable());
}

// Registered under "board" in the view set during static initialisation. The help text describes
// the output's rows and columns.
const ViewRegistrar viewBoardCommand(
    {u"board"_s, u"the timetable board: all teachers by the periods of the week"_s,
     u"soranowa-cli view board [--mode area|duty] [--filter K]\n\n"
     u"The timetable board as the screen shows it: two heading rows (weekday, period), then "
     u"for each teacher with a subject area, in staff-record order, a code row and a label row "
     u"(\"*\" before the label of a fixed slot). Columns: the subject area (--mode area, the "
     u"default) or the duty (--mode duty), the name, the periods each day has, 合計 on the "
     u"code row, and last the teacher's Master.Dat record number. --filter K (1..20) shows "
     u"only the teachers of subject area or duty K; 0, the default, shows all."_s,
     runViewBoard});

} // namespace
} // namespace soranowa::cli
