/*
 * Implements a spreadsheet-like grid on a scroll area: cells with text, colours, bold and
 * alignment, fixed heading rows and columns that stay put while the body scrolls, optional merging
 * of equal neighbouring texts, sorting, keyboard and mouse selection, and a cell drag protocol.
 * Sizes are kept in font units and turned into pixels; invalidateLayout marks cumulative pixel
 * offsets stale and ensureLayout rebuilds them on the next geometry query. Painting covers four
 * separately clipped parts: body, fixed rows, fixed columns and corner. setRedraw(false) batches
 * changes, remembering repaints and geometry notices until redraw is turned back on.
 */
#include "ui/screens/SheetGrid.h"

#include "data/Sjis.h"
#include "ui/screens/CellTextFit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// Horizontal inset in pixels on each side of a cell's text; the fit width takes it off twice.
constexpr int kTextPadding = 2;

// Black text cannot be read on the dark grade and subject colours a school may choose: text
// without a colour of its own goes white there, by perceived brightness.
QColor defaultTextOn(const QColor &back, const QColor &text)
{
    // Weighted brightness from 0 to 255; navy (0,0,128) gives 128*114/1000 = 14, below 128, so the
    // text turns white. An invalid back colour keeps the given text colour.
    const int brightness = (back.red() * 299 + back.green() * 587 + back.blue() * 114) / 1000;
    return back.isValid() && brightness < 128 ? QColor(Qt::white) : text;
}

Qt::Alignment withVertical(Qt::Alignment alignment)
{
    // Missing vertical or horizontal bits default to vertically centred and left, so drawText
    // always gets both.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    return alignment;
}

// The leading decimal number of a cell, as the numeric sort reads it.
double leadingValue(QStringView s)
{
    // Reads spaces, an optional sign, ASCII digits and an optional fraction, stopping at the first
    // other character: " 12.5kg" gives 12.5, "-3" gives -3, "abc" gives 0. Only ASCII digits are
    // taken, though isDigit alone would accept digits of other scripts.
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // A lone sign or dot with no digit gives 0.
    if (!digits)
        return 0;
    bool ok = false;
    const double value = s.sliced(start, i - start).toString().toDouble(&ok);
    return ok ? value : 0;
}

// A cell that reads as a number as a whole (blanks around it allowed).
bool readsAsNumber(QStringView s, double *value)
{
    const QString trimmed = s.trimmed().toString();
    if (trimmed.isEmpty() || !std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) {
            return c.unicode() >= u'0' && c.unicode() <= u'9';
        }))
        return false;
    bool ok = false;
    *value = trimmed.toDouble(&ok);
    return ok && std::isfinite(*value);
}

// One cell's sort key: numeric and value for comparing numbers, bytes from sjis::encode for
// ordering texts, and the text itself to separate texts whose bytes are equal.
struct SortKey
{
    bool numeric = false;
    double value = 0;
    QByteArray bytes;
    QString text;
};

int compareText(const SortKey &a, const SortKey &b)
{
    // Byte order decides first; only texts with equal bytes fall back to the QString comparison,
    // which keeps the order total.
    const int byBytes = a.bytes.compare(b.bytes);
    if (byBytes != 0)
        return byBytes;
    return a.text.compare(b.text);
}

int compareKeys(const SortKey &a, const SortKey &b, SheetGrid::SortMode mode)
{
    switch (mode) {
    case SheetGrid::SortMode::GenericAscending:
    case SheetGrid::SortMode::GenericDescending:
        // Numbers come before texts: comparing a number with a text as text would make
        // the order depend on which rows meet ("9" < "10" < "1a" < "9").
        if (a.numeric != b.numeric)
            return a.numeric ? -1 : 1;
        if (a.numeric)
            return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
        return compareText(a, b);
    case SheetGrid::SortMode::NumericAscending:
    case SheetGrid::SortMode::NumericDescending:
        // Numeric modes compare leading values only; a text with no leading number counts as 0, so
        // "x" sorts together with "0".
        return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    case SheetGrid::SortMode::TextAscending:
    case SheetGrid::SortMode::TextDescending:
        return compareText(a, b);
    }
    return 0;
}

bool descending(SheetGrid::SortMode mode)
{
    return mode == SheetGrid::SortMode::GenericDescending ||
           mode == SheetGrid::SortMode::NumericDescending ||
           mode == SheetGrid::SortMode::TextDescending;
}

} // namespace

SheetGrid::SheetGrid(QWidget *parent)
    : QAbstractScrollArea(parent), m_backColor(Qt::white), m_backColorFixed(0xD8, 0xD8, 0xD8),
      m_gridColor(0xC0, 0xC0, 0xC0), m_gridColorFixed(0x80, 0x80, 0x80)
{
    // Font units come first because every pixel size depends on them; the grid then starts as 2 by
    // 2 with one fixed row and column, and the single body cell current.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    updateFontUnits();
    setCols(2);
    setRows(2);
    setFixedRows(1);
    setFixedCols(1);
    setCurrentCell(1, 1);
}

SheetGrid::~SheetGrid() = default;

// ---- size -------------------------------------------------------------------------------

SheetGrid::Row SheetGrid::makeRow() const
{
    Row row;
    row.cells.resize(m_cols);
    return row;
}

void SheetGrid::setRows(int count)
{
    // Negative counts become 0. Shrinking cuts rows from the end; new rows get one empty cell per
    // column. The fixed-row count, current row and selection end are clamped into the new range.
    count = std::max(count, 0);
    if (count == rows())
        return;
    if (count < rows())
        m_rows.resize(count);
    else
        while (rows() < count)
            m_rows.push_back(makeRow());
    m_fixedRows = std::min(m_fixedRows, count);
    const int oldRow = m_row;
    const int oldCol = m_col;
    m_row = std::clamp(m_row, 0, std::max(count - 1, 0));
    m_rowSel = std::clamp(m_rowSel, 0, std::max(count - 1, 0));
    invalidateLayout();
    // currentCellChanged fires only when clamping moved the current cell; no cellLeaving is sent
    // for this move.
    if (m_row != oldRow || m_col != oldCol)
        emit currentCellChanged(m_row, m_col);
}

void SheetGrid::setCols(int count)
{
    count = std::max(count, 0);
    if (count == m_cols)
        return;
    // Column settings and every row's cell list are resized together, keeping each row at exactly
    // m_cols cells.
    m_cols = count;
    m_columns.resize(count);
    for (Row &row : m_rows)
        row.cells.resize(count);
    m_fixedCols = std::min(m_fixedCols, count);
    const int oldCol = m_col;
    m_col = std::clamp(m_col, 0, std::max(count - 1, 0));
    m_colSel = std::clamp(m_colSel, 0, std::max(count - 1, 0));
    invalidateLayout();
    if (m_col != oldCol)
        emit currentCellChanged(m_row, m_col);
}

void SheetGrid::setFixedRows(int count)
{
    m_fixedRows = std::clamp(count, 0, rows());
    // If the current cell now lies inside the headings, it moves to the first body row, unless the
    // grid has no body row.
    if (m_row < m_fixedRows && m_fixedRows < rows())
        setCurrentCell(m_fixedRows, m_col);
    invalidateLayout();
}

void SheetGrid::setFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, m_cols);
    if (m_col < m_fixedCols && m_fixedCols < m_cols)
        setCurrentCell(m_row, m_fixedCols);
    invalidateLayout();
}

void SheetGrid::insertRow(int row)
{
    if (row < 0 || row > rows())
        return;
    // row may equal rows() to append.
    m_rows.insert(m_rows.begin() + row, makeRow());
    invalidateLayout();
}

void SheetGrid::removeRow(int row)
{
    if (row < 0 || row >= rows())
        return;
    m_rows.erase(m_rows.begin() + row);
    // Removing a heading row shrinks the fixed part by one, so the rows below keep their roles.
    if (row < m_fixedRows)
        --m_fixedRows;
    const int last = std::max(rows() - 1, 0);
    // Only a current row left past the new end is moved and signalled.
    const bool moved = m_row > last;
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    invalidateLayout();
    if (moved)
        emit currentCellChanged(m_row, m_col);
}

// ---- text and formats -------------------------------------------------------------------

bool SheetGrid::validCell(int row, int col) const
{
    return row >= 0 && row < rows() && col >= 0 && col < m_cols;
}

const SheetGrid::Cell *SheetGrid::cellAt(int row, int col) const
{
    // Every per-cell getter and setter goes through this bounds check, so out-of-range calls read
    // defaults and write nothing.
    return validCell(row, col) ? &m_rows[row].cells[col] : nullptr;
}

SheetGrid::Cell *SheetGrid::cellAt(int row, int col)
{
    return validCell(row, col) ? &m_rows[row].cells[col] : nullptr;
}

QString SheetGrid::textMatrix(int row, int col) const
{
    const Cell *cell = cellAt(row, col);
    return cell ? cell->text : QString();
}

void SheetGrid::setTextMatrix(int row, int col, const QString &text)
{
    Cell *cell = cellAt(row, col);
    // An unchanged text triggers no repaint.
    if (!cell || cell->text == text)
        return;
    cell->text = text;
    refresh();
}

void SheetGrid::clear()
{
    for (Row &row : m_rows)
        std::fill(row.cells.begin(), row.cells.end(), Cell{});
    refresh();
}

void SheetGrid::clearRow(int row)
{
    if (row < 0 || row >= rows())
        return;
    for (Cell &cell : m_rows[row].cells)
        cell.text.clear();
    refresh();
}

QColor SheetGrid::cellBackColor(int row, int col) const
{
    const Cell *cell = cellAt(row, col);
    return cell ? cell->back : QColor();
}

void SheetGrid::setCellBackColor(int row, int col, const QColor &color)
{
    if (Cell *cell = cellAt(row, col)) {
        cell->back = color;
        refresh();
    }
}

QColor SheetGrid::cellForeColor(int row, int col) const
{
    const Cell *cell = cellAt(row, col);
    return cell ? cell->fore : QColor();
}

void SheetGrid::setCellForeColor(int row, int col, const QColor &color)
{
    if (Cell *cell = cellAt(row, col)) {
        cell->fore = color;
        refresh();
    }
}

bool SheetGrid::cellFontBold(int row, int col) const
{
    const Cell *cell = cellAt(row, col);
    return cell && cell->bold;
}

void SheetGrid::setCellFontBold(int row, int col, bool bold)
{
    if (Cell *cell = cellAt(row, col)) {
        cell->bold = bold;
        refresh();
    }
}

Qt::Alignment SheetGrid::cellAlignment(int row, int col) const
{
    const Cell *cell = cellAt(row, col);
    return cell ? cell->alignment : Qt::Alignment();
}

void SheetGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (Cell *cell = cellAt(row, col)) {
        cell->alignment = alignment;
        refresh();
    }
}

void SheetGrid::fillBackColor(const CellBlock &block, const QColor &color)
{
    // The block's edges are clamped to the grid before filling.
    for (int r = std::max(block.top(), 0); r <= std::min(block.bottom(), rows() - 1); ++r)
        for (int c = std::max(block.left(), 0); c <= std::min(block.right(), m_cols - 1); ++c)
            m_rows[r].cells[c].back = color;
    refresh();
}

void SheetGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 0 && col < m_cols) {
        m_columns[col].alignment = alignment;
        refresh();
    }
}

void SheetGrid::setFixedAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 0 && col < m_cols) {
        m_columns[col].fixedAlignment = alignment;
        refresh();
    }
}

void SheetGrid::setBackColor(const QColor &color)
{
    m_backColor = color;
    refresh();
}

void SheetGrid::setBackColorFixed(const QColor &color)
{
    m_backColorFixed = color;
    refresh();
}

QColor SheetGrid::effectiveBackColor(int row, int col) const
{
    const Cell *cell = cellAt(row, col);
    // A cell's own back colour wins; otherwise a cell in any fixed row or fixed column gets the
    // fixed colour and a body cell the general one.
    if (cell && cell->back.isValid())
        return cell->back;
    return (row < m_fixedRows || col < m_fixedCols) ? m_backColorFixed : m_backColor;
}

// ---- sizes and layout -------------------------------------------------------------------

qreal SheetGrid::colWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    // A negative stored width falls back to the default width; widths are in font units.
    return m_columns[col].width < 0 ? m_defaultColWidth : m_columns[col].width;
}

void SheetGrid::setColWidth(int col, qreal units)
{
    if (col < 0 || col >= m_cols)
        return;
    m_columns[col].width = units;
    invalidateLayout();
}

qreal SheetGrid::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    return m_rows[row].height < 0 ? m_defaultRowHeight : m_rows[row].height;
}

void SheetGrid::setRowHeight(int row, qreal units)
{
    if (row < 0 || row >= rows())
        return;
    m_rows[row].height = units;
    invalidateLayout();
}

void SheetGrid::setDefaultColWidth(qreal units)
{
    m_defaultColWidth = std::max<qreal>(units, 0);
    invalidateLayout();
}

void SheetGrid::setDefaultRowHeight(qreal units)
{
    m_defaultRowHeight = std::max<qreal>(units, 0);
    invalidateLayout();
}

int SheetGrid::colWidthPixels(int col) const
{
    // Units times the advance of "w", rounded: 10 units at an 8-pixel "w" give 80 pixels; a width
    // of 0 hides the column.
    return int(std::lround(colWidth(col) * m_unitWidth));
}

int SheetGrid::rowHeightPixels(int row) const
{
    // Height units are font line heights, rounded to pixels in the same way; 0 hides the row.
    return int(std::lround(rowHeight(row) * m_unitHeight));
}

void SheetGrid::updateFontUnits()
{
    const QFontMetricsF metrics(font());
    // Each unit is at least one pixel, so sizes cannot all collapse to zero with a font whose
    // metrics are zero.
    m_unitWidth = std::max<qreal>(metrics.horizontalAdvance(u'w'), 1);
    m_unitHeight = std::max<qreal>(metrics.height(), 1);
}

void SheetGrid::invalidateLayout()
{
    // Only marks the offsets stale; the next geometry query rebuilds them. cellGeometryChanged is
    // held back while redraw is off and sent by setRedraw(true) instead.
    m_layoutDirty = true;
    refresh();
    if (m_redraw)
        emit cellGeometryChanged();
}

void SheetGrid::refresh()
{
    // With redraw off, the repaint is only remembered, to be flushed by setRedraw(true).
    if (m_redraw)
        viewport()->update();
    else
        m_pendingRefresh = true;
}

void SheetGrid::ensureLayout() const
{
    if (!m_layoutDirty)
        return;
    m_layoutDirty = false;
    // m_rowY[r] is row r's top in content pixels and m_rowY[rows()] the total height: heights 20,
    // 0, 20 give 0, 20, 20, 40, so a hidden row has an empty band; m_colX works alike. Being const
    // and writing these caches, it lets any const query rebuild them.
    m_rowY.assign(rows() + 1, 0);
    for (int r = 0; r < rows(); ++r)
        m_rowY[r + 1] = m_rowY[r] + std::max(rowHeightPixels(r), 0);
    m_colX.assign(m_cols + 1, 0);
    for (int c = 0; c < m_cols; ++c)
        m_colX[c + 1] = m_colX[c] + std::max(colWidthPixels(c), 0);
    // The scroll ranges depend on these offsets, so they are refreshed in the same pass.
    updateScrollBars();
}

void SheetGrid::updateScrollBars() const
{
    // Only the body scrolls, so the fixed part is taken off both content and viewport: content
    // 1000 wide with a 100-pixel heading column in a 600-pixel viewport gives 900 of body and 500
    // of room, a range of 0 to 400.
    const int contentW = m_colX.back() - m_colX[m_fixedCols];
    const int contentH = m_rowY.back() - m_rowY[m_fixedRows];
    const int availW = std::max(viewport()->width() - m_colX[m_fixedCols], 0);
    const int availH = std::max(viewport()->height() - m_rowY[m_fixedRows], 0);
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    h->setRange(0, std::max(contentW - availW, 0));
    h->setPageStep(std::max(availW, 1));
    // One arrow step scrolls one default column width or row height in pixels.
    h->setSingleStep(std::max(int(m_unitWidth * m_defaultColWidth), 1));
    v->setRange(0, std::max(contentH - availH, 0));
    v->setPageStep(std::max(availH, 1));
    v->setSingleStep(std::max(int(m_unitHeight * m_defaultRowHeight), 1));
}

int SheetGrid::fixedWidth() const
{
    ensureLayout();
    return m_colX[m_fixedCols];
}

int SheetGrid::fixedHeight() const
{
    ensureLayout();
    return m_rowY[m_fixedRows];
}

int SheetGrid::viewportX(int col) const
{
    ensureLayout();
    // Heading cells stay at fixed positions; body cells shift by the scroll value.
    return col < m_fixedCols ? m_colX[col] : m_colX[col] - horizontalScrollBar()->value();
}

int SheetGrid::viewportY(int row) const
{
    ensureLayout();
    return row < m_fixedRows ? m_rowY[row] : m_rowY[row] - verticalScrollBar()->value();
}

// Row whose band holds content y, within the fixed rows or the body; -1 when none.
int SheetGrid::rowAtContent(int y, bool fixedPart) const
{
    ensureLayout();
    const int first = fixedPart ? 0 : m_fixedRows;
    const int end = fixedPart ? m_fixedRows : rows();
    // Binary search over the offsets: upper_bound finds the first top above y and the row before
    // it holds y. Zero-height rows share their top with the next row and are never returned; with
    // 0, 20, 20, 40 and y = 25 it lands on index 3, so row 2.
    if (first >= end || y < m_rowY[first] || y >= m_rowY[end])
        return -1;
    const auto it = std::upper_bound(m_rowY.begin() + first, m_rowY.begin() + end + 1, y);
    return int(it - m_rowY.begin()) - 1;
}

int SheetGrid::colAtContent(int x, bool fixedPart) const
{
    ensureLayout();
    const int first = fixedPart ? 0 : m_fixedCols;
    const int end = fixedPart ? m_fixedCols : m_cols;
    if (first >= end || x < m_colX[first] || x >= m_colX[end])
        return -1;
    // The same search over the column offsets.
    const auto it = std::upper_bound(m_colX.begin() + first, m_colX.begin() + end + 1, x);
    return int(it - m_colX.begin()) - 1;
}

QRect SheetGrid::cellRect(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    ensureLayout();
    // Sizes come from the offsets, so a hidden cell gets an empty rectangle.
    return QRect(viewportX(col), viewportY(row), m_colX[col + 1] - m_colX[col],
                 m_rowY[row + 1] - m_rowY[row]);
}

int SheetGrid::rowAt(int y) const
{
    // Inside the heading band y maps directly to a fixed row; below it the scroll value is added
    // to reach content coordinates.
    if (y < 0 || y >= viewport()->height())
        return -1;
    if (y < fixedHeight())
        return rowAtContent(y, true);
    return rowAtContent(y + verticalScrollBar()->value(), false);
}

int SheetGrid::colAt(int x) const
{
    if (x < 0 || x >= viewport()->width())
        return -1;
    if (x < fixedWidth())
        return colAtContent(x, true);
    return colAtContent(x + horizontalScrollBar()->value(), false);
}

// ---- current cell and selection ---------------------------------------------------------

void SheetGrid::setCurrentCell(int row, int col)
{
    if (!validCell(row, col))
        return;
    // Choosing the current cell again only collapses a block selection. A real move emits
    // cellLeaving before changing the indexes, so listeners can still read the old cell, then
    // collapses the selection onto the new one.
    const bool hadBlock = m_rowSel != m_row || m_colSel != m_col;
    if (row == m_row && col == m_col) {
        if (hadBlock) {
            m_rowSel = row;
            m_colSel = col;
            refresh();
            emit selectionChanged();
        }
        return;
    }
    emit cellLeaving(m_row, m_col);
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    refresh();
    emit currentCellChanged(row, col);
    emit selectionChanged();
}

void SheetGrid::setSelectionEnd(int rowSel, int colSel)
{
    // Only the far corner moves; the current cell stays the anchor of the block.
    if (!validCell(rowSel, colSel) || (rowSel == m_rowSel && colSel == m_colSel))
        return;
    m_rowSel = rowSel;
    m_colSel = colSel;
    refresh();
    emit selectionChanged();
}

void SheetGrid::setRowSel(int row)
{
    setSelectionEnd(row, m_colSel);
}

void SheetGrid::setColSel(int col)
{
    setSelectionEnd(m_rowSel, col);
}

void SheetGrid::select(int row, int col, int rowSel, int colSel)
{
    // setCurrentCell collapses the selection, so the end must be set after it.
    setCurrentCell(row, col);
    setSelectionEnd(rowSel, colSel);
}

int SheetGrid::nextShownRow(int from, int step) const
{
    // Walks from the next index in the step's direction, skipping zero-height rows and never
    // entering the headings; -1 when there is none. firstBodyRow and lastBodyRow start one outside
    // the body so its first and last rows are tested too.
    for (int r = from + step; r >= m_fixedRows && r < rows(); r += step) {
        if (rowHeightPixels(r) > 0)
            return r;
    }
    return -1;
}

int SheetGrid::nextShownCol(int from, int step) const
{
    for (int c = from + step; c >= m_fixedCols && c < m_cols; c += step) {
        if (colWidthPixels(c) > 0)
            return c;
    }
    return -1;
}

int SheetGrid::firstBodyRow() const
{
    return nextShownRow(m_fixedRows - 1, 1);
}

int SheetGrid::lastBodyRow() const
{
    return nextShownRow(rows(), -1);
}

int SheetGrid::firstBodyCol() const
{
    return nextShownCol(m_fixedCols - 1, 1);
}

int SheetGrid::lastBodyCol() const
{
    return nextShownCol(m_cols, -1);
}

bool SheetGrid::moveCurrent(int rowStep, int colStep)
{
    int row = m_row;
    int col = m_col;
    // Each step goes to the next shown row or column and stops at the edge, so hidden rows are
    // skipped and a huge step such as Home's -m_cols ends at the first shown body column. Returns
    // false when nothing moved; otherwise the new cell is scrolled into view.
    for (int i = 0; i < std::abs(rowStep); ++i) {
        const int next = nextShownRow(row, rowStep > 0 ? 1 : -1);
        if (next < 0)
            break;
        row = next;
    }
    for (int i = 0; i < std::abs(colStep); ++i) {
        const int next = nextShownCol(col, colStep > 0 ? 1 : -1);
        if (next < 0)
            break;
        col = next;
    }
    if (row == m_row && col == m_col)
        return false;
    setCurrentCell(row, col);
    showCell(row, col);
    return true;
}

// ---- merging ----------------------------------------------------------------------------

void SheetGrid::setMergeMode(MergeMode mode)
{
    m_mergeMode = mode;
    refresh();
}

bool SheetGrid::mergeRow(int row) const
{
    return row >= 0 && row < rows() && m_rows[row].merge;
}

void SheetGrid::setMergeRow(int row, bool merge)
{
    if (row >= 0 && row < rows()) {
        m_rows[row].merge = merge;
        refresh();
    }
}

bool SheetGrid::mergeCol(int col) const
{
    return col >= 0 && col < m_cols && m_columns[col].merge;
}

void SheetGrid::setMergeCol(int col, bool merge)
{
    if (col >= 0 && col < m_cols) {
        m_columns[col].merge = merge;
        refresh();
    }
}

bool SheetGrid::pairMergesH(int row, int col) const
{
    // Cells col and col+1 draw as one when merging is on, the row is marked, both lie on the same
    // side of the heading edge and their texts are equal; two empty cells count as equal. The
    // restricting modes also need equal texts in these columns on every row above.
    if (m_mergeMode == MergeMode::Never || !mergeRow(row) || col < 0 || col + 1 >= m_cols)
        return false;
    if ((col < m_fixedCols) != (col + 1 < m_fixedCols))
        return false; // never across the edge of the headings
    const std::vector<Cell> &cells = m_rows[row].cells;
    if (cells[col].text != cells[col + 1].text)
        return false;
    if (m_mergeMode == MergeMode::RestrictRows || m_mergeMode == MergeMode::RestrictAll) {
        for (int r = 0; r < row; ++r) {
            if (m_rows[r].cells[col].text != m_rows[r].cells[col + 1].text)
                return false;
        }
    }
    return true;
}

bool SheetGrid::pairMergesV(int row, int col) const
{
    if (m_mergeMode == MergeMode::Never || !mergeCol(col) || row < 0 || row + 1 >= rows())
        return false;
    if ((row < m_fixedRows) != (row + 1 < m_fixedRows))
        return false;
    if (m_rows[row].cells[col].text != m_rows[row + 1].cells[col].text)
        return false;
    // In the column-restricting modes every column to the left must also match between the two
    // rows.
    if (m_mergeMode == MergeMode::RestrictColumns || m_mergeMode == MergeMode::RestrictAll) {
        for (int c = 0; c < col; ++c) {
            if (m_rows[row].cells[c].text != m_rows[row + 1].cells[c].text)
                return false;
        }
    }
    // A cell merged along its row is not merged along its column as well.
    return !inRowSpan(row, col) && !inRowSpan(row + 1, col);
}

bool SheetGrid::inRowSpan(int row, int col) const
{
    // True when the cell joins its left or right neighbour.
    return pairMergesH(row, col - 1) || pairMergesH(row, col);
}

QRect SheetGrid::mergedRange(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    // A run along the row takes precedence; only a cell that merges with neither row neighbour is
    // grown up and down. The result holds cell indexes (x column, y row) and is 1 by 1 when
    // nothing merges.
    int left = col;
    int right = col;
    while (pairMergesH(row, left - 1))
        --left;
    while (pairMergesH(row, right))
        ++right;
    if (left != right)
        return QRect(left, row, right - left + 1, 1);
    int top = row;
    int bottom = row;
    while (pairMergesV(top - 1, col))
        --top;
    while (pairMergesV(bottom, col))
        ++bottom;
    return QRect(col, top, 1, bottom - top + 1);
}

// ---- sorting and moving -----------------------------------------------------------------

void SheetGrid::sort(SortMode mode)
{
    // Sorts the selected rows, keyed on the selected columns from left to right.
    const CellBlock block = selection();
    QList<int> keys;
    for (int c = block.left(); c <= block.right(); ++c)
        keys.append(c);
    sortRows(block.top(), block.bottom(), keys, mode);
}

void SheetGrid::sortRows(int firstRow, int lastRow, const QList<int> &keyCols, SortMode mode)
{
    // Heading rows are never sorted; fewer than two rows or no key column leaves the grid as it
    // is.
    firstRow = std::max(firstRow, m_fixedRows);
    lastRow = std::min(lastRow, rows() - 1);
    if (lastRow <= firstRow || keyCols.isEmpty())
        return;
    const int count = lastRow - firstRow + 1;
    std::vector<std::vector<SortKey>> keys(count);
    // Keys are built once per row so the comparator does no encoding or parsing. Numeric modes
    // take every cell's leading number; the generic modes mark a cell numeric only when it reads
    // as a number as a whole.
    for (int i = 0; i < count; ++i) {
        for (int c : keyCols) {
            SortKey key;
            key.text = textMatrix(firstRow + i, c);
            key.bytes = sjis::encode(key.text);
            if (mode == SortMode::NumericAscending || mode == SortMode::NumericDescending) {
                key.value = leadingValue(key.text);
                key.numeric = true;
            } else {
                key.numeric = readsAsNumber(key.text, &key.value);
            }
            keys[i].push_back(std::move(key));
        }
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    const bool down = descending(mode);
    // stable_sort keeps rows with equal keys in their old order; descending flips the comparison,
    // not the result, so ties stay in place there too.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (qsizetype k = 0; k < keyCols.size(); ++k) {
            const int cmp = compareKeys(keys[a][k], keys[b][k], mode);
            if (cmp != 0)
                return down ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(count);
    // Whole rows move with their formats and heights: they are gathered in the new order and moved
    // back into the same span.
    for (int i : order)
        sorted.push_back(std::move(m_rows[firstRow + i]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + firstRow);
    invalidateLayout();
}

void SheetGrid::setRowPosition(int row, int position)
{
    if (row < 0 || row >= rows() || position < 0 || position >= rows() || row == position)
        return;
    // Moves one row to position and shifts the rows between by one: moving row 2 to 5 rotates the
    // span from 2 to 5 so rows 3 to 5 move up.
    if (row < position)
        std::rotate(m_rows.begin() + row, m_rows.begin() + row + 1, m_rows.begin() + position + 1);
    else
        std::rotate(m_rows.begin() + position, m_rows.begin() + row, m_rows.begin() + row + 1);
    invalidateLayout();
}

// ---- redraw and scrolling ---------------------------------------------------------------

void SheetGrid::setRedraw(bool on)
{
    // Turning redraw on rebuilds the layout, repaints only if a repaint was asked for meanwhile,
    // and announces the geometry, which was held back while off.
    if (m_redraw == on)
        return;
    m_redraw = on;
    viewport()->setUpdatesEnabled(on);
    if (on) {
        ensureLayout();
        if (m_pendingRefresh)
            viewport()->update();
        m_pendingRefresh = false;
        emit cellGeometryChanged();
    }
}

int SheetGrid::topRow() const
{
    // The body row at the top of the scrolled area; when none is found, the first body row index,
    // clamped to the grid.
    const int row = rowAtContent(fixedHeight() + verticalScrollBar()->value(), false);
    return row >= 0 ? row : std::min(m_fixedRows, std::max(rows() - 1, 0));
}

void SheetGrid::setTopRow(int row)
{
    if (row < m_fixedRows || row >= rows())
        return;
    ensureLayout();
    // Scrolls so the row's top meets the bottom of the heading band, as far as the scroll range
    // allows.
    verticalScrollBar()->setValue(m_rowY[row] - m_rowY[m_fixedRows]);
}

int SheetGrid::leftCol() const
{
    const int col = colAtContent(fixedWidth() + horizontalScrollBar()->value(), false);
    return col >= 0 ? col : std::min(m_fixedCols, std::max(m_cols - 1, 0));
}

void SheetGrid::setLeftCol(int col)
{
    if (col < m_fixedCols || col >= m_cols)
        return;
    ensureLayout();
    horizontalScrollBar()->setValue(m_colX[col] - m_colX[m_fixedCols]);
}

void SheetGrid::showCell(int row, int col)
{
    if (!validCell(row, col))
        return;
    ensureLayout();
    const QRect view = viewport()->rect();
    if (row >= m_fixedRows) {
        // Scrolls the least needed: a cell above the view goes to its top, one below to its
        // bottom, but a cell taller than the room still shows its top. Heading rows and columns
        // need no scrolling.
        const int top = m_rowY[row] - m_rowY[m_fixedRows];
        const int height = m_rowY[row + 1] - m_rowY[row];
        const int avail = view.height() - m_rowY[m_fixedRows];
        QScrollBar *v = verticalScrollBar();
        if (top < v->value())
            v->setValue(top);
        else if (top + height > v->value() + avail)
            v->setValue(std::min(top, top + height - avail));
    }
    if (col >= m_fixedCols) {
        const int left = m_colX[col] - m_colX[m_fixedCols];
        const int width = m_colX[col + 1] - m_colX[col];
        const int avail = view.width() - m_colX[m_fixedCols];
        QScrollBar *h = horizontalScrollBar();
        if (left < h->value())
            h->setValue(left);
        else if (left + width > h->value() + avail)
            h->setValue(std::min(left, left + width - avail));
    }
}

void SheetGrid::scrollContentsBy(int, int)
{
    // Repaints the whole viewport instead of shifting pixels, which keeps the headings in place,
    // and tells listeners cell positions changed.
    viewport()->update();
    emit cellGeometryChanged();
}

void SheetGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    ensureLayout();
    // ensureLayout refreshes the scroll bars only when the layout is stale, and a resize changes
    // the room they depend on, so they are updated here directly.
    updateScrollBars();
    emit cellGeometryChanged();
}

void SheetGrid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Sizes are kept in font units, so a new font changes every pixel size.
        updateFontUnits();
        invalidateLayout();
    }
    QAbstractScrollArea::changeEvent(event);
}

// ---- painting ---------------------------------------------------------------------------

QRect SheetGrid::spanRect(const QRect &range) const
{
    // Viewport rectangle of a merged range, from its first cell's corner to the far edge of its
    // last cell.
    const int x = viewportX(range.left());
    const int y = viewportY(range.top());
    const int right =
        viewportX(range.right()) + (m_colX[range.right() + 1] - m_colX[range.right()]);
    const int bottom =
        viewportY(range.bottom()) + (m_rowY[range.bottom() + 1] - m_rowY[range.bottom()]);
    return QRect(x, y, right - x, bottom - y);
}

void SheetGrid::paintCell(QPainter &painter, const QRect &rect, const QRect &textRect, int row,
                          int col) const
{
    const Cell &cell = m_rows[row].cells[col];
    // rect is the whole cell or merged block, textRect where the text goes; they differ only for a
    // merged block partly scrolled under the headings.
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    painter.fillRect(rect, effectiveBackColor(row, col));

    const CellBlock block = selection();
    // The current cell gets no tint because it carries the frame instead; heading cells never show
    // the selection.
    const bool selected = !fixed && block.contains(row, col) && (row != m_row || col != m_col);
    if (selected) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlpha(80);
        painter.fillRect(rect, tint);
    }

    if (!cell.text.isEmpty()) {
        // Alignment order: the cell's own, then the column's fixed or body setting, then centred
        // for headings and left, vertically centred for the body.
        Qt::Alignment alignment = cell.alignment;
        if (!alignment)
            alignment = fixed ? m_columns[col].fixedAlignment : m_columns[col].alignment;
        if (!alignment)
            alignment = fixed ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
        QFont font = painter.font();
        font.setBold(cell.bold);
        // The whole cell, not its visible part, decides how the text fits, so that a block
        // partly scrolled away does not shrink its text.
        const FittedCellText fitted = fitCellText(font, cell.text, rect.width() - 2 * kTextPadding);
        const QRect room = textRect.adjusted(kTextPadding, 0, -kTextPadding, 0);
        // Cut text is left-aligned so its beginning stays visible.
        if (fitted.cut)
            alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        painter.save();
        painter.setFont(fitted.font);
        // A cell's own text colour wins; otherwise the palette's text colour, turned white on a
        // dark background.
        painter.setPen(cell.fore.isValid() ? cell.fore
                                           : defaultTextOn(effectiveBackColor(row, col),
                                                           palette().color(QPalette::Text)));
        painter.drawText(room, int(withVertical(alignment)), fitted.text);
        painter.restore();
    }

    painter.setPen(fixed ? m_gridColorFixed : m_gridColor);
    // Each cell draws only its right and bottom lines, so neighbours share one line.
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void SheetGrid::paintRegion(QPainter &painter, int rowFirst, int rowLast, int colFirst, int colLast,
                            const QRect &clip) const
{
    // A first index of -1 marks an empty part: no fixed rows or columns, or no visible body.
    if (rowFirst < 0 || colFirst < 0 || clip.isEmpty())
        return;
    painter.save();
    painter.setClipRect(clip);
    std::set<std::pair<int, int>> spansDone;
    for (int r = rowFirst; r <= rowLast; ++r) {
        // Zero-height rows and zero-width columns are hidden and skipped.
        if (m_rowY[r + 1] == m_rowY[r])
            continue;
        for (int c = colFirst; c <= colLast; ++c) {
            if (m_colX[c + 1] == m_colX[c])
                continue;
            const QRect range = mergedRange(r, c);
            if (range.width() == 1 && range.height() == 1) {
                const QRect rect = cellRect(r, c);
                paintCell(painter, rect, rect, r, c);
                continue;
            }
            // A merged block is drawn once, from its top-left cell, when its first cell in the
            // region is met; later cells of the same block are skipped, and the clip trims any
            // part outside the region.
            if (!spansDone.insert({range.top(), range.left()}).second)
                continue;
            // The text of a block partly scrolled away stays in its visible part.
            const QRect rect = spanRect(range);
            paintCell(painter, rect, rect.intersected(clip), range.top(), range.left());
        }
    }
    painter.restore();
}

void SheetGrid::paintEvent(QPaintEvent *)
{
    ensureLayout();
    QPainter painter(viewport());
    painter.setFont(font());
    const QRect view = viewport()->rect();
    // Space beyond the last row and column shows the window colour.
    painter.fillRect(view, palette().color(QPalette::Window));

    const int fw = std::min(fixedWidth(), view.width());
    const int fh = std::min(fixedHeight(), view.height());
    const int xOff = horizontalScrollBar()->value();
    const int yOff = verticalScrollBar()->value();

    // Visible body rows run from the row at the top of the scrolled body to the row at the bottom
    // pixel, or to the last row when content ends above it.
    auto rowRange = [&](bool fixedPart) -> std::pair<int, int> {
        if (fixedPart)
            return {m_fixedRows > 0 ? 0 : -1, m_fixedRows - 1};
        const int first = rowAtContent(m_rowY[m_fixedRows] + yOff, false);
        if (first < 0)
            return {-1, -1};
        int last = rowAtContent(view.height() - 1 + yOff, false);
        if (last < 0)
            last = rows() - 1;
        return {first, last};
    };
    auto colRange = [&](bool fixedPart) -> std::pair<int, int> {
        if (fixedPart)
            return {m_fixedCols > 0 ? 0 : -1, m_fixedCols - 1};
        const int first = colAtContent(m_colX[m_fixedCols] + xOff, false);
        if (first < 0)
            return {-1, -1};
        int last = colAtContent(view.width() - 1 + xOff, false);
        if (last < 0)
            last = m_cols - 1;
        return {first, last};
    };

    const auto [bodyRow0, bodyRow1] = rowRange(false);
    const auto [bodyCol0, bodyCol1] = colRange(false);
    const auto [fixRow0, fixRow1] = rowRange(true);
    const auto [fixCol0, fixCol1] = colRange(true);
    const QRect bodyClip(fw, fh, view.width() - fw, view.height() - fh);
    // Each of the four parts has its own clip, so body cells scrolled under the headings are never
    // painted over them.
    paintRegion(painter, bodyRow0, bodyRow1, bodyCol0, bodyCol1, bodyClip);
    paintRegion(painter, fixRow0, fixRow1, bodyCol0, bodyCol1, QRect(fw, 0, view.width() - fw, fh));
    paintRegion(painter, bodyRow0, bodyRow1, fixCol0, fixCol1,
                QRect(0, fh, fw, view.height() - fh));
    paintRegion(painter, fixRow0, fixRow1, fixCol0, fixCol1, QRect(0, 0, fw, fh));

    // The current cell's frame, over its neighbours' grid lines.
    if (validCell(m_row, m_col) && m_row >= m_fixedRows && m_col >= m_fixedCols) {
        const QRect rect = cellRect(m_row, m_col);
        if (!rect.isEmpty()) {
            painter.setClipRect(bodyClip);
            // Darker frame while the grid has focus or a drag is under way.
            QPen pen(hasFocus() || m_dragging ? QColor(0x20, 0x20, 0x20)
                                              : QColor(0x60, 0x60, 0x60));
            pen.setWidth(2);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // A 2-pixel pen inset by one pixel keeps the frame inside the cell.
            painter.drawRect(rect.adjusted(1, 1, -1, -1));
        }
    }
}

// Tab- and newline-separated text of the rows and columns at least partly in view. A merged block
// gives its text once, at the first of its cells met, and empty fields for the rest so columns
// stay aligned; newlines inside a cell become spaces.
QString SheetGrid::visibleText() const
{
    ensureLayout();
    const QRect view = viewport()->rect();
    std::vector<int> shownRows;
    std::vector<int> shownCols;
    for (int r = 0; r < rows(); ++r) {
        const QRect band(0, viewportY(r), 1, m_rowY[r + 1] - m_rowY[r]);
        const int limit = r < m_fixedRows ? 0 : fixedHeight();
        if (band.height() > 0 && band.bottom() >= limit && band.top() < view.height())
            shownRows.push_back(r);
    }
    for (int c = 0; c < m_cols; ++c) {
        const int x = viewportX(c);
        const int w = m_colX[c + 1] - m_colX[c];
        const int limit = c < m_fixedCols ? 0 : fixedWidth();
        if (w > 0 && x + w - 1 >= limit && x < view.width())
            shownCols.push_back(c);
    }
    std::set<std::pair<int, int>> spansDone;
    QString out;
    for (int r : shownRows) {
        for (std::size_t i = 0; i < shownCols.size(); ++i) {
            const int c = shownCols[i];
            if (i > 0)
                out += u'\t';
            const QRect range = mergedRange(r, c);
            if ((range.width() > 1 || range.height() > 1) &&
                !spansDone.insert({range.top(), range.left()}).second)
                continue;
            QString text = m_rows[range.top()].cells[range.left()].text;
            out += text.replace(u'\n', u' ');
        }
        out += u'\n';
    }
    return out;
}

// ---- keyboard and input method ----------------------------------------------------------

void SheetGrid::keyPressEvent(QKeyEvent *event)
{
    // The event goes out ignored; a keyPressed listener that accepts it takes the key, and the
    // grid's own handling runs only otherwise.
    event->ignore();
    emit keyPressed(event);
    if (event->isAccepted())
        return;
    event->accept();

    // Escape cancels a drag under way or armed; no drop is signalled.
    if (event->key() == Qt::Key_Escape && (m_dragging || m_dragPending)) {
        endDrag();
        return;
    }

    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int rowStep = 0;
    int colStep = 0;
    // Rows per page from the body height and the default row height: a 400-pixel body with
    // 20-pixel rows gives 20.
    int pageRows = std::max(1, (viewport()->height() - fixedHeight()) /
                                   std::max(1, int(m_unitHeight * m_defaultRowHeight)));
    switch (event->key()) {
    case Qt::Key_Up:
        rowStep = -1;
        break;
    case Qt::Key_Down:
        rowStep = 1;
        break;
    case Qt::Key_Left:
        colStep = -1;
        break;
    case Qt::Key_Right:
        colStep = 1;
        break;
    case Qt::Key_PageUp:
        rowStep = -pageRows;
        break;
    case Qt::Key_PageDown:
        rowStep = pageRows;
        break;
    case Qt::Key_Home:
        // Home and End step as far as the grid allows; moveCurrent stops at the first or last
        // shown column, and with Ctrl the row too.
        colStep = -m_cols;
        rowStep = ctrl ? -rows() : 0;
        break;
    case Qt::Key_End:
        colStep = m_cols;
        rowStep = ctrl ? rows() : 0;
        break;
    default:
        break;
    }
    if (rowStep != 0 || colStep != 0) {
        if (!extend) {
            moveCurrent(rowStep, colStep);
            return;
        }
        // With Shift the far corner moves instead of the current cell, skipping hidden rows and
        // columns in the same way.
        int row = m_rowSel;
        int col = m_colSel;
        for (int i = 0; i < std::abs(rowStep); ++i) {
            const int next = nextShownRow(row, rowStep > 0 ? 1 : -1);
            if (next < 0)
                break;
            row = next;
        }
        for (int i = 0; i < std::abs(colStep); ++i) {
            const int next = nextShownCol(col, colStep > 0 ? 1 : -1);
            if (next < 0)
                break;
            col = next;
        }
        setSelectionEnd(row, col);
        showCell(row, col);
        return;
    }

    const QString text = event->text();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !text.isEmpty()) {
        const char32_t code = text.toUcs4().value(0);
        // Printable characters (32 and up except DEL) plus backspace, Enter and Escape go out as
        // keyTyped for a listener to act on; any other key stays ignored and passes to the parent.
        if (code >= 32 ? code != 127 : (code == 8 || code == 13 || code == 27)) {
            emit keyTyped(int(code));
            return;
        }
    }
    event->ignore();
}

void SheetGrid::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() && event->preeditString().isEmpty()) {
        event->accept();
        return;
    }
    // A clone is kept because the event belongs to Qt; a listener that opens an editor during the
    // keyTyped(KeyImeStart) emit takes it through takePendingInputMethodEvent.
    m_pendingImeEvent.reset(event->clone());
    emit keyTyped(KeyImeStart);
    if (m_pendingImeEvent) {
        // Nobody opened an editor for it: drop the composition rather than leave it dangling.
        m_pendingImeEvent.reset();
        QGuiApplication::inputMethod()->reset();
    }
    event->accept();
}

std::unique_ptr<QInputMethodEvent> SheetGrid::takePendingInputMethodEvent()
{
    // Moves ownership out and leaves the member empty, which inputMethodEvent reads as taken.
    return std::move(m_pendingImeEvent);
}

QVariant SheetGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The candidate window is placed at the current cell, in widget coordinates.
        return QRectF(cellRect(m_row, m_col).translated(viewport()->pos()));
    case Qt::ImSurroundingText:
        return text();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return 0;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void SheetGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Repaints so the current cell's frame switches to its focused colour.
    viewport()->update();
    emit focusReceived();
}

// ---- mouse ------------------------------------------------------------------------------

void SheetGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The press cell is kept so the release can tell a click, and the press point so movement can
    // tell the start of a drag.
    m_mouseRow = rowAt(pos.y());
    m_mouseCol = colAt(pos.x());
    m_pressRow = m_mouseRow;
    m_pressCol = m_mouseCol;
    m_buttonDown = true;
    m_dragStartPos = pos;
    // Only left presses in the body change the current cell or, with Shift, the selection end;
    // other presses reach listeners only through mouseDown.
    const bool body = m_mouseRow >= m_fixedRows && m_mouseCol >= m_fixedCols;
    if (event->button() == Qt::LeftButton && body) {
        if (event->modifiers() & Qt::ShiftModifier) {
            setSelectionEnd(m_mouseRow, m_mouseCol);
        } else {
            setCurrentCell(m_mouseRow, m_mouseCol);
        }
        m_selecting = true;
    }
    emit mouseDown(event->button(), event->modifiers(), m_mouseRow, m_mouseCol);
    // A mouseDown listener that armed a drag with beginCellDrag stops the press from extending the
    // selection.
    if (m_dragPending)
        m_selecting = false;
    event->accept();
}

void SheetGrid::autoScroll(const QPoint &pos)
{
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    // Scrolls one step while the pointer is below or right of the viewport, or over the headings
    // while the body is scrolled.
    if (pos.y() >= viewport()->height())
        v->setValue(v->value() + v->singleStep());
    else if (pos.y() < fixedHeight() && v->value() > 0)
        v->setValue(v->value() - v->singleStep());
    if (pos.x() >= viewport()->width())
        h->setValue(h->value() + h->singleStep());
    else if (pos.x() < fixedWidth() && h->value() > 0)
        h->setValue(h->value() - h->singleStep());
}

void SheetGrid::extendSelectionTo(const QPoint &pos)
{
    autoScroll(pos);
    // The point is clamped into the body so a pointer outside still selects up to the edge cell; a
    // point past every cell gives the last shown row or column.
    const int y = std::clamp(pos.y(), fixedHeight(), viewport()->height() - 1);
    const int x = std::clamp(pos.x(), fixedWidth(), viewport()->width() - 1);
    int row = rowAt(y);
    int col = colAt(x);
    if (row < 0)
        row = lastBodyRow();
    if (col < 0)
        col = lastBodyCol();
    if (row >= m_fixedRows && col >= m_fixedCols)
        setSelectionEnd(row, col);
}

void SheetGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_mouseRow = rowAt(pos.y());
    m_mouseCol = colAt(pos.x());
    // An armed drag starts only once the pointer has moved the platform's drag distance with the
    // button held, so a plain click never starts one.
    if (m_dragPending && !m_dragging && m_buttonDown &&
        (pos - m_dragStartPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        m_dragPending = false;
        m_dragOverRow = -1;
        m_dragOverCol = -1;
        viewport()->setCursor(Qt::DragMoveCursor);
    }
    if (m_dragging) {
        autoScroll(pos);
        const int row = rowAt(pos.y());
        const int col = colAt(pos.x());
        // dragOver fires only when the pointer enters a new cell.
        if (row >= 0 && col >= 0 && (row != m_dragOverRow || col != m_dragOverCol)) {
            m_dragOverRow = row;
            m_dragOverCol = col;
            emit dragOver(m_dragRow, m_dragCol, row, col);
        }
    } else if (m_selecting && m_buttonDown) {
        extendSelectionTo(pos);
    }
    event->accept();
}

void SheetGrid::endDrag()
{
    if (m_dragging)
        viewport()->unsetCursor();
    m_dragging = false;
    m_dragPending = false;
    viewport()->update();
}

void SheetGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_mouseRow = rowAt(pos.y());
    m_mouseCol = colAt(pos.x());
    m_buttonDown = false;
    m_selecting = false;
    if (m_dragging) {
        // The source is read before endDrag runs; dropped fires only over a cell.
        const int sourceRow = m_dragRow;
        const int sourceCol = m_dragCol;
        endDrag();
        if (m_mouseRow >= 0 && m_mouseCol >= 0)
            emit dropped(sourceRow, sourceCol, m_mouseRow, m_mouseCol);
    }
    m_dragPending = false;
    emit mouseUp(event->button(), event->modifiers(), m_mouseRow, m_mouseCol);
    // clicked needs the release in the same cell as the press, so pressing one cell and releasing
    // on another gives no click.
    if (event->button() == Qt::LeftButton && m_mouseRow >= 0 && m_mouseCol >= 0 &&
        m_mouseRow == m_pressRow && m_mouseCol == m_pressCol)
        emit clicked(m_mouseRow, m_mouseCol);
    event->accept();
}

void SheetGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_mouseRow = rowAt(pos.y());
    m_mouseCol = colAt(pos.x());
    m_buttonDown = true;
    m_pressRow = -1; // the release that follows is no click of its own
    if (event->button() != Qt::LeftButton || m_mouseRow < 0 || m_mouseCol < 0)
        return;
    // Normally the first click made the cell current already; make sure of it.
    if (m_mouseRow >= m_fixedRows && m_mouseCol >= m_fixedCols)
        setCurrentCell(m_mouseRow, m_mouseCol);
    // doubleClicked also fires for heading cells.
    emit doubleClicked(m_mouseRow, m_mouseCol);
}

// Arms a drag from the given cell and stops the current press from extending the selection; the
// drag itself starts in mouseMoveEvent.
void SheetGrid::beginCellDrag(int row, int col)
{
    if (!validCell(row, col))
        return;
    m_dragRow = row;
    m_dragCol = col;
    m_dragPending = true;
    m_selecting = false;
}

} // namespace soranowa
