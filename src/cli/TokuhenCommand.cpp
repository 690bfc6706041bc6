// special: dispatches to the sub-commands registered by the special files.

#include "cli/TokuhenCommand.h"

#include "data/TextUtil.h"
#include "special/OpenTokuhen.h"
#include "special/TokuhenStore.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {

// The map is a function-local static, so it exists when a registrar in another file first calls
// this, whatever order those files are initialised in.
std::map<QString, TokuhenSubcommand> &specialRegistry()
{
    static std::map<QString, TokuhenSubcommand> subs;
    return subs;
}

TokuhenRegistrar::TokuhenRegistrar(TokuhenSubcommand sub)
{
    // The name is copied before sub is moved into the map. For a duplicate name, emplace keeps the
    // entry already there.
    const QString name = sub.name;
    specialRegistry().emplace(name, std::move(sub));
}

// An empty option gives an empty list and true. Each comma part is narrowed, trimmed and must be
// an integer in low..high. With "1, 3,x" and 1..5, values gets 1 and 3, then x is reported and
// false is returned.
bool intListOption(const Invocation &inv, const QString &name, int low, int high,
                   QList<int> *values)
{
    values->clear();
    const QString text = inv.option(name);
    if (text.isEmpty())
        return true;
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

// An empty return means failure, and the reason has already been written. A first argument that
// starts with "--" counts as no name.
QString specialName(const Invocation &inv)
{
    if (inv.args.isEmpty() || inv.args[0].startsWith(u"--"_s)) {
        inv.err << u"特編名を指定して下さい。\n"_s;
        return {};
    }
    return inv.args[0];
}

bool SpecialTimetableAccess::openData(const Invocation &inv)
{
    return openContext(m_ctx, inv);
}

// The name is checked before the data folder is opened, so a missing name touches no data. The
// folder and the open both use the name existingName returns, not the typed one.
bool SpecialTimetableAccess::open(const Invocation &inv)
{
    const QString wanted = specialName(inv);
    if (wanted.isEmpty())
        return false;
    if (!openData(inv))
        return false;
    const TokuhenStore s = store();
    const QString name = s.existingName(wanted);
    if (name.isEmpty()) {
        inv.err << u"特編 [%1] はありません。\n"_s.arg(wanted);
        return false;
    }
    QString error;
    if (!tokuhen().open(s.folderOf(name), name, &error)) {
        inv.err << error << u'\n';
        return false;
    }
    // Corrections are reported on standard error, but the open still counts as success.
    for (const QString &corrected : tokuhen().corrections())
        inv.err << corrected << u'\n';
    return true;
}

TokuhenStore SpecialTimetableAccess::store() const
{
    return TokuhenStore(m_ctx.dataDir());
}

OpenTokuhen &SpecialTimetableAccess::tokuhen()
{
    return OpenTokuhen::of(m_ctx);
}

namespace {

void listSubcommands(QTextStream &s)
{
    s << u"soranowa-cli special ACTION [NAME] [options]\n\n"_s;
    // There are two passes over the name-ordered map: one synopsis line per action with its name
    // padded to 8 columns, then every action's help text.
    for (const auto &[name, sub] : specialRegistry())
        s << u"  "_s << name.leftJustified(8) << u" "_s << sub.synopsis << u'\n';
    for (const auto &[name, sub] : specialRegistry())
        s << u"\n"_s << sub.help << u'\n';
}

int runSpecial(const Invocation &inv)
{
    if (inv.args.isEmpty()) {
        listSubcommands(inv.err);
        return 2;
    }
    const auto it = specialRegistry().find(inv.args[0]);
    if (it == specialRegistry().end()) {
        inv.err << u"unknown action: "_s << inv.args[0] << u"\n\n"_s;
        listSubcommands(inv.err);
        return 2;
    }
    // The action word is dropped, so the action sees the special timetable's name as args[0]. The
    // streams, folders and useProgDir are passed on unchanged.
    const Invocation sub{inv.args.mid(1), inv.progDir, inv.out,
                         inv.err,         inv.dataDir, inv.useProgDir};
    return it->second.run(sub);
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
