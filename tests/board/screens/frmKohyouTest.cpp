/*
 * Drives the personal timetable screen frmKohyou with simulated mouse and keys over a school where
 * 田中 (staff 7) has 数学 for 1-3 on Monday 1 and 山田 (staff 8) has 英語 for 1-3 on Wednesday 3. The
 * tests cover what the screen shows, swaps by dragging onto a candidate, undo and redo, refused
 * drags and drops, forced registration, closing and emptying periods, protected data, printing
 * several teachers to a PDF and the teacher filters. Message boxes are answered by ModalAnswerer,
 * whose recorded texts the tests check.
 */
#include "board/screens/frmKohyou.h"

#include "board/screens/BoardScreenFixture.h"
#include "board/screens/frmSerch.h"
#include "print/screens/PrintTarget.h"
#include "support/gui/ModalAnswerer.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using test::cellCenter;
using test::clickCell;

namespace {

// Grid cells are (row = period, column = day).
class frmKohyouTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::prepareBoardSchool(school);
        school.teacher(7, u"田中"_s, 2).assign(u"1-3"_s, u"数学"_s, 3, 103);
        school.teacher(8, u"山田"_s, 1).assign(u"1-3"_s, u"英語"_s, 4, 103);
        school.place(7, 1, 1, u"1-3"_s);
        school.place(8, 3, 3, u"1-3"_s);
        // Printing goes to the PDF entry, so the print test can count the pages of the file it
        // writes.
        ctx().print.PrinterName = PrintTarget::pdfEntry();
    }

    AppContext &ctx() { return school.ctx(); }

    // Uses EXPECT, as gtest's ASSERT macros only work in functions returning void; a screen that
    // fails to activate still comes back and the test goes on.
    std::unique_ptr<frmKohyou> open(int staffId)
    {
        auto screen = std::make_unique<frmKohyou>(ctx());
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        EXPECT_TRUE(screen->selectTeacher(staffId));
        return screen;
    }

    // Between press and release the pointer first moves to the cell below the start, so it has
    // left the start cell before reaching the target.
    static void drag(SheetGrid *grid, int fromRow, int fromCol, int toRow, int toCol)
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, fromRow, fromCol));
        QTest::mouseMove(grid->viewport(), cellCenter(grid, fromRow + 1, fromCol));
        QTest::mouseMove(grid->viewport(), cellCenter(grid, toRow, toCol));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, toRow, toCol));
    }

    test::TestSchool school;
};

TEST_F(frmKohyouTest, ShowsTheWeekAndThePlacedCounts)
{
    auto screen = open(7);
    EXPECT_EQ(screen->windowTitle(), u"個人の時間割"_s);
    EXPECT_EQ(screen->nameLabel()->text(), u"田中 先生"_s);
    // One lesson is placed.
    EXPECT_EQ(screen->totalLabel()->text(), u"1時間"_s);
    SheetGrid *grid = screen->sheet();
    EXPECT_EQ(grid->textMatrix(0, 1), u"月"_s);
    EXPECT_EQ(grid->textMatrix(1, 1), u"1-3\n数学"_s);
    // GradeColor[1], set by prepareBoardSchool, colours the grade 1 class.
    EXPECT_EQ(grid->cellBackColor(1, 1), QColor(0xC0, 0xFF, 0xC0)); // grade 1
    EXPECT_EQ(grid->colWidthPixels(6), 0);                          // no Saturday
    SheetGrid *entries = screen->entryGrid();
    EXPECT_EQ(entries->textMatrix(1, 0), u"1-3"_s);
    // Three lessons assigned and one placed show as 1 − 3 = −2.
    EXPECT_EQ(entries->textMatrix(1, 4), u"-2"_s);
}

TEST_F(frmKohyouTest, DraggingOntoAYellowCellSwapsWithTheColleague)
{
    // Cancel runs first on a new screen and changes nothing, so the agreed swap also starts from
    // the fixture's week.
    for (const bool agree : {false, true}) {
        auto screen = open(7);
        SheetGrid *grid = screen->sheet();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 1));
        // Wednesday 3, where 山田 teaches the same class, is marked yellow as a place to swap with.
        EXPECT_EQ(grid->cellBackColor(3, 3), QColor(255, 255, 0));
        frmSerch *candidates = screen->candidates();
        ASSERT_TRUE(candidates);
        EXPECT_TRUE(candidates->isVisible());
        EXPECT_EQ(candidates->label2()->text(), u"[月曜1限の移動先一覧]"_s);
        ASSERT_EQ(candidates->grid()->rows(), 2);
        const QStringList row = {
            candidates->grid()->textMatrix(1, 0), candidates->grid()->textMatrix(1, 1),
            candidates->grid()->textMatrix(1, 2), candidates->grid()->textMatrix(1, 3),
            candidates->grid()->textMatrix(1, 4)};
        // Day, period, colleague, subject and 8, which is 山田's staff number.
        EXPECT_EQ(row, (QStringList{u"水"_s, u"3"_s, u"山田"_s, u"英語"_s, u"8"_s}));

        test::ModalAnswerer answerer(agree ? QMessageBox::Ok : QMessageBox::Cancel);
        drag(grid, 1, 1, 3, 3);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.texts()[0], u"1-3(数学)を山田先生の授業と交換しますか？"_s);
        // The lessons trade places: 田中's 数学 moves to Wednesday 3 and 山田's 英語 to Monday 1.
        if (agree) {
            EXPECT_EQ(school.slot(7, 3, 3).label, u"数学"_s);
            EXPECT_TRUE(school.slot(7, 1, 1).code.isEmpty());
            EXPECT_EQ(school.slot(8, 1, 1).code, u"1-3"_s);
            EXPECT_EQ(school.slot(8, 1, 1).label, u"英語"_s);
            EXPECT_TRUE(school.slot(8, 3, 3).code.isEmpty());
            EXPECT_EQ(grid->textMatrix(3, 3), u"1-3\n数学"_s);
            EXPECT_EQ(ctx().TableChanged, -1);
        } else {
            EXPECT_EQ(school.slot(7, 1, 1).label, u"数学"_s);
            EXPECT_EQ(school.slot(8, 3, 3).label, u"英語"_s);
        }
    }
}

// The swap is one action: Ctrl+Z takes both teachers' lessons back, Ctrl+Y does it again, and
// the screen shows each state.
TEST_F(frmKohyouTest, ASwapIsUndoneAndRedoneWithTheKeys)
{
    // Set for this test only; the guard writes 0 back when the test returns, even after a failed
    // ASSERT.
    qputenv("SORANOWA_HISTORY", "1");
    const auto historyOff = qScopeGuard([] { qputenv("SORANOWA_HISTORY", "0"); });
    auto screen = open(7);
    SheetGrid *grid = screen->sheet();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 1));
    {
        test::ModalAnswerer answerer(QMessageBox::Ok);
        drag(grid, 1, 1, 3, 3);
    }
    ASSERT_EQ(school.slot(7, 3, 3).label, u"数学"_s);
    ASSERT_EQ(school.slot(8, 1, 1).label, u"英語"_s);

    // Back in the personal timetable's window (the candidates' window had the focus).
    QApplication::setActiveWindow(screen.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // One Ctrl+Z restores both teachers' lessons and the grid.
    QTest::keyClick(screen.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(school.slot(7, 1, 1).label, u"数学"_s);
    EXPECT_EQ(school.slot(8, 3, 3).label, u"英語"_s);
    EXPECT_TRUE(school.slot(7, 3, 3).code.isEmpty());
    EXPECT_TRUE(school.slot(8, 1, 1).code.isEmpty());
    EXPECT_EQ(grid->textMatrix(1, 1), u"1-3\n数学"_s);
    EXPECT_TRUE(grid->textMatrix(3, 3).isEmpty());

    QTest::keyClick(screen.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(school.slot(7, 3, 3).label, u"数学"_s);
    EXPECT_EQ(school.slot(8, 1, 1).label, u"英語"_s);
    EXPECT_EQ(grid->textMatrix(3, 3), u"1-3\n数学"_s);
}

TEST_F(frmKohyouTest, ADropOutsideTheCandidatesDoesNothing)
{
    auto screen = open(7);
    SheetGrid *grid = screen->sheet();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 1));
    test::ModalAnswerer answerer;
    // Tuesday 4 (row 4, column 2) is no candidate: no dialog, no change; school.slot takes (staff,
    // day, period), whereas the grid takes (period, day).
    drag(grid, 1, 1, 4, 2);
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(school.slot(7, 1, 1).code, u"1-3"_s);
    EXPECT_TRUE(school.slot(7, 2, 4).code.isEmpty());
}

TEST_F(frmKohyouTest, LongHomeroomCannotBeDragged)
{
    // LHR on Friday 6, which the grid shows at row 6, column 5.
    school.lhr(7, 5, 6, u"1-3"_s);
    auto screen = open(7);
    test::ModalAnswerer answerer;
    // Press and release on the same cell: the message comes without any drag.
    QTest::mousePress(screen->sheet()->viewport(), Qt::LeftButton, {},
                      cellCenter(screen->sheet(), 6, 5));
    QTest::mouseRelease(screen->sheet()->viewport(), Qt::LeftButton, {},
                        cellCenter(screen->sheet(), 6, 5));
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.texts()[0], u"LHRの個別変更は出来ません。"_s);
}

TEST_F(frmKohyouTest, ALessonThatBreaksARuleIsStoredOnlyWhenForced)
{
    school.place(8, 2, 1, u"1-3"_s); // 山田 teaches 1-3 on Tuesday 1
    // Cancel first, then Ok: the refused write leaves the slot empty, so the forced one meets the
    // same clash.
    for (const bool force : {false, true}) {
        auto screen = open(7);
        SheetGrid *grid = screen->sheet();
        clickCell(grid, 1, 2, Qt::RightButton);
        QMenu *menu = screen->dataMenu();
        QTRY_VERIFY(menu->isVisible());
        EXPECT_EQ(screen->findChild<QAction *>(u"mnuYJ"_s)->text(),
                  u"火曜日1限に、以下のデータを書き込みます"_s);
        QAction *koma = screen->findChild<QAction *>(u"mnuKoma0"_s);
        ASSERT_TRUE(koma->isVisible());
        EXPECT_EQ(koma->text(), u"1-3 /数学"_s);
        test::ModalAnswerer answerer(force ? QMessageBox::Ok : QMessageBox::Cancel);
        // Chosen with Return on the active action, as a person would in the open menu.
        menu->setActiveAction(koma);
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_EQ(answerer.count(), 1);
        // Class 1-3 already has 山田's 英語 on Tuesday 1, which the message names.
        EXPECT_TRUE(
            answerer.texts()[0].contains(u"ここには既に [1-3/英語] が登録されています。"_s));
        EXPECT_TRUE(answerer.texts()[0].endsWith(u"強制的に登録しますか"_s));
        EXPECT_EQ(school.slot(7, 2, 1).code, force ? u"1-3"_s : QString());
        EXPECT_EQ(grid->textMatrix(1, 2).isEmpty(), !force);
    }
}

TEST_F(frmKohyouTest, TheMenuClosesAndEmptiesPeriods)
{
    auto screen = open(7);
    SheetGrid *grid = screen->sheet();
    // Tuesday 1..2 closed at once, then Monday 1 emptied.
    grid->select(1, 2, 2, 2);
    screen->findChild<QAction *>(u"mnuDame"_s)->trigger();
    EXPECT_EQ(school.slot(7, 2, 1).code, u"×"_s);
    EXPECT_EQ(school.slot(7, 2, 2).code, u"×"_s);
    EXPECT_EQ(grid->cellBackColor(2, 2), QColor(192, 192, 192));
    clickCell(grid, 1, 1);
    screen->findChild<QAction *>(u"mnuDelete"_s)->trigger();
    EXPECT_TRUE(school.slot(7, 1, 1).code.isEmpty());
    // Closed periods do not count, so after emptying Monday 1 the total is 0.
    EXPECT_EQ(screen->totalLabel()->text(), u"0時間"_s);
}

TEST_F(frmKohyouTest, ProtectedDataOffersNoChanges)
{
    ctx().setEditEnabled(false);
    auto screen = open(7);
    SheetGrid *grid = screen->sheet();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(grid, 1, 1));
    // Without editing, neither the candidates window nor the data menu opens.
    EXPECT_FALSE(screen->candidates());
    clickCell(grid, 1, 1, Qt::RightButton);
    EXPECT_FALSE(screen->dataMenu()->isVisible());
}

TEST_F(frmKohyouTest, PrintsEverySelectedTeacherOnItsOwnPage)
{
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"personal.pdf"_s);
    auto screen = open(7);
    QListWidget *list = screen->teacherList();
    // Both teachers of the school are listed.
    ASSERT_EQ(list->count(), 2);
    // A click on the first, a Ctrl+click on the second.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(list->selectedItems().size(), 2);
    // The teacher clicked last is the one shown.
    EXPECT_EQ(screen->nameLabel()->text(), u"山田 先生"_s);
    // A plain click selects only the first again; three Ctrl+clicks on the second toggle it on,
    // off and on, leaving two selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(list->selectedItems().size(), 2);
    test::ModalAnswerer answerer;
    // Print dialogs are accepted, so the job runs to the preset PDF file.
    answerer.acceptPrintDialogs();
    screen->findChild<QAction *>(u"print"_s)->trigger();
    // One page for each selected teacher.
    EXPECT_EQ(test::pdfPages(ctx().print.PresetPdfFile), 2);
    // The teacher shown before printing is shown again.
    EXPECT_EQ(screen->nameLabel()->text(), u"山田 先生"_s);
}

TEST_F(frmKohyouTest, FiltersListTheTeachersOfAnArea)
{
    auto screen = open(7);
    // Only 山田 remains in the list and is shown.
    screen->setSubjectFilter(1);
    ASSERT_EQ(screen->teacherList()->count(), 1);
    EXPECT_EQ(screen->nameLabel()->text(), u"山田 先生"_s);
    test::ModalAnswerer answerer;
    QComboBox *type = screen->staffTypeBox();
    type->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for user changes, so it is
    // emitted here.
    emit type->activated(2);
    // QTRY_COMPARE polls until the answerer has met the message box.
    QTRY_COMPARE(answerer.count(), 1);
    EXPECT_EQ(answerer.texts()[0], u"該当の教師がいません。"_s);
    // With no teacher to show, the name label is cleared.
    EXPECT_TRUE(screen->nameLabel()->text().isEmpty());
}

} // namespace
