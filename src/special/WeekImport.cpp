/*
 * Turns keys typed into the import screen's mapping table into cell text, and reads those cells
 * back as mapping rows. Also builds the default and per-day mappings. Copies mapped regular slots
 * into every teacher's special week and writes only the weeks that changed. All of it runs inside
 * one Transaction, and the summary counts the lessons found in the copied slots.
 */
#include "special/WeekImport.h"

#include "board/LessonCodes.h"
#include "board/TimetableSource.h"
#include "data/Records.h"
#include "data/TextUtil.h"
#include "data/Transaction.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Position i + 1 of this string is weekday i + 1, so 月 is 1 and 土 is 6; there is no Sunday.
const QString kWeekdays = QStringLiteral("月火水木金土");

} // namespace

QString weekdayChar(int weekday)
{
    return weekday >= 1 && weekday <= 6 ? kWeekdays.mid(weekday - 1, 1) : QString();
}

std::optional<QString> typeIntoWeekdayCell(QChar typed)
{
    // The typed key is passed through Narrow first, and only a result that is one character from
    // '1' to '6' is taken. For example, '3' becomes 3 and then 水.
    const QString ch = Narrow(QString(typed));
    if (ch.size() != 1 || ch[0] < u'1' || ch[0] > u'6')
        return std::nullopt;
    return weekdayChar(ch[0].unicode() - u'0');
}

std::optional<QString> typeIntoPeriodCell(QChar typed)
{
    // Any single digit, '-' or '.' is returned as the whole new cell text; the period cell is
    // never appended to.
    const QString ch = Narrow(QString(typed));
    if (ch.size() != 1 || !(ch[0].isDigit() || ch[0] == u'-' || ch[0] == u'.'))
        return std::nullopt;
    return ch;
}

ImportMapping::Row mappingRow(const QString &weekdayText, const QString &periodText)
{
    const QString w = weekdayText.trimmed();
    // A text that is not exactly one character, or a character missing from kWeekdays, gives 0,
    // because indexOf returns -1. For example, "木" gives 4 and "日" gives 0. A period of 0 or one
    // beyond the weekday's count is later skipped by importRegular.
    const int weekday = w.size() == 1 ? static_cast<int>(kWeekdays.indexOf(w)) + 1 : 0;
    return {weekday, LeadingNumber(periodText)};
}

ImportMapping ImportMapping::defaults(const SpecialTimetableSettings &s)
{
    ImportMapping m;
    for (int d = 1; d <= s.dayCount && d <= kSpecialMaxDays; ++d) {
        const QDate date = s.date(d);
        // Monday..Saturday keep their dayOfWeek number 1..6. A Sunday (7) or an invalid date
        // leaves the whole day unmapped.
        const int weekday = date.isValid() && date.dayOfWeek() <= 6 ? date.dayOfWeek() : 0;
        for (int p = 1; p <= s.periods[d]; ++p)
            m.slot[slotIndex(d, p)] = {weekday, weekday ? p : 0};
    }
    return m;
}

void ImportMapping::mapDay(const SpecialTimetableSettings &s, int day, int weekday)
{
    if (day < 1 || day > kSpecialMaxDays)
        return;
    // Rows past the day's period count are cleared, so a shorter day does not keep rows from an
    // earlier mapping.
    for (int p = 1; p <= kSpecialMaxPeriods; ++p)
        slot[slotIndex(day, p)] = p <= s.periods[day] ? Row{weekday, p} : Row{};
}

QString importSummary(const ImportResult &result)
{
    // The message depends on lessons found, not on slots changed, so a repeated import of the same
    // data still reports its lessons.
    if (result.lessonsTaken == 0)
        return u"取り込む授業はありませんでした。"_s;
    return u"%1 人の %2 コマの授業を取り込みました。"_s.arg(result.teachersTaught)
        .arg(result.lessonsTaken);
}

ImportResult importRegular(const TimetableSource &regular, TimetableSource &special,
                           const SpecialTimetableSettings &s, const ImportMapping &mapping,
                           bool overwrite)
{
    ImportResult result;
    // Every teacher's week or none: a write that fails puts back the weeks written before it.
    Transaction action(u"特編への取り込み"_s);
    for (int staff = 1; staff <= 100; ++staff) {
        const Week from = regular.week(staff);
        Week to = special.week(staff);
        int changed = 0;
        int lessons = 0;
        for (int d = 1; d <= s.dayCount && d <= kSpecialMaxDays; ++d) {
            for (int p = 1; p <= s.periods[d]; ++p) {
                const int k = slotIndex(d, p);
                TableSlot &target = to.slot[k];
                if (!overwrite && !target.isEmpty())
                    continue;
                const ImportMapping::Row row = mapping.slot[k];
                if (row.weekday < 1 || row.weekday > 6 || row.period < 1 ||
                    row.period > regular.periodCount(row.weekday))
                    continue;
                const TableSlot &source = from.slot[slotIndex(row.weekday, row.period)];
                // Lessons are counted before the difference test. A slot that already held the
                // same lesson still counts, while a slot kept because overwrite is off does not.
                // For example, a teacher whose 3 lessons are already in place adds 3 to
                // lessonsTaken and 1 to teachersTaught, yet no week is written for them.
                if (isLessonCode(source.code))
                    ++lessons;
                if (target.code != source.code || target.label != source.label ||
                    target.fixed != source.fixed) {
                    target = source;
                    ++changed;
                }
            }
        }
        result.lessonsTaken += lessons;
        result.teachersTaught += lessons > 0 ? 1 : 0;
        if (changed == 0)
            continue;
        // Returning here skips the commit, so the transaction is left uncommitted.
        if (!special.writeWeek(staff, to)) {
            result.ok = false;
            result.error = special.lastError();
            return result;
        }
        result.slotsCopied += changed;
        ++result.weeksWritten;
    }
    // If the commit fails, the copy and week counts are zeroed so that they do not report writes
    // that were not kept.
    if (!action.commit(&result.error)) {
        result.ok = false;
        result.slotsCopied = 0;
        result.weeksWritten = 0;
    }
    return result;
}

} // namespace soranowa
