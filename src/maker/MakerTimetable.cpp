/*
 * Holds every staff member's week in memory for the maker and writes only the changed weeks back
 * to the regular timetable file. Writes through writeWeek or writeWeeks are copied slot by slot
 * into memory, mark the week dirty and tell the change listener which of the 49 slots changed. A
 * flush happens when the caller asks for one and, during writes, once at least a second has passed
 * since the last flush. reload throws away unwritten changes and tells the listener with staff
 * number 0.
 */
#include "maker/MakerTimetable.h"

namespace soranowa {

namespace {

constexpr qint64 kFlushIntervalMs = 1000;

} // namespace

MakerTimetable::MakerTimetable(RegularTimetable &file) : m_file(file)
{
    // The blank week, converted from an empty 49-slot record, is what unknown staff numbers read.
    m_blank = toWeek(TimetableRec<49>{});
    reload();
}

void MakerTimetable::reload()
{
    m_dayCount = m_file.dayCount();
    // Period counts are read for days 0..7, the same range periodCount clamps to.
    for (int day = 0; day < static_cast<int>(m_periods.size()); ++day)
        m_periods[day] = m_file.periodCount(day);
    for (int id = 1; id <= 100; ++id)
        m_weeks[id] = m_file.week(id);
    m_dirty.reset();
    m_error.clear();
    m_sinceFlush.start();
    // Staff number 0 with all 49 bits set means every week may have changed.
    if (m_changed)
        m_changed(0, ChangedSlots().set());
}

bool MakerTimetable::flush()
{
    // The timer restarts even when nothing is written or the write fails, so the next due flush
    // comes a full second later.
    m_sinceFlush.start();
    if (!m_dirty.any())
        return true;
    std::map<int, Week> changed;
    for (int id = 1; id <= 100; ++id) {
        if (m_dirty.test(id))
            changed.emplace(id, m_weeks[id]);
    }
    // On failure the dirty bits stay set, so the same weeks are offered again at the next flush.
    if (!m_file.writeWeeks(changed)) {
        m_error = m_file.lastError();
        return false;
    }
    m_dirty.reset();
    return true;
}

void MakerTimetable::flushWhenDue()
{
    if (m_sinceFlush.elapsed() >= kFlushIntervalMs)
        flush();
}

const Week &MakerTimetable::weekRef(int staffId) const
{
    return validStaff(staffId) ? m_weeks[staffId] : m_blank;
}

const TableSlot &MakerTimetable::slotRef(int staffId, int s) const
{
    if (!validStaff(staffId) || !validSlot(s))
        return m_blankSlot;
    const Week &w = m_weeks[staffId];
    // A held week may have fewer slots than s; such a slot reads blank.
    return s < static_cast<int>(w.slot.size()) ? w.slot[s] : m_blankSlot;
}

void MakerTimetable::keep(int staffId, const Week &week)
{
    Week &kept = m_weeks[staffId];
    // The record has 49 slots whatever the caller's week holds. A write mostly changes a
    // period or two: only those are copied, and only those are told.
    ChangedSlots changed;
    for (std::size_t s = 0; s < kept.slot.size(); ++s) {
        // A caller's week shorter than 49 slots blanks the slots it lacks.
        const TableSlot &from = s < week.slot.size() ? week.slot[s] : m_blankSlot;
        TableSlot &to = kept.slot[s];
        if (to.code != from.code || to.label != from.label || to.fixed != from.fixed) {
            to = from;
            changed.set(s);
        }
    }
    // A write that changes nothing leaves the week clean and tells no one.
    if (changed.none() && kept.spare == week.spare)
        return;
    kept.spare = week.spare;
    m_dirty.set(staffId);
    if (m_changed)
        m_changed(staffId, changed);
}

bool MakerTimetable::writeWeek(int staffId, const Week &week)
{
    if (!validStaff(staffId)) {
        m_error = QStringLiteral("職員番号 %1 の時間割はありません。").arg(staffId);
        return false;
    }
    keep(staffId, week);
    flushWhenDue();
    return true;
}

bool MakerTimetable::writeWeeks(const std::map<int, Week> &weeks)
{
    // Every staff number is checked before any week is kept, so an invalid one leaves memory
    // unchanged.
    for (const auto &entry : weeks) {
        if (!validStaff(entry.first)) {
            m_error = QStringLiteral("職員番号 %1 の時間割はありません。").arg(entry.first);
            return false;
        }
    }
    // Kept together, so no flush falls between them.
    for (const auto &[staffId, week] : weeks)
        keep(staffId, week);
    flushWhenDue();
    return true;
}

} // namespace soranowa
