/*
 * Connects a SheetGrid to the clipboard text formats. An adapter gives the format code the grid's
 * texts, shown rows and column widths, and the functions copy a selection or the whole sheet, read
 * pasted text into a buffer, and write a buffer back. Pasting is split into ClipPaste and
 * PasteWrite, so the caller holds the buffer between the two steps.
 */
#include "ui/screens/GridClipboard.h"

#include "ui/screens/SheetGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include <cmath>

namespace soranowa {

namespace {

// Shows the busy cursor for the lifetime of the object.
class BusyCursor
{
public:
    // Override cursors stack, so the restore in the destructor undoes exactly this object's set on
    // every way out of the enclosing scope.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The grid as the clipboard formats read it.
class SheetGridAccess : public GridAccess
{
public:
    explicit SheetGridAccess(const SheetGrid *grid) : m_grid(grid) {}

    int rows() const override { return m_grid->rows(); }
    int cols() const override { return m_grid->cols(); }
    QString textMatrix(int row, int col) const override { return m_grid->textMatrix(row, col); }
    // A row whose height rounds to zero pixels counts as hidden.
    bool rowShown(int row) const override { return m_grid->rowHeightPixels(row) > 0; }
    int colWidthTwips(int col) const override
    {
        // Twips are 1/1440 inch, so pixels convert by 1440/dpi: at 96 dpi a 64-pixel column is 960
        // twips. A DPI of zero falls back to 96 so nothing is divided by zero.
        const double dpi = m_grid->logicalDpiX() > 0 ? m_grid->logicalDpiX() : 96;
        return int(std::lround(m_grid->colWidthPixels(col) * 1440.0 / dpi));
    }

private:
    const SheetGrid *m_grid;
};

} // namespace

void SelCopy(SheetGrid *grid)
{
    if (!grid)
        return;
    BusyCursor busy;
    const CellBlock block = grid->selection();
    const QString text = SelCopyText(SheetGridAccess(grid), block);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    // The current cell goes to the selection's end; the same block stays selected.
    grid->select(block.rowSel, block.colSel, block.row, block.col);
}

PasteBuffer ClipPaste(SheetGrid *grid)
{
    if (!grid)
        return {};
    const QString text = QGuiApplication::clipboard()->text();
    const QString problem = pasteTextProblem(text);
    // Text the format code rejects is reported and nothing is pasted; the empty buffer returned
    // makes PasteWrite do nothing.
    if (!problem.isEmpty()) {
        QMessageBox::warning(grid, QStringLiteral("貼り付け"), problem);
        return {};
    }
    BusyCursor busy;
    return ClipPasteBuffer(text, grid->row(), grid->col(), grid->rows(), grid->cols());
}

void PasteWrite(SheetGrid *grid, const PasteBuffer &buffer)
{
    if (!grid || buffer.isEmpty())
        return;
    // Redraw is off during the many single-cell writes and is then put back to its earlier state
    // rather than simply on, so a caller that had it off keeps it off.
    const bool redraw = grid->redraw();
    grid->setRedraw(false);
    for (int r = buffer.firstRow(); r <= buffer.lastRow(); ++r) {
        for (int c = buffer.firstCol(); c <= buffer.lastCol(); ++c) {
            if (buffer.has(r, c))
                grid->setTextMatrix(r, c, buffer.isBlank(r, c) ? QString() : buffer.text(r, c));
        }
    }
    grid->setRedraw(redraw);
}

void SheetCopy(SheetGrid *grid, const QString &title)
{
    if (!grid)
        return;
    BusyCursor busy;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(SheetCopyText(SheetGridAccess(grid), title));
}

} // namespace soranowa
