#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace soranowa {

class AppContext;

// 変更履歴: the finished actions on the data folder in words, newest first, with the way
// back: undo the newest, redo the last undone, or take the folder back to just after any
// action of the list.
class frmHistory : public QDialog
{
    Q_OBJECT

public:
    explicit frmHistory(AppContext &ctx, QWidget *parent = nullptr);

    void fill();

private:
    void backTo();
    void updateButtons();

    AppContext &m_ctx;
    QTreeWidget *m_list;
    QLabel *m_note;
    QPushButton *m_undo;
    QPushButton *m_redo;
    QPushButton *m_backTo;
};

} // namespace soranowa
