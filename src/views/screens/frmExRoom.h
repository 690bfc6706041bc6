#pragma once

#include "views/RoomOverview.h"
#include "views/screens/ViewSource.h"

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QMenu;

namespace soranowa {

class AppContext;
class SheetGrid;

// "特別教室の時間割": one special room's week, chosen in the list of rooms; prints the weeks of
// the rooms selected there, a page each. Serves the regular week and a special timetable.
class frmExRoom : public QDialog
{
    Q_OBJECT

public:
    frmExRoom(AppContext &ctx, ViewSource source, QWidget *parent = nullptr);
    ~frmExRoom() override;

    bool special() const { return m_source.special(); }
    const RoomWeek &week() const { return m_week; }
    QListWidget *roomList() const { return m_list1; }
    SheetGrid *grid() const { return m_grid1; }
    QLabel *titleLabel() const { return m_label1; }
    QAction *printAction() const { return m_print; }
    QAction *endAction() const { return m_end; }

    // Makes room 1..40 current and selected alone, and shows it.
    bool selectRoom(int room);
    // Prints the selected rooms' weeks in list order (the shown room when none is).
    bool print();

private:
    void showRoom(int index);
    void updateCommands();

    AppContext &m_ctx;
    ViewSource m_source;
    RoomOverview m_view;
    RoomWeek m_week;

    QMenu *m_fileMenu = nullptr;
    QAction *m_print = nullptr;
    QAction *m_end = nullptr;
    QListWidget *m_list1 = nullptr;
    SheetGrid *m_grid1 = nullptr;
    QLabel *m_label1 = nullptr;
};

} // namespace soranowa
