#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace soranowa {

class AppContext;
class XlsxBook;

// The printed lists a spreadsheet can be made of, with the command line's names.
enum class ExportWhat
{
    Board,     // 時間割表: every teacher's week
    Teacher,   // personal timetables, a sheet per teacher
    Class,     // class overview by weekday
    ClassWeek, // class weeks, a sheet per class
    Room,      // room overview
    RoomWeek,  // room weeks, a sheet per room in use
    Tantou,    // class-by-teacher list, a sheet per grade
    Staff,     // staff master, club advisors, duties
    Checker,   // the checker's list of one check (or every check)
    Proctor,   // proctor tables, a sheet per exam (the current one by default)
};

std::optional<ExportWhat> exportWhatFromName(const QString &name);
QStringList exportWhatNames();

struct ExportRequest
{
    ExportWhat what = ExportWhat::Board;
    // Which ones: staff numbers, class codes ("1-3"), room numbers, grades, check numbers
    // (0..4), exam numbers (0..9). Empty: all of them (the current exam for proctor tables).
    QStringList ids;
};

// Puts the sheets of the request into the book, each from the same layout the print uses.
// False with a message when the request names something the school does not have.
bool addExportSheets(AppContext &ctx, const ExportRequest &request, XlsxBook &book, QString *error);

} // namespace soranowa
