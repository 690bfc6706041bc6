#pragma once

#include "board/SchoolRecords.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"
#include "views/screens/ViewSource.h"

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QMenu;

namespace soranowa {

class AppContext;
class SheetGrid;

// "クラスの時間割" (and "クラスの特別編成時間割"): one class's week, chosen in the list of
// classes; prints the weeks of the classes selected there, a page each.
class frmKumi : public QDialog
{
    Q_OBJECT

public:
    frmKumi(AppContext &ctx, ViewSource source, QWidget *parent = nullptr);
    ~frmKumi() override;

    bool special() const { return m_source.special(); }
    const ClassWeek &week() const { return m_week; }
    QListWidget *classList() const { return m_list1; }
    SheetGrid *grid() const { return m_grid1; }
    QLabel *titleLabel() const { return m_label1; }
    QAction *printAction() const { return m_print; }
    QAction *endAction() const { return m_end; }

    // Makes the class current and selected alone, and shows it. False for an unknown code.
    bool selectClass(const QString &code);
    // Prints the selected classes' weeks in list order (the shown class when none is).
    // False when nothing was printed.
    bool print();

private:
    void showClass(int index);
    void updateCommands();

    AppContext &m_ctx;
    ViewSource m_source;
    SchoolRecords m_school;
    ClassOverview m_view;
    ClassWeek m_week;

    QMenu *m_fileMenu = nullptr;
    QAction *m_print = nullptr;
    QAction *m_end = nullptr;
    QListWidget *m_list1 = nullptr;
    SheetGrid *m_grid1 = nullptr;
    QLabel *m_label1 = nullptr;
};

} // namespace soranowa
