#pragma once

#include "board/SchoolRecords.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"
#include "views/screens/WeekListWindow.h"

namespace soranowa {

// "クラスの時間割" (and "クラスの特別編成時間割"): one class's week, chosen in the list of
// classes; prints the weeks of the classes selected there, a page each.
class frmKumi : public WeekListWindow
{
    Q_OBJECT

public:
    frmKumi(AppContext &ctx, ViewSource source, QWidget *parent = nullptr);
    ~frmKumi() override;

    const ClassWeek &week() const { return m_week; }
    QListWidget *classList() const { return entryList(); }

    // Makes the class current and selected alone, and shows it. False for an unknown code.
    bool selectClass(const QString &code);

private:
    void shapePrint(PrintJob &job) override;
    void fillPrint(PrintJob &job) override;
    WeekListWindow *createOver(ViewSource source) override;

    SchoolRecords m_school;
    ClassOverview m_view;
    ClassWeek m_week;
};

} // namespace soranowa
