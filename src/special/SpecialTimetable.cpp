/*
 * Adapts a Table2.Dat RecordFile to the CachedTimetable interface as ten days of at most eight
 * periods. The file is referenced, not owned, so it must outlive this object. Its writes report
 * errors into m_lastError.
 */
#include "special/SpecialTimetable.h"

#include <algorithm>

namespace soranowa {

SpecialTimetable::SpecialTimetable(RecordFile &table2) : m_file(table2) {}

int SpecialTimetable::periodCount(int day) const
{
    // Days outside 1..10 have no periods.
    return day >= 1 && day <= 10 ? m_periods[day] : 0;
}

QString SpecialTimetable::dayHeading(int day) const
{
    // Index 0 of the headings is unused. A day with no heading shows its number.
    return day >= 1 && day < m_headings.size() ? m_headings[day] : QString::number(day);
}

void SpecialTimetable::setPeriodCounts(const std::array<int, 11> &periods)
{
    for (int d = 1; d <= 10; ++d)
        m_periods[d] = std::clamp(periods[d], 0, 8);
}

void SpecialTimetable::setDayHeadings(const QStringList &headings)
{
    m_headings = headings;
}

bool SpecialTimetable::writeRecord(int staffId, const Rec &rec)
{
    return m_file.write(staffId, rec, &m_lastError);
}

bool SpecialTimetable::writeRecords(const std::map<int, QByteArray> &records)
{
    return m_file.writeRecords(records, &m_lastError);
}

} // namespace soranowa
