#pragma once

// Printing the board of a special timetable.

#include <QString>

namespace soranowa {

class PrintJob;
struct SpecialTimetableSettings;

// The special board prints as the regular board does, with every teacher shown: its title is
// the window caption with the fixed filter texts.
QString specialBoardPrintTitle(const QString &caption);

// Day headings of the special board's print: a heading that holds the year's text, or whose
// date is no date of the year, prints empty, so that no half-formatted date reaches paper.
void blankUndatedHeadings(const SpecialTimetableSettings &s, PrintJob &job);

} // namespace soranowa
