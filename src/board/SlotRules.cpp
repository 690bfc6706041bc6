/*
 * Decides whether a lesson code may go into one slot of a teacher's week by scanning that same
 * slot in the weeks of staff numbers 1..100. KomaCheck cleans the code, resolves the teacher's
 * staff number and checks the teacher's own slot. It then dispatches by code kind: TandokuCheck
 * handles a single class and DoujiCheck handles a group. Both scans turn each staff number into a
 * Master.Dat record through IdIndex and skip the asking teacher. They return the first conflict
 * found, with a text naming what blocks the slot; an empty answer means the slot is free.
 */
#include "board/SlotRules.h"

#include "board/GroupOverlap.h"
#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Conflict text for a slot: "code/label", or the label alone when the slot has no code.
QString slotText(const TableSlot &slot)
{
    return slot.code.isEmpty() ? slot.label : slot.code + u'/' + slot.label;
}

} // namespace

SlotRules::SlotRules(const SchoolRecords &school, const TimetableSource &timetable)
    : m_school(school), m_timetable(timetable)
{
}

CheckAnswer SlotRules::KomaCheck(const CheckQuery &query) const
{
    // The cleaned code goes into a copy, so the query passed in is left as it was; the two rule
    // methods also clean it themselves.
    CheckQuery q = query;
    q.CheckKoma = CleanStr(q.CheckKoma);
    if (q.CheckKoma.isEmpty())
        return {};
    // Weeks are stored under staff numbers, not record numbers, so a record without a staff number
    // has no week to test.
    const int staffId = m_school.Id(q.CheckTeacher);
    if (staffId == 0)
        return CheckAnswer::conflict(u"職員番号のない教員"_s);
    if (!m_timetable.validSlot(q.CheckSlot))
        return CheckAnswer::conflict(u"時間割の範囲外"_s);

    const TableSlot own = m_timetable.slot(staffId, q.CheckSlot);
    // The slot may already hold this same lesson, which counts as free; any other non-empty
    // content blocks it and is named by its code, or by its label when it has no code.
    if (own.code != q.CheckKoma && !own.isEmpty())
        return CheckAnswer::conflict(own.code.isEmpty() ? own.label : own.code);

    switch (codeKind(q.CheckKoma)) {
    case CodeKind::SingleClass:
        return TandokuCheck(q);
    case CodeKind::Group:
        return DoujiCheck(q);
    default:
        return {};
    }
}

CheckAnswer SlotRules::TandokuCheck(const CheckQuery &q) const
{
    // A lesson that has no room is not tested against the others at all.
    if (q.CheckRoom == 0)
        return {};
    const QString koma = CleanStr(q.CheckKoma);
    if (koma.isEmpty())
        return {};
    const int classNumber = codeClass(koma);
    for (int r = 1; r <= 100; ++r) {
        TableSlot copy;
        const TableSlot &slot = readSlot(m_timetable, r, q.CheckSlot, copy);
        // The homeroom period is school-wide: whoever holds it, no single lesson goes there.
        if (containsLhr(slot.label))
            return CheckAnswer::conflict(slotText(slot));
        // The LHR test above runs before this skip, so it also applies to weeks with no staff
        // record and to the asking teacher's own week.
        const int record = m_school.IdIndex(r);
        if (record == 0 || record == q.CheckTeacher)
            continue;
        if (!isLessonCode(slot.code))
            continue;
        // Another teacher already has this exact class code in the slot, so the class is taken.
        if (slot.code == koma)
            return CheckAnswer::conflict(slot.code + u'/' + slot.label);

        const StaffMember &other = m_school.staff(record);
        // Room clash: this other teacher's lesson uses the requested room when one of its
        // assignments has the slot's class code, that room, and a subject that the slot label
        // names.
        for (int k = 0; k < 20; ++k) {
            const TantouEntry &e = other.rec.assign[k];
            if (e.classCode == slot.code && e.room == q.CheckRoom &&
                other.labelNames(k, slot.label))
                return CheckAnswer::conflict(slot.code + u'/' + e.subject);
        }
        // A group lesson whose code starts with the same character and whose group takes in this
        // class also occupies the class.
        const int t = TenkaiNo(slot.code);
        if (t > 0 && slot.code.front() == koma.front()) {
            const TenkaiRec &group = m_school.group(t);
            if (takesPart(group, classNumber))
                return CheckAnswer::conflict(slot.code + u'/' + group.groupName);
        }
    }
    return {};
}

CheckAnswer SlotRules::DoujiCheck(const CheckQuery &q) const
{
    const QString koma = CleanStr(q.CheckKoma);
    // A code with no group record has nothing to test against.
    const int t = TenkaiNo(koma);
    if (t == 0)
        return {};
    const TenkaiRec &group = m_school.group(t);
    const int grade = codeGrade(koma);

    for (int r = 1; r <= 100; ++r) {
        TableSlot copy;
        const TableSlot &slot = readSlot(m_timetable, r, q.CheckSlot, copy);
        // The same code elsewhere is another teacher of this very group.
        if (!isLessonCode(slot.code) || slot.code == koma)
            continue;
        const int record = m_school.IdIndex(r);
        if (record == 0 || record == q.CheckTeacher)
            continue;
        const StaffMember &other = m_school.staff(record);

        switch (codeKind(slot.code)) {
        case CodeKind::SingleClass: {
            // The first assignment matching the other teacher's code supplies only the conflict
            // text; without one, the slot's own label is shown.
            int first = -1;
            for (int k = 0; k < 20 && first < 0; ++k) {
                if (other.rec.assign[k].classCode == slot.code)
                    first = k;
            }
            // The class is busy whether or not the lesson has an assignment behind it.
            if (codeGrade(slot.code) == grade && takesPart(group, codeClass(slot.code))) {
                const QString what = first >= 0 ? other.rec.assign[first].subject : slot.label;
                return CheckAnswer::conflict(slot.code + u'/' + what);
            }
            // Even when the class does not clash, a single-class lesson still blocks if its
            // assigned room is one of the group's rooms.
            for (int k = 0; k < 20; ++k) {
                const TantouEntry &e = other.rec.assign[k];
                if (e.classCode != slot.code || e.room <= 0)
                    continue;
                if (std::find(group.room.begin(), group.room.end(), e.room) != group.room.end())
                    return CheckAnswer::conflict(slot.code + u'/' + e.subject);
            }
            break;
        }
        case CodeKind::Group: {
            const int t2 = TenkaiNo(slot.code);
            if (t2 == 0)
                break;
            const TenkaiRec &otherGroup = m_school.group(t2);
            // Two groups collide when they share a class and have the same grade, or, whatever
            // their grade, when they share a room or a teacher.
            if ((codeGrade(slot.code) == grade && shareAClass(group, otherGroup)) ||
                shareRoomOrTeacher(group, otherGroup))
                return CheckAnswer::conflict(slot.code + otherGroup.groupName);
            break;
        }
        default:
            break;
        }
    }
    return {};
}

} // namespace soranowa
