#pragma once

#include "lessons/LessonCard.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStatusBar;

namespace soranowa {

class AppContext;
class CellEditor;
class SheetGrid;

// "単独授業担当の登録": one teacher's 20 lesson entries as a card, stored cell by cell, with the
// card memo, sorting and aligning, and the bulk commands over a subject area.
class frmCard : public QDialog
{
    Q_OBJECT
public:
    frmCard(AppContext &ctx, QWidget *parent = nullptr);
    ~frmCard() override;

    // Selects the subject area (0 = all) and the teacher with this staff number.
    void selectTeacher(int staffId, int kyouka = 0);
    int currentRecord() const { return m_record; }

    SheetGrid *sheet() const { return m_sheet; }
    CellEditor *textBox() const { return m_text1; }
    QListWidget *teacherList() const { return m_list2; }
    QComboBox *kyoukaBox() const { return m_combo1; }
    QLineEdit *memoEdit() const { return m_text2; }
    QStatusBar *statusBar() const { return m_status; }
    QMenu *editMenu() const { return m_editMenu; }

    void showCard(int listRow);
    void sort(bool ascending);
    void align();
    void clearLessons(int kind);
    void writeHomeRooms();
    void print();

private:
    void fillTeachers();
    void storeCell(int row, int col, const QString &text);
    void gridKey(int key);
    void cut();
    void paste();
    void setHint(int col);
    void updateTotal();
    void applyEditEnabled();
    bool isGroupRow(int row) const;
    bool confirm(const QString &text);

    AppContext &m_ctx;
    LessonCard m_card;
    QList<int> m_records; // List1
    int m_record = 0;
    bool m_appending = false;
    QComboBox *m_combo1 = nullptr;
    QListWidget *m_list2 = nullptr;
    QListWidget *m_list3 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLineEdit *m_text2 = nullptr;
    SheetGrid *m_sheet = nullptr;
    CellEditor *m_text1 = nullptr;
    QStatusBar *m_status = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_sortMenu = nullptr;
    QMenu *m_editMenu = nullptr;
};

} // namespace soranowa
