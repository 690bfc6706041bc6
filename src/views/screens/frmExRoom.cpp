/*
 * Builds the special-room week screen over a RoomOverview made from the school records and the
 * source's timetable. Printing is handed to ViewPrint, which shapes and fills pages from the
 * RoomWeek shown.
 */
#include "views/screens/frmExRoom.h"

#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "views/ViewPrint.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// The SchoolRecords exists only for this call; the overview keeps whatever RoomOverview::build
// returns.
RoomOverview buildRooms(AppContext &ctx, const TimetableSource &timetable)
{
    const SchoolRecords school(ctx);
    return RoomOverview::build(school, timetable);
}

} // namespace

// m_view is declared before m_week, so it is built first and is ready when m_week is constructed
// from it.
frmExRoom::frmExRoom(AppContext &ctx, ViewSource source, QWidget *parent)
    : WeekListWindow(ctx, std::move(source), parent), m_view(buildRooms(ctx, *m_source.timetable)),
      m_week(m_view)
{
    buildWindow(m_week,
                {special() ? u"frmExRoom2"_s : u"frmExRoom"_s, RoomWeek::caption(), 14, 3.5});
}

frmExRoom::~frmExRoom() = default;

WeekListWindow *frmExRoom::createOver(ViewSource source)
{
    return new frmExRoom(m_ctx, std::move(source));
}

void frmExRoom::shapePrint(PrintJob &job)
{
    ViewPrint::shapeRoomWeek(m_week, job);
}

void frmExRoom::fillPrint(PrintJob &job)
{
    ViewPrint::fillRoomWeek(m_week, job);
}

} // namespace soranowa
