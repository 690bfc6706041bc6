// The board and the personal timetable over an open special timetable: the same screens,
// another source.

#include "board/screens/BoardScreenFixture.h"
#include "board/screens/BoardView.h"
#include "board/screens/frmKohyou.h"
#include "data/RecordFile.h"
#include "special/SpecialTimetable.h"
#include "ui/screens/CellEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// Two teachers and an open special timetable with periods on days 1, 2 and 10 only, and a heading
// also for day 3, which has none.
class SpecialBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::prepareBoardSchool(school);
        school.teacher(7, u"田中"_s, 2).assign(u"1-3"_s, u"数学"_s, 3, 103);
        school.teacher(8, u"山田"_s, 1).assign(u"1-3"_s, u"英語"_s, 4, 103);
        // Each test needs the special timetable, so a failed open stops it at once.
        ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
        special = std::make_unique<SpecialTimetable>(table2);
        // Indexed by day: day 1 has three periods, day 2 four, day 10 two, the rest none.
        special->setPeriodCounts({0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 2});
        special->setDayHeadings({QString(), u"7/15月"_s, u"7/16(火)"_s, u"7/17(水)"_s, QString(),
                                 QString(), QString(), QString(), QString(), QString(),
                                 u"7/26(金)"_s});
    }

    test::TestSchool school;
    RecordFile table2;
    std::unique_ptr<SpecialTimetable> special;
};

TEST_F(SpecialBoardTest, TypingStoresIntoTheSpecialTimetable)
{
    // This regular lesson on Monday 1 must not show in the board's column 2, checked below.
    school.place(7, 1, 1, u"1-3"_s); // the regular week is not the special one
    const TableRec regularBefore = school.week(7);
    BoardView view(school.ctx(), *special);
    view.setFiltersVisible(false);
    view.resize(1000, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.dayBox(1)->text(), u"7/15月"_s);
    // Day 10 has periods, so its box shows; day 3 has a heading but no periods, so its box is
    // hidden.
    EXPECT_TRUE(view.dayBox(10)->isVisibleTo(&view));
    EXPECT_FALSE(view.dayBox(3)->isVisibleTo(&view));
    SheetGrid *grid = view.sheet();
    EXPECT_EQ(grid->cols(), 84);
    EXPECT_EQ(grid->textMatrix(1, 82), u"合計"_s);
    EXPECT_TRUE(grid->textMatrix(view.model().rowOfRecord(school.recordOf(7)), 2).isEmpty());

    // Day 10, period 1: column 74.
    const int row = view.model().rowOfRecord(school.recordOf(7));
    test::clickCell(grid, row, 74);
    // The code 1-3 is typed as a person would: the first key goes to the grid, the rest to the
    // view's text box, and Return stores it.
    QTest::keyClicks(grid, u"1"_s);
    QTest::keyClicks(view.textBox(), u"-3"_s);
    QTest::keyClick(view.textBox(), Qt::Key_Return);
    // Column 74 is slot 73; the label 数学 comes from teacher 7's assignment to 1-3.
    EXPECT_EQ(special->slot(7, 73).code, u"1-3"_s);
    EXPECT_EQ(special->slot(7, 73).label, u"数学"_s);
    // The regular week (six days, no day 10) keeps what it had.
    const TableRec regularAfter = school.week(7);
    // Every regular slot from 1 on keeps the code it had before the typing.
    for (int s = 1; s < static_cast<int>(regularBefore.slot.size()); ++s)
        EXPECT_EQ(regularAfter.slot[s].code, regularBefore.slot[s].code) << "slot " << s;
}

TEST_F(SpecialBoardTest, ThePersonalSpecialTimetableOffersNoMoveSearch)
{
    Week week = special->week(7);
    // Written straight into the special week at slot 1, which the personal grid shows at row 1,
    // column 1 under the heading 7/15月.
    week.slot[1] = {u"1-3"_s, u"数学"_s, u"0"_s};
    ASSERT_TRUE(special->writeWeek(7, week));
    BoardView view(school.ctx(), *special);
    frmKohyou *personal = view.openPersonal(view.model().rowOfRecord(school.recordOf(7)));
    ASSERT_TRUE(personal);
    EXPECT_EQ(personal->windowTitle(), u"個人の特別時間割"_s);
    EXPECT_EQ(personal->model().staffId(), 7);
    SheetGrid *grid = personal->sheet();
    EXPECT_EQ(grid->textMatrix(0, 1), u"7/15月"_s);
    EXPECT_EQ(grid->textMatrix(1, 1), u"1-3\n数学"_s);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, test::cellCenter(grid, 1, 1));
    // Double-clicking a lesson opens no candidate search here, and both the search menu entry and
    // the level box stay hidden.
    EXPECT_FALSE(personal->candidates());
    personal->prepareDataMenu();
    EXPECT_FALSE(personal->findChild<QAction *>(u"mnuSerch"_s)->isVisible());
    EXPECT_FALSE(personal->levelBox()->isVisibleTo(personal));
    // Writing goes to the special timetable.
    test::clickCell(grid, 2, 2);
    personal->findChild<QAction *>(u"mnuDame"_s)->trigger();
    // Row 2, column 2 is day 2, period 2, stored at slot 10; like slot 73 for day 10, period 1, it
    // fits (day − 1) × 8 + period, and the regular Tuesday 2 stays empty.
    EXPECT_EQ(special->slot(7, 10).code, u"×"_s);
    EXPECT_TRUE(school.slot(7, 2, 2).code.isEmpty());
}

} // namespace
