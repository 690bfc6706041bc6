#pragma once

#include "board/TimetableSource.h"

#include <map>

namespace soranowa {

// Changes to several teachers' weeks held in memory over a timetable. It is itself a
// timetable, so the slot rules can judge the state after the change before anything is
// written; commit() then writes every changed week, or none.
class PendingWeeks : public TimetableSource
{
public:
    explicit PendingWeeks(TimetableSource &base);

    // The teacher's week as changed so far; change it in place. The reference stays valid.
    Week &edit(int staffId);

    int dayCount() const override { return m_base.dayCount(); }
    int periodCount(int day) const override { return m_base.periodCount(day); }
    QString dayHeading(int day) const override { return m_base.dayHeading(day); }
    Week week(int staffId) const override;
    TableSlot slot(int staffId, int slot) const override;
    const TableSlot *heldSlot(int staffId, int slot) const override;
    const Week *heldWeek(int staffId) const override;
    // Keeps the week among the changes; nothing is written.
    bool writeWeek(int staffId, const Week &week) override;
    QString lastError() const override { return m_error; }

    // Writes the changed weeks, all or none. False with lastError() when a write failed.
    bool commit();

private:
    const Week *pending(int staffId) const;

    TimetableSource &m_base;
    std::map<int, Week> m_weeks; // references stay valid while others are added
    QString m_error;
};

} // namespace soranowa
