#pragma once

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/Command.h"
#include "core/AppContext.h"

#include <QList>

#include <memory>

namespace soranowa::cli {

// "view" shows what a screen of the program shows, as tab-separated text. Each thing that
// can be viewed is a sub-command in its own file, registered with a ViewRegistrar.
using ViewSubcommand = Subcommand;

struct ViewRegistrar
{
    explicit ViewRegistrar(ViewSubcommand sub);
};

// The data folder opened for a view of the regular timetable: the context, the school's
// records and Table.Dat.
class ViewSchool
{
public:
    // False, with the reason written to the error stream, when the folder cannot be opened.
    bool open(const Invocation &inv);

    AppContext ctx;
    SchoolRecords &records() { return *m_records; }
    RegularTimetable &timetable() { return *m_timetable; }

private:
    std::unique_ptr<SchoolRecords> m_records;
    std::unique_ptr<RegularTimetable> m_timetable;
};

// A cell's text on one line: line feeds as \n, tabs as \t, backslashes doubled.
QString escapeCell(QString text);

// One row: the escaped cells joined by tabs, then a line feed.
void writeRow(QTextStream &out, const QStringList &cells);

// One week (a class's or a room's): its title, a blank line, then rows of periods and
// columns of the shown days.
template <typename Week> void writeWeekGrid(QTextStream &out, const Week &week)
{
    out << week.title() << "\n\n";
    QList<int> days;
    for (int d = 1; d <= week.dayCount(); ++d) {
        if (week.columnWidth(d) > 0)
            days << d;
    }
    QStringList head{QString()};
    for (const int d : days)
        head << week.dayHeading(d);
    writeRow(out, head);
    for (int p = 1; p <= week.rowCount(); ++p) {
        QStringList cells{QString::number(p)};
        for (const int d : days)
            cells << week.cell(p, d).text;
        writeRow(out, cells);
    }
}

} // namespace soranowa::cli
