/*
 * Builds the class overview dialog from a ClassOverview worked out once, at construction, over the
 * source timetable. The overview tab redraws one sheet by weekday or by class whenever the combo
 * box changes. The free-period list is refilled from the view each time its tab is chosen, while
 * the double-booking list is filled once. A double click, or Enter, on a class row opens that
 * class's week through ScreenLinks, handing on the special timetable. Printing and copying follow
 * the current tab and layout.
 */
#include "views/screens/frmClass.h"

#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "views/ViewPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Makes a list grid with only its heading row; callers add the data rows later with setRows. A
// missing width comes back from QList::value as 0.
SheetGrid *makeList(QWidget *parent, const QString &name, const QStringList &headings,
                    const QList<double> &widths)
{
    auto *grid = new SheetGrid(parent);
    grid->setObjectName(name);
    grid->setCols(static_cast<int>(headings.size()));
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    grid->setMergeMode(SheetGrid::MergeMode::Never);
    for (int c = 0; c < headings.size(); ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        grid->setColWidth(c, widths.value(c));
        grid->setFixedAlignment(c, Qt::AlignCenter);
    }
    return grid;
}

} // namespace

frmClass::frmClass(AppContext &ctx, ViewSource source, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_source(std::move(source)), m_school(ctx)
{
    setObjectName(special() ? u"frmClass2"_s : u"frmClass"_s);
    setWindowTitle(ClassOverview::caption(special()));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    buildToolbar();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"SSTab1"_s);

    auto *overviewPage = new QWidget(m_tabs);
    m_combo1 = new QComboBox(overviewPage);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->addItems({u"曜日別"_s, u"学級別"_s});
    auto *top = new QHBoxLayout;
    top->addWidget(m_combo1);
    top->addSpacing(12);
    m_sheet = new SheetGrid(overviewPage);
    m_sheet->setObjectName(u"Sheet"_s);
    // Only days 1..10 get a box, since m_dayBoxes has 11 slots and slot 0 stays null; any later
    // day gets none.
    const int days = m_source.timetable->dayCount();
    for (int d = 1; d <= days && d < static_cast<int>(m_dayBoxes.size()); ++d) {
        auto *box = new QCheckBox(m_source.timetable->dayHeading(d), overviewPage);
        box->setObjectName(u"ChkYoubi%1"_s.arg(d - 1));
        box->setChecked(true);
        // d is captured by value, so each box reports its own day.
        connect(box, &QCheckBox::toggled, this, [this, d](bool on) { dayToggled(d, on); });
        top->addWidget(box);
        m_dayBoxes[d] = box;
    }
    top->addStretch();
    auto *overviewLayout = new QVBoxLayout(overviewPage);
    overviewLayout->setContentsMargins(2, 2, 2, 2);
    overviewLayout->addLayout(top);
    overviewLayout->addWidget(m_sheet, 1);
    m_tabs->addTab(overviewPage, u"クラス別時間割"_s);

    const QString dayHead = special() ? u"月/日"_s : u"曜日"_s;
    // The free list has a fifth column with an empty heading and width 0, which fillFreeList fills
    // with the class position.
    m_grid1 = makeList(m_tabs, u"Grid1"_s, {u"NO"_s, u"クラス"_s, dayHead, u"時間"_s, QString()},
                       {0, special() ? 11.0 : 6.0, 5, 5, 0});
    m_grid1->setMergeMode(SheetGrid::MergeMode::Free);
    m_grid1->setMergeCol(0, true);
    m_grid1->setMergeCol(1, true);
    m_tabs->addTab(m_grid1, u"未登録のあるクラス"_s);
    m_grid2 =
        makeList(m_tabs, u"Grid2"_s, {u"NO"_s, dayHead, u"時間"_s, u"ｸﾗｽ"_s, u"担当"_s, u"担当"_s},
                 {4, special() ? 11.0 : 5.0, 5, 5, 15, 15});
    m_tabs->addTab(m_grid2, u"重複しているクラス"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_tabs, 1);

    connect(m_combo1, &QComboBox::currentIndexChanged, this, &frmClass::layoutChosen);
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmClass::tabChanged);
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int row, int) {
        // In the weekday layout rows 0 and 1 are headings and each class takes two rows: rows 2
        // and 3 are class 1, rows 4 and 5 class 2, so row / 2 gives the position.
        if (!byClass() && row >= 2)
            openClassWeek(row / 2);
    });
    connect(m_grid1, &SheetGrid::doubleClicked, this, [this](int row, int) {
        // List row 1 is m_free[0]; the heading row and any row past the list do nothing.
        if (row >= 1 && row - 1 < m_free.size())
            openClassWeek(m_free[row - 1].position);
    });
    // Enter does what a double click does, on the current cell.
    connect(m_sheet, &SheetGrid::keyTyped, this, [this](int key) {
        // Key 13 is the carriage return of Enter; re-emitting the grid's own doubleClicked runs
        // the handler above for the current cell.
        if (key == 13)
            emit m_sheet->doubleClicked(m_sheet->row(), m_sheet->col());
    });
    connect(m_grid1, &SheetGrid::keyTyped, this, [this](int key) {
        if (key == 13)
            emit m_grid1->doubleClicked(m_grid1->row(), m_grid1->col());
    });

    // m_school is declared before m_view, so it is built before this line reads it; every fill and
    // print afterwards reads m_view.
    m_view = ClassOverview::build(m_school, *m_source.timetable);
    fillDoubleList();
    // layoutChosen fills the sheet; the free list is filled only when its tab is chosen, so m_free
    // starts empty.
    layoutChosen();
    m_tabs->setCurrentIndex(OverviewTab);
    updateCommands();
    resize(1200, 720);
}

frmClass::~frmClass() = default;

void frmClass::buildToolbar()
{
    m_toolbar = new QToolBar(u"Toolbar1"_s, this);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(20, 20));
    // Shortcuts are window-wide, so Ctrl+P and Ctrl+C reach the actions from any tab;
    // updateCommands and the checks in print and copyTable limit what they do.
    auto add = [this](const QString &key, const QString &caption, QStyle::StandardPixmap icon,
                      const QKeySequence &shortcut) {
        QAction *action = m_toolbar->addAction(style()->standardIcon(icon), caption);
        action->setObjectName(key);
        action->setToolTip(caption);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        return action;
    };
    m_print = add(u"印刷"_s, u"印刷"_s, QStyle::SP_FileDialogDetailedView,
                  QKeySequence(Qt::CTRL | Qt::Key_P));
    m_copy = add(u"ｺﾋﾟｰ"_s, u"表のコピー"_s, QStyle::SP_FileDialogListView,
                 QKeySequence(Qt::CTRL | Qt::Key_C));
    m_class = add(u"class"_s, u"クラス時間割"_s, QStyle::SP_FileDialogContentsView, {});
    m_toolbar->addSeparator();
    m_end = add(u"end"_s, u"終了"_s, QStyle::SP_DialogCloseButton, {});
    connect(m_print, &QAction::triggered, this, &frmClass::print);
    connect(m_copy, &QAction::triggered, this, &frmClass::copyTable);
    connect(m_class, &QAction::triggered, this, [this] {
        // Switches to the weekday layout first, because only there does row / 2 name a class. If
        // this changes the layout, the refill moves the current cell to row 2, so class 1 opens. A
        // heading row gives 0 and opens the week without a class.
        m_combo1->setCurrentIndex(0);
        const int row = m_sheet->row();
        openClassWeek(row >= 2 ? row / 2 : 0);
    });
    connect(m_end, &QAction::triggered, this, &QDialog::close);
}

QCheckBox *frmClass::dayBox(int day) const
{
    return day >= 1 && day < static_cast<int>(m_dayBoxes.size()) ? m_dayBoxes[day] : nullptr;
}

bool frmClass::byClass() const
{
    return m_combo1->currentIndex() == 1;
}

void frmClass::layoutChosen()
{
    // The sheet stays hidden while it is rebuilt and is shown again at the end.
    m_sheet->hide();
    // Every day with periods comes back ticked.
    for (int d = 1; d <= m_view.dayCount(); ++d) {
        QCheckBox *box = dayBox(d);
        if (!box)
            continue;
        // A box shows only in the weekday layout and only for a day that has periods.
        box->setVisible(!byClass() && m_view.periodCount(d) > 0);
        if (!m_view.dayVisible(d))
            m_view.setDayVisible(d, true);
        // Every day comes back ticked; the blocker keeps the tick from running dayToggled.
        const QSignalBlocker block(box);
        box->setChecked(true);
    }
    if (byClass())
        fillByClass();
    else
        fillByWeekday();
    m_sheet->show();
}

void frmClass::fillByWeekday()
{
    SheetGrid *g = m_sheet;
    g->setRedraw(false);
    g->clear();
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setRows(m_view.rowCount());
    g->setCols(m_view.columnCount());
    g->setFixedRows(2);
    // With fewer than two columns, only the columns there are fixed.
    g->setFixedCols(std::min(2, m_view.columnCount()));
    g->setMergeMode(SheetGrid::MergeMode::RestrictColumns);
    for (int c = 0; c < g->cols(); ++c) {
        g->setColWidth(c, m_view.columnWidth(c));
        // Only the first two columns and row 0 may merge cells.
        g->setMergeCol(c, c <= 1);
        g->setColAlignment(c, Qt::AlignCenter);
        g->setFixedAlignment(c, Qt::AlignCenter);
    }
    for (int r = 0; r < g->rows(); ++r) {
        g->setMergeRow(r, r == 0);
        g->setRowHeight(r, r < 2 ? 1.2 : 1.7);
        for (int c = 0; c < g->cols(); ++c)
            setGridCell(g, r, c, m_view.gridCell(r, c));
    }
    // Starts on the first class row at column 2 when there is one, otherwise on row 0.
    g->setCurrentCell(g->rows() > 2 ? 2 : 0, 2);
    g->setRedraw(true);
}

void frmClass::fillByClass()
{
    const ClassByClassGrid grid = m_view.byClass();
    const int classes = static_cast<int>(grid.classCodes.size());
    SheetGrid *g = m_sheet;
    g->setRedraw(false);
    g->clear();
    g->setFixedRows(0);
    g->setFixedCols(0);
    // Two heading rows (grade, then class code) sit above one row per entry of grid.rows, and two
    // label columns (day, period) come before one column per class.
    g->setRows(2 + static_cast<int>(grid.rows.size()));
    g->setCols(2 + classes);
    g->setFixedRows(2);
    g->setFixedCols(2);
    g->setMergeMode(SheetGrid::MergeMode::Free);
    for (int c = 0; c < g->cols(); ++c) {
        g->setColWidth(c, ViewPrint::byClassColumnWidth(c));
        g->setMergeCol(c, c == 0);
        g->setColAlignment(c, Qt::AlignCenter);
        g->setFixedAlignment(c, Qt::AlignCenter);
    }
    g->setTextMatrix(1, 0, u"曜日"_s);
    g->setTextMatrix(1, 1, u"時間"_s);
    for (int n = 0; n < classes; ++n) {
        g->setTextMatrix(0, n + 2, grid.gradeHeadings[n]);
        g->setTextMatrix(1, n + 2, grid.classCodes[n]);
    }
    g->setMergeRow(0, true);
    g->setRowHeight(0, 1.2);
    g->setRowHeight(1, 1.2);
    for (int i = 0; i < grid.rows.size(); ++i) {
        const ClassByClassGrid::Row &row = grid.rows[i];
        const int r = i + 2;
        g->setRowHeight(r, 3);
        g->setTextMatrix(r, 0, row.day);
        g->setTextMatrix(r, 1, row.period);
        // A row with fewer cells than classes leaves the rest blank.
        for (int n = 0; n < classes && n < row.cells.size(); ++n) {
            // The colour is the one of the lesson's upper cell in the overview.
            SheetCell cell = m_view.cell(2 * (n + 1), row.slot);
            cell.text = row.cells[n];
            setGridCell(g, r, n + 2, cell);
        }
    }
    g->setCurrentCell(g->rows() > 2 ? 2 : 0, 2);
    g->setRedraw(true);
}

void frmClass::fillFreeList()
{
    // Worked out again each time the tab opens; m_free also backs this tab's double clicks and
    // printing.
    m_free = m_view.freePeriods();
    SheetGrid *g = m_grid1;
    g->setRedraw(false);
    g->setRows(1 + static_cast<int>(m_free.size()));
    for (int i = 0; i < m_free.size(); ++i) {
        const ClassFreePeriod &f = m_free[i];
        const QStringList cells{QString::number(f.number), f.classCode, f.day, f.period,
                                QString::number(f.position)};
        for (int c = 0; c < cells.size(); ++c)
            g->setTextMatrix(i + 1, c, cells[c]);
    }
    g->setRedraw(true);
    updateCommands();
}

void frmClass::fillDoubleList()
{
    const QList<ClassDoubleBooking> &list = m_view.doubleBookings();
    SheetGrid *g = m_grid2;
    g->setRedraw(false);
    // The row count is one plus the bookings, so an empty list leaves only the headings.
    g->setRows(1 + static_cast<int>(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const ClassDoubleBooking &b = list[i];
        const QStringList cells{
            QString::number(b.number), b.day, b.period, b.code, b.present, b.placed};
        for (int c = 0; c < cells.size(); ++c)
            g->setTextMatrix(i + 1, c, cells[c]);
    }
    g->setRedraw(true);
}

void frmClass::dayToggled(int day, bool shown)
{
    // The by-class layout hides the boxes and ignores their days.
    if (byClass())
        return;
    m_view.setDayVisible(day, shown);
    m_sheet->setRedraw(false);
    // Each day has eight period columns after the two label columns: day 1 spans columns 2..9 and
    // day 2 columns 10..17. Each width is read back from the view after its day flag changes.
    for (int p = 1; p <= 8; ++p) {
        const int column = (day - 1) * 8 + p + 1;
        m_sheet->setColWidth(column, m_view.columnWidth(column));
    }
    m_sheet->setRedraw(true);
}

void frmClass::tabChanged(int tab)
{
    if (tab == FreeTab)
        fillFreeList();
    updateCommands();
}

void frmClass::updateCommands()
{
    const int tab = m_tabs->currentIndex();
    // Print works on the overview or on a non-empty free list, copy only on the overview; the
    // double-booking tab has neither.
    m_print->setEnabled(tab == OverviewTab || (tab == FreeTab && !m_free.isEmpty()));
    m_copy->setEnabled(tab == OverviewTab);
}

void frmClass::print()
{
    // Checked again here, so a Ctrl+P on a tab without printing does nothing.
    updateCommands();
    if (!m_print->isEnabled())
        return;
    PrintJob job;
    if (m_tabs->currentIndex() == FreeTab) {
        ViewPrint::shapeFreePeriods(m_view, m_free, NendoLabel(m_ctx.settings), job);
        printGrid(
            m_ctx, job, [this](PrintJob &j) { ViewPrint::fillFreePeriods(m_view, m_free, j); },
            this);
    } else if (byClass()) {
        // The fill callback captures this local grid by reference, so the same by-class grid both
        // shapes and fills the job.
        const ClassByClassGrid grid = m_view.byClass();
        ViewPrint::shapeByClass(m_view, grid, NendoLabel(m_ctx.settings), job);
        printGrid(
            m_ctx, job, [this, &grid](PrintJob &j) { ViewPrint::fillByClass(m_view, grid, j); },
            this);
    } else {
        ViewPrint::shapeByWeekday(m_view, NendoLabel(m_ctx.settings), job);
        printGrid(
            m_ctx, job, [this](PrintJob &j) { ViewPrint::fillByWeekday(m_view, j); }, this);
    }
}

void frmClass::copyTable()
{
    if (m_tabs->currentIndex() != OverviewTab)
        return;
    SheetCopy(m_sheet, NendoLabel(m_ctx.settings) + windowTitle());
}

void frmClass::openClassWeek(int position)
{
    ScreenRequest request;
    // A special timetable is handed on so that the class week reads the same one; for the regular
    // week this is null.
    request.special = m_source.specialTimetable();
    if (position >= 1 && position <= m_view.classCount()) {
        request.code = m_view.classCode(position);
        // The code is read as a grade digit, with the class number from the third character on;
        // "2-3" gives grade 2 and class 3. A position outside 1..classCount sends a request with
        // no class.
        request.grade = request.code.left(1).toInt();
        request.classNo = request.code.mid(2).toInt();
    }
    ScreenLinks::instance().open(ScreenId::ClassWeek, this, request);
}

} // namespace soranowa
