#pragma once

#include "board/TimetableSource.h"

#include <QStringList>

#include <array>

namespace soranowa {
class SchoolRecords;
}

namespace soranowa::test {

// The weeks of staff numbers 1..100 at one moment.
struct WeekSnapshot
{
    std::array<Week, 101> weeks;
};
WeekSnapshot takeSnapshot(const TimetableSource &timetable);

// What a timetable the maker wrote must never break, one line per breach (empty when sound):
// no class, room or group teacher twice in a period (a group takes all its classes and
// rooms); every lesson belongs to its teacher's assignments and is placed at most its weekly
// count; two-lesson consecutive assignments and groups sit in adjacent periods of one day; no
// lesson beyond a day's periods except a group's fixed one; and the closed periods, meetings
// and homerooms of `before` are all still there.
QStringList timetableProblems(const SchoolRecords &school, const TimetableSource &timetable,
                              const WeekSnapshot &before);

// Every lesson of a group with a fixed day and period is at that period, for all its teachers.
QStringList fixedGroupProblems(const SchoolRecords &school, const TimetableSource &timetable);

} // namespace soranowa::test
