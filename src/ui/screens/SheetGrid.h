#pragma once

#include "ui/ClipboardText.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QInputMethodEvent>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace soranowa {

// The spreadsheet-like grid of every screen: heading rows and columns that stay in place while
// the body scrolls, cells addressed by absolute row and column (headings included), per-cell
// text, colours, bold and alignment, merging of equal neighbours, sorting, row moves, cell
// drag and drop, and suspended redraw for batch updates.
//
// Column widths are in widths of the letter "w" of the grid's font and row heights in
// multiples of its line height; 0 hides a column or row. The current cell (row, col) is one
// corner of the selected block, (rowSel, colSel) the other. The grid never edits a cell by
// itself: screens react to its signals (and use EditStart / EditKey for typing).
class SheetGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class SortMode
    {
        // Cells that read as numbers first, by value; the others after them, as text.
        GenericAscending,
        GenericDescending,
        // By leading numeric value, 0 when there is none.
        NumericAscending,
        NumericDescending,
        // As text, in code-page-932 order (kana in syllabary order, kanji by reading).
        TextAscending,
        TextDescending,
    };

    // Which equal neighbours of merging rows (horizontally) and merging columns (vertically)
    // are drawn as one cell.
    enum class MergeMode
    {
        Never,
        Free,
        // A column merges two rows only where every column to its left holds equal texts too.
        RestrictColumns,
        // A row merges two columns only where every row above holds equal texts too.
        RestrictRows,
        RestrictAll,
    };

    // Key code of keyTyped() for input-method text arriving on the grid.
    static constexpr int KeyImeStart = 229;

    explicit SheetGrid(QWidget *parent = nullptr);
    ~SheetGrid() override;

    // Size. New rows and columns are empty with default sizes.
    int rows() const { return int(m_rows.size()); }
    void setRows(int count);
    int cols() const { return m_cols; }
    void setCols(int count);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);
    // Inserts an empty row before `row` (or appends with row == rows()); removes a row.
    void insertRow(int row);
    void removeRow(int row);

    // Text. Out-of-range cells read as empty and ignore writes.
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Text of the current cell.
    QString text() const { return textMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }
    // Empties every cell and resets every cell format; sizes and headings' layout stay.
    void clear();
    // Empties the texts of one row (formats stay).
    void clearRow(int row);

    // Cell formats. An invalid colour (and alignment 0) means the default.
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &color);
    bool cellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    Qt::Alignment cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    // Sets the background of every cell of a block.
    void fillBackColor(const CellBlock &block, const QColor &color);
    // Default alignment of the body cells, and of the heading cells, of a column.
    void setColAlignment(int col, Qt::Alignment alignment);
    void setFixedAlignment(int col, Qt::Alignment alignment);
    // Default backgrounds of body and heading cells.
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor backColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(const QColor &color);
    // The background a cell is painted with.
    QColor effectiveBackColor(int row, int col) const;

    // Sizes in units of the font: widths of "w", heights of a line. Negative = default.
    qreal colWidth(int col) const;
    void setColWidth(int col, qreal units);
    qreal rowHeight(int row) const;
    void setRowHeight(int row, qreal units);
    void setDefaultColWidth(qreal units);
    void setDefaultRowHeight(qreal units);
    int colWidthPixels(int col) const;
    int rowHeightPixels(int row) const;
    // Pixels of one width unit (the letter "w") and one height unit (a line).
    qreal unitWidth() const { return m_unitWidth; }
    qreal unitHeight() const { return m_unitHeight; }

    // Geometry in viewport coordinates. cellRect is the cell's own rectangle (empty for a
    // hidden cell; it can lie outside the viewport when scrolled away). rowAt/colAt give -1
    // outside the cells.
    QRect cellRect(int row, int col) const;
    int rowAt(int y) const;
    int colAt(int x) const;
    // Row and column under the mouse at its last event.
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // Current cell and selection. Setting the current cell collapses the selection to it.
    int row() const { return m_row; }
    void setRow(int row) { setCurrentCell(row, m_col); }
    int col() const { return m_col; }
    void setCol(int col) { setCurrentCell(m_row, col); }
    void setCurrentCell(int row, int col);
    int rowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int colSel() const { return m_colSel; }
    void setColSel(int col);
    CellBlock selection() const { return {m_row, m_col, m_rowSel, m_colSel}; }
    // Makes (row, col) current and (rowSel, colSel) the selection's end.
    void select(int row, int col, int rowSel, int colSel);
    // Moves the current cell by whole steps over shown body cells; false when it cannot move.
    bool moveCurrent(int rowStep, int colStep);
    // First and last shown body row and column (-1 when there is none).
    int firstBodyRow() const;
    int lastBodyRow() const;
    int firstBodyCol() const;
    int lastBodyCol() const;

    // Merging of equal neighbours.
    MergeMode mergeMode() const { return m_mergeMode; }
    void setMergeMode(MergeMode mode);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    // The block drawn as one cell with (row, col): x = first column, y = first row.
    QRect mergedRange(int row, int col) const;

    // Sorts the rows of the selection by its columns (left to right), as the spreadsheet's
    // sort command does; whole rows move, formats and heights included. Stable.
    void sort(SortMode mode);
    void sortRows(int firstRow, int lastRow, const QList<int> &keyCols, SortMode mode);
    // Moves a row (texts, formats, height) to another position; the rows between shift.
    void setRowPosition(int row, int position);

    // Suspended redraw: while off, changes are only recorded; turning it on repaints once.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Scrolling: the first body row and column in view.
    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;
    void setLeftCol(int col);
    // Scrolls so that the cell is in view.
    void showCell(int row, int col);

    // Starts dragging a cell; call it from a mouseDown handler. The drag begins when the
    // mouse moves; dragOver and dropped report where it goes. Esc cancels.
    void beginCellDrag(int row, int col);
    bool isDragging() const { return m_dragging; }

    // The input-method event that made the grid emit keyTyped(KeyImeStart), for the editor
    // to forward to its box; empty once taken or when the handler returned.
    std::unique_ptr<QInputMethodEvent> takePendingInputMethodEvent();

    // The texts a person sees now: rows in view (headings first), TAB between the cells in
    // view, LF after each row; a merged block shows its text in its first visible cell only
    // and a line feed inside a cell shows as a blank.
    QString visibleText() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // Emitted before the current cell leaves (row, col).
    void cellLeaving(int row, int col);
    // Emitted after the current cell moved to (row, col).
    void currentCellChanged(int row, int col);
    // Emitted when the selected block changed.
    void selectionChanged();
    // Emitted for every key pressed on the grid, before its own navigation. The event comes
    // ignored; a handler that accepts it stops the grid's handling.
    void keyPressed(QKeyEvent *event);
    // Emitted for a typed character (its code; 8, 13 and 27 for Backspace, Enter and Esc),
    // and with KeyImeStart when an input method starts composing on the grid.
    void keyTyped(int key);
    // Mouse on the grid; row and col are -1 outside the cells.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    // Emitted when the left button was pressed and released on the same cell.
    void clicked(int row, int col);
    void doubleClicked(int row, int col);
    // A dragged cell is over (row, col) (emitted when that cell changes) / dropped on it.
    void dragOver(int sourceRow, int sourceCol, int row, int col);
    void dropped(int sourceRow, int sourceCol, int row, int col);
    // Emitted when the grid gets the keyboard focus.
    void focusReceived();
    // Emitted when cells moved on screen: scrolling, sizes, rows or columns changed.
    void cellGeometryChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Cell
    {
        QString text;
        QColor back;
        QColor fore;
        Qt::Alignment alignment;
        bool bold = false;
    };
    struct Row
    {
        std::vector<Cell> cells;
        qreal height = -1; // units; negative = default
        bool merge = false;
    };
    struct Column
    {
        qreal width = -1;
        bool merge = false;
        Qt::Alignment alignment;
        Qt::Alignment fixedAlignment;
    };

    bool validCell(int row, int col) const;
    const Cell *cellAt(int row, int col) const;
    Cell *cellAt(int row, int col);
    Row makeRow() const;

    // Layout: pixel positions of rows and columns, recomputed when marked dirty.
    void invalidateLayout();
    void ensureLayout() const;
    void updateFontUnits();
    void updateScrollBars() const;
    int fixedWidth() const;
    int fixedHeight() const;
    int viewportX(int col) const;
    int viewportY(int row) const;
    int rowAtContent(int y, bool fixedPart) const;
    int colAtContent(int x, bool fixedPart) const;
    void refresh();

    // Merging.
    bool pairMergesH(int row, int col) const; // (row, col) with (row, col + 1)
    bool pairMergesV(int row, int col) const; // (row, col) with (row + 1, col)
    bool inRowSpan(int row, int col) const;

    // Painting.
    void paintRegion(QPainter &painter, int rowFirst, int rowLast, int colFirst, int colLast,
                     const QRect &clip) const;
    void paintCell(QPainter &painter, const QRect &rect, const QRect &textRect, int row,
                   int col) const;
    QRect spanRect(const QRect &range) const;

    // Navigation and selection.
    int nextShownRow(int from, int step) const;
    int nextShownCol(int from, int step) const;
    void setSelectionEnd(int rowSel, int colSel);
    void extendSelectionTo(const QPoint &viewportPos);
    void autoScroll(const QPoint &viewportPos);
    void endDrag();

    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    qreal m_defaultColWidth = 8;
    qreal m_defaultRowHeight = 1.3;
    qreal m_unitWidth = 8;
    qreal m_unitHeight = 16;
    QColor m_backColor;
    QColor m_backColorFixed;
    QColor m_gridColor;
    QColor m_gridColorFixed;

    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;

    MergeMode m_mergeMode = MergeMode::Free;
    bool m_redraw = true;
    bool m_pendingRefresh = false;

    mutable bool m_layoutDirty = true;
    mutable std::vector<int> m_rowY; // rows + 1 edges
    mutable std::vector<int> m_colX; // cols + 1 edges

    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_pressRow = -1;
    int m_pressCol = -1;
    bool m_buttonDown = false;
    bool m_selecting = false;
    bool m_dragPending = false;
    bool m_dragging = false;
    QPoint m_dragStartPos;
    int m_dragRow = -1;
    int m_dragCol = -1;
    int m_dragOverRow = -1;
    int m_dragOverCol = -1;

    std::unique_ptr<QInputMethodEvent> m_pendingImeEvent;
};

} // namespace soranowa
