// view: dispatches to the sub-commands registered by the view files.

#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

namespace {

// A function-local static lets ViewRegistrar objects in other files add to it during static
// initialisation, whatever order those files are initialised in.
SubcommandSet &viewSubcommands()
{
    static SubcommandSet subs(u"soranowa-cli view WHAT [options]"_s, u"unknown view"_s, 10);
    return subs;
}

} // namespace

ViewRegistrar::ViewRegistrar(ViewSubcommand sub)
{
    viewSubcommands().add(std::move(sub));
}

// records() and timetable() dereference the pointers set here, so they may be used only after open
// returned true.
bool ViewSchool::open(const Invocation &inv)
{
    // Views only read: nothing is created, migrated or locked.
    if (!openContext(ctx, inv, Store::Access::Read))
        return false;
    // Class codes are set from the settings before the records and the timetable are built.
    ClassCodeSet(ctx.settings);
    m_records = std::make_unique<SchoolRecords>(ctx);
    m_timetable = std::make_unique<RegularTimetable>(ctx);
    return true;
}

QString escapeCell(QString text)
{
    // Backslashes are doubled first, before the other replacements add their own. Otherwise those
    // added backslashes would be doubled too. A cell holding a backslash and then "n" becomes
    // "\\n", distinct from an escaped line feed "\n".
    text.replace(u'\\', u"\\\\"_s);
    text.replace(u'\t', u"\\t"_s);
    text.replace(u'\n', u"\\n"_s);
    text.replace(u'\r', u"\\r"_s);
    return text;
}

void writeRow(QTextStream &out, const QStringList &cells)
{
    // An empty list writes just a line feed. Each cell is escaped, so a tab or line feed inside a
    // cell cannot break the row.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out << u'\t';
        out << escapeCell(cells[i]);
    }
    out << u'\n';
}

namespace {

int runView(const Invocation &inv)
{
    return viewSubcommands().run(inv);
}

const Registrar viewCommand({u"view"_s, u"show a timetable view as TSV (view teacher, ...)"_s,
                             u"soranowa-cli [--prog-dir DIR] view WHAT [options]\n\n"
                             u"Prints what a screen shows as tab-separated UTF-8 text, one row per "
                             u"line; line feeds inside a cell are written as \\n. Run "
                             u"\"soranowa-cli view\" without WHAT to list what can be viewed and "
                             u"the options of each."_s,
                             runView});

} // namespace
} // namespace soranowa::cli
