#pragma once

#include "board/TimetableSource.h"
#include "daily/DailyRecords.h"

#include <QDate>

#include <array>
#include <memory>

namespace soranowa {

class AppContext;
class SpecialDays;

// Whether lessons are held on a date, and how many periods: a dated day of a special
// timetable has its own; otherwise Sunday, a national holiday and a weekday without periods
// in the settings have none.
struct SchoolDay
{
    int periods = 0;
    QString holiday;     // the holiday's name, when that is why there are none
    QString specialName; // the special timetable in force, if any
    int specialDay = 0;

    bool isSchoolDay() const { return periods > 0; }
};

// The week Monday..Saturday of a date as it is taught: each day's periods from the regular
// week, or from the special timetable whose dated day it is, with the day's changes applied
// when asked. Held in memory; writing changes nothing on disk, so the move search and the
// slot rules can try changes on it.
class DatedWeek : public TimetableSource
{
public:
    DatedWeek(AppContext &ctx, const SpecialDays &special, const QDate &anyDay,
              const DailyBook *changes);

    // For the views: writes are refused, days are headed by their dates, and a lesson that left
    // its period leaves a note of where it went ("→水1", "→補欠").
    void setForDisplay(bool display) { m_display = display; }

    static QDate mondayOf(const QDate &date) { return date.addDays(1 - date.dayOfWeek()); }

    QDate monday() const { return m_monday; }
    QDate dateOf(int day) const { return m_monday.addDays(day - 1); }
    // Day 1..6 of the date, 0 when the date is not in this week or is a Sunday.
    int dayOf(const QDate &date) const;
    const SchoolDay &schoolDay(int day) const { return m_days[day]; }

    int dayCount() const override { return 6; }
    int periodCount(int day) const override;
    QString dayHeading(int day) const override;
    Week week(int staffId) const override;
    TableSlot slot(int staffId, int slot) const override;
    const TableSlot *heldSlot(int staffId, int slot) const override;
    const Week *heldWeek(int staffId) const override;
    bool writeWeek(int staffId, const Week &week) override;
    QString lastError() const override { return m_lastError; }

    // Puts a change into the week (the parts that fall on its days).
    void apply(const DailyChange &change);

private:
    QDate m_monday;
    bool m_display = false;
    QString m_lastError;
    std::array<SchoolDay, 7> m_days;
    std::array<Week, 101> m_weeks;
};

// How the date is taught, from the settings, the holidays and the special timetables.
SchoolDay schoolDayOf(AppContext &ctx, const SpecialDays &special, const QDate &date);

// The label a self-study slot shows.
QString selfStudyLabel(const QString &subject);

// The week of a date with its daily changes, for the views (DatedWeek::setForDisplay); nullptr
// with a message when the changes cannot be read.
std::shared_ptr<TimetableSource> datedWeekForDisplay(AppContext &ctx, const QDate &date,
                                                     QString *error);

} // namespace soranowa
