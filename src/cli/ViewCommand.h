#pragma once

#include "cli/Command.h"

#include <QList>

#include <map>

namespace soranowa::cli {

// "view" shows what a screen of the program shows, as tab-separated text. Each thing that
// can be viewed is a sub-command in its own file, registered with a ViewRegistrar.
struct ViewSubcommand
{
    QString name;
    QString synopsis; // one line for the list of sub-commands
    QString help;     // shown by "soranowa-cli view NAME" with wrong or missing options
    CommandFn run;    // gets the arguments after the sub-command's name
};

std::map<QString, ViewSubcommand> &viewRegistry();

struct ViewRegistrar
{
    explicit ViewRegistrar(ViewSubcommand sub);
};

// A cell's text on one line: line feeds as \n, tabs as \t, backslashes doubled.
QString escapeCell(QString text);

// One row: the escaped cells joined by tabs, then a line feed.
void writeRow(QTextStream &out, const QStringList &cells);

// One week (a class's or a room's) as rows of periods and columns of the shown days.
template <typename Week>
void writeWeekGrid(QTextStream &out, const Week &week)
{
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
