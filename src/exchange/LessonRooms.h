#pragma once

#include <QHash>
#include <QString>

namespace soranowa {

class PersonalTimetable;

// A name compared loosely: the blanks a name or code may carry (half or full width) left out.
QString looseKey(const QString &text);

// The room of each lesson the shown teacher has (class code and subject, as the personal
// timetable's cells show them), as the lesson list names it: a special room's name or the
// class's own room.
class LessonRooms
{
public:
    explicit LessonRooms(const PersonalTimetable &personal);
    // The room, or empty when the lesson list gives none.
    QString room(const QString &classCode, const QString &subject) const;

private:
    QHash<QString, QString> m_rooms;
};

} // namespace soranowa
