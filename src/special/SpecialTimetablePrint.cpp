/*
 * Builds the special board's print title and blanks day headings in row 0 of a print job whose
 * text may be only a half-formatted date.
 */
#include "special/SpecialTimetablePrint.h"

#include "print/PrintJob.h"
#include "special/SpecialTimetableSettings.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

QString specialBoardPrintTitle(const QString &caption)
{
    return caption + u"[教科別] (全教科)"_s;
}

void blankUndatedHeadings(const SpecialTimetableSettings &s, PrintJob &job)
{
    const QString year = QString::number(s.year);
    // Columns 2..81: eight per day, as on the board.
    for (int c = 2; c <= job.LastCol && c <= kSpecialMaxDays * 8 + 1; ++c) {
        const int day = (c - 2) / 8 + 1;
        const QString heading = job.PrintCell(0, c);
        // Empty headings are left alone. A heading is blanked when it holds the year's digits or
        // when its day has no valid date.
        if (!heading.isEmpty() && (heading.contains(year) || !s.date(day).isValid()))
            job.setPrintCell(0, c, {});
    }
}

} // namespace soranowa
