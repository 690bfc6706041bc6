// meeting: LHR, meetings and other named items in the regular timetable, and the search for
// periods at which the chosen staff are free.

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "core/AppContext.h"
#include "lessons/Meetings.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// "金6" or a slot number 1..48; 0 when unreadable.
int parseSlot(const QString &text)
{
    // The six weekdays 月 to 土 give 6 × 8 periods, so slots run from 1 to 48. A weekday slot is day
    // index × 8 + period: for "金6", 金 has index 4, giving 4 × 8 + 6 = 38.
    static const QString days = u"月火水木金土"_s;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // indexOf gives -1 when the first character is not one of the weekdays. The text is then read
    // as a plain slot number instead.
    const int day = days.indexOf(t[0]);
    bool ok = false;
    if (day >= 0) {
        const int period = t.mid(1).toInt(&ok);
        // Periods outside 1..8, as in "月0" or "月9", and a weekday with no number after it, all
        // give 0.
        return ok && period >= 1 && period <= 8 ? day * 8 + period : 0;
    }
    const int slot = t.toInt(&ok);
    return ok && slot >= 1 && slot <= 48 ? slot : 0;
}

int runMeeting(const Invocation &inv)
{
    AppContext ctx;
    // --free only reads the timetable, so the store is opened read-only. Writing and deleting need
    // write access.
    if (!openContext(ctx, inv, inv.flag(u"free"_s) ? Store::Access::Read : Store::Access::Write))
        return 1;
    SchoolRecords records(ctx);
    RegularTimetable timetable(ctx);
    Meetings meetings(records);
    const QString name = inv.option(u"name"_s).trimmed();
    // item is -1 when the name is not one of the listed items. It is later compared with
    // Meetings::kLhr, and it is replaced by Meetings::kTyped when deleting.
    const int item = meetings.itemNames().indexOf(name);

    QList<int> ticked;
    const QString ids = inv.option(u"ids"_s);
    // --ids wins over the list's preset staff. Every comma part must be a known staff number: an
    // empty part as in "1,,2", or a number IdIndex maps to 0, ends the command with exit 2 before
    // anything is written.
    if (!ids.isEmpty()) {
        for (const QString &part : ids.split(u',')) {
            bool ok = false;
            const int id = part.trimmed().toInt(&ok);
            const int record = ok ? records.IdIndex(id) : 0;
            if (record == 0) {
                inv.err << u"教員番号「%1」の職員は登録されていません。\n"_s.arg(part.trimmed());
                return 2;
            }
            ticked.append(record);
        }
    } else if (item >= 0) {
        // Preset staff are used only for a name found in the list. A typed name without --ids
        // leaves ticked empty.
        ticked = meetings.presetRecords(item);
    }

    QString message;
    if (inv.flag(u"free"_s)) {
        // --max is limited to 0..5 with default 0. An empty result means the value was refused,
        // and the command ends with exit 2.
        const auto maxBusy = intOption(inv, u"max"_s, 0, 5, 0);
        if (!maxBusy)
            return 2;
        const QStringList periods = meetings.freePeriods(
            timetable, name.isEmpty() ? u"空時間"_s : name, ticked, *maxBusy, &message);
        // Any message from freePeriods is treated as a failure, and no periods are printed.
        if (!message.isEmpty()) {
            inv.err << message << u'\n';
            return 1;
        }
        for (const QString &p : periods)
            inv.out << p << u'\n';
        return 0;
    }

    const QString slotText = inv.option(u"slot"_s);
    const int slot = parseSlot(slotText);
    // A missing --slot leaves slot 0 and is accepted. Only a --slot that was given but could not
    // be read is refused.
    if (!slotText.isEmpty() && slot == 0) {
        inv.err << u"--slot は「金6」のような曜日と時間、または 1～48 で指定して下さい。\n"_s;
        return 2;
    }
    if (inv.flag(u"delete"_s)) {
        // With slot 0 the item is removed at every slot. A negative return means failure, with the
        // reason in message; otherwise it is the number of periods emptied.
        const int emptied =
            meetings.remove(timetable, name, item >= 0 ? item : Meetings::kTyped, slot, &message);
        if (emptied < 0) {
            inv.err << message << u'\n';
            return 1;
        }
        inv.out << u"%1を時間割から削除しました（%2コマ）\n"_s.arg(name).arg(emptied);
        return 0;
    }
    // The LHR flag is true only when the name is the LHR item of the list. Any other name is
    // written as a plain named item.
    if (!meetings.write(timetable, name, item == Meetings::kLhr, slot, ticked, &message)) {
        inv.err << message << u'\n';
        return 1;
    }
    // A successful write may still leave a notice in message. It goes to standard output, not to
    // the error stream.
    if (!message.isEmpty())
        inv.out << message << u'\n';
    // The reported count is the number of ticked staff, which is 0 for a typed name given without
    // --ids.
    inv.out << u"%1を書き込みました（%2名）\n"_s.arg(name).arg(ticked.size());
    return 0;
}

const Registrar meetingCommand(
    {u"meeting"_s, u"write, delete or find free periods for LHR and meetings"_s,
     u"soranowa-cli [--prog-dir DIR] meeting --name NAME --slot S [--ids 1,2,3]\n"
     u"soranowa-cli [--prog-dir DIR] meeting --name NAME [--slot S] --delete\n"
     u"soranowa-cli [--prog-dir DIR] meeting --free [--name NAME] [--ids 1,2,3] [--max N]\n\n"
     u"The meetings screen of the board without the screen. S is a weekday and period (金6) or\n"
     u"a slot number 1..48. --ids are staff numbers; without them the staff a name of the list\n"
     u"ticks are used (LHR: the homeroom teachers, a duty: its members, 校運: heads and chiefs).\n"
     u"LHR gives each homeroom teacher the class and LHR and closes the period of everybody\n"
     u"else whose period holds no lesson; another name closes the period of the staff with the\n"
     u"name (at most 5 bytes). A write is refused as a whole when a period is already taken.\n"
     u"--delete removes the item at S, or everywhere without --slot.\n"
     u"--free lists the periods at which at most N (0..5, default 0) of the staff are busy."_s,
     runMeeting});

} // namespace
} // namespace soranowa::cli
