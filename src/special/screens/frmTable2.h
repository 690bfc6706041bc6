#pragma once

#include <QMainWindow>

#include <map>

class QAction;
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
class OpenTokuhen;
class SheetGrid;
class TokuhenStore;

// "特別編成時間割作成": the list of special timetables (create, open, rename, copy, delete), the
// basic settings of the open one (days, dates, periods, year), and the way to its board,
// import, events and views. The board itself is the regular board over the open special
// timetable, shown in its own window.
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

    // ListWaku: the folders of the store, listed again.
    void ListWaku();
    // Opens the special timetable of a list entry. False (after telling the user) when it
    // cannot be opened.
    bool openEntry(const QString &name);
    // "新規作成" with the name already asked for; false after telling why it was refused.
    bool createNamed(const QString &name);
    // "更新": the settings of the controls written and shown again.
    bool update();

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
    void initialiseTable2();
    void openBoard();
    void openLinked(int screenId);
    void tell(const QString &message);
    TokuhenStore store() const;

    AppContext &m_ctx;
    OpenTokuhen &m_open;
    QTabWidget *m_tabs = nullptr;
    QListWidget *m_list = nullptr;
    QComboBox *m_days = nullptr;
    QLineEdit *m_year = nullptr;
    SheetGrid *m_grid = nullptr;
    QLabel *m_boardNote = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_initAction = nullptr;
    QAction *m_printAction = nullptr;
    QToolBar *m_toolbar = nullptr;
    std::map<QString, QAction *> m_actions;
    std::map<QString, QPushButton *> m_buttons;
    bool m_firstKey = true;
};

} // namespace soranowa
