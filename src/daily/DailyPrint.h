#pragma once

#include "print/PrintJob.h"

#include <QList>
#include <QStringList>

namespace soranowa {

class DailyPlanner;
struct CoverCounts;

// The printed forms of the daily changes, as tables for the grid printer.

// 授業変更連絡 for the staff room: every change of the day by period (class, the teacher and
// subject it was, the change, who takes it or where it goes, the reason), the absences below.
PrintJob staffNoticeJob(DailyPlanner &planner);

// The classes (and groups) whose lessons change on the day, in order.
QStringList changedClasses(DailyPlanner &planner);
// The notice for one class: its periods of the day, before and after.
PrintJob classNoticeJob(DailyPlanner &planner, const QString &classCode);

// The year's covers per teacher, with the spread below.
PrintJob coverCountsJob(const CoverCounts &counts);

} // namespace soranowa
