/*
 * Edits one teacher's twenty lesson entries as a grid card. A subject-area combo filters the
 * teacher list, and picking a teacher loads its master record into a 21-row grid. Every edit is
 * stored cell by cell through LessonCard::setCell, and the changed cells are then redrawn.
 * m_records maps list rows to record numbers and m_record is the card on show; storing, sorting
 * and the memo all act on m_record, so showCard must have run first. Rows whose class code
 * LessonCard treats as a group are skipped by typing, cut, paste and room picks; double-clicking
 * their class cell opens the Groups screen. Every write path checks the AppContext edit flag
 * first.
 */
#include "lessons/screens/frmCard.h"

#include "board/LessonCodes.h"
#include "core/AppContext.h"
#include "data/Settings.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/DataProtection.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "ui/screens/UndoMenu.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

QColor paletteColor(int32_t bgr)
{
    // Colours are packed with red in the low byte and blue in bits 16–23, so 0x0000FF becomes
    // (255,0,0).
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Help text per grid column; column 0, column 5 and any other column return an empty string, which
// clears the hint label.
QString hintOf(int col)
{
    switch (col) {
    case 1:
        return u"担当クラス番号を入力。\n<例>「1年1組」は、半角数字で[1-1]と直接入力"_s;
    case 2:
        return u"ENTERキーで科目名を入力。科目名は５バイトまで。\n<例>数学Ⅲは×,数Ⅲに変更"_s;
    case 3:
        return u"単位数を入力。半角数字で直接入力"_s;
    case 4:
        return u"教室コードを入力。HR教室以外は右のコード番号を半角数字で直接入力"_s;
    case 6:
        return u"連続で行う場合は半角数字「1」を直接入力"_s;
    default:
        return {};
    }
}

} // namespace

frmCard::frmCard(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_card(ctx.store, ctx.settings)
{
    setWindowTitle(u"単独授業担当の登録"_s);
    auto *outer = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    outer->setMenuBar(menuBar);
    m_fileMenu = menuBar->addMenu(u"ファイル(F)"_s);
    QMenu *init = m_fileMenu->addMenu(u"授業データの初期化"_s);
    const QStringList kinds{u"全データの初期化"_s, u"単独コマの初期化"_s,
                            u"同時展開コマの初期化"_s};
    // Index k (0 to 2) is later cast to LessonCard::ClearKind, so this menu order must match the
    // captions in clearLessons and that enum's order.
    for (int k = 0; k < 3; ++k)
        init->addAction(kinds[k], this, [this, k] { clearLessons(k); });
    QAction *room = m_fileMenu->addAction(u"教室書き込み"_s, this, &frmCard::writeHomeRooms);
    m_fileMenu->addAction(u"印刷(P)"_s, this, &frmCard::print);
    m_fileMenu->addSeparator();
    new DataProtection(ctx, m_fileMenu, this);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(u"終了"_s, this, &QDialog::accept);
    m_sortMenu = menuBar->addMenu(u"並び替え"_s);
    m_sortMenu->addAction(u"昇順"_s, this, [this] { sort(true); });
    m_sortMenu->addAction(u"降順"_s, this, [this] { sort(false); });
    m_editMenu = menuBar->addMenu(u"編集(&E)"_s);
    // After an undo or redo, the current teacher's card is rebuilt from the store so the grid
    // shows the restored data.
    new UndoMenu(m_ctx, m_editMenu, this, [this] { showCard(m_list2->currentRow()); });
    QAction *seiretu = m_editMenu->addAction(u"整列"_s, this, &frmCard::align);
    m_editMenu->addAction(u"コピー(&C)"_s, QKeySequence::Copy, this, [this] { SelCopy(m_sheet); });
    QAction *cutAction =
        m_editMenu->addAction(u"切り取り(&X)"_s, QKeySequence::Cut, this, &frmCard::cut);
    QAction *pasteAction =
        m_editMenu->addAction(u"貼り付け(&P)"_s, QKeySequence::Paste, this, &frmCard::paste);
    // Enabled states are recomputed each time any of the three menus opens. Copy and print are not
    // listed here, so they stay available while editing is off.
    auto enableEdits = [=, this] {
        const bool edit = m_ctx.editEnabled();
        init->setEnabled(edit);
        room->setEnabled(edit);
        seiretu->setEnabled(edit);
        cutAction->setEnabled(edit);
        pasteAction->setEnabled(edit);
        for (QAction *a : m_sortMenu->actions())
            a->setEnabled(edit);
    };
    connect(m_fileMenu, &QMenu::aboutToShow, this, enableEdits);
    connect(m_sortMenu, &QMenu::aboutToShow, this, enableEdits);
    connect(m_editMenu, &QMenu::aboutToShow, this, enableEdits);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_combo1 = new QComboBox;
    m_combo1->addItem(u"全教科"_s);
    // KyoukaList is 1-based, so combo index i equals subject-area number i and index 0 means all
    // areas, as passed to teachersOf.
    for (int i = 1; i <= m_ctx.settings.KyoukaCount; ++i)
        m_combo1->addItem(m_ctx.settings.KyoukaList[i]);
    left->addWidget(m_combo1);
    m_list2 = new QListWidget;
    m_list2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list2->setMaximumWidth(170);
    left->addWidget(m_list2);
    body->addLayout(left);

    auto *middle = new QVBoxLayout;
    m_label2 = new QLabel;
    middle->addWidget(m_label2);
    m_sheet = new SheetGrid;
    // Row 0 holds headings and rows 1–20 map to assign[0]–assign[19].
    m_sheet->setRows(21);
    m_sheet->setCols(7);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(1);
    const QStringList headings{u"NO"_s,       u"ｸﾗｽ"_s,  u"科目名"_s, u"単位"_s,
                               u"教室ｺｰﾄﾞ"_s, u"教室"_s, u"連続"_s};
    const double widths[] = {3, 5, 7, 5, 5, 7, 3};
    for (int c = 0; c < 7; ++c) {
        m_sheet->setTextMatrix(0, c, headings[c]);
        m_sheet->setColWidth(c, widths[c]);
    }
    m_sheet->setRowHeight(0, 2.2);
    for (int r = 1; r <= 20; ++r)
        m_sheet->setRowHeight(r, 1.5);
    m_sheet->setMinimumSize(400, 480);
    m_text1 = new CellEditor(m_sheet);
    // The editor floats over the grid and is only started, through EditStart, for the subject
    // column.
    m_text1->setMaxLength(6);
    m_text1->setStyleSheet(u"background: #ffffe0; border: none;"_s);
    m_text1->hide();
    middle->addWidget(m_sheet);
    auto *memoRow = new QHBoxLayout;
    memoRow->addWidget(new QLabel(u"メモ"_s));
    m_text2 = new QLineEdit;
    memoRow->addWidget(m_text2);
    middle->addLayout(memoRow);
    body->addLayout(middle, 1);

    auto *right = new QVBoxLayout;
    m_frame2 = new QGroupBox(u"特別教室ｺｰﾄﾞ"_s);
    auto *frameLayout = new QVBoxLayout(m_frame2);
    m_list3 = new QListWidget;
    // Forty special rooms, each prefixed with its number right-aligned to two characters; list row
    // r stands for room code r+1.
    for (int r = 1; r <= 40; ++r)
        m_list3->addItem(RightByte(QString::number(r), 2) + m_ctx.settings.RoomName[r]);
    frameLayout->addWidget(m_list3);
    m_label3 = new QLabel;
    m_label3->setWordWrap(true);
    m_label3->setMaximumWidth(220);
    right->addWidget(m_frame2);
    right->addWidget(m_label3);
    right->addStretch();
    body->addLayout(right);
    outer->addLayout(body);
    m_status = new QStatusBar;
    m_status->setSizeGripEnabled(false);
    outer->addWidget(m_status);

    connect(m_combo1, &QComboBox::activated, this, &frmCard::fillTeachers);
    connect(m_list2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showCard(m_list2->row(item)); });
    // Moving to another cell ends digit appending, so the next digit typed starts a fresh value.
    connect(m_sheet, &SheetGrid::currentCellChanged, this, [this](int, int col) {
        m_appending = false;
        setHint(col);
    });
    connect(m_sheet, &SheetGrid::keyTyped, this, &frmCard::gridKey);
    connect(m_sheet, &SheetGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Delete && m_ctx.editEnabled()) {
            cut();
            e->accept();
        }
    });
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int row, int col) {
        if (row < 1)
            return;
        // On a group row's class cell, the entry is first joined to its group when editing is on;
        // a failed join with an empty error stays silent. The Groups screen then opens for the
        // code, and the card is reloaded afterwards because that modal screen may have changed the
        // store.
        if (col == 1 && isGroupRow(row)) {
            // The class code is read before joinGroup runs, so the Groups screen gets the code as
            // it stood at the click.
            const MasterRec rec = m_ctx.store.master(m_record);
            const QString code = rec.assign[row - 1].classCode;
            QString error;
            if (m_ctx.editEnabled() && !m_card.joinGroup(m_record, row - 1, &error) &&
                !error.isEmpty())
                QMessageBox::information(this, windowTitle(), error);
            ScreenRequest request;
            request.code = code;
            request.grade = codeGrade(code);
            ScreenLinks::instance().open(ScreenId::Groups, this, request);
            showCard(m_list2->currentRow());
        } else if (col == 2 && m_ctx.editEnabled() && !isGroupRow(row)) {
            EditStart(m_sheet, m_text1, 0);
        }
    });
    connect(m_sheet, &SheetGrid::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
                if (button == Qt::RightButton)
                    m_editMenu->popup(QCursor::pos());
            });
    connect(m_text1, &CellEditor::committed, this,
            [this](int row, int col, const QString &text) { storeCell(row, col, text.trimmed()); });
    connect(m_text1, &CellEditor::keyPressed, this, [this](QKeyEvent *e) {
        if (EditKey(m_sheet, m_text1, e->key()))
            e->accept();
    });
    connect(m_list3, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_ctx.editEnabled() || m_sheet->row() < 1 || isGroupRow(m_sheet->row()))
            return;
        // The room code stored is the list row plus one, matching the number shown at the start of
        // each entry.
        storeCell(m_sheet->row(), LessonCard::ColRoom, QString::number(m_list3->currentRow() + 1));
    });
    connect(m_text2, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Data protection covers the memo too: nothing on this screen writes while it is on.
        if (!m_ctx.editEnabled() || m_record < 1 || m_record > m_ctx.settings.TeacherCount ||
            m_records.isEmpty())
            return;
        QString error;
        // A rejected memo puts the stored memo back into the box, so the box never shows unsaved
        // text.
        if (!m_card.setMemo(m_record, text, &error)) {
            QMessageBox::information(this, windowTitle(), error);
            m_text2->setText(m_ctx.store.master(m_record).cardMemo);
        }
    });
    connect(&m_ctx, &AppContext::editEnabledChanged, this, &frmCard::applyEditEnabled);
    applyEditEnabled();
    fillTeachers();
    resize(900, 640);
}

frmCard::~frmCard() = default;

void frmCard::applyEditEnabled()
{
    m_list3->setEnabled(m_ctx.editEnabled());
    m_text2->setReadOnly(!m_ctx.editEnabled());
}

bool frmCard::isGroupRow(int row) const
{
    // An empty class cell is never a group row; otherwise LessonCard decides from a throwaway
    // entry that carries only the class code.
    return m_sheet->textMatrix(row, 1).size() > 0 &&
           LessonCard::isGroupRow({m_sheet->textMatrix(row, 1), {}, 0, 0, 0, {}});
}

void frmCard::fillTeachers()
{
    m_list2->clear();
    // With no selection (-1) the combo is treated as all subject areas.
    m_records = m_card.teachersOf(qMax(0, m_combo1->currentIndex()));
    for (int r : m_records)
        m_list2->addItem(m_ctx.store.master(r).name);
    // With no teachers the grid shrinks to its heading row and m_record becomes 0, which
    // storeCell, sort, align and the memo handler treat as no card.
    if (m_records.isEmpty()) {
        m_sheet->setRows(1);
        m_record = 0;
        return;
    }
    m_list2->setCurrentRow(0);
    showCard(0);
}

void frmCard::selectTeacher(int staffId, int kyouka)
{
    // An out-of-range area number is clamped to the combo's range. If no teacher has staffId, the
    // first teacher chosen by fillTeachers stays shown.
    m_combo1->setCurrentIndex(qBound(0, kyouka, m_combo1->count() - 1));
    fillTeachers();
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_ctx.store.master(m_records[i]).id == staffId) {
            m_list2->clearSelection();
            m_list2->setCurrentRow(i);
            showCard(i);
            return;
        }
    }
}

void frmCard::showCard(int listRow)
{
    if (listRow < 0 || listRow >= m_records.size())
        return;
    m_record = m_records[listRow];
    const MasterRec rec = m_ctx.store.master(m_record);
    // Redraw is suspended while all 140 cells are rewritten and the grid is restored to 21 rows,
    // which fillTeachers may have cut to 1.
    m_sheet->setRedraw(false);
    m_sheet->setRows(21);
    for (int r = 1; r <= 20; ++r) {
        m_sheet->setRowHeight(r, 1.5);
        const TantouEntry &e = rec.assign[r - 1];
        for (int c = 0; c < 7; ++c)
            m_sheet->setTextMatrix(r, c, m_card.cellText(e, c, r));
        // The first character of the class code is read as the grade: "2-3" gives 2. Only grades 1
        // to 3 get a palette colour; anything else, including an empty code, clears the
        // background.
        const int grade = e.classCode.isEmpty() ? 0 : e.classCode[0].digitValue();
        m_sheet->setCellBackColor(
            r, 1,
            grade >= 1 && grade <= 3 ? paletteColor(m_ctx.settings.GradeColor[grade]) : QColor());
    }
    m_sheet->setRedraw(true);
    m_text2->setText(rec.cardMemo);
    updateTotal();
    m_label2->setText(rec.name + u"先生"_s);
    // Putting the cursor on (1,1) before setHint(1) keeps the hint panel in step with the cursor
    // after every reload.
    m_sheet->setCurrentCell(1, 1);
    setHint(1);
}

void frmCard::updateTotal()
{
    // This status text is also copied into the print footer by print.
    m_status->showMessage(QString::number(LessonCard::totalCredits(m_ctx.store.master(m_record))) +
                          u"時間"_s);
}

void frmCard::setHint(int col)
{
    // The room list is shown only for columns 4 and 5, and its title follows that column's
    // heading.
    m_frame2->setVisible(col == 4 || col == 5);
    m_frame2->setTitle(m_sheet->textMatrix(0, col));
    m_label3->setText(hintOf(col));
}

void frmCard::storeCell(int row, int col, const QString &text)
{
    // Nothing is stored while editing is off, when m_record below 1 means no card is loaded, or
    // for rows outside 1–20.
    if (!m_ctx.editEnabled() || m_record < 1 || row < 1 || row > 20)
        return;
    QString shown;
    QString error;
    // On success the cell shows the text setCell returns in shown. On failure with an error, the
    // cell is redrawn from the stored entry, so the rejected value disappears. On failure with an
    // empty error, shown is still used.
    if (!m_card.setCell(m_record, row - 1, col, text, &shown, &error)) {
        if (!error.isEmpty())
            QMessageBox::information(this, windowTitle(), error);
    }
    const MasterRec rec = m_ctx.store.master(m_record);
    const TantouEntry &e = rec.assign[row - 1];
    m_sheet->setTextMatrix(row, col, error.isEmpty() ? shown : m_card.cellText(e, col, row));
    // A new class or room code can change columns 4 and 5 and the grade colour, so those are
    // redrawn as well.
    if (col == LessonCard::ColClass || col == LessonCard::ColRoom) {
        m_sheet->setTextMatrix(row, 4, m_card.cellText(e, 4, row));
        m_sheet->setTextMatrix(row, 5, m_card.cellText(e, 5, row));
        const int grade = e.classCode.isEmpty() ? 0 : e.classCode[0].digitValue();
        m_sheet->setCellBackColor(
            row, 1,
            grade >= 1 && grade <= 3 ? paletteColor(m_ctx.settings.GradeColor[grade]) : QColor());
    }
    updateTotal();
}

void frmCard::gridKey(int key)
{
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    // Column 5 is never typed into; it is only redrawn from the room code in storeCell.
    if (!m_ctx.editEnabled() || col == 5 || row < 1 || isGroupRow(row))
        return;
    if (col == LessonCard::ColSubject) {
        // Enter (13) starts the editor with key 0; any other key starts it with that key as the
        // first character.
        EditStart(m_sheet, m_text1, key == 13 ? 0 : key);
        return;
    }
    if (key == 13) {
        m_sheet->moveCurrent(1, 0);
        return;
    }
    // Only digits, '-' and '.' reach the store; other keys are dropped.
    if ((key < '0' || key > '9') && key != '-' && key != '.')
        return;
    // While m_appending is set, each key extends the current cell: typing 1 then 2 stores "1" and
    // then "12". Each keystroke is stored, and the cell is then set to the typed text, replacing
    // what storeCell showed.
    const QString text = m_appending ? m_sheet->text() + QChar(key) : QString(QChar(key));
    m_appending = true;
    storeCell(row, col, text);
    m_sheet->setText(text);
}

void frmCard::cut()
{
    if (!m_ctx.editEnabled())
        return;
    const CellBlock block = m_sheet->selection();
    SelCopy(m_sheet);
    // Data rows that are not group rows are cleared in columns 1 to 4 only; columns 0, 5 and 6 are
    // copied to the clipboard but left as they are.
    for (int r = qMax(1, block.top()); r <= block.bottom(); ++r) {
        if (isGroupRow(r))
            continue;
        for (int c = qMax(1, block.left()); c <= qMin(4, block.right()); ++c)
            storeCell(r, c, QString());
    }
}

void frmCard::paste()
{
    if (!m_ctx.editEnabled())
        return;
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    const PasteBuffer buffer = ClipPaste(m_sheet);
    for (int r = buffer.firstRow(); r <= buffer.lastRow(); ++r) {
        for (int c = buffer.firstCol(); c <= qMin(4, buffer.lastCol()); ++c) {
            // Pasting has the same limits as cut: columns 1–4 on non-group rows only. A blank
            // source cell clears its target, and the cursor is put back where the paste started.
            if (c < 1 || !buffer.has(r, c) || isGroupRow(r))
                continue;
            storeCell(r, c, buffer.isBlank(r, c) ? QString() : buffer.text(r, c));
        }
    }
    m_sheet->setCurrentCell(row, col);
}

void frmCard::sort(bool ascending)
{
    if (!m_ctx.editEnabled() || m_record < 1)
        return;
    const CellBlock block = m_sheet->selection();
    QList<int> keys;
    // Each selected column from 1 to the selection's right edge becomes a sort key, in
    // left-to-right order.
    for (int c = qMax(1, block.left()); c <= block.right(); ++c)
        keys.append(c);
    QString error;
    if (!m_card.sortEntries(m_record, keys, ascending, &error))
        QMessageBox::warning(this, windowTitle(), error);
    // The card is reloaded even after a failure, so the grid again matches the store.
    showCard(m_list2->currentRow());
}

void frmCard::align()
{
    if (!m_ctx.editEnabled() || m_record < 1)
        return;
    QString error;
    if (!m_card.alignEntries(m_record, &error))
        QMessageBox::warning(this, windowTitle(), error);
    showCard(m_list2->currentRow());
}

bool frmCard::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Information, windowTitle(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default button, so pressing Enter does not run a bulk command.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void frmCard::clearLessons(int kind)
{
    static const QStringList captions{u"全データの初期化"_s, u"単独コマの初期化"_s,
                                      u"同時展開コマの初期化"_s};
    // The confirmation names the current subject area, and that area's combo index (0 for all) is
    // passed to LessonCard as the scope.
    if (!m_ctx.editEnabled() ||
        !confirm(m_combo1->currentText() + u"の"_s + captions[kind] + u"をします。"_s))
        return;
    QString error;
    // A negative result reports failure; the teacher list is rebuilt either way, so the grid shows
    // the store as it now stands.
    if (m_card.clearLessons(m_combo1->currentIndex(), LessonCard::ClearKind(kind), &error) < 0)
        QMessageBox::warning(this, windowTitle(), error);
    fillTeachers();
}

void frmCard::writeHomeRooms()
{
    if (!m_ctx.editEnabled() ||
        !confirm(m_combo1->currentText() + u"の全教員について、HR教室での教室ｺｰﾄﾞを書き込みます"_s))
        return;
    QString error;
    if (m_card.writeHomeRooms(m_combo1->currentIndex(), &error) < 0)
        QMessageBox::warning(this, windowTitle(), error);
    fillTeachers();
}

void frmCard::print()
{
    QList<int> rows;
    for (int i = 0; i < m_list2->count(); ++i)
        if (m_list2->item(i)->isSelected())
            rows.append(i);
    // Selected teachers are printed in list order; with none selected, only the current one is
    // printed.
    if (rows.isEmpty() && m_list2->currentRow() >= 0)
        rows.append(m_list2->currentRow());
    if (rows.isEmpty())
        return;
    PrintJob job;
    job.HeadLines = 2;
    job.RowLines = 2;
    job.LastCol = 6;
    job.LastRow = 20;
    for (int c = 0; c <= 6; ++c)
        job.PrintColWidth.append(c == 4 ? 0 : m_sheet->colWidth(c));
    bool first = true;
    for (int listRow : rows) {
        // Each card is loaded into the grid first because the print cells are read from the grid;
        // afterwards the grid shows the last printed teacher.
        showCard(listRow);
        const MasterRec rec = m_ctx.store.master(m_record);
        job.PrintTitle = rec.name + u"先生の授業担当"_s;
        const QStringList foot{u"[合計] "_s + m_status->currentMessage(), QString(),
                               u"[メモ] "_s + rec.cardMemo};
        auto fill = [this, foot](PrintJob &j) {
            j.FootLines = foot;
            j.setColRule(1, Rule::Thick);
            j.LineMark5();
            for (int r = 0; r <= 20; ++r)
                for (int c = 0; c <= 6; ++c)
                    j.setPrintCell(r, c, m_sheet->textMatrix(r, c));
        };
        // The first card goes through printGrid, and a false result stops the whole run. Later
        // cards reuse the same job: its content is cleared and refilled, it goes straight to
        // printConfirmedJob, and the first error ends the run.
        if (first) {
            if (!printGrid(m_ctx, job, fill, this))
                return;
            first = false;
        } else {
            job.clearContent();
            fill(job);
            QString error;
            if (!printConfirmedJob(m_ctx.print, job, &error)) {
                QMessageBox::warning(this, windowTitle(), error);
                return;
            }
        }
    }
}

} // namespace soranowa
