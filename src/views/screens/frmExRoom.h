#pragma once

#include "views/RoomOverview.h"
#include "views/screens/WeekListWindow.h"

namespace soranowa {

// "特別教室の時間割": one special room's week, chosen in the list of rooms; prints the weeks of
// the rooms selected there, a page each. Serves the regular week and a special timetable.
class frmExRoom : public WeekListWindow
{
    Q_OBJECT

public:
    frmExRoom(AppContext &ctx, ViewSource source, QWidget *parent = nullptr);
    ~frmExRoom() override;

    const RoomWeek &week() const { return m_week; }
    QListWidget *roomList() const { return entryList(); }

    // Makes room 1..40 current and selected alone, and shows it.
    bool selectRoom(int room) { return selectEntry(room - 1); }

private:
    void shapePrint(PrintJob &job) override;
    void fillPrint(PrintJob &job) override;
    WeekListWindow *createOver(ViewSource source) override;

    RoomOverview m_view;
    RoomWeek m_week;
};

} // namespace soranowa
