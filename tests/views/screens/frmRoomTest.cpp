/*
 * Tests the special-room usage screen (frmRoom) for the regular week and for a special timetable.
 * Rooms are rows and periods are columns. When a room is booked twice in a period, its cell marks
 * the later class with "×" and a frame lists the clashes. Double-clicking a cell opens that room
 * in the room week screen (frmExRoom). On a special timetable, only days that have periods get
 * tick boxes, and unticking a day hides its periods.
 */
#include "views/screens/frmRoom.h"
#include "board/LessonCodes.h"
#include "print/screens/PrintTarget.h"
#include "special/SpecialTimetable.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "support/TestSchool.h"
#include "views/screens/frmExRoom.h"
#include "views/screens/ViewScreens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

class frmRoomTest : public ::testing::Test
{
protected:
    frmRoomTest()
    {
        // Nine classes; the room is the last argument to assign: 音楽 is room 1 and 美術 room 2.
        school.classes(3, 3, 3);
        school.settings().GradeColor[2] = 0x80FFFF;
        school.teacher(7, u"山田"_s, 9).assign(u"1-1"_s, u"音楽"_s, 2, 1);
        school.teacher(8, u"川口"_s, 9).assign(u"2-2"_s, u"音楽"_s, 2, 1);
        school.teacher(9, u"森"_s, 9).assign(u"2-3"_s, u"美術"_s, 2, 2);
        school.place(7, 1, 2, u"1-1"_s);
        school.place(8, 1, 2, u"2-2"_s); // room 1 twice on Monday period 2
        school.place(9, 4, 1, u"2-3"_s);
        ctx().print.PrinterName = PrintTarget::pdfEntry();
        // Makes the room week screen available to the double-click.
        provideViewScreens(ctx());
    }
    // Closes the room week window opened by the double-click.
    ~frmRoomTest() override { test::closeOpenWindows(); }

    AppContext &ctx() { return school.ctx(); }

    TestSchool school;
};

TEST_F(frmRoomTest, ShowsTheRoomsAndOpensARoomsWeek)
{
    frmRoom screen(ctx(), regularViewSource(ctx()));
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(screen.windowTitle(), u"特別教室使用状況"_s);
    SheetGrid *grid = screen.grid();
    EXPECT_EQ(grid->textMatrix(2, 0), u"音楽"_s);
    // Room 1 sits on row 2; the later booking, 2-2, is shown and marked "×".
    EXPECT_EQ(grid->textMatrix(2, slotIndex(1, 2)), u"2-2×\n音楽\n川口"_s);
    EXPECT_EQ(grid->textMatrix(3, slotIndex(4, 1)), u"2-3\n美術\n森"_s);
    ASSERT_TRUE(screen.doubleFrame()->isVisible());
    ASSERT_EQ(screen.doubleList()->count(), 2);
    // Each of the two clashing bookings gets its own entry.
    EXPECT_TRUE(screen.doubleList()->item(0)->text().startsWith(u"月2限/1-1"_s));

    // Row 3 is room 2 (美術) and the cell is Thursday period 1.
    test::doubleClickCell(grid, 3, slotIndex(4, 1));
    frmExRoom *week = nullptr;
    QTRY_VERIFY((week = screen.findChild<frmExRoom *>()) != nullptr && week->isVisible());
    EXPECT_EQ(week->titleLabel()->text(), u"[ 美術 ]"_s);
    // The room list selects row 1, which is room 2.
    EXPECT_EQ(week->roomList()->currentRow(), 1);
    EXPECT_EQ(week->grid()->textMatrix(1, 4), u"2-3\n美術\n森"_s);
    // Grade 2's colour 0x80FFFF shows as FF,FF,80: the stored value is read with red in the low
    // byte.
    EXPECT_EQ(week->grid()->cellBackColor(1, 4), QColor(0xFF, 0xFF, 0x80));
}

TEST_F(frmRoomTest, ARoomUsedOnceHasNoDoubleBookingList)
{
    // Emptying 川口's Monday period 2 leaves room 1 with one booking.
    school.setSlot(8, slotIndex(1, 2), TableSlot{});
    frmRoom screen(ctx(), regularViewSource(ctx()));
    screen.show();
    EXPECT_FALSE(screen.doubleFrame()->isVisible());
    EXPECT_EQ(screen.grid()->textMatrix(2, slotIndex(1, 2)), u"1-1\n音楽\n山田"_s);
}

TEST_F(frmRoomTest, PrintsTheRoomsToPdf)
{
    QTemporaryDir dir;
    ctx().print.PresetPdfFile = dir.filePath(u"rooms.pdf"_s);
    frmRoom screen(ctx(), regularViewSource(ctx()));
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    test::ModalAnswerer answerer;
    answerer.acceptPrintDialogs();
    QTest::keyClick(screen.grid(), Qt::Key_P, Qt::ControlModifier);
    // 41 rows (the periods and 40 rooms) of three lines each, shrunk to the paper's width
    // when the dialog offers it.
    EXPECT_GE(test::pdfPages(ctx().print.PresetPdfFile), 1);
    ASSERT_GE(answerer.count(), 1);
    // The last dialog's text carries the printed heading.
    EXPECT_TRUE(answerer.texts().last().contains(u"使用教室時間割"_s));
}

} // namespace

namespace {

TEST(frmRoom2Test, SpecialDaysHaveTickBoxesThatNarrowTheirPeriods)
{
    TestSchool school;
    school.teacher(7, u"山田"_s, 9).assign(u"1-1"_s, u"音楽"_s, 2, 1);
    RecordFile table2;
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    auto special = std::make_shared<SpecialTimetable>(table2);
    // Index 0 is unused: Monday has 2 periods, Tuesday 3 and Wednesday 4, so boxes 1 to 3 show.
    special->setPeriodCounts({0, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0});
    special->setDayHeadings({QString(), u"7/15(月)"_s, u"7/16(火)"_s, u"7/17(水)"_s});
    Week w = special->week(7);
    // Week 7 is 山田's; the lesson goes on Tuesday period 3 in 1-1.
    w.slot[slotIndex(2, 3)] = {u"1-1"_s, u"音楽"_s, u"0"_s};
    ASSERT_TRUE(special->writeWeek(7, w));

    frmRoom screen(school.ctx(), ViewSource{special});
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"特別時間割の特別教室使用状況"_s);
    SheetGrid *grid = screen.grid();
    EXPECT_EQ(grid->cols(), 81);
    EXPECT_EQ(grid->textMatrix(0, slotIndex(2, 1)), u"7/16(火)"_s);
    EXPECT_EQ(grid->textMatrix(2, slotIndex(2, 3)), u"1-1\n音楽\n山田"_s);
    for (int d = 1; d <= 3; ++d)
        EXPECT_TRUE(screen.dayBox(d)->isVisible()) << d;
    for (int d = 4; d <= 10; ++d)
        EXPECT_FALSE(screen.dayBox(d)->isVisible()) << d;

    QCheckBox *tuesday = screen.dayBox(2);
    // Clicks near the left edge, where the tick indicator is.
    QTest::mouseClick(tuesday, Qt::LeftButton, {}, QPoint(4, tuesday->height() / 2));
    EXPECT_EQ(grid->colWidthPixels(slotIndex(2, 3)), 0);
    QTest::mouseClick(tuesday, Qt::LeftButton, {}, QPoint(4, tuesday->height() / 2));
    EXPECT_GT(grid->colWidthPixels(slotIndex(2, 3)), 0);
    // Tuesday has three periods, so its fourth column stays hidden whether the box is ticked or
    // not.
    EXPECT_EQ(grid->colWidthPixels(slotIndex(2, 4)), 0); // beyond the day's periods
}

} // namespace
