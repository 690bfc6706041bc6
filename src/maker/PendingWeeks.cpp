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

const TableSlot *PendingWeeks::heldSlot(int staffId, int s) const
{
    const Week *w = pending(staffId);
    if (!w)
        return m_base.heldSlot(staffId, s);
    // Beyond the week the slot reads blank: that is slot()'s to say.
    return validSlot(s) && s < static_cast<int>(w->slot.size()) ? &w->slot[s] : nullptr;
}

const Week *PendingWeeks::heldWeek(int staffId) const
{
    const Week *w = pending(staffId);
    return w ? w : m_base.heldWeek(staffId);
}

bool PendingWeeks::writeWeek(int staffId, const Week &week)
{
    edit(staffId) = week;
    return true;
}

bool PendingWeeks::commit()
{
    // Only the weeks that differ from the timetable's are written, together: the timetable
    // writes them all or none. They are handed over as they stand, without copies on the
    // way; the maker commits thousands of exchanges.
    for (auto it = m_weeks.begin(); it != m_weeks.end();) {
        Week copy;
        it = sameWeek(readWeek(m_base, it->first, copy), it->second) ? m_weeks.erase(it)
                                                                     : std::next(it);
    }
    if (!m_weeks.empty() && !m_base.writeWeeks(m_weeks)) {
        m_error = m_base.lastError();
        return false;
    }
    m_weeks.clear();
    return true;
}

} // namespace soranowa
