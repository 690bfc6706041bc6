/*
 * Drives a CellEditor laid over a SheetGrid with real key, mouse and input-method events. The
 * fixture connects the grid's keyTyped and doubleClicked signals to EditStart the way the editing
 * screens do, so every test opens the box as a user would. Each test then checks where the text
 * goes, where the current cell moves and which signal fires. The cases cover Enter, Esc, arrow
 * keys at and inside the box's edges, a click on another cell, and input-method commits and
 * compositions.
 */
#include "ui/screens/CellEditor.h"
#include "ui/screens/SheetGrid.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// A screen as the editing screens build it: a grid of 6 x 5 with one heading row and column,
// and the overlay box opened by typing (EditStart with the key) or by a double click
// (EditStart keeping the text).
class CellEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<SheetGrid>();
        grid->resize(400, 240);
        grid->setCols(5);
        grid->setRows(6);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        // Each cell holds its column letter and row number; for example, (2,3) holds "d2".
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                grid->setTextMatrix(r, c, u"%1%2"_s.arg(QChar(u'a' + c)).arg(r));
        box = new CellEditor(grid.get());
        // The typed key is passed on, so the box starts with that character in place of the cell's
        // text.
        QObject::connect(grid.get(), &SheetGrid::keyTyped, grid.get(),
                         [this](int key) { EditStart(grid.get(), box, key); });
        // A key of 0 opens the box keeping the cell's current text.
        QObject::connect(grid.get(), &SheetGrid::doubleClicked, grid.get(),
                         [this](int, int) { EditStart(grid.get(), box, 0); });
        grid->show();
        QApplication::setActiveWindow(grid.get());
        // Keyboard events reach the grid only when its window is active; if activation never
        // comes, the test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
    }

    // Because this helper returns void, an ASSERT failing in it ends only the helper and not the
    // test.
    void startTyping(int row, int col, Qt::Key key = Qt::Key_X)
    {
        grid->setCurrentCell(row, col);
        QTest::keyClick(grid.get(), key);
        ASSERT_TRUE(box->isVisible());
    }

    std::unique_ptr<SheetGrid> grid;
    CellEditor *box = nullptr;
};

} // namespace

TEST_F(CellEditorTest, TypedCharacterOpensTheBoxOverTheCell)
{
    startTyping(2, 3);
    EXPECT_EQ(box->text(), u"x"_s);
    EXPECT_EQ(box->cursorPosition(), 1);
    EXPECT_EQ(box->geometry(), grid->cellRect(2, 3));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->row(), 2);
    EXPECT_EQ(box->col(), 3);
    // originalText keeps the cell's text from before typing, which Esc restores.
    EXPECT_EQ(box->originalText(), u"d2"_s);

    // Typing goes on in the box.
    QTest::keyClicks(box, u"yz"_s);
    EXPECT_EQ(box->text(), u"xyz"_s);
    // The grid still holds its old text until the edit is committed.
    EXPECT_EQ(grid->textMatrix(2, 3), u"d2"_s);
}

TEST_F(CellEditorTest, DoubleClickKeepsTheCellTextWithTheCaretAtTheStart)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(3, 2).center());
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), u"c3"_s);
    // A double click keeps "c3" and puts the caret before it, while typing puts the caret after
    // the typed character.
    EXPECT_EQ(box->cursorPosition(), 0);
}

TEST_F(CellEditorTest, EnterStoresTheTextAndMovesDown)
{
    // The spy is attached before editing starts, so the one commit is counted.
    QSignalSpy committed(box, &CellEditor::committed);
    startTyping(2, 2);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->textMatrix(2, 2), u"x"_s);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_TRUE(grid->hasFocus());
    ASSERT_EQ(committed.count(), 1);
    // committed carries the row, the column and the stored text.
    EXPECT_EQ(committed[0], (QList<QVariant>{2, 2, u"x"_s}));

    // On the last row the text is stored and the cell stays.
    startTyping(5, 2);
    // Row 5 is the last row, so Down stores the text but has no row to move to.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(grid->textMatrix(5, 2), u"x"_s);
    EXPECT_EQ(grid->row(), 5);
}

TEST_F(CellEditorTest, EscGivesTheCellItsTextBack)
{
    QSignalSpy cancelled(box, &CellEditor::cancelled);
    QSignalSpy committed(box, &CellEditor::committed);
    startTyping(3, 3);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->textMatrix(3, 3), u"d3"_s);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(committed.count(), 0);
    // Esc restores the text, emits only cancelled and leaves the current cell where it was.
    EXPECT_EQ(grid->row(), 3);
}

TEST_F(CellEditorTest, ArrowKeysLeaveTheBoxOnlyAtItsEdges)
{
    struct Case
    {
        const char *name;
        int row;
        int col;
        Qt::Key key;
        int caret; // caret position before the key; -1 = end of the text "xab"
        bool leaves;
        int rowAfter;
        int colAfter;
    };
    // Left and Right leave the box only with the caret at the text's edge; inside the text they
    // just move the caret. Up leaves from any caret position. At the first body row or column (row
    // 1, column 1) and at the last column (4), the text is stored but the cell stays.
    const Case cases[] = {
        {"left at start", 3, 3, Qt::Key_Left, 0, true, 3, 2},
        {"left inside", 3, 3, Qt::Key_Left, 2, false, 3, 3},
        {"left at first body column", 3, 1, Qt::Key_Left, 0, true, 3, 1},
        {"right at end", 3, 3, Qt::Key_Right, -1, true, 3, 4},
        {"right inside", 3, 3, Qt::Key_Right, 1, false, 3, 3},
        {"right at last column", 3, 4, Qt::Key_Right, -1, true, 3, 4},
        {"up", 3, 3, Qt::Key_Up, 1, true, 2, 3},
        {"up at first body row", 1, 3, Qt::Key_Up, 1, true, 1, 3},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        startTyping(tc.row, tc.col);
        QTest::keyClicks(box, u"ab"_s);
        // A caret of -1 means the end of "xab", which is position 3.
        box->setCursorPosition(tc.caret < 0 ? int(box->text().size()) : tc.caret);
        QTest::keyClick(box, tc.key);
        EXPECT_EQ(box->isVisible(), !tc.leaves);
        EXPECT_EQ(grid->row(), tc.rowAfter);
        EXPECT_EQ(grid->col(), tc.colAfter);
        if (tc.leaves) {
            EXPECT_EQ(grid->textMatrix(tc.row, tc.col), u"xab"_s);
        } else {
            // The key moved the caret within the box, so the box stayed open.
            EXPECT_NE(box->cursorPosition(), tc.caret);
            QTest::keyClick(box, Qt::Key_Escape);
        }
        // Several cases edit (3,3). Resetting the cell keeps an earlier case's stored "xab" from
        // making a later case pass.
        grid->setTextMatrix(tc.row, tc.col, u"reset"_s);
    }
}

TEST_F(CellEditorTest, LeavingTheCellWithTheMouseStoresTheText)
{
    startTyping(2, 2);
    QTest::keyClicks(box, u"yz"_s);
    // Clicking (4,3) commits "xyz" to the cell being edited, (2,2), before the current cell moves.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(4, 3).center());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->textMatrix(2, 2), u"xyz"_s);
    EXPECT_EQ(grid->row(), 4);
    // The hidden box follows the current cell, ready for the next double click.
    EXPECT_EQ(box->text(), u"d4"_s);
}

TEST_F(CellEditorTest, InputMethodCommitOnTheGridStartsTheEditor)
{
    grid->setCurrentCell(2, 1);
    QInputMethodEvent commit;
    commit.setCommitString(u"時間割"_s);
    QCoreApplication::sendEvent(grid.get(), &commit);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), u"時間割"_s);
    // The commit was used to open the editor, so no input-method event is left waiting on the
    // grid.
    EXPECT_EQ(grid->takePendingInputMethodEvent(), nullptr);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid->textMatrix(2, 1), u"時間割"_s);
}

TEST_F(CellEditorTest, InputMethodCompositionGoesOnInTheBox)
{
    grid->setCurrentCell(3, 2);
    QInputMethodEvent preedit(u"じかん"_s, {});
    // A composition with no commit string still opens the box and moves focus to it, but the box
    // stays empty until the input method commits.
    QCoreApplication::sendEvent(grid.get(), &preedit);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), QString()); // still composing
    EXPECT_EQ(box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 0);

    // The input method goes on with the focused box and commits there.
    QInputMethodEvent commit;
    commit.setCommitString(u"時間"_s);
    // The box now has focus, so the commit goes to it and not to the grid.
    QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
    EXPECT_EQ(box->text(), u"時間"_s);
}

TEST_F(CellEditorTest, InputMethodTextWithoutAnEditorIsDropped)
{
    // With keyTyped cut off, no editor opens, and the committed text is not kept waiting for one.
    QObject::disconnect(grid.get(), &SheetGrid::keyTyped, nullptr, nullptr);
    QInputMethodEvent commit;
    commit.setCommitString(u"時間割"_s);
    QCoreApplication::sendEvent(grid.get(), &commit);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->takePendingInputMethodEvent(), nullptr);
}
