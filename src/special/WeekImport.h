#pragma once

#include "special/SpecialTimetableSettings.h"

#include <QString>

#include <array>
#include <optional>

namespace soranowa {

class TimetableSource;

// Which regular period each special period copies: the mapping table of the import screen.
// Entry k is the special slot (day - 1) x 8 + period; weekday 1..6 (月..土) and period
// 1..8 of the regular week, 0 for a row left empty.
struct ImportMapping
{
    struct Row
    {
        int weekday = 0;
        int period = 0;
    };
    std::array<Row, 81> slot{};

    // 規定値: every shown special period copies the same period of the weekday its date
    // falls on (none for a Sunday or a day without a valid date).
    static ImportMapping defaults(const SpecialTimetableSettings &s);
    // Weekday w of the regular week into special day d, period for period, for each pair.
    void mapDay(const SpecialTimetableSettings &s, int day, int weekday);
};

// The mapping table of the import screen: what a typed character makes of a cell of the
// weekday column (the digits 1..6 become 月..土) or of the period column ("-", "." or a
// digit, replacing the cell). nullopt: the key does nothing there.
std::optional<QString> typeIntoWeekdayCell(QChar typed);
std::optional<QString> typeIntoPeriodCell(QChar typed);
// A mapping row from the cells' texts: the weekday character's position (月 = 1 .. 土 = 6,
// anything else 0) and the period's leading number.
ImportMapping::Row mappingRow(const QString &weekdayText, const QString &periodText);
// The weekday character of 1..6, empty otherwise.
QString weekdayChar(int weekday);

struct ImportResult
{
    bool ok = true;
    QString error;        // why a week could not be written
    int slotsCopied = 0;  // special slots that changed
    int weeksWritten = 0; // teachers whose special week changed
    // What the user is told: the lessons now in the special periods taken from the regular
    // ones, and the teachers who have them.
    int lessonsTaken = 0;
    int teachersTaught = 0;
};

// "61 人の 1200 コマの授業を取り込みました。"
QString importSummary(const ImportResult &result);

// The import of frmTrs: for every teacher, each shown special period (day 1..dayCount, each
// period of the day) with a complete mapping takes code, label and fixed flag of its
// regular period. Rows whose weekday or period is out of range are skipped. With
// `overwrite` false ("しない"), a special slot that holds anything (a lesson, an event, a
// closed period or a meeting) is kept. The regular timetable is only read.
ImportResult importRegular(const TimetableSource &regular, TimetableSource &special,
                           const SpecialTimetableSettings &s, const ImportMapping &mapping,
                           bool overwrite);

} // namespace soranowa
