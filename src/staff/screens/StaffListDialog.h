#pragma once

#include "staff/StaffList.h"

#include <QDialog>

class QPushButton;

namespace soranowa {

class AppContext;
class SheetGrid;

// A staff list ("部活動顧問一覧", "校務分掌一覧表") as a read-only grid under three buttons:
// "印刷", "表のコピー" and "終了". Built from the stored records when it opens.
class StaffListDialog : public QDialog
{
    Q_OBJECT

public:
    StaffListDialog(AppContext &ctx, StaffList::Kind kind, QWidget *parent = nullptr);

    const StaffList &list() const { return m_list; }
    SheetGrid *sheet() const { return m_sheet; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *closeButton() const { return m_close; }

    void print();
    void copyTable();

private:
    void fillGrid();

    AppContext &m_ctx;
    StaffList m_list;
    SheetGrid *m_sheet = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace soranowa
