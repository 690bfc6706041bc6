/*
 * Shows a BoardModel in a SheetGrid with an overlay CellEditor, a top bar of day boxes and two
 * combo boxes (mode and filter), and an edit menu that is also the right-click popup. An edit runs
 * from a typed key through EditStart into the overlay, then committed, textCommitted, store, the
 * model's CellSave with a DialogInteraction, and showEdit, which redraws the affected rows and,
 * after a write, reloads the personal timetable and emits timetableChanged. Mode and filter
 * changes go through the model and then display(), which refills every row. Most commands commit
 * the overlay first so a pending edit lands before the command acts.
 */
#include "board/screens/BoardView.h"

#include "board/screens/DialogInteraction.h"
#include "board/screens/frmKohyou.h"
#include "board/TableClear.h"
#include "board/TimetablePrint.h"
#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "ui/screens/UndoMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Background of label rows, from column 2 to the last column.
const QColor kShaded(192, 192, 192);
// Base colour of the overlay editor, so an open edit stands out from the grid.
const QColor kEditorColor(255, 255, 192);

} // namespace

// Members initialize in declaration order, and m_model is built from m_school, which is declared
// before it; reordering the fields in the header would hand the model an unbuilt SchoolRecords.
BoardView::BoardView(AppContext &ctx, TimetableSource &source, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_source(source), m_school(ctx), m_model(m_school, source)
{
    setObjectName(u"BoardView"_s);
    m_sheet = new SheetGrid(this);
    m_sheet->setObjectName(u"Sheet"_s);
    // A child of the grid, so the editor is drawn over the grid's cells.
    m_text1 = new CellEditor(m_sheet);
    m_text1->setObjectName(u"Text1"_s);
    m_text1->setFrame(false);
    QPalette palette = m_text1->palette();
    palette.setColor(QPalette::Base, kEditorColor);
    m_text1->setPalette(palette);

    // Both must run before the layout below, which places m_frame.
    buildTopBar();
    buildEditMenu();
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_frame);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(m_sheet, 1);

    setUpGrid();
    connect(m_sheet, &SheetGrid::keyPressed, this, &BoardView::gridKeyPressed);
    connect(m_sheet, &SheetGrid::keyTyped, this, &BoardView::gridKeyTyped);
    connect(m_sheet, &SheetGrid::mouseDown, this, &BoardView::gridMouseDown);
    // Only data rows (2 and below) in the subject-area mode open a personal timetable; headings
    // and other modes ignore double-clicks.
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int row, int) {
        if (row >= 2 && m_model.mode() == BoardModel::ByArea)
            openPersonal(row);
    });
    connect(m_text1, &CellEditor::committed, this, &BoardView::textCommitted);

    // Headings, the first mode with all areas, which displays.
    WakuDisp();
    // Setting the index in code does not emit activated, so modeChosen is called directly to load
    // the teachers and display.
    m_combo1->setCurrentIndex(0);
    modeChosen(0);
}

// m_personal is a child of this view, but QWidget's destructor would delete it only after m_model
// and m_school are already destroyed; deleting it here removes it while they still exist. A null
// QPointer gives a null delete, which does nothing.
BoardView::~BoardView()
{
    // The personal timetable works on this view's timetable source.
    delete m_personal.data();
}

QCheckBox *BoardView::dayBox(int day) const
{
    // Days are 1-based: day 1 is box 0; 0 or a day past the built boxes gives nullptr.
    return day >= 1 && day <= m_chkYoubi.size() ? m_chkYoubi[day - 1] : nullptr;
}

// ---- building ---------------------------------------------------------------------------

QAction *BoardView::addCommand(QMenu *menu, const QString &name, const QString &caption,
                               const QKeySequence &shortcut, const std::function<void()> &handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The shortcut fires only while focus is inside this view, so two views on screen do not
        // both react.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action); // the shortcut works whether or not the menu was ever opened
    }
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void BoardView::buildTopBar()
{
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(u"Frame1"_s);
    auto *days = new QHBoxLayout(m_frame);
    days->setContentsMargins(6, 2, 6, 2);
    // The number of boxes is fixed here from the source's day count; WakuDisp later only renames
    // and hides them.
    for (int d = 1; d <= m_source.dayCount(); ++d) {
        auto *box = new QCheckBox(m_source.dayHeading(d), m_frame);
        // Object names count from 0: day 1 gets ChkYoubi0.
        box->setObjectName(u"ChkYoubi%1"_s.arg(d - 1));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this, d](bool on) { dayToggled(d, on); });
        m_chkYoubi.append(box);
        days->addWidget(box);
    }
    days->addSpacing(16);
    m_combo1 = new QComboBox(m_frame);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->addItems(BoardModel::modeItems());
    days->addWidget(m_combo1);
    m_combo2 = new QComboBox(m_frame);
    m_combo2->setObjectName(u"Combo2"_s);
    m_combo2->setMaxVisibleItems(21);
    m_combo2->setMinimumContentsLength(10);
    days->addWidget(m_combo2);
    // activated fires only on the user's choice, so filling the boxes in code does not run these
    // handlers.
    connect(m_combo1, &QComboBox::activated, this, &BoardView::modeChosen);
    connect(m_combo2, &QComboBox::activated, this, &BoardView::filterChosen);
}

void BoardView::buildEditMenu()
{
    m_editMenu = new QMenu(u"編集(&E)"_s, this);
    m_editMenu->setObjectName(u"mnuEdit"_s);
    m_cut = addCommand(m_editMenu, u"mnuCut"_s, u"切り取り(&X)"_s,
                       QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cut(); });
    addCommand(m_editMenu, u"mnuCopy"_s, u"コピー(&C)"_s, QKeySequence(Qt::CTRL | Qt::Key_C),
               [this] { copy(); });
    m_paste = addCommand(m_editMenu, u"mnuPaste"_s, u"貼り付け(&P)"_s,
                         QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });
    m_editMenu->addSeparator();
    addCommand(m_editMenu, u"mnuCopySheet"_s, u"表のコピー"_s, {},
               [this] { copySheet(NendoLabel(m_ctx.settings) + u"時間割"_s); });
    m_kinshi =
        addCommand(m_editMenu, u"mnuKinshi"_s, u"禁止時間登録"_s, {}, [this] { closePeriod(); });
    m_editMenu->addSeparator();
    m_kopen =
        addCommand(m_editMenu, u"mnuKopen"_s, u"同時展開[]を開く"_s, {}, [this] { openGroup(); });
    m_teacher = addCommand(m_editMenu, u"mnuTeacher"_s, u"<先生の時間割>"_s, {},
                           [this] { openPersonal(m_sheet->row()); });
    m_editMenu->addSeparator();
    // Sixteen lesson entries, matching m_koma; they stay hidden until prepareEditMenu fills them
    // for the current row.
    for (int i = 0; i < 16; ++i) {
        m_koma[i] =
            addCommand(m_editMenu, u"mnuKoma%1"_s.arg(i), {}, {}, [this, i] { lessonChosen(i); });
        m_koma[i]->setVisible(false);
    }
    // The entries are recomputed on every opening, from the menu or the right-click popup, so they
    // always follow the current cell.
    connect(m_editMenu, &QMenu::aboutToShow, this, &BoardView::prepareEditMenu);
    // Hands the undo menu a callback that redisplays the whole board.
    new UndoMenu(m_ctx, m_editMenu, this, [this] { display(); });
}

void BoardView::setUpGrid()
{
    // Two fixed heading rows and two fixed heading columns; the row count stays 2 until display()
    // sets the model's row count.
    m_sheet->setCols(m_model.columnCount());
    m_sheet->setRows(2);
    m_sheet->setFixedRows(2);
    m_sheet->setFixedCols(2);
    m_sheet->setMergeMode(SheetGrid::MergeMode::RestrictColumns);
    m_sheet->setMergeRow(0, true);
    m_sheet->setMergeCol(0, true);
    m_sheet->setMergeCol(1, true);
    for (int c = 2; c < m_model.columnCount(); ++c) {
        m_sheet->setColAlignment(c, Qt::AlignCenter);
        m_sheet->setFixedAlignment(c, Qt::AlignCenter);
    }
    // Set after the loop so that it replaces the centred alignment the loop may have given this
    // column.
    m_sheet->setColAlignment(m_model.totalColumn(), Qt::AlignRight | Qt::AlignVCenter);
}

void BoardView::setFiltersVisible(bool visible)
{
    m_combo1->setVisible(visible);
    m_combo2->setVisible(visible);
}

// WakuDisp: the day boxes of days with periods, headings and column widths.
void BoardView::WakuDisp()
{
    // Days with no periods are hidden, not removed; the box count never changes.
    for (int d = 1; d <= m_chkYoubi.size(); ++d) {
        m_chkYoubi[d - 1]->setText(m_source.dayHeading(d));
        m_chkYoubi[d - 1]->setVisible(m_source.periodCount(d) > 0);
    }
    for (int c = 0; c < m_model.columnCount(); ++c)
        m_sheet->setColWidth(c, m_model.columnWidth(c));
}

// ---- display ----------------------------------------------------------------------------

void BoardView::commitEdit()
{
    m_text1->commit();
}

void BoardView::display()
{
    // Commits first so a pending edit is stored before the model reads the timetable again.
    m_text1->commit();
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_model.display(&error);
    // Taken before setRows, which may shrink the grid under the current cell.
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    // While set, textCommitted drops any commit the refill may cause, so refilled text is never
    // written back.
    m_showing = true;
    // The caller's redraw setting is saved and put back, so a caller that has already turned
    // redraw off keeps it off.
    const bool redraw = m_sheet->redraw();
    m_sheet->setRedraw(false);
    m_sheet->setRows(m_model.rowCount());
    showRows(0, m_model.rowCount() - 1);
    WakuDisp();
    m_sheet->setRedraw(redraw);
    m_showing = false;
    QApplication::restoreOverrideCursor();
    // Shown after the wait cursor is restored, so the message box does not appear under it.
    if (!ok)
        warn(error);
    // The current cell stays where it was when it still exists (a filter change starts over).
    if (row >= 2 && row < m_sheet->rows() && col >= 2)
        m_sheet->setCurrentCell(row, col);
    else
        m_sheet->setCurrentCell(m_sheet->rows() > 2 ? 2 : 1, 2);
}

void BoardView::showRows(int firstRow, int lastRow)
{
    const int cols = m_model.columnCount();
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = 0; c < cols; ++c)
            m_sheet->setTextMatrix(r, c, m_model.text(r, c));
        // Every column is filled, headings included; only label rows are shaded, from column 2 on.
        if (BoardModel::isLabelRow(r))
            m_sheet->fillBackColor({r, 2, r, cols - 1}, kShaded);
    }
}

void BoardView::modeChosen(int index)
{
    // The pending edit belongs to the old mode's rows, so it is committed before the mode changes.
    m_text1->commit();
    QString error;
    // setMode lists the teachers again with the filter back at 0.
    if (!m_model.setMode(index, &error))
        warn(error);
    {
        // Blocks the filter box's signals while it is cleared and refilled, so no intermediate
        // index is reported.
        const QSignalBlocker blocker(m_combo2);
        m_combo2->clear();
        m_combo2->addItems(m_model.filterItems());
        m_combo2->setCurrentIndex(0);
    }
    m_sheet->setCurrentCell(0, 0);
    display();
}

void BoardView::filterChosen(int index)
{
    m_text1->commit();
    QString error;
    // A failed filter is warned about, but the box and grid are still set to the chosen index and
    // redisplayed.
    if (!m_model.setFilter(index, &error))
        warn(error);
    {
        const QSignalBlocker blocker(m_combo2);
        m_combo2->setCurrentIndex(index);
    }
    m_sheet->setCurrentCell(0, 0);
    display();
}

void BoardView::dayToggled(int day, bool visible)
{
    // Only the model's day visibility changes; WakuDisp then applies the new column widths without
    // reading the timetable again.
    m_model.setDayVisible(day, visible);
    WakuDisp();
}

// ---- edits ------------------------------------------------------------------------------

bool BoardView::editable() const
{
    // The total column and any column after it are never edited in place.
    return m_ctx.editEnabled() && m_sheet->col() < m_model.totalColumn();
}

void BoardView::textCommitted(int row, int col, const QString &text)
{
    if (m_showing)
        return;
    // Surrounding spaces are trimmed before the model sees the text.
    store(row, col, text.trimmed());
}

void BoardView::store(int row, int col, const QString &text)
{
    // Protected data, a column with no slot, or a row without a teacher: the cell is rewritten
    // from the model, which discards what was typed.
    if (!m_ctx.editEnabled() || m_model.slotOfColumn(col) == 0 || !m_model.teacherOfRow(row)) {
        // Nothing may change: the grid shows what the file holds.
        m_sheet->setTextMatrix(row, col, m_model.text(row, col));
        return;
    }
    DialogInteraction ask(this, window()->windowTitle());
    const QRect cell = m_sheet->cellRect(row, col);
    // Choices the model asks for pop up at the bottom-left corner of the edited cell.
    ask.setPopupPosition(m_sheet->viewport()->mapToGlobal(cell.bottomLeft()));
    showEdit(m_model.CellSave(row, col, text, ask));
}

void BoardView::showEdit(const BoardEdit &edit)
{
    // When the edited row is a label row, drawing starts one row above; either way two rows are
    // redrawn. Example: edit.row 7 as a label row redraws rows 6 and 7, otherwise rows 7 and 8.
    const int codeRow = edit.row - (BoardModel::isLabelRow(edit.row) ? 1 : 0);
    const bool redraw = m_sheet->redraw();
    m_sheet->setRedraw(false);
    showRows(codeRow, codeRow + 1);
    m_sheet->setRedraw(redraw);
    switch (edit.result) {
    case BoardEdit::Result::Written:
        // After a write the personal timetable is reloaded, since it reads the same source.
        if (m_personal)
            m_personal->reload();
        emit timetableChanged();
        break;
    case BoardEdit::Result::NotEditable:
        break;
    case BoardEdit::Result::Refused:
    case BoardEdit::Result::Invalid:
    case BoardEdit::Result::Failed:
        // Shown once the grid has finished moving the current cell.
        QMetaObject::invokeMethod(
            this, [this, message = edit.message] { warn(message); }, Qt::QueuedConnection);
        break;
    }
}

void BoardView::cut()
{
    // Does nothing while the data are protected, not even the copy to the clipboard.
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    SelCopy(m_sheet);
    m_sheet->setCurrentCell(row, col);
    // Only the current cell is cleared, even when the selection copied spans more cells.
    if (m_model.teacherOfRow(row) && m_model.slotOfColumn(col) > 0)
        store(row, col, {});
    m_sheet->setFocus();
}

void BoardView::copy()
{
    m_text1->commit();
    SelCopy(m_sheet);
}

void BoardView::paste()
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    const PasteBuffer buffer = ClipPaste(m_sheet);
    // Only the buffer's value at the current cell is stored; nothing is stored when the buffer
    // holds nothing there, and a blank entry stores an empty text.
    if (buffer.isEmpty() || !buffer.has(row, col))
        return;
    const QString text = buffer.isBlank(row, col) ? QString() : buffer.text(row, col);
    m_sheet->setCurrentCell(row, col);
    store(row, col, text.trimmed());
    m_sheet->setFocus();
}

void BoardView::copySheet(const QString &title)
{
    m_text1->commit();
    SheetCopy(m_sheet, title);
}

void BoardView::closePeriod()
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    int row = m_sheet->row();
    const int col = m_sheet->col();
    if (!m_model.teacherOfRow(row) || m_model.slotOfColumn(col) == 0)
        return;
    // A label row acts on the row above it, as showEdit does.
    if (BoardModel::isLabelRow(row))
        --row;
    m_sheet->setCurrentCell(row, col);
    DialogInteraction ask(this, window()->windowTitle());
    showEdit(m_model.closePeriod(row, col, ask));
    m_sheet->setFocus();
}

void BoardView::prepareEditMenu()
{
    const bool edit = m_ctx.editEnabled();
    m_cut->setEnabled(edit);
    m_paste->setEnabled(edit);
    m_kinshi->setEnabled(edit);
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    // CleanStr of the grid text decides whether the group entry is enabled.
    const QString text = CleanStr(m_sheet->textMatrix(row, col));
    m_kopen->setText(m_model.groupMenuCaption(row, col));
    // The group editor works on the regular timetable: a special board does not offer it, so
    // that nothing opened from a special timetable changes the regular one.
    m_kopen->setVisible(!m_model.special());
    // Enabled only when the cell text ends in an upper-case ASCII letter and a Groups screen has
    // been registered.
    m_kopen->setEnabled(!text.isEmpty() && text.back() >= u'A' && text.back() <= u'Z' &&
                        ScreenLinks::instance().has(ScreenId::Groups));
    const QString teacher = m_model.teacherMenuCaption(row);
    m_teacher->setText(teacher.isEmpty() ? u"<先生の時間割>"_s : teacher);
    // Opening a teacher's timetable from the menu is offered only in the subject-area mode, as
    // with double-click.
    m_teacher->setEnabled(!teacher.isEmpty() && m_model.mode() == BoardModel::ByArea);
    // KamokuSet
    m_lessons = m_model.KamokuSet(row);
    for (int i = 0; i < 16; ++i) {
        const bool shown = i < m_lessons.size();
        m_koma[i]->setVisible(shown);
        if (shown) {
            m_koma[i]->setText(m_lessons[i].caption);
            m_koma[i]->setEnabled(edit && m_model.slotOfColumn(col) > 0);
        }
    }
}

void BoardView::lessonChosen(int index)
{
    // The index is checked against the list as last filled, so an entry from an earlier menu
    // cannot read past it.
    if (!m_ctx.editEnabled() || index < 0 || index >= m_lessons.size())
        return;
    m_text1->commit();
    const int col = m_sheet->col();
    const BoardEdit edit = m_model.DataSave2(m_sheet->row(), col, m_lessons[index]);
    showEdit(edit);
    // The current cell follows the row the model reports, which may differ from the row that was
    // current.
    m_sheet->setCurrentCell(edit.row, col);
}

void BoardView::openGroup()
{
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    const int t = m_model.groupOfCell(row, col);
    // A non-positive group or a special board opens nothing.
    if (t <= 0 || m_model.special())
        return;
    m_text1->commit();
    ScreenRequest request;
    // Integer division: t from 1 to 52 gives grade 1, t = 60 gives (59 / 52) + 1 = 2.
    request.grade = (t - 1) / 52 + 1;
    request.code = CleanStr(m_sheet->textMatrix(row, col));
    ScreenLinks::instance().open(ScreenId::Groups, window(), request);
}

void BoardView::clearTable(int mode)
{
    if (!m_ctx.editEnabled())
        return;
    m_text1->commit();
    QMessageBox box(QMessageBox::Critical, window()->windowTitle(),
                    tableClearCaption(mode) + u"をします"_s, QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    // Cancel is the default, so pressing Enter does not clear the table.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = TableClear(m_school, m_source, mode, &error);
    QApplication::restoreOverrideCursor();
    // Marked as changed and redisplayed even when the clear failed part way, and the personal
    // timetable and listeners are told before the warning appears.
    m_school.markTableChanged();
    display();
    if (m_personal)
        m_personal->reload();
    emit timetableChanged();
    if (!ok)
        warn(error);
}

frmKohyou *BoardView::openPersonal(int row)
{
    m_text1->commit();
    // Built once and reused; closing deletes it and clears the QPointer, so the next call builds a
    // new one.
    if (!m_personal) {
        m_personal = new frmKohyou(m_ctx, m_source, this);
        m_personal->setAttribute(Qt::WA_DeleteOnClose);
        // Edits in the personal timetable redisplay this board and are passed on as this view's
        // own change.
        connect(m_personal, &frmKohyou::timetableChanged, this, [this] {
            display();
            emit timetableChanged();
        });
    }
    // The window is closed, and so deleted, and the caller gets nullptr.
    if (!m_personal->hasTeachers()) {
        // It has said that there is no teacher to show.
        m_personal->close();
        return nullptr;
    }
    m_personal->setSearchLevel(0);
    // A teacher's row: the same area as the board in its subject-area mode, that teacher chosen.
    if (const BoardTeacher *t = m_model.teacherOfRow(row)) {
        if (m_model.mode() == BoardModel::ByArea)
            m_personal->setSubjectFilter(m_model.filter());
        m_personal->selectTeacher(t->staffId);
    }
    m_personal->show();
    m_personal->raise();
    m_personal->activateWindow();
    return m_personal;
}

QString BoardView::defaultPrintTitle() const
{
    // The mode and filter texts as they show, in brackets and parentheses after the year label and
    // the timetable word.
    return NendoLabel(m_ctx.settings) + u"時間割 ["_s + m_combo1->currentText() + u"] ("_s +
           m_combo2->currentText() + u")"_s;
}

void BoardView::print(const QString &title, bool headAsIs,
                      const std::function<void(PrintJob &)> &finish)
{
    m_text1->commit();
    PrintJob job;
    // An empty title selects the default one.
    shapeBoardPrint(m_model, job, title.isEmpty() ? defaultPrintTitle() : title);
    printGrid(
        m_ctx, job,
        [this, headAsIs, &finish](PrintJob &j) {
            fillBoardPrint(m_model, j);
            // Set with the texts: the dialog empties the content, this flag with it.
            j.HeadAsIs = headAsIs;
            if (finish)
                finish(j);
        },
        window());
}

// ---- grid events ------------------------------------------------------------------------

void BoardView::gridKeyPressed(QKeyEvent *event)
{
    // The key is accepted whether or not the cell could be cleared.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (editable())
            cut();
        event->accept();
    }
}

void BoardView::gridKeyTyped(int key)
{
    // These three key codes never open the editor.
    if (!editable() || key == 27 || key == 13 || key == 8)
        return;
    // Heading rows and columns are never edited.
    if (m_sheet->row() < 2 || m_sheet->col() < 2)
        return;
    // The typed key is handed on so the editor starts with it.
    EditStart(m_sheet, m_text1, key);
}

void BoardView::gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int row, int col)
{
    if (button != Qt::RightButton)
        return;
    m_text1->commit();
    // The menu acts on the cell under the pointer unless it lies in the selection.
    if (row >= 2 && col >= 2 && !m_sheet->selection().contains(row, col))
        m_sheet->setCurrentCell(row, col);
    m_editMenu->popup(QCursor::pos());
}

void BoardView::warn(const QString &message)
{
    // An empty message shows nothing, so callers may pass the error string unchecked.
    if (!message.isEmpty())
        QMessageBox::warning(this, window()->windowTitle(), message);
}

} // namespace soranowa
