// init: what the login and the main menu do to the files of a program folder.

#include "cli/Command.h"
#include "core/AppContext.h"
#include "data/Settings.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runInit(const Invocation &inv)
{
    AppContext ctx;
    // Write access is needed because opening may create missing data files and migrate Master.Dat,
    // as the help text says.
    if (!openContext(ctx, inv, Store::Access::Write, false))
        return 1;
    // The settings file is written only when it is missing, so an existing one is never replaced
    // here. It receives the settings the context holds after opening.
    if (!FileExists(joinPath(inv.progDir, settingsFileName()))) {
        QString error;
        if (!IniWrite(ctx.settings, inv.progDir, &error)) {
            inv.err << error << Qt::endl;
            return 1;
        }
        inv.out << u"created "_s << joinPath(inv.progDir, settingsFileName()) << Qt::endl;
    }
    inv.out << u"data folder: "_s << ctx.dataDir() << Qt::endl;
    // StaffCount is read from the store's index after opening, so it reflects any migration just
    // done.
    inv.out << u"staff: "_s << ctx.store.index().StaffCount << Qt::endl;
    return 0;
}

const Registrar initCommand(
    {u"init"_s, u"create or open the data files of the program folder"_s,
     u"soranowa-cli [--prog-dir DIR] init\n\n"
     u"Reads the settings file (ケルノバ.ini) of the program folder, opens the data "
     u"folder named by its \"Drive\" key (the program folder when empty or unusable), "
     u"creates Master.Dat, Table.Dat, Kantoku.Dat and Tenkai.Dat where missing, "
     u"migrates an earlier Master.Dat, and writes the settings file when there is none."_s,
     runInit});

} // namespace
} // namespace soranowa::cli
