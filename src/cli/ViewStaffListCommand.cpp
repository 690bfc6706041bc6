// view bukatsu / view bunshou: the club-advisor and duty lists of the staff master.

#include "cli/ViewCommand.h"
#include "core/AppContext.h"
#include "data/TextFiles.h"
#include "staff/StaffList.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa::cli {
namespace {

// Shared body of both list commands. It opens the context for reading only, loads the club names
// from the program folder, builds the list of the given kind and prints the title followed by
// tab-separated rows.
int runList(const Invocation &inv, StaffList::Kind kind)
{
    AppContext ctx;
    if (!openContext(ctx, inv, Store::Access::Read))
        return 1;
    // The club names are put into the context before StaffList::build receives it.
    ctx.BukatsuList = BukatsuRead(ctx.ProgDir);
    const StaffList list = StaffList::build(kind, ctx);
    QTextStream &out = inv.out;
    out << list.copyTitle() << u'\n';
    // r runs up to rowCount() inclusive, so rowCount() + 1 lines follow the title.
    for (int r = 0; r <= list.rowCount(); ++r) {
        for (int c = 0; c < list.colCount(); ++c) {
            // Tabs go only between columns, so no line starts or ends with one.
            if (c > 0)
                out << u'\t';
            out << escapeCell(list.cell(r, c));
        }
        out << u'\n';
    }
    return 0;
}

// The lambda fixes the kind, so both commands share runList.
const ViewRegistrar
    clubs({u"bukatsu"_s, u"the club advisors of every named club"_s,
           u"soranowa-cli view bukatsu\n\n"
           u"The club-advisor list: the title line, then the heading and one row "
           u"per club that has a name, with its advisors in staff-master order."_s,
           [](const Invocation &inv) { return runList(inv, StaffList::Kind::ClubAdvisors); }});

// Same as the club list, with Kind::Duties.
const ViewRegistrar
    duties({u"bunshou"_s, u"the members of every school duty"_s,
            u"soranowa-cli view bunshou\n\n"
            u"The duty list: the title line, then the heading and one row per "
            u"duty with its chief, deputies, homeroom teachers (\"3組\\nname\") "
            u"and members."_s,
            [](const Invocation &inv) { return runList(inv, StaffList::Kind::Duties); }});

} // namespace
} // namespace soranowa::cli
