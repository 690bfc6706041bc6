/*
 * Drives the daily-change screens through a small test school: the daily screen by keyboard and
 * mouse, then the personal and class timetables opened on a date. Each test builds its school with
 * TestSchool and stores it before any screen or DailyPlanner reads it. The two dated-week tests
 * save their decisions through a DailyPlanner that is destroyed before the screens open, and call
 * provideDatedWeeks before openDatedWeek. The first test also checks that a whole session,
 * printing included, leaves the stored Table.Dat byte for byte as it was.
 */
#include "daily/screens/frmDaily.h"
#include "board/screens/frmKohyou.h"
#include "daily/DatedWeek.h"
#include "print/screens/PrintTarget.h"
#include "support/FileHash.h"
#include "support/gui/ModalAnswerer.h"
#include "support/gui/ScreenEvents.h"
#include "support/TestSchool.h"
#include "views/screens/frmKumi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// 18 January 2027 is a Monday, so day 3 below is Wednesday 20 January, the "1/20水" heading the
// personal-timetable test expects.
const QDate kMonday(2027, 1, 18);

} // namespace

// The main path by keyboard and mouse: a teacher marked away, the first proposal taken with
// Enter, another from the list, the staff-room notice printed, Ctrl+Z taking a decision back.
TEST(frmDailyTest, MarkAbsentAcceptPrintAndUndo)
{
    qputenv("SORANOWA_HISTORY", "1");
    // Sets the variable back to "0" however the test leaves, including a failed ASSERT that
    // returns early.
    const auto historyOff = qScopeGuard([] { qputenv("SORANOWA_HISTORY", "0"); });
    test::TestSchool school;
    // Teacher 1 has Monday periods 1 and 2 in 1-1, and teacher 2 has Wednesday period 1 there,
    // which gives the swap proposal. Teacher 3 is a candidate for the cover.
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"英Ⅰ"_s, 3, 101);
    school.teacher(3, u"上田"_s).assign(u"1-2"_s, u"数Ⅰ"_s, 3, 102);
    school.place(1, 1, 1, u"1-1"_s);
    school.place(1, 1, 2, u"1-1"_s);
    school.place(2, 3, 1, u"1-1"_s);
    school.store();
    school.ctx().print.PrinterName = PrintTarget::pdfEntry();
    school.ctx().setEditEnabled(true);
    // The hash taken before the screen opens; the last check compares against it after a decision
    // is taken back.
    const QByteArray table = test::fileHash(school.folder() + u"Table.Dat"_s);

    frmDaily screen(school.ctx());
    screen.show();
    // The keyboard events below only reach a window that is active, so the test waits for that
    // first.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_TRUE(screen.showDate(kMonday));
    // A Sunday is refused, and the Monday is shown again so the following steps start from it.
    EXPECT_FALSE(screen.showDate(QDate(2027, 1, 17))) << "a Sunday";
    ASSERT_TRUE(screen.showDate(kMonday));

    auto *teacher = screen.findChild<QComboBox *>(u"teacher"_s);
    teacher->setCurrentIndex(teacher->findData(1));
    QTest::mouseClick(screen.findChild<QPushButton *>(u"addAbsence"_s), Qt::LeftButton);
    auto *lessons = screen.findChild<QTableWidget *>(u"lessons"_s);
    ASSERT_EQ(lessons->rowCount(), 2);
    // Column 5 holds the decision for each lesson; "未定" means none yet.
    EXPECT_EQ(lessons->item(0, 5)->text(), u"未定"_s);

    // Enter on the first lesson takes its first proposal: the swap with Wednesday.
    lessons->setFocus();
    lessons->setCurrentCell(0, 0);
    // The current cell decides which lesson Enter acts on.
    QTest::keyClick(lessons, Qt::Key_Return);
    EXPECT_TRUE(lessons->item(0, 5)->text().startsWith(u"交換 井上"_s))
        << lessons->item(0, 5)->text().toStdString();
    // The next open lesson is current; a cover from the list, taken with Enter there.
    EXPECT_EQ(lessons->currentRow(), 1);
    auto *proposals = screen.findChild<QListWidget *>(u"proposals"_s);
    int cover = -1;
    // The list is searched by text rather than by index, so the test does not rely on the order of
    // the proposals.
    for (int i = 0; i < proposals->count() && cover < 0; ++i) {
        if (proposals->item(i)->text().contains(u"補欠 上田"_s))
            cover = i;
    }
    ASSERT_GE(cover, 0);
    proposals->setFocus();
    proposals->setCurrentRow(cover);
    QTest::keyClick(proposals, Qt::Key_Return);
    EXPECT_EQ(lessons->item(1, 5)->text(), u"補欠 上田"_s);
    // One decision per lesson: the swap and the cover.
    EXPECT_EQ(screen.planner()->book().changes.size(), 2);

    QTemporaryDir dir;
    // A preset file lets the PDF printer write without asking for a name.
    school.ctx().print.PresetPdfFile = dir.filePath(u"notice.pdf"_s);
    {
        // The answerer lives only for this block, so only this print's dialogs are accepted.
        test::ModalAnswerer answerer;
        answerer.acceptPrintDialogs();
        screen.findChild<QAction *>(u"printStaff"_s)->trigger();
    }
    EXPECT_EQ(test::pdfPages(school.ctx().print.PresetPdfFile), 1);

    // Back in the work area's window (the print dialog had the focus).
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // Ctrl+Z takes back only the latest decision, the cover. Row 1 returns to undecided and one
    // change remains.
    QTest::keyClick(&screen, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(lessons->item(1, 5)->text(), u"未定"_s);
    EXPECT_EQ(screen.planner()->book().changes.size(), 1);
    EXPECT_EQ(test::fileHash(school.folder() + u"Table.Dat"_s), table);
}

// The personal timetable's date field opens the week as taught: the swapped lesson on
// Wednesday, a note where it left on Monday, and no way to write into it.
TEST(frmDailyTest, PersonalTimetableShowsTheDatedWeek)
{
    test::TestSchool school;
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"英Ⅰ"_s, 3, 101);
    school.place(1, 1, 1, u"1-1"_s);
    school.place(2, 3, 1, u"1-1"_s);
    school.store();
    school.ctx().setEditEnabled(true);
    {
        // The planner is scoped so it is gone before the timetable screens read what it saved. An
        // empty QString from addAbsence and accept means success.
        DailyPlanner planner(school.ctx(), kMonday);
        ASSERT_TRUE(planner.load());
        ASSERT_EQ(planner.addAbsence(1, {1}, u"出張"_s), QString());
        const AffectedLesson lesson = planner.affected().value(0);
        ASSERT_EQ(planner.accept(lesson, planner.proposals(lesson).value(0)), QString());
        ASSERT_TRUE(planner.save(u"日課変更"_s, u"test"_s));
    }
    provideDatedWeeks();
    frmKohyou personal(school.ctx());
    personal.show();
    ASSERT_TRUE(personal.selectTeacher(1));
    auto *date = personal.findChild<QDateEdit *>(u"viewDate"_s);
    ASSERT_TRUE(date);
    date->setDate(kMonday);
    frmKohyou *dated = personal.openDatedWeek();
    ASSERT_TRUE(dated);
    const auto closeIt = qScopeGuard([dated] { dated->close(); });
    EXPECT_EQ(dated->model().staffId(), 1);
    // Monday period 1 carries a note pointing to Wednesday period 1, where the lesson moved.
    EXPECT_TRUE(dated->model().cell(1, 1).text.contains(u"→水1"_s));
    EXPECT_EQ(dated->model().cell(3, 1).firstLine(), u"1-1"_s);
    EXPECT_EQ(dated->model().dayHeading(3), u"1/20水"_s);
    // Held in case deleteSlot raises a dialog. The dated week must refuse the edit and write
    // nothing.
    test::ModalAnswerer answerer;
    EXPECT_FALSE(dated->model().deleteSlot(3, 1).written());
    // The regular timetable still shows the lesson on Monday.
    EXPECT_EQ(personal.model().cell(1, 1).firstLine(), u"1-1"_s) << "the regular week unchanged";
}

// The class week's date field opens the week as taught: the partner's lesson in the absent
// teacher's period.
TEST(frmDailyTest, ClassWeekShowsTheDatedWeek)
{
    test::TestSchool school;
    school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
    school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"英Ⅰ"_s, 3, 101);
    school.place(1, 1, 1, u"1-1"_s);
    school.place(2, 3, 1, u"1-1"_s);
    school.store();
    {
        DailyPlanner planner(school.ctx(), kMonday);
        ASSERT_TRUE(planner.load());
        ASSERT_EQ(planner.addAbsence(1, {1}, u"出張"_s), QString());
        const AffectedLesson lesson = planner.affected().value(0);
        ASSERT_EQ(planner.accept(lesson, planner.proposals(lesson).value(0)), QString());
        ASSERT_TRUE(planner.save(u"日課変更"_s, u"test"_s));
    }
    provideDatedWeeks();
    frmKumi classes(school.ctx(), regularViewSource(school.ctx()));
    ASSERT_TRUE(classes.selectClass(u"1-1"_s));
    // Before a date is chosen, the class grid shows the regular week.
    EXPECT_TRUE(classes.grid()->textMatrix(1, 1).contains(u"数Ⅰ"_s));
    auto *date = classes.findChild<QDateEdit *>(u"viewDate"_s);
    ASSERT_TRUE(date);
    date->setDate(kMonday);
    WeekListWindow *dated = classes.openDatedWeek();
    ASSERT_TRUE(dated);
    const auto closeIt = qScopeGuard([dated] { dated->close(); });
    // In the dated week, the two lessons have traded places between Monday and Wednesday period 1.
    EXPECT_TRUE(dated->grid()->textMatrix(1, 1).contains(u"英Ⅰ"_s))
        << dated->grid()->textMatrix(1, 1).toStdString();
    EXPECT_TRUE(dated->grid()->textMatrix(1, 3).contains(u"数Ⅰ"_s))
        << dated->grid()->textMatrix(1, 3).toStdString();
}
