/*
 * Tests the class timetable overview screen (frmClass) through simulated clicks, keys and printing
 * against a small in-memory school. The fixture builds seven classes with a six-day week, a double
 * booking of 1-3 on Monday period 2 and a group lesson for 1-1 and 1-2 on Tuesday period 3. The
 * tests then check four things: the overview and by-class layouts, the double-booking and
 * free-period tabs, PDF printing and clipboard copy, and a special timetable. They also check that
 * double-clicking or pressing Enter opens the class week screen (frmKumi) at the right class.
 */
#include "views/screens/frmClass.h"
#include "board/LessonCodes.h"
#include "print/screens/PrintTarget.h"
#include "special/SpecialTimetable.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "support/TestSchool.h"
#include "ui/screens/ScreenLinks.h"
#include "views/screens/frmKumi.h"
#include "views/screens/ViewScreens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// Each test gets a fresh school, so placements made in one test never reach another.
class frmClassTest : public ::testing::Test
{
protected:
    frmClassTest()
    {
        // Three grades of 3, 2 and 2 classes give seven classes, and the period counts give 6*5+4
        // = 34 periods a week.
        school.classes(3, 2, 2).periods({6, 6, 6, 6, 6, 4});
        school.settings().KyoukaColor[4] = 0x10A0F0;
        school.teacher(7, u"山田"_s, 4).assign(u"1-3"_s, u"数学"_s, 3);
        school.teacher(12, u"鈴木"_s, 2).assign(u"1-3"_s, u"英語"_s, 4);
        school.teacher(15, u"佐藤"_s, 9);
        school.teacher(16, u"高橋"_s, 9);
        school.group(u"1-A"_s, u"芸術"_s, 2)
            .classes({1, 2})
            .lesson(15, u"音楽"_s, 1)
            .lesson(16, u"美術"_s, 2);
        school.place(7, 1, 2, u"1-3"_s);
        school.place(12, 1, 2, u"1-3"_s); // 1-3 twice on Monday period 2
        // The group lesson lands on Tuesday period 3 for classes 1 and 2, which the overview shows
        // under 1-1 and 1-2.
        school.placeGroup(u"1-A"_s, 2, 3);
        // Sends every print to the PDF target, so each test can set PresetPdfFile and count the
        // pages written.
        ctx().print.PrinterName = PrintTarget::pdfEntry();
        // Makes the view screens available, so double-clicks and Enter can open the class week
        // screen.
        provideViewScreens(ctx());
    }
    // Closes the week windows opened by double-clicks, so no window outlives its test's school.
    ~frmClassTest() override { test::closeOpenWindows(); }

    AppContext &ctx() { return school.ctx(); }

    // Waits until the window is active, because the keyboard tests (Ctrl+P, Return) need focus
    // there; it uses EXPECT because gtest's ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<frmClass> open()
    {
        auto screen = std::make_unique<frmClass>(ctx(), regularViewSource(ctx()));
        screen->show();
        QApplication::setActiveWindow(screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return screen;
    }

    // Clicks the tab's centre, so the switch goes through the same path as a user's click rather
    // than setCurrentIndex.
    static void clickTab(frmClass &screen, int tab)
    {
        QTabBar *bar = screen.tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    TestSchool school;
};

TEST_F(frmClassTest, ShowsTheClassesByWeekdayAndTheirDoubleBookings)
{
    auto screen = open();
    SheetGrid *sheet = screen->sheet();
    EXPECT_EQ(screen->windowTitle(), u"クラス別時間割一覧表"_s);
    const int row13 = screen->overview().rowOfClass(u"1-3"_s);
    // Overview columns are slotIndex shifted by one, because column 0 holds the class code.
    const int monday2 = slotIndex(1, 2) + 1;
    EXPECT_EQ(sheet->textMatrix(row13, 0), u"1-3"_s);
    EXPECT_EQ(sheet->textMatrix(row13, monday2), u"英語"_s); // the later teacher
    // Each class takes two rows: subject on its own row, teacher or group name on the row below.
    EXPECT_EQ(sheet->textMatrix(row13 + 1, monday2), u"鈴木"_s);
    const int tuesday3 = slotIndex(2, 3) + 1;
    for (const QString &code : {u"1-1"_s, u"1-2"_s}) {
        const int row = screen->overview().rowOfClass(code);
        EXPECT_EQ(sheet->textMatrix(row, tuesday3), u"芸術"_s);
        EXPECT_EQ(sheet->textMatrix(row + 1, tuesday3), u"1-A"_s);
    }
    // Saturday has four periods; the others are hidden.
    EXPECT_GT(sheet->colWidthPixels(slotIndex(6, 4) + 1), 0);
    EXPECT_EQ(sheet->colWidthPixels(slotIndex(6, 5) + 1), 0);

    clickTab(*screen, frmClass::DoubleTab);
    EXPECT_TRUE(screen->doubleList()->isVisible());
    // One heading row plus the single double booking (1-3, Monday).
    ASSERT_EQ(screen->doubleList()->rows(), 2);
    EXPECT_EQ(screen->doubleList()->textMatrix(1, 1), u"月"_s);
    EXPECT_EQ(screen->doubleList()->textMatrix(1, 3), u"1-3"_s);
    // Print and copy stay off while the double-booking tab is shown.
    EXPECT_FALSE(screen->printAction()->isEnabled());
    EXPECT_FALSE(screen->copyAction()->isEnabled());
}

TEST_F(frmClassTest, DayBoxesHideTheirPeriodsAndTheLayoutSwitchesByClass)
{
    auto screen = open();
    SheetGrid *sheet = screen->sheet();
    QCheckBox *tuesday = screen->dayBox(2);
    ASSERT_NE(tuesday, nullptr);
    // The click goes near the left edge, where the tick indicator sits, so it toggles the box.
    QTest::mouseClick(tuesday, Qt::LeftButton, {}, QPoint(4, tuesday->height() / 2));
    EXPECT_FALSE(tuesday->isChecked());
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(sheet->colWidthPixels(slotIndex(2, p) + 1), 0) << p;
    QTest::mouseClick(tuesday, Qt::LeftButton, {}, QPoint(4, tuesday->height() / 2));
    EXPECT_GT(sheet->colWidthPixels(slotIndex(2, 3) + 1), 0);

    // 学級別 chosen from the keyboard.
    screen->layoutBox()->setFocus();
    QTest::keyClick(screen->layoutBox(), Qt::Key_Down);
    ASSERT_TRUE(screen->byClass());
    EXPECT_FALSE(tuesday->isVisible());
    // Two heading columns plus one per class: 2+7.
    EXPECT_EQ(sheet->cols(), 2 + 7);
    EXPECT_EQ(sheet->textMatrix(1, 2), u"1-1"_s);
    // Only the periods with a lesson somewhere, Monday..Friday.
    ASSERT_EQ(sheet->rows(), 4);
    EXPECT_EQ(sheet->textMatrix(2, 0), u"月"_s);
    // Column 2+2 is the third class, 1-3, after 1-1 at 2 and 1-2 at 3; subject and teacher share
    // one cell here.
    EXPECT_EQ(sheet->textMatrix(2, 2 + 2), u"英語\n鈴木"_s);
    EXPECT_EQ(sheet->textMatrix(3, 0), u"火"_s);
    EXPECT_EQ(sheet->textMatrix(3, 2), u"芸術\n1-A"_s);
}

TEST_F(frmClassTest, FreePeriodsAndDoubleClicksOpenTheClassWeek)
{
    auto screen = open();
    clickTab(*screen, frmClass::FreeTab);
    SheetGrid *free = screen->freeList();
    // 7 classes, 34 periods each, three of them taken (1-1, 1-2 and 1-3 once each).
    ASSERT_EQ(free->rows(), 1 + 7 * 34 - 3);
    EXPECT_EQ(free->textMatrix(1, 1), u"1-1"_s);
    EXPECT_TRUE(screen->printAction()->isEnabled());
    // On the free tab, print turns on but copy stays off.
    EXPECT_FALSE(screen->copyAction()->isEnabled());

    // The last free period is 3-2's Saturday period 4.
    const int last = free->rows() - 1;
    EXPECT_EQ(free->textMatrix(last, 2), u"土"_s);
    // Double-clicking a free period opens the week of that row's class as a child of this screen.
    test::doubleClickCell(free, last, 1);
    auto *week = screen->findChild<frmKumi *>();
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->titleLabel()->text(), u"3年 2組 時間割 (担任：)"_s);

    clickTab(*screen, frmClass::OverviewTab);
    const int row13 = screen->overview().rowOfClass(u"1-3"_s);
    // The teacher row of 1-3 on an empty Monday period 1 still opens 1-3; shownIndex 2 is its
    // zero-based place among the seven classes.
    test::doubleClickCell(screen->sheet(), row13 + 1, slotIndex(1, 1) + 1);
    week = nullptr;
    // QTRY_VERIFY polls until the week is shown, so the check does not depend on it opening within
    // the same event.
    QTRY_VERIFY((week = screen->findChild<frmKumi *>()) != nullptr && week->isVisible() &&
                week->week().shownIndex() == 2);
    EXPECT_EQ(week->grid()->textMatrix(2, 1), u"英語\n鈴木"_s);

    // Enter on a class's row does the same.
    screen->sheet()->setFocus();
    screen->sheet()->setCurrentCell(screen->overview().rowOfClass(u"2-1"_s), 3);
    QTest::keyClick(screen->sheet(), Qt::Key_Return);
    // 2-1 is the fourth class, so its zero-based index is 3.
    QTRY_VERIFY((week = screen->findChild<frmKumi *>()) != nullptr && week->isVisible() &&
                week->week().shownIndex() == 3);
}

TEST_F(frmClassTest, PrintsTheOverviewAndTheFreePeriodsToPdf)
{
    QTemporaryDir dir;
    auto screen = open();
    test::ModalAnswerer answerer;
    answerer.acceptPrintDialogs();

    ctx().print.PresetPdfFile = dir.filePath(u"overview.pdf"_s);
    QTest::keyClick(screen->sheet(), Qt::Key_P, Qt::ControlModifier);
    // The whole overview fits on one PDF page.
    EXPECT_EQ(test::pdfPages(ctx().print.PresetPdfFile), 1);
    // The overview is wider than A4 portrait: the dialog first offers to shrink it.
    ASSERT_GE(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts().last().contains(u"クラス別時間割一覧表"_s));

    clickTab(*screen, frmClass::FreeTab);
    ctx().print.PresetPdfFile = dir.filePath(u"free.pdf"_s);
    screen->printAction()->trigger();
    // 235 rows of two lines each.
    EXPECT_GT(test::pdfPages(ctx().print.PresetPdfFile), 5);
    ASSERT_GE(answerer.count(), 2);
    // The last dialog is the free list's, so its text carries that list's heading.
    EXPECT_TRUE(answerer.texts().last().contains(u"(未登録のあるクラス)"_s));
}

TEST_F(frmClassTest, CopiesTheOverview)
{
    auto screen = open();
    // Copying works on the overview tab shown at start; the copied text carries the title as well
    // as the cells.
    screen->copyAction()->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"クラス別時間割一覧表"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"英語"_s));
}

TEST_F(frmClassTest, SpecialTimetableShowsItsDays)
{
    RecordFile table2;
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    auto special = std::make_shared<SpecialTimetable>(table2);
    // Index 0 is unused: day 1 has 2 periods, day 2 none and day 3 three, so only boxes 1 and 3
    // show.
    special->setPeriodCounts({0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0});
    special->setDayHeadings({QString(), u"7/15(月)"_s, u"7/16(火)"_s, u"7/17(水)"_s});
    Week w = special->week(7);
    // Week 7 belongs to teacher 7; the lesson goes to 1-3 on day 3, period 2.
    w.slot[slotIndex(3, 2)] = {u"1-3"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(special->writeWeek(7, w));

    // Built straight from the special timetable, with no activation wait, since this test sends no
    // keys.
    frmClass screen(ctx(), ViewSource{special});
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"クラス別特別時間割一覧表"_s);
    EXPECT_EQ(screen.sheet()->cols(), 82);
    EXPECT_EQ(screen.sheet()->textMatrix(0, 1), u"月/日"_s);
    const int row13 = screen.overview().rowOfClass(u"1-3"_s);
    EXPECT_EQ(screen.sheet()->textMatrix(row13, slotIndex(3, 2) + 1), u"数学"_s);
    EXPECT_TRUE(screen.dayBox(1)->isVisible());
    EXPECT_EQ(screen.dayBox(1)->text(), u"7/15(月)"_s);
    EXPECT_FALSE(screen.dayBox(2)->isVisible()); // no periods
    EXPECT_TRUE(screen.dayBox(3)->isVisible());
    for (int d = 4; d <= 10; ++d)
        EXPECT_FALSE(screen.dayBox(d)->isVisible()) << d;
    EXPECT_EQ(screen.freeList()->textMatrix(0, 2), u"月/日"_s);

    // The class week opened from here is handed the same special timetable: its days and
    // the lesson written above, not the regular week.
    int position = 0;
    // Class positions run from 1 to classCount, so 0 left after the loop means 1-3 was not found.
    for (int p = 1; p <= screen.overview().classCount(); ++p) {
        if (screen.overview().classCode(p) == u"1-3"_s)
            position = p;
    }
    ASSERT_GT(position, 0);
    screen.openClassWeek(position);
    frmKumi *week = nullptr;
    // Looks for the opened week among the visible top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *k = qobject_cast<frmKumi *>(w); k && k->isVisible())
            week = k;
    }
    ASSERT_NE(week, nullptr);
    EXPECT_TRUE(week->special());
    EXPECT_EQ(week->grid()->textMatrix(0, 1), u"7/15(月)"_s);
    // Only the start of the text is checked: row 2 is period 2 and column 3 is the third special
    // day.
    EXPECT_TRUE(week->grid()->textMatrix(2, 3).startsWith(u"数学"_s))
        << week->grid()->textMatrix(2, 3).toStdString();
}

} // namespace
