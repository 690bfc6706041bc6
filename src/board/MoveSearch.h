#pragma once

#include "board/PersonalTimetable.h"
#include "board/TimetableSource.h"

namespace soranowa {

// The move search KomaSerch: for the lesson in the current cell of a personal timetable,
// every target period to which it could move by changing places with another teacher's
// lesson of the same class, under the rules of the search level. Reads the timetable and
// the personal timetable's display (its empty cells, DayPattern and DayCount); changes
// nothing.
class MoveSearch
{
public:
    explicit MoveSearch(const PersonalTimetable &model);
    MoveSearchResult run() const;

private:
    struct Source;
    bool partnerFits(const Source &src, int partnerId, int day, int period) const;

    const PersonalTimetable &m_model;
    const SchoolRecords &m_school;
    const TimetableSource &m_timetable;
    SlotRules m_rules;
};

} // namespace soranowa
