/*
 * Builds the Monday-to-Saturday week of a date as it is actually taught and gives it to the
 * timetable views and the planner through the TimetableSource interface. schoolDayOf decides each
 * day's period count, checking a special timetable's dated day first, then holidays and Sunday,
 * then the settings. The constructor copies every staff member's slots for each school day from
 * the special or the regular timetable, then applies the daily changes that touch the week. apply
 * rewrites the slots a change touches. In display mode it leaves "→" notes where a lesson left,
 * and writes are refused. datedWeekForDisplay sets display mode before applying the changes, so
 * the notes appear.
 */
#include "daily/DatedWeek.h"

#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "calendar/Holidays.h"
#include "core/AppContext.h"
#include "daily/DailyRecords.h"
#include "daily/SpecialDays.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

SchoolDay schoolDayOf(AppContext &ctx, const SpecialDays &special, const QDate &date)
{
    SchoolDay day;
    // An invalid date yields a SchoolDay with zero periods, so it is never a school day.
    if (!date.isValid())
        return day;
    // A dated day of a special timetable is checked first, so it is taught even when it falls on a
    // holiday or a Sunday, and it uses that timetable's own period count.
    if (const SpecialDay *s = special.dayOf(date)) {
        day.periods = std::clamp(s->periods, 0, 8);
        day.specialName = s->name;
        day.specialDay = s->day;
        return day;
    }
    day.holiday = holidayName(date);
    if (!day.holiday.isEmpty() || date.dayOfWeek() == 7)
        return day;
    // PeriodCount is indexed by dayOfWeek (1 = Monday … 6 = Saturday). A value outside 0..8 is
    // clamped, and 0 makes the weekday a non-school day.
    day.periods = std::clamp(ctx.settings.PeriodCount[date.dayOfWeek()], 0, 8);
    return day;
}

// The subject is ignored; every self-study slot shows the same label.
QString selfStudyLabel(const QString &)
{
    return u"自習"_s;
}

DatedWeek::DatedWeek(AppContext &ctx, const SpecialDays &special, const QDate &anyDay,
                     const DailyBook *changes)
    : m_monday(mondayOf(anyDay))
{
    RegularTimetable regular(ctx);
    // Every staff week gets 49 slots before anything else, so slotIndex lookups and heldSlot
    // pointers stay in range even for days with no lessons.
    for (int staff = 1; staff <= 100; ++staff)
        m_weeks[staff].slot.resize(49);
    for (int day = 1; day <= 6; ++day) {
        const QDate date = dateOf(day);
        m_days[day] = schoolDayOf(ctx, special, date);
        // Non-school days keep blank slots.
        if (!m_days[day].isSchoolDay())
            continue;
        const SpecialDay *s = special.dayOf(date);
        for (int staff = 1; staff <= 100; ++staff) {
            Week &w = m_weeks[staff];
            for (int p = 1; p <= 8; ++p) {
                // A special day reads its timetable at its own day number (s->day), not at the
                // weekday, so day 3 of a special timetable held on a Monday supplies Monday's
                // periods.
                w.slot[slotIndex(day, p)] = s ? s->timetable->slot(staff, slotIndex(s->day, p))
                                              : regular.slot(staff, slotIndex(day, p));
            }
        }
    }
    if (changes) {
        for (const DailyChange &c : changes->changes) {
            // A swap is applied when either of its two dates falls in this week. apply itself
            // skips the half outside the week. Here m_display is still false, so slots that lose a
            // lesson become blank.
            if (dayOf(c.date) || (c.kind == ChangeKind::Swap && dayOf(c.otherDate)))
                apply(c);
        }
    }
}

int DatedWeek::dayOf(const QDate &date) const
{
    const qint64 offset = m_monday.daysTo(date);
    // Example: with Monday 2026-04-06, the date 2026-04-08 is offset 2, so day 3. A Sunday is
    // offset 6 and an earlier week gives a negative offset; both return 0.
    return offset >= 0 && offset < 6 ? int(offset) + 1 : 0;
}

int DatedWeek::periodCount(int day) const
{
    return day >= 1 && day <= 6 ? m_days[day].periods : 0;
}

QString DatedWeek::dayHeading(int day) const
{
    if (day < 1 || day > 6)
        return {};
    // DayChars is indexed by day number, 1 = Monday.
    const QString weekday = AppContext::DayChars().mid(day, 1);
    if (!m_display)
        return weekday;
    const QDate d = dateOf(day);
    // In display mode the heading becomes month/day followed by the weekday character.
    return u"%1/%2%3"_s.arg(d.month()).arg(d.day()).arg(weekday);
}

Week DatedWeek::week(int staffId) const
{
    // An out-of-range staff number gets a blank week that still has the full 49 slots.
    if (staffId < 1 || staffId > 100) {
        Week blank;
        blank.slot.resize(49);
        return blank;
    }
    return m_weeks[staffId];
}

TableSlot DatedWeek::slot(int staffId, int s) const
{
    if (staffId < 1 || staffId > 100 || !validSlot(s))
        return {};
    return m_weeks[staffId].slot[s];
}

const TableSlot *DatedWeek::heldSlot(int staffId, int s) const
{
    if (staffId < 1 || staffId > 100 || !validSlot(s))
        return nullptr;
    // The pointer points into m_weeks and is valid only while this object lives. A later writeWeek
    // or apply changes what it shows.
    return &m_weeks[staffId].slot[s];
}

const Week *DatedWeek::heldWeek(int staffId) const
{
    return staffId >= 1 && staffId <= 100 ? &m_weeks[staffId] : nullptr;
}

bool DatedWeek::writeWeek(int staffId, const Week &week)
{
    if (m_display) {
        m_lastError =
            u"日付を指定した時間割は表示のみです。その日の変更は日課変更で行って下さい。"_s;
        return false;
    }
    if (staffId < 1 || staffId > 100)
        return false;
    m_weeks[staffId] = week;
    // The resize keeps the 49-slot rule even when the caller passes a shorter or longer week.
    m_weeks[staffId].slot.resize(49);
    return true;
}

void DatedWeek::apply(const DailyChange &c)
{
    // at returns null when the date is outside this week or the staff number or period is out of
    // range, so only the parts of a change that fall in this week are written.
    auto at = [&](int staff, const QDate &date, int period) -> TableSlot * {
        const int day = dayOf(date);
        if (!day || staff < 1 || staff > 100 || period < 1 || period > 8)
            return nullptr;
        return &m_weeks[staff].slot[slotIndex(day, period)];
    };
    auto whereTo = [&](const QDate &date, int period) -> QString {
        // dayOfWeek % 7 maps Monday..Saturday to DayChars indices 1..6, the same indices
        // dayHeading uses.
        return u"→"_s + AppContext::DayChars().mid(date.dayOfWeek() % 7, 1) +
               QString::number(period);
    };
    // What a view shows where a lesson has left; the planner's week keeps the period free.
    auto left = [&](const QString &note) {
        return m_display ? TableSlot{{}, note, {}} : TableSlot{};
    };
    // A swap touches four slots. The absent teacher's period takes a note and the partner teaches
    // the class there with the partner's own subject. At the other date and period it is the other
    // way round.
    if (c.kind == ChangeKind::Swap) {
        if (TableSlot *s = at(c.absentId, c.date, c.period))
            *s = left(whereTo(c.otherDate, c.otherPeriod));
        if (TableSlot *s = at(c.teacherId, c.date, c.period))
            *s = {c.code, c.otherLabel, {}};
        if (TableSlot *s = at(c.teacherId, c.otherDate, c.otherPeriod))
            *s = left(whereTo(c.date, c.period));
        if (TableSlot *s = at(c.absentId, c.otherDate, c.otherPeriod))
            *s = {c.code, c.label, {}};
        return;
    }
    // The absent teacher's slot is cleared only if it still holds the changed lesson's code, so a
    // slot already rewritten by an earlier change is not wiped.
    if (TableSlot *s = at(c.absentId, c.date, c.period); s && s->code == c.code)
        *s = left(u"→"_s + changeKindName(c.kind));
    if (TableSlot *s = at(c.teacherId, c.date, c.period))
        *s = {c.code, c.kind == ChangeKind::SelfStudy ? selfStudyLabel(c.label) : c.label, {}};
}

std::shared_ptr<TimetableSource> datedWeekForDisplay(AppContext &ctx, const QDate &date,
                                                     QString *error)
{
    DailyBook book;
    // The changes file is read first; if it cannot be read, nullptr is returned and *error holds
    // the message.
    if (!book.load(ctx.dataDir(), error))
        return nullptr;
    const SpecialDays special(ctx.dataDir());
    // Built plain, then the changes put in as a display week puts them: with notes of where
    // lessons went.
    auto week = std::make_shared<DatedWeek>(ctx, special, date, nullptr);
    week->setForDisplay(true);
    for (const DailyChange &c : book.changes) {
        if (week->dayOf(c.date) || (c.kind == ChangeKind::Swap && week->dayOf(c.otherDate)))
            week->apply(c);
    }
    return week;
}

} // namespace soranowa
