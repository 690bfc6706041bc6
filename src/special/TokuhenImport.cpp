/*
 * Builds the table that says which regular weekday and period each special period copies, and
 * copies those regular slots into the special weeks. Each teacher's special week is loaded,
 * changed in memory and written back only if some slot really changed. The first failed write ends
 * the import, and the result counts only the weeks written before it.
 */
#include "special/TokuhenImport.h"

#include "board/TimetableSource.h"
#include "data/Records.h"

namespace soranowa {

ImportMapping ImportMapping::defaults(const TokuhenSettings &s)
{
    ImportMapping m;
    for (int d = 1; d <= s.TokuDays && d <= kTokuMaxDays; ++d) {
        const QDate date = s.date(d);
        // QDate::dayOfWeek is 1 for Monday to 7 for Sunday. A date on a Wednesday gives 3, so
        // period p of that day copies {3, p}. A Sunday or an invalid date gives 0, and every
        // period of the day stays {0, 0}, which the import skips.
        const int weekday = date.isValid() && date.dayOfWeek() <= 6 ? date.dayOfWeek() : 0;
        for (int p = 1; p <= s.TokuPeriods[d]; ++p)
            m.slot[slotIndex(d, p)] = {weekday, weekday ? p : 0};
    }
    return m;
}

// Periods beyond the day's count are reset to an empty row. A day with 5 periods mapped to weekday
// 2 gets {2,1}..{2,5}, and rows 6..8 are cleared. The weekday is stored unchecked; the import
// skips rows outside 1..6.
void ImportMapping::mapDay(const TokuhenSettings &s, int day, int weekday)
{
    if (day < 1 || day > kTokuMaxDays)
        return;
    for (int p = 1; p <= kTokuMaxPeriods; ++p)
        slot[slotIndex(day, p)] = p <= s.TokuPeriods[day] ? Row{weekday, p} : Row{};
}

ImportResult importRegular(const TimetableSource &regular, TimetableSource &special,
                           const TokuhenSettings &s, const ImportMapping &mapping, bool overwrite)
{
    ImportResult result;
    for (int staff = 1; staff <= 100; ++staff) {
        const Week from = regular.week(staff);
        Week to = special.week(staff);
        int changed = 0;
        for (int d = 1; d <= s.TokuDays && d <= kTokuMaxDays; ++d) {
            for (int p = 1; p <= s.TokuPeriods[d]; ++p) {
                const int k = slotIndex(d, p);
                TableSlot &target = to.slot[k];
                // Without overwrite, a special slot that already holds anything is left alone.
                if (!overwrite && !target.isEmpty())
                    continue;
                const ImportMapping::Row row = mapping.slot[k];
                if (row.weekday < 1 || row.weekday > 6 || row.period < 1 ||
                    row.period > regular.periodCount(row.weekday))
                    continue;
                const TableSlot &source = from.slot[slotIndex(row.weekday, row.period)];
                // Copying only real differences keeps `changed` at 0 for a week that already
                // matches, so that week is not rewritten.
                if (target.code != source.code || target.label != source.label ||
                    target.fixed != source.fixed) {
                    target = source;
                    ++changed;
                }
            }
        }
        if (changed == 0)
            continue;
        if (!special.writeWeek(staff, to)) {
            result.ok = false;
            result.error = special.lastError();
            return result;
        }
        result.slotsCopied += changed;
        ++result.weeksWritten;
    }
    return result;
}

} // namespace soranowa
