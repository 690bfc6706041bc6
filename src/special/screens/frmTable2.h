#pragma once

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace soranowa {

class AppContext;
class BoardView;
class OpenSpecialTimetable;
class SheetGrid;
class SpecialTimetableStore;
class frmKamoku;
class frmKohyou;

// "特別編成時間割作成": the list of special timetables (create, open, rename, copy, delete), the
// basic settings of the open one (days, dates, periods, year) on the first tab, and its board
// on the second: the regular board (BoardView) over the open special timetable. From here the
// import, the events, the personal special timetable and the class and room views open.
class frmTable2 : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmTable2(AppContext &ctx, QWidget *parent = nullptr);
    ~frmTable2() override;

    static QString baseCaption();

    QListWidget *list() const { return m_list; }
    SheetGrid *settingsGrid() const { return m_grid; }
    QComboBox *daysBox() const { return m_days; }
    QLineEdit *yearBox() const { return m_year; }
    QTabWidget *tabs() const { return m_tabs; }
    QAction *toolbarAction(const QString &key) const;
    QPushButton *button(const QString &name) const;
    // The board of tab 1 and its "合計欄" box.
    BoardView *board() const { return m_board; }
    QCheckBox *totalBox() const { return m_totalBox; }

    // ListWaku: the folders of the store, listed again.
    void ListWaku();
    // Opens the special timetable of a list entry. False (after telling the user) when it
    // cannot be opened.
    bool openEntry(const QString &name);
    // "新規作成" with the name already asked for; false after telling why it was refused.
    bool createNamed(const QString &name);
    // "更新": the settings of the controls written and shown again.
    bool update();
    // Tab 1 made current: the board read again from the open special timetable.
    void showBoard();
    // "印刷": the print dialog, then the board.
    void print();
    // "個人時間割": the personal special timetable of the first teacher.
    frmKohyou *openPersonal();
    // "行事等設定": the events editor over the open special timetable, modal. `drive`, when
    // given, works the dialog in place of the user (the dialog is then not run).
    void openEvents(const std::function<void(frmKamoku &)> &drive = {});

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    QWidget *buildSettingsTab();
    QWidget *buildBoardTab();
    void fillSettingsGrid();
    void setGridDays(int days);
    void applyEditEnabled();
    void onTabChanged(int index);
    void onGridKey(int key);
    void askCreate();
    void askRename();
    void askCopy();
    void askDelete();
    void openRootFolder();
    void askClearWeeks();
    void openLinked(int screenId);
    void tell(const QString &message);
    SpecialTimetableStore store() const;

    AppContext &m_ctx;
    OpenSpecialTimetable &m_open;
    QTabWidget *m_tabs = nullptr;
    QListWidget *m_list = nullptr;
    QComboBox *m_days = nullptr;
    QLineEdit *m_year = nullptr;
    SheetGrid *m_grid = nullptr;
    BoardView *m_board = nullptr;
    QCheckBox *m_totalBox = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_initAction = nullptr;
    QAction *m_printAction = nullptr;
    QToolBar *m_toolbar = nullptr;
    std::map<QString, QAction *> m_actions;
    std::map<QString, QPushButton *> m_buttons;
    bool m_firstKey = true;
};

} // namespace soranowa
