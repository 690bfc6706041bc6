// special delete: removes one special timetable.

#include "cli/SpecialCommand.h"
#include "special/SpecialTimetableStore.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runDelete(const Invocation &inv)
{
    const QString name = specialName(inv);
    if (name.isEmpty())
        return 2;
    SpecialTimetableAccess access;
    if (!access.openData(inv))
        return 1;
    const SpecialTimetableStore store = access.store();
    // The name is resolved to the stored one, which is then used both in the prompt and for
    // removal.
    const QString listed = store.existingName(name);
    if (listed.isEmpty()) {
        inv.err << u"特編 [%1] はありません。\n"_s.arg(name);
        return 1;
    }
    // Without --yes the command only names the folder it would delete and exits 1; nothing is
    // removed.
    if (!inv.flag(u"yes"_s)) {
        inv.err << u"特編 [%1] のフォルダを削除します。よろしければ --yes を付けて下さい。\n"_s.arg(
            listed);
        return 1;
    }
    QString error;
    // Any failure message comes from the store, and the exit code is 1.
    if (!store.remove(listed, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    inv.out << u"特編 [%1] を削除しました。\n"_s.arg(listed);
    return 0;
}

const SpecialRegistrar registrar(
    {u"delete"_s, u"delete a special timetable"_s,
     u"soranowa-cli special delete NAME --yes\n\n"
     u"Removes the folder of special timetable NAME (its settings and Table2.Dat) and nothing "
     u"else. Without --yes it only says what it would delete."_s,
     runDelete});

} // namespace
} // namespace soranowa::cli
