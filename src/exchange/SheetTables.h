#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace soranowa {

class PrintJob;
struct SheetValues;

// Tab-separated lists (the lesson list, the staff master) as spreadsheet tables and back.
namespace SheetTables {

// The rows and cells of a tab-separated text, a trailing line feed ignored.
QList<QStringList> rowsOfText(const QString &text);

// A table to be edited in a spreadsheet: the first row the heading, every cell text, columns as
// wide as their longest text.
PrintJob editableJob(const QList<QStringList> &rows, const QString &title);

// The sheet as the tab-separated text the list's import reads, row n of the sheet being line n.
// False with one message per cell that the data files cannot hold (a tab or a line feed, or a
// character Shift-JIS lacks), naming the cell and the character.
bool textOfSheet(const SheetValues &sheet, QString *text, QStringList *errors);

} // namespace SheetTables
} // namespace soranowa
