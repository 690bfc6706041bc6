#include "maker/AdjustmentPass.h"

#include "board/LessonCodes.h"
#include "board/MoveOrder.h"
#include "board/SlotRules.h"
#include "maker/MakerWorkspace.h"
#include "maker/PendingWeeks.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The partner's lesson at target moves to source, the teacher's at source moves to target;
// the fixed flags stay with their periods.
void exchange(PendingWeeks &pending, int teacher, int partner, int source, int target)
{
    Week &mine = pending.edit(teacher);
    Week &theirs = pending.edit(partner);
    theirs.slot[source].code = theirs.slot[target].code;
    theirs.slot[source].label = theirs.slot[target].label;
    theirs.slot[target].code.clear();
    theirs.slot[target].label.clear();
    mine.slot[target].code = mine.slot[source].code;
    mine.slot[target].label = mine.slot[source].label;
    mine.slot[source].code.clear();
    mine.slot[source].label.clear();
}

void put(PendingWeeks &pending, int teacher, int slot, const QString &code, const QString &label)
{
    Week &w = pending.edit(teacher);
    w.slot[slot].code = code;
    w.slot[slot].label = label;
}

} // namespace

void AdjustmentPass::NullDisp()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    s.markTableChanged();
    ClassVacancies &vacancies = s.vacancies();
    vacancies.rebuild();
    for (FailureRow &row : st.failures) {
        row.day = 0;
        row.period = 0;
    }
    const QStringList classes = vacancies.classCodes();
    for (int i = 0; i < classes.size(); ++i) {
        QList<std::pair<int, int>> free;
        for (int k = 1; k <= 6; ++k) {
            for (int l = 1; l <= s.periodCount(k); ++l) {
                if (vacancies.isFree(i, k, l))
                    free.append({k, l});
            }
        }
        qsizetype next = 0;
        for (FailureRow &row : st.failures) {
            if (row.classCode != classes[i] || next >= free.size())
                continue;
            row.day = free[next].first;
            row.period = free[next].second;
            ++next;
        }
    }
    s.failuresChanged();
}

void AdjustmentPass::KomaChousei()
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    PersonalTimetable &personal = s.personal();
    st.NokoriKoma = 0;
    st.SearchLevel += 1;
    personal.listTeachers();

    for (FailureRow &row : st.failures) {
        if (row.placed())
            continue;
        // The personal timetable shows the row's teacher; one it does not list is left.
        if (personal.positionOfRecord(row.record) < 0)
            continue;
        const int teacher = s.school().Id(row.record);
        personal.showTeacher(teacher);
        s.showTeacher(teacher);
        if (row.day < 1 || row.day > 6 || row.period < 1 || row.period > 8)
            continue;
        personal.setCurrentCell(row.day, row.period);
        personal.setSearchLevel(st.SearchLevel);

        const int slot = slotIndex(row.day, row.period);
        const TableSlot here = s.timetable().slot(teacher, slot);
        const QString &cur = here.code;
        QString result;
        bool endRound = false;
        // A meeting without a code takes the period as surely as a closed one; it is never
        // written over.
        if (cur.endsWith(u'×') || codeKind(cur) == CodeKind::Group ||
            (cur.isEmpty() && !here.label.isEmpty()))
            result = periodTaken(row, teacher, slot);
        else if (cur.isEmpty())
            result = periodFree(row, teacher, slot);
        else if (codeKind(cur) == CodeKind::SingleClass)
            result = periodTeaching(row, teacher, slot, &endRound);
        else
            continue;
        if (!result.isEmpty()) {
            row.result = result;
            row.hidden = row.placed();
        }
        if (endRound)
            break;
    }
    s.failuresChanged();
}

// Case 1: the teacher's period is closed or taken by a group or meeting. Another period of
// the teacher is looked for in which a colleague teaches the class and who is free at the
// class's free period: the colleague's lesson moves there, the teacher takes the other one.
QString AdjustmentPass::periodTaken(const FailureRow &row, int teacher, int e)
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    const PersonalTimetable &personal = s.personal();
    const MakerTimetable &timetable = s.timetable();
    const QString label = slotLabelOf(row.subject);
    for (int k = 1; k <= 6; ++k) {
        for (int j = 1; j <= s.periodCount(k); ++j) {
            if (!personal.cell(k, j).isEmpty())
                continue;
            QString pattern = personal.DayPattern(k);
            pattern[j - 1] = u'1';
            if (st.SearchLevel <= 2 && j <= 4 &&
                (pattern.mid(0, 3) == u"111"_s || pattern.mid(1, 3) == u"111"_s))
                continue;
            if (st.SearchLevel <= 2 && pattern.contains(u"1111"_s))
                continue;
            const int g = slotIndex(k, j);
            for (int m = 1; m <= 100; ++m) {
                const TableSlot &there = timetable.slotRef(m, g);
                // Exactly this class (1-1 is not 1-10), never a homeroom, never over
                // anything the colleague has at the class's free period.
                if (there.isFixed() || there.code != row.classCode ||
                    containsLhrAnyCase(there.label) || !timetable.slotRef(m, e).isEmpty())
                    continue;
                if (s.school().IdIndex(m) == 0)
                    continue;
                const int room2 = roomOf(m, row.classCode, there.label);
                PendingWeeks pending(s.timetable());
                put(pending, m, e, there.code, there.label);
                put(pending, m, g, QString(), QString());
                put(pending, teacher, g, row.classCode, label);
                if (!fitsAfter(pending, {{teacher, g, row.classCode, row.room},
                                         {m, e, row.classCode, room2}}))
                    continue;
                commit(pending);
                return u"ooo"_s;
            }
        }
    }
    ++st.NokoriKoma;
    return u"xxx"_s;
}

// Case 2: the teacher is free then but already has the class that day. Each such lesson
// of the day is offered to the move search; the first exchange to another day frees the
// day. Without one the lesson is placed anyway, the class meeting the teacher twice.
QString AdjustmentPass::periodFree(const FailureRow &row, int teacher, int e)
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    PersonalTimetable &personal = s.personal();
    const int record = s.school().IdIndex(teacher);
    const QString label = slotLabelOf(row.subject);
    // Whatever else happens, the lesson itself must be allowed in that period.
    if (!s.placementTest(row.classCode, record, e, row.room)) {
        ++st.NokoriKoma;
        return u"xx"_s;
    }
    const int b = row.day;
    for (int j = 1; j <= s.periodCount(b); ++j) {
        const PersonalCell cell = personal.cell(b, j);
        if (cell.firstLine() != row.classCode || containsLhrAnyCase(cell.text))
            continue;
        personal.setCurrentCell(b, j);
        const MoveSearchResult search = personal.KomaSerch();
        const int source = slotIndex(b, j);
        const TableSlot moving = s.timetable().slot(teacher, source);
        for (const OrderedMove &c : orderMoves(personal, search)) {
            if (c.day == b || c.partner == 0)
                continue;
            const int target = slotIndex(c.day, c.period);
            const TableSlot partnerLesson = s.timetable().slot(c.partner, target);
            PendingWeeks pending(s.timetable());
            exchange(pending, teacher, c.partner, source, target);
            put(pending, teacher, e, row.classCode, label);
            if (!fitsAfter(pending, {{c.partner, source, partnerLesson.code,
                                      roomOf(c.partner, partnerLesson.code, partnerLesson.label)},
                                     {teacher, target, moving.code,
                                      roomOf(teacher, moving.code, moving.label)},
                                     {teacher, e, row.classCode, row.room}}))
                continue;
            commit(pending);
            return u"oo"_s;
        }
        ++st.NokoriKoma;
    }
    PendingWeeks pending(s.timetable());
    put(pending, teacher, e, row.classCode, label);
    commit(pending);
    return u"oo-"_s;
}

// Case 3: the teacher teaches another class then. That lesson moves by exchange with a
// colleague's lesson of its class, and the listed lesson takes its period.
QString AdjustmentPass::periodTeaching(const FailureRow &row, int teacher, int e, bool *endRound)
{
    MakerWorkspace &s = m_work;
    MakerState &st = s.state();
    PersonalTimetable &personal = s.personal();
    const QString label = slotLabelOf(row.subject);
    const TableSlot cur = s.timetable().slot(teacher, e);
    const MoveSearchResult search = personal.KomaSerch();
    const QList<OrderedMove> candidates = orderMoves(personal, search);
    if (!candidates.isEmpty() && candidates.first().partner < 1)
        return {};
    for (const OrderedMove &c : candidates) {
        if (c.partner < 1)
            continue;
        const int target = slotIndex(c.day, c.period);
        const TableSlot partnerLesson = s.timetable().slot(c.partner, target);
        PendingWeeks pending(s.timetable());
        exchange(pending, teacher, c.partner, e, target);
        put(pending, teacher, e, row.classCode, label);
        if (!fitsAfter(pending, {{c.partner, e, partnerLesson.code,
                                  roomOf(c.partner, partnerLesson.code, partnerLesson.label)},
                                 {teacher, target, cur.code, roomOf(teacher, cur.code, cur.label)},
                                 {teacher, e, row.classCode, row.room}}))
            continue;
        commit(pending);
        return u"o"_s;
    }
    ++st.NokoriKoma;
    if (st.SearchLevel >= 4)
        *endRound = true;
    return u"x"_s;
}

bool AdjustmentPass::fitsAfter(const PendingWeeks &pending,
                               std::initializer_list<Placement> placements) const
{
    const SlotRules rules(m_work.school(), pending);
    for (const Placement &p : placements) {
        const int record = m_work.school().IdIndex(p.staffId);
        if (!rules.KomaCheck({p.code, record, p.slot, p.room}).isFree())
            return false;
    }
    return true;
}

int AdjustmentPass::roomOf(int staffId, const QString &code, const QString &label) const
{
    const MasterRec &rec = m_work.school().master(m_work.school().IdIndex(staffId));
    for (const TantouEntry &entry : rec.assign) {
        if (entry.classCode == code && entry.subject.contains(label))
            return entry.room;
    }
    return 0;
}

void AdjustmentPass::commit(PendingWeeks &pending)
{
    if (!pending.commit())
        throw MakerWriteError{pending.lastError()};
    m_work.markTableChanged();
}

} // namespace soranowa
