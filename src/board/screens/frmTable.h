#pragma once

#include "board/BoardModel.h"
#include "ui/screens/ScreenLinks.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QToolBar;

namespace soranowa {

class AppContext;
class BoardView;
class CellEditor;
class SheetGrid;
class TimetableSource;
class frmKohyou;

// "時間割作成": the regular timetable's board (BoardView) in its own window, with the file
// menu and the toolbar that open the other timetable screens.
class frmTable : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmTable(AppContext &ctx, QWidget *parent = nullptr);
    ~frmTable() override;

    BoardView *view() const { return m_view; }
    SheetGrid *sheet() const;
    CellEditor *textBox() const;
    BoardModel &model();
    QComboBox *modeBox() const;
    QComboBox *filterBox() const;
    QCheckBox *dayBox(int day) const;
    QToolBar *toolbar() const { return m_toolbar; }
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *editMenu() const;
    // The toolbar entry of a key ("tandoku", "print", ...).
    QAction *toolbarAction(const QString &key) const;
    frmKohyou *personal() const;

    void display();
    void print();
    frmKohyou *openPersonal(int row);
    void prepareEditMenu();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut, const std::function<void()> &handler);
    void ToolBarSet();
    void remake(int mode);
    void openLink(ScreenId id, const ScreenRequest &request = {});

    AppContext &m_ctx;
    std::unique_ptr<TimetableSource> m_source;
    BoardView *m_view = nullptr;
    QToolBar *m_toolbar = nullptr;
    std::map<QString, QAction *> m_tools;
    // Entries that open another work area's screen, with the id that must be provided.
    QList<std::pair<QAction *, ScreenId>> m_links;
    QList<QAction *> m_editOnly;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_clearMenu = nullptr;
    QMenu *m_remakeMenu = nullptr;
};

} // namespace soranowa
