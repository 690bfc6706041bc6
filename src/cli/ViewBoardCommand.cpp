// view board: the timetable board, every teacher's code and label rows.

#include "board/BoardModel.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/CliArgs.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runViewBoard(const Invocation &inv)
{
    const QString modeText = inv.option(u"mode"_s, u"area"_s);
    if (modeText != u"area"_s && modeText != u"duty"_s) {
        inv.err << u"--mode は area (教科別) か duty (分掌別) です。\n"_s;
        return 2;
    }
    const auto filter = intOption(inv, u"filter"_s, 0, 20, 0);
    if (!filter)
        return 2;
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    RegularTimetable &timetable = school.timetable();
    BoardModel board(records, timetable);
    QString error;
    if (!board.setMode(modeText == u"duty"_s ? BoardModel::ByDuty : BoardModel::ByArea, &error) ||
        !board.setFilter(*filter, &error)) {
        inv.err << error << u'\n';
        return 1;
    }

    // The columns the screen shows, then the hidden record number.
    QList<int> columns;
    for (int c = 0; c < board.columnCount(); ++c) {
        if (board.columnWidth(c) > 0)
            columns << c;
    }
    columns << board.recordColumn();
    for (int r = 0; r < board.rowCount(); ++r) {
        QStringList cells;
        for (const int c : columns)
            cells << board.text(r, c);
        writeRow(inv.out, cells);
    }
    return 0;
}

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
