#pragma once

#include "board/SchoolRecords.h"
#include "board/TantouList.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QToolBar;

namespace soranowa {

class AppContext;
class SheetGrid;

// "クラス別担当者一覧": which teacher teaches which subject to which class of a grade, with
// each class's lessons per week. A double click on a teacher opens the teacher's lesson card.
// It only reads.
class frmTantou : public QDialog
{
    Q_OBJECT

public:
    explicit frmTantou(AppContext &ctx, QWidget *parent = nullptr);
    ~frmTantou() override;

    const TantouList &list() const { return m_list; }
    SheetGrid *sheet() const { return m_sheet; }
    QComboBox *gradeBox() const { return m_combo1; }
    QComboBox *areaBox() const { return m_combo2; }
    QAction *printAction() const { return m_print; }
    QAction *copyAction() const { return m_copy; }
    QAction *endAction() const { return m_end; }

    // The list's row shown in a grid row, -1 for the headings.
    int listIndexOfRow(int row) const;

    bool print();
    void copyTable();
    // Builds the list again for the grade and area chosen.
    void rebuild();

private:
    void buildToolbar();
    void fillSheet();
    void sheetDoubleClicked(int row, int col);

    AppContext &m_ctx;
    SchoolRecords m_school;
    TantouList m_list;

    QToolBar *m_toolbar = nullptr;
    QAction *m_print = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_end = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QLabel *m_label1 = nullptr;
    SheetGrid *m_sheet = nullptr;
};

// Registers the class-by-teacher list with the screen links.
void provideTantouList(AppContext &ctx);

} // namespace soranowa
