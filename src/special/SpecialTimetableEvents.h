#pragma once

// Events of special days (行事): the "#" groups placed into a special timetable.

#include "data/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace soranowa {

class TimetableSource;
struct SpecialTimetableSettings;

// Events of special days are the "#" groups of Tenkai.Dat (letters #A..#Z, positions 27..52
// of each grade). Placement i of an event is special day placeDay[i] + 1, period
// placePeriod[i] + 1.

// True for a Tenkai.Dat record that can hold an event.
bool isEventRecord(int tenkaiRecord);
// "1-#A": the lesson code of an event record.
QString eventCode(int tenkaiRecord);

// The placement day list: the days 1..dayCount that have periods, and their captions.
QList<int> eventDays(const SpecialTimetableSettings &s);
QStringList eventDayItems(const SpecialTimetableSettings &s);
// "1限", "2限", ... for the periods of a day.
QStringList eventPeriodItems(const SpecialTimetableSettings &s, int day);

struct EventResult
{
    bool ok = true;
    QString message; // why nothing was placed, or why a week could not be written
    int weeksWritten = 0;
};

// Why the event cannot be placed as it is (the checks of コマ入れ, in their order), or empty.
QString eventPlacementProblem(const TenkaiRec &event, const SpecialTimetableSettings &s);

// コマ入れ: removes the event from the special timetable, then places it: every teacher of a
// parallel lesson gets the event code and the lesson's subject in each placement's slot,
// and in the first placement's slot every other lesson of the grade is emptied (the whole
// grade takes part). Refused before anything changes when eventPlacementProblem() objects.
EventResult placeEvent(const TenkaiRec &event, int tenkaiRecord, TimetableSource &special,
                       const SpecialTimetableSettings &s);

// コマ削除: every slot holding the event code becomes empty (the fixed flag stays). With
// `days`, only those special days.
EventResult removeEvent(const QString &code, TimetableSource &special, const QList<int> &days = {});

} // namespace soranowa
