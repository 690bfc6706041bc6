// special create: a new special timetable with its days, dates and periods.

#include "cli/SpecialCommand.h"
#include "data/TextUtil.h"
#include "special/OpenSpecialTimetable.h"
#include "special/SpecialTimetableStore.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runCreate(const Invocation &inv)
{
    // The name is required and --days too: an absent --days fails toInt and is reported like an
    // out-of-range count.
    const QString name = specialName(inv);
    if (name.isEmpty())
        return 2;
    SpecialTimetableSettings s;
    bool ok = false;
    s.dayCount = inv.option(u"days"_s).toInt(&ok);
    if (!ok || s.dayCount < 1 || s.dayCount > kSpecialMaxDays) {
        inv.err << u"--days に日数 (1～10) を指定して下さい。\n"_s;
        return 2;
    }
    // The year is parsed before the dates, because each date is validated by s.date(d) against
    // s.year.
    const QString yearText = inv.option(u"year"_s);
    if (!yearText.isEmpty()) {
        s.year = yearText.toInt(&ok);
        if (!ok || s.year < 1 || s.year > 9999) {
            inv.err << u"--year の「%1」は年ではありません。\n"_s.arg(yearText);
            return 2;
        }
    }
    const QString datesText = inv.option(u"dates"_s);
    // An empty --dates gives no dates rather than one empty entry. Fewer dates than days is
    // allowed, and the later days stay undated.
    const QStringList dates = datesText.isEmpty() ? QStringList() : datesText.split(u',');
    if (dates.size() > s.dayCount) {
        inv.err << u"--dates の日付が日数より多すぎます。\n"_s;
        return 2;
    }
    for (int d = 1; d <= dates.size(); ++d) {
        // Days are numbered from 1 in s.dates and s.periods, so list entry d - 1 belongs to day d.
        s.dates[d] = CleanStr(dates[d - 1]);
        if (!s.date(d).isValid()) {
            inv.err << u"--dates の「%1」は %2 年の日付ではありません (7/15 の形で)。\n"_s
                           .arg(dates[d - 1])
                           .arg(s.year);
            return 2;
        }
    }
    QList<int> periods;
    if (!intListOption(inv, u"periods"_s, 0, kSpecialMaxPeriods, &periods))
        return 2;
    // Either one count for every day or exactly one per day. With --days 3, "--periods 4" gives
    // 4,4,4 and "--periods 4,3" is rejected.
    if (periods.size() > 1 && periods.size() != s.dayCount) {
        inv.err << u"--periods は 1 つか、日数と同じ数だけ指定して下さい。\n"_s;
        return 2;
    }

    SpecialTimetableAccess access;
    // The data folder is opened only after every argument has passed. It is needed for the regular
    // period counts below.
    if (!access.openData(inv))
        return 1;
    for (int d = 1; d <= s.dayCount; ++d) {
        if (!periods.isEmpty()) {
            s.periods[d] = periods.size() == 1 ? periods[0] : periods[d - 1];
        } else {
            // Without periods a dated day gets those of its weekday in the regular week.
            const QDate date = s.date(d);
            // Undated days, and dated ones falling on a Sunday (dayOfWeek 7), get 0 periods. A
            // date on a Saturday gets PeriodCount[6].
            const int weekday = date.isValid() ? date.dayOfWeek() : 0;
            s.periods[d] =
                weekday >= 1 && weekday <= 6 ? access.ctx().settings.PeriodCount[weekday] : 0;
        }
    }

    const SpecialTimetableStore store = access.store();
    QString error;
    // The folder is created before any settings are written, so the name checks in create decide
    // whether anything happens.
    if (!store.create(name, &error)) {
        inv.err << error << u'\n';
        return 1;
    }
    OpenSpecialTimetable &open = access.opened();
    // If opening or saving the settings fails, the timetable is closed before its folder is
    // removed, so no half-made special timetable is left behind.
    if (!open.open(store.folderOf(name), name, &error) || !open.saveSettings(s, &error)) {
        inv.err << error << u'\n';
        open.close();
        store.remove(name);
        return 1;
    }
    inv.out << u"特編 [%1] を作成しました。\n"_s.arg(name);
    return 0;
}

const SpecialRegistrar registrar(
    {u"create"_s, u"create a special timetable"_s,
     u"soranowa-cli special create NAME --days N [--year Y] [--dates 2/24,2/25,...] "
     u"[--periods 4,4,3,...]\n\n"
     u"Creates the folder 特編/NAME with its settings and an empty Table2.Dat. NAME must be "
     u"usable as a folder name and differ (ignoring letter case) from every special "
     u"timetable there; nothing is created otherwise. --days 1..10; --year defaults to this "
     u"year; --dates gives the dates of days 1, 2, ... (each a date of that year); --periods "
     u"gives one count for every day or one per day (0..8); without it a dated day gets the "
     u"periods of its weekday in the regular week, an undated day none."_s,
     runCreate});

} // namespace
} // namespace soranowa::cli
