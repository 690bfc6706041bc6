#pragma once

#include <QList>
#include <QString>

namespace soranowa {

class PersonalTimetable;
struct MoveSearchResult;

// One candidate of a move search, as the adjustment by exchanges takes them.
struct OrderedMove
{
    int day = 0;
    int period = 0;
    int partner = 0; // staff number of the teacher whose lesson changes places
    // What the order sorts by: the target day's lessons after the move (last digit), the day,
    // the day's pattern with the target period taken, the period and the partner (three
    // columns, right-aligned).
    QString key;
};

// The candidates of a search in the order the maker's adjustment and the checker's
// corrections try them: fewest lessons on the target day first, then the lowest day, then by
// pattern, period and partner. Equal keys keep the search's order.
QList<OrderedMove> orderMoves(const PersonalTimetable &personal, const MoveSearchResult &search);

} // namespace soranowa
