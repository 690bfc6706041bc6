// ical: a teacher's lessons as a calendar file (.ics).

#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "core/AppContext.h"
#include "exchange/CalendarFile.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runIcal(const Invocation &inv)
{
    // --id must be a staff number from 1 to 32767. Missing or out of range, intOption gives no
    // value and the command exits 2.
    const auto id = intOption(inv, u"id"_s, 1, 32767);
    if (!id)
        return 2;
    // Both dates must be ISO dates such as 2027-04-06. Missing or malformed text gives an invalid
    // QDate, which is refused just below. The order of from and to is not checked here.
    const QDate from = QDate::fromString(inv.option(u"from"_s), Qt::ISODate);
    const QDate to = QDate::fromString(inv.option(u"to"_s), Qt::ISODate);
    const QString path = inv.option(u"out"_s);
    if (!from.isValid() || !to.isValid()) {
        inv.err << u"--from と --to に日付を 2027-04-06 の形で指定して下さい。\n"_s;
        return 2;
    }
    // Only a non-empty --out is required; its extension is not checked.
    if (path.isEmpty()) {
        inv.err << u"--out に書き出すファイル (.ics) を指定して下さい。\n"_s;
        return 2;
    }
    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    CalendarFileResult result;
    QString error;
    // writeTeacherCalendar writes the file and fills result with the event count, skipped days and
    // time problems.
    if (!writeTeacherCalendar(ctx, *id, from, to, path, &result, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    // Time problems go to the error stream but do not fail the command, which still exits 0.
    for (const QString &p : std::as_const(result.timeProblems))
        inv.err << p << u'\n';
    if (inv.flag(u"verbose"_s)) {
        for (const QString &day : std::as_const(result.skippedDays))
            inv.out << u"授業なし: "_s << day << u'\n';
    }
    // The summary counts the written events and the days left out. For example, 120 events with 3
    // skipped days reports 120 and 3.
    inv.out << u"%1 に %2 件の授業を書き出しました (%3 〜 %4、休日 %5 日を除く)\n"_s
                   .arg(QDir::toNativeSeparators(path))
                   .arg(result.events)
                   .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                   .arg(result.skippedDays.size());
    return 0;
}

const Registrar icalCommand(
    {u"ical"_s, u"a teacher's lessons as a calendar file (.ics)"_s,
     u"soranowa-cli [--prog-dir DIR] ical --id N --from YYYY-MM-DD --to YYYY-MM-DD --out FILE\n"
     u"                                  [--verbose]\n\n"
     u"Writes each lesson of the teacher with staff number N on the school days of the range\n"
     u"as an event (iCalendar, time zone Asia/Tokyo): the regular week on weekdays the\n"
     u"timetable has, a special timetable's day on its date instead; public holidays and days\n"
     u"whose calendar memo says 休業 or 休校 have none. Times come from the section [時限] of\n"
     u"the settings file (1=08:50-09:40 ...); without it periods start at 8:50, last 50\n"
     u"minutes with 10-minute breaks and 45 minutes of lunch after period 4. --verbose lists\n"
     u"the days left out."_s,
     runIcal});

} // namespace
} // namespace soranowa::cli
