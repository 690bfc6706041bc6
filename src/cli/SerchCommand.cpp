// serch: the move search of the personal timetable for one lesson.

#include "cli/CliArgs.h"
#include "cli/TeacherWeek.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Turns the reason a move search did not run into the message shown on standard error. Stop::None
// falls through to an empty string, as it does for a search that ran.
QString stopReason(MoveSearchResult::Stop stop)
{
    using Stop = MoveSearchResult::Stop;
    switch (stop) {
    case Stop::EmptyCell:
        return u"この時限には何もありません。"_s;
    case Stop::Closed:
        return u"禁止時間は移動できません。"_s;
    case Stop::Lhr:
        return u"LHRは移動できません。"_s;
    case Stop::NotSingleClass:
        return u"単独授業のコマだけが移動の対象です。"_s;
    case Stop::Fixed:
        return u"固定されたコマは移動できません。"_s;
    case Stop::BeyondPeriods:
        return u"この曜日にはその時限がありません。"_s;
    case Stop::NoTeacher:
        return u"教員が選ばれていません。"_s;
    case Stop::None:
        break;
    }
    return {};
}

int runSerch(const Invocation &inv)
{
    // Each option is checked against its range; a missing or bad value makes intOption return
    // empty. Only --level has a default (0).
    const auto id = intOption(inv, u"id"_s, 1, 100);
    const auto day = intOption(inv, u"day"_s, 1, 6);
    const auto period = intOption(inv, u"period"_s, 1, 8);
    const auto level = intOption(inv, u"level"_s, 0, 5, 0);
    if (!id || !day || !period || !level)
        return 2;

    TeacherWeek week;
    // The personal week of staff number id is opened here; a failure exits 1 after the open has
    // reported it.
    if (!week.open(inv, *id))
        return 1;
    PersonalTimetable &model = week.model();
    // The search level and the current cell must be set on the model before KomaSerch runs,
    // because the search works from that cell.
    model.setSearchLevel(*level);
    model.setCurrentCell(*day, *period);
    const MoveSearchResult result = model.KomaSerch();
    // A lesson that cannot be moved is not an error: the reason goes to standard error and the
    // exit code stays 0.
    if (!result.ran()) {
        inv.err << stopReason(result.stop) << u'\n';
        return 0;
    }
    // One tab-separated row per candidate; an empty result prints nothing and still returns 0.
    for (const MoveCandidate &c : result.rows) {
        inv.out << c.dayChar << u'\t' << c.period << u'\t' << c.partnerName << u'\t'
                << c.partnerLabel << u'\t' << c.partnerId << u'\n';
    }
    return 0;
}

const Registrar serchCommand(
    {u"serch"_s, u"where could a teacher's lesson move (KomaSerch)"_s,
     u"soranowa-cli [--prog-dir DIR] serch --id N --day D --period P [--level L]\n\n"
     u"Runs the move search of the personal timetable for the lesson of staff number N on day "
     u"D (1 = Monday .. 6 = Saturday), period P, at search level L (0..4, default 0: every "
     u"rule; 1 allows three periods in a row, 2 four in a row, 3 busy days, 4 the class "
     u"twice a day). Prints one row per candidate: the weekday, the period, the partner's "
     u"name, the partner's subject there and the partner's staff number. Nothing is printed "
     u"when there is no candidate; when the lesson cannot be moved at all, the reason goes to "
     u"standard error."_s,
     runSerch});

} // namespace
} // namespace soranowa::cli
