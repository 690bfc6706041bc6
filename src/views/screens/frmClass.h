#pragma once

#include "board/SchoolRecords.h"
#include "views/ClassOverview.h"
#include "views/screens/ViewSource.h"

#include <QDialog>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QTabWidget;
class QToolBar;

namespace soranowa {

class AppContext;
class SheetGrid;

// "クラス別時間割一覧表" (and "クラス別特別時間割一覧表" over a special timetable): every class
// against every period, by weekday or by class, with the tabs of the free periods and of the
// classes booked twice. Modeless; it reads the timetable when it opens.
class frmClass : public QDialog
{
    Q_OBJECT

public:
    enum Tab
    {
        OverviewTab = 0,
        FreeTab = 1,
        DoubleTab = 2
    };

    frmClass(AppContext &ctx, ViewSource source, QWidget *parent = nullptr);
    ~frmClass() override;

    bool special() const { return m_source.special(); }
    const ClassOverview &overview() const { return m_view; }
    bool byClass() const;

    SheetGrid *sheet() const { return m_sheet; }
    SheetGrid *freeList() const { return m_grid1; }
    SheetGrid *doubleList() const { return m_grid2; }
    QComboBox *layoutBox() const { return m_combo1; }
    QTabWidget *tabs() const { return m_tabs; }
    // The tick box of day 1.., nullptr beyond the days.
    QCheckBox *dayBox(int day) const;
    QAction *printAction() const { return m_print; }
    QAction *copyAction() const { return m_copy; }
    QAction *classAction() const { return m_class; }
    QAction *endAction() const { return m_end; }

    void print();
    void copyTable();
    // Opens the class's week (frmKumi) for a class position 1.., or without a class for 0.
    void openClassWeek(int position);

private:
    void buildToolbar();
    void layoutChosen();
    void fillByWeekday();
    void fillByClass();
    void fillFreeList();
    void fillDoubleList();
    void dayToggled(int day, bool shown);
    void tabChanged(int tab);
    void updateCommands();

    AppContext &m_ctx;
    ViewSource m_source;
    SchoolRecords m_school;
    ClassOverview m_view;
    QList<ClassFreePeriod> m_free;

    QToolBar *m_toolbar = nullptr;
    QAction *m_print = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_class = nullptr;
    QAction *m_end = nullptr;
    QTabWidget *m_tabs = nullptr;
    QComboBox *m_combo1 = nullptr;
    std::array<QCheckBox *, 11> m_dayBoxes{};
    SheetGrid *m_sheet = nullptr;
    SheetGrid *m_grid1 = nullptr;
    SheetGrid *m_grid2 = nullptr;
};

} // namespace soranowa
