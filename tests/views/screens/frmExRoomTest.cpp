/*
 * Tests the room week screen (frmExRoom) for one school without a Saturday. Clicking a room shows
 * its lessons coloured by grade. Shift-selecting three rooms and pressing Ctrl+P prints one PDF
 * page per room behind a single print dialog, and leaves the last room printed on screen.
 */
#include "views/screens/frmExRoom.h"
#include "print/screens/PrintTarget.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "support/TestSchool.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

TEST(frmExRoomTest, ShowsARoomAndPrintsTheSelectedRooms)
{
    TestSchool school;
    school.classes(3, 3, 3).periods({6, 6, 6, 6, 6, 0});
    school.settings().GradeColor[1] = 0xC0FFC0;
    // The last argument to assign is the room: 音楽 goes in room 1 and 書道 in room 3.
    school.teacher(7, u"山田"_s, 9)
        .assign(u"1-1"_s, u"音楽"_s, 2, 1)
        .assign(u"1-2"_s, u"書道"_s, 1, 3);
    school.place(7, 2, 6, u"1-1"_s);
    school.place(7, 5, 1, u"1-2"_s);
    AppContext &ctx = school.ctx();
    ctx.print.PrinterName = PrintTarget::pdfEntry();
    QTemporaryDir dir;
    ctx.print.PresetPdfFile = dir.filePath(u"rooms.pdf"_s);

    frmExRoom screen(ctx, regularViewSource(ctx));
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_EQ(screen.roomList()->count(), 40);
    // Grid columns are days, so column 6 (Saturday) is hidden.
    EXPECT_EQ(screen.grid()->colWidthPixels(6), 0); // no Saturday

    test::clickItem(screen.roomList(), 0);
    EXPECT_EQ(screen.titleLabel()->text(), u"[ 音楽 ]"_s);
    EXPECT_EQ(screen.grid()->textMatrix(6, 2), u"1-1\n音楽\n山田"_s);
    // Grade 1's colour, 0xC0FFC0, reads the same in either byte order; empty cells have no colour.
    EXPECT_EQ(screen.grid()->cellBackColor(6, 2), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(screen.grid()->cellBackColor(1, 2).isValid());
    // Shift-click extends the selection from row 0 to row 2, giving three rooms.
    test::clickItem(screen.roomList(), 2, Qt::ShiftModifier); // rooms 1..3

    test::ModalAnswerer answerer;
    answerer.acceptPrintDialogs();
    QTest::keyClick(screen.roomList(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(test::pdfPages(ctx.print.PresetPdfFile), 3);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].contains(u"[ 音楽 ]"_s));
    // After printing, the screen shows the last room printed, room 3 with 書道 on Friday period 1.
    EXPECT_EQ(screen.titleLabel()->text(), u"[ 書道 ]"_s);
    EXPECT_EQ(screen.grid()->textMatrix(1, 5), u"1-2\n書道\n山田"_s);
}

} // namespace
