/*
 * Implements the grid copy and paste text formats: SelCopyText and SheetCopyText read any
 * GridAccess and write TAB-separated rows ended by LF, and ClipPasteBuffer parses such text into a
 * PasteBuffer keyed by target grid cell. TextTable keeps its texts in one row-major list with a
 * shown flag per row and a width per column, and each accessor ignores or answers empty or zero
 * for out-of-range cells. PasteBuffer holds a ragged grid of optional cells offset from its first
 * row and column, so a cell never stored and a cell stored as empty stay distinct.
 */
#include "ui/ClipboardText.h"

#include "data/TextUtil.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Blanks only, as the grids store them; a full-width blank is text.
QStringView trimBlanks(QStringView s)
{
    // Example: "  a b " gives "a b"; a string of blanks only gives an empty view, since the first
    // loop runs first up to last and the second loop then does nothing.
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first] == u' ')
        ++first;
    while (last > first && s[last - 1] == u' ')
        --last;
    return s.sliced(first, last - first);
}

} // namespace

// Negative sizes are clamped to zero, and rows times cols is taken in qsizetype so a large table
// does not overflow int.
TextTable::TextTable(int rows, int cols)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)), m_texts(qsizetype(m_rows) * m_cols),
      m_rowShown(m_rows, true), m_colTwips(m_cols, 1440)
{
}

TextTable TextTable::fromRows(const QStringList &rows)
{
    // The first pass finds the widest row so the table is sized once; rows "a\tb" and "c" give a
    // 2x2 table whose cell (1,1) stays empty.
    qsizetype width = 0;
    for (const QString &row : rows)
        width = std::max(width, row.split(u'\t').size());
    TextTable table(int(rows.size()), int(width));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u'\t');
        for (int c = 0; c < cells.size(); ++c)
            table.setTextMatrix(r, c, cells[c]);
    }
    return table;
}

QString TextTable::textMatrix(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return {};
    // Row-major: cell (r, c) sits at r * cols + c.
    return m_texts[qsizetype(row) * m_cols + col];
}

bool TextTable::rowShown(int row) const
{
    return row >= 0 && row < m_rows && m_rowShown[row];
}

int TextTable::colWidthTwips(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colTwips[col] : 0;
}

void TextTable::setTextMatrix(int row, int col, const QString &text)
{
    if (row >= 0 && row < m_rows && col >= 0 && col < m_cols)
        m_texts[qsizetype(row) * m_cols + col] = text;
}

void TextTable::setRowShown(int row, bool shown)
{
    if (row >= 0 && row < m_rows)
        m_rowShown[row] = shown;
}

void TextTable::setColWidthTwips(int col, int twips)
{
    if (col >= 0 && col < m_cols)
        m_colTwips[col] = twips;
}

PasteBuffer::PasteBuffer(int firstRow, int firstCol) : m_firstRow(firstRow), m_firstCol(firstCol) {}

const PasteBuffer::Cell *PasteBuffer::cell(int row, int col) const
{
    const int r = row - m_firstRow;
    const int c = col - m_firstCol;
    // Returns null for cells before the first row or column, past what was stored in that row, or
    // left as empty optionals by a resize when a later column was stored first.
    if (r < 0 || c < 0 || std::size_t(r) >= m_cells.size() || std::size_t(c) >= m_cells[r].size())
        return nullptr;
    const std::optional<Cell> &stored = m_cells[r][c];
    return stored ? &*stored : nullptr;
}

bool PasteBuffer::has(int row, int col) const
{
    return cell(row, col) != nullptr;
}

QString PasteBuffer::text(int row, int col) const
{
    const Cell *stored = cell(row, col);
    return stored ? stored->text : QString();
}

bool PasteBuffer::isBlank(int row, int col) const
{
    const Cell *stored = cell(row, col);
    return stored && stored->blank;
}

void PasteBuffer::store(int row, int col, const QString &text, bool blank)
{
    const int r = row - m_firstRow;
    const int c = col - m_firstCol;
    // Positions before the first cell are ignored; the outer and inner vectors grow on demand, and
    // lastRow/lastCol keep the maxima so isEmpty turns false after the first store.
    if (r < 0 || c < 0)
        return;
    if (m_cells.size() <= std::size_t(r))
        m_cells.resize(r + 1);
    if (m_cells[r].size() <= std::size_t(c))
        m_cells[r].resize(c + 1);
    m_cells[r][c] = Cell{text, blank};
    m_lastRow = std::max(m_lastRow, row);
    m_lastCol = std::max(m_lastCol, col);
}

QString SelCopyText(const GridAccess &grid, const CellBlock &block)
{
    // The block is clamped to the grid; a block wholly outside gives top > bottom or left > right
    // and so no text, or rows of empty cells.
    const int top = std::max(block.top(), 0);
    const int bottom = std::min(block.bottom(), grid.rows() - 1);
    const int left = std::max(block.left(), 0);
    const int right = std::min(block.right(), grid.cols() - 1);
    QString out;
    for (int r = top; r <= bottom; ++r) {
        // A hidden row is skipped whole, its LF included.
        if (!grid.rowShown(r))
            continue;
        for (int c = left; c <= right; ++c) {
            if (c > left)
                out += u'\t';
            const QString text = grid.textMatrix(r, c);
            const qsizetype lf = text.indexOf(u'\n');
            out += lf < 0 ? text : text.first(lf);
        }
        out += u'\n';
    }
    return out;
}

PasteBuffer ClipPasteBuffer(QStringView text, int startRow, int startCol, int rows, int cols)
{
    PasteBuffer buffer(startRow, startCol);
    int row = startRow;
    qsizetype pos = 0;
    // A final LF sets pos to text.size() and ends the loop, so "a\n" reads one row, not a second
    // empty one; an empty middle line still takes up a row.
    while (pos < text.size()) {
        if (row >= rows)
            break;
        qsizetype lf = text.indexOf(u'\n', pos);
        if (lf < 0)
            lf = text.size(); // text copied from a single line often has no final LF
        const QStringView line = text.sliced(pos, lf - pos);
        pos = lf + 1;

        qsizetype from = 0;
        int col = startCol;
        while (true) {
            const qsizetype tab = line.indexOf(u'\t', from);
            const bool last = tab < 0;
            const QStringView cell = line.sliced(from, (last ? line.size() : tab) - from);
            // col advances even for dropped cells, so later cells keep their positions; a cell
            // left of column 0 is dropped too.
            if (col >= 0 && col < cols) {
                // The last cell of a CRLF line carries the CR; it becomes a blank that trimming
                // removes, so "x\r" stores "x". A line ending "a\t" stores only "a".
                if (last) {
                    QString value = cell.toString();
                    const qsizetype cr = value.indexOf(u'\r');
                    if (cr >= 0)
                        value[cr] = u' ';
                    value = trimBlanks(value).toString();
                    if (!value.isEmpty())
                        buffer.store(row, col, value, false);
                } else if (trimBlanks(cell).isEmpty()) {
                    buffer.store(row, col, BlankCellMark.toString(), true);
                } else {
                    buffer.store(row, col, cell.toString(), false);
                }
            }
            if (last)
                break;
            from = tab + 1;
            ++col;
        }
        ++row;
    }
    return buffer;
}

QString SheetCopyText(const GridAccess &grid, const QString &title)
{
    // Columns are chosen once by width; unlike SelCopyText, every row is written whether shown or
    // not.
    QList<int> columns;
    for (int c = 0; c < grid.cols(); ++c) {
        if (grid.colWidthTwips(c) > 100)
            columns.append(c);
    }
    QString out = title + u'\n';
    for (int r = 0; r < grid.rows(); ++r) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out += u'\t';
            out += CleanStr(grid.textMatrix(r, columns[i]));
        }
        out += u'\n';
    }
    return out;
}

QString pasteTextProblem(QStringView text)
{
    // The length is counted in UTF-16 units, so a surrogate pair counts two; text of exactly
    // kPasteTextLimit units passes.
    if (text.size() <= kPasteTextLimit)
        return {};
    return QStringLiteral(
               "クリップボードの文字が多すぎるため貼り付けません (%1 文字、上限 %2 文字)。")
        .arg(text.size())
        .arg(kPasteTextLimit);
}

} // namespace soranowa
