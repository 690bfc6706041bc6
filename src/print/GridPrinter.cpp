/*
 * Lays a PrintJob out as a framed table on a PrintSurface, measured in character cells and turned
 * into points by point(). PrintMetrics must run first: it sets the table font, measures one
 * character and one line, and stores the metrics that point, rowsOnPage and the date placement
 * read. GridPrint then draws each body row's cells and top rule, and calls PageHead for a page
 * only after that page's rows, since the frame's height depends on how many rows it holds. Foot
 * lines come last. The free functions do the same arithmetic for the print dialog's preview, its
 * page count and font shrinking.
 */
#include "print/GridPrinter.h"

#include "data/TextUtil.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Cell text after starRule, and whether the cell prints bold italic.
struct CellText
{
    QString text;
    bool boldItalic = false;
};

// A "*" anywhere marks the cell bold italic; its last character gives way to a blank.
CellText starRule(const QString &text)
{
    if (!text.contains(u'*'))
        return {text, false};
    // The "*" itself stays in the text unless it was the last character; for example "*ab" prints
    // as "*a " in bold italic.
    QString out = text;
    out.chop(1);
    out += u' ';
    return {out, true};
}

QStringList cellLines(const QString &text)
{
    // Splits at line feeds and drops one trailing carriage return per line, so CR LF text gives
    // the same lines as LF text.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QString lineAt(const QStringList &lines, int j)
{
    // j is 1-based, like a row's line numbers; outside 1..size it gives an empty string, which
    // callers treat as a blank line.
    return j >= 1 && j <= lines.size() ? lines[j - 1] : QString();
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

// Int() of a computed width, safe against 8.8 arriving as 8.7999999.
int whole(double value)
{
    return int(std::floor(value + 1e-9));
}

// Gap left of a narrow cell's text of `chars` characters at 0.9 of the size: kCellInset, or
// what the column has to spare when that is less, so the text does not reach the next rule.
double insetFor(double width, int chars)
{
    // Example: width 3 holds 3 characters, and 3 - 2.7 = 0.3 is clamped to 0.25; width 2 holds 2,
    // and 2 - 1.8 = 0.2 gives an inset of 0.2.
    return std::clamp(width - 0.9 * chars, 0.0, kCellInset);
}

} // namespace

int rowsPerPage(int pageLines, int headLines, int rowLines, int topMargin)
{
    // At least one line per row keeps the division and the remainder below from dividing by zero.
    rowLines = std::max(rowLines, 1);
    const int room = pageLines - headLines - topMargin - 2;
    // Int() floors, also below zero.
    int rows = int(std::floor(double(room) / rowLines));
    // Example: 60 page lines, heading 1, margin 3 and two-line rows leave room 54, where 27 rows
    // fit exactly, so 26 are used. With one-line rows the remainder is always zero, so one row is
    // always given up.
    if (room % rowLines == 0)
        --rows;
    // This also covers a room of zero or less, where floor gives zero or a negative count.
    return std::max(rows, 1);
}

int pageCount(int lastRow, int rowsPerPage)
{
    // A job with no body rows or only one, or without a usable rows-per-page value, counts as one
    // page.
    if (lastRow <= 1 || rowsPerPage < 1)
        return 1;
    // Example: 25 rows at 10 per page give 24 / 10 + 1 = 3 pages; 20 rows give 19 / 10 + 1 = 2.
    return (lastRow - 1) / rowsPerPage + 1;
}

QString pageCountText(int pages)
{
    return u" "_s + QString::number(pages) + u" "_s;
}

QList<double> columnOffsets(const PrintJob &job)
{
    // The leading 0 is column 0's start, so the list has LastCol + 2 entries and entry c is where
    // column c starts.
    QList<double> offsets{0.0};
    double total = 0;
    for (int c = 0; c <= job.LastCol; ++c) {
        // The total is whole after every step, so the offsets are whole numbers: widths 3.4 and
        // 5.6 give 0, 3, 9.
        total = std::nearbyint(total + job.colWidth(c));
        offsets.append(total);
    }
    return offsets;
}

PreviewShape previewShape(const PageMetrics &metrics, const PrintSettings &settings,
                          const PrintJob &job, QSizeF paperPt, const QRectF &printablePt)
{
    // Preview units are 4/3 of a point, so a sheet 595 points wide shows as about 793 units.
    constexpr double scale = 20.0 / 15.0;
    const double charW = metrics.CharW * kCellWidthPt;
    const double lineH = metrics.LineH * kCellHeightPt;
    // The block pictures only the first page, with as many rows as it holds, and none for an empty
    // job.
    const int firstRows = std::clamp(job.LastRow, 0, metrics.RowsPerPage);
    // The printable area is taken as centred on the sheet: half the unprintable width, then the
    // left margin in characters.
    const double left = (paperPt.width() - printablePt.width()) / 2 + settings.LeftMargin * charW;
    const double top = (paperPt.height() - printablePt.height()) / 2 + settings.TopMargin * lineH;
    // Two title lines, the heading lines and the first page's rows, as GridPrint lays them out;
    // the clamps repeat the constructor's.
    const double height =
        (std::max(job.HeadLines, 0) + 2 + std::max(job.RowLines, 1) * firstRows) * lineH;
    PreviewShape shape;
    shape.paper = paperPt * scale;
    shape.block =
        QRectF(left * scale, top * scale, metrics.TotalWidth * charW * scale, height * scale);
    shape.pages = pageCount(job.LastRow, metrics.RowsPerPage);
    shape.widthFits = fitsPageWidth(metrics, settings);
    return shape;
}

// Example: margin 2 and a table 80 characters wide need 82.5 characters, so a page 82 wide fails
// the test. The 1e-9 lets an exact fit pass despite rounding error.
bool fitsPageWidth(const PageMetrics &metrics, const PrintSettings &settings)
{
    // The frame's right rule sits half a character right of the last column's end.
    return settings.LeftMargin + 0.5 + metrics.TotalWidth <= metrics.PageWidth + 1e-9;
}

double fittingFontSize(PrintSurface &surface, const PrintSettings &settings, const PrintJob &job)
{
    // trial is a copy that the printer below holds by reference, so changing trial.PrintFontSize
    // changes what PrintMetrics measures.
    PrintSettings trial = settings;
    GridPrinter printer(surface, trial, job);
    PageMetrics m = printer.PrintMetrics();
    if (fitsPageWidth(m, trial))
        return trial.PrintFontSize;
    // Widths grow with the font size; start from the proportional guess and step down.
    const double needed = trial.LeftMargin + 0.5 + m.TotalWidth;
    double size = trial.PrintFontSize;
    if (m.PageWidth > 0 && needed > 0)
        size = std::floor(trial.PrintFontSize * m.PageWidth / needed * 2) / 2;
    // The size that just failed is never tried again. Without a usable guess, the search starts
    // half a point below it.
    size = std::min(size, trial.PrintFontSize - 0.5);
    // Each step measures again at the new size rather than scaling the old widths.
    for (; size >= kMinShrinkFontSize; size -= 0.5) {
        trial.PrintFontSize = size;
        m = printer.PrintMetrics();
        if (fitsPageWidth(m, trial))
            return size;
    }
    return 0;
}

// The printer keeps references to the surface, settings and job, so they must outlive it and later
// changes to them are seen. The heading may have zero lines; rows have at least one.
GridPrinter::GridPrinter(PrintSurface &surface, const PrintSettings &settings, const PrintJob &job)
    : m_surface(surface), m_settings(settings), m_job(job), m_headLines(std::max(job.HeadLines, 0)),
      m_rowLines(std::max(job.RowLines, 1))
{
    // Offsets are taken once, here; column widths changed on the job afterwards are not seen.
    m_offsets = columnOffsets(job);
}

PageMetrics GridPrinter::PrintMetrics()
{
    // Measuring is done in the table font, which stays set afterwards.
    setTableFont(m_settings.PrintFontSize, false);
    PageMetrics m;
    // CharW and LineH are in cells and equal 1 when the character is exactly 6 by 12 points; "ｱ"
    // measuring 5.4 points gives CharW 0.9.
    m.CharW = m_surface.textWidth(u"ｱ"_s) / kCellWidthPt;
    m.LineH = m_surface.textHeight(u"あ"_s) / kCellHeightPt;
    const double pageHeight = m_surface.printableArea().height() / kCellHeightPt;
    // A zero line height gives zero page lines instead of a division by zero.
    m.PageLines = m.LineH > 0 ? whole(pageHeight / m.LineH) : 0;
    // The offsets are whole numbers, so the cast loses nothing.
    m.TotalWidth = int(m_offsets.last());
    m.RowsPerPage = rowsPerPage(m.PageLines, m_headLines, m_rowLines, m_settings.TopMargin);
    m.PageWidth = m.CharW > 0 ? m_surface.printableArea().width() / kCellWidthPt / m.CharW : 0;
    // Stored for point(), rowsOnPage() and datePosition(), which all read the latest measure.
    m_metrics = m;
    return m;
}

QPointF GridPrinter::point(double u, double line) const
{
    // Example: CharW 0.9, left margin 2 and u 0.5 give 0.9 * 2.5 * 6 = 13.5 points from the
    // printable area's left edge.
    return {m_metrics.CharW * (m_settings.LeftMargin + u) * kCellWidthPt,
            m_metrics.LineH * (m_settings.TopMargin + line) * kCellHeightPt};
}

double GridPrinter::columnStart(int c) const
{
    // The clamp lets c = LastCol + 1 stand for the table's right edge.
    c = std::clamp(c, 0, int(m_offsets.size()) - 1);
    // The half character before column 0 is where the frame's left side is drawn.
    return 0.5 + m_offsets[c];
}

double GridPrinter::rightEdge() const
{
    return 0.5 + m_offsets.last();
}

int GridPrinter::rowsOnPage(int page) const
{
    // Example: 25 rows at 10 per page leave 5 on page 3 and none on page 4.
    const int left = m_job.LastRow - (page - 1) * m_metrics.RowsPerPage;
    return std::clamp(left, 0, m_metrics.RowsPerPage);
}

void GridPrinter::setTableFont(double size, bool boldItalic)
{
    // Bold and italic are always set together.
    m_surface.setFont({m_settings.PrintFont, size, boldItalic, boldItalic});
}

void GridPrinter::setRulePen(int rule)
{
    // Thin, BelowHeading and any other value print as a thin solid line; None keeps the width but
    // makes the pen invisible.
    if (rule == Rule::None)
        m_surface.setPen(kThinRulePt, LineStyle::Invisible);
    else if (rule == Rule::Thick)
        m_surface.setPen(kThinRulePt * 3, LineStyle::Solid);
    else
        m_surface.setPen(kThinRulePt, LineStyle::Solid);
}

GridPrinter::Fitted GridPrinter::fitBodyLine(int c, const QString &line, bool boldItalic) const
{
    // Returns where the text starts, in characters from the table's left edge, together with its
    // font size and the text that is printed.
    const double w = m_job.colWidth(c);
    const double size = m_settings.PrintFontSize;
    // A column holds 10 percent more characters than its width at 0.9 of the table font: width 5
    // holds 5, width 10 holds 11.
    const int room = whole(w * 1.1);
    if (w > 6) {
        // Wide columns shrink a long text to fit rather than lose any of it.
        const int len = ByteLen(line);
        // Example: width 10 and a text 14 long gives 14 > 11, so the size becomes size * 9 / 14,
        // about 6.4 at 10 points.
        if (len > w * 1.1)
            return {columnStart(c) + 0.5, size * (w - 1) / len, line};
        return {columnStart(c) + 0.5, size * 0.9, MidByte(line, 1, room)};
    }
    // Narrow columns cut the text instead of shrinking it. Bold italic keeps the last room - 1
    // positions, plain text the first room positions.
    if (boldItalic)
        return {columnStart(c) + insetFor(w, room - 1), size * 0.9, RightByte(line, room - 1)};
    return {columnStart(c) + insetFor(w, room), size * 0.9, LeftByte(line, room)};
}

GridPrinter::Fitted GridPrinter::fitHeadingLine(int c, const QString &line, bool boldItalic) const
{
    const double w = m_job.colWidth(c);
    const double size = m_settings.PrintFontSize;
    // HeadAsIs prints the heading unchanged at the body's inset, however long it is.
    if (m_job.HeadAsIs)
        return {columnStart(c) + 0.5, size * 0.9, line};
    // Headings of columns up to 8 wide keep their end, cut with RightByte to the room; wider ones
    // are fitted like body text.
    if (w > 8)
        return fitBodyLine(c, line, boldItalic);
    const int room = whole(w * 1.1) - (boldItalic ? 1 : 0);
    return {columnStart(c) + insetFor(w, room), size * 0.9, RightByte(line, room)};
}

int GridPrinter::GridPrint()
{
    // Copies, paper and orientation are set before measuring, so the metrics use the chosen sheet.
    m_surface.setCopies(m_settings.Copies);
    m_surface.setPaperSize(m_settings.PaperSize);
    m_surface.setOrientation(m_settings.Orientation);
    PrintMetrics();

    int page = 1;
    // k counts rows on the current page, while r counts rows of the whole job.
    int k = 0;
    for (int r = 1; r <= m_job.LastRow; ++r) {
        const double rowTop = 2 + m_headLines + k * m_rowLines;
        for (int c = 0; c <= m_job.LastCol; ++c) {
            const QString raw = m_job.PrintCell(r, c);
            // An empty cell draws nothing, but the row's top rule is still drawn.
            if (raw.isEmpty())
                continue;
            const CellText cell = starRule(raw);
            const QStringList lines = cellLines(cell.text);
            // Cell lines past RowLines are not printed.
            for (int j = 1; j <= m_rowLines; ++j) {
                const QString line = lineAt(lines, j);
                if (isBlank(line))
                    continue;
                // One line in a two- or three-line row sits in the middle of it.
                double y = rowTop + (j - 1) + m_settings.PrintFontSize / 120;
                // Example: in a two-line row with a blank second line, the first line prints at
                // rowTop + 0.5.
                if (m_rowLines == 2 && isBlank(lineAt(lines, 2)))
                    y += 0.5;
                // In three-line rows only a lone first line moves down one line; a blank second
                // line followed by a third line keeps its place.
                if (m_rowLines == 3 && isBlank(lineAt(lines, 2)) && isBlank(lineAt(lines, 3)))
                    y += 1;
                const Fitted f = fitBodyLine(c, line, cell.boldItalic);
                // The font is set per line because the fitted size can differ from line to line.
                setTableFont(f.size, cell.boldItalic);
                m_surface.drawText(point(f.u, y), f.text);
            }
        }
        // Restores the plain table font after the row's fitted sizes.
        setTableFont(m_settings.PrintFontSize, false);

        setRulePen(m_job.RowRule(r));
        // The rule across the top of row r starts at the column RowLineSkip names; a negative
        // value counts as 0.
        const double from = columnStart(std::max(m_job.RowLineSkip(r), 0));
        // A skip covering all columns puts from at the right edge, and then no line is drawn.
        if (from < rightEdge())
            m_surface.drawLine(point(from, rowTop), point(rightEdge(), rowTop));

        ++k;
        // A break happens only while rows remain, so a job that fills its last page exactly gets
        // no empty page. PageHead then draws the finished page's title, heading and frame.
        if (k >= m_metrics.RowsPerPage && r < m_job.LastRow) {
            PageHead(page);
            m_surface.newPage();
            ++page;
            k = 0;
        }
    }
    // The last page, which is also the only page of an empty job, gets its head here with its own
    // row count.
    PageHead(page);
    // Foot lines may add one more page, and the returned count includes it.
    return printFootLines(page, rowsOnPage(page));
}

QPointF GridPrinter::datePosition(const QString &mainLine, const QString &secondLine)
{
    // Placement is worked out in points, because the title boxes are measured in points.
    const double charPt = m_metrics.CharW * kCellWidthPt;
    const double linePt = m_metrics.LineH * kCellHeightPt;
    // The title block as printed: each line's box from its top-left corner.
    QList<QRectF> title;
    if (!mainLine.isEmpty()) {
        // These are the same fonts PageHead uses, so the boxes match what is printed.
        m_surface.setFont({m_settings.TitleFont, m_settings.TitleFontSize, false, false});
        title << QRectF(point(0, 0),
                        QSizeF(m_surface.textWidth(mainLine), m_surface.textHeight(mainLine)));
    }
    if (!secondLine.isEmpty()) {
        m_surface.setFont({m_settings.PrintFont, m_settings.TitleFontSize * 0.9, false, false});
        title << QRectF(point(0, 1),
                        QSizeF(m_surface.textWidth(secondLine), m_surface.textHeight(secondLine)));
    }
    // The date's font, 0.8 of the table size, is also the one it is drawn in.
    setTableFont(m_settings.PrintFontSize * 0.8, false);
    const QSizeF dateSize(m_surface.textWidth(m_settings.PrintDate),
                          m_surface.textHeight(m_settings.PrintDate));
    const auto clear = [&](QPointF at) {
        // A small gap keeps the two apart on paper, not only in arithmetic.
        const QRectF date = QRectF(at, dateSize).adjusted(-charPt, 0, 0, 0);
        return std::none_of(title.begin(), title.end(),
                            [&date](const QRectF &box) { return box.intersects(date); });
    };

    // Ending at the table's right edge, or at the edge of the paper when the table is wider.
    double end = rightEdge();
    // PageWidth is 0 when the character width measured 0; then only the table's right edge is
    // used.
    if (m_metrics.PageWidth > 0)
        end = std::min(end, m_metrics.PageWidth - m_settings.LeftMargin);
    // The usual place estimates the date's width at 0.8 character per character instead of
    // measuring it; a 10-character date starts 8 characters before the end.
    const QPointF usual = point(end - 0.8 * m_settings.PrintDate.size(), 1);
    // Without usable metrics the boxes cannot be compared in characters, so the usual place is
    // kept.
    if (clear(usual) || charPt <= 0 || linePt <= 0)
        return usual;
    if (m_metrics.PageWidth > 0) {
        const double paperEnd = m_metrics.PageWidth - m_settings.LeftMargin;
        // This position uses the measured width of the date, turned from points into characters.
        const QPointF right = point(paperEnd - dateSize.width() / charPt, 1);
        if (clear(right))
            return right;
    }
    const QPointF above = point(end - dateSize.width() / charPt, -1);
    // Line -1 lies in the top margin, so the margin needs at least one line.
    if (m_settings.TopMargin >= 1 && clear(above))
        return above;
    // No room beside or above the title: on line 1 after the title's end, even past the edge.
    const double afterTitle = title.isEmpty() ? 0 : title.last().right() / charPt + 1;
    // The date keeps the usual line and only moves to the right.
    return QPointF(std::max(usual.x(), point(afterTitle, 1).x()), usual.y());
}

int GridPrinter::printFootLines(int page, int rows)
{
    if (m_job.FootLines.isEmpty())
        return page;
    // Starts half a line below the frame's bottom.
    double line = 2 + m_headLines + rows * m_rowLines + 0.5;
    setTableFont(m_settings.PrintFontSize, false);
    if (m_settings.TopMargin + line + m_job.FootLines.size() > m_metrics.PageLines) {
        m_surface.newPage();
        ++page;
        line = 0;
    }
    for (const QString &text : m_job.FootLines) {
        // A blank foot line prints nothing but still takes up its line.
        if (!isBlank(text))
            m_surface.drawText(point(0, line), text);
        line += 1;
    }
    return page;
}

void GridPrinter::PageHead(int page)
{
    // This count sizes the frame; on the last page it is the remainder.
    const int rows = rowsOnPage(page);

    // Title, and the page number on jobs of more than one page.
    QString title = m_job.PrintTitle;
    title.remove(u'\r');
    // Only the first line feed splits the title; later ones in the second line become blanks.
    const qsizetype feed = title.indexOf(u'\n');
    QString mainLine = feed < 0 ? title : title.left(feed);
    const QString secondLine = feed < 0 ? QString() : title.mid(feed + 1).replace(u'\n', u' ');
    // The page number is added only when the rows need more than one page, so a job whose foot
    // lines alone spill onto a second page shows none.
    if (m_job.LastRow > m_metrics.RowsPerPage)
        mainLine += QString(10, u' ') + u"PAGE -"_s + QString::number(page) + u"-"_s;
    m_surface.setFont({m_settings.TitleFont, m_settings.TitleFontSize, false, false});
    if (!mainLine.isEmpty())
        m_surface.drawText(point(0, 0), mainLine);
    if (!secondLine.isEmpty()) {
        m_surface.setFont({m_settings.PrintFont, m_settings.TitleFontSize * 0.9, false, false});
        m_surface.drawText(point(0, 1), secondLine);
    }

    // Heading row.
    for (int c = 0; c <= m_job.LastCol; ++c) {
        // The heading is row 0; it is trimmed so surrounding blanks do not count towards its
        // length.
        const CellText cell = starRule(m_job.PrintCell(0, c).trimmed());
        QString text = cell.text;
        const double w = m_job.colWidth(c);
        // Only a single-line heading at least as long as its column is rearranged.
        if (ByteLen(text) >= w && !text.contains(u'\n')) {
            // Columns up to 3 wide stack the heading one character per line, and lines beyond
            // HeadLines are dropped.
            if (w <= 3) {
                QString vertical;
                for (const QChar ch : std::as_const(text))
                    vertical += ch + u"\n"_s;
                text = vertical;
            } else if (!m_job.HeadAsIs) {
                // Wider columns split the heading in two at whole(w): at width 5, positions 1 to 5
                // and then from 6 on, as MidByte counts them.
                text = MidByte(text, 1, whole(w)) + u'\n' +
                       MidByte(text, whole(w + 1), int(std::nearbyint(w)));
            }
        }
        const QStringList lines = cellLines(text);
        for (int j = 1; j <= m_headLines; ++j) {
            const QString line = lineAt(lines, j);
            if (isBlank(line))
                continue;
            double y = 1 + j + m_settings.PrintFontSize / 240;
            // A two-line heading with a blank second line moves its first line half a line down.
            if (m_headLines == 2 && isBlank(lineAt(lines, 2)))
                y += 0.5;
            const Fitted f = fitHeadingLine(c, line, cell.boldItalic);
            setTableFont(f.size, cell.boldItalic);
            m_surface.drawText(point(f.u, y), f.text);
        }
        setTableFont(m_settings.PrintFontSize, false);
    }

    // The date is drawn after the title and heading, and only when it is switched on and not
    // empty.
    if (m_settings.DateInsert && !m_settings.PrintDate.isEmpty()) {
        const QPointF at = datePosition(mainLine, secondLine);
        setTableFont(m_settings.PrintFontSize * 0.8, false);
        m_surface.drawText(at, m_settings.PrintDate);
    }

    // Frame and column rules.
    const double bottom = 2 + m_headLines + rows * m_rowLines;
    setRulePen(Rule::Thick);
    m_surface.drawRect(QRectF(point(0.5, 2), point(rightEdge(), bottom)));
    for (int c = 1; c <= m_job.LastCol; ++c) {
        const int rule = m_job.ColRule(c);
        // BelowHeading prints thin and starts under the heading, so the heading cell spans across
        // that rule.
        setRulePen(rule == Rule::BelowHeading ? Rule::Thin : rule);
        const double top = rule == Rule::BelowHeading ? 2 + m_headLines : 2;
        m_surface.drawLine(point(columnStart(c), top), point(columnStart(c), bottom));
    }
}

} // namespace soranowa
