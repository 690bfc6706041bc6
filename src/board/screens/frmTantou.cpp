/*
 * Shows, for one grade and area, which teacher teaches each class, read from SchoolRecords through
 * TantouList into a SheetGrid with two heading rows and two fixed columns. Choosing a grade or an
 * area rebuilds the list and refills the grid. A double click or Enter on a class cell opens that
 * teacher's lesson card through ScreenLinks and then rebuilds. Printing and copying both take
 * their content from the same list.
 */
#include "board/screens/frmTantou.h"

#include "board/TantouPrint.h"
#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// m_school is declared before m_list, so the records are built before the list that is given them.
frmTantou::frmTantou(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_school(ctx), m_list(m_school)
{
    setObjectName(u"frmTantou"_s);
    setWindowTitle(TantouList::caption());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    buildToolbar();
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->addItems(TantouList::gradeItems());
    m_combo2 = new QComboBox(this);
    m_combo2->setObjectName(u"Combo2"_s);
    m_combo2->addItems(m_list.areaItems());
    m_label1 =
        new QLabel(u"※教員名をダブルクリックすれば、その教員のデータが編集できます。"_s, this);
    m_label1->setObjectName(u"Label1"_s);
    auto *top = new QHBoxLayout;
    top->addWidget(m_combo1);
    top->addWidget(m_combo2);
    top->addSpacing(16);
    top->addWidget(m_label1);
    top->addStretch();

    m_sheet = new SheetGrid(this);
    m_sheet->setObjectName(u"Sheet"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_toolbar);
    layout->addLayout(top);
    layout->addWidget(m_sheet, 1);

    // activated fires only on a user's choice, so filling the combos above does not trigger a
    // rebuild.
    connect(m_combo1, &QComboBox::activated, this, &frmTantou::rebuild);
    connect(m_combo2, &QComboBox::activated, this, &frmTantou::rebuild);
    connect(m_sheet, &SheetGrid::doubleClicked, this, &frmTantou::sheetDoubleClicked);
    // Enter does what a double click does, on the current cell.
    connect(m_sheet, &SheetGrid::keyTyped, this, [this](int key) {
        // Key code 13 is the carriage return that Enter sends.
        if (key == 13)
            sheetDoubleClicked(m_sheet->row(), m_sheet->col());
    });

    // Runs after the combos and the sheet exist, since rebuild reads the combos and fills the
    // sheet.
    rebuild();
    resize(1100, 700);
}

frmTantou::~frmTantou() = default;

void frmTantou::buildToolbar()
{
    m_toolbar = new QToolBar(u"Toolbar1"_s, this);
    m_toolbar->setObjectName(u"Toolbar1"_s);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(20, 20));
    m_print =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), u"印刷"_s);
    m_print->setObjectName(u"print"_s);
    m_print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_copy =
        m_toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), u"表のコピー"_s);
    m_copy->setObjectName(u"copysheet"_s);
    m_toolbar->addSeparator();
    m_end = m_toolbar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), u"終了"_s);
    m_end->setObjectName(u"end"_s);
    connect(m_print, &QAction::triggered, this, [this] { print(); });
    connect(m_copy, &QAction::triggered, this, &frmTantou::copyTable);
    connect(m_end, &QAction::triggered, this, &QDialog::close);
}

void frmTantou::rebuild()
{
    // The grade is the combo index plus one, so the first item is grade 1; an area combo with no
    // current item gives -1, which is taken as 0.
    m_list.build(m_combo1->currentIndex() + 1, std::max(m_combo2->currentIndex(), 0));
    fillSheet();
}

void frmTantou::fillSheet()
{
    const int classes = m_list.classCount();
    const QList<TantouListRow> &rows = m_list.rows();
    SheetGrid *g = m_sheet;
    // Drawing stays off while the grid is reshaped and filled, and is turned back on at the end.
    g->setRedraw(false);
    g->clear();
    g->setFixedRows(0);
    g->setFixedCols(0);
    // There are three label columns plus one per class, so 6 classes give 9 columns; the rows are
    // two headings plus one per list row.
    g->setCols(3 + classes);
    g->setRows(2 + static_cast<int>(rows.size()));
    g->setFixedRows(2);
    g->setFixedCols(2);
    g->setMergeMode(SheetGrid::MergeMode::RestrictColumns);
    for (int c = 0; c < g->cols(); ++c) {
        g->setColWidth(c, TantouPrint::columnWidth(c));
        // Only the three label columns may merge.
        g->setMergeCol(c, c <= 2);
        g->setColAlignment(c, c == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        g->setFixedAlignment(c, Qt::AlignCenter);
    }
    for (int r = 0; r < 2; ++r) {
        const QStringList heading = m_list.headingRow(r);
        for (int c = 0; c < heading.size(); ++c)
            g->setTextMatrix(r, c, heading[c]);
        g->setRowHeight(r, 1.5);
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList texts = m_list.rowTexts(i);
        for (int c = 0; c < texts.size(); ++c)
            g->setTextMatrix(i + 2, c, texts[c]);
        // A row the list marks invisible keeps its place with height 0, so grid row i + 2 still
        // matches list row i.
        g->setRowHeight(i + 2, rows[i].visible ? 1.5 : 0);
    }
    // The cursor starts on the first class cell of the first data row, or on the heading row when
    // the list is empty.
    g->setCurrentCell(g->rows() > 2 ? 2 : 0, 3);
    g->setRedraw(true);
}

int frmTantou::listIndexOfRow(int row) const
{
    const int index = row - 2;
    // For example, grid row 5 gives list row 3; the two heading rows and any rows past the list
    // give -1.
    return index >= 0 && index < m_list.rows().size() ? index : -1;
}

void frmTantou::sheetDoubleClicked(int row, int col)
{
    const int index = listIndexOfRow(row);
    // Headings and the three label columns open nothing.
    if (index < 0 || col <= 2)
        return;
    // The class number counts from 1 at column 3, so column 3 asks for class 1; a record of 0 or
    // less means no teacher is there.
    const int record = m_list.teacherRecordAt(index, col - 2);
    if (record <= 0)
        return;
    ScreenRequest request;
    request.teacherId = m_school.Id(record);
    // When the screen cannot be opened, a message is shown and the list is left as it is.
    if (!ScreenLinks::instance().open(ScreenId::LessonCard, this, request)) {
        QMessageBox::information(this, windowTitle(),
                                 u"教員のデータを編集する画面を開けません。"_s);
        return;
    }
    // The card may have changed the lessons.
    rebuild();
}

bool frmTantou::print()
{
    PrintJob job;
    // The job is shaped from the list first; printGrid then calls the lambda to fill it.
    TantouPrint::shape(m_list, job);
    return printGrid(
        m_ctx, job, [this](PrintJob &j) { TantouPrint::fill(m_list, j); }, this);
}

void frmTantou::copyTable()
{
    SheetCopy(m_sheet, m_list.printTitle());
}

void provideTantouList(AppContext &ctx)
{
    // ctx is captured by reference, so it must outlive this registration.
    ScreenLinks::instance().provide(ScreenId::TantouList,
                                    [&ctx](QWidget *parent, const ScreenRequest &) {
                                        // One list at a time, read afresh.
                                        for (QWidget *w : QApplication::topLevelWidgets()) {
                                            if (auto *open = qobject_cast<frmTantou *>(w))
                                                open->close();
                                        }
                                        auto *screen = new frmTantou(ctx, parent);
                                        // The new window is shown without blocking the caller and
                                        // is deleted when it closes.
                                        screen->setAttribute(Qt::WA_DeleteOnClose);
                                        screen->show();
                                        screen->raise();
                                        screen->activateWindow();
                                    });
}

} // namespace soranowa
