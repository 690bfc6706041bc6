// view teacher: the personal timetable of one teacher.

#include "cli/CliArgs.h"
#include "cli/TeacherWeek.h"
#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runViewTeacher(const Invocation &inv)
{
    const auto id = intOption(inv, u"id"_s, 1, 100);
    if (!id)
        return 2;
    TeacherWeek week;
    if (!week.open(inv, *id))
        return 1;
    PersonalTimetable &model = week.model();

    QTextStream &out = inv.out;
    out << model.Label1() << u'\t' << model.Label2() << u"\n\n"_s;

    QList<int> days;
    for (int d = 1; d <= model.dayCount(); ++d) {
        if (model.periodCount(d) > 0)
            days << d;
    }
    out << u"限"_s;
    for (const int d : days)
        out << u'\t' << model.dayHeading(d);
    out << u'\n';
    for (int p = 1; p <= model.rowCount(); ++p) {
        out << p;
        for (const int d : days)
            out << u'\t' << escapeCell(model.cell(d, p).text);
        out << u'\n';
    }

    out << u"\n曜日\tDayPattern\tDayCount\n"_s;
    for (const int d : days)
        out << model.dayHeading(d) << u'\t' << model.DayPattern(d) << u'\t' << model.DayCount(d)
            << u'\n';

    out << u"\nｸﾗｽ\t科目\t単位\t教室\tox\n"_s;
    for (const EntryRow &row : model.entries()) {
        if (row.classCode.isEmpty() && row.subject.isEmpty())
            continue;
        out << row.classCode << u'\t' << row.subject << u'\t' << row.periodsText << u'\t'
            << row.roomText << u'\t' << row.check << u'\n';
    }
    return 0;
}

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
