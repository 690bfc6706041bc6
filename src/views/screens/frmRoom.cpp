/*
 * Shows the special rooms against the periods of the week from a RoomOverview, with a side list of
 * rooms booked twice; the list is hidden when there are none. The overview is built once, in the
 * constructor, from a temporary SchoolRecords and the source's timetable. For a special timetable,
 * tick boxes per day hide or show that day's columns by reapplying the widths the view gives. A
 * double click or Enter on a room row, or the toolbar's room action, asks ScreenLinks to open that
 * room's week on the same timetable.
 */
#include "views/screens/frmRoom.h"

#include "board/SchoolRecords.h"
#include "board/TimetableSource.h"
#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "views/ViewPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

frmRoom::frmRoom(AppContext &ctx, ViewSource source, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_source(std::move(source))
{
    setObjectName(special() ? u"frmRoom2"_s : u"frmRoom"_s);
    setWindowTitle(RoomOverview::caption(special()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    {
        const SchoolRecords school(ctx);
        m_view = RoomOverview::build(school, *m_source.timetable);
    }

    buildToolbar();
    auto *days = new QHBoxLayout;
    if (special()) {
        // The special days can be narrowed away one by one.
        for (int d = 1; d <= m_view.dayCount() && d < static_cast<int>(m_dayBoxes.size()); ++d) {
            auto *box = new QCheckBox(m_view.dayHeading(d), this);
            box->setObjectName(u"ChkDay%1"_s.arg(d - 1));
            box->setChecked(true);
            box->setVisible(m_view.periodCount(d) > 0);
            connect(box, &QCheckBox::toggled, this, [this, d](bool on) { dayToggled(d, on); });
            days->addWidget(box);
            m_dayBoxes[d] = box;
        }
        days->addStretch();
    }

    m_grid1 = new SheetGrid(this);
    m_grid1->setObjectName(u"Grid1"_s);
    m_frame1 = new QGroupBox(u"教室が重複しているもの"_s, this);
    m_frame1->setObjectName(u"Frame1"_s);
    m_list1 = new QListWidget(m_frame1);
    m_list1->setObjectName(u"List1"_s);
    auto *frameLayout = new QVBoxLayout(m_frame1);
    frameLayout->addWidget(m_list1);
    // The frame is about 28 'w' characters wide in the list's font.
    m_frame1->setFixedWidth(m_list1->fontMetrics().horizontalAdvance(u"w"_s) * 28);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid1, 1);
    body->addWidget(m_frame1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_toolbar);
    if (special())
        layout->addLayout(days);
    layout->addLayout(body, 1);

    connect(m_grid1, &SheetGrid::doubleClicked, this, [this](int row, int) {
        // Rows 0 and 1 are headers, so room n is on row n+1: row 2 is room 1 and row kRooms+1 is
        // the last room.
        if (row >= 2 && row <= RoomOverview::kRooms + 1)
            openRoomWeek(row - 1);
    });
    // Enter does what a double click does, on the current cell.
    connect(m_grid1, &SheetGrid::keyTyped, this, [this](int key) {
        if (key == 13)
            emit m_grid1->doubleClicked(m_grid1->row(), m_grid1->col());
    });

    fillGrid();
    resize(1200, 720);
}

frmRoom::~frmRoom() = default;

// The room action opens the room under the current row, or passes 0 from a header row, which opens
// the week without a room.
void frmRoom::buildToolbar()
{
    m_toolbar = new QToolBar(u"Toolbar1"_s, this);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(20, 20));
    m_print =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), u"印刷"_s);
    m_print->setObjectName(u"print"_s);
    m_print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_room = m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                  u"教室時間割"_s);
    m_room->setObjectName(u"room"_s);
    m_toolbar->addSeparator();
    m_end = m_toolbar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), u"終了"_s);
    m_end->setObjectName(u"end"_s);
    connect(m_print, &QAction::triggered, this, [this] { print(); });
    connect(m_room, &QAction::triggered, this, [this] {
        const int row = m_grid1->row();
        openRoomWeek(row >= 2 ? row - 1 : 0);
    });
    connect(m_end, &QAction::triggered, this, &QDialog::close);
}

// Outside 1..10, and for every day of the regular week, the result is nullptr, because the array
// starts out as all nulls.
QCheckBox *frmRoom::dayBox(int day) const
{
    return day >= 1 && day < static_cast<int>(m_dayBoxes.size()) ? m_dayBoxes[day] : nullptr;
}

void frmRoom::fillGrid()
{
    SheetGrid *g = m_grid1;
    g->setRedraw(false);
    g->setRows(m_view.rowCount());
    g->setCols(m_view.columnCount());
    g->setFixedRows(2);
    g->setFixedCols(1);
    g->setMergeMode(SheetGrid::MergeMode::Free);
    // Only the top header row merges equal neighbouring cells.
    g->setMergeRow(0, true);
    for (int c = 0; c < g->cols(); ++c) {
        g->setColWidth(c, m_view.columnWidth(c));
        g->setColAlignment(c, c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        g->setFixedAlignment(c, Qt::AlignCenter);
    }
    for (int r = 0; r < g->rows(); ++r) {
        // The two header rows are short and the room rows are tall.
        g->setRowHeight(r, r < 2 ? 1.2 : 3.5);
        for (int c = 0; c < g->cols(); ++c)
            g->setTextMatrix(r, c, m_view.gridText(r, c));
    }
    // Starts on the first room's first period.
    g->setCurrentCell(2, 1);
    g->setRedraw(true);

    m_list1->clear();
    m_list1->addItems(m_view.doubleBookings());
    m_frame1->setVisible(m_list1->count() > 0);
}

// Day d owns columns (d-1)*8+1 to (d-1)*8+8; day 2 is columns 9..16. Column 0, the room names, is
// never touched.
void frmRoom::dayToggled(int day, bool shown)
{
    m_view.setDayVisible(day, shown);
    m_grid1->setRedraw(false);
    for (int p = 1; p <= 8; ++p) {
        const int column = (day - 1) * 8 + p;
        m_grid1->setColWidth(column, m_view.columnWidth(column));
    }
    m_grid1->setRedraw(true);
}

// The fill callback reads m_view when the pages are filled; the result is whatever printGrid
// reports.
bool frmRoom::print()
{
    PrintJob job;
    ViewPrint::shapeRoomOverview(m_view, NendoLabel(m_ctx.settings), job);
    return printGrid(
        m_ctx, job, [this](PrintJob &j) { ViewPrint::fillRoomOverview(m_view, j); }, this);
}

// The special flag comes from this screen's source, so the room week opens on the same timetable.
void frmRoom::openRoomWeek(int room)
{
    ScreenRequest request;
    request.special = m_source.specialTimetable();
    request.room = room;
    ScreenLinks::instance().open(ScreenId::RoomWeek, this, request);
}

} // namespace soranowa
