/*
 * Serves the special timetable from a record file. Its day period counts and headings are set from
 * outside, and writes go straight to the file, with any error kept in m_lastError.
 */
#include "board/TokuhenTimetable.h"

#include <algorithm>

namespace soranowa {

TokuhenTimetable::TokuhenTimetable(RecordFile &table2) : m_file(table2) {}

int TokuhenTimetable::periodCount(int day) const
{
    return day >= 1 && day <= 10 ? m_periods[day] : 0;
}

QString TokuhenTimetable::dayHeading(int day) const
{
    // Headings are indexed by day from 1; a day past the list's end shows its number.
    return day >= 1 && day < m_headings.size() ? m_headings[day] : QString::number(day);
}

void TokuhenTimetable::setPeriodCounts(const std::array<int, 11> &periods)
{
    // Index 0 is ignored, and counts set here are clamped into 0..8.
    for (int d = 1; d <= 10; ++d)
        m_periods[d] = std::clamp(periods[d], 0, 8);
}

void TokuhenTimetable::setDayHeadings(const QStringList &headings)
{
    m_headings = headings;
}

bool TokuhenTimetable::writeRecord(int staffId, const Rec &rec)
{
    return m_file.write(staffId, rec, &m_lastError);
}

bool TokuhenTimetable::writeRecords(const std::map<int, QByteArray> &records)
{
    return m_file.writeRecords(records, &m_lastError);
}

} // namespace soranowa
