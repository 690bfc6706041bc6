#pragma once

#include "staff/screens/StaffListDialog.h"

namespace soranowa {

// "部活動顧問一覧", opened modally from the staff master's option menu.
class frmBukatsu : public StaffListDialog
{
    Q_OBJECT

public:
    explicit frmBukatsu(AppContext &ctx, QWidget *parent = nullptr)
        : StaffListDialog(ctx, StaffList::Kind::ClubAdvisors, parent)
    {
        setObjectName(QStringLiteral("frmBukatsu"));
    }
};

} // namespace soranowa
