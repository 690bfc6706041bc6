// view class: the class overview, by weekday or by class.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "views/ClassOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

void writeByWeekday(QTextStream &out, const ClassOverview &v)
{
    QList<int> columns;
    for (int c = 0; c < v.columnCount(); ++c) {
        if (v.columnWidth(c) > 0)
            columns << c;
    }
    for (int r = 0; r < v.rowCount(); ++r) {
        QStringList cells;
        for (const int c : columns)
            cells << v.gridCell(r, c).text;
        writeRow(out, cells);
    }
}

void writeByClass(QTextStream &out, const ClassOverview &v)
{
    const ClassByClassGrid g = v.byClass();
    writeRow(out, QStringList{QString(), QString()} + g.gradeHeadings);
    writeRow(out, QStringList{QString(), QString()} + g.classCodes);
    for (const ClassByClassGrid::Row &row : g.rows)
        writeRow(out, QStringList{row.day, row.period} + row.cells);
}

int runViewClass(const Invocation &inv)
{
    const QString layout = inv.option(u"layout"_s, u"weekday"_s);
    if (layout != u"weekday"_s && layout != u"class"_s) {
        inv.err << u"--layout は weekday (曜日別) か class (学級別) です。\n"_s;
        return 2;
    }
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    RegularTimetable &timetable = school.timetable();
    const ClassOverview v = ClassOverview::build(records, timetable);
    if (layout == u"class"_s)
        writeByClass(inv.out, v);
    else
        writeByWeekday(inv.out, v);
    return 0;
}

const ViewRegistrar viewClassCommand(
    {u"class"_s, u"the class overview: every class by the periods of the week"_s,
     u"soranowa-cli view class [--layout weekday|class]\n\n"
     u"The class overview (クラス別時間割一覧表). --layout weekday (the default): two heading "
     u"rows, then two rows per class (grade 1..3, class 1..): the class code, the homeroom "
     u"teacher, and in each period the subject (or group name) on the upper row and the "
     u"teacher (or group code) on the lower row; only the periods each day has. --layout "
     u"class: a column per class (grade, class code), a row per period of Monday..Friday "
     u"that has any lesson, each cell the subject and teacher on two lines."_s,
     runViewClass});

} // namespace
} // namespace soranowa::cli
