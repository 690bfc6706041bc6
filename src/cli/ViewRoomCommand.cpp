// view room: how the special rooms are used.

#include "cli/TimetableViews.h"
#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Opens the school data through ViewSchool and returns 1 when that fails; otherwise viewRoom gets
// the whole invocation with the records and timetable, and its status becomes the command's.
int runViewRoom(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    return viewRoom(inv, school.records(), school.timetable());
}

// Registers the command as "room" during static initialization, together with its synopsis, its
// help text and runViewRoom.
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
