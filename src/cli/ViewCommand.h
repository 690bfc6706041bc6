#pragma once

#include "cli/Command.h"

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

} // namespace soranowa::cli
