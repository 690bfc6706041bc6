#include "exchange/LessonRooms.h"

#include "board/PersonalTimetable.h"
#include "views/RoomOverview.h"

namespace soranowa {

namespace {

QString lessonKey(const QString &classCode, const QString &subject)
{
    return looseKey(classCode) + u'\n' + looseKey(subject);
}

} // namespace

QString looseKey(const QString &text)
{
    return text.simplified().remove(u' ').remove(QChar(0x3000));
}

LessonRooms::LessonRooms(const PersonalTimetable &personal, const RoomOverview &rooms)
{
    for (const EntryRow &row : personal.entries()) {
        if (row.room < 1 || row.room > RoomOverview::kRooms)
            continue;
        const QString name = rooms.roomName(row.room).trimmed();
        if (!name.isEmpty())
            m_rooms.insert(lessonKey(row.classCode, row.subject), name);
    }
}

QString LessonRooms::room(const QString &classCode, const QString &subject) const
{
    return m_rooms.value(lessonKey(classCode, subject));
}

} // namespace soranowa
