#pragma once

#include "views/RoomOverview.h"
#include "views/screens/ViewSource.h"

#include <QDialog>

#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QToolBar;

namespace soranowa {

class AppContext;
class SheetGrid;

// "特別教室使用状況" (and "特別時間割の特別教室使用状況"): the special rooms against the
// periods of the week, with the list of rooms booked twice. Modeless.
class frmRoom : public QDialog
{
    Q_OBJECT

public:
    frmRoom(AppContext &ctx, ViewSource source, QWidget *parent = nullptr);
    ~frmRoom() override;

    bool special() const { return m_source.special(); }
    const RoomOverview &overview() const { return m_view; }
    SheetGrid *grid() const { return m_grid1; }
    QGroupBox *doubleFrame() const { return m_frame1; }
    QListWidget *doubleList() const { return m_list1; }
    // The tick box of a special day 1..; nullptr for the regular week.
    QCheckBox *dayBox(int day) const;
    QAction *printAction() const { return m_print; }
    QAction *roomAction() const { return m_room; }
    QAction *endAction() const { return m_end; }

    bool print();
    // Opens a room's week (frmExRoom) on room 1..40, or without a room for 0.
    void openRoomWeek(int room);

private:
    void buildToolbar();
    void fillGrid();
    void dayToggled(int day, bool shown);

    AppContext &m_ctx;
    ViewSource m_source;
    RoomOverview m_view;

    QToolBar *m_toolbar = nullptr;
    QAction *m_print = nullptr;
    QAction *m_room = nullptr;
    QAction *m_end = nullptr;
    std::array<QCheckBox *, 11> m_dayBoxes{};
    SheetGrid *m_grid1 = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QListWidget *m_list1 = nullptr;
};

} // namespace soranowa
