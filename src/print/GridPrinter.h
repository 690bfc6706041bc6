#pragma once

#include "core/PrintSettings.h"
#include "print/PrintJob.h"
#include "print/PrintSurface.h"

#include <QList>

namespace soranowa {

// The page is laid out in character cells: one cell is 120 twips wide and 240 twips high.
inline constexpr double kCellWidthPt = 6.0;
inline constexpr double kCellHeightPt = 12.0;
// Width of a thin rule; thick rules and the frame are three times as wide.
inline constexpr double kThinRulePt = 0.3;
// Gap between the left rule of a narrow column and its text, in character widths, so that a
// figure next to the rule stays readable ("6" must not read as "b").
inline constexpr double kCellInset = 0.25;
// Smallest table font the dialog shrinks a wide table to.
inline constexpr double kMinShrinkFontSize = 4;

// The printer's measures for one job, in character cells.
struct PageMetrics
{
    double CharW = 0;     // width of "ｱ" in the table font
    double LineH = 0;     // height of "あ" in the table font, in lines
    int PageLines = 0;    // lines of LineH on the printable height
    int TotalWidth = 0;   // table width in character widths
    int RowsPerPage = 1;  // body rows on a full page
    double PageWidth = 0; // printable width in character widths
};

// Whether the table, its left margin and its right rule fit the printable width; columns
// beyond it would be cut off.
bool fitsPageWidth(const PageMetrics &metrics, const PrintSettings &settings);

// Body rows on a page: what is left of the page after margin, title, date and heading, with
// one row less when it fits exactly (the bottom rule needs the room). At least one row, which
// is what the page break gives on a page too small for any.
int rowsPerPage(int pageLines, int headLines, int rowLines, int topMargin);
// Pages of a job; 1 when everything fits one page.
int pageCount(int lastRow, int rowsPerPage);
// The page count as the print dialog shows it: " 2 ".
QString pageCountText(int pages);
// Where each column starts, from the left edge of the table, and (last entry) the table's
// width: the widths are summed and rounded to whole characters after each column, so the
// frame always closes on the last column.
QList<double> columnOffsets(const PrintJob &job);

// The print dialog's picture of a job: the sheet and the printed block of the first page, in
// preview units (1/15 of a twip, 4/3 of a point), and the number of pages.
struct PreviewShape
{
    QSizeF paper;
    QRectF block;
    int pages = 1;
    bool widthFits = true; // false: the right-hand columns would be cut off

    // The block must stay clear of the bottom of the sheet, or the last rows are lost.
    bool fits() const { return block.bottom() <= paper.height() - 5; }
};

PreviewShape previewShape(const PageMetrics &metrics, const PrintSettings &settings,
                          const PrintJob &job, QSizeF paperPt, const QRectF &printablePt);

// The largest table font size, in steps of half a point and not above the current size, at
// which the job fits the printable width of the surface; 0 when even kMinShrinkFontSize is too
// wide. Measures on the surface (its font is changed).
double fittingFontSize(PrintSurface &surface, const PrintSettings &settings, const PrintJob &job);

// Prints a job as a table with a title, heading row repeated on every page, page number and
// date, frame and rules. Drawing calls that fail are skipped; printing goes on.
class GridPrinter
{
public:
    GridPrinter(PrintSurface &surface, const PrintSettings &settings, const PrintJob &job);

    // Sets the table font and measures the page for the job.
    PageMetrics PrintMetrics();
    // Prints the whole job; returns the number of pages. The caller ends the document.
    int GridPrint();
    // Title, page number, headings, date, frame and column rules of a page.
    void PageHead(int page);

    // Point of column offset u (character widths) and line n, in points.
    QPointF point(double u, double line) const;

private:
    struct Fitted
    {
        double u = 0;
        double size = 0;
        QString text;
    };

    // Where the date goes: at line 1 ending at the table's right edge, unless the title block
    // is there; then at the paper's right edge, or above the title in the top margin.
    QPointF datePosition(const QString &mainLine, const QString &secondLine);
    // Returns the last page, which is a new one when the lines do not fit under the table.
    int printFootLines(int page, int rows);
    Fitted fitBodyLine(int c, const QString &line, bool boldItalic) const;
    Fitted fitHeadingLine(int c, const QString &line, bool boldItalic) const;
    void setTableFont(double size, bool boldItalic);
    void setRulePen(int rule);
    double columnStart(int c) const;
    double rightEdge() const;
    int rowsOnPage(int page) const;

    PrintSurface &m_surface;
    const PrintSettings &m_settings;
    const PrintJob &m_job;
    PageMetrics m_metrics;
    QList<double> m_offsets;
    int m_headLines = 1;
    int m_rowLines = 1;
};

} // namespace soranowa
