/*
 * Maps each lesson of one teacher's personal timetable, keyed loosely by class code and subject,
 * to the room text its entry gives, so a cell showing the same pair can find that room again.
 */
#include "exchange/LessonRooms.h"

#include "board/PersonalTimetable.h"

namespace soranowa {

namespace {

QString lessonKey(const QString &classCode, const QString &subject)
{
    return looseKey(classCode) + u'\n' + looseKey(subject);
}

} // namespace

QString looseKey(const QString &text)
{
    // Every blank is dropped, so "1 - 3" and "1-3" give the same key.
    return text.simplified().remove(u' ').remove(QChar(0x3000));
}

LessonRooms::LessonRooms(const PersonalTimetable &personal)
{
    for (const EntryRow &row : personal.entries()) {
        const QString room = row.roomText.trimmed();
        if (!room.isEmpty())
            m_rooms.insert(lessonKey(row.classCode, row.subject), room);
    }
}

QString LessonRooms::room(const QString &classCode, const QString &subject) const
{
    return m_rooms.value(lessonKey(classCode, subject));
}

} // namespace soranowa
