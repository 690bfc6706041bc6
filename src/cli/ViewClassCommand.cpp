// view class: the class overview, by weekday or by class.

#include "cli/TimetableViews.h"
#include "cli/ViewCommand.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Returns 1 when the data folder cannot be opened. Otherwise the shared viewClass reads --layout,
// with 2 for a bad value.
int runViewClass(const Invocation &inv)
{
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    return viewClass(inv, school.records(), school.timetable());
}

// Registered under "class" in the view set during static initialisation. The help describes both
// layouts.
const ViewRegistrar viewClassCommand(
    {u"class"_s, u"the class overview: every class by the periods of the week"_s,
     u"soranowa-cli view class [--layout weekday|class]\n\n"
     u"The class overview (クラス別時間割一覧表). --layout weekday (the default): two heading "
     u"rows, then two rows per class (grade 1..3, class 1..): the class code, the homeroom "
     u"teacher, and in each period the subject (or group name) on the upper row and the "
     u"teacher (or group code) on the lower row; only the periods each day has. --layout "
     u"class: a column per class (grade, class code), a row per period of Monday..Friday "
     u"that has any lesson, each cell the subject and teacher on two lines."_s,
     runViewClass});

} // namespace
} // namespace soranowa::cli
