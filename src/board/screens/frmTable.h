#pragma once

#include "board/BoardModel.h"
#include "board/SchoolRecords.h"
#include "ui/screens/ScreenLinks.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QMenu;
class QToolBar;

namespace soranowa {

class AppContext;
class CellEditor;
class SheetGrid;
class TimetableSource;
class frmKohyou;

// "時間割作成": every teacher's week on one grid, a code row and a label row per teacher,
// edited in place; the hub that opens the other timetable screens. The rules live in
// BoardModel; the same screen shows a special timetable when given its source.
class frmTable : public QMainWindow
{
    Q_OBJECT

public:
    // Without a source the board shows the regular timetable (Table.Dat).
    explicit frmTable(AppContext &ctx, QWidget *parent = nullptr);
    // The board over another timetable, e.g. an open special timetable. The source must
    // outlive the screen.
    frmTable(AppContext &ctx, TimetableSource &source, BoardModel::Kind kind,
             QWidget *parent = nullptr);
    ~frmTable() override;

    SheetGrid *sheet() const { return m_sheet; }
    CellEditor *textBox() const { return m_text1; }
    BoardModel &model() { return m_model; }
    QComboBox *modeBox() const { return m_combo1; }
    QComboBox *filterBox() const { return m_combo2; }
    QCheckBox *dayBox(int day) const;
    QToolBar *toolbar() const { return m_toolbar; }
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *editMenu() const { return m_editMenu; }
    // The toolbar entry of a key ("tandoku", "print", ...).
    QAction *toolbarAction(const QString &key) const;
    // The personal timetable opened from here, if it is open.
    frmKohyou *personal() const { return m_personal; }

    // Reads the timetable again and shows it (the hidden "時間割データを開く").
    void display();
    void print();
    // The personal timetable of the teacher of a row (0: the first of the list), modeless.
    frmKohyou *openPersonal(int row);

    // Fills the edit menu's entries for the current cell, as when the menu opens.
    void prepareEditMenu();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void buildMenus();
    void buildToolbar();
    void buildTopBar(QWidget *bar);
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut, const std::function<void()> &handler);

    void setUpGrid();
    void WakuDisp();
    void showRows(int firstRow, int lastRow);
    void ToolBarSet();
    void modeChosen(int index);
    void filterChosen(int index);
    void dayToggled(int day, bool visible);

    // Edits.
    void textCommitted(int row, int col, const QString &text);
    void store(int row, int col, const QString &text);
    void showEdit(const BoardEdit &edit, int col);
    void cut();
    void copy();
    void paste();
    void copySheet();
    void closePeriod();
    void lessonChosen(int index);
    void openGroup();
    void clearTable(int mode);
    void remake(int mode);
    void openLink(ScreenId id, const ScreenRequest &request = {});
    bool editable() const;

    void gridKeyPressed(QKeyEvent *event);
    void gridKeyTyped(int key);
    void gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void warn(const QString &message);

    AppContext &m_ctx;
    std::unique_ptr<TimetableSource> m_ownSource;
    TimetableSource &m_source;
    SchoolRecords m_school;
    BoardModel m_model;

    SheetGrid *m_sheet = nullptr;
    CellEditor *m_text1 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QList<QCheckBox *> m_chkYoubi;
    QToolBar *m_toolbar = nullptr;
    std::map<QString, QAction *> m_tools;
    // Entries that open another work area's screen, with the id that must be provided.
    QList<std::pair<QAction *, ScreenId>> m_links;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_clearMenu = nullptr;
    QMenu *m_remakeMenu = nullptr;
    QAction *m_meetingMenu = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_kinshi = nullptr;
    QAction *m_kopen = nullptr;
    QAction *m_teacher = nullptr;
    std::array<QAction *, 16> m_koma{};
    QList<LessonItem> m_lessons;
    QPointer<frmKohyou> m_personal;
    bool m_showing = false;
};

} // namespace soranowa
