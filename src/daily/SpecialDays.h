#pragma once

#include "data/Records.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

// The one place the daily changes reach the special timetables: which dated day of which
// special timetable a date is, and the weeks of that timetable, read without writing.
namespace soranowa {

class SpecialTimetableReader;
class TimetableSource;

struct SpecialDay
{
    QString name;    // the special timetable
    int day = 0;     // its day 1..10
    int periods = 0; // periods of that day
    std::shared_ptr<const TimetableSource> timetable;
};

class SpecialDays
{
public:
    explicit SpecialDays(const QString &dataDir);
    ~SpecialDays();
    SpecialDays(const SpecialDays &) = delete;
    SpecialDays &operator=(const SpecialDays &) = delete;

    // The special timetable in force on the date, when the date is one of its dated days
    // (the first listed wins when two claim it); nullptr otherwise.
    const SpecialDay *dayOf(const QDate &date) const;

private:
    std::vector<std::unique_ptr<SpecialTimetableReader>> m_opened;
    std::vector<std::pair<QDate, SpecialDay>> m_days;
};

} // namespace soranowa
