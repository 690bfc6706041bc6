// special rename and copy: another name, or a copy under a new name.

#include "cli/SpecialCommand.h"
#include "special/SpecialTimetableStore.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runRenameOrCopy(const Invocation &inv, bool copy)
{
    const QString name = specialName(inv);
    if (name.isEmpty())
        return 2;
    // The new name is the second positional argument and, like the first, must not be an option.
    const QString newName = inv.args.value(1);
    if (newName.isEmpty() || newName.startsWith(u"--"_s)) {
        inv.err << u"新しい特編名を指定して下さい。\n"_s;
        return 2;
    }
    SpecialTimetableAccess access;
    // The data folder is opened with the default write access, since both actions change the
    // special folders.
    if (!access.openData(inv))
        return 1;
    const SpecialTimetableStore store = access.store();
    QString error;
    // The flag picks copy or rename. Name checks and their messages come from the store, and any
    // refusal exits 1.
    if (!(copy ? store.copy(name, newName, &error) : store.rename(name, newName, &error))) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << (copy ? u"[%1] を [%2] にコピーしました。\n"_s : u"[%1] を [%2] にしました。\n"_s)
                   .arg(name, newName);
    return 0;
}

// Each registrar binds the shared runner to its action through a lambda that fixes the copy flag.
const SpecialRegistrar
    renameRegistrar({u"rename"_s, u"rename a special timetable"_s,
                     u"soranowa-cli special rename NAME NEWNAME\n\n"
                     u"Renames the folder; NEWNAME follows the rules of create."_s,
                     [](const Invocation &inv) { return runRenameOrCopy(inv, false); }});

const SpecialRegistrar
    copyRegistrar({u"copy"_s, u"copy a special timetable"_s,
                   u"soranowa-cli special copy NAME NEWNAME\n\n"
                   u"Copies the settings and Table2.Dat into a new special timetable NEWNAME."_s,
                   [](const Invocation &inv) { return runRenameOrCopy(inv, true); }});

} // namespace
} // namespace soranowa::cli
