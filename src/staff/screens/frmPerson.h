#pragma once

#include "staff/screens/SheetGridTable.h"
#include "staff/StaffColumns.h"
#include "staff/StaffMaster.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QStatusBar;
class QListWidget;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolBar;

namespace soranowa {

class AppContext;
class CellEditor;
class SheetGrid;

// "職員マスターの作成": the staff master as one spreadsheet, a row per Master.Dat record.
// Opened modally from the main menu; the rules live in StaffMaster, this screen maps the
// grid, the help lists, the top bar, the toolbar and the menus onto it.
class frmPerson : public QDialog
{
    Q_OBJECT

public:
    frmPerson(AppContext &ctx, QWidget *parent = nullptr);
    ~frmPerson() override;

    SheetGrid *sheet() const { return m_sheet; }
    CellEditor *textBox() const { return m_text1; }
    QStatusBar *statusBar() const { return m_statusBar; }
    StaffMaster &master() { return m_master; }
    // The help list 1..6 of the frame beside the grid.
    QListWidget *helpList(int n) const { return m_lists[n]; }
    QGroupBox *helpFrame() const { return m_frame1; }
    QComboBox *teacherCountBox() const { return m_combo2; }
    QComboBox *boundaryBox() const { return m_combo1; }
    QCheckBox *fixNameBox() const { return m_check1; }
    // The show/hide box of column 2..20.
    QCheckBox *columnBox(int col) const { return m_chkDisp[col]; }
    QToolBar *toolbar() const { return m_toolbar2; }
    QMenu *editMenu() const { return m_editMenu; }

    // "保存": false when protected or when a record could not be written.
    bool save();
    // Prints the grid through the print settings dialog.
    void print();

    // Closing asks whether to save the changes first.
    void reject() override;

private:
    void buildMenus();
    void buildToolbar();
    void buildTopBar(QWidget *topBar);
    void buildHelpFrame();
    void setUpGrid();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut, const std::function<void()> &handler);

    // Loading and the grid's look.
    void load();
    void showMaster();
    void applyColumnWidths();
    void refreshNameColors();
    void applyEditEnabled();
    void showHelpFor(int col);
    void syncTeacherCountBox();

    // Commands.
    void insertRow();
    void deleteRow();
    void cut();
    void copy();
    void paste();
    void tableCopy();
    void sortAscending();
    void sortDescending();
    // A click on a column heading sorts the staff rows by that column.
    void sortByHeading(int col);
    void initialise();
    void closeScreen();
    void openDutyList();
    void openClubList();

    // Grid and editor events.
    void gridKeyPressed(QKeyEvent *event);
    void gridKeyTyped(int key);
    void gridDoubleClicked(int row, int col);
    void gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void textCommitted(int row, int col);
    void helpListChosen(int list, int index);
    void teacherCountChosen(int index);
    void fixNameToggled(bool fixed);

    // Runs a change of many cells without repainting in between.
    void batch(const std::function<void()> &change);
    void warn(const QString &message);

    AppContext &m_ctx;
    SheetGrid *m_sheet = nullptr;
    int m_headingSortCol = -1;
    bool m_headingSortDescending = false;
    CellEditor *m_text1 = nullptr;
    QStatusBar *m_statusBar = nullptr;
    SheetGridTable m_table;
    StaffMaster m_master;

    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolbar2 = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QComboBox *m_combo2 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QCheckBox *m_check1 = nullptr;
    std::array<QCheckBox *, 21> m_chkDisp{};
    QGroupBox *m_frame1 = nullptr;
    QStackedWidget *m_helpPages = nullptr;
    QLabel *m_label1 = nullptr;
    std::array<QListWidget *, 7> m_lists{};
    // Columns from 21 on that were empty in every row when the grid was loaded.
    std::array<bool, StaffCol::Count> m_unused{};
    // Commands that change data: enabled only while data protection is off.
    QList<QAction *> m_editCommands;
};

} // namespace soranowa
