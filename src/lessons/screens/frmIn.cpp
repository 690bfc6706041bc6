/*
 * Enters single-class lessons for one grade and subject area as a matrix: one row per subject with
 * its credits, and one column per class holding the teacher's name. ClassMatrix loads the data for
 * the chosen grade and area, and display copies it into the grid. Edits change only the grid and
 * set m_dirty; save copies the grid back through gridToMatrix and then writes it. Changing grade
 * or area, opening a card and closing the window all call save first and do nothing more if it
 * fails. Teacher names are set from the teacher list or the right-click menu.
 */
#include "lessons/screens/frmIn.h"

#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "lessons/LessonFields.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "ui/screens/UndoMenu.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

const QString kHintSubject = u"ダブルクリックまたはENTERキーで、科目名編集画面が表示されます"_s;
const QString kHintCredits = u"半角数字で、直接入力をして下さい"_s;
const QString kHintTeacher =
    u"右クリックをして教員一覧から登録します。また、教員リストをダブルクリックして登録します。"_s;

} // namespace

frmIn::frmIn(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_matrix(ctx.store, ctx.settings)
{
    setWindowTitle(u"単独クラス授業の科目別入力"_s);
    // Indexes are refreshed before the first display reads the store.
    m_ctx.store.refreshIndexes();
    auto *layout = new QVBoxLayout(this);
    m_toolbar = new QToolBar(u"Toolbar1"_s, this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolbar->addAction(u"個人別登録"_s, this, &frmIn::openCard)->setObjectName(u"kojin"_s);
    m_toolbar
        ->addAction(u"表のコピー"_s, this,
                    [this] {
                        SheetCopy(m_sheet, windowTitle() + u" "_s + m_combo1->currentText() +
                                               u" "_s + m_combo2->currentText());
                    })
        ->setObjectName(u"copysheet"_s);
    m_toolbar->addSeparator();
    m_toolbar->addAction(u"終了"_s, this, &QDialog::close)->setObjectName(u"end"_s);
    layout->addWidget(m_toolbar);

    auto *top = new QHBoxLayout;
    m_combo1 = new QComboBox;
    m_combo1->addItems({u"第１学年"_s, u"第２学年"_s, u"第３学年"_s});
    m_combo2 = new QComboBox;
    for (int i = 1; i <= m_ctx.settings.KyoukaCount; ++i)
        m_combo2->addItem(m_ctx.settings.KyoukaList[i]);
    top->addWidget(m_combo1);
    top->addWidget(m_combo2);
    m_label1 = new QLabel(u"※まず最初に、科目名および単位数を登録して下さい。"_s);
    top->addWidget(m_label1);
    top->addStretch();
    layout->addLayout(top);

    auto *body = new QHBoxLayout;
    m_sheet = new SheetGrid;
    m_sheet->setMinimumSize(640, 380);
    body->addWidget(m_sheet, 1);
    m_list1 = new QListWidget;
    m_list1->setMaximumWidth(160);
    body->addWidget(m_list1);
    layout->addLayout(body);
    m_status = new QStatusBar;
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    m_menu = new QMenu(this);
    m_menu->addAction(u"切り取り"_s, this, &frmIn::cut);
    new UndoMenu(m_ctx, m_menu, this, [this] { display(); });
    m_menu->addAction(u"コピー"_s, this, [this] { SelCopy(m_sheet); });
    m_menu->addAction(u"貼り付け"_s, this, &frmIn::paste);
    m_menu->addSeparator();
    // Twenty fixed menu slots hold teacher names; display fills them from the list and hides the
    // unused ones, and a triggered slot writes its own text into the cell.
    for (int i = 0; i < 20; ++i) {
        QAction *a = m_menu->addAction(QString());
        connect(a, &QAction::triggered, this, [this, a] { putTeacher(a->text()); });
        m_teacherItems.append(a);
    }

    // Pending edits are saved before switching. If saving fails, the grid keeps the old data while
    // the combo already shows the new choice.
    connect(m_combo1, &QComboBox::activated, this, [this] {
        if (save())
            display();
    });
    connect(m_combo2, &QComboBox::activated, this, [this] {
        if (save())
            display();
    });
    connect(m_list1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { putTeacher(item->text()); });
    connect(m_sheet, &SheetGrid::currentCellChanged, this, [this](int, int col) {
        m_appending = false;
        setStatus(col);
    });
    connect(m_sheet, &SheetGrid::doubleClicked, this, [this](int, int col) {
        if (col == 1)
            editSubject();
    });
    connect(m_sheet, &SheetGrid::keyTyped, this, &frmIn::gridKey);
    connect(m_sheet, &SheetGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Delete && m_ctx.editEnabled()) {
            cut();
            e->accept();
        }
    });
    connect(m_sheet, &SheetGrid::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int col) {
                // The menu opens only over class columns (3 and up) while editing is allowed.
                if (button == Qt::RightButton && col >= 3 && m_ctx.editEnabled())
                    m_menu->popup(QCursor::pos());
            });

    // The hint label and status bar follow the edit flag only as it is at opening; later changes
    // to the flag do not update them.
    const bool edit = m_ctx.editEnabled();
    m_label1->setVisible(edit);
    m_status->setVisible(edit);
    display();
    resize(900, 560);
}

frmIn::~frmIn() = default;

void frmIn::setStatus(int col)
{
    if (col == 1)
        m_status->showMessage(kHintSubject);
    else if (col == 2)
        m_status->showMessage(kHintCredits);
    else if (col >= 3)
        m_status->showMessage(kHintTeacher);
}

void frmIn::display()
{
    // Reloading drops unsaved grid edits, so callers that must keep them call save first.
    m_dirty = false;
    // With no subject areas there is nothing to load, and the grid keeps its last content.
    if (m_combo2->currentIndex() < 0)
        return;
    const int grade = m_combo1->currentIndex() + 1;
    m_matrix.load(grade, m_combo2->currentIndex() + 1);
    m_list1->clear();
    m_list1->addItems(m_matrix.teacherNames());
    const int classes = m_matrix.classCount();
    const int rows = static_cast<int>(m_matrix.rows().size());
    m_sheet->setRedraw(false);
    m_sheet->clear();
    m_sheet->setCols(classes + 3);
    // Rows 0 and 1 are fixed, so grid row r is matrix row r-2; class c sits in column c+3. For
    // example, 4 classes and 6 subjects give 7 columns and 8 rows.
    m_sheet->setRows(rows + 2);
    m_sheet->setFixedRows(2);
    m_sheet->setFixedCols(1);
    const QStringList homerooms = m_matrix.homeroomNames();
    m_sheet->setTextMatrix(1, 0, u"NO"_s);
    m_sheet->setTextMatrix(1, 1, u"科目名"_s);
    m_sheet->setTextMatrix(1, 2, u"単位"_s);
    m_sheet->setColWidth(0, 3);
    m_sheet->setColWidth(1, 7);
    m_sheet->setColWidth(2, 5);
    for (int c = 0; c < classes; ++c) {
        m_sheet->setTextMatrix(0, c + 3, QString::number(c + 1) + u"組"_s);
        m_sheet->setTextMatrix(1, c + 3, homerooms.value(c));
        m_sheet->setColWidth(c + 3, 7);
    }
    for (int r = 0; r < rows; ++r) {
        const ClassMatrix::Row &row = m_matrix.rows()[r];
        m_sheet->setRowHeight(r + 2, 2);
        m_sheet->setTextMatrix(r + 2, 0, QString::number(r + 1));
        m_sheet->setTextMatrix(r + 2, 1, row.subject);
        m_sheet->setTextMatrix(r + 2, 2, row.credits);
        for (int c = 0; c < classes; ++c)
            m_sheet->setTextMatrix(r + 2, c + 3, row.teachers.value(c));
    }
    m_sheet->setRedraw(true);
    m_sheet->setCurrentCell(2, 1);
    m_sheet->setFocus();
    for (int i = 0; i < m_teacherItems.size(); ++i) {
        // The menu slots mirror the first twenty list entries; with fewer teachers the rest are
        // hidden, and teachers past twenty are reachable only from the list.
        m_teacherItems[i]->setText(i < m_list1->count() ? m_list1->item(i)->text() : QString());
        m_teacherItems[i]->setVisible(i < m_list1->count());
    }
    m_status->showMessage(kHintSubject);
}

void frmIn::gridToMatrix()
{
    const int classes = m_matrix.classCount();
    for (int r = 2; r < m_sheet->rows(); ++r) {
        // ensureRow makes sure matrix row r-2 exists before it is written; every grid row
        // overwrites its matrix row with trimmed text.
        m_matrix.ensureRow(r - 2);
        ClassMatrix::Row &row = m_matrix.rows()[r - 2];
        row.subject = m_sheet->textMatrix(r, 1).trimmed();
        row.credits = m_sheet->textMatrix(r, 2).trimmed();
        for (int c = 0; c < classes; ++c)
            row.teachers[c] = m_sheet->textMatrix(r, c + 3).trimmed();
    }
}

bool frmIn::save()
{
    // Nothing to save, or editing off, counts as success, so navigation is not blocked.
    if (!m_dirty || !m_ctx.editEnabled())
        return true;
    gridToMatrix();
    QString error;
    if (!m_matrix.save(&error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return false;
    }
    m_dirty = false;
    return true;
}

void frmIn::putTeacher(const QString &name)
{
    // Names go only into class cells of data rows whose subject is filled in.
    if (!m_ctx.editEnabled() || m_sheet->col() < 3 || m_sheet->row() < 2)
        return;
    if (m_sheet->textMatrix(m_sheet->row(), 1).isEmpty())
        return;
    m_sheet->setText(name);
    m_dirty = true;
}

void frmIn::editSubject()
{
    if (!m_ctx.editEnabled() || m_sheet->row() < 2)
        return;
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, u"科目名の登録"_s, u"科目名を登録して下さい。"_s,
                              QLineEdit::Normal, m_sheet->text(), &ok);
    // Input passes through Narrow and is trimmed; a cancelled or blank entry leaves the cell
    // unchanged, so a subject cannot be cleared here.
    const QString subject = Narrow(text).trimmed();
    if (!ok || subject.isEmpty())
        return;
    // fieldProblem checks the subject against kSubjectBytes; a non-empty message rejects it.
    if (const QString p = fieldProblem(subject, kSubjectBytes, u"科目名"_s); !p.isEmpty()) {
        QMessageBox::information(this, windowTitle(), p);
        return;
    }
    m_sheet->setText(subject);
    m_dirty = true;
}

void frmIn::gridKey(int key)
{
    if (!m_ctx.editEnabled())
        return;
    const int col = m_sheet->col();
    // Enter on the subject column opens the subject dialog; on a class column it pops the teacher
    // menu at the centre of that cell. Elsewhere it does nothing.
    if (key == 13) {
        if (col == 1)
            editSubject();
        else if (col >= 3)
            m_menu->popup(m_sheet->mapToGlobal(m_sheet->cellRect(m_sheet->row(), col).center()));
        return;
    }
    if (col != 2 || m_sheet->row() < 2)
        return;
    if ((key < '0' || key > '9') && key != '-' && key != '.')
        return;
    // Credits are typed key by key: digits, '-' and '.' append while m_appending holds, so 1 then
    // 2 gives "12", and moving to another cell starts over.
    m_sheet->setText(m_appending ? m_sheet->text() + QChar(key) : QString(QChar(key)));
    m_appending = true;
    m_dirty = true;
}

void frmIn::cut()
{
    if (!m_ctx.editEnabled())
        return;
    const CellBlock block = m_sheet->selection();
    SelCopy(m_sheet);
    // Clearing skips the two heading rows and column 0; the block is copied first, so a cut can be
    // pasted back.
    for (int r = qMax(2, block.top()); r <= block.bottom(); ++r)
        for (int c = qMax(1, block.left()); c <= block.right(); ++c)
            m_sheet->setTextMatrix(r, c, QString());
    m_dirty = true;
}

void frmIn::paste()
{
    if (!m_ctx.editEnabled())
        return;
    const int row = m_sheet->row();
    const int col = m_sheet->col();
    // The clipboard block is written into the grid only; the store is untouched until save.
    PasteWrite(m_sheet, ClipPaste(m_sheet));
    m_sheet->setCurrentCell(row, col);
    m_dirty = true;
}

void frmIn::openCard()
{
    // Pending edits are saved first; with no teachers listed there is no card to open.
    if (!save() || m_list1->count() == 0)
        return;
    if (m_list1->currentRow() < 0)
        m_list1->setCurrentRow(0);
    const QList<int> records = m_matrix.teacherRecords();
    ScreenRequest request;
    // List row i maps to teacherRecords()[i], and the card opens for that record's staff id.
    request.teacherId = m_ctx.store.master(records.value(m_list1->currentRow())).id;
    ScreenLinks::instance().open(ScreenId::LessonCard, this, request);
    // Reloading afterwards picks up changes made on the card.
    display();
}

void frmIn::closeEvent(QCloseEvent *event)
{
    // A failed save keeps the window open, so the edits are not lost.
    if (!save()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace soranowa
