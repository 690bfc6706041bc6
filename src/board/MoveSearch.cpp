/*
 * Searches for the periods to which a teacher's single-class lesson could move by exchange. run
 * reads the source cell from the personal timetable and stops at once unless it holds an unfixed
 * single-class lesson within the day's periods; it then walks every blank displayed period and
 * every other teacher who has the same class code there, unfixed and not closed, and is free at
 * the source period. partnerFits decides each pair from the partner's week, the teacher's
 * DayPattern and DayCount, the search level and the rooms through SlotRules. Rows come out by day,
 * period and staff number.
 */
#include "board/MoveSearch.h"

#include "board/LessonCodes.h"
#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

using Stop = MoveSearchResult::Stop;

// True when the teacher has the class in some period of the day other than a homeroom.
bool teachesClassOn(const Week &week, int day, int periods, const QString &code)
{
    for (int p = 1; p <= periods; ++p) {
        const TableSlot &s = week.slot[slotIndex(day, p)];
        if (s.code == code && !containsLhr(s.label))
            return true;
    }
    return false;
}

bool runOfThreeAt(const QString &pattern, int firstPeriod)
{
    return pattern.mid(firstPeriod - 1, 3) == u"111"_s;
}

} // namespace

struct MoveSearch::Source
{
    int staffId = 0;
    int record = 0;
    int day = 0;
    int period = 0;
    int slot = 0;
    QString code;
    QString label;
    int room = 0; // R0
    Week week;
};

MoveSearch::MoveSearch(const PersonalTimetable &model)
    : m_model(model), m_school(model.school()), m_timetable(model.timetable()),
      m_rules(model.rules())
{
}

MoveSearchResult MoveSearch::run() const
{
    MoveSearchResult result;
    Source src;
    src.staffId = m_model.staffId();
    src.record = m_model.record();
    src.day = m_model.currentDay();
    src.period = m_model.currentPeriod();
    // With no teacher shown, nothing is read and the result keeps its defaults.
    if (src.staffId == 0)
        return result;
    // Day and period are checked before slotIndex uses them; a period past 8 stops here, one past
    // the day's own count only after the cell tests below.
    if (src.day < 1 || src.day > m_timetable.dayCount() || src.period < 1 || src.period > 8) {
        result.stop = Stop::BeyondPeriods;
        return result;
    }
    src.slot = slotIndex(src.day, src.period);
    src.week = m_timetable.week(src.staffId);
    const TableSlot &here = src.week.slot[src.slot];
    src.code = here.code;
    src.label = here.label;
    result.CheckKoma = src.code;
    result.CheckLabel = src.label;

    // Only a teacher's own single-class lesson moves here; groups, meetings, closed periods,
    // homerooms and fixed lessons stay where they are.
    if (src.code.isEmpty() && src.label.isEmpty())
        result.stop = Stop::EmptyCell;
    else if (src.code.contains(u'×'))
        result.stop = Stop::Closed;
    else if (containsLhr(src.label))
        result.stop = Stop::Lhr;
    else if (codeKind(src.code) != CodeKind::SingleClass)
        result.stop = Stop::NotSingleClass;
    else if (here.isFixed())
        result.stop = Stop::Fixed;
    else if (src.period > m_timetable.periodCount(src.day))
        result.stop = Stop::BeyondPeriods;
    else
        result.stop = Stop::None;
    // When the search does not run, the result goes back with only its stop and the source code
    // and label filled.
    if (!result.ran())
        return result;

    // R0 comes from the last assignment whose class code and label match, 0 when none does;
    // partnerFits compares it with the partner's room.
    src.room = m_model.lessonRoom(src.code, src.label);

    for (int day = 1; day <= m_timetable.dayCount(); ++day) {
        for (int period = 1; period <= m_timetable.periodCount(day); ++period) {
            // Only cells the display shows as blank are targets; the source cell itself is
            // skipped.
            if ((day == src.day && period == src.period) || !m_model.cell(day, period).isEmpty())
                continue;
            const int target = slotIndex(day, period);
            for (int partner = 1; partner <= 100; ++partner) {
                if (partner == src.staffId)
                    continue;
                TableSlot copy;
                const TableSlot &there = readSlot(m_timetable, partner, target, copy);
                // Most teachers do not teach the class: that is asked first.
                if (there.code != src.code || there.isFixed() || there.code.contains(u'×') ||
                    containsLhr(there.label))
                    continue;
                TableSlot sourceCopy;
                // The partner must be free at the source period to take the lesson there.
                if (!readSlot(m_timetable, partner, src.slot, sourceCopy).isEmpty())
                    continue;
                // The first partner that does not fit gives the target up.
                if (!partnerFits(src, partner, day, period))
                    break;
                const int partnerRecord = m_school.IdIndex(partner);
                result.rows.append({day, period, m_timetable.dayHeading(day),
                                    m_school.Name(partnerRecord), there.label, partner});
            }
        }
    }

    // Caption and headings are filled only for a search that ran.
    const QString name = m_school.Name(src.record);
    result.caption = name + u" 先生"_s;
    result.sourceText = m_model.cell(src.day, src.period).text;
    result.heading = u"["_s + m_timetable.dayHeading(src.day) + u"曜"_s +
                     QString::number(src.period) + u"限の移動先一覧]"_s;
    return result;
}

// Partner L takes the lesson at the source period and gives up (day, period); the teacher
// takes (day, period) and gives up the source period.
bool MoveSearch::partnerFits(const Source &src, int partnerId, int day, int period) const
{
    // Each rule below applies only under its level, so a higher search level drops more of them:
    // below 1 runs of three, below 2 runs of four, below 3 days 80% full, below 4 a second lesson
    // of the class on one day.
    const int level = m_model.SearchLevel();
    const bool sameDay = day == src.day;
    const int target = slotIndex(day, period);
    Week copy;
    const Week &partnerWeek = readWeek(m_timetable, partnerId, copy);

    // The partner's source day.
    const int sourcePeriods = m_timetable.periodCount(src.day);
    // On another day the partner must not already teach the class on the source day, or the
    // exchange would give them the class twice.
    if (!sameDay && level < 4 && teachesClassOn(partnerWeek, src.day, sourcePeriods, src.code))
        return false;
    // A period counts as taken when its label is not blank; p holds one character per period of
    // the source day.
    QString p(sourcePeriods, u' ');
    int busy = 0;
    for (int q = 1; q <= sourcePeriods; ++q) {
        if (!partnerWeek.slot[slotIndex(src.day, q)].label.isEmpty()) {
            p[q - 1] = u'1';
            ++busy;
        }
    }
    // On another day the partner gains a lesson on the source day; on the same day the two periods
    // trade places, so the count stays and the target period is cleared.
    if (!sameDay)
        ++busy;
    p[src.period - 1] = u'1';
    if (sameDay)
        p[period - 1] = u' ';
    if (level < 1 &&
        (runOfThreeAt(p, 1) || runOfThreeAt(p, 2) || runOfThreeAt(p, 4) || runOfThreeAt(p, 5)))
        return false;
    if (level < 2 && p.contains(u"1111"_s))
        return false;
    // With 6 periods and 4 taken, the extra lesson makes 5 / 6 ≈ 0.83, refused below level 3; with
    // 3 taken, 4 / 6 ≈ 0.67 passes.
    if (level < 3 && double(busy) / sourcePeriods >= 0.8)
        return false;

    // The teacher's target day, from the display.
    const QString before = m_model.DayPattern(day);
    QString q = before;
    q[period - 1] = u'1';
    if (sameDay)
        q[src.period - 1] = u' ';
    const int count = m_model.DayCount(day) + (sameDay ? 0 : 1);
    // For the teacher, a run of three refuses only when the move makes it; a run already in the
    // day pattern is left alone.
    if (level < 1) {
        for (const int first : {5, 1, 2, 4}) {
            if (runOfThreeAt(q, first) && !runOfThreeAt(before, first))
                return false;
        }
    }
    if (level < 2 && q.contains(u"1111"_s))
        return false;
    if (level < 3 && double(count) / m_timetable.periodCount(day) >= 0.8)
        return false;
    // src.week is the teacher's own week: the teacher must not already teach the class on the
    // target day.
    if (!sameDay && level < 4 &&
        teachesClassOn(src.week, day, m_timetable.periodCount(day), src.code))
        return false;

    // Rooms: the partner's lesson must have one; when the two rooms differ, each must be
    // free at its new time.
    const int partnerRecord = m_school.IdIndex(partnerId);
    const MasterRec &partner = m_school.master(partnerRecord);
    const QString partnerLabel = partnerWeek.slot[target].label;
    int partnerRoom = -1;
    // The partner's room comes from the first assignment for the class whose subject contains the
    // partner's label at the target; no such assignment, or room 0, refuses.
    for (const TantouEntry &e : partner.assign) {
        if (e.classCode == src.code && e.subject.contains(partnerLabel)) {
            partnerRoom = e.room;
            break;
        }
    }
    if (partnerRoom <= 0)
        return false;
    // Equal rooms need no check; otherwise KomaCheck is asked once with the partner's record at
    // the target slot and once with the teacher's record at the source slot, and any answer that
    // is not free refuses.
    if (partnerRoom != src.room) {
        if (!m_rules.KomaCheck({src.code, partnerRecord, target, src.room}).isFree())
            return false;
        if (!m_rules.KomaCheck({src.code, src.record, src.slot, partnerRoom}).isFree())
            return false;
    }
    return true;
}

} // namespace soranowa
