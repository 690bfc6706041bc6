#pragma once

namespace soranowa {

class PrintJob;
class TantouList;

// Print layout of the class-by-teacher list: its two heading rows and the rows shown, with
// an area name and a subject line printed once over the rows they span.
namespace TantouPrint {

// Widths of the list's columns in widths of "w": 教科, 科目名, lessons per week, each class.
double columnWidth(int column);

void shape(const TantouList &list, PrintJob &job);
void fill(const TantouList &list, PrintJob &job);

} // namespace TantouPrint
} // namespace soranowa
