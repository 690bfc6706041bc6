/*
 * Gives each move candidate a text key from the teacher's day count and day pattern, and returns
 * the candidates stably sorted by it.
 */
#include "board/MoveOrder.h"

#include "board/PersonalTimetable.h"

#include <algorithm>

namespace soranowa {

QList<OrderedMove> orderMoves(const PersonalTimetable &personal, const MoveSearchResult &search)
{
    QList<OrderedMove> items;
    for (const MoveCandidate &row : search.rows) {
        QString pattern = personal.DayPattern(row.day);
        pattern[row.period - 1] = u'1';
        const QString partner = QString::number(row.partnerId).right(3);
        // Count 4, day 2, period 3, partner 7 give "52", the pattern, "3" and "  7"; a day of 9
        // lessons wraps to "0" and sorts first.
        const QString key = QString::number((personal.DayCount(row.day) + 1) % 10) +
                            QString::number(row.day) + pattern + QString::number(row.period) +
                            partner.rightJustified(3, u' ');
        items.append({row.day, row.period, row.partnerId, key});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const OrderedMove &a, const OrderedMove &b) { return a.key < b.key; });
    return items;
}

} // namespace soranowa
