// view classweek: one class's week.

#include "app/AppContext.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/ViewCommand.h"
#include "data/TextUtil.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"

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
    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    ClassCodeSet(ctx.settings);
    SchoolRecords records(ctx);
    RegularTimetable timetable(ctx);
    const ClassOverview v = ClassOverview::build(records, timetable);
    ClassWeek week(v);
    if (!week.showClass(code)) {
        inv.err << u"クラス %1 はありません。\n"_s.arg(code);
        return 1;
    }
    inv.out << week.title() << u"\n\n"_s;
    writeWeekGrid(inv.out, week);
    return 0;
}

const ViewRegistrar registrar(
    {u"classweek"_s, u"one class's timetable"_s,
     u"soranowa-cli view classweek --code G-N\n\n"
     u"The timetable of class G-N (クラスの時間割): the title, then a row per period and a column "
     u"per weekday with periods; each cell the subject (or group name) and the teacher (or "
     u"group code) on two lines, \"×\" beyond the day's periods."_s,
     runViewClassWeek});

} // namespace
} // namespace soranowa::cli
