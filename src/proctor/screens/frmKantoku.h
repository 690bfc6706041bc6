#pragma once

#include "proctor/Proctoring.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace soranowa {

class AppContext;
class CellEditor;
class SheetGrid;
class frmAnswer;

// "考査監督割作成": the proctor tables of the exams. Tab 0 names the exam rooms, tab 1 sets up
// the current exam (rooms, days, periods, which room is used when, dates), tab 2 is the proctor
// table with its automatic assignment, tab 3 the proctors by room and the cover printing.
class frmKantoku : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmKantoku(AppContext &ctx, QWidget *parent = nullptr);
    ~frmKantoku() override;

    Proctoring &book() { return m_book; }
    SheetGrid *table() const { return m_table; }
    SheetGrid *roomGrid() const { return m_roomGrid; }
    SheetGrid *roomView() const { return m_roomView; }
    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *examSelector() const { return m_exam; }
    QLineEdit *roomBox(int i) const { return m_roomBoxes[size_t(i)]; }
    QLineEdit *dateBox(int day) const { return m_dateBoxes[size_t(day)]; }
    frmAnswer *answerScreen() const;

    // The run of the "新規作成" (fresh) or "作成" buttons, after their confirmation.
    void runAssignment(bool fresh);
    // Rebuilds the proctor table from Kantoku.Dat.
    void SheetDisp();
    // Fills the room view.
    void showRoomView();
    // The room view's cell of a room and slot (as frmAnswer reads it).
    QString roomViewCell(int room, int k) const;
    // Text of the cell information line.
    QString cellInfo() const;
    // Prints the table of the current tab (2 or 3) through the print dialog.
    void printCurrent();
    // Stores text into the current table cell as typing would.
    void storeCurrent(const QString &text);
    void applyMark(MarkCommand command);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    QWidget *buildRoomNamesTab();
    QWidget *buildExamTab();
    QWidget *buildTableTab();
    QWidget *buildRoomViewTab();
    void ToolBarSet();
    void tabChanged(int index);
    void examChanged(int index);
    void ExamOpen();
    void RoomSet();
    void layoutColumns();
    void ClassDispInit();
    void DayHeadSet();
    void roomGridKey(QKeyEvent *event);
    void tableKey(QKeyEvent *event);
    void cellCommitted(int row, int col, const QString &text);
    void cutCells();
    void pasteCells();
    void deleteDay();
    void refreshRow(int row);
    void updateEditMenu();
    void openDuties();
    void openAnswer();
    void confirmAndRun(bool fresh);
    void confirmInit();
    void confirmDeleteExam();
    void confirmDelete(int kind);
    int staffIdOfRow(int row) const;
    bool ask(const QString &text, bool information = false);
    void tell(const QString &text);
    // データチェック of the whole table: every problem of the current exam, or that none is.
    void checkTable();
    void copyTable();

    AppContext &m_ctx;
    Proctoring m_book;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_exam = nullptr;
    QCheckBox *m_sameClass = nullptr;
    QProgressBar *m_progress = nullptr;
    std::array<QLineEdit *, 60> m_roomBoxes{};
    std::array<QComboBox *, 4> m_roomCounts{};
    QComboBox *m_days = nullptr;
    QComboBox *m_periods = nullptr;
    QWidget *m_dateFrame = nullptr;
    std::array<QLineEdit *, 6> m_dateBoxes{};
    std::array<QLabel *, 6> m_dateLabels{};
    SheetGrid *m_roomGrid = nullptr;
    SheetGrid *m_table = nullptr;
    SheetGrid *m_roomView = nullptr;
    CellEditor *m_editor = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_runLine = nullptr;
    std::array<QPushButton *, 2> m_runButtons{};
    QList<QWidget *> m_editWidgets;
    QList<QAction *> m_editActions; // enabled only while editing is allowed
    QMenu *m_editMenu = nullptr;
    QAction *m_infoAction = nullptr;
    QAction *m_dayDelete = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_copyButton = nullptr;
    QAction *m_printButton = nullptr;
    QPointer<frmAnswer> m_answer;
    bool m_loading = true;
};

} // namespace soranowa
