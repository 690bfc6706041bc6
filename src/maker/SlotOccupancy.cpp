/*
 * Keeps, for each period 1..48, a list of cells: one per lesson of a teacher who has a staff
 * record. It also counts the teachers whose label holds homeroom in each period. rebuild and
 * update derive all of this from the timetable. update checks each period against its Seen record
 * and remakes only the cells whose code, label or record changed. isFree answers a placement test
 * by reading the cells of one period. Codes are interned to integers so that matches are integer
 * compares, and the fields of the last code asked about are kept in m_asked.
 */
#include "maker/SlotOccupancy.h"

#include "board/GroupOverlap.h"
#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "data/TextUtil.h"
#include "maker/MakerTimetable.h"

#include <algorithm>

namespace soranowa {

namespace {

bool holds(const std::vector<int> &rooms, int room)
{
    return std::find(rooms.begin(), rooms.end(), room) != rooms.end();
}

} // namespace

SlotOccupancy::SlotOccupancy(const SchoolRecords &school, const MakerTimetable &timetable)
    : m_school(school), m_timetable(timetable)
{
}

const SlotOccupancy::Asked &SlotOccupancy::asked(const QString &code) const
{
    // The cache is keyed on the caller's raw text, before cleaning.
    if (m_askedValid && m_asked.code == code)
        return m_asked;
    Asked a;
    a.code = code;
    a.koma = CleanStr(code);
    if (!a.koma.isEmpty()) {
        a.kind = codeKind(a.koma);
        // -2 is never an interned id, so a code no period holds matches no cell.
        a.id = m_codes.value(a.koma, -2);
        a.group = TenkaiNo(a.koma);
        a.grade = codeGrade(a.koma);
        a.classNumber = codeClass(a.koma);
        a.front = a.koma.front().unicode();
    }
    m_asked = std::move(a);
    m_askedValid = true;
    return m_asked;
}

int SlotOccupancy::internCode(const QString &code)
{
    const auto it = m_codes.constFind(code);
    if (it != m_codes.constEnd())
        return it.value();
    // Ids are handed out in order 0, 1, 2 and are never removed or reused.
    const int id = static_cast<int>(m_codes.size());
    m_codes.insert(code, id);
    // The code last asked about may be this one.
    m_askedValid = false;
    return id;
}

void SlotOccupancy::rebuild()
{
    // The interned codes are kept, so ids stay stable; clearing the Seen records makes update redo
    // every period.
    for (auto &cells : m_cells)
        cells.clear();
    m_lhr.fill(0);
    for (auto &row : m_lhrOf)
        row.fill(false);
    for (auto &row : m_seen)
        for (Seen &seen : row)
            seen = Seen{};
    for (int staffId = 1; staffId <= 100; ++staffId)
        update(staffId);
}

void SlotOccupancy::update(int staffId, const std::bitset<49> *changed)
{
    if (staffId < 1 || staffId > 100)
        return;
    // A write changes a period or two of a week: the others keep their cells, unless the
    // teacher's staff record is another now.
    const int record = m_school.IdIndex(staffId);
    // When the staff record differs from the one seen at period 1, the whole week is redone
    // whatever `changed` says.
    if (m_seen[staffId][1].record != record)
        changed = nullptr;
    for (int s = 1; s <= 48; ++s) {
        if (changed && !changed->test(s))
            continue;
        const TableSlot &slot = m_timetable.slotRef(staffId, s);
        Seen &seen = m_seen[staffId][s];
        if (seen.known && seen.record == record && seen.code == slot.code &&
            seen.label == slot.label)
            continue;
        // The old cell is removed first, so a teacher never has two cells in one period.
        removeAt(staffId, s);
        addAt(staffId, record, s, slot);
        // The record is stored even when addAt made no cell, so an unchanged blank period is
        // skipped next time.
        seen = Seen{slot.code, slot.label, record, true};
    }
}

void SlotOccupancy::removeAt(int staffId, int s)
{
    auto &cells = m_cells[s];
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [staffId](const Cell &c) { return c.staffId == staffId; }),
                cells.end());
    // The per-teacher flag makes the homeroom count fall only once for each teacher.
    if (m_lhrOf[staffId][s]) {
        m_lhrOf[staffId][s] = false;
        --m_lhr[s];
    }
}

void SlotOccupancy::addAt(int staffId, int record, int s, const TableSlot &slot)
{
    // The homeroom period is school-wide, whoever holds it.
    if (containsLhr(slot.label)) {
        m_lhrOf[staffId][s] = true;
        ++m_lhr[s];
    }
    // Homeroom is counted even without a staff record or lesson code; cells are made only for
    // lessons of record holders.
    if (record == 0 || !isLessonCode(slot.code))
        return;
    const StaffMember &staff = m_school.staff(record);
    Cell cell;
    cell.staffId = staffId;
    cell.record = record;
    cell.codeId = internCode(slot.code);
    const CodeKind kind = codeKind(slot.code);
    cell.single = kind == CodeKind::SingleClass;
    cell.groupKind = kind == CodeKind::Group;
    cell.group = TenkaiNo(slot.code);
    cell.grade = codeGrade(slot.code);
    cell.classNumber = cell.single ? codeClass(slot.code) : 0;
    cell.front = slot.code.front().unicode();
    // Entries match on the raw code. An entry whose label matches gives roomsNamed, and any
    // positive room gives roomsAll; rooms 5 and 0 give roomsAll {5}.
    for (int k = 0; k < 20; ++k) {
        const TantouEntry &e = staff.rec.assign[k];
        if (e.classCode != slot.code)
            continue;
        if (staff.labelNames(k, slot.label) && !holds(cell.roomsNamed, e.room))
            cell.roomsNamed.push_back(e.room);
        if (e.room > 0 && !holds(cell.roomsAll, e.room))
            cell.roomsAll.push_back(e.room);
    }
    m_cells[s].push_back(std::move(cell));
}

bool SlotOccupancy::isFree(const QString &code, int record, int slot, int room) const
{
    const Asked &lesson = asked(code);
    const QString &koma = lesson.koma;
    // An empty code has nothing to test.
    if (koma.isEmpty())
        return true;
    const int staffId = m_school.Id(record);
    if (staffId == 0 || !m_timetable.validSlot(slot))
        return false;
    const TableSlot &own = m_timetable.slotRef(staffId, slot);
    // The teacher's own period must be empty or already hold this lesson.
    if (own.code != koma && !own.isEmpty())
        return false;
    // A special timetable has more slots than this model keeps.
    if (slot > 48)
        return false;
    switch (lesson.kind) {
    case CodeKind::SingleClass:
        return singleFree(lesson, record, slot, room);
    case CodeKind::Group:
        return groupFree(lesson, record, slot);
    default:
        return true;
    }
}

bool SlotOccupancy::singleFree(const Asked &lesson, int record, int slot, int room) const
{
    // A lesson without a room is not tested against the others.
    if (room == 0)
        return true;
    // Any homeroom in the period blocks a single-class lesson that has a room.
    if (m_lhr[slot] > 0)
        return false;
    const int id = lesson.id;
    const int classNumber = lesson.classNumber;
    const char16_t front = lesson.front;
    for (const Cell &c : m_cells[slot]) {
        if (c.record == record)
            continue;
        // Another teacher holding this same code, or naming this room, makes the period busy.
        if (c.codeId == id || holds(c.roomsNamed, room))
            return false;
        // A group code with the same first character that includes the class blocks it too.
        if (c.group > 0 && c.front == front && takesPart(m_school.group(c.group), classNumber))
            return false;
    }
    return true;
}

bool SlotOccupancy::groupFree(const Asked &lesson, int record, int slot) const
{
    const int t = lesson.group;
    if (t == 0)
        return true;
    const TenkaiRec &group = m_school.group(t);
    const int grade = lesson.grade;
    const int id = lesson.id;
    for (const Cell &c : m_cells[slot]) {
        // The same code elsewhere is another teacher of this very group.
        if (c.codeId == id || c.record == record)
            continue;
        if (c.single) {
            // A single-class lesson of the same grade whose class takes part, or any room of it
            // that the group uses, blocks the group.
            if (c.grade == grade && takesPart(group, c.classNumber))
                return false;
            for (const int room : c.roomsAll) {
                if (std::find(group.room.begin(), group.room.end(), room) != group.room.end())
                    return false;
            }
        } else if (c.groupKind && c.group > 0) {
            const TenkaiRec &other = m_school.group(c.group);
            // Two groups clash when they are of the same grade and share a class, or when they
            // share a room or teacher in any grade.
            if ((c.grade == grade && shareAClass(group, other)) || shareRoomOrTeacher(group, other))
                return false;
        }
    }
    return true;
}

} // namespace soranowa
