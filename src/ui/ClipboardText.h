#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <vector>

// Text formats of the grid copy and paste commands: TAB between cells, LF after each row,
// which is what spreadsheets and word processors exchange.
namespace soranowa {

// Read access to a grid as the copy formats see it.
class GridAccess
{
public:
    virtual ~GridAccess() = default;

    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual QString textMatrix(int row, int col) const = 0;
    // False for a row of height 0; block copies leave such rows out.
    virtual bool rowShown(int row) const = 0;
    // Width in twips (1/1440 inch); whole-table copies leave out columns of 100 twips or less.
    virtual int colWidthTwips(int col) const = 0;
};

// A plain table of texts, for engines and tests. Every row is shown and every column is an
// inch wide unless told otherwise.
class TextTable : public GridAccess
{
public:
    TextTable(int rows, int cols);
    // Rows of TAB-separated cells; the table is as wide as its widest row.
    static TextTable fromRows(const QStringList &rows);

    int rows() const override { return m_rows; }
    int cols() const override { return m_cols; }
    QString textMatrix(int row, int col) const override;
    bool rowShown(int row) const override;
    int colWidthTwips(int col) const override;

    void setTextMatrix(int row, int col, const QString &text);
    void setRowShown(int row, bool shown);
    void setColWidthTwips(int col, int twips);

private:
    int m_rows;
    int m_cols;
    QList<QString> m_texts;
    QList<bool> m_rowShown;
    QList<int> m_colTwips;
};

// A block of cells given by two corners: the current cell (row, col) and the selection's end
// (rowSel, colSel). Either corner may be the top left one.
struct CellBlock
{
    int row = 0;
    int col = 0;
    int rowSel = 0;
    int colSel = 0;

    int top() const { return std::min(row, rowSel); }
    int bottom() const { return std::max(row, rowSel); }
    int left() const { return std::min(col, colSel); }
    int right() const { return std::max(col, colSel); }
    bool contains(int r, int c) const
    {
        return r >= top() && r <= bottom() && c >= left() && c <= right();
    }
};

// Marker of a cell that was blank in pasted text; screens store such cells as empty.
inline constexpr QStringView BlankCellMark = u"-1";

// Cells read from pasted text, addressed by the grid row and column they go to.
class PasteBuffer
{
public:
    PasteBuffer() = default;
    PasteBuffer(int firstRow, int firstCol);

    int firstRow() const { return m_firstRow; }
    int firstCol() const { return m_firstCol; }
    // The last row and the largest column that received a cell; -1 when nothing was read.
    int lastRow() const { return m_lastRow; }
    int lastCol() const { return m_lastCol; }
    bool isEmpty() const { return m_lastRow < 0; }

    // True when the text gave this cell a value (blank cells included).
    bool has(int row, int col) const;
    // The text for the cell: BlankCellMark for a blank source cell, empty when nothing
    // was read for it.
    QString text(int row, int col) const;
    // True when the source cell was blank (its text is BlankCellMark). A source cell that
    // really held "-1" is not blank.
    bool isBlank(int row, int col) const;

    void store(int row, int col, const QString &text, bool blank);

private:
    struct Cell
    {
        QString text;
        bool blank = false;
    };
    const Cell *cell(int row, int col) const;

    int m_firstRow = 0;
    int m_firstCol = 0;
    int m_lastRow = -1;
    int m_lastCol = -1;
    std::vector<std::vector<std::optional<Cell>>> m_cells; // [row - firstRow][col - firstCol]
};

// Text of a block copy: for every shown row of the block, each cell's text up to its first
// LF, cells separated by TAB, each row ended by LF. The block is taken from its top left to
// its bottom right corner whichever corner it is given from, and is cut to the grid.
QString SelCopyText(const GridAccess &grid, const CellBlock &block);

// Reads pasted text into cells from (startRow, startCol) of a grid of `rows` x `cols`:
// each line is a row, TAB separates cells; a cell blank after trimming becomes
// BlankCellMark; in the last cell of a line the first CR becomes a blank and the cell is
// trimmed, and an empty last cell is not stored; cells beyond the last column are dropped;
// a row beyond the last row ends the reading. A last line without LF is read too.
PasteBuffer ClipPasteBuffer(QStringView text, int startRow, int startCol, int rows, int cols);

// Pasted text longer than this is refused whole: no grid of the program holds that much.
inline constexpr qsizetype kPasteTextLimit = 1024 * 1024;
// A message when the text is too long to paste, else empty.
QString pasteTextProblem(QStringView text);

// Text of a whole-table copy: the title and LF, then every row: the cleaned text of every
// column wider than 100 twips, separated by TAB, the row ended by LF.
QString SheetCopyText(const GridAccess &grid, const QString &title);

} // namespace soranowa
