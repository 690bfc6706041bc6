/*
 * Presents one class's week taken from a ClassOverview, which holds each class as two rows, an
 * upper and a lower, across all slots. show() clears the grid and then copies the class's two rows
 * into a period-by-day grid of at most 8 periods and 10 days. showClass() first maps a class code
 * to its overview row. The grid, the title and the shown index stay as they are until the next
 * show().
 */
#include "views/ClassWeek.h"

#include "views/ClassOverview.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

ClassWeek::ClassWeek(const ClassOverview &overview) : m_overview(overview) {}

QString ClassWeek::caption(bool special)
{
    return special ? u"クラスの特別編成時間割"_s : u"クラスの時間割"_s;
}

QStringList ClassWeek::classCodes() const
{
    QStringList codes;
    for (int n = 1; n <= m_overview.classCount(); ++n)
        codes << m_overview.classCode(n);
    return codes;
}

int ClassWeek::dayCount() const
{
    // The grid holds at most 10 days (columns 1..10 of m_cells), so any further days of the
    // overview are never shown.
    return std::min(m_overview.dayCount(), 10);
}

int ClassWeek::rowCount() const
{
    int rows = 0;
    for (int d = 1; d <= dayCount(); ++d)
        rows = std::max(rows, m_overview.periodCount(d));
    return rows;
}

QString ClassWeek::dayHeading(int day) const
{
    return m_overview.dayHeading(day);
}

int ClassWeek::columnWidth(int column) const
{
    if (column == 0)
        return 3;
    if (column < 1 || column > dayCount())
        return 0;
    return m_overview.periodCount(column) > 0 ? 8 : 0;
}

bool ClassWeek::show(int index)
{
    for (auto &row : m_cells)
        row.fill(SheetCell{});
    m_title.clear();
    m_index = -1;
    if (index < 0 || index >= m_overview.classCount())
        return false;
    m_index = index;

    // List index i reads overview rows 2i+2 and 2i+3. For example, index 0 reads rows 2 and 3, and
    // index 4 reads rows 10 and 11.
    const int upper = 2 * index + 2;
    for (int slot = 1; slot <= m_overview.slotCount(); ++slot) {
        const int day = slotDay(slot);
        const int period = slotPeriod(slot);
        if (day > dayCount() || period > rowCount())
            continue;
        SheetCell &c = m_cells[period][day];
        if (period > m_overview.periodCount(day)) {
            c.text = u"×"_s;
            continue;
        }
        const SheetCell &u = m_overview.cell(upper, slot);
        const SheetCell &l = m_overview.cell(upper + 1, slot);
        if (u.isEmpty() && l.isEmpty())
            continue;
        // The overview coloured the upper cell from the lower one: the group or the teacher.
        c = u;
        // The cell keeps the upper cell's colouring, and its text becomes the two cells' texts on
        // two lines.
        c.text = u.text + u'\n' + l.text;
    }

    const QString code = m_overview.classCode(index + 1);
    // Uses the code's first character as the grade and the two characters from position 2 as the
    // class.
    m_title = code.left(1) + u"年 "_s + code.mid(2, 2) + u"組 時間割 (担任："_s +
              m_overview.homeroomName(index + 1) + u')';
    return true;
}

bool ClassWeek::showClass(const QString &code)
{
    const int row = m_overview.rowOfClass(code);
    // Undoes the mapping in show(). Overview row 2 gives index 0, and both rows 6 and 7 give index
    // 2, so either row of a class selects it. A row below 2, such as a heading row or a code that
    // is not found, shows nothing.
    return row >= 2 && show(row / 2 - 1);
}

const SheetCell &ClassWeek::cell(int period, int day) const
{
    static const SheetCell none;
    // These bounds match the 9×11 array, which is used from 1. Any other position returns a shared
    // empty cell.
    if (period < 1 || period > 8 || day < 1 || day > 10)
        return none;
    return m_cells[period][day];
}

} // namespace soranowa
