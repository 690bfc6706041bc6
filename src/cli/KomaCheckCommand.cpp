// komacheck: may a lesson go into a teacher's period of the regular timetable?

#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "board/SlotRules.h"
#include "cli/CliArgs.h"
#include "core/AppContext.h"
#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

int runKomaCheck(const Invocation &inv)
{
    // --teacher is a Master.Dat record from 1 to 100 and --slot is from 1 to 48. For example,
    // Wednesday period 3 is (3 - 1) × 8 + 3 = 19. Either one missing or out of range exits 2.
    const auto teacher = intOption(inv, u"teacher"_s, 1, 100);
    const auto slot = intOption(inv, u"slot"_s, 1, 48);
    if (!teacher || !slot)
        return 2;
    // The code is passed through Narrow and then CleanStr before use. Text that ends up empty is
    // refused.
    const QString code = CleanStr(Narrow(inv.option(u"code"_s)));
    if (code.isEmpty()) {
        inv.err << u"--code に授業のコード (1-3, 2-A など) を指定してください。\n"_s;
        return 2;
    }
    std::optional<int> room;
    // --room is parsed only when given, in the range 0..32767, so leaving it out keeps room empty
    // for the lookup below.
    if (!inv.option(u"room"_s).isEmpty()) {
        room = intOption(inv, u"room"_s, 0, 32767);
        if (!room)
            return 2;
    }

    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    SchoolRecords records(ctx);
    // The first assignment with exactly this code wins. When the teacher has none, room stays 0.
    if (!room) {
        // As the board does with a typed code: the room of the first assignment of that code.
        room = 0;
        for (const TantouEntry &e : records.master(*teacher).assign) {
            if (e.classCode == code) {
                room = e.room;
                break;
            }
        }
    }
    RegularTimetable timetable(ctx);
    // KomaCheck compares the lesson against what every other teacher has in that slot of the
    // regular timetable.
    const CheckAnswer answer =
        SlotRules(records, timetable).KomaCheck({code, *teacher, *slot, *room});
    // The answer goes to the output and the exit status is 0 either way. Only a blocked slot adds
    // a tab and the reason.
    inv.out << answer.CheckResult;
    if (!answer.isFree())
        inv.out << u'\t' << answer.CheckText;
    inv.out << u'\n';
    return 0;
}

const Registrar komaCheckCommand(
    {u"komacheck"_s, u"may a lesson go into a teacher's period (KomaCheck)"_s,
     u"soranowa-cli [--prog-dir DIR] komacheck --teacher R --slot S --code C [--room N]\n\n"
     u"Tests whether lesson code C (1-3, 2-A, ...) may be placed in slot S (1..48: (day - 1) x 8 "
     u"+ period, day 1 = Monday) of the teacher in Master.Dat record R, against what every "
     u"other teacher has then. Prints 0 when it may, or -1, a tab and what blocks the slot. "
     u"Without --room, the room is that of the teacher's first assignment of code C (0 when "
     u"there is none), as when the code is typed on the board. The code is taken in upper "
     u"case and half-width characters."_s,
     runKomaCheck});

} // namespace
} // namespace soranowa::cli
