#pragma once

#include "views/ListedWeek.h"

#include <array>

namespace soranowa {

class ClassOverview;

// One class's week (frmKumi, and frmKumi2 over a special timetable), read from the class
// overview: a column per day, a row per period, each cell the overview's upper cell, a line
// feed and its lower cell, coloured like the lesson's subject area.
class ClassWeek : public ListedWeek
{
public:
    explicit ClassWeek(const ClassOverview &overview);

    static QString caption(bool special);

    // List1: the class codes of the overview.
    QStringList classCodes() const;
    QStringList entryNames() const override { return classCodes(); }
    // Shows the class at a list index (0-based). False, showing nothing, when there is none.
    bool show(int index) override;
    bool showClass(const QString &code);
    int shownIndex() const override { return m_index; }

    int dayCount() const override;
    // The grid's rows: the largest period count of the days.
    int rowCount() const override;
    QString dayHeading(int day) const override;
    // Width in widths of "w": column 0 the periods, then each day, 0 for a day without periods.
    int columnWidth(int column) const override;

    // The cell of a period 1..rowCount() and a day 1..dayCount(); "×" beyond the day's periods.
    const SheetCell &cell(int period, int day) const override;
    // Label1, e.g. "1年 3組 時間割 (担任：山田)"; empty while no class is shown.
    QString title() const override { return m_title; }

private:
    const ClassOverview &m_overview;
    int m_index = -1;
    QString m_title;
    std::array<std::array<SheetCell, 11>, 9> m_cells; // [period][day]
};

} // namespace soranowa
