// special: dispatches to the sub-commands registered by the special files.

#include "cli/SpecialCommand.h"

#include "data/TextUtil.h"
#include "special/OpenSpecialTimetable.h"
#include "special/SpecialTimetableStore.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

namespace {

// A function-local static, so SpecialRegistrar objects in other files find the set already built,
// whatever order static initialisation runs them in.
SubcommandSet &specialSubcommands()
{
    static SubcommandSet subs(u"soranowa-cli special ACTION [NAME] [options]"_s,
                              u"unknown action"_s, 8);
    return subs;
}

} // namespace

// Runs during static initialisation of each action file, adding its sub-command before main starts
// dispatching.
SpecialRegistrar::SpecialRegistrar(SpecialSubcommand sub)
{
    specialSubcommands().add(std::move(sub));
}

bool intListOption(const Invocation &inv, const QString &name, int low, int high,
                   QList<int> *values)
{
    // The list is cleared first, so an absent option leaves the caller with an empty list and
    // true.
    values->clear();
    const QString text = inv.option(name);
    if (text.isEmpty())
        return true;
    // Each comma-separated entry is narrowed and trimmed before parsing. For example, "--days 1,
    // 3" gives [1, 3], while "1,,3" fails on the empty entry. Parsing stops at the first bad
    // entry, leaving the entries read so far in values.
    for (const QString &part : text.split(u',')) {
        bool ok = false;
        const int v = Narrow(part).trimmed().toInt(&ok);
        if (!ok || v < low || v > high) {
            inv.err << u"--%1 の「%2」は %3～%4 の数ではありません。\n"_s.arg(name, part)
                           .arg(low)
                           .arg(high);
            return false;
        }
        *values << v;
    }
    return true;
}

QString specialName(const Invocation &inv)
{
    // The name must be a positional first argument. "special view --id 3" gives no name, because
    // "--id" starts with "--".
    if (inv.args.isEmpty() || inv.args[0].startsWith(u"--"_s)) {
        inv.err << u"特編名を指定して下さい。\n"_s;
        return {};
    }
    return inv.args[0];
}

bool SpecialTimetableAccess::openData(const Invocation &inv, Store::Access access)
{
    return openContext(m_ctx, inv, access);
}

bool SpecialTimetableAccess::open(const Invocation &inv, Store::Access access)
{
    // The name is checked before the data folder is opened, so a missing name costs no folder
    // access.
    const QString wanted = specialName(inv);
    if (wanted.isEmpty())
        return false;
    if (!openData(inv, access))
        return false;
    const SpecialTimetableStore s = store();
    // existingName maps the requested name to the name under which the special timetable is
    // stored. That stored name, not the typed one, is opened.
    const QString name = s.existingName(wanted);
    if (name.isEmpty()) {
        inv.err << u"特編 [%1] はありません。\n"_s.arg(wanted);
        return false;
    }
    QString error;
    if (!opened().open(s.folderOf(name), name, &error)) {
        inv.err << error << u'\n';
        return false;
    }
    // Corrections reported while opening are printed to standard error, but the open still counts
    // as a success.
    for (const QString &corrected : opened().corrections())
        inv.err << corrected << u'\n';
    return true;
}

SpecialTimetableStore SpecialTimetableAccess::store() const
{
    // A fresh store over the data folder is made on each call, so it reflects m_ctx as it is at
    // that moment.
    return SpecialTimetableStore(m_ctx.dataDir());
}

OpenSpecialTimetable &SpecialTimetableAccess::opened()
{
    // The open special timetable belongs to m_ctx, so every call through one access object works
    // on the same instance.
    return OpenSpecialTimetable::of(m_ctx);
}

namespace {

int runSpecial(const Invocation &inv)
{
    return specialSubcommands().run(inv);
}

const Registrar registrar(
    {u"special"_s, u"special timetables: list, create, import, event, view, delete"_s,
     u"soranowa-cli [--prog-dir DIR] special ACTION [NAME] [options]\n\n"
     u"Works on the special timetables (特別編成時間割) of the data folder, each a folder "
     u"under 特編 with 特別編成時間割.ini and Table2.Dat. The regular timetable is only read. "
     u"Run \"soranowa-cli special\" without ACTION to list the actions and their options."_s,
     runSpecial});

} // namespace
} // namespace soranowa::cli
