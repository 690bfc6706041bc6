#pragma once

#include <QString>

namespace soranowa {

class BoardModel;
class PersonalTimetable;
class PrintJob;

// The board printed: one print row per teacher (code and label in one cell), the area column
// shown once per run with a thick rule above each new area, the day headings once per day.
// shapeBoardPrint sets the title and shape (before the print dialog); fillBoardPrint the
// texts and rules.
void shapeBoardPrint(const BoardModel &board, PrintJob &job, const QString &title);
void fillBoardPrint(const BoardModel &board, PrintJob &job);

// A personal timetable printed as the grid shows it: periods down, days across.
void shapePersonalPrint(const PersonalTimetable &personal, PrintJob &job);
void fillPersonalPrint(const PersonalTimetable &personal, PrintJob &job);

} // namespace soranowa
