#pragma once

#include "lessons/ClassMatrix.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QStatusBar;
class QToolBar;

namespace soranowa {

class AppContext;
class SheetGrid;

// "単独クラス授業の科目別入力": for one grade and subject area, subjects by classes with the
// teacher of each class in the cells. Saving rewrites the single-class entries of the subject
// area's teachers for that grade (ClassMatrix).
class frmIn : public QDialog
{
    Q_OBJECT
public:
    frmIn(AppContext &ctx, QWidget *parent = nullptr);
    ~frmIn() override;

    SheetGrid *sheet() const { return m_sheet; }
    QComboBox *gradeBox() const { return m_combo1; }
    QComboBox *kyoukaBox() const { return m_combo2; }
    QListWidget *teacherList() const { return m_list1; }
    QMenu *editMenu() const { return m_menu; }
    QToolBar *toolbar() const { return m_toolbar; }
    QStatusBar *statusBar() const { return m_status; }
    bool isDirty() const { return m_dirty; }

    // DataDisp / DataSave. save() shows a refusal and returns false.
    void display();
    bool save();
    // Writes a teacher's name into the current cell (list double-click or popup item).
    void putTeacher(const QString &name);
    // Opens the lesson card of the selected teacher (個人別登録).
    void openCard();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void gridToMatrix();
    void gridKey(int key);
    void editSubject();
    void cut();
    void paste();
    void setStatus(int col);

    AppContext &m_ctx;
    ClassMatrix m_matrix;
    bool m_dirty = false;
    bool m_appending = false;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QListWidget *m_list1 = nullptr;
    SheetGrid *m_sheet = nullptr;
    QLabel *m_label1 = nullptr;
    QStatusBar *m_status = nullptr;
    QToolBar *m_toolbar = nullptr;
    QMenu *m_menu = nullptr;
    QList<QAction *> m_teacherItems;
};

} // namespace soranowa
