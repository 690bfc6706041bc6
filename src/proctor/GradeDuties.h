#pragma once

#include "data/Records.h"

#include <QList>
#include <QString>

#include <array>

namespace soranowa {

class Store;

// The grades a member proctors: [1..3].
using GradeSet = std::array<bool, 4>;

GradeSet gradesOfDuty(const QString &gradeDuty);
// The stored form: the digit g or a blank in position g ("1 3").
QString gradeDutyText(const GradeSet &grades);
// 自動設定: every grade the member teaches a class or group of.
GradeSet gradesTaught(const MasterRec &rec);

// The grade-duty table of the duty screen: one entry per Master.Dat record 1..StaffCount.
struct GradeDutyRow
{
    int record = 0;
    QString name;
    bool shown = true; // a staff number and a subject area: takes part in proctoring
    GradeSet grades{};
};

QList<GradeDutyRow> BuntanLoad(const Store &store);
// Rows whose duties come from the lessons taught; nothing is written.
void BuntanAuto(const Store &store, QList<GradeDutyRow> &rows);
// Members serving each grade, hidden rows included: [1..3].
std::array<int, 4> NinzuKeisan(const QList<GradeDutyRow> &rows);
// Writes the duties of the rows; only gradeDuty changes.
bool BuntanSave(Store &store, const QList<GradeDutyRow> &rows);
// Empties the duties of all 100 records.
bool BuntanClear(Store &store);

} // namespace soranowa
