/*
 * Tests the class week screen (frmKumi) on five classes with a four-period Saturday. The fixture
 * places a normal lesson in 1-3 and a fixed lesson in 1-1. The tests pick classes from the list by
 * mouse or keyboard and check the grid's text, colours and missing periods. They also check that
 * three selected classes print as three PDF pages behind one dialog.
 */
#include "views/screens/frmKumi.h"
#include "board/LessonCodes.h"
#include "print/screens/PrintTarget.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "support/TestSchool.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class frmKumiTest : public ::testing::Test
{
protected:
    frmKumiTest()
    {
        // Grades of 3, 1 and 1 classes give 1-1, 1-2, 1-3, 2-1 and 3-1.
        school.classes(3, 1, 1).periods({6, 6, 6, 6, 6, 4});
        school.settings().KyoukaColor[4] = 0x10A0F0;
        school.teacher(7, u"山田"_s, 4)
            .assign(u"1-3"_s, u"数学"_s, 3)
            .assign(u"1-1"_s, u"数学"_s, 3);
        school.place(7, 1, 2, u"1-3"_s);
        // The final true makes the lesson fixed, which the grid marks with a leading "*".
        school.place(7, 3, 5, u"1-1"_s, u"数学"_s, true); // fixed
        ctx().print.PrinterName = PrintTarget::pdfEntry();
    }

    AppContext &ctx() { return school.ctx(); }

    TestSchool school;
};

TEST_F(frmKumiTest, ShowsTheClassChosenInTheList)
{
    frmKumi screen(ctx(), regularViewSource(ctx()));
    screen.show();
    QListWidget *list = screen.classList();
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(2)->text(), u"1-3"_s);
    EXPECT_TRUE(screen.titleLabel()->text().isEmpty());
    // Nothing is shown or printable until a class is picked.
    EXPECT_FALSE(screen.printAction()->isEnabled());

    test::clickItem(list, 2);
    EXPECT_EQ(screen.titleLabel()->text(), u"1年 3組 時間割 (担任：)"_s);
    SheetGrid *grid = screen.grid();
    // One heading row and column, plus six periods by six days.
    EXPECT_EQ(grid->rows(), 7);
    EXPECT_EQ(grid->cols(), 7);
    EXPECT_EQ(grid->textMatrix(0, 1), u"月"_s);
    EXPECT_EQ(grid->textMatrix(2, 1), u"数学\n山田"_s);
    // Colour 0x10A0F0 shows as F0,A0,10: the stored value is read with red in the low byte.
    EXPECT_EQ(grid->cellBackColor(2, 1), QColor(0xF0, 0xA0, 0x10));
    EXPECT_EQ(grid->textMatrix(5, 6), u"×"_s); // Saturday has four periods
    EXPECT_TRUE(screen.printAction()->isEnabled());

    // Down the list with the keyboard.
    QTest::keyClick(list, Qt::Key_Up);
    // Two steps up from 1-3 reach 1-1.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(screen.titleLabel()->text(), u"1年 1組 時間割 (担任：)"_s);
    EXPECT_EQ(grid->textMatrix(5, 3), u"*数学\n山田"_s);
    EXPECT_TRUE(grid->textMatrix(2, 1).isEmpty());
}

TEST_F(frmKumiTest, PrintsEachSelectedClassOnItsOwnPage)
{
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"classes.pdf"_s);
    frmKumi screen(ctx(), regularViewSource(ctx()));
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    test::clickItem(screen.classList(), 0);
    test::clickItem(screen.classList(), 2, Qt::ControlModifier);
    // Ctrl-clicks add 1-3 and 3-1 to 1-1, giving three classes.
    test::clickItem(screen.classList(), 4, Qt::ControlModifier);

    test::ModalAnswerer answerer;
    answerer.acceptPrintDialogs();
    QTest::keyClick(screen.classList(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(test::pdfPages(ctx().print.PresetPdfFile), 3);
    ASSERT_EQ(answerer.count(), 1); // one print dialog for all of them
    EXPECT_TRUE(answerer.texts()[0].contains(u"1年 1組 時間割"_s));
    // The last class printed is the one left on the screen.
    EXPECT_EQ(screen.titleLabel()->text(), u"3年 1組 時間割 (担任：)"_s);
}

} // namespace
