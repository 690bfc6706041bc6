#pragma once

#include "views/TimetableChecker.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QThread;

namespace soranowa {

class AppContext;
class QualityPanel;
class RegularTimetable;
class SchoolRecords;
class SheetGrid;

// "検索/修正": lists the places of the regular timetable that break one of the five checks,
// prints the list, and corrects them automatically by exchanging lessons. A correction runs
// on a worker thread with a progress bar and a stop button; the list is built again after it.
class frmKensaku : public QWidget
{
    Q_OBJECT

public:
    explicit frmKensaku(AppContext &ctx, QWidget *parent = nullptr);
    ~frmKensaku() override;

    QComboBox *ruleBox() const { return m_combo1; }
    QComboBox *levelBox() const { return m_combo2; }
    QPushButton *printButton() const { return m_command4; }
    QPushButton *correctButton() const { return m_command1; }
    QPushButton *redrawButton() const { return m_command3; }
    QPushButton *closeButton() const { return m_command2; }
    QPushButton *stopButton() const { return m_stop; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *statusLabel() const { return m_status; }
    SheetGrid *sheet() const { return m_sheet; }
    QTabWidget *tabs() const { return m_tabs; }
    // The tab of the quality figures.
    QualityPanel *quality() const { return m_quality; }
    const QList<CheckRow> &rows() const { return m_rows; }
    bool isCorrecting() const { return m_worker != nullptr; }

    // Combo1 / Command3: builds the list of the chosen check.
    void runCheck();
    // Command1: starts the automatic correction of the chosen check.
    void startCorrection();
    // Asks a running correction to stop after the row it is on.
    void stopCorrection();
    // Command4.
    void print();

signals:
    // Emitted when a correction ended and the list was built again.
    void correctionFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void fillSheet();
    void showRows(const QList<CheckRow> &rows);
    void setBusy(bool busy);
    void correctionDone();
    void openRow(int row, int col);

    AppContext &m_ctx;
    std::unique_ptr<SchoolRecords> m_school;
    std::unique_ptr<RegularTimetable> m_timetable;
    QList<CheckRow> m_rows;
    int m_rule = 0;

    QThread *m_worker = nullptr;
    std::atomic_bool m_stopFlag{false};
    CorrectionOutcome m_outcome;
    bool m_closeAfterRun = false;

    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QPushButton *m_command4 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_stop = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    SheetGrid *m_sheet = nullptr;
    QTabWidget *m_tabs = nullptr;
    QualityPanel *m_quality = nullptr;
};

// Lets other screens open "検索/修正" (ScreenId::Checker).
void provideCheckerScreen(AppContext &ctx);

} // namespace soranowa
