#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <functional>

namespace soranowa {

class AppContext;

// Start and end of periods 1..8. The settings file may set them in a section [時限], a key
// per period: "1=08:50-09:40". Without it: 8:50 start, 50-minute periods, 10-minute breaks,
// 45 minutes of lunch after period 4.
struct PeriodTimes
{
    std::array<QTime, 9> start; // [1..8]
    std::array<QTime, 9> end;

    static PeriodTimes defaults();
    // The settings file's times over the defaults. *problems names the keys that are no
    // "HH:MM-HH:MM" with the start before the end (their period keeps its default).
    static PeriodTimes load(const QString &settingsPath, QStringList *problems = nullptr);
};

// One lesson of one day, as a calendar event.
struct DatedLesson
{
    QDate date;
    int period = 0;    // 1..8
    QString classCode; // the slot's code: a class, a group, a meeting
    QString subject;   // its label
    QString room;      // room name, empty when none
    QString timetable; // "通常時間割" or the special timetable's name
};

// A teacher's lessons on the school days of a range: the regular week on each school day
// (weekdays the timetable has; public holidays and the calendar's non-school days left out),
// a special timetable's day on its date instead, a day with daily changes as they left it. A day is
// no school day when the calendar gives it a holiday name or its memo says 休業 or 休校.
class TeacherCalendar
{
public:
    explicit TeacherCalendar(AppContext &ctx) : m_ctx(ctx) {}

    // False with a message when the teacher or the range is not usable.
    bool lessons(int staffId, const QDate &from, const QDate &to, QList<DatedLesson> *out,
                 QString *error);
    // The teacher's name as the personal timetable heads it (after lessons()).
    QString teacherName() const { return m_name; }
    // Days left out as no school day, with the reason ("2027-04-29 昭和の日").
    QStringList skippedDays() const { return m_skipped; }

private:
    AppContext &m_ctx;
    QString m_name;
    QStringList m_skipped;
};

// What writeTeacherCalendar wrote.
struct CalendarFileResult
{
    int events = 0;
    QStringList skippedDays;
    QStringList timeProblems; // keys of [時限] that were not used (see PeriodTimes::load)
};

// The teacher's lessons of the range as a calendar file, with the period times of the
// settings file of ctx's program folder. The file is replaced whole or not at all. False with
// a message when the request or the file was not usable.
bool writeTeacherCalendar(AppContext &ctx, int staffId, const QDate &from, const QDate &to,
                          const QString &path, CalendarFileResult *result, QString *error);

// RFC 5545 text.
namespace Ics {

// TEXT value escaping: backslash, semicolon, comma, line feed.
QString escaped(const QString &text);
// A content line folded at 75 octets (a line break and one blank), never inside a UTF-8
// character, ended by CR LF.
QByteArray folded(const QString &line);

struct CalendarHead
{
    QString name;   // X-WR-CALNAME
    QString uidTag; // part of every UID, so that the events of two teachers never share one
    QDateTime stamp = QDateTime::currentDateTimeUtc();
};

// VCALENDAR with the Asia/Tokyo VTIMEZONE and an event per lesson.
QByteArray calendar(const QList<DatedLesson> &lessons, const PeriodTimes &times,
                    const CalendarHead &head);

} // namespace Ics
} // namespace soranowa
