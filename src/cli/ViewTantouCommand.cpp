// view tantou: which teacher teaches which subject to which class of a grade.

#include "board/SchoolRecords.h"
#include "board/TantouList.h"
#include "cli/CliArgs.h"
#include "cli/ViewCommand.h"
#include "core/AppContext.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Reads --grade (1..3) and --area (0..20) before the data is opened, then builds the TantouList.
// It prints the two heading rows and every row marked visible.
int runViewTantou(const Invocation &inv)
{
    const auto grade = intOption(inv, u"grade"_s, 1, 3);
    const auto area = intOption(inv, u"area"_s, 0, 20, 0);
    // When either option gives no value, the command ends with status 2 and reads no data.
    if (!grade || !area)
        return 2;
    ViewSchool school;
    if (!school.open(inv))
        return 1;
    SchoolRecords &records = school.records();
    TantouList list(records);
    list.build(*grade, *area);
    writeRow(inv.out, list.headingRow(0));
    writeRow(inv.out, list.headingRow(1));
    // Only visible rows are printed. The help text says the totals count all rows, so rows outside
    // the chosen area stay in rows() and the loop skips them here.
    for (int i = 0; i < list.rows().size(); ++i) {
        if (list.rows()[i].visible)
            writeRow(inv.out, list.rowTexts(i));
    }
    return 0;
}

const ViewRegistrar viewTantouCommand(
    {u"tantou"_s, u"the class-by-teacher list of a grade"_s,
     u"soranowa-cli view tantou --grade G [--area K]\n\n"
     u"クラス別担当者一覧 of grade G (1..3): two heading rows (the classes with their weekly "
     u"lessons in brackets, and their homeroom teachers), then a row per teacher line: subject "
     u"area, subject line (subject and lessons per week, or a group's subject), lessons per "
     u"week, and the teacher of each class (a group teacher after the group's letter, A山田). "
     u"--area K (1..20) shows only the rows of subject area K; the totals count all rows."_s,
     runViewTantou});

} // namespace
} // namespace soranowa::cli
