#pragma once

#include "maker/Maker.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QTableWidget;
class QThread;
class QToolBar;

namespace soranowa {

class AppContext;
class SheetGrid;

// "時間割自動作成": the maker's screen. The toolbar chooses a step and runs it; the step runs
// on a worker thread while the window shows its messages, a progress bar of the lessons in
// the timetable, the list of what it placed and, for steps 3 and 4, their options and
// failures. The maker's questions come to this thread as message boxes.
class frmAuto : public QWidget
{
    Q_OBJECT

public:
    explicit frmAuto(AppContext &ctx, QWidget *parent = nullptr);
    ~frmAuto() override;

    // Toolbar keys: koushi, conti, douji, tandoku, finish, exe, stop, end.
    QAction *action(const QString &key) const;
    QLabel *label6() const { return m_label6; }
    QLabel *label2() const { return m_label2; }
    QLabel *label1() const { return m_label1; }
    QLabel *placedLabel() const { return m_placed; }
    QProgressBar *progressBar() const { return m_progress; }
    QListWidget *list1() const { return m_list1; }
    QGroupBox *frame4() const { return m_frame4; }
    QGroupBox *frame1() const { return m_frame1; }
    SheetGrid *grid1() const { return m_grid1; }
    SheetGrid *sheet() const { return m_sheet; }
    QComboBox *combo1() const { return m_combo1; }
    QComboBox *combo2() const { return m_combo2; }
    // The finishing stage's optimisation: its time and the figures before and after.
    QGroupBox *frame5() const { return m_frame5; }
    QDoubleSpinBox *optimizeSeconds() const { return m_optimize; }
    QTableWidget *qualityTable() const { return m_quality; }

    Maker &maker() { return *m_maker; }
    bool isRunning() const { return m_worker != nullptr; }
    // How the last run ended.
    StepResult lastResult() const { return m_lastResult; }
    // The lessons in the timetable as last shown (what the progress bar says).
    MakerSummary shownSummary() const { return m_summary; }

    // A step button (1..4, and 5 for the finishing stage when the maker has one).
    void chooseStep(int step);
    // "実行": runs the chosen step on the worker.
    void execute();
    // "中止".
    void requestStop();

signals:
    // Emitted when a run ended and the screen shows its outcome.
    void runFinished(soranowa::StepResult result);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class Progress;
    class Answers;

    void buildUi();
    void setupGrid1();
    void setupSheet();
    void setRunning(bool running);
    void runDone();
    void showSummary(const MakerSummary &summary);
    void showFailures(const QList<FailureRow> &rows);
    void showGroupFailure(int letter, int grade, int count);
    void readOptions();
    void showQuality(const QualityFigures &before, const QualityFigures &after, int keptBefore,
                     int keptAfter, int placed);
    void openFailure(int row, int col);

    AppContext &m_ctx;
    std::unique_ptr<Answers> m_answers;
    std::unique_ptr<Progress> m_progressSink;
    std::unique_ptr<Maker> m_maker;
    QThread *m_worker = nullptr;
    StepResult m_lastResult = StepResult::NotRun;
    MakerSummary m_summary;
    QList<FailureRow> m_failures;
    bool m_closeAfterRun = false;
    bool m_searching = false; // the finishing stage runs: the bar shows it is busy
    std::atomic_bool m_destroying{false};

    QToolBar *m_toolbar = nullptr;
    QLabel *m_label6 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_placed = nullptr;
    QProgressBar *m_progress = nullptr;
    QListWidget *m_list1 = nullptr;
    QGroupBox *m_frame4 = nullptr;
    QList<QCheckBox *> m_doujiBoxes;
    QComboBox *m_combo1 = nullptr;
    SheetGrid *m_grid1 = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    SheetGrid *m_sheet = nullptr;
    QGroupBox *m_frame5 = nullptr;
    QDoubleSpinBox *m_optimize = nullptr;
    QTableWidget *m_quality = nullptr;
};

// Lets other screens open "時間割自動作成" (ScreenId::Maker).
void provideMakerScreen(AppContext &ctx);

} // namespace soranowa
