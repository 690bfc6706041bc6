#pragma once

#include <QHash>
#include <QString>

namespace soranowa {

class PersonalTimetable;
class RoomOverview;

// A name compared loosely: the blanks a name or code may carry (half or full width) left out.
QString looseKey(const QString &text);

// The special room of each lesson the shown teacher has (class code and subject, as the
// personal timetable's cells show them): the room names of the lesson list's room numbers.
class LessonRooms
{
public:
    LessonRooms(const PersonalTimetable &personal, const RoomOverview &rooms);
    // The room name, or empty when the lesson has no named special room.
    QString room(const QString &classCode, const QString &subject) const;

private:
    QHash<QString, QString> m_rooms;
};

} // namespace soranowa
