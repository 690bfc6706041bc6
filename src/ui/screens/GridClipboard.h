#pragma once

#include "ui/ClipboardText.h"

#include <QString>

namespace soranowa {

class SheetGrid;

// Copies the selected block to the clipboard as TAB/LF text (rows of height 0 left out).
// The current cell then moves to the selection's end; the block stays selected.
void SelCopy(SheetGrid *grid);

// Reads the clipboard into a paste buffer addressed by grid row and column, starting at the
// current cell. The caller writes it into the grid (see PasteWrite), taking BlankCellMark
// cells as empty.
PasteBuffer ClipPaste(SheetGrid *grid);

// Writes every cell of the buffer into the grid; blank source cells become empty.
void PasteWrite(SheetGrid *grid, const PasteBuffer &buffer);

// Copies the whole grid to the clipboard: the title line, then every row with the columns
// wider than 100 twips.
void SheetCopy(SheetGrid *grid, const QString &title);

} // namespace soranowa
