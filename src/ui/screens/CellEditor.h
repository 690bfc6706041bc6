#pragma once

#include <QLineEdit>
#include <QPointer>

namespace soranowa {

class SheetGrid;

// The overlay text box of an editable grid: laid over the current cell by EditStart, it
// hands its text to the cell when the grid gets the focus back or the current cell moves,
// and gives the cell its old text back on Esc. Keys pressed in it go through EditKey.
class CellEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit CellEditor(SheetGrid *grid);

    SheetGrid *grid() const { return m_grid; }
    // The cell being edited (valid while the box is shown).
    int row() const { return m_row; }
    int col() const { return m_col; }
    // The cell's text when the box was opened on it.
    QString originalText() const { return m_originalText; }

    // While hidden, the box takes the text of every cell that becomes current, which is what
    // EditStart keeps for keys 0..32. On by default.
    void setFollowCurrentCell(bool on) { m_followCurrentCell = on; }
    bool followsCurrentCell() const { return m_followCurrentCell; }

    // Lays the box over (row, col), remembers the cell's text, shows and focuses it.
    void openOn(int row, int col);
    // When shown: the box text goes into the cell, the box hides, committed is emitted.
    void commit();
    // When shown: the box hides, the cell gets back its original text, cancelled is emitted.
    void cancel();

signals:
    // Emitted after the box text was written into (row, col) and the box was hidden.
    void committed(int row, int col, const QString &text);
    // Emitted after Esc gave (row, col) its original text back.
    void cancelled(int row, int col);
    // Emitted for every key pressed in the box, before EditKey. The event comes ignored;
    // a handler that accepts it stops the box's own handling.
    void keyPressed(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followGrid();

    QPointer<SheetGrid> m_grid;
    int m_row = -1;
    int m_col = -1;
    QString m_originalText;
    bool m_followCurrentCell = true;
};

// Key code of EditStart for an input method that starts composing.
inline constexpr int KeyImeStart = 229;

// Opens the box on the grid's current cell. key 0..32 keeps the box's text (the cell's text
// when the box follows the current cell) with the caret at the start; KeyImeStart empties the box
// and hands it the input-method event that arrived on the grid, so the composition goes on in the
// box; any other key (a character code) makes the box text that character with the caret after it.
void EditStart(SheetGrid *grid, CellEditor *box, int key);

// Navigation keys (Qt::Key codes) pressed in the box: Enter and Down store and move one row
// down, Up one row up, Left at the caret's start one column left, Right at the text's end one
// column right (each within the body of the grid); Esc restores the cell. True when the key
// was handled.
bool EditKey(SheetGrid *grid, CellEditor *box, int key);

} // namespace soranowa
