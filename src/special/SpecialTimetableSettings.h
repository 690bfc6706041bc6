#pragma once

// The settings file of a special timetable: its days, their dates and periods, the year.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace soranowa {

inline constexpr int kSpecialMaxDays = 10;
inline constexpr int kSpecialMaxPeriods = 8;

// "特別編成時間割.ini", the settings file in the folder of each special timetable.
QString specialSettingsFileName();
// "Table2.Dat", the timetable file beside it.
QString specialTimetableFileName();

// The basic settings of one special timetable: its days, their dates and periods, the year.
struct SpecialTimetableSettings
{
    int dayCount = 5;              // 1..10
    std::array<int, 11> periods{}; // [1..10] periods of each day, 0..8
    std::array<QString, 11> dates; // [1..10] the date as typed, for example "7/15"
    int year = QDate::currentDate().year();

    // The date of day 1..10 in year; invalid when the text is no date of that year.
    QDate date(int day) const;
    // The one-character weekday name of day 1..10 (月..日), empty without a valid date.
    QString weekday(int day) const;
    // "7/15(月)": the date text and its weekday in brackets; the date text alone when it
    // is no date.
    QString dayHeading(int day) const;
    // "7/15月": the date text and its weekday, as the personal timetable heads its days.
    QString dayHeadingPlain(int day) const;
    // Day 1..dayCount has periods.
    bool dayInUse(int day) const { return day >= 1 && day <= dayCount && periods[day] > 0; }
    // The largest period count of the days 1..dayCount.
    int maxPeriods() const;
    // Periods of days 1..10 for the timetable source: days beyond dayCount have none.
    std::array<int, 11> shownPeriods() const;
    // Headings of days 0..10 (0 empty) for the timetable source.
    QStringList dayHeadings() const;
};

// "7/15", "7-15" or "7.15" in a year: the date, invalid when it is none.
QDate dateInYear(int year, const QString &dateText);
// 月 for Monday ... 日 for Sunday.
QString weekdayName(const QDate &date);

// The settings grid of the store screen: what a typed character makes of a date or period
// cell. "-", ".", "/" and digits (half or full width) replace the cell on the first key after
// the current cell changed and are appended after that; other keys change nothing (nullopt).
std::optional<QString> typeIntoSettingsCell(const QString &cell, QChar typed, bool firstKey);

// The settings as the store screen's controls hold them: the days list, the year box and
// the dates and period counts of rows 1..days. A period count is read by its leading number
// (outside 0..8 it is taken as 4 on the next read); an empty year is this year.
SpecialTimetableSettings settingsFromScreen(int days, const QString &year, const QStringList &dates,
                                            const QStringList &periods);

// The settings of the special timetable in `folder`. Missing or absurd values
// take their fallbacks (days 5, periods 4, the current year); each correction is described in
// *corrections so that the screen can tell the user.
SpecialTimetableSettings readSpecialSettings(const QString &folder,
                                             QStringList *corrections = nullptr,
                                             int currentYear = QDate::currentDate().year());

// Writes the settings ("更新"): every day 1..10, days beyond dayCount as 0 periods and no
// date. False with a message when the file could not be written; it keeps its old content.
bool writeSpecialSettings(const QString &folder, const SpecialTimetableSettings &s,
                          QString *error = nullptr);

} // namespace soranowa
