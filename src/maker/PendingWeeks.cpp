#include "maker/PendingWeeks.h"

#include "board/WeekTransaction.h"

namespace soranowa {

PendingWeeks::PendingWeeks(TimetableSource &base) : m_base(base) {}

const Week *PendingWeeks::pending(int staffId) const
{
    const auto it = m_weeks.find(staffId);
    return it == m_weeks.end() ? nullptr : &it->second;
}

Week &PendingWeeks::edit(int staffId)
{
    auto it = m_weeks.find(staffId);
    if (it == m_weeks.end())
        it = m_weeks.emplace(staffId, m_base.week(staffId)).first;
    return it->second;
}

Week PendingWeeks::week(int staffId) const
{
    const Week *w = pending(staffId);
    return w ? *w : m_base.week(staffId);
}

TableSlot PendingWeeks::slot(int staffId, int s) const
{
    const Week *w = pending(staffId);
    if (!w)
        return m_base.slot(staffId, s);
    if (!validSlot(s) || s >= static_cast<int>(w->slot.size()))
        return {};
    return w->slot[s];
}

bool PendingWeeks::writeWeek(int staffId, const Week &week)
{
    edit(staffId) = week;
    return true;
}

bool PendingWeeks::commit()
{
    WeekTransaction transaction(m_base);
    for (const auto &[id, week] : m_weeks)
        transaction.week(id) = week;
    if (!transaction.commit()) {
        m_error = transaction.error();
        return false;
    }
    m_weeks.clear();
    return true;
}

} // namespace soranowa
