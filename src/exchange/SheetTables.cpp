/*
 * Converts between tab-separated list text and spreadsheet tables. rowsOfText splits text into
 * cells, editableJob lays those rows out as a print job for export, and textOfSheet turns an
 * imported sheet back into text after checking that every cell can be stored.
 */
#include "exchange/SheetTables.h"

#include "data/Sjis.h"
#include "exchange/XlsxReader.h"
#include "print/PrintJob.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::SheetTables {

QList<QStringList> rowsOfText(const QString &text)
{
    QStringList lines = QString(text).remove(u'\r').split(u'\n');
    // Without this, a text ending in a line feed would give one extra row holding a single empty
    // cell.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString &line : std::as_const(lines))
        rows << line.split(u'\t');
    return rows;
}

PrintJob editableJob(const QList<QStringList> &rows, const QString &title)
{
    PrintJob job;
    job.PrintTitle = title;
    // An empty row list still gives a job of one row and one column.
    job.LastRow = std::max(0, int(rows.size()) - 1);
    int columns = 1;
    for (const QStringList &row : rows)
        columns = std::max(columns, int(row.size()));
    job.LastCol = columns - 1;
    for (int c = 0; c < columns; ++c) {
        // Width is the largest Shift-JIS byte length in the column, at least 4 and capped at 40,
        // plus one: a longest cell of three full-width characters (6 bytes) gives 7.
        int width = 4;
        for (const QStringList &row : rows)
            width = std::max(width, std::min(40, int(sjis::encode(row.value(c)).size())));
        job.PrintColWidth << width + 1;
    }
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            job.setPrintCell(r, c, rows[r][c]);
    }
    return job;
}

bool textOfSheet(const SheetValues &sheet, QString *text, QStringList *errors)
{
    QStringList lines;
    QStringList bad;
    for (int r = 0; r < sheet.rows.size(); ++r) {
        // Trailing empty cells are cut so the line has no trailing tabs; an all-empty row still
        // gives an empty line, so row n stays line n.
        QStringList cells = sheet.rows[r];
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        for (int c = 0; c < cells.size(); ++c) {
            const QString &cell = cells[c];
            const QString where =
                u"シート「%1」セル %2"_s.arg(sheet.name, SheetValues::cellName(r, c));
            if (cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r')) {
                bad << u"%1: セルの中の改行やタブは使えません。"_s.arg(where);
                // A cell with a tab or line feed is not checked further, so it gets only one
                // message.
                continue;
            }
            const QString missing = sjis::firstUnencodable(cell);
            if (!missing.isEmpty())
                bad << u"%1: 「%2」は保存できない文字です (Shift-JIS にない文字)。"_s.arg(where,
                                                                                          missing);
        }
        lines << cells.join(u'\t');
    }
    if (!bad.isEmpty()) {
        *errors = bad;
        return false;
    }
    *text = lines.join(u'\n');
    return true;
}

} // namespace soranowa::SheetTables
