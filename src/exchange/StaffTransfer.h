#pragma once

#include <QString>
#include <QStringList>

namespace soranowa {

class AppContext;
class PrintJob;
struct SheetValues;

// The staff master to and from a spreadsheet: a row per row of the staff master screen, its
// columns NO, ID, 氏名 ... 部活4 under the screen's headings. Lessons are not in it; they go
// through the lesson list.
namespace StaffTransfer {

// Headings of the sheet, in column order.
QStringList headings();

// The template: the staff as they stand (blank rows included, up to the teacher count). False
// when the staff file could not be read.
bool templateJob(AppContext &ctx, PrintJob *job, QString *error);

// Puts the sheet's rows into the staff master, each by its NO, with the screen's rules (code
// names and club numbers follow the codes and club names), and saves it as one action that
// can be undone. Every cell is checked first: on any error *errors lists them all by cell and
// nothing is written. *changes lists what differs, in words. With dryRun nothing is written.
bool import(AppContext &ctx, const SheetValues &sheet, bool dryRun, QStringList *changes,
            QStringList *errors);

} // namespace StaffTransfer
} // namespace soranowa
