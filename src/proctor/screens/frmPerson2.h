#pragma once

#include "proctor/GradeDuties.h"

#include <QDialog>

#include <array>

class QKeyEvent;
class QLabel;

namespace soranowa {

class AppContext;
class SheetGrid;

// "職員の学年分担の登録": which grades each member of staff proctors. Works on a copy in its
// table; Master.Dat changes only on saving and initialising.
class frmPerson2 : public QDialog
{
    Q_OBJECT

public:
    explicit frmPerson2(AppContext &ctx, QWidget *parent = nullptr);

    SheetGrid *sheet() const { return m_sheet; }
    bool isModified() const { return m_modified; }
    QString countText(int grade) const;

    void BuntanSave();
    void autoSetting();
    void initialise();
    void print();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuntanDisp();
    void NinzuKeisan();
    QList<GradeDutyRow> rowsFromTable() const;
    void sheetKey(QKeyEvent *event);
    void cut();
    void paste();
    void setModified();
    void endCommand();

    AppContext &m_ctx;
    SheetGrid *m_sheet = nullptr;
    QList<GradeDutyRow> m_rows;
    std::array<QLabel *, 4> m_counts{};
    bool m_modified = false;
    bool m_closingAsked = false;
};

} // namespace soranowa
