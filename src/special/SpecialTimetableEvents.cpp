/*
 * Maps Tenkai.Dat record numbers to event codes, checks an event's placement against the special
 * settings and writes events into a TimetableSource. placeEvent validates first, opens a
 * Transaction, calls removeEvent to clear the code's old slots, then builds changed weeks in a map
 * keyed by staff number. It writes them in one writeWeeks call and commits. Staff are numbered
 * 1..100, and slots are addressed by slotIndex of a one-based day and period.
 */
#include "special/SpecialTimetableEvents.h"

#include "board/TimetableSource.h"
#include "data/TextUtil.h"
#include "data/Transaction.h"
#include "special/SpecialTimetableSettings.h"

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Letters 27..52 of each grade's block of 52 records are events, and 27 is #A.
constexpr int kFirstEventLetter = 27; // #A

int letterIndex(int tenkaiRecord)
{
    // Example: record 79 gives (78 % 52) + 1 = 27, the first event letter of grade 2.
    return (tenkaiRecord - 1) % 52 + 1;
}

bool writeAll(TimetableSource &special, const std::map<int, Week> &weeks, EventResult &result)
{
    // An empty map counts as success with nothing written. On failure the count is reset and the
    // source's error becomes the message.
    if (!weeks.empty() && !special.writeWeeks(weeks)) {
        result.ok = false;
        result.message = special.lastError();
        result.weeksWritten = 0;
        return false;
    }
    // Added, not assigned, so callers can add counts from earlier steps.
    result.weeksWritten += static_cast<int>(weeks.size());
    return true;
}

} // namespace

bool isEventRecord(int tenkaiRecord)
{
    // 156 = three grades of 52 records.
    return tenkaiRecord >= 1 && tenkaiRecord <= 156 &&
           letterIndex(tenkaiRecord) >= kFirstEventLetter;
}

QString eventCode(int tenkaiRecord)
{
    if (!isEventRecord(tenkaiRecord))
        return {};
    // Example: record 104 gives grade 103 / 52 + 1 = 2 and letter index 52, so 'A' + 25 = 'Z' and
    // the code "2-#Z".
    const int grade = (tenkaiRecord - 1) / 52 + 1;
    const QChar letter(u'A' + letterIndex(tenkaiRecord) - kFirstEventLetter);
    return QString::number(grade) + u"-#"_s + letter;
}

QList<int> eventDays(const SpecialTimetableSettings &s)
{
    QList<int> days;
    // Limited to dayCount and to 10; days with no periods are left out of the list.
    for (int d = 1; d <= s.dayCount && d <= kSpecialMaxDays; ++d) {
        if (s.periods[d] > 0)
            days << d;
    }
    return days;
}

QStringList eventDayItems(const SpecialTimetableSettings &s)
{
    QStringList items;
    for (const int d : eventDays(s))
        items << s.dayHeading(d);
    return items;
}

QStringList eventPeriodItems(const SpecialTimetableSettings &s, int day)
{
    QStringList items;
    // An out-of-range day gets an empty list rather than indexing past periods.
    if (day < 1 || day > kSpecialMaxDays)
        return items;
    for (int p = 1; p <= s.periods[day]; ++p)
        items << QString::number(p) + u"限"_s;
    return items;
}

QString eventPlacementProblem(const TenkaiRec &event, const SpecialTimetableSettings &s)
{
    // The checks run in a fixed order and the first failure is returned; the count must be 1..6.
    const int n = event.periods;
    if (n < 1 || n > 6)
        return u"単位数を登録して下さい"_s;
    for (int i = 0; i < n; ++i) {
        if (event.placeDay[i] < 0)
            return u"曜日を指定して下さい"_s;
    }
    for (int i = 0; i < n; ++i) {
        if (event.placePeriod[i] < 0)
            return u"時間を指定して下さい"_s;
    }
    bool anyClass = false;
    for (const uint8_t flag : event.classFlags)
        anyClass = anyClass || flag != 0;
    if (!anyClass)
        return u"対象クラスを指定して下さい"_s;
    // A placement on a day or period the special timetable does not have would land in
    // slots nobody sees.
    for (int i = 0; i < n; ++i) {
        // placeDay and placePeriod are zero-based. For example, placeDay 2 and placePeriod 0 mean
        // day 3, period 1, which must lie within dayCount and that day's periods.
        const int day = event.placeDay[i] + 1;
        const int period = event.placePeriod[i] + 1;
        if (day > s.dayCount || day > kSpecialMaxDays || period > s.periods[day])
            return u"%1 番目の時間 (%2日目 %3限) は、この特編にありません。"_s.arg(i + 1)
                .arg(day)
                .arg(period);
    }
    bool anyTeacher = false;
    // Only staff numbers 1..100 count as a teacher.
    for (const int16_t t : event.teacher)
        anyTeacher = anyTeacher || (t >= 1 && t <= 100);
    if (!anyTeacher)
        return u"教員を指定して下さい"_s;
    return {};
}

EventResult placeEvent(const TenkaiRec &event, int tenkaiRecord, TimetableSource &special,
                       const SpecialTimetableSettings &s)
{
    EventResult result;
    const QString code = eventCode(tenkaiRecord);
    // A record outside the event letters is refused before anything is touched.
    if (code.isEmpty()) {
        result.ok = false;
        result.message = u"行事は「#」の付いたグループ (#A～#Z) です。"_s;
        return result;
    }
    result.message = eventPlacementProblem(event, s);
    if (!result.message.isEmpty()) {
        result.ok = false;
        return result;
    }
    // Taking the event out of its former places and putting it in the new: one action.
    Transaction action(u"行事 [%1] の配置"_s.arg(code));
    EventResult removed = removeEvent(code, special);
    // When removal fails, its result is returned at once and the transaction is not committed.
    if (!removed.ok)
        return removed;

    std::map<int, Week> weeks;
    // Each staff member's week is loaded once and cached, so placements for the same teacher build
    // up in one Week before writing.
    auto weekOf = [&](int staff) -> Week & {
        auto it = weeks.find(staff);
        if (it == weeks.end())
            it = weeks.emplace(staff, special.week(staff)).first;
        return it->second;
    };
    for (int i = 0; i < event.periods; ++i) {
        const int k = slotIndex(event.placeDay[i] + 1, event.placePeriod[i] + 1);
        // Each of the 15 parallel-lesson entries gets the slot; numbers outside 1..100 are
        // skipped.
        for (int m = 0; m < 15; ++m) {
            const int staff = event.teacher[m];
            if (staff < 1 || staff > 100)
                continue;
            TableSlot &slot = weekOf(staff).slot[k];
            slot.code = code;
            // The subject is cut to 6 bytes and cleaned before it becomes the slot label.
            slot.label = CleanStr(LeftByte(event.subject[m], 6));
        }
    }
    // The whole grade takes part: its other lessons at the first placement go.
    const int first = slotIndex(event.placeDay[0] + 1, event.placePeriod[0] + 1);
    // The grade is the code's first character, for example '2' for "2-#A". Any slot whose code
    // starts with it but is not this event is emptied.
    const QChar grade = code.front();
    for (int staff = 1; staff <= 100; ++staff) {
        const TableSlot current =
            weeks.count(staff) ? weeks[staff].slot[first] : special.slot(staff, first);
        const QString c = CleanStr(current.code);
        if (c != code && c.startsWith(grade)) {
            TableSlot &slot = weekOf(staff).slot[first];
            slot.code.clear();
            slot.label.clear();
            slot.fixed = u"0"_s;
        }
    }
    writeAll(special, weeks, result);
    result.weeksWritten += removed.weeksWritten;
    // A failed commit overrides the result, with no weeks counted as written.
    if (QString failure; !action.commit(&failure)) {
        result.ok = false;
        result.message = failure;
        result.weeksWritten = 0;
    }
    return result;
}

EventResult removeEvent(const QString &code, TimetableSource &special, const QList<int> &days)
{
    EventResult result;
    // An empty code removes nothing and returns a successful result.
    const QString wanted = CleanStr(code);
    if (wanted.isEmpty())
        return result;
    std::map<int, Week> weeks;
    for (int staff = 1; staff <= 100; ++staff) {
        Week week = special.week(staff);
        bool changed = false;
        // A slot's day comes from (k - 1) / 8 + 1, so k = 17 is day 3.
        for (int k = 1; k <= special.slotCount() && k < static_cast<int>(week.slot.size()); ++k) {
            if (!days.isEmpty() && !days.contains((k - 1) / 8 + 1))
                continue;
            TableSlot &slot = week.slot[k];
            if (CleanStr(slot.code) == wanted) {
                // The fixed flag is left as it was.
                slot.code.clear();
                slot.label.clear();
                changed = true;
            }
        }
        // Only weeks that changed are collected for writing.
        if (changed)
            weeks.emplace(staff, std::move(week));
    }
    writeAll(special, weeks, result);
    return result;
}

} // namespace soranowa
