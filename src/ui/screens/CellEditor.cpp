/*
 * Implements the overlay editor: the box is a child of the grid's viewport, hidden until EditStart
 * opens it on the current cell, and the grid's focus and cell-leaving signals commit it.
 * keyPressEvent offers each key to keyPressed listeners, then to EditKey, which commits and moves
 * for navigation keys, then to QLineEdit.
 */
#include "ui/screens/CellEditor.h"

#include "ui/screens/SheetGrid.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace soranowa {

// Keeps the two key codes equal so a key passed from the grid matches this file's constant.
static_assert(KeyImeStart == SheetGrid::KeyImeStart);

CellEditor::CellEditor(SheetGrid *grid) : QLineEdit(grid->viewport()), m_grid(grid)
{
    setFrame(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE0)); // pale yellow, as on paper forms
    setPalette(pal);
    hide();

    connect(grid, &SheetGrid::focusReceived, this, &CellEditor::commit);
    connect(grid, &SheetGrid::cellLeaving, this, &CellEditor::commit);
    connect(grid, &SheetGrid::currentCellChanged, this, &CellEditor::followGrid);
    // Follows the stored cell, not the current one, and only while shown.
    connect(grid, &SheetGrid::cellGeometryChanged, this, [this] {
        if (isVisible() && m_grid)
            setGeometry(m_grid->cellRect(m_row, m_col));
    });
    followGrid();
}

void CellEditor::followGrid()
{
    // Only while hidden, so changing cells never overwrites text being edited.
    if (m_followCurrentCell && !isVisible() && m_grid)
        setText(m_grid->text());
}

void CellEditor::openOn(int row, int col)
{
    if (!m_grid)
        return;
    m_row = row;
    m_col = col;
    m_originalText = m_grid->textMatrix(row, col);
    m_grid->showCell(row, col);
    setGeometry(m_grid->cellRect(row, col));
    setFont(m_grid->font());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void CellEditor::commit()
{
    if (isHidden() || !m_grid)
        return;
    const QString value = text();
    // Hiding before writing the cell means a commit re-entered through signals of setTextMatrix
    // finds the box hidden and does nothing.
    hide();
    m_grid->setTextMatrix(m_row, m_col, value);
    emit committed(m_row, m_col, value);
}

void CellEditor::cancel()
{
    if (isHidden() || !m_grid)
        return;
    hide();
    m_grid->setTextMatrix(m_row, m_col, m_originalText);
    setText(m_originalText);
    emit cancelled(m_row, m_col);
}

void CellEditor::keyPressEvent(QKeyEvent *event)
{
    // The event starts ignored; a keyPressed handler that accepts it ends handling here.
    event->ignore();
    emit keyPressed(event);
    if (event->isAccepted())
        return;
    if (EditKey(m_grid, this, event->key())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditStart(SheetGrid *grid, CellEditor *box, int key)
{
    if (!grid || !box)
        return;
    std::unique_ptr<QInputMethodEvent> imeEvent;
    // Keys 0..32 insert no character; a key of 65 instead makes the box "A" with the caret after
    // it.
    if (key >= 0 && key <= 32) {
        if (box->followsCurrentCell())
            box->setText(grid->text());
        box->setCursorPosition(0);
    } else if (key == KeyImeStart) {
        box->clear();
        // The event is taken now and sent only after openOn has shown and focused the box, so the
        // composition lands in it.
        imeEvent = grid->takePendingInputMethodEvent();
    } else {
        const char32_t ch = char32_t(key);
        box->setText(QString::fromUcs4(&ch, 1));
        box->end(false);
    }
    box->openOn(grid->row(), grid->col());
    if (imeEvent)
        QCoreApplication::sendEvent(box, imeEvent.get());
}

namespace {

// The grid takes the focus back; the box, if still open, hands its text to the cell first.
void backToGrid(SheetGrid *grid, CellEditor *box)
{
    // Committing first stores the text; the focusReceived commit that follows finds the box hidden
    // and returns.
    box->commit();
    grid->setFocus(Qt::OtherFocusReason);
}

} // namespace

bool EditKey(SheetGrid *grid, CellEditor *box, int key)
{
    if (!grid || !box)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        backToGrid(grid, box);
        grid->moveCurrent(1, 0);
        return true;
    case Qt::Key_Escape:
        box->cancel();
        grid->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Up:
        backToGrid(grid, box);
        grid->moveCurrent(-1, 0);
        return true;
    case Qt::Key_Left:
        // Otherwise QLineEdit moves the caret or clears the selection and the box stays open.
        if (box->cursorPosition() != 0 || box->hasSelectedText())
            return false;
        backToGrid(grid, box);
        grid->moveCurrent(0, -1);
        return true;
    case Qt::Key_Right:
        if (box->cursorPosition() != box->text().size() || box->hasSelectedText())
            return false;
        backToGrid(grid, box);
        grid->moveCurrent(0, 1);
        return true;
    default:
        return false;
    }
}

} // namespace soranowa
