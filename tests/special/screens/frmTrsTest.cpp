/*
 * Drives the screen that copies periods of the regular timetable into an open special timetable.
 * The setup places class 1-3 for teacher 7 at regular day 5 period 5 and day 1 period 2, then
 * opens a two-day special timetable. It maps a special period to a weekday and period by typing
 * into the grid and imports through a confirmation box. It then checks the 規定値 mapping under both
 * the keep and the overwrite option, and that the regular timetable is neither flagged as changed
 * nor rewritten.
 */
#include "special/screens/frmTrs.h"
#include "special/OpenSpecialTimetable.h"
#include "special/SpecialTimetableStore.h"
#include "support/FileHash.h"
#include "support/gui/ModalAnswerer.h"
#include "support/TestSchool.h"
#include "ui/screens/SheetGrid.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileHash;
using soranowa::test::ModalAnswerer;
using soranowa::test::TestSchool;

namespace {

TEST(frmTrsTest, TypedMappingImportsAfterConfirming)
{
    TestSchool school;
    school.periods({6, 6, 6, 6, 5});
    school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3);
    school.place(7, 5, 5, u"1-3"_s);
    school.place(7, 1, 2, u"1-3"_s);
    school.ctx().setEditEnabled(true);
    const SpecialTimetableStore store(school.ctx().dataDir());
    ASSERT_TRUE(store.create(u"考査"_s));
    OpenSpecialTimetable &open = OpenSpecialTimetable::of(school.ctx());
    ASSERT_TRUE(open.open(store.folderOf(u"考査"_s), u"考査"_s));
    SpecialTimetableSettings s;
    s.dayCount = 2;
    s.year = 2024;
    s.dates = {QString(), u"7/15"_s, u"7/16"_s};
    // Index 0 of dates and periods is unused: day 1 has 3 periods and day 2 has 2, so the grid
    // hides row (1, 4) and every row of day 3 with a height of 0.
    s.periods = {0, 3, 2};
    ASSERT_TRUE(open.saveSettings(s));
    // Hashed before the screen opens so the last check can prove that no import writes the regular
    // Table.Dat.
    const QByteArray regular = fileHash(school.folder() + u"Table.Dat"_s);

    frmTrs screen(school.ctx());
    screen.show();
    EXPECT_EQ(screen.windowTitle(), u"通常時間割からの取り込み"_s);
    SheetGrid *grid = screen.grid();
    EXPECT_EQ(grid->textMatrix(frmTrs::rowOf(1, 1), 0), u"7/15(月)"_s);
    EXPECT_EQ(grid->rowHeight(frmTrs::rowOf(1, 4)), 0); // beyond the day's periods
    EXPECT_EQ(grid->rowHeight(frmTrs::rowOf(3, 1)), 0); // beyond the days

    // Day 1 period 3 <- Friday (5) period 5; letters do nothing in the weekday column.
    grid->setCurrentCell(frmTrs::rowOf(1, 3), 2);
    QTest::keyClick(grid, 'x');
    EXPECT_EQ(grid->text(), QString());
    QTest::keyClick(grid, '5');
    EXPECT_EQ(grid->text(), u"金"_s);
    grid->setCurrentCell(frmTrs::rowOf(1, 3), 3);
    QTest::keyClick(grid, '5');

    // The box is first answered with Cancel, which must leave slot 3 of teacher 7 empty; only the
    // Ok answer imports.
    ModalAnswerer answer(QMessageBox::Cancel);
    screen.importButton()->click();
    EXPECT_EQ(answer.texts().value(0), u"通常時間割からの取り込みをします"_s);
    EXPECT_TRUE(open.timetable().slot(7, 3).isEmpty());
    answer.setButton(QMessageBox::Ok);
    screen.importButton()->click();
    EXPECT_EQ(open.timetable().slot(7, 3).code, u"1-3"_s);

    // 規定値: Monday's periods into day 1; keep what is there with しない.
    Week w = open.timetable().week(7);
    w.slot[2] = {u"×"_s, QString(), u"0"_s};
    ASSERT_TRUE(open.timetable().writeWeek(7, w));
    screen.defaultsButton()->click();
    EXPECT_EQ(grid->textMatrix(frmTrs::rowOf(2, 1), 2), u"火"_s);
    // With the keep option, the × written into slot 2 and the 1-3 imported earlier into slot 3
    // both survive.
    screen.keepOption()->setChecked(true);
    ASSERT_TRUE(screen.runImport());
    EXPECT_EQ(open.timetable().slot(7, 2).code, u"×"_s);
    EXPECT_EQ(open.timetable().slot(7, 3).code, u"1-3"_s);
    screen.overwriteOption()->setChecked(true);
    ASSERT_TRUE(screen.runImport());
    EXPECT_EQ(open.timetable().slot(7, 2).code, u"1-3"_s);
    EXPECT_TRUE(open.timetable().slot(7, 3).isEmpty()); // Monday period 3 is empty
    EXPECT_EQ(school.ctx().TableChanged, -1);
    EXPECT_EQ(fileHash(school.folder() + u"Table.Dat"_s), regular);
}

} // namespace
