// special list: the special timetables of the data folder.

#include "cli/SpecialCommand.h"
#include "cli/ViewCommand.h"
#include "special/SpecialTimetableSettings.h"
#include "special/SpecialTimetableStore.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runList(const Invocation &inv)
{
    SpecialTimetableAccess access;
    // Listing only reads, so the data folder is opened read-only.
    if (!access.openData(inv, Store::Access::Read))
        return 1;
    const SpecialTimetableStore store = access.store();
    // The order is that in which ListWaku returns the folders. Each settings file is read
    // separately, and no special timetable is opened.
    for (const QString &name : store.ListWaku()) {
        const SpecialTimetableSettings s = readSpecialSettings(store.folderOf(name));
        QStringList days;
        // Each day is printed as its heading, a colon, then its period count. Days run from 1 to
        // dayCount, so a timetable with no days gives an empty last field.
        for (int d = 1; d <= s.dayCount; ++d)
            days << s.dayHeading(d) + u':' + QString::number(s.periods[d]);
        writeRow(inv.out,
                 {name, QString::number(s.dayCount), QString::number(s.year), days.join(u' ')});
    }
    return 0;
}

const SpecialRegistrar registrar(
    {u"list"_s, u"the special timetables"_s,
     u"soranowa-cli special list\n\n"
     u"One line per special timetable, in the order the file system lists the folders: the "
     u"name, the number of days, the year, and each day as its date (weekday):periods."_s,
     runList});

} // namespace
} // namespace soranowa::cli
