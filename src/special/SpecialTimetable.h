#pragma once

#include "board/CachedTimetable.h"

#include <QStringList>

namespace soranowa {

// An open special timetable: a Table2.Dat (812-byte records, ten days of eight periods) held
// by the caller, with the periods and headings of its days.
class SpecialTimetable : public CachedTimetable<81>
{
public:
    explicit SpecialTimetable(RecordFile &table2);

    int dayCount() const override { return 10; }
    int periodCount(int day) const override;
    QString dayHeading(int day) const override;
    bool isSpecial() const override { return true; }

    // Periods of days 1..10 (index 0 unused); a day beyond the special timetable's days has 0.
    void setPeriodCounts(const std::array<int, 11> &periods);
    // Headings of days 1..10, for example "7/15(月)" (index 0 unused).
    void setDayHeadings(const QStringList &headings);

protected:
    const RecordFile &file() const override { return m_file; }
    bool writeRecord(int staffId, const Rec &rec) override;
    bool writeRecords(const std::map<int, QByteArray> &records) override;

private:
    RecordFile &m_file;
    std::array<int, 11> m_periods{};
    QStringList m_headings;
};

} // namespace soranowa
