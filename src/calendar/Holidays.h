#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Japanese national holidays as the holiday law gives them, year by year, from its start in
// July 1948: the holidays themselves, the substitute holiday of a holiday on a Sunday and the
// "国民の休日" between two holidays.
namespace soranowa {

struct Holiday
{
    QDate date;
    QString name;

    bool operator==(const Holiday &) const = default;
};

// Day of March / September of the equinox holiday, by the usual approximation; the
// coefficients change at 1980 and 2100, and the results hold from 1900 to 2150.
int springEquinoxDay(int year);
int autumnEquinoxDay(int year);

// The day of the n-th given weekday (1 = Monday .. 7 = Sunday) of a month.
QDate nthWeekday(int year, int month, int n, int dayOfWeek);

// Every holiday of the year in date order, substitute holidays and "国民の休日" included.
// Empty for years before the law.
QList<Holiday> holidaysOfYear(int year);

// The holiday name of one day, or an empty string.
QString holidayName(const QDate &date);

} // namespace soranowa
