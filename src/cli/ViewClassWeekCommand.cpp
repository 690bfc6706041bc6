// view classweek: one class's week.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "views/ClassOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runViewClassWeek(const Invocation &inv)
{
    const QString code = CleanStr(Narrow(inv.option(u"code"_s)));
    if (code.isEmpty()) {
        inv.err << u"--code にクラスのコード (1-3 など) を指定してください。\n"_s;
        return 2;
    }
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    RegularTimetable &timetable = school.timetable();
    return writeClassWeek(inv, ClassOverview::build(records, timetable), code);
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
