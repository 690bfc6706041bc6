// special import: weekdays of the regular timetable into special days.

#include "board/RegularTimetable.h"
#include "cli/SpecialCommand.h"
#include "special/OpenSpecialTimetable.h"
#include "special/WeekImport.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runImport(const Invocation &inv)
{
    QList<int> weekdays;
    QList<int> days;
    // Weekdays are 1..6, and days are limited to the special maximum.
    if (!intListOption(inv, u"weekdays"_s, 1, 6, &weekdays) ||
        !intListOption(inv, u"days"_s, 1, kSpecialMaxDays, &days))
        return 2;
    const bool defaults = inv.flag(u"defaults"_s);
    // Without --defaults the two lists must be non-empty and pair up. For example, "--weekdays 1,3
    // --days 2,4" copies weekday 1 into day 2 and weekday 3 into day 4. With --defaults the lists
    // are ignored.
    if (!defaults && (weekdays.isEmpty() || weekdays.size() != days.size())) {
        inv.err << u"--weekdays と --days に同じ数だけ指定するか、--defaults を付けて下さい。\n"_s;
        return 2;
    }
    SpecialTimetableAccess access;
    if (!access.open(inv))
        return 1;
    OpenSpecialTimetable &open = access.opened();
    const SpecialTimetableSettings &s = open.settings();
    ImportMapping mapping;
    if (defaults) {
        mapping = ImportMapping::defaults(s);
    } else {
        for (qsizetype i = 0; i < days.size(); ++i) {
            // Every target day is checked before anything is copied, so an unused day fails with
            // nothing changed.
            if (!s.dayInUse(days[i])) {
                inv.err << u"%1 日目は、この特編にないか時間数が 0 です。\n"_s.arg(days[i]);
                return 1;
            }
            mapping.mapDay(s, days[i], weekdays[i]);
        }
    }
    // The regular timetable is built from the same context and only read by the import.
    RegularTimetable regular(access.ctx());
    const ImportResult r =
        importRegular(regular, open.timetable(), s, mapping, !inv.flag(u"keep"_s));
    if (!r.ok) {
        inv.err << r.error << u'\n';
        return 1;
    }
    inv.out << importSummary(r) << u'\n';
    return 0;
}

const SpecialRegistrar registrar(
    {u"import"_s, u"copy weekdays of the regular timetable into special days"_s,
     u"soranowa-cli special import NAME (--weekdays 1,2,... --days 1,2,... | --defaults) "
     u"[--keep]\n\n"
     u"For every teacher, weekday w (1 = Monday .. 6 = Saturday) of the regular timetable is "
     u"copied period for period into special day d, for each pair of --weekdays and --days; "
     u"--defaults maps every day to the weekday of its date (規定値). Periods beyond a "
     u"weekday's periods copy nothing. --keep (上書きしない) keeps every special slot that "
     u"holds anything. The regular timetable is not changed."_s,
     runImport});

} // namespace
} // namespace soranowa::cli
