// special view: the views of a special timetable as tab-separated text.

#include "board/SchoolRecords.h"
#include "cli/SpecialCommand.h"
#include "cli/TimetableViews.h"
#include "special/OpenSpecialTimetable.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// One class's or one room's week where the option names one, else the overview.
int viewClassOrWeek(const Invocation &inv, SchoolRecords &records, TimetableSource &special)
{
    // Without --code this prints the class overview; with it, that one class's days.
    return inv.option(u"code"_s).isEmpty() ? viewClass(inv, records, special)
                                           : viewClassWeek(inv, records, special);
}

int viewRoomOrWeek(const Invocation &inv, SchoolRecords &records, TimetableSource &special)
{
    // Without --room this prints the special rooms; with it, that one room's days.
    return inv.option(u"room"_s).isEmpty() ? viewRoom(inv, records, special)
                                           : viewRoomWeek(inv, records, special);
}

int runView(const Invocation &inv)
{
    // The view's kind is the second argument, because the first is the special timetable's name.
    const QString what = inv.args.value(1);
    using View = int (*)(const Invocation &, SchoolRecords &, TimetableSource &);
    const std::map<QString, View> views = {
        {u"teacher"_s, viewTeacher},
        {u"board"_s, viewBoard},
        {u"class"_s, viewClassOrWeek},
        {u"room"_s, viewRoomOrWeek},
    };
    const auto it = views.find(what);
    // The missing-name check comes before the unknown-view check, so a missing name is reported
    // first even when the view is also wrong.
    if (specialName(inv).isEmpty())
        return 2;
    if (it == views.end()) {
        inv.err << u"teacher, board, class, room のどれかを指定して下さい。\n"_s;
        return 2;
    }
    SpecialTimetableAccess access;
    // Viewing only reads, so the data folder and the special timetable are opened read-only.
    if (!access.open(inv, Store::Access::Read))
        return 1;
    // ClassCodeSet is called with the settings before SchoolRecords is built from the same
    // context.
    ClassCodeSet(access.ctx().settings);
    SchoolRecords records(access.ctx());
    // The special timetable is handed over as a TimetableSource, so the same view functions print
    // both it and the regular week.
    return it->second(inv, records, access.opened().timetable());
}

const SpecialRegistrar registrar(
    {u"view"_s, u"the board, a teacher, the classes or the rooms of a special timetable"_s,
     u"soranowa-cli special view NAME teacher --id N\n"
     u"soranowa-cli special view NAME board [--mode area|duty] [--filter K]\n"
     u"soranowa-cli special view NAME class [--layout weekday|class | --code G-N]\n"
     u"soranowa-cli special view NAME room [--room K]\n\n"
     u"What \"soranowa-cli view\" prints for the regular week, over the special timetable's "
     u"days (date and weekday) and the periods of each day: teacher, the personal special "
     u"timetable of staff number N with the busy pattern of each day and the lesson list with "
     u"its placement check; board, every teacher's code and label rows and record number; "
     u"class, the class overview, or with --code one class's days; room, the special rooms, "
     u"or with --room one room's days."_s,
     runView});

} // namespace
} // namespace soranowa::cli
