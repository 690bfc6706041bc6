/*
 * Tests the per-class list of lesson teachers for one grade. The school has two 数学 teachers in
 * class 1-3 and a 理科 group of two teachers spanning classes 1 to 4. Column headers carry each
 * class's total hours, rows follow the subject lines in area order, and the area and grade boxes
 * are driven from the keyboard. Double clicks and Return ask ScreenLinks for a lesson card with
 * the teacher's id, and the fixture withdraws that provider at teardown.
 */
#include "board/screens/frmTantou.h"
#include "print/screens/PrintTarget.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "support/TestSchool.h"
#include "ui/screens/ScreenLinks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class frmTantouTest : public ::testing::Test
{
protected:
    frmTantouTest()
    {
        school.classes(4, 4, 4);
        school.settings().KyoukaList[4] = u"数学"_s;
        school.settings().KyoukaList[5] = u"理科"_s;
        school.teacher(7, u"山田"_s, 4)
            .assign(u"1-3"_s, u"数学"_s, 3)
            .assign(u"2-1"_s, u"数学"_s, 4);
        school.teacher(12, u"鈴木"_s, 4).assign(u"1-3"_s, u"数学"_s, 3);
        school.teacher(15, u"佐藤"_s, 5);
        school.teacher(16, u"高橋"_s, 5);
        school.group(u"1-A"_s, u"理科選択"_s, 2)
            .classes({1, 2, 3, 4})
            .lesson(15, u"化学"_s)
            .lesson(16, u"物理"_s);
        ctx().print.PrinterName = PrintTarget::pdfEntry();
    }
    // The LessonCard provider a test registers captures a local list by reference, so it is
    // withdrawn after every test.
    ~frmTantouTest() override { ScreenLinks::instance().withdraw(ScreenId::LessonCard); }

    AppContext &ctx() { return school.ctx(); }

    TestSchool school;
};

TEST_F(frmTantouTest, ListsAGradeAndFiltersByArea)
{
    frmTantou screen(ctx());
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    SheetGrid *sheet = screen.sheet();
    EXPECT_EQ(screen.windowTitle(), u"クラス別担当者一覧"_s);
    ASSERT_EQ(sheet->cols(), 3 + 4);
    // 3 + 3 hours for 山田 and 鈴木 in 1-3 plus the group's 2 gives 8; class 1 has only the group's 2.
    EXPECT_EQ(sheet->textMatrix(0, 5), u"3組(8)"_s); // 数学3 twice and the group's 2
    EXPECT_EQ(sheet->textMatrix(0, 3), u"1組(2)"_s);
    // The subject lines in area order: 数学3 on two rows, then 化学 and 物理.
    ASSERT_EQ(sheet->rows(), 2 + 4);
    EXPECT_EQ(sheet->textMatrix(2, 1), u"数学3"_s);
    EXPECT_EQ(sheet->textMatrix(2, 5), u"山田"_s);
    EXPECT_EQ(sheet->textMatrix(3, 5), u"鈴木"_s);
    // Row 4 is the 化学 line, and class 1 shows 佐藤 with the group's A in front.
    EXPECT_EQ(sheet->textMatrix(4, 3), u"A佐藤"_s);

    // 理科 chosen from the keyboard: the 数学 rows fold away, the totals stay.
    screen.areaBox()->setFocus();
    // Five Down presses move the area box to 理科. The 数学 rows get zero height, while the headers
    // keep the full totals.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(screen.areaBox(), Qt::Key_Down);
    ASSERT_EQ(screen.areaBox()->currentText(), u"理科"_s);
    EXPECT_EQ(sheet->rowHeightPixels(2), 0);
    EXPECT_EQ(sheet->rowHeightPixels(3), 0);
    EXPECT_GT(sheet->rowHeightPixels(4), 0);
    EXPECT_EQ(sheet->textMatrix(0, 5), u"3組(8)"_s);

    // Grade 2.
    screen.gradeBox()->setFocus();
    // One Down press switches to grade 2, where class 1 has only 山田's 2-1 数学 with 4 hours.
    QTest::keyClick(screen.gradeBox(), Qt::Key_Down);
    EXPECT_EQ(sheet->textMatrix(0, 3), u"1組(4)"_s);
}

TEST_F(frmTantouTest, DoubleClickOpensTheTeachersLessonCard)
{
    QList<int> asked;
    ScreenLinks::instance().provide(
        ScreenId::LessonCard, [&](QWidget *, const ScreenRequest &r) { asked << r.teacherId; });
    frmTantou screen(ctx());
    screen.show();
    // Row 3, column 5 is 鈴木 in class 3, id 12.
    test::doubleClickCell(screen.sheet(), 3, 5);
    EXPECT_EQ(asked, QList<int>{12});
    test::doubleClickCell(screen.sheet(), 4, 4);
    EXPECT_EQ(asked, (QList<int>{12, 15})); // A佐藤: the group's prefix is not part of the name
    test::doubleClickCell(screen.sheet(), 2, 3); // an empty cell
    test::doubleClickCell(screen.sheet(), 2, 1); // the subject line
    EXPECT_EQ(asked.size(), 2);
    // Return on the current cell asks for a card the same way a double click does; row 2, column 5
    // is 山田, id 7.
    screen.sheet()->setCurrentCell(2, 5);
    QTest::keyClick(screen.sheet(), Qt::Key_Return);
    EXPECT_EQ(asked, (QList<int>{12, 15, 7}));
}

TEST_F(frmTantouTest, PrintsAndCopiesTheList)
{
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"tantou.pdf"_s);
    frmTantou screen(ctx());
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    test::ModalAnswerer answerer;
    answerer.acceptPrintDialogs();
    // Ctrl+P on the sheet prints one page to the preset PDF, and the one dialog the answerer sees
    // carries the grade's title.
    QTest::keyClick(screen.sheet(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(test::pdfPages(ctx().print.PresetPdfFile), 1);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(u"第１学年クラス別担当者一覧"_s));

    // The copy action puts the same title and the teachers' names on the clipboard.
    screen.copyAction()->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"第１学年クラス別担当者一覧"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"山田"_s));
}

} // namespace
