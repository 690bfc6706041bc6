/*
 * Runs SelCopy, ClipPaste, PasteWrite and SheetCopy on a SheetGrid that is never shown, passing
 * data through the application clipboard. The fixture builds 6 rows and 5 columns with one heading
 * row and one heading column; each cell holds its column letter and row number, so (2,3) holds
 * "d2". A block copied here must paste back into the same cells. Pastes are also checked at the
 * grid's edge and with blank cells, and whole-table copies with hidden columns.
 */
#include "ui/screens/GridClipboard.h"
#include "ui/screens/SheetGrid.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

class GridClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(400, 240);
        grid.setCols(5);
        grid.setRows(6);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                grid.setTextMatrix(r, c, u"%1%2"_s.arg(QChar(u'a' + c)).arg(r));
    }

    SheetGrid grid;
};

} // namespace

TEST_F(GridClipboardTest, CopiedBlockPastesBackIntoTheSameCells)
{
    // The selection runs from (2,2) to (3,3).
    grid.select(2, 2, 3, 3);
    SelCopy(&grid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"c2\td2\nc3\td3\n"_s);
    // The current cell went to the selection's end; the block is still the same.
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 3);
    EXPECT_EQ(grid.selection().top(), 2);
    EXPECT_EQ(grid.selection().left(), 2);

    for (int r = 2; r <= 3; ++r)
        for (int c = 2; c <= 3; ++c)
            grid.setTextMatrix(r, c, QString());
    grid.setCurrentCell(2, 2);
    // ClipPaste reads the clipboard with the current cell (2,2) as the block's top left.
    const PasteBuffer buffer = ClipPaste(&grid);
    EXPECT_EQ(buffer.lastRow(), 3);
    EXPECT_EQ(buffer.lastCol(), 3);
    PasteWrite(&grid, buffer);
    EXPECT_EQ(grid.textMatrix(2, 2), u"c2"_s);
    EXPECT_EQ(grid.textMatrix(2, 3), u"d2"_s);
    EXPECT_EQ(grid.textMatrix(3, 2), u"c3"_s);
    EXPECT_EQ(grid.textMatrix(3, 3), u"d3"_s);
    // Row 4 was not part of the paste, so it keeps its own text.
    EXPECT_EQ(grid.textMatrix(4, 2), u"c4"_s);
}

TEST_F(GridClipboardTest, SelectionMadeUpwardsCopiesTheSameBlock)
{
    grid.select(3, 3, 2, 2);
    // Row 3 is hidden by a height of 0, so only row 2 is copied. The current cell goes to the
    // second corner given, (2,2), and rowSel keeps 3.
    grid.setRowHeight(3, 0);
    SelCopy(&grid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"c2\td2\n"_s);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.rowSel(), 3);
}

TEST_F(GridClipboardTest, PasteBlanksAndClipsAtTheGridsEdge)
{
    // Pasted at (5,2), the last row: "z" in column 5 and the whole row with "w" fall outside the
    // grid, so the block stops at (5,4).
    QGuiApplication::clipboard()->setText(u"x\t \ty\tz\r\nw\r\n"_s);
    grid.setCurrentCell(5, 2);
    const PasteBuffer buffer = ClipPaste(&grid);
    EXPECT_EQ(buffer.lastRow(), 5);
    EXPECT_EQ(buffer.lastCol(), 4);
    PasteWrite(&grid, buffer);
    EXPECT_EQ(grid.textMatrix(5, 2), u"x"_s);
    // The blank " " clears the "d5" that was there.
    EXPECT_EQ(grid.textMatrix(5, 3), QString());
    EXPECT_EQ(grid.textMatrix(5, 4), u"y"_s);
}

TEST_F(GridClipboardTest, WholeTableCopyLeavesOutHiddenColumns)
{
    grid.setRows(3);
    // Column 2 has width 0, so the "c" column is left out. The heading row is included, and the
    // line feed in (1,1) becomes a space.
    grid.setColWidth(2, 0);
    grid.setTextMatrix(1, 1, u"1-3\n数学"_s);
    SheetCopy(&grid, u"2024年度 時間割"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"2024年度 時間割\na0\tb0\td0\te0\na1\t1-3 数学\td1\te1\na2\tb2\td2\te2\n"_s);
}
