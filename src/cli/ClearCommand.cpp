// clear: the board's initialisation of the regular timetable.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/TableClear.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "core/AppContext.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runClear(const Invocation &inv)
{
    // --mode has no fallback, so leaving it out prints an error and gives status 2, as does a
    // value outside 0 to 3.
    const auto mode = intOption(inv, u"mode"_s, 0, 3);
    if (!mode)
        return 2;
    AppContext ctx;
    // Opened for writing with the staff check of openContext, so a missing or empty staff master
    // stops the command before anything is cleared.
    if (!openContext(ctx, inv))
        return 1;
    SchoolRecords records(ctx);
    RegularTimetable timetable(ctx);
    QString error;
    // TableClear reports failure through its return value and fills error with the message printed
    // here.
    if (!TableClear(records, timetable, *mode, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << tableClearCaption(*mode) << u"をしました\n"_s;
    return 0;
}

const Registrar clearCommand(
    {u"clear"_s, u"initialise the regular timetable (TableClear)"_s,
     u"soranowa-cli [--prog-dir DIR] clear --mode M\n\n"
     u"Empties slots of Table.Dat as the board's データの初期化 menu does, without asking:\n"
     u"  0 全データ初期化: every slot of weeks 1..100\n"
     u"  1 全授業の初期化: every lesson (code starting with a digit); LHR stays\n"
     u"  2 禁止時間の初期化: every closed period (×); LHR stays\n"
     u"  3 単独授業の初期化(時間講師を除く): single-class lessons of teaching staff; group "
     u"lessons, "
     u"LHR, closed periods and everything of part-time lecturers stay"_s,
     runClear});

} // namespace
} // namespace soranowa::cli
