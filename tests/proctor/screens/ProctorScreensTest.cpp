/*
 * GUI tests for the proctor screens: the frmKantoku table, room grid and print, frmPerson2's grade
 * duties, and frmAnswer's covers. They drive each screen through key events, widgets found by
 * object name and direct calls. ModalAnswerer catches message boxes and print dialogs, so the
 * tests can count and read the messages without blocking. Printing goes to a PDF in a temporary
 * folder through PresetPdfFile, and the pages are then counted.
 */
#include "proctor/ProctorTestUtil.h"

#include "proctor/screens/frmAnswer.h"
#include "proctor/screens/frmKantoku.h"
#include "proctor/screens/frmPerson2.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "ui/screens/CellEditor.h"
#include "ui/screens/SheetGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {
namespace {

using test::ModalAnswerer;
using test::pdfPages;
using test::ProctorSchool;

class ProctorScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nine staff: four with grade 1 duty, three with grade 2 and two with grade 3, which gives
        // the table's 2 + 9 rows.
        for (int id = 1; id <= 4; ++id)
            m_school.member(id, u"1  "_s);
        for (int id = 5; id <= 7; ++id)
            m_school.member(id, u" 2 "_s);
        m_school.member(8, u"  3"_s);
        m_school.member(9, u"  3"_s);
        ctx().setEditEnabled(true);
        ctx().settings.ClassCount = {6, 2, 2, 2};
    }
    AppContext &ctx() { return m_school.school().ctx(); }

    ProctorSchool m_school;
};

TEST_F(ProctorScreens, KantokuTypesMarksAssignsAndPrints)
{
    frmKantoku screen(ctx());
    screen.show();
    SheetGrid *table = screen.table();
    EXPECT_EQ(screen.tabs()->currentIndex(), 2);
    EXPECT_EQ(table->rows(), 2 + 9);
    EXPECT_EQ(screen.book().exam().RoomCount[1], 2);

    // Typing a room into a cell stores it at once.
    screen.roomBox(0)->setText(u"1-1"_s);
    // Row 2 is the first member and column 1 is day 1, period 1, which is slot 0. A key press
    // opens the cell editor with that character, and "-1" completes "1-1".
    table->setCurrentCell(2, 1);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_1);
    auto *editor = screen.findChild<CellEditor *>(u"txtEdit"_s);
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, u"-1"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // Column 33 holds the member's record number, a column the table hides; column 31 shows the
    // member's count.
    const int firstId = screen.book().staffIdOfRecord(table->textMatrix(2, 33).toInt());
    EXPECT_EQ(screen.book().cell(firstId, 0), u"1-1"_s);
    EXPECT_EQ(table->textMatrix(2, 31), u"1"_s);
    EXPECT_EQ(screen.cellInfo(), u"【職員1】第1日月日()1限 <1-1>"_s);

    // The same room for someone else in that period is refused with a message.
    {
        ModalAnswerer answerer;
        table->setCurrentCell(3, 1);
        screen.storeCurrent(u"1-1"_s);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.texts()[0], u"[1-1] は既に登録されています。"_s);
    }
    EXPECT_TRUE(table->textMatrix(3, 1).isEmpty());

    // A member on leave on day 1 keeps the leave through the assignment.
    table->setCurrentCell(4, 2);
    screen.applyMark(MarkCommand::AnnualLeave);
    EXPECT_EQ(table->textMatrix(4, 1), u"年休"_s);
    screen.findChild<QCheckBox *>(u"chkSameClass"_s)->setChecked(false);
    {
        ModalAnswerer answerer; // rooms left without a proctor would be listed
        // No message box is allowed: any rooms left without a proctor would be listed in one.
        screen.runAssignment(true);
        EXPECT_EQ(answerer.count(), 0) << answerer.texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(table->textMatrix(4, 1), u"年休"_s);
    int entries = 0;
    for (int r = 2; r < table->rows(); ++r) {
        for (int c = 1; c <= 30; ++c)
            entries += looksLikeRoom(table->textMatrix(r, c)) ? 1 : 0;
    }
    // Rooms 2+2+2 in periods 1 and 2 of five days.
    EXPECT_EQ(entries, 6 * 10);

    screen.tabs()->setCurrentIndex(3);
    screen.showRoomView();
    EXPECT_FALSE(screen.roomViewCell(1, 0).isEmpty());

    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"table.pdf"_s);
    screen.tabs()->setCurrentIndex(2);
    {
        ModalAnswerer answerer;
        // The print dialogs are accepted, so the output lands in the preset PDF.
        answerer.acceptPrintDialogs();
        screen.printCurrent();
    }
    EXPECT_GE(pdfPages(ctx().print.PresetPdfFile), 1);
    screen.close();
}

TEST_F(ProctorScreens, ExamSetupTabWritesTheExamFile)
{
    frmKantoku screen(ctx());
    screen.show();
    screen.tabs()->setCurrentIndex(1);
    auto *days = screen.findChild<QComboBox *>(u"cboDays"_s);
    days->setCurrentIndex(2);
    SheetGrid *grid = screen.roomGrid();
    grid->setCurrentCell(2, 3); // room 1, day 1 period 3
    QTest::keyClick(grid, Qt::Key_1);
    EXPECT_EQ(grid->textMatrix(2, 3), u"○"_s);
    screen.dateBox(1)->setText(u"7/1(月)"_s);
    screen.roomBox(0)->setText(u"1 -1"_s);
    // Closing the screen must write the exam file: a new Proctoring reads the days, the room use,
    // the date and the room text back.
    screen.close();

    Proctoring book(ctx());
    book.RoomOpen();
    ASSERT_TRUE(book.ExamOpen(0));
    EXPECT_EQ(book.exam().ExamDays, 3);
    // Room 1, slot 2 is day 1, period 3, the grid cell set to ○ above.
    EXPECT_TRUE(book.exam().used(1, 2));
    EXPECT_EQ(book.exam().dates[1], u"7/1(月)"_s);
    EXPECT_EQ(book.roomText(1), u"1 -1"_s);
}

TEST_F(ProctorScreens, GradeDutiesAutoAndSave)
{
    m_school.school()
        .teacher(20, u"担当"_s)
        .assign(u"2-1"_s, u"英"_s, 2)
        .assign(u"3-1"_s, u"英"_s, 2);
    frmPerson2 screen(ctx());
    const int row = screen.sheet()->rows() - 1;
    EXPECT_EQ(screen.sheet()->textMatrix(row, 2), u"担当"_s);
    // countText(1) shows the four staff with grade 1 duty.
    EXPECT_EQ(screen.countText(1), u"4"_s);
    // Teacher 20 teaches classes of grades 2 and 3, so autoSetting marks the grade 2 and grade 3
    // columns, 5 and 6.
    screen.autoSetting();
    EXPECT_TRUE(screen.isModified());
    EXPECT_EQ(screen.sheet()->textMatrix(row, 5), u"○"_s);
    EXPECT_EQ(screen.sheet()->textMatrix(row, 6), u"○"_s);
    // Typing 1 in the grade-1 column sets it, 0 clears.
    screen.sheet()->setCurrentCell(row, 4);
    QTest::keyClick(screen.sheet(), Qt::Key_1);
    EXPECT_EQ(screen.sheet()->textMatrix(row, 4), u"○"_s);
    screen.BuntanSave();
    EXPECT_FALSE(screen.isModified());
    // After BuntanSave the last row's master record holds all three grades.
    EXPECT_EQ(ctx().store.master(row).gradeDuty, u"123"_s);
}

TEST_F(ProctorScreens, CoversPrintOnePagePerRoom)
{
    frmKantoku screen(ctx());
    screen.show();
    {
        ModalAnswerer answerer;
        screen.runAssignment(true);
    }
    screen.tabs()->setCurrentIndex(3);
    QMetaObject::invokeMethod(screen.findChild<QWidget *>(u"cmdAnswer"_s), "click");
    frmAnswer *covers = screen.answerScreen();
    ASSERT_NE(covers, nullptr);
    // The cover screen lists two rows here, one for each grade 1 room.
    ASSERT_EQ(covers->rows().size(), 2);
    EXPECT_TRUE(covers->rows()[0].print);

    {
        ModalAnswerer answerer;
        // Printing is refused with a message until a subject name is given.
        EXPECT_FALSE(covers->printCovers()); // no subject yet
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.texts()[0], u"科目名を登録して下さい"_s);
    }
    covers->subjectField()->setText(u"数学Ⅰ"_s);
    covers->setterField()->setText(u"山田"_s);
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"covers.pdf"_s);
    {
        ModalAnswerer answerer;
        answerer.acceptPrintDialogs();
        EXPECT_TRUE(covers->printCovers());
    }
    // One page for each of the two cover rows.
    EXPECT_EQ(pdfPages(ctx().print.PresetPdfFile), 2);
    screen.close();
}

} // namespace
} // namespace soranowa

namespace soranowa {
namespace {

// The proctor table hides its record numbers, the room-use grid heads its periods with their
// day, and データチェック runs over the whole table from the menu.
TEST_F(ProctorScreens, TableHeadingsAndWholeTableCheck)
{
    frmKantoku screen(ctx());
    screen.show();
    // The hidden record-number column has zero width.
    EXPECT_EQ(screen.table()->colWidthPixels(33), 0);
    SheetGrid *rooms = screen.roomGrid();
    EXPECT_GT(rooms->rowHeightPixels(0), 0);
    EXPECT_EQ(rooms->textMatrix(0, 1), u"第1日"_s);
    // "第2日" at column 7 means that each day's heading spans six period columns.
    EXPECT_EQ(rooms->textMatrix(0, 7), u"第2日"_s);
    EXPECT_EQ(rooms->mergedRange(0, 2).left(), 1); // one heading over the day's periods

    screen.roomBox(0)->setText(u"1-1"_s);
    screen.book().CellStore(1, slotOf(1, 1), u"1-1"_s);
    ModalAnswerer answerer;
    // Only day 1, period 1 has a proctor, so the whole-table check finds the other rooms in use
    // and lists the first ones, then "ほか". The stored "1-1" at period 1 is not among them.
    screen.findChild<QAction *>(u"mnuCheck"_s)->trigger();
    ASSERT_EQ(answerer.count(), 1);
    // Rooms in use without a proctor, found all over the table, not only at the cell.
    EXPECT_TRUE(answerer.texts()[0].contains(u"の監督割に問題が"_s));
    EXPECT_TRUE(answerer.texts()[0].contains(u"第1日2限"_s)) << answerer.texts()[0].toStdString();
    EXPECT_TRUE(answerer.texts()[0].contains(u"ほか"_s));
    EXPECT_FALSE(answerer.texts()[0].contains(u"第1日1限 1-1:"_s));
}

} // namespace
} // namespace soranowa
