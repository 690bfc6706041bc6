/*
 * Checks the regular timetable against the rule chosen in Combo1 with TimetableChecker and lists
 * the offending rows in a SheetGrid, with marked periods in red. Corrections run
 * TimetableChecker::correct on a QThread; m_worker being non-null is the busy state that every
 * entry point checks. Progress reaches the widgets only through queued calls to this object, and
 * the thread's finished signal, also queued, leads to correctionDone. correctionDone rebuilds the
 * list, re-enables the controls, flags the table as changed when lessons were exchanged, and
 * finishes a close that was put off while the worker ran.
 */
#include "views/screens/frmKensaku.h"

#include "board/LessonCodes.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/BlockOtherWindows.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"
#include "views/screens/QualityPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Foreground of the period cells that a row marks; see fillSheet.
const QColor kLightRed(255, 0, 0); // QB colour 12

} // namespace

// The records and timetable must exist before buildUi, because the quality panel is given
// references to both.
frmKensaku::frmKensaku(AppContext &ctx, QWidget *parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setWindowTitle(u"検索/修正"_s);
    ClassCodeSet(m_ctx.settings);
    m_school = std::make_unique<SchoolRecords>(m_ctx);
    m_timetable = std::make_unique<RegularTimetable>(m_ctx);
    buildUi();
    resize(900, 600);
    // Load: the first check is chosen, which runs it.
    m_combo1->setCurrentIndex(0);
    // Setting the index programmatically does not emit QComboBox::activated, so the first check is
    // run directly.
    runCheck();
}

// The worker's lambda uses this object's members, so the thread is asked to stop and joined before
// they are destroyed.
frmKensaku::~frmKensaku()
{
    if (m_worker) {
        m_stopFlag = true;
        m_worker->wait();
        delete m_worker;
    }
}

void frmKensaku::buildUi()
{
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(u"Combo1"_s);
    m_combo1->addItems(TimetableChecker::ruleTitles());
    auto *label2 = new QLabel(u"修正レベル"_s, this);
    m_combo2 = new QComboBox(this);
    m_combo2->setObjectName(u"Combo2"_s);
    m_combo2->addItems(TimetableChecker::levelTitles());
    label2->setBuddy(m_combo2);
    m_command4 = new QPushButton(u"印刷"_s, this);
    m_command4->setObjectName(u"Command4"_s);
    m_command1 = new QPushButton(u"自動修正"_s, this);
    m_command1->setObjectName(u"Command1"_s);
    m_command3 = new QPushButton(u"再描画"_s, this);
    m_command3->setObjectName(u"Command3"_s);
    m_command2 = new QPushButton(u"終了"_s, this);
    m_command2->setObjectName(u"Command2"_s);

    auto *top = new QHBoxLayout;
    top->addWidget(m_combo1, 1);
    top->addSpacing(12);
    top->addWidget(label2);
    top->addWidget(m_combo2);
    top->addSpacing(12);
    top->addWidget(m_command4);
    top->addWidget(m_command1);
    top->addWidget(m_command3);
    top->addWidget(m_command2);

    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(true);
    m_stop = new QPushButton(u"中止"_s, this);
    m_stop->setObjectName(u"stop"_s);
    auto *run = new QHBoxLayout;
    run->addWidget(m_status, 1);
    run->addWidget(m_progress, 1);
    run->addWidget(m_stop);
    // Both stay hidden until setBusy(true) shows them for a correction.
    m_progress->hide();
    m_stop->hide();

    m_sheet = new SheetGrid(this);
    m_sheet->setObjectName(u"Sheet"_s);

    // The checks and the quality figures, each on a tab of its own.
    auto *checks = new QWidget(this);
    auto *checksLayout = new QVBoxLayout(checks);
    checksLayout->setContentsMargins(0, 0, 0, 0);
    checksLayout->addLayout(top);
    checksLayout->addLayout(run);
    checksLayout->addWidget(m_sheet, 1);
    m_quality = new QualityPanel(*m_school, *m_timetable, this);
    m_quality->setObjectName(u"quality"_s);
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(checks, u"検索/修正(&K)"_s);
    m_tabs->addTab(m_quality, u"時間割の質(&Q)"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    // The figures are of the timetable as it stands: corrections may have changed it.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index) == m_quality)
            m_quality->recount();
    });

    // activated fires only on a user's choice, never on setCurrentIndex.
    connect(m_combo1, &QComboBox::activated, this, [this] { runCheck(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { runCheck(); });
    connect(m_command1, &QPushButton::clicked, this, [this] { startCorrection(); });
    connect(m_command4, &QPushButton::clicked, this, [this] { print(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { close(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { stopCorrection(); });
    connect(m_sheet, &SheetGrid::doubleClicked, this, &frmKensaku::openRow);
}

// No check runs while a correction holds the records and timetable. A combo with no current item
// gives -1, which is clamped to rule 0. After each check the level box is reset to that rule's
// default level.
void frmKensaku::runCheck()
{
    if (m_worker)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_rule = std::max(0, m_combo1->currentIndex());
    TimetableChecker checker(*m_school, *m_timetable);
    m_status->clear();
    showRows(checker.run(m_rule));
    m_combo2->setCurrentIndex(TimetableChecker::defaultLevel(m_rule));
    QApplication::restoreOverrideCursor();
}

// Correct and Print are usable only when the list has rows.
void frmKensaku::showRows(const QList<CheckRow> &rows)
{
    m_rows = rows;
    fillSheet();
    const bool any = !m_rows.isEmpty();
    m_command1->setEnabled(any);
    m_command4->setEnabled(any);
}

// Row 0 holds the headers and check row r sits at grid row r+1. widths is indexed by header
// column, so columnWidths must return at least as many entries as headers. Redraw is off while the
// grid is rebuilt.
void frmKensaku::fillSheet()
{
    m_sheet->setRedraw(false);
    m_sheet->clear();
    const QStringList head = TimetableChecker::headers();
    const QList<int> widths = TimetableChecker::columnWidths(m_rule);
    m_sheet->setCols(static_cast<int>(head.size()));
    m_sheet->setRows(static_cast<int>(m_rows.size()) + 1);
    m_sheet->setFixedRows(1);
    m_sheet->setFixedCols(0);
    m_sheet->setMergeMode(SheetGrid::MergeMode::Never);
    for (int c = 0; c < head.size(); ++c) {
        m_sheet->setColWidth(c, widths[c]);
        m_sheet->setTextMatrix(0, c, head[c]);
        m_sheet->setFixedAlignment(c, Qt::AlignCenter);
    }
    for (int c = 7; c <= 14; ++c)
        m_sheet->setColAlignment(c, Qt::AlignCenter);
    m_sheet->setColAlignment(15, Qt::AlignCenter);
    for (int r = 0; r < m_rows.size(); ++r) {
        const CheckRow &row = m_rows[r];
        const QStringList cells = row.cells();
        for (int c = 0; c < cells.size(); ++c)
            m_sheet->setTextMatrix(r + 1, c, cells[c]);
        // Period p of a row is column 6+p: period 1 is column 7 and period 8 is column 14, the
        // same columns centred above.
        for (int p = 1; p <= 8; ++p) {
            if (row.marked[p])
                m_sheet->setCellForeColor(r + 1, 6 + p, kLightRed);
        }
    }
    // The cursor starts on the first data row, column 2.
    if (!m_rows.isEmpty())
        m_sheet->setCurrentCell(1, 2);
    m_sheet->setRedraw(true);
}

// While busy, Correct and Print stay off even when there are rows; afterwards they follow whether
// the list has rows.
void frmKensaku::setBusy(bool busy)
{
    m_combo1->setEnabled(!busy);
    m_combo2->setEnabled(!busy);
    m_command1->setEnabled(!busy && !m_rows.isEmpty());
    m_command3->setEnabled(!busy);
    m_command4->setEnabled(!busy && !m_rows.isEmpty());
    m_progress->setVisible(busy);
    m_stop->setVisible(busy);
    m_stop->setEnabled(busy);
    // The worker has the files to itself: the figures wait until it is done.
    m_tabs->setTabEnabled(m_tabs->indexOf(m_quality), !busy);
    blockOtherWindows(this, busy);
}

// rule and level are captured by value, so changing either combo during a run has no effect on it.
// m_outcome is reset here and written only by the worker.
void frmKensaku::startCorrection()
{
    if (m_worker || m_rows.isEmpty())
        return;
    const int rule = m_rule;
    const int level = std::max(0, m_combo2->currentIndex());
    m_stopFlag = false;
    m_outcome = {};
    // The bar starts out sized to the current rows; the progress hook resets the range from the
    // counts the checker reports.
    m_progress->setRange(0, static_cast<int>(m_rows.size()));
    m_progress->setValue(0);
    m_status->setText(u"修正中..."_s);
    setBusy(true);

    // The worker has the files to itself while it runs: the screen's own controls are
    // disabled, and the results come back through queued calls.
    m_worker = QThread::create([this, rule, level] {
        TimetableChecker checker(*m_school, *m_timetable);
        CorrectionHooks hooks;
        hooks.stop = &m_stopFlag;
        // Runs on the worker thread, so the widget updates are posted to this object's thread. row
        // is zero-based: round 2, row 0 of 5 reads "2 回目 1 / 5 件".
        hooks.progress = [this](int round, int row, int rows) {
            QMetaObject::invokeMethod(
                this,
                [this, round, row, rows] {
                    m_progress->setRange(0, rows);
                    m_progress->setValue(row);
                    m_status->setText(
                        u"修正中... %1 回目 %2 / %3 件"_s.arg(round).arg(row + 1).arg(rows));
                },
                Qt::QueuedConnection);
        };
        // The result is read by correctionDone only after it has waited on the thread.
        m_outcome = checker.correct(rule, level, hooks);
    });
    // Queued so that correctionDone runs on this object's thread, not on the worker.
    connect(m_worker, &QThread::finished, this, &frmKensaku::correctionDone, Qt::QueuedConnection);
    m_worker->start();
}

// Only raises the flag; the worker stops whenever the checker reads it. The button is disabled so
// that repeated clicks do nothing more.
void frmKensaku::stopCorrection()
{
    if (!m_worker)
        return;
    m_stopFlag = true;
    m_stop->setEnabled(false);
    m_status->setText(u"中止しています..."_s);
}

// wait() makes sure the thread has fully ended before m_outcome is read. deleteLater is used
// because this runs from the thread's finished signal. m_worker is cleared first so that showRows
// and setBusy see the screen as idle.
void frmKensaku::correctionDone()
{
    if (!m_worker)
        return;
    m_worker->wait();
    m_worker->deleteLater();
    m_worker = nullptr;
    showRows(m_outcome.rows);
    setBusy(false);
    QString text = u"%1 件を交換しました。残り %2 件"_s.arg(m_outcome.changes.size())
                       .arg(m_outcome.rows.size());
    if (m_outcome.stopped)
        text += u"（中止しました）"_s;
    m_status->setText(text);
    // -1 in TableChanged marks the timetable as changed only when at least one exchange was made.
    if (!m_outcome.changes.isEmpty())
        m_ctx.TableChanged = -1;
    if (!m_outcome.error.isEmpty())
        QMessageBox::critical(this, windowTitle(), m_outcome.error);
    emit correctionFinished();
    // Completes a close that closeEvent put off; m_worker is null now, so the close goes through.
    if (m_closeAfterRun)
        close();
}

// The rows are copied into the fill callback, so printing works from the list as it was when Print
// was pressed.
void frmKensaku::print()
{
    if (m_rows.isEmpty() || m_worker)
        return;
    PrintJob job;
    TimetableChecker::shapePrintJob(job, m_rule, static_cast<int>(m_rows.size()));
    const QList<CheckRow> rows = m_rows;
    printGrid(
        m_ctx, job, [rows](PrintJob &j) { TimetableChecker::fillPrintJob(j, rows); }, this);
}

// row is a grid row; row 0 is the header, so check row i is grid row i+1. Rows with record 0 open
// nothing. Column 2 opens the teacher's personal screen when the record yields an Id above 0.
// Column 3 opens the class week with the grade and class taken from the code.
void frmKensaku::openRow(int row, int col)
{
    if (row < 1 || row > m_rows.size() || m_worker)
        return;
    const CheckRow &r = m_rows[row - 1];
    if (r.record == 0)
        return;
    ScreenRequest request;
    if (col == 2 && !r.teacher.isEmpty()) {
        request.teacherId = m_school->Id(r.record);
        if (request.teacherId > 0)
            ScreenLinks::instance().open(ScreenId::Personal, this, request);
    } else if (col == 3 && !r.classCode.isEmpty()) {
        request.code = r.classCode;
        request.grade = codeGrade(r.classCode);
        request.classNo = codeClass(r.classCode);
        ScreenLinks::instance().open(ScreenId::ClassWeek, this, request);
    }
}

void frmKensaku::closeEvent(QCloseEvent *event)
{
    // A running correction stops at the next row; the screen closes once it has.
    if (m_worker) {
        // The event is ignored here; correctionDone calls close() again once the worker has ended.
        m_closeAfterRun = true;
        stopCorrection();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace soranowa

namespace soranowa {

// One window at a time: the static QPointer returns to null when the WA_DeleteOnClose window is
// deleted, so the next request builds a fresh one. parent is used only at creation, and ctx is
// captured by reference, so it must outlive any later request.
void provideCheckerScreen(AppContext &ctx)
{
    ScreenLinks::instance().provide(ScreenId::Checker,
                                    [&ctx](QWidget *parent, const ScreenRequest &) {
                                        static QPointer<frmKensaku> open;
                                        if (!open) {
                                            open = new frmKensaku(ctx, parent);
                                            open->setAttribute(Qt::WA_DeleteOnClose);
                                        }
                                        open->show();
                                        open->raise();
                                        open->activateWindow();
                                    });
}

} // namespace soranowa
