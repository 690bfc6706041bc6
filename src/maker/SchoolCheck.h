#pragma once

#include <QStringList>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// Records no timetable can be built from, checked before the maker empties anything: lessons
// a week outside 0..9 in an assignment, a teacher whose assignments exceed the periods of the
// week, staff numbers outside 1..100 or given twice, and groups with a field out of range.
// One line per finding, naming the staff member or group and the field; empty when sound.
QStringList schoolRecordProblems(const SchoolRecords &school, const TimetableSource &timetable);

} // namespace soranowa
