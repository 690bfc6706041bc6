#pragma once

#include "staff/screens/StaffListDialog.h"

namespace soranowa {

// "校務分掌一覧表", opened modally from the staff master's option menu.
class frmBunshou : public StaffListDialog
{
    Q_OBJECT

public:
    explicit frmBunshou(AppContext &ctx, QWidget *parent = nullptr)
        : StaffListDialog(ctx, StaffList::Kind::Duties, parent)
    {
        setObjectName(QStringLiteral("frmBunshou"));
    }
};

} // namespace soranowa
