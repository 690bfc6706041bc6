/*
 * Tests SheetGrid shown on screen: column and row sizes in font units, headings frozen while the
 * body scrolls, cell formats and their painting, merging of equal neighbours, sorting, moving
 * rows, keyboard and mouse navigation, cell drags, suspended redraw, out-of-range calls, and the
 * fitting of text too wide for its cell. Painting is checked either by grabbing viewport pixels or
 * by rendering into a TextRecordingDevice, whose engine keeps each text drawn with its font,
 * position and pen colour. Most tests share a 12 x 6 grid with two heading rows and one heading
 * column, and each cell holds "row,col".
 */
#include "ui/screens/SheetGrid.h"
#include "ui/screens/CellTextFit.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    // Returning false lets the viewport still handle and paint every event it counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A shown grid of `rows` x 6 with two heading rows and one heading column; body cells hold
// "r,c".
class SheetGridTest : public ::testing::Test
{
protected:
    // Replacing grid deletes any earlier one, so a test may rebuild with more rows.
    void build(int rows = 12)
    {
        grid = std::make_unique<SheetGrid>();
        grid->resize(560, 260);
        grid->setCols(6);
        grid->setRows(rows);
        grid->setFixedRows(2);
        grid->setFixedCols(1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 6; ++c)
                grid->setTextMatrix(r, c, u"%1,%2"_s.arg(r).arg(c));
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    }

    void SetUp() override { build(); }

    // value() returns an empty string for a line or cell past the end instead of failing.
    QStringList visibleRow(int index) const
    {
        return grid->visibleText().split(u'\n').value(index).split(u'\t');
    }
    QPoint centerOf(int row, int col) const { return grid->cellRect(row, col).center(); }
    void click(int row, int col, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, centerOf(row, col));
    }
    QColor pixelAt(const QPoint &p) const
    {
        // The whole viewport is grabbed again on each call, so the pixel shows the current state.
        return grid->viewport()->grab().toImage().pixelColor(p);
    }

    std::unique_ptr<SheetGrid> grid;
};

} // namespace

TEST_F(SheetGridTest, SizesAreInUnitsOfTheFontAndZeroHides)
{
    grid->setColWidth(2, 5);
    grid->setRowHeight(3, 2);
    // A width of 5 is 5 font units, so it comes to qRound(5 * unitWidth()) pixels.
    EXPECT_EQ(grid->colWidthPixels(2), qRound(5 * grid->unitWidth()));
    EXPECT_EQ(grid->cellRect(3, 2).size(),
              QSize(qRound(5 * grid->unitWidth()), qRound(2 * grid->unitHeight())));
    // Neighbouring cells touch, with no gap between them.
    EXPECT_EQ(grid->cellRect(2, 3).left(), grid->cellRect(2, 2).right() + 1);

    grid->setColWidth(2, 0);
    grid->setRowHeight(3, 0);
    EXPECT_EQ(grid->cellRect(3, 2).width(), 0);
    // At column 3's left edge, the zero-width column 2 is not hit; colAt gives 3.
    EXPECT_EQ(grid->colAt(grid->cellRect(2, 3).left()), 3);
    EXPECT_EQ(visibleRow(0), (QStringList{u"0,0"_s, u"0,1"_s, u"0,3"_s, u"0,4"_s, u"0,5"_s}));
    EXPECT_EQ(visibleRow(3).value(0), u"4,0"_s);
}

TEST_F(SheetGridTest, HeadingsStayInPlaceWhileTheBodyScrolls)
{
    // Eighty rows are too many for the 260-pixel height, so the body can scroll.
    build(80);
    const QRect heading = grid->cellRect(0, 3);
    const QRect side = grid->cellRect(50, 0);
    grid->setTopRow(50);
    EXPECT_EQ(grid->topRow(), 50);
    EXPECT_EQ(grid->cellRect(0, 3), heading);
    // Row 50 now sits just below heading row 1.
    EXPECT_EQ(grid->cellRect(50, 2).top(), grid->cellRect(1, 2).bottom() + 1);
    EXPECT_EQ(visibleRow(0).value(0), u"0,0"_s);
    EXPECT_EQ(visibleRow(1).value(0), u"1,0"_s);
    EXPECT_EQ(visibleRow(2).value(0), u"50,0"_s);
    EXPECT_EQ(grid->rowAt(grid->cellRect(51, 1).center().y()), 51);

    // Narrow columns let column 4 become the left body column.
    for (int c = 1; c < 6; ++c)
        grid->setColWidth(c, 30);
    grid->setLeftCol(4);
    EXPECT_EQ(grid->leftCol(), 4);
    EXPECT_EQ(grid->cellRect(50, 0).left(), side.left());
    // Heading column 0 is still drawn first, and column 4 follows it.
    EXPECT_EQ(visibleRow(2).mid(0, 2), (QStringList{u"50,0"_s, u"50,4"_s}));

    // Setting a heading row or a row past the end as the top does nothing.
    grid->setTopRow(1);
    // Both are ignored: row 1 is a heading and row 500 is past the end.
    grid->setTopRow(500);
    EXPECT_EQ(grid->topRow(), 50);
}

TEST_F(SheetGridTest, CellColoursAreStoredAndPainted)
{
    const QColor yellow(0xFF, 0xFF, 0x00);
    // The cell is emptied so no glyph covers the centre pixel sampled below.
    grid->setTextMatrix(3, 2, QString());
    grid->setCellBackColor(3, 2, yellow);
    grid->setCellForeColor(4, 2, Qt::red);
    grid->setCellFontBold(4, 2, true);
    grid->setCellAlignment(4, 2, Qt::AlignRight);
    EXPECT_EQ(grid->cellBackColor(3, 2), yellow);
    EXPECT_EQ(grid->cellForeColor(4, 2), QColor(Qt::red));
    EXPECT_TRUE(grid->cellFontBold(4, 2));
    EXPECT_EQ(grid->cellAlignment(4, 2), Qt::AlignRight);
    EXPECT_FALSE(grid->cellBackColor(4, 3).isValid());
    // Cells without their own colour fall back to backColorFixed in the heading rows and columns
    // and to backColor in the body.
    EXPECT_EQ(grid->effectiveBackColor(0, 3), grid->backColorFixed());
    EXPECT_EQ(grid->effectiveBackColor(4, 0), grid->backColorFixed());
    EXPECT_EQ(grid->effectiveBackColor(4, 3), grid->backColor());

    EXPECT_EQ(pixelAt(centerOf(3, 2)), yellow);
    EXPECT_EQ(pixelAt(grid->cellRect(0, 3).topLeft() + QPoint(2, 2)), grid->backColorFixed());
    // An invalid colour removes the cell's own colour, and the body colour shows again.
    grid->setCellBackColor(3, 2, QColor());
    EXPECT_EQ(pixelAt(centerOf(3, 2)), grid->backColor());
}

TEST_F(SheetGridTest, EqualNeighboursMergeInChosenRowsAndColumns)
{
    // Row 0: a weekday over its periods; column 1: a name over its two rows.
    for (int c = 1; c < 6; ++c)
        grid->setTextMatrix(0, c, c <= 3 ? u"月"_s : u"火"_s);
    grid->setTextMatrix(0, 0, u"月"_s); // heading column: never merged into the body's heading
    grid->setTextMatrix(2, 1, u"山田"_s);
    grid->setTextMatrix(3, 1, u"山田"_s);
    grid->setTextMatrix(4, 1, u"山田"_s);
    grid->setMergeRow(0, true);
    grid->setMergeCol(1, true);

    // mergedRange returns a QRect of (column, row, width, height); columns 1–3 of row 0 all hold
    // "月" and form one block.
    EXPECT_EQ(grid->mergedRange(0, 2), QRect(1, 0, 3, 1));
    // Heading column 0 also holds "月" but stays alone.
    EXPECT_EQ(grid->mergedRange(0, 0), QRect(0, 0, 1, 1));
    // Rows 2–4 of column 1 hold "山田", so any of those cells reports the block (1,2,1,3).
    EXPECT_EQ(grid->mergedRange(3, 1), QRect(1, 2, 1, 3));
    EXPECT_EQ(grid->mergedRange(3, 2), QRect(2, 3, 1, 1)); // column 2 is not a merging one
    // A merged block's text appears once, in its first cell; the cells it covers read empty.
    EXPECT_EQ(visibleRow(0),
              (QStringList{u"月"_s, u"月"_s, QString(), QString(), u"火"_s, QString()}));
    EXPECT_EQ(visibleRow(3).value(1), QString());

    // A cell merged along its row stays out of its column's block.
    grid->setTextMatrix(1, 1, u"月"_s);
    // Cell (0,1) already belongs to row 0's block, so (1,1) stays alone even though it holds the
    // same "月".
    EXPECT_EQ(grid->mergedRange(1, 1), QRect(1, 1, 1, 1));
    EXPECT_EQ(grid->mergedRange(0, 1), QRect(1, 0, 3, 1));

    // Restricted: a name merges only where the column to its left merges too.
    grid->setTextMatrix(3, 0, u"other"_s);
    grid->setMergeMode(SheetGrid::MergeMode::RestrictColumns);
    // Column 0 does not merge, so in RestrictColumns mode column 1 no longer merges either.
    EXPECT_EQ(grid->mergedRange(3, 1), QRect(1, 3, 1, 1));
    grid->setMergeMode(SheetGrid::MergeMode::Never);
    // Never turns off every merge, even in row 0.
    EXPECT_EQ(grid->mergedRange(0, 2), QRect(2, 0, 1, 1));
}

TEST_F(SheetGridTest, SortOrdersRowsOfTheSelectionByItsColumns)
{
    const QStringList keys{u"10"_s, u"9"_s, u"abc"_s, u"2"_s, QString(), u"あ"_s, u"ア"_s, u"9"_s};
    for (int i = 0; i < keys.size(); ++i) {
        // The keys go in rows 2–9 of column 2, and each row's index goes in column 3.
        grid->setTextMatrix(2 + i, 2, keys[i]);
        grid->setTextMatrix(2 + i, 3, u"%1"_s.arg(i)); // original position
    }
    grid->setCellBackColor(2, 3, Qt::green); // formats move with their rows
    auto column = [&](int col) {
        QStringList out;
        for (int r = 2; r < 2 + keys.size(); ++r)
            out << grid->textMatrix(r, col);
        return out;
    };

    grid->select(2, 2, 9, 2);
    // The selection's column 2 is the key. Numbers come first in numeric order (2, 9, 9, 10), then
    // the empty cell, then texts.
    grid->sort(SheetGrid::SortMode::GenericAscending);
    EXPECT_EQ(column(2), (QStringList{u"2"_s, u"9"_s, u"9"_s, u"10"_s, QString(), u"abc"_s, u"あ"_s,
                                      u"ア"_s}));
    // The two "9" rows, at indices 1 and 7, keep their order.
    EXPECT_EQ(column(3).mid(1, 2), (QStringList{u"1"_s, u"7"_s})); // stable
    // The row that held "10" and green was index 0; it lands fourth, on row 5, with its colour.
    EXPECT_EQ(grid->cellBackColor(5, 3), QColor(Qt::green));
    EXPECT_EQ(grid->textMatrix(5, 3), u"0"_s);

    grid->sort(SheetGrid::SortMode::GenericDescending);
    EXPECT_EQ(column(2).first(4), (QStringList{u"ア"_s, u"あ"_s, u"abc"_s, QString()}));

    grid->sortRows(2, 9, {2}, SheetGrid::SortMode::TextAscending);
    // A text sort compares strings, so "10" comes before "2", and the empty cell comes first.
    EXPECT_EQ(column(2).first(4), (QStringList{QString(), u"10"_s, u"2"_s, u"9"_s}));

    // Several key columns, left to right; rows outside the range stay.
    grid->setTextMatrix(10, 2, u"zzz"_s);
    // Column 4 is compared first and column 3 breaks ties. Row 10 lies outside rows 2–9, so it is
    // not moved.
    grid->sortRows(2, 9, {4, 3}, SheetGrid::SortMode::NumericDescending);
    EXPECT_EQ(column(3).first(3), (QStringList{u"7"_s, u"6"_s, u"5"_s}));
    EXPECT_EQ(grid->textMatrix(10, 2), u"zzz"_s);
}

TEST_F(SheetGridTest, RowsMoveInsertAndRemoveWithTheirFormats)
{
    grid->setCellBackColor(6, 2, Qt::blue);
    grid->setRowHeight(6, 3);
    // Row 6 moves to position 3, and rows 3–5 shift down to 4–6, taking their colour and height
    // with them.
    grid->setRowPosition(6, 3);
    EXPECT_EQ(grid->textMatrix(3, 1), u"6,1"_s);
    EXPECT_EQ(grid->textMatrix(4, 1), u"3,1"_s);
    EXPECT_EQ(grid->textMatrix(6, 1), u"5,1"_s);
    EXPECT_EQ(grid->cellBackColor(3, 2), QColor(Qt::blue));
    EXPECT_EQ(grid->rowHeight(3), 3);
    // Moving row 3 back to 6 restores the first order.
    grid->setRowPosition(3, 6);
    EXPECT_EQ(grid->textMatrix(6, 1), u"6,1"_s);
    EXPECT_EQ(grid->textMatrix(3, 1), u"3,1"_s);

    grid->insertRow(4);
    EXPECT_EQ(grid->rows(), 13);
    EXPECT_EQ(grid->textMatrix(4, 1), QString());
    EXPECT_EQ(grid->textMatrix(5, 1), u"4,1"_s);
    grid->removeRow(4);
    EXPECT_EQ(grid->textMatrix(4, 1), u"4,1"_s);
    // Removing a heading row lowers fixedRows from 2 to 1.
    grid->removeRow(0);
    EXPECT_EQ(grid->fixedRows(), 1);
}

TEST_F(SheetGridTest, ArrowKeysMoveOverShownBodyCellsAndShiftExtends)
{
    // Column 3 is hidden, so horizontal moves pass over it.
    grid->setColWidth(3, 0);
    grid->setCurrentCell(2, 2);
    QStringList events;
    QObject::connect(grid.get(), &SheetGrid::cellLeaving, grid.get(),
                     [&](int r, int c) { events << u"leave %1,%2"_s.arg(r).arg(c); });
    QObject::connect(grid.get(), &SheetGrid::currentCellChanged, grid.get(),
                     [&](int r, int c) { events << u"enter %1,%2"_s.arg(r).arg(c); });

    QTest::keyClick(grid.get(), Qt::Key_Right);
    // cellLeaving for the old cell comes before currentCellChanged for the new one.
    EXPECT_EQ(events, (QStringList{u"leave 2,2"_s, u"enter 2,4"_s}));
    // Row 2 is the first body row, because rows 0–1 are headings.
    QTest::keyClick(grid.get(), Qt::Key_Up);   // first body row: stays
    QTest::keyClick(grid.get(), Qt::Key_Left); // over the hidden column
    QTest::keyClick(grid.get(), Qt::Key_Left);
    QTest::keyClick(grid.get(), Qt::Key_Left); // first body column: stays
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 1);
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->row(), 11);
    // Ctrl+End goes to the last row (11) and the last column (5).
    EXPECT_EQ(grid->col(), 5);

    grid->setCurrentCell(4, 2);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_EQ(grid->rowSel(), 5);
    // Shift keeps the current cell at (4,2) and moves the selection's far corner to (5,4), passing
    // over hidden column 3.
    EXPECT_EQ(grid->colSel(), 4);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->rowSel(), 5);
    // A plain arrow moves the current cell to (5,2) and collapses the selection onto it.
    EXPECT_EQ(grid->colSel(), 2);
}

TEST_F(SheetGridTest, KeysReachScreensBeforeTheGridActs)
{
    QList<int> typed;
    QObject::connect(grid.get(), &SheetGrid::keyTyped, grid.get(), [&](int key) { typed << key; });
    bool swallowDown = true;
    // keyPressed comes before the grid acts; accepting the event stops the grid's own move.
    QObject::connect(grid.get(), &SheetGrid::keyPressed, grid.get(), [&](QKeyEvent *event) {
        if (swallowDown && event->key() == Qt::Key_Down)
            event->accept();
    });
    grid->setCurrentCell(2, 2);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->row(), 2);
    swallowDown = false;
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->row(), 3);

    QTest::keyClick(grid.get(), Qt::Key_A);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, grid.get(), Qt::Key_unknown, u"あ"_s, {});
    // keyTyped reports character codes: 'a' is 97, Return is 13 and あ is 0x3042. Delete and Ctrl+C
    // produce none.
    EXPECT_EQ(typed, (QList<int>{'a', 13, 0x3042}));
}

TEST_F(SheetGridTest, MouseMovesTheCurrentCellAndReportsCells)
{
    QSignalSpy downs(grid.get(), &SheetGrid::mouseDown);
    QSignalSpy clicks(grid.get(), &SheetGrid::clicked);
    click(4, 3);
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(grid->col(), 3);
    ASSERT_EQ(downs.count(), 1);
    // mouseDown's arguments are button, modifiers, row and column, so the row and column are at
    // indices 2 and 3.
    EXPECT_EQ(downs[0][2].toInt(), 4);
    EXPECT_EQ(downs[0][3].toInt(), 3);
    EXPECT_EQ(clicks.count(), 1);

    click(0, 2); // a heading: reported, but the current cell stays in the body
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(downs.last()[2].toInt(), 0);

    click(6, 5, Qt::ShiftModifier);
    // Shift+click extends the selection from current cell (4,3) to (6,5).
    EXPECT_EQ(grid->selection().top(), 4);
    EXPECT_EQ(grid->selection().bottom(), 6);
    EXPECT_EQ(grid->selection().right(), 5);

    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centerOf(2, 1));
    QTest::mouseMove(grid->viewport(), centerOf(3, 2));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centerOf(3, 2));
    EXPECT_EQ(grid->row(), 2);
    // Dragging from (2,1) to (3,2) keeps the current cell at the press and moves the selection's
    // far corner to the release.
    EXPECT_EQ(grid->rowSel(), 3);
    EXPECT_EQ(grid->colSel(), 2);

    QSignalSpy doubles(grid.get(), &SheetGrid::doubleClicked);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centerOf(5, 4));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toInt(), 5);
    EXPECT_EQ(doubles[0][1].toInt(), 4);
}

TEST_F(SheetGridTest, DraggedCellReportsWhereItGoesAndWhereItIsDropped)
{
    QObject::connect(grid.get(), &SheetGrid::mouseDown, grid.get(),
                     [&](Qt::MouseButton button, Qt::KeyboardModifiers, int row, int col) {
                         // The handler starts a drag only for a left press on a body cell (row 2
                         // and below, column 1 and right).
                         if (button == Qt::LeftButton && row >= 2 && col >= 1)
                             grid->beginCellDrag(row, col);
                     });
    QSignalSpy overs(grid.get(), &SheetGrid::dragOver);
    QSignalSpy drops(grid.get(), &SheetGrid::dropped);

    // A click without moving is no drag.
    click(3, 2);
    EXPECT_EQ(drops.count(), 0);

    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centerOf(3, 2));
    QTest::mouseMove(grid->viewport(), centerOf(4, 2));
    QTest::mouseMove(grid->viewport(), centerOf(5, 4));
    EXPECT_TRUE(grid->isDragging());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centerOf(5, 4));
    EXPECT_FALSE(grid->isDragging());
    ASSERT_EQ(overs.count(), 2);
    // dragOver carries the start cell and then the cell under the mouse, once for each move.
    EXPECT_EQ(overs[0], (QList<QVariant>{3, 2, 4, 2}));
    EXPECT_EQ(overs[1], (QList<QVariant>{3, 2, 5, 4}));
    ASSERT_EQ(drops.count(), 1);
    // The drop reports the start cell and the cell where the button is released.
    EXPECT_EQ(drops[0], (QList<QVariant>{3, 2, 5, 4}));
    // The drag does not select.
    EXPECT_EQ(grid->rowSel(), 3);

    // Esc ends a drag without a drop.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centerOf(3, 2));
    QTest::mouseMove(grid->viewport(), centerOf(6, 2));
    // Esc cancels the drag, so the later release produces no drop.
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centerOf(6, 2));
    EXPECT_EQ(drops.count(), 1);
}

TEST_F(SheetGridTest, SuspendedRedrawPaintsOnceWhenTurnedBackOn)
{
    // The wait lets paints still queued from showing the grid finish before counting starts.
    QTest::qWait(20);
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);
    grid->setRedraw(false);
    for (int r = 2; r < 12; ++r) {
        grid->setTextMatrix(r, 2, u"x"_s);
        // Every change is repeated ten times; none of them may paint while redraw is off.
        grid->setColWidth(2, 6);
    }
    QTest::qWait(30);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(grid->textMatrix(5, 2), u"x"_s);
    // Text and sizes still change while painting is held back.
    EXPECT_EQ(grid->cellRect(5, 2).width(), qRound(6 * grid->unitWidth()));
    grid->setRedraw(true);
    QTest::qWait(30);
    // Turning redraw back on paints the held changes.
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(visibleRow(5).value(2), u"x"_s);
}

TEST_F(SheetGridTest, OutOfRangeCellsAreHarmless)
{
    grid->setTextMatrix(99, 1, u"x"_s);
    grid->setCellBackColor(-1, 0, Qt::red);
    // All three calls are ignored, so the current cell stays at (2,0) at the start of the body.
    grid->setCurrentCell(50, 50);
    EXPECT_EQ(grid->textMatrix(99, 1), QString());
    EXPECT_EQ(grid->row(), 2);
    grid->setRows(1);
    EXPECT_EQ(grid->fixedRows(), 1);
    // Cutting to one row lowers fixedRows to 1 and moves the current cell to row 0; the key and
    // the sort after it must still leave a drawable grid.
    EXPECT_EQ(grid->row(), 0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    grid->sort(SheetGrid::SortMode::GenericAscending);
    EXPECT_FALSE(grid->visibleText().isEmpty());
}

namespace {

// One text item the grid painted, with the pen colour in effect at the time.
struct DrawnText
{
    QString text;
    QFont font;
    QPointF at;
    QColor color;
};

// A paint engine that keeps the texts drawn on it, with their fonts and positions.
class TextRecordingEngine : public QPaintEngine
{
public:
    // With AllFeatures, QPainter does not emulate any feature, so every text reaches drawTextItem
    // as a text item.
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Only the pen colour is tracked, so each recorded text gets the colour it was drawn in.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen().color();
    }
    // Pixmaps and polygons are accepted and ignored; only texts are kept.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        texts.append({item.text(), item.font(), at, m_pen});
    }
    Type type() const override { return User; }

    QList<DrawnText> texts;

private:
    QColor m_pen;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    // paintEngine() is const, so the engine must be mutable to be handed out.
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable TextRecordingEngine engine;

protected:
    // The device is 800 x 600 pixels at 96 dpi. The millimetre sizes match that: 800 / 96 × 25.4 ≈
    // 211 and 600 / 96 × 25.4 ≈ 158.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 600;
        case PdmWidthMM:
            return 211;
        case PdmHeightMM:
            return 158;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a device pixel ratio of 1, the scaled ratio equals the scale factor itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};

} // namespace

// The rule of a text wider than its cell: whole while it fits, shrunk down to the floor, then
// cut at its end; never with its beginning lost.
TEST(CellTextFit, WideTextsShrinkThenLoseOnlyTheirEnd)
{
    // A fixed 10-point font keeps the widths below independent of the platform's default size.
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    const QFontMetricsF metrics(font);
    struct Case
    {
        const char *what;
        QString text;
        qreal widthShare; // of the text's own width
        bool shrunk;
        bool cut;
    };
    // The width is a share of the text's widest line: at 1.2 it fits, at 0.85 shrinking is enough,
    // and at 0.4 even the smallest font is too wide, so the text is also cut.
    const Case cases[] = {
        {"fits", u"酒井"_s, 1.2, false, false},
        {"a little too wide", u"佐々木 健一"_s, 0.85, true, false},
        {"far too wide", u"佐々木 健一"_s, 0.4, true, true},
        {"two lines, the second too wide", u"1-1\n佐々木 健一"_s, 0.8, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qreal natural = 0;
        for (const QString &line : c.text.split(u'\n'))
            natural = std::max(natural, metrics.horizontalAdvance(line));
        // natural is the advance of the widest line, so in the two-line case the second line sets
        // the width.
        const qreal width = natural * c.widthShare;
        const FittedCellText fitted = fitCellText(font, c.text, width);
        EXPECT_EQ(fitted.shrunk, c.shrunk);
        EXPECT_EQ(fitted.cut, c.cut);
        // The font stays between the floor share of 10 points and 10 points; 1e-6 absorbs
        // floating-point rounding.
        EXPECT_GE(fitted.font.pointSizeF(), 10 * kCellFontFloor - 1e-6);
        EXPECT_LE(fitted.font.pointSizeF(), 10.0);
        const QFontMetricsF fittedMetrics(fitted.font);
        const QStringList lines = fitted.text.split(u'\n');
        const QStringList original = c.text.split(u'\n');
        // Fitting never adds or removes lines.
        ASSERT_EQ(lines.size(), original.size());
        for (int i = 0; i < lines.size(); ++i) {
            // Each fitted line must fit the width, within 0.01 of rounding.
            EXPECT_LE(fittedMetrics.horizontalAdvance(lines[i]), width + 0.01);
            // What is shown is the beginning of the line, with a mark when its end is gone.
            if (lines[i] == original[i])
                continue;
            // A line may differ from the original only in a cut case. It then ends with "…", keeps
            // the original's beginning, and keeps at least one character before the mark.
            ASSERT_TRUE(c.cut);
            EXPECT_TRUE(lines[i].endsWith(u'…'));
            EXPECT_TRUE(original[i].startsWith(lines[i].chopped(1)));
            EXPECT_FALSE(lines[i].chopped(1).isEmpty());
        }
    }
}

// A centred name in a narrow column is drawn from its first character, inside its cell.
TEST_F(SheetGridTest, NameWiderThanItsCellKeepsItsBeginningInsideTheCell)
{
    // A 4-unit centred column is too narrow for "佐々木 健一" but wide enough for "酒井".
    grid->setColWidth(2, 4);
    grid->setColAlignment(2, Qt::AlignCenter);
    grid->setTextMatrix(2, 2, u"佐々木 健一"_s);
    grid->setTextMatrix(3, 2, u"酒井"_s);
    const QRect cell = grid->cellRect(2, 2);

    TextRecordingDevice device;
    // Rendering into the recording device collects every text the viewport draws.
    grid->viewport()->render(&device);
    const QFontMetricsF normal(grid->font());
    bool sawName = false;
    bool sawShort = false;
    for (const DrawnText &drawn : std::as_const(device.engine.texts)) {
        if (drawn.text.startsWith(u"佐々木"_s)) {
            sawName = true;
            const QFontMetricsF metrics(drawn.font);
            EXPECT_GE(drawn.at.x(), cell.left());
            // QRect::right() is left + width - 1, so right() + 1 is the cell's outer edge.
            EXPECT_LE(drawn.at.x() + metrics.horizontalAdvance(drawn.text), cell.right() + 1);
            EXPECT_LT(drawn.font.pointSizeF(), grid->font().pointSizeF());
        }
        if (drawn.text == u"酒井"_s) {
            sawShort = true;
            EXPECT_EQ(drawn.font.pointSizeF(), grid->font().pointSizeF());
        }
        // No drawn text starts at its second character; the name's first character is never lost.
        EXPECT_FALSE(drawn.text.startsWith(u"々"_s));
    }
    EXPECT_TRUE(sawName);
    EXPECT_TRUE(sawShort);
}

// Text without a colour of its own stays readable on a dark grade colour.
TEST_F(SheetGridTest, DefaultTextIsReadableOnDarkBackgrounds)
{
    struct Case
    {
        QString text;
        QColor back;
        QColor fore; // set by the screen, or invalid
        QColor drawn;
    };
    // Dark backgrounds get white text, while yellow, no colour and white get black. A colour set
    // by the screen is used as it is.
    const Case cases[] = {
        {u"暗赤"_s, QColor(192, 0, 0), QColor(), Qt::white},
        {u"青緑"_s, QColor(0, 128, 128), QColor(), Qt::white},
        {u"黄色"_s, QColor(255, 255, 0), QColor(), Qt::black},
        {u"白地"_s, QColor(), QColor(), Qt::black},
        {u"指定"_s, QColor(0, 0, 128), QColor(255, 255, 0), QColor(255, 255, 0)},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        grid->setTextMatrix(2 + i, 2, cases[i].text);
        grid->setCellBackColor(2 + i, 2, cases[i].back);
        grid->setCellForeColor(2 + i, 2, cases[i].fore);
    }
    // The current cell is moved off column 2, so none of the tested cells is drawn as the current
    // cell.
    grid->setCurrentCell(2, 5);
    TextRecordingDevice device;
    grid->viewport()->render(&device);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto found = std::find_if(device.engine.texts.begin(), device.engine.texts.end(),
                                        [&c](const DrawnText &d) { return d.text == c.text; });
        ASSERT_NE(found, device.engine.texts.end());
        // rgb() compares only red, green and blue, ignoring alpha.
        EXPECT_EQ(found->color.rgb(), c.drawn.rgb());
    }
}
