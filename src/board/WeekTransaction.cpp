/*
 * Carries out lesson moves and exchanges on copies of teachers' weeks, then writes the changed
 * weeks together. WeekTransaction keeps a before and an after copy of each week it hands out, and
 * commit writes only the weeks whose copy changed, through TimetableSource::writeWeeks.
 * ExchangeLessons and MoveLesson check the slots and open a Transaction whose text describes the
 * lessons before they move. They then change the weeks and commit that Transaction only after the
 * weeks are written.
 */
#include "board/WeekTransaction.h"

#include "data/Transaction.h"

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

bool sameWeek(const Week &a, const Week &b)
{
    // Weeks of different lengths never match; slot 0 is compared as well.
    if (a.spare != b.spare || a.slot.size() != b.slot.size())
        return false;
    for (std::size_t s = 0; s < a.slot.size(); ++s) {
        const TableSlot &x = a.slot[s];
        const TableSlot &y = b.slot[s];
        if (x.code != y.code || x.label != y.label || x.fixed != y.fixed)
            return false;
    }
    return true;
}

namespace {

// Code and label move; the fixed flag belongs to the period, not to the lesson.
void moveContent(TableSlot &to, TableSlot &from)
{
    to.code = from.code;
    to.label = from.label;
    from.code.clear();
    from.label.clear();
}

} // namespace

QString slotWords(const TimetableSource &timetable, int slot)
{
    if (slot < 1 || slot > timetable.slotCount())
        return QString::number(slot);
    // Slot 11 is day (11 - 1) / 8 + 1 = 2 and period (11 - 1) % 8 + 1 = 3, shown as day 2's
    // heading followed by 3.
    return timetable.dayHeading((slot - 1) / 8 + 1) + QString::number((slot - 1) % 8 + 1);
}

QString lessonWords(const TimetableSource &timetable, int staffId, int slot)
{
    const TableSlot s = timetable.slot(staffId, slot);
    // Code and label are trimmed and joined by a space; an empty slot reads as the blank marker.
    QString lesson = QString(s.code.trimmed() + u' ' + s.label.trimmed()).trimmed();
    if (lesson.isEmpty())
        lesson = u"(空き)"_s;
    return u"%1 %2 (教員 %3)"_s.arg(lesson, slotWords(timetable, slot)).arg(staffId);
}

WeekTransaction::WeekTransaction(TimetableSource &timetable) : m_timetable(timetable) {}

Week &WeekTransaction::week(int staffId)
{
    // A second call for the same teacher finds this entry and returns the same week, with any
    // changes already made.
    for (Entry &e : m_entries) {
        if (e.staffId == staffId)
            return e.after;
    }
    const Week w = m_timetable.week(staffId);
    // before and after start equal, so commit writes this week only if after has been changed.
    m_entries.push_back({staffId, w, w});
    return m_entries.back().after;
}

bool WeekTransaction::commit()
{
    std::map<int, Week> changed;
    for (const Entry &e : m_entries) {
        if (!sameWeek(e.before, e.after))
            changed[e.staffId] = e.after;
    }
    // When nothing changed, nothing is written and the commit succeeds.
    if (changed.empty() || m_timetable.writeWeeks(changed))
        return true;
    m_error = m_timetable.lastError();
    return false;
}

bool ExchangeLessons(TimetableSource &timetable, int teacherId, int partnerId, int sourceSlot,
                     int targetSlot, QString *error)
{
    const bool valid = teacherId != partnerId && timetable.validSlot(sourceSlot) &&
                       timetable.validSlot(targetSlot) && sourceSlot != targetSlot;
    if (!valid) {
        if (error)
            *error = u"交換できない組み合わせです。"_s;
        return false;
    }
    // The history text is built before the weeks change, so it names the lessons as they were.
    Transaction action(u"授業の交換: %1 ⇄ %2"_s.arg(lessonWords(timetable, teacherId, sourceSlot),
                                                    lessonWords(timetable, partnerId, targetSlot)));
    WeekTransaction tx(timetable);
    Week &partner = tx.week(partnerId);
    // The partner and the teacher differ, so each has its own week copy, and the two moves do not
    // affect each other.
    moveContent(partner.slot[sourceSlot], partner.slot[targetSlot]);
    Week &teacher = tx.week(teacherId);
    moveContent(teacher.slot[targetSlot], teacher.slot[sourceSlot]);
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return false;
    }
    // The history entry is committed only after the weeks are written, and its own failure is
    // reported through error.
    return action.commit(error);
}

bool MoveLesson(TimetableSource &timetable, int teacherId, int fromSlot, int toSlot, QString *error)
{
    if (!timetable.validSlot(fromSlot) || !timetable.validSlot(toSlot) || fromSlot == toSlot) {
        if (error)
            *error = u"移動できない組み合わせです。"_s;
        return false;
    }
    Transaction action(u"授業の移動: %1 → %2"_s.arg(lessonWords(timetable, teacherId, fromSlot),
                                                    slotWords(timetable, toSlot)));
    WeekTransaction tx(timetable);
    Week &w = tx.week(teacherId);
    moveContent(w.slot[toSlot], w.slot[fromSlot]);
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return false;
    }
    return action.commit(error);
}

} // namespace soranowa
