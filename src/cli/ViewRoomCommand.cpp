// view room: how the special rooms are used.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "views/RoomOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runViewRoom(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    RegularTimetable &timetable = school.timetable();
    const RoomOverview v = RoomOverview::build(records, timetable);
    QList<int> columns;
    for (int c = 0; c < v.columnCount(); ++c) {
        if (v.columnWidth(c) > 0)
            columns << c;
    }
    for (int r = 0; r < v.rowCount(); ++r) {
        QStringList cells;
        for (const int c : columns)
            cells << v.gridText(r, c);
        writeRow(inv.out, cells);
    }
    if (!v.doubleBookings().isEmpty()) {
        inv.out << u"\n教室が重複しているもの\n"_s;
        for (const QString &item : v.doubleBookings())
            writeRow(inv.out, {item});
    }
    return 0;
}

const ViewRegistrar viewRoomCommand(
    {u"room"_s, u"the special rooms by the periods of the week"_s,
     u"soranowa-cli view room\n\n"
     u"特別教室使用状況: two heading rows, then a row per special room 1..40 (its name, then "
     u"each period the week has): the lesson in the room as code, subject and teacher on "
     u"three lines, \"×\" where a second lesson was found. When a room is booked twice, a "
     u"blank line, 教室が重複しているもの and both lessons of each double booking follow."_s,
     runViewRoom});

} // namespace
} // namespace soranowa::cli
