/*
 * Dialog that records which grades each member of staff proctors. BuntanLoad fills m_rows,
 * BuntanDisp shows them in a seven-column grid whose columns 4..6 hold a mark per grade, and edits
 * by key, cut or paste change only the grid, set m_modified and recount the grades in the status
 * bar. rowsFromTable turns the grid marks back into rows; saving writes them to the store, and
 * initialising clears the store and reloads. endCommand and closeEvent share m_closingAsked so the
 * save question is asked once per close.
 */
#include "proctor/screens/frmPerson2.h"

#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/SheetGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {
// Grade cells hold this mark or nothing; rowsFromTable counts a grade as set only when the trimmed
// cell equals it exactly.
const QString kGradeMark = u"○"_s;
// Grade g sits in column g + 3, so grades 1..3 use columns 4..6.
constexpr int kFirstGradeCol = 4;
} // namespace

frmPerson2::frmPerson2(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(u"frmPerson2"_s);
    setWindowTitle(u"職員の学年分担の登録"_s);
    m_ctx.store.refreshIndexes();

    auto *layout = new QVBoxLayout(this);
    auto *menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    QMenu *file = menus->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    file->addAction(u"初期化(&I)"_s, this, &frmPerson2::initialise)->setObjectName(u"mnuInit"_s);
    file->addAction(u"自動設定"_s, this, &frmPerson2::autoSetting)->setObjectName(u"mnuAuto"_s);
    QAction *save = file->addAction(u"保存(&S)"_s, this, &frmPerson2::BuntanSave);
    save->setObjectName(u"mnuSave"_s);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction *print = file->addAction(u"印刷(&P)"_s, this, &frmPerson2::print);
    print->setObjectName(u"mnuPrint"_s);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addAction(u"終了(&X)"_s, this, &frmPerson2::endCommand)->setObjectName(u"mnuEnd"_s);
    QMenu *edit = menus->addMenu(u"編集(&E)"_s);
    QAction *cutAction = edit->addAction(u"切り取り(&X)"_s, this, &frmPerson2::cut);
    cutAction->setShortcut(QKeySequence::Cut);
    QAction *copy = edit->addAction(u"コピー(&C)"_s, this, [this] { SelCopy(m_sheet); });
    copy->setShortcut(QKeySequence::Copy);
    QAction *pasteAction = edit->addAction(u"貼り付け(&V)"_s, this, &frmPerson2::paste);
    pasteAction->setShortcut(QKeySequence::Paste);

    m_sheet = new SheetGrid(this);
    m_sheet->setObjectName(u"Sheet"_s);
    m_sheet->setCols(7);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(0);
    m_sheet->setContextMenuPolicy(Qt::PreventContextMenu);
    const QStringList heads = {u"NO"_s,   u"ID"_s,   u"氏名"_s, u"教科"_s,
                               u"１年"_s, u"２年"_s, u"３年"_s};
    // Width 0 hides the ID and subject columns; BuntanDisp always leaves them empty.
    const double widths[] = {4, 0, 13, 0, 5, 5, 5};
    for (int c = 0; c < 7; ++c) {
        m_sheet->setTextMatrix(0, c, heads[c]);
        m_sheet->setColWidth(c, widths[c]);
        if (c >= kFirstGradeCol)
            m_sheet->setColAlignment(c, Qt::AlignCenter);
    }
    layout->addWidget(m_sheet, 1);
    connect(m_sheet, &SheetGrid::keyPressed, this, &frmPerson2::sheetKey);
    connect(m_sheet, &SheetGrid::mouseDown, this,
            [this, edit](Qt::MouseButton b, Qt::KeyboardModifiers, int row, int col) {
                // Right clicks on the header row are ignored; otherwise the current cell moves
                // first so the popup edit menu acts on the clicked cell.
                if (b != Qt::RightButton || row < 1 || col < 0)
                    return;
                m_sheet->setCurrentCell(row, col);
                edit->popup(QCursor::pos());
            });

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    for (int g = 1; g <= 3; ++g) {
        status->addWidget(new QLabel(u"%1年監督数"_s.arg(g), status));
        // Index 0 stays null; the labels are indexed by grade 1..3.
        m_counts[size_t(g)] = new QLabel(status);
        m_counts[size_t(g)]->setObjectName(u"count%1"_s.arg(g));
        status->addWidget(m_counts[size_t(g)], 1);
    }
    layout->addWidget(status);

    m_rows = BuntanLoad(m_ctx.store);
    // One header row plus one per staff row: m_rows[i] is grid row i + 1.
    m_sheet->setRows(int(m_rows.size()) + 1);
    m_sheet->setRowHeight(0, 3);
    BuntanDisp();
    m_sheet->setCurrentCell(1, kFirstGradeCol);
    NinzuKeisan();
    resize(460, 620);
}

QString frmPerson2::countText(int grade) const
{
    return m_counts[size_t(grade)]->text();
}

void frmPerson2::BuntanDisp()
{
    m_sheet->setRedraw(false);
    for (int i = 0; i < m_rows.size(); ++i) {
        const GradeDutyRow &row = m_rows[i];
        const int r = i + 1;
        // Height 0 hides a row that is not shown; it stays in m_rows and is still saved.
        m_sheet->setRowHeight(r, row.shown ? -1 : 0);
        m_sheet->setTextMatrix(r, 0, QString::number(row.record));
        m_sheet->setTextMatrix(r, 1, QString());
        m_sheet->setTextMatrix(r, 2, row.name);
        m_sheet->setTextMatrix(r, 3, QString());
        for (int g = 1; g <= 3; ++g)
            m_sheet->setTextMatrix(r, g + 3, row.grades[g] ? kGradeMark : QString());
    }
    m_sheet->setRedraw(true);
}

QList<GradeDutyRow> frmPerson2::rowsFromTable() const
{
    // Starts from m_rows so record, name and visibility carry over and only the grades come from
    // the grid; this needs the grid rows in the same order as m_rows.
    QList<GradeDutyRow> rows = m_rows;
    for (int i = 0; i < rows.size(); ++i) {
        for (int g = 1; g <= 3; ++g)
            rows[i].grades[g] = m_sheet->textMatrix(i + 1, g + 3).trimmed() == kGradeMark;
    }
    return rows;
}

void frmPerson2::NinzuKeisan()
{
    // Counts come from the grid, not m_rows, so unsaved edits show at once.
    const auto counts = soranowa::NinzuKeisan(rowsFromTable());
    for (int g = 1; g <= 3; ++g)
        m_counts[size_t(g)]->setText(QString::number(counts[g]));
}

void frmPerson2::setModified()
{
    m_modified = true;
    NinzuKeisan();
}

void frmPerson2::sheetKey(QKeyEvent *event)
{
    const int col = m_sheet->col();
    const int row = m_sheet->row();
    // Delete works as cut, so the cleared cells also go to the clipboard.
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        cut();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the name column is left to the grid; elsewhere it moves down one row.
        if (col != 2) {
            event->accept();
            m_sheet->moveCurrent(1, 0);
        }
        return;
    }
    // Only grade cells of data rows take typed marks.
    if (col < kFirstGradeCol || row < 1)
        return;
    const QString text = event->text();
    if (text.size() == 1 && (text[0].isDigit() || text[0] == u'.')) {
        event->accept();
        // A number above zero sets the mark and anything else clears it, e.g. "1" marks and "0"
        // empties the cell.
        m_sheet->setTextMatrix(row, col, LeadingNumber(text) > 0 ? kGradeMark : QString());
    }
    // Any key that produces text marks the dialog modified and recounts, even when the cell was
    // not changed.
    if (!text.isEmpty())
        setModified();
}

void frmPerson2::cut()
{
    SelCopy(m_sheet);
    const CellBlock block = m_sheet->selection();
    // Clamping to row 1 and column 4 keeps headers, numbers and names from being cleared.
    for (int r = std::max(1, block.top()); r <= block.bottom(); ++r) {
        for (int c = std::max(kFirstGradeCol, block.left()); c <= block.right(); ++c)
            m_sheet->setTextMatrix(r, c, QString());
    }
    setModified();
}

void frmPerson2::paste()
{
    const PasteBuffer buffer = ClipPaste(m_sheet);
    // Rows past the grid's end and columns past 6 are dropped; pasted text whose LeadingNumber is
    // negative becomes blank, and the rest is stored trimmed as pasted, counting as set only if it
    // equals the mark.
    for (int r = std::max(1, buffer.firstRow()); r <= buffer.lastRow() && r < m_sheet->rows();
         ++r) {
        for (int c = std::max(kFirstGradeCol, buffer.firstCol()); c <= buffer.lastCol() && c < 7;
             ++c) {
            if (!buffer.has(r, c))
                continue;
            const QString value = buffer.isBlank(r, c) || LeadingNumber(buffer.text(r, c)) < 0
                                      ? QString()
                                      : buffer.text(r, c).trimmed();
            m_sheet->setTextMatrix(r, c, value);
        }
    }
    setModified();
}

void frmPerson2::BuntanSave()
{
    // m_rows takes the grid's marks before saving, so after a failed save they are kept while
    // m_modified stays true.
    m_rows = rowsFromTable();
    if (!soranowa::BuntanSave(m_ctx.store, m_rows)) {
        QMessageBox::warning(this, windowTitle(), m_ctx.store.lastError());
        return;
    }
    m_modified = false;
}

void frmPerson2::autoSetting()
{
    // BuntanAuto works on m_rows, and BuntanDisp then rewrites the grid from them, so unsaved grid
    // marks are replaced.
    BuntanAuto(m_ctx.store, m_rows);
    BuntanDisp();
    setModified();
}

void frmPerson2::initialise()
{
    QMessageBox box(QMessageBox::Critical, windowTitle(), u"職員分担を初期化します"_s,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    // After clearing, reloading makes grid and store agree, hence m_modified is reset.
    BuntanClear(m_ctx.store);
    m_rows = BuntanLoad(m_ctx.store);
    m_modified = false;
    m_sheet->setCol(kFirstGradeCol);
    BuntanDisp();
    NinzuKeisan();
}

void frmPerson2::print()
{
    PrintJob job;
    job.PrintTitle = NendoLabel(m_ctx.settings) + u"考査監督分担表"_s;
    job.HeadLines = 1;
    job.RowLines = 1;
    // LastCol and LastRow are the last indices, not counts.
    job.LastCol = m_sheet->cols() - 1;
    job.LastRow = m_sheet->rows() - 1;
    for (int c = 0; c <= job.LastCol; ++c)
        job.PrintColWidth << m_sheet->colWidth(c);
    printGrid(
        m_ctx, job,
        [this](PrintJob &j) {
            for (int r = 0; r < m_sheet->rows(); ++r) {
                for (int c = 0; c < m_sheet->cols(); ++c)
                    j.setPrintCell(r, c, m_sheet->textMatrix(r, c));
            }
            // Thick rules at columns 1 and 4 set the grade columns apart from the name part.
            j.setColRule(1, Rule::Thick);
            j.setColRule(4, Rule::Thick);
        },
        this);
}

void frmPerson2::endCommand()
{
    if (m_modified) {
        const auto answer =
            QMessageBox::question(this, windowTitle(), u"データが変更されています。保存しますか"_s,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes)
            BuntanSave();
    }
    // Tells closeEvent the question was already answered; closeEvent resets it so a later close
    // asks again.
    m_closingAsked = true;
    close();
}

void frmPerson2::closeEvent(QCloseEvent *event)
{
    // A close not started by endCommand asks here; only Yes saves, and the close is accepted
    // whatever the answer.
    if (m_modified && !m_closingAsked) {
        const auto answer =
            QMessageBox::question(this, windowTitle(), u"データが変更されています。保存しますか"_s,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            BuntanSave();
    }
    m_closingAsked = false;
    event->accept();
    QDialog::closeEvent(event);
}

} // namespace soranowa
