// special event: place an event ("#" group) into the special days, or remove it.

#include "cli/SpecialCommand.h"
#include "data/TextUtil.h"
#include "special/OpenSpecialTimetable.h"
#include "special/SpecialTimetableEvents.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// "1-#A" -> its Tenkai.Dat record, 0 when it is no event code.
int eventRecordOf(const QString &code)
{
    // The code is narrowed and cleaned first, then must be exactly four characters: a grade
    // '1'..'3', '-', '#', then a letter 'A'..'Z'.
    const QString c = CleanStr(Narrow(code));
    if (c.size() != 4 || c[1] != u'-' || c[2] != u'#' || c[0] < u'1' || c[0] > u'3' ||
        c[3] < u'A' || c[3] > u'Z')
        return 0;
    // Worked values: "1-#A" gives 27, "2-#C" gives 52 + 27 + 2 = 81, and "3-#Z" gives 104 + 27 +
    // 25 = 156. No valid code yields 0, so 0 can mean "no event code".
    return (c[0].unicode() - u'1') * 52 + 27 + (c[3].unicode() - u'A');
}

int runEvent(const Invocation &inv)
{
    // The code is checked before anything is opened; an invalid or missing code exits 2.
    const int record = eventRecordOf(inv.option(u"code"_s));
    if (record == 0) {
        inv.err << u"--code に行事のコード (1-#A など) を指定して下さい。\n"_s;
        return 2;
    }
    const bool remove = inv.flag(u"remove"_s);
    QList<std::pair<int, int>> at;
    const QString atText = inv.option(u"at"_s);
    if (!atText.isEmpty()) {
        // Each entry must be "day:period" within the special limits. "2:3" gives (2, 3), while "2"
        // or "2:3:1" fail the size check.
        for (const QString &part : atText.split(u',')) {
            const QStringList dp = part.split(u':');
            bool okDay = false;
            bool okPeriod = false;
            const int day = dp.value(0).toInt(&okDay);
            const int period = dp.value(1).toInt(&okPeriod);
            if (dp.size() != 2 || !okDay || !okPeriod || day < 1 || day > kSpecialMaxDays ||
                period < 1 || period > kSpecialMaxPeriods) {
                inv.err << u"--at の「%1」は 日:時間 (例 2:3) ではありません。\n"_s.arg(part);
                return 2;
            }
            at << std::pair{day, period};
        }
        // More than six placements are rejected before any file is opened.
        if (at.size() > 6) {
            inv.err << u"行事の時間は 6 つまでです。\n"_s;
            return 2;
        }
    }
    QList<int> days;
    // --days is read in both modes but only passed on when removing.
    if (!intListOption(inv, u"days"_s, 1, kSpecialMaxDays, &days))
        return 2;

    SpecialTimetableAccess access;
    if (!access.open(inv))
        return 1;
    OpenSpecialTimetable &open = access.opened();
    const QString code = eventCode(record);
    if (remove) {
        // Removal uses only the code and --days. Any --at given is parsed but ignored here.
        const EventResult r = removeEvent(code, open.timetable(), days);
        if (!r.ok) {
            inv.err << r.message << u'\n';
            return 1;
        }
        inv.out << u"時間割から [%1] を削除しました (%2 人)。\n"_s.arg(code).arg(r.weeksWritten);
        return 0;
    }

    Store &store = access.ctx().store;
    // The stored event record is the starting point; --at replaces its periods count and
    // placements.
    TenkaiRec event = store.tenkai(record);
    if (!at.isEmpty()) {
        event.periods = static_cast<int16_t>(at.size());
        // Unused placement slots are set to -1, and the given ones are stored from 0. For example,
        // "--at 2:3" stores day 1, period 2.
        event.placeDay.fill(-1);
        event.placePeriod.fill(-1);
        for (qsizetype i = 0; i < at.size(); ++i) {
            event.placeDay[i] = static_cast<int16_t>(at[i].first - 1);
            event.placePeriod[i] = static_cast<int16_t>(at[i].second - 1);
        }
    }
    // The placement is checked against the special settings before Tenkai.Dat is written, so a
    // rejected placement is never saved.
    const QString problem = eventPlacementProblem(event, open.settings());
    if (!problem.isEmpty()) {
        inv.err << u"[%1] %2\n"_s.arg(code, problem);
        return 1;
    }
    // The event keeps the placements it was put into, as the event screen saves them.
    if (!at.isEmpty() && !store.writeTenkai(record, event)) {
        inv.err << store.lastError() << u'\n';
        return 1;
    }
    // Placement runs last, on the event as just checked, with its record number.
    const EventResult r = placeEvent(event, record, open.timetable(), open.settings());
    if (!r.ok) {
        inv.err << r.message << u'\n';
        return 1;
    }
    inv.out << u"[%1] を時間割に入れました。\n"_s.arg(code);
    return 0;
}

const SpecialRegistrar registrar(
    {u"event"_s, u"place an event into the special days, or remove it"_s,
     u"soranowa-cli special event NAME --code G-#L [--at D:P,D:P,...]\n"
     u"soranowa-cli special event NAME --code G-#L --remove [--days D,...]\n\n"
     u"An event is a group of Tenkai.Dat whose letter starts with \"#\" (1-#A .. 3-#Z), with "
     u"its classes and teachers set in the group editor. Placing (コマ入れ) first removes the "
     u"event, then puts it into special day D, period P of every placement: --at sets the "
     u"placements (up to 6) and stores them with the event, otherwise those stored are used. "
     u"Every teacher of the event gets its code and their subject there; at the first "
     u"placement every other lesson of the grade is emptied. --remove (コマ削除) empties "
     u"every slot holding the code, or only on the --days given."_s,
     runEvent});

} // namespace
} // namespace soranowa::cli
