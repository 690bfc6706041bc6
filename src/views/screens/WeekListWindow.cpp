/*
 * Holds the shared body of the list-and-week windows. A derived window creates its ListedWeek and
 * calls buildWindow, which lays out the menu, the entry list, the title and the grid, and keeps a
 * pointer to the week. Choosing a list row runs showEntry, which asks the week to show that entry
 * and copies its cells and title into the grid. Printing steps through the selected entries by the
 * same path, while the derived window supplies each page's shape and cells. Over the regular week,
 * when dated timetables exist, a date row opens a second window of the same kind through
 * createOver.
 */
#include "views/screens/WeekListWindow.h"

#include "print/PrintJob.h"
#include "print/screens/PrintSeries.h"
#include "ui/screens/DatedWeekLink.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

WeekListWindow::WeekListWindow(AppContext &ctx, ViewSource source, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_source(std::move(source))
{
}

WeekListWindow::~WeekListWindow() = default;

void WeekListWindow::buildWindow(ListedWeek &week, const Look &look)
{
    // showEntry and print dereference m_week, so no entry may be shown before this is set.
    m_week = &week;
    setObjectName(look.objectName);
    setWindowTitle(look.caption);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);

    auto *bar = new QMenuBar(this);
    m_fileMenu = bar->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    m_fileMenu->setObjectName(u"mnuFile"_s);
    m_print = m_fileMenu->addAction(u"印刷(&P)"_s);
    m_print->setObjectName(u"mnuPrint"_s);
    m_print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Also added to the dialog's own actions, so its shortcut belongs to this window.
    addAction(m_print);
    m_fileMenu->addSeparator();
    m_end = m_fileMenu->addAction(u"終了(&X)"_s);
    m_end->setObjectName(u"mnuEnd"_s);
    // The print item is checked again each time the menu opens.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &WeekListWindow::updateCommands);
    connect(m_print, &QAction::triggered, this, [this] { print(); });
    connect(m_end, &QAction::triggered, this, &QDialog::close);

    m_list1 = new QListWidget(this);
    m_list1->setObjectName(u"List1"_s);
    m_list1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list1->addItems(week.entryNames());
    // Example: with the default of 9 and a "w" 8 pixels wide, the list is 72 pixels wide.
    m_list1->setFixedWidth(m_list1->fontMetrics().horizontalAdvance(u"w"_s) * look.listWidthChars);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);
    QFont titleFont = m_label1->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    m_label1->setFont(titleFont);

    m_grid1 = new SheetGrid(this);
    m_grid1->setObjectName(u"Grid1"_s);
    const int days = week.dayCount();
    // Column 0 holds the period numbers and columns 1..days the days; row 0 holds the day headings
    // and rows 1..rowCount the periods, matching the 1-based cell(p, d) read in showEntry.
    m_grid1->setCols(days + 1);
    m_grid1->setRows(week.rowCount() + 1);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(1);
    m_grid1->setMergeMode(SheetGrid::MergeMode::Never);
    for (int c = 0; c <= days; ++c) {
        m_grid1->setColWidth(c, week.columnWidth(c));
        m_grid1->setColAlignment(c, Qt::AlignCenter);
        m_grid1->setFixedAlignment(c, Qt::AlignCenter);
        if (c >= 1)
            m_grid1->setTextMatrix(0, c, week.dayHeading(c));
    }
    for (int p = 1; p <= week.rowCount(); ++p) {
        m_grid1->setTextMatrix(p, 0, QString::number(p));
        m_grid1->setRowHeight(p, look.rowHeight);
    }

    auto *right = new QVBoxLayout;
    right->addWidget(m_label1);
    right->addWidget(m_grid1, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_list1);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setMenuBar(bar);
    // Only a window over a non-special source gets the date row; without it m_viewDate stays null,
    // which openDatedWeek checks.
    if (!special() && hasDatedTimetables()) {
        // The week of a date as taught, with its swaps and covers.
        auto *dateRow = new QHBoxLayout;
        auto *dateLabel = new QLabel(u"日付(&V)"_s, this);
        m_viewDate = new QDateEdit(QDate::currentDate(), this);
        m_viewDate->setObjectName(u"viewDate"_s);
        m_viewDate->setCalendarPopup(true);
        m_viewDate->setDisplayFormat(u"yyyy/MM/dd"_s);
        dateLabel->setBuddy(m_viewDate);
        auto *dated = new QPushButton(u"日付で表示"_s, this);
        dated->setObjectName(u"datedView"_s);
        connect(dated, &QPushButton::clicked, this, [this] { openDatedWeek(); });
        dateRow->addWidget(dateLabel);
        dateRow->addWidget(m_viewDate);
        dateRow->addWidget(dated);
        dateRow->addStretch();
        layout->addLayout(dateRow);
    }
    layout->addLayout(body, 1);

    connect(m_list1, &QListWidget::currentRowChanged, this, &WeekListWindow::showEntry);

    // Example: a 72-pixel list and six columns of 60 pixels give 72 + 40 + 360 = 472, which the
    // clamp raises to 480.
    int width = m_list1->width() + 40;
    for (int c = 0; c <= days; ++c)
        width += m_grid1->colWidthPixels(c);
    int height = 120;
    for (int r = 0; r < m_grid1->rows(); ++r)
        height += m_grid1->rowHeightPixels(r);
    resize(std::clamp(width, 480, 1200), std::clamp(height, 360, 860));
    // No entry is shown yet, so the title is empty and printing starts disabled.
    updateCommands();
}

WeekListWindow *WeekListWindow::openDatedWeek()
{
    if (!m_viewDate)
        return nullptr;
    const QDate date = m_viewDate->date();
    QString error;
    // On failure the source is null and error holds the message shown to the user.
    std::shared_ptr<TimetableSource> week = datedTimetable(m_ctx, date, &error);
    if (!week) {
        QMessageBox::warning(this, windowTitle(), error);
        return nullptr;
    }
    // The derived window builds the copy, so it has the same list and print layout over the dated
    // source.
    WeekListWindow *view = createOver(ViewSource{week});
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(windowTitle() + date.toString(u" (yyyy/MM/dd の週、日課変更を反映)"_s));
    // With no current row (-1), the copy shows the first entry.
    view->selectEntry(std::max(0, m_list1->currentRow()));
    view->show();
    return view;
}

bool WeekListWindow::selectEntry(int index)
{
    if (index < 0 || index >= m_list1->count())
        return false;
    // ClearAndSelect drops any extended selection, so a later print covers this entry alone.
    m_list1->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // Called directly because setCurrentRow emits currentRowChanged only when the row changes;
    // picking the current row again would otherwise leave the grid unchanged.
    showEntry(index);
    return true;
}

void WeekListWindow::showEntry(int index)
{
    m_week->show(index);
    // Redraw is held off while every cell is written, so the grid repaints once.
    m_grid1->setRedraw(false);
    for (int p = 1; p <= m_week->rowCount(); ++p) {
        for (int d = 1; d <= m_week->dayCount(); ++d)
            setGridCell(m_grid1, p, d, m_week->cell(p, d));
    }
    m_grid1->setRedraw(true);
    m_label1->setText(m_week->title());
    updateCommands();
}

void WeekListWindow::updateCommands()
{
    // An empty title means no entry has been shown yet.
    m_print->setEnabled(!m_label1->text().isEmpty());
}

bool WeekListWindow::print()
{
    updateCommands();
    if (!m_print->isEnabled())
        return false;
    QList<int> chosen;
    for (int i = 0; i < m_list1->count(); ++i) {
        if (m_list1->item(i)->isSelected())
            chosen << i;
    }
    // With nothing selected, the entry on show is printed alone.
    if (chosen.isEmpty())
        chosen << m_week->shownIndex();
    // Each page shows its entry on screen before shaping the job, so after printing the grid shows
    // the last entry chosen.
    return printGridSeries(
        m_ctx, static_cast<int>(chosen.size()),
        [this, &chosen](int i, PrintJob &job) {
            showEntry(chosen[i]);
            shapePrint(job);
        },
        [this](int, PrintJob &job) { fillPrint(job); }, this);
}

} // namespace soranowa
