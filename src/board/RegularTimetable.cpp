/*
 * Connects the cached weekly timetable to the store's table file and to the per-day period counts
 * in the settings. Reads go through file(). Both write paths pass the work to the store, and on
 * failure they copy the store's last error into m_lastError, so callers read it from the
 * timetable.
 */
#include "board/RegularTimetable.h"

#include "core/AppContext.h"

namespace soranowa {

RegularTimetable::RegularTimetable(Store &store, const SystemSettings &settings)
    : m_store(store), m_settings(settings)
{
}

RegularTimetable::RegularTimetable(AppContext &ctx) : RegularTimetable(ctx.store, ctx.settings) {}

int RegularTimetable::periodCount(int day) const
{
    if (day < 1 || day > 6)
        return 0;
    // Clamped to 0..8, which keeps the grid inside eight periods whatever the settings hold: a
    // stored 9 gives 8, and -1 gives 0.
    return std::clamp(m_settings.PeriodCount[day], 0, 8);
}

QString RegularTimetable::dayHeading(int day) const
{
    // Days outside 1..6 get an empty heading instead of indexing DayChars out of range.
    return day >= 1 && day <= 6 ? QString(AppContext::DayChars()[day]) : QString();
}

const RecordFile &RegularTimetable::file() const
{
    return m_store.tableFile();
}

bool RegularTimetable::writeRecord(int staffId, const Rec &rec)
{
    if (!m_store.writeTable(staffId, rec)) {
        // The store's message is kept here and the result is false.
        m_lastError = m_store.lastError();
        return false;
    }
    return true;
}

bool RegularTimetable::writeRecords(const std::map<int, QByteArray> &records)
{
    if (!m_store.writeTableRecords(records)) {
        m_lastError = m_store.lastError();
        return false;
    }
    return true;
}

} // namespace soranowa
