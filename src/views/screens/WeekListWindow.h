#pragma once

#include "views/ListedWeek.h"
#include "views/screens/ViewSource.h"

#include <QDialog>

class QAction;
class QDateEdit;
class QLabel;
class QListWidget;
class QMenu;

namespace soranowa {

class AppContext;
class PrintJob;
class SheetGrid;

// A window with a list on the left and the week of the chosen entry beside it; prints the
// weeks of the entries selected in the list, a page each. The class week and the room week
// are this window over their own week.
class WeekListWindow : public QDialog
{
    Q_OBJECT

public:
    ~WeekListWindow() override;

    bool special() const { return m_source.special(); }
    QListWidget *entryList() const { return m_list1; }
    SheetGrid *grid() const { return m_grid1; }
    QLabel *titleLabel() const { return m_label1; }
    QAction *printAction() const { return m_print; }
    QAction *endAction() const { return m_end; }

    // Prints the selected entries' weeks in list order (the shown one when none is).
    // False when nothing was printed.
    bool print();
    // Opens the same window over the week of the date in the date field, with that week's
    // daily changes, for looking only, on the entry shown here. Null (told) when it cannot.
    WeekListWindow *openDatedWeek();

protected:
    struct Look
    {
        QString objectName;
        QString caption;
        int listWidthChars = 9; // the list's width in widths of "w"
        double rowHeight = 3;   // a period row's height, in the grid's units
    };

    WeekListWindow(AppContext &ctx, ViewSource source, QWidget *parent);
    // Builds the window over the week, which the derived window owns and which outlives it;
    // called from the derived constructor once the week exists.
    void buildWindow(ListedWeek &week, const Look &look);
    // Makes the entry current and selected alone, and shows it. False for no such entry.
    bool selectEntry(int index);

    // The print job's shape and cells for the shown entry.
    virtual void shapePrint(PrintJob &job) = 0;
    virtual void fillPrint(PrintJob &job) = 0;
    // A window of the same kind over another source.
    virtual WeekListWindow *createOver(ViewSource source) = 0;

    AppContext &m_ctx;
    ViewSource m_source;

private:
    void showEntry(int index);
    void updateCommands();

    ListedWeek *m_week = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_print = nullptr;
    QAction *m_end = nullptr;
    QListWidget *m_list1 = nullptr;
    SheetGrid *m_grid1 = nullptr;
    QLabel *m_label1 = nullptr;
    QDateEdit *m_viewDate = nullptr;
};

} // namespace soranowa
