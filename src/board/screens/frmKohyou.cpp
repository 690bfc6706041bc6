/*
 * Builds and drives a window that shows one teacher's timetable at a time: a filtered teacher list
 * on the left, the week grid in the middle, and the teacher's lesson entries on the right. Every
 * change goes through m_model. The screen sets filters or a selected position on it, then reads
 * back cells, labels, entries and outcomes, and showTeacher must run after any change of the
 * model's teacher to redraw. Edits come from the right-click data menu and from drags between
 * cells, and each menu write ends in afterWrite. The move search opens a separate frmSerch window,
 * which is closed whenever the teacher changes, on reload and on close.
 */
#include "board/screens/frmKohyou.h"

#include "board/RegularTimetable.h"
#include "board/screens/CalendarExport.h"
#include "board/screens/DialogInteraction.h"
#include "board/screens/frmSerch.h"
#include "board/TimetablePrint.h"
#include "core/AppContext.h"
#include "print/GridPrinter.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "print/screens/PrintTarget.h"
#include "print/screens/PrtOp.h"
#include "ui/screens/DatedWeekLink.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "ui/screens/UndoMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Title of the regular screen, the base title of a dated-week window, and the caption of its
// warnings.
const QString kCaption = u"個人の時間割"_s;

// Unpacks an integer whose lowest byte is red, the next green and the next blue, with the top byte
// ignored: 0x0000FF gives red and 0xFF0000 gives blue.
QColor windowsColor(int32_t value)
{
    // Zero yields an invalid QColor, the same value shadeColor returns for plain cells, so zero
    // can never produce black.
    if (value == 0)
        return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

// Delegates with a fresh RegularTimetable, so this window holds the only owning pointer to its
// source.
frmKohyou::frmKohyou(AppContext &ctx, QWidget *parent)
    : frmKohyou(ctx, std::make_shared<RegularTimetable>(ctx), parent)
{
}

// m_source binds to the object m_ownSource holds. This works only because m_ownSource is declared,
// and so initialised, before m_source; m_model likewise needs m_school and m_source built first.
frmKohyou::frmKohyou(AppContext &ctx, std::shared_ptr<TimetableSource> source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_ownSource(std::move(source)),
      m_source(*m_ownSource), m_school(ctx), m_model(m_school, m_source),
      m_special(m_source.isSpecial())
{
    build();
}

// m_ownSource stays empty here, so the caller keeps the source alive for the window's whole life.
frmKohyou::frmKohyou(AppContext &ctx, TimetableSource &source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_source(source), m_school(ctx),
      m_model(m_school, m_source), m_special(m_source.isSpecial())
{
    build();
}

frmKohyou::~frmKohyou()
{
    // m_serch is a QPointer, so once the candidate window has deleted itself on close this is null
    // and the delete does nothing.
    delete m_serch.data();
}

void frmKohyou::build()
{
    setObjectName(u"frmKohyou"_s);
    setWindowTitle(m_special ? u"個人の特別時間割"_s : kCaption);

    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->setMaxVisibleItems(21);
    m_combo3 = new QComboBox(this);
    m_combo3->setObjectName(u"Combo3"_s);
    m_combo2 = new QComboBox(this);
    m_combo2->setObjectName(u"Combo2"_s);
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(u"List1"_s);
    // Several rows can be selected because print reads every selected teacher, not only the shown
    // one.
    m_list1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list1->setFixedWidth(150);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);
    QFont big = m_label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    m_label1->setFont(big);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(u"Label2"_s);
    m_sheet = new SheetGrid(this);
    m_sheet->setObjectName(u"Sheet"_s);
    m_grid1 = new SheetGrid(this);
    m_grid1->setObjectName(u"Grid1"_s);

    // These must run before the code below: buildToolbar creates m_toolbar and m_lessonCard,
    // buildDataMenu creates m_serchAction, and all three are used further down.
    buildToolbar();
    buildDataMenu();
    setUpGrids();

    auto *left = new QVBoxLayout;
    left->addWidget(m_combo1);
    left->addWidget(m_combo3);
    left->addWidget(m_combo2);
    left->addWidget(m_list1, 1);
    auto *labels = new QHBoxLayout;
    labels->addWidget(m_label1);
    labels->addSpacing(24);
    labels->addWidget(m_label2);
    labels->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addLayout(labels);
    middle->addWidget(m_sheet, 1);
    auto *frame = new QGroupBox(u"担当"_s, this);
    frame->setObjectName(u"Frame1"_s);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    frameLayout->addWidget(m_grid1);
    frame->setFixedWidth(320);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(middle, 1);
    body->addWidget(frame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(m_toolbar);
    layout->addLayout(body, 1);

    connect(m_sheet, &SheetGrid::mouseDown, this, &frmKohyou::gridMouseDown);
    // Double-click runs the move search only in the regular timetable with editing on, on a data
    // cell (not heading row or column) that has text; column is the day and row the period.
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int row, int col) {
        if (!m_special && m_ctx.editEnabled() && row >= 1 && col >= 1 &&
            !m_sheet->textMatrix(row, col).isEmpty())
            KomaSerch(col, row);
    });
    connect(m_sheet, &SheetGrid::dragOver, this,
            [this](int, int, int row, int col) { m_sheet->setCurrentCell(row, col); });
    connect(m_sheet, &SheetGrid::dropped, this, &frmKohyou::gridDropped);
    connect(m_list1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { teacherClicked(m_list1->row(item), false); });
    connect(m_list1, &QListWidget::currentRowChanged, this, [this](int position) {
        // Keyboard moves through the list show each teacher as a click would.
        if (!m_listing && position >= 0 && position != m_model.position())
            teacherClicked(position, false);
    });
    // activated fires only on user choice; setSubjectFilter also relists the teachers.
    connect(m_combo1, &QComboBox::activated, this, [this](int index) { setSubjectFilter(index); });
    // Staff-type filter index 0 to 2 matches the three items added below; changing it relists and
    // reselects the first teacher.
    connect(m_combo3, &QComboBox::activated, this, [this](int index) {
        m_model.setStaffTypeFilter(index);
        listTeachers();
    });
    // The level only affects later searches, so nothing is redrawn.
    connect(m_combo2, &QComboBox::activated, this,
            [this](int index) { m_model.setSearchLevel(index); });

    // load
    const SystemSettings &s = m_ctx.settings;
    m_combo3->addItems({u"全員"_s, u"教諭等"_s, u"時間講師"_s});
    m_combo1->addItem(u"全教科"_s);
    // Combo index k matches KyoukaList[k]: entry 0 is skipped in favour of the all-subjects item,
    // and filling stops at the first empty name, so entries 1 and 2 filled and 3 empty give three
    // items.
    for (int k = 1; k < static_cast<int>(s.KyoukaList.size()); ++k) {
        if (s.KyoukaList[k].isEmpty())
            break;
        m_combo1->addItem(s.KyoukaList[k]);
    }
    // Five levels 0 to 4, the same range setSearchLevel clamps to.
    for (int level = 0; level <= 4; ++level)
        m_combo2->addItem(u"LEVEL%1"_s.arg(level));
    m_combo2->setCurrentIndex(m_model.SearchLevel());
    m_combo2->setVisible(!m_special);
    m_serchAction->setVisible(!m_special);
    // The lesson card needs both editing rights and a registered LessonCard screen.
    m_lessonCard->setEnabled(m_ctx.editEnabled() &&
                             ScreenLinks::instance().has(ScreenId::LessonCard));
    resize(940, 560);
    // Run last because it fills the list, selects the first teacher and draws the grids, all of
    // which need the widgets above.
    listTeachers();
}

void frmKohyou::buildToolbar()
{
    m_toolbar = new QToolBar(u"Toolbar1"_s, this);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(20, 20));
    m_print = m_toolbar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                   m_special ? u"時間割印刷"_s : u"印刷"_s);
    m_print->setObjectName(u"print"_s);
    m_print->setToolTip(u"選択されている先生の時間割を印刷します"_s);
    connect(m_print, &QAction::triggered, this, &frmKohyou::print);
    QAction *calendar =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), u"ｶﾚﾝﾀﾞｰ出力"_s);
    calendar->setObjectName(u"calendar"_s);
    calendar->setToolTip(u"選択されている先生の授業を、日付入りのカレンダーファイル (.ics) に"
                         u"書き出します"_s);
    // Exports for the teacher currently shown, not for the list selection that print uses.
    connect(calendar, &QAction::triggered, this,
            [this] { exportTeacherCalendar(m_ctx, m_model.staffId(), this); });
    m_toolbar->addSeparator();
    m_lessonCard = m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                        u"コマの修正"_s);
    m_lessonCard->setObjectName(u"card"_s);
    m_lessonCard->setToolTip(u"コマの修正"_s);
    connect(m_lessonCard, &QAction::triggered, this, &frmKohyou::openLessonCard);
    m_check =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_DialogApplyButton), u"過不足ﾁｪｯｸ"_s);
    m_check->setObjectName(u"check"_s);
    m_check->setToolTip(u"登録されているコマと時間割のコマのﾁｪｯｸをします"_s);
    connect(m_check, &QAction::triggered, this, &frmKohyou::overUnderCheck);
    m_lessonCard->setVisible(!m_special);
    m_check->setVisible(!m_special);
    // The date field and its action exist only here, which is why openDatedWeek checks m_viewDate.
    if (!m_special && hasDatedTimetables()) {
        // The week of a date as taught, with its swaps and covers.
        m_toolbar->addSeparator();
        m_viewDate = new QDateEdit(QDate::currentDate(), m_toolbar);
        m_viewDate->setObjectName(u"viewDate"_s);
        m_viewDate->setCalendarPopup(true);
        m_viewDate->setDisplayFormat(u"yyyy/MM/dd"_s);
        m_viewDate->setToolTip(u"この日の週を日課変更を反映して表示します"_s);
        m_toolbar->addWidget(m_viewDate);
        QAction *dated = m_toolbar->addAction(
            style()->standardIcon(QStyle::SP_FileDialogContentsView), u"日付で表示"_s);
        dated->setObjectName(u"datedView"_s);
        connect(dated, &QAction::triggered, this, [this] { openDatedWeek(); });
    }
    m_toolbar->addSeparator();
    QAction *end =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), u"終了"_s);
    end->setObjectName(u"end"_s);
    connect(end, &QAction::triggered, this, &QWidget::close);
}

frmKohyou *frmKohyou::openDatedWeek()
{
    // Without the date field, from a special timetable or with no dated timetables, there is
    // nothing to open.
    if (!m_viewDate)
        return nullptr;
    const QDate date = m_viewDate->date();
    QString error;
    std::shared_ptr<TimetableSource> week = datedTimetable(m_ctx, date, &error);
    // A null source means the week could not be built; error carries the reason for the user.
    if (!week) {
        QMessageBox::warning(this, kCaption, error);
        return nullptr;
    }
    // A top-level window owning its dated source through the shared_ptr; WA_DeleteOnClose frees
    // both when it closes.
    auto *view = new frmKohyou(m_ctx, week, nullptr);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(kCaption + date.toString(u" (yyyy/MM/dd の週、日課変更を反映)"_s));
    // Shows the same teacher when one is shown here; otherwise the new window keeps its own first
    // teacher.
    if (m_model.staffId())
        view->selectTeacher(m_model.staffId());
    view->show();
    return view;
}

void frmKohyou::buildDataMenu()
{
    m_dataMenu = new QMenu(u"データ(&D)"_s, this);
    m_dataMenu->setObjectName(u"mnuData"_s);
    // After an undo or redo the shown teacher is reread through reload.
    new UndoMenu(m_ctx, m_dataMenu, this, [this] { reload(); });
    // Disabled heading whose text prepareDataMenu sets to describe the current cell.
    m_yj = m_dataMenu->addAction(QString());
    m_yj->setObjectName(u"mnuYJ"_s);
    m_yj->setEnabled(false);
    m_dataMenu->addSeparator();
    m_serchAction = m_dataMenu->addAction(u"このコマの移動可能性を調べる"_s);
    m_serchAction->setObjectName(u"mnuSerch"_s);
    connect(m_serchAction, &QAction::triggered, this,
            [this] { KomaSerch(m_sheet->col(), m_sheet->row()); });
    m_dataMenu->addSeparator();
    QAction *dame = m_dataMenu->addAction(u"禁止時間"_s);
    dame->setObjectName(u"mnuDame"_s);
    connect(dame, &QAction::triggered, this, [this] { writeSelection(0); });
    QAction *del = m_dataMenu->addAction(u"コマ削除"_s);
    del->setObjectName(u"mnuDelete"_s);
    connect(del, &QAction::triggered, this, [this] { writeSelection(1); });
    QAction *kaigi = m_dataMenu->addAction(u"会議等"_s);
    kaigi->setObjectName(u"mnuKaigi"_s);
    connect(kaigi, &QAction::triggered, this, &frmKohyou::writeMeeting);
    m_dataMenu->addSeparator();
    // Twenty fixed slots for placeable lessons; prepareDataMenu shows one per LessonItem, so only
    // the first twenty items get an entry.
    for (int i = 0; i < 20; ++i) {
        QAction *a = m_dataMenu->addAction(QString());
        a->setObjectName(u"mnuKoma%1"_s.arg(i));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] { lessonChosen(i); });
        m_koma.append(a);
    }
    // The menu is refilled each time it opens, so it always reflects the current cell and teacher.
    connect(m_dataMenu, &QMenu::aboutToShow, this, &frmKohyou::prepareDataMenu);
}

void frmKohyou::setUpGrids()
{
    m_sheet->setMergeMode(SheetGrid::MergeMode::Never);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(1);
    m_sheet->setDefaultRowHeight(3.4);
    m_sheet->setColAlignment(0, Qt::AlignCenter);

    m_grid1->setMergeMode(SheetGrid::MergeMode::Never);
    m_grid1->setCols(5);
    // Heading row plus twenty entry rows, the same cap showEntries applies.
    m_grid1->setRows(21);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    m_grid1->setRowHeight(0, 1.6);
    const QString headings[] = {u"ｸﾗｽ"_s, u"科目"_s, u"単位"_s, u"教室"_s, u"ox"_s};
    const qreal widths[] = {5, 6, 3, 7, 3};
    for (int c = 0; c < 5; ++c) {
        m_grid1->setTextMatrix(0, c, headings[c]);
        m_grid1->setColWidth(c, widths[c]);
        m_grid1->setFixedAlignment(c, Qt::AlignCenter);
    }
    m_grid1->setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    m_grid1->setColAlignment(4, Qt::AlignCenter);
}

// ---- the teacher list -------------------------------------------------------------------

void frmKohyou::setSearchLevel(int level)
{
    // Out-of-range levels are clamped, e.g. 7 becomes 4, and the combo is synced from the model's
    // stored value.
    m_model.setSearchLevel(std::clamp(level, 0, 4));
    m_combo2->setCurrentIndex(m_model.SearchLevel());
}

void frmKohyou::setSubjectFilter(int kyouka)
{
    // An index outside the combo falls back to 0, the all-subjects item.
    if (kyouka < 0 || kyouka >= m_combo1->count())
        kyouka = 0;
    m_combo1->setCurrentIndex(kyouka);
    m_model.setSubjectFilter(kyouka);
    listTeachers();
}

void frmKohyou::listTeachers()
{
    // Candidates belong to the previous teacher and list, so their window is closed first.
    closeCandidates();
    m_model.listTeachers();
    // Suppresses the currentRowChanged handler while clear and addItem move the current row.
    m_listing = true;
    m_list1->clear();
    for (const ListedTeacher &t : m_model.teachers())
        m_list1->addItem(t.name);
    m_listing = false;
    // With nobody listed the model is cleared, the grids are drawn blank (showGrid skips cells
    // when staffId is not positive), and the model's message is shown.
    if (m_model.teachers().isEmpty()) {
        m_model.clear();
        showTeacher();
        warn(PersonalTimetable::NoTeacherMessage());
        return;
    }
    // The first teacher becomes the only selected row.
    teacherClicked(0, true);
}

bool frmKohyou::selectTeacher(int staffId)
{
    // A negative position means the teacher is not in the current filtered list, and nothing
    // changes.
    const int position = m_model.positionOfStaff(staffId);
    if (position < 0)
        return false;
    teacherClicked(position, true);
    return true;
}

void frmKohyou::teacherClicked(int position, bool selectOnly)
{
    // Guards both the click handlers and the int positions passed by callers such as
    // overUnderCheck.
    if (position < 0 || position >= m_model.teachers().size())
        return;
    closeCandidates();
    m_model.selectPosition(position);
    // The list keeps the user's own selection (several teachers for printing); a teacher the
    // program chooses becomes the only one selected.
    if (selectOnly) {
        // clearSelection and setCurrentRow would otherwise fire currentRowChanged and show the
        // teacher a second time.
        m_listing = true;
        m_list1->clearSelection();
        m_list1->item(position)->setSelected(true);
        // NoUpdate moves the current row without touching the selection just set.
        m_list1->setCurrentRow(position, QItemSelectionModel::NoUpdate);
        m_listing = false;
    }
    showTeacher();
}

// ---- display ----------------------------------------------------------------------------

void frmKohyou::showTeacher()
{
    m_label1->setText(m_model.Label1());
    // The second label is left blank when no teacher is shown.
    m_label2->setText(m_model.staffId() > 0 ? m_model.Label2() : QString());
    showGrid();
    showEntries();
}

QColor frmKohyou::shadeColor(const PersonalCell &cell) const
{
    switch (cell.shade) {
    case CellShade::Plain:
        return {};
    case CellShade::Grade:
        // Only grades 1 to 3 have a configured colour; any other grade, or a configured value of
        // zero, gives no colour.
        return cell.grade >= 1 && cell.grade <= 3
                   ? windowsColor(m_ctx.settings.GradeColor[cell.grade])
                   : QColor();
    case CellShade::LightGrey:
        return QColor(192, 192, 192);
    case CellShade::DarkGrey:
        return QColor(128, 128, 128);
    case CellShade::Yellow:
        return QColor(255, 255, 0);
    case CellShade::White:
        return QColor(255, 255, 255);
    }
    // Reached only for a shade value outside the listed cases.
    return {};
}

void frmKohyou::showGrid()
{
    const int days = m_model.dayCount();
    const int rows = m_model.rowCount();
    // Current cell is saved so it can be restored after the grid is resized.
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    m_sheet->setRedraw(false);
    // Column 0 and row 0 hold headings, so the grid is one larger than the model in each
    // direction.
    m_sheet->setCols(days + 1);
    m_sheet->setRows(rows + 1);
    m_sheet->setColWidth(0, 3);
    m_sheet->setRowHeight(0, 1.4);
    for (int d = 1; d <= days; ++d) {
        // A day with no periods gets width 0 and is hidden, but keeps its column so column d is
        // still day d.
        m_sheet->setColWidth(d, m_model.periodCount(d) > 0 ? 8 : 0);
        m_sheet->setFixedAlignment(d, Qt::AlignCenter);
        m_sheet->setColAlignment(d, Qt::AlignCenter);
        m_sheet->setTextMatrix(0, d, m_model.dayHeading(d));
    }
    for (int p = 1; p <= rows; ++p) {
        m_sheet->setTextMatrix(p, 0, QString::number(p));
        for (int d = 1; d <= days; ++d) {
            // With no teacher every cell is drawn from an empty PersonalCell, blanking text and
            // colour.
            const PersonalCell &cell = m_model.staffId() > 0 ? m_model.cell(d, p) : PersonalCell{};
            m_sheet->setTextMatrix(p, d, cell.text);
            m_sheet->setCellBackColor(p, d, shadeColor(cell));
        }
    }
    m_sheet->setRedraw(true);
    // The old cell is kept only if it still fits; e.g. row 6 with a new teacher of 5 rows falls
    // back to (1,1).
    if (row >= 1 && row <= rows && col >= 1 && col <= days)
        m_sheet->setCurrentCell(row, col);
    else
        m_sheet->setCurrentCell(1, 1);
}

void frmKohyou::showEntries()
{
    m_grid1->setRedraw(false);
    // All twenty rows are cleared first so a teacher with fewer entries leaves no rows from the
    // previous one.
    for (int r = 1; r <= 20; ++r) {
        m_grid1->clearRow(r);
        m_grid1->setCellBackColor(r, 0, {});
    }
    const QList<EntryRow> &entries = m_model.entries();
    // Entries past the twentieth are not shown.
    for (int i = 0; i < entries.size() && i < 20; ++i) {
        const EntryRow &e = entries[i];
        const int r = i + 1;
        m_grid1->setTextMatrix(r, 0, e.classCode);
        m_grid1->setTextMatrix(r, 1, e.subject);
        m_grid1->setTextMatrix(r, 2, e.periodsText);
        m_grid1->setTextMatrix(r, 3, e.roomText);
        m_grid1->setTextMatrix(r, 4, e.check);
        if (e.grade >= 1 && e.grade <= 3)
            m_grid1->setCellBackColor(r, 0, windowsColor(m_ctx.settings.GradeColor[e.grade]));
    }
    m_grid1->setRedraw(true);
}

// ---- the move search --------------------------------------------------------------------

bool frmKohyou::KomaSerch(int day, int period)
{
    // A search starts by closing the previous candidate window, even when it then returns false.
    closeCandidates();
    if (m_special || m_model.staffId() <= 0)
        return false;
    // The model searches from its current cell, so it is set before KomaSerch runs.
    m_model.setCurrentCell(day, period);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MoveSearchResult result = m_model.KomaSerch();
    // Only the colours change: yellow for the new candidates, white for the earlier ones.
    m_sheet->setRedraw(false);
    // Repaints every cell's colour from the model after the search, leaving text untouched.
    for (int p = 1; p <= m_model.rowCount(); ++p) {
        for (int d = 1; d <= m_model.dayCount(); ++d)
            m_sheet->setCellBackColor(p, d, shadeColor(m_model.cell(d, p)));
    }
    m_sheet->setRedraw(true);
    QApplication::restoreOverrideCursor();
    // SheetGrid takes row then column, so period comes first here.
    m_sheet->setCurrentCell(period, day);
    // The candidate window opens only for a search that ran and found rows.
    if (!result.ran() || result.rows.isEmpty())
        return false;
    placeCandidates(result);
    return true;
}

void frmKohyou::placeCandidates(const MoveSearchResult &result)
{
    // After the window deleted itself on close, the QPointer is null and a fresh window is made.
    if (!m_serch) {
        m_serch = new frmSerch(this);
        m_serch->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_serch->showResult(result);
    // At the top edge of this window, immediately to its right, kept on the screen.
    const QRect frame = frameGeometry();
    // frameGeometry includes the title bar and border, so the window starts just past the frame's
    // right edge.
    QPoint at(frame.right() + 1, frame.top());
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Shifted left when it would overflow, but never past the screen's left edge: with the
        // available area spanning x 0 to 1919, a 300-wide window and a frame right edge of 1700, x
        // becomes 1619 instead of 1701.
        if (at.x() + m_serch->width() > area.right())
            at.setX(std::max(area.left(), area.right() - m_serch->width()));
    }
    m_serch->move(at);
    m_serch->show();
    m_serch->raise();
}

void frmKohyou::closeCandidates()
{
    if (m_serch)
        m_serch->close();
}

// ---- writing ----------------------------------------------------------------------------

void frmKohyou::prepareDataMenu()
{
    const int day = m_sheet->col();
    const int period = m_sheet->row();
    // Day is the column and period the row of the current cell, set by gridMouseDown before the
    // menu pops up.
    m_yj->setText(m_model.writeMenuTitle(day, period));
    m_serchAction->setEnabled(!m_special && !m_sheet->textMatrix(period, day).isEmpty());
    // Stored so lessonChosen can map a slot index back to the item shown when the menu opened.
    m_lessons = m_model.lessonItems();
    for (int i = 0; i < m_koma.size(); ++i) {
        const bool shown = i < m_lessons.size();
        m_koma[i]->setVisible(shown);
        if (shown)
            m_koma[i]->setText(m_lessons[i].caption);
    }
}

void frmKohyou::writeSelection(int mode)
{
    if (!m_ctx.editEnabled() || m_model.staffId() <= 0)
        return;
    const CellBlock block = m_sheet->selection();
    const int day = m_sheet->col();
    const int period = m_sheet->row();
    int written = 0;
    // Walks the selection day by day, skipping the heading row and column. With days 2 to 3 and
    // periods 5 to 6 selected, and day 3 having five periods, cells (2,5), (2,6) and (3,5) are
    // written and (3,6) is skipped.
    for (int d = std::max(block.left(), 1); d <= block.right(); ++d) {
        for (int p = std::max(block.top(), 1); p <= block.bottom(); ++p) {
            if (p > m_model.periodCount(d))
                continue;
            const SaveOutcome outcome =
                mode == 0 ? m_model.closePeriod(d, p) : m_model.deleteSlot(d, p);
            // Stops at the first write that did not happen; earlier cells stay written, so
            // timetableChanged is still emitted for them before the failure is reported.
            if (!outcome.written()) {
                if (written > 0)
                    emit timetableChanged();
                afterWrite(outcome, day, period);
                return;
            }
            ++written;
        }
    }
    // Reached when every cell in range was written; the default outcome redraws without a warning.
    afterWrite({}, day, period);
}

void frmKohyou::writeMeeting()
{
    if (!m_ctx.editEnabled() || m_model.staffId() <= 0)
        return;
    const int day = m_sheet->col();
    const int period = m_sheet->row();
    bool ok = false;
    const QString name = QInputDialog::getText(this, PersonalTimetable::MeetingTitle(),
                                               m_model.writeMenuTitle(day, period) + u'\n' +
                                                   PersonalTimetable::MeetingPrompt(),
                                               QLineEdit::Normal, {}, &ok);
    // Cancelling or entering only spaces writes nothing.
    if (!ok || name.trimmed().isEmpty())
        return;
    afterWrite(m_model.writeMeeting(day, period, name.trimmed()), day, period);
}

void frmKohyou::lessonChosen(int index)
{
    // The index refers to m_lessons as filled when the menu last opened.
    if (!m_ctx.editEnabled() || index < 0 || index >= m_lessons.size())
        return;
    const int day = m_sheet->col();
    const int period = m_sheet->row();
    DialogInteraction ask(this, windowTitle());
    // The model may ask the user questions through ask, which parents its dialogs on this window.
    afterWrite(m_model.placeLesson(day, period, m_lessons[index], ask), day, period);
}

void frmKohyou::afterWrite(const SaveOutcome &outcome, int day, int period)
{
    // Redraws even when nothing was written, so a refused write still shows the model's current
    // state.
    showTeacher();
    m_sheet->setCurrentCell(period, day);
    m_sheet->setFocus();
    if (outcome.written())
        emit timetableChanged();
    // Only refused and failed outcomes warn; warn also ignores an empty error.
    if (outcome.result == SaveOutcome::Result::Refused ||
        outcome.result == SaveOutcome::Result::Failed)
        warn(outcome.error);
}

void frmKohyou::openLessonCard()
{
    ScreenRequest request;
    request.teacherId = m_model.staffId();
    // When open reports false, the teacher is neither refreshed nor redrawn.
    if (!ScreenLinks::instance().open(ScreenId::LessonCard, this, request))
        return;
    m_model.refresh();
    showTeacher();
}

void frmKohyou::overUnderCheck()
{
    closeCandidates();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The check chooses which teacher to show; a negative position shows the first teacher and the
    // all-checked message.
    const int position = m_model.overUnderCheck();
    QApplication::restoreOverrideCursor();
    teacherClicked(position < 0 ? 0 : position, true);
    if (position < 0)
        QMessageBox::information(this, windowTitle(), PersonalTimetable::AllCheckedMessage());
}

// ---- printing ---------------------------------------------------------------------------

void frmKohyou::print()
{
    if (m_model.staffId() <= 0)
        return;
    // Collects selected rows in list order, which becomes the print and page order.
    QList<int> positions;
    for (int i = 0; i < m_list1->count(); ++i) {
        if (m_list1->item(i)->isSelected())
            positions << i;
    }
    const int shown = m_model.position();
    // With nothing selected, only the shown teacher is printed.
    if (positions.isEmpty())
        positions << shown;

    PrintJob job;
    // The job is shaped from the shown teacher before the dialog opens, so the dialog sees its
    // settings.
    shapePersonalPrint(m_model, job);
    {
        PrtOp dialog(m_ctx, job, this);
        dialog.exec();
    }
    // PrtOp leaves its choice in m_ctx.DlgOk: 2 saves a spreadsheet, 1 prints, anything else does
    // nothing.
    if (m_ctx.DlgOk == 2) {
        // A sheet per selected teacher.
        QList<PrintJob> jobs;
        for (const int position : std::as_const(positions)) {
            // The model is pointed at each teacher in turn; clearContent empties the previous
            // teacher's content before refilling.
            m_model.selectPosition(position);
            job.clearContent();
            fillPersonalPrint(m_model, job);
            // Appending stores a copy, so each job keeps its own teacher even though the same job
            // object is refilled.
            jobs << job;
        }
        // Restores the teacher that was shown before the loop and redraws.
        m_model.selectPosition(shown);
        showTeacher();
        saveSpreadsheet(m_ctx, jobs, this);
        return;
    }
    if (m_ctx.DlgOk != 1)
        return;

    // One document for every selected teacher, a new page each: several jobs through the PDF
    // entry would write over each other's file.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrintTarget target(m_ctx.print.PrinterName, m_ctx.print.PdfFile, job.PrintTitle);
    QString error;
    // An invalid target sets the error, skips the loop and skips finish.
    bool ok = target.isValid();
    if (!ok)
        error = u"プリンタの設定が正しく出来ていません。"_s;
    for (int i = 0; ok && i < positions.size(); ++i) {
        m_model.selectPosition(positions[i]);
        job.clearContent();
        fillPersonalPrint(m_model, job);
        // Every teacher after the first starts on a new page of the same document.
        if (i > 0)
            target.surface().newPage();
        GridPrinter printer(target.surface(), m_ctx.print, job);
        printer.GridPrint();
    }
    // The document is written by finish, which can still fail and fill error.
    if (ok)
        ok = target.finish(&error);
    // Restores the shown teacher whether printing succeeded or not.
    m_model.selectPosition(shown);
    showTeacher();
    QApplication::restoreOverrideCursor();
    if (!ok)
        warn(error);
}

// ---- grid events ------------------------------------------------------------------------

void frmKohyou::gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int row, int col)
{
    // Mouse actions need editing rights, a shown teacher and a data cell.
    if (!m_ctx.editEnabled() || m_model.staffId() <= 0 || row < 1 || col < 1)
        return;
    if (button == Qt::RightButton) {
        // Cells whose text contains ※ get no menu.
        if (m_sheet->textMatrix(row, col).contains(u'※'))
            return;
        // The menu acts on the cell under the pointer unless it lies in the selection.
        if (!m_sheet->selection().contains(row, col))
            m_sheet->setCurrentCell(row, col);
        m_dataMenu->popup(QCursor::pos());
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // canDrag takes the day (column) first, then the period (row).
    switch (m_model.canDrag(col, row)) {
    case DragStart::None:
        break;
    case DragStart::Lhr:
        warn(PersonalTimetable::LhrMessage());
        break;
    case DragStart::Allowed:
        // In the special timetable a draggable cell still gets no drag.
        if (!m_special)
            m_sheet->beginCellDrag(row, col);
        break;
    }
}

void frmKohyou::gridDropped(int sourceRow, int sourceCol, int row, int col)
{
    if (!m_ctx.editEnabled())
        return;
    DialogInteraction ask(this, windowTitle());
    // Source and target are passed day first, converting from the grid's row-then-column order.
    const DropOutcome outcome = m_model.dropLesson(sourceCol, sourceRow, col, row, ask);
    // Ignored and NotMoved redraw nothing; a refused or failed drop redraws so the grid matches
    // the model before the warning.
    switch (outcome.result) {
    case DropOutcome::Result::Ignored:
    case DropOutcome::Result::NotMoved:
        break;
    case DropOutcome::Result::Swapped:
    case DropOutcome::Result::Moved:
        closeCandidates();
        showTeacher();
        m_sheet->setCurrentCell(row, col);
        emit timetableChanged();
        break;
    case DropOutcome::Result::Refused:
    case DropOutcome::Result::Failed:
        showTeacher();
        warn(outcome.error);
        break;
    }
}

void frmKohyou::closeEvent(QCloseEvent *event)
{
    // The candidate window is a separate window, so it is closed with this one.
    closeCandidates();
    QWidget::closeEvent(event);
}

void frmKohyou::reload()
{
    // Nothing to reread when no teacher is shown.
    if (m_model.staffId() <= 0)
        return;
    closeCandidates();
    m_model.refresh();
    showTeacher();
}

void frmKohyou::warn(const QString &message)
{
    // Empty messages are dropped, so callers can pass model messages without checking them.
    if (!message.isEmpty())
        QMessageBox::information(this, windowTitle(), message);
}

} // namespace soranowa
