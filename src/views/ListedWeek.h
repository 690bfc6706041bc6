#pragma once

#include "board/SheetCell.h"

#include <QString>
#include <QStringList>

namespace soranowa {

// The week of one entry chosen from a list (a class, a special room): a column per day, a row
// per period. The class and room week windows are one window over this.
class ListedWeek
{
public:
    virtual ~ListedWeek() = default;

    // The list the user chooses from, in list order.
    virtual QStringList entryNames() const = 0;
    // Shows the entry at a list index (0-based). False, showing nothing, when there is none.
    virtual bool show(int index) = 0;
    virtual int shownIndex() const = 0;

    virtual int dayCount() const = 0;
    // The grid's rows: the largest period count of the days.
    virtual int rowCount() const = 0;
    virtual QString dayHeading(int day) const = 0;
    // Width in widths of "w": column 0 the periods, then each day, 0 for a day without periods.
    virtual int columnWidth(int column) const = 0;
    // The cell of a period 1..rowCount() and a day 1..dayCount().
    virtual const SheetCell &cell(int period, int day) const = 0;
    // The heading above the grid; empty while nothing is shown.
    virtual QString title() const = 0;
};

} // namespace soranowa
