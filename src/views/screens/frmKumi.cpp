/*
 * Builds the class week screen: m_school is declared before m_view, so the records exist when
 * ClassOverview::build reads them. selectClass looks up the trimmed code among the week's class
 * codes, and an unknown code gives selectEntry the index -1.
 */
#include "views/screens/frmKumi.h"

#include "views/ViewPrint.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

frmKumi::frmKumi(AppContext &ctx, ViewSource source, QWidget *parent)
    : WeekListWindow(ctx, std::move(source), parent), m_school(ctx),
      m_view(ClassOverview::build(m_school, *m_source.timetable)), m_week(m_view)
{
    buildWindow(m_week,
                {special() ? u"frmKumi2"_s : u"frmKumi"_s, ClassWeek::caption(special()), 9, 3});
}

frmKumi::~frmKumi() = default;

WeekListWindow *frmKumi::createOver(ViewSource source)
{
    return new frmKumi(m_ctx, std::move(source));
}

// indexOf is exact, so only surrounding blanks are forgiven: " 1-3 " finds "1-3".
bool frmKumi::selectClass(const QString &code)
{
    return selectEntry(static_cast<int>(m_week.classCodes().indexOf(code.trimmed())));
}

void frmKumi::shapePrint(PrintJob &job)
{
    ViewPrint::shapeClassWeek(m_week, job);
}

void frmKumi::fillPrint(PrintJob &job)
{
    ViewPrint::fillClassWeek(m_week, job);
}

} // namespace soranowa
