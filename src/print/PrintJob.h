#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace soranowa {

// Rule styles of ColRule and RowRule.
namespace Rule {
inline constexpr int None = -1;
inline constexpr int Thin = 0;
inline constexpr int Thick = 1;
// Columns only: thin, from the bottom of the heading down.
inline constexpr int BelowHeading = 2;
} // namespace Rule

// One table to print: its shape (set before the print dialog opens, which previews it) and
// its texts and rules (filled after the dialog was confirmed). Row 0 is the heading, rows
// 1..LastRow the body; columns 0..LastCol.
class PrintJob
{
public:
    QString PrintTitle; // a line feed splits it into a main line and a second line
    int HeadLines = 1;  // text lines of the heading row
    int RowLines = 1;   // text lines of each body row
    int LastCol = 0;
    int LastRow = 0;
    QList<double> PrintColWidth; // in character widths, columns 0..LastCol
    bool HeadAsIs = false;       // headings printed unchanged: no wrapping, fitting or alignment
    // Lines printed under the table of the last page, half a line below its frame, from the
    // left margin (a lesson card's total and memo). Content: clearContent empties them.
    QStringList FootLines;

    // Width of column c, 0 for a column without one.
    double colWidth(int c) const;

    // Cell text; a line feed starts a new line in the cell. A cell containing "*" prints bold
    // italic with its last character replaced by a blank.
    QString PrintCell(int r, int c) const;
    void setPrintCell(int r, int c, const QString &text);

    // Background a cell has on screen (0x00BBGGRR as the settings keep colours, 0 for none).
    // Paper stays black and white; a spreadsheet made from the job shows it.
    int32_t CellColor(int r, int c) const;
    void setCellColor(int r, int c, int32_t color);

    // Rule at the left edge of column c (c >= 1).
    int ColRule(int c) const;
    void setColRule(int c, int rule);
    // Rule at the top of body row r.
    int RowRule(int r) const;
    void setRowRule(int r, int rule);
    // The rule at the top of row r leaves out its first n columns (cells spanning rows).
    int RowLineSkip(int r) const;
    void setRowLineSkip(int r, int columns);

    // Empties the texts and rules, headings fitted again; the shape stays.
    void clearContent();

    // A thick rule after every fifth body row.
    void LineMark5();

private:
    QList<QStringList> m_cells;
    QHash<qint64, int32_t> m_cellColor;
    QList<int> m_colRule;
    QList<int> m_rowRule;
    QList<int> m_rowLineSkip;
};

} // namespace soranowa
