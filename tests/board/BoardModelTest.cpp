/*
 * Checks BoardModel against a small TestSchool: three teachers with a subject area, and one with
 * area 0 that the board never shows. The fixture sets up those teachers, and board() builds the
 * records, the timetable and the model lazily, so a test can place lessons or close periods first
 * and see them on the first display. Edits go through CellSave, DataSave2 and closePeriod, with
 * FixedAnswer answering any question an edit asks. Each test then reads back both the board text
 * and the stored slots. Two tests build the board over a SpecialTimetable in Table2.Dat instead of
 * the regular timetable.
 */
#include "board/BoardModel.h"
#include "board/Interaction.h"
#include "board/RegularTimetable.h"
#include "board/SchoolRecords.h"
#include "special/SpecialTimetable.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::TestSchool;

namespace {

// Slots run eight to a day, so Tuesday period 2 is slot 8 + 2; board columns are the slot plus
// one, after the subject column 0 and the name column 1.
constexpr int kTue2 = 10; // Tuesday period 2

class BoardModelTest : public ::testing::Test
{
protected:
    // The third argument of teacher() is the subject area that setFilter matches, and duty() gives
    // the duty code for the ByDuty mode; the final true on 1-5 makes that assignment's lessons
    // stored with fixed "1".
    BoardModelTest()
    {
        school.teacher(3, u"田中"_s, 2).duty(4);
        school.teacher(7, u"山田"_s, 4)
            .duty(2)
            .assign(u"1-3"_s, u"数学"_s, 3, 103)
            .assign(u"1-4"_s, u"数学"_s, 2, 104)
            .assign(u"1-4"_s, u"演習"_s, 1, 104)
            .assign(u"1-5"_s, u"数学"_s, 2, 105, true);
        school.teacher(12, u"鈴木"_s, 4).assign(u"1-3"_s, u"英語"_s, 4, 103);
        school.teacher(20, u"事務"_s, 0); // no subject area: never on the board
    }

    // The records and the timetable are held in members beside the model because the model is
    // built on them; m_board is declared last, so it is destroyed before them.
    BoardModel &board()
    {
        if (!m_board) {
            m_records = std::make_unique<SchoolRecords>(school.ctx());
            m_timetable = std::make_unique<RegularTimetable>(school.ctx());
            m_board = std::make_unique<BoardModel>(*m_records, *m_timetable);
            m_board->display();
        }
        return *m_board;
    }

    // Each teacher takes two rows: the code row returned here and the label row just below it.
    int codeRow(int id) { return board().rowOfRecord(school.recordOf(id)); }

    TestSchool school;

private:
    std::unique_ptr<SchoolRecords> m_records;
    std::unique_ptr<RegularTimetable> m_timetable;
    std::unique_ptr<BoardModel> m_board;
};

TEST_F(BoardModelTest, SpecialBoardLeavesTheRegularTimetableAsItIs)
{
    school.place(7, 1, 1, u"1-3"_s);
    school.closePeriod(12, 2, 3);
    const QString regular = school.folder() + u"Table.Dat"_s;
    const QByteArray before = test::fileBytes(regular);
    ASSERT_FALSE(before.isEmpty());

    // The special timetable lives in its own file, Table2.Dat, so every edit below must leave
    // Table.Dat's bytes unchanged.
    RecordFile table2;
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    SpecialTimetable special(table2);
    // Two special days of four periods each; entry 0 is not a day.
    special.setPeriodCounts({0, 4, 4});
    SchoolRecords records(school.ctx());
    BoardModel b(records, special);
    EXPECT_TRUE(b.special());
    ASSERT_TRUE(b.display());
    FixedAnswer ask(true);
    const int row = b.rowOfRecord(school.recordOf(7));
    ASSERT_TRUE(b.CellSave(row, 2, u"1-3"_s, ask).written());
    ASSERT_TRUE(b.closePeriod(row, 3, ask).written());
    // row + 1 is the label row, so this stores only a label in slot 3.
    ASSERT_TRUE(b.CellSave(row + 1, 4, u"集会"_s, ask).written());
    ASSERT_TRUE(b.display());

    EXPECT_EQ(test::fileBytes(regular), before);
    // Column 3 is slot 2, closed by the closePeriod call above.
    EXPECT_EQ(special.slot(7, 2).code, u"×"_s);
}

} // namespace

TEST_F(BoardModelTest, RowsShowEveryTeacherWithASubjectArea)
{
    school.place(7, 2, 2, u"1-3"_s, u"数学"_s, true);
    school.place(7, 3, 1, u"1-A"_s, u"音楽"_s);
    school.closePeriod(7, 1, 1);
    BoardModel &b = board();

    // Three teachers, not four: teacher 20 has subject area 0.
    ASSERT_EQ(b.teachers().size(), 3);
    // Two heading rows plus two rows for each of the three teachers.
    EXPECT_EQ(b.rowCount(), 8);
    // Subject, name, 48 slots (six days of eight periods), the total, and the record number.
    EXPECT_EQ(b.columnCount(), 52);
    const int row = codeRow(7);
    // Row 4 is the second teacher's code row, after the two headings and the first teacher's two
    // rows.
    ASSERT_EQ(row, 4);
    EXPECT_EQ(b.text(row, 0), u"数学"_s); // default subject area 4
    EXPECT_EQ(b.text(row + 1, 0), u"数学"_s);
    EXPECT_EQ(b.text(row, 1), u"山田"_s);
    EXPECT_EQ(b.text(row, kTue2 + 1), u"1-3"_s);
    // The label row marks the lesson placed as fixed with a leading '*'.
    EXPECT_EQ(b.text(row + 1, kTue2 + 1), u"*数学"_s);
    EXPECT_EQ(b.text(row, 2), u"×"_s);
    EXPECT_EQ(b.text(row, 50), u"2"_s); // the class and the group lesson, not the closed period
    EXPECT_EQ(b.text(row + 1, 50), QString());
    // Both rows carry the record number, so either row leads back to the same teacher.
    EXPECT_EQ(b.text(row, 51), QString::number(school.recordOf(7)));
    EXPECT_EQ(b.text(row + 1, 51), QString::number(school.recordOf(7)));
    // In this column the label row is shaded and the code row is plain.
    EXPECT_EQ(b.cell(row + 1, 5).background, CellBackground::Shaded);
    EXPECT_EQ(b.cell(row, 5).background, CellBackground::Plain);

    EXPECT_EQ(b.text(0, 0), u"教科"_s);
    EXPECT_EQ(b.text(0, 1), u"曜日"_s);
    EXPECT_EQ(b.text(1, 1), u"氏名＼"_s);
    EXPECT_EQ(b.text(0, kTue2 + 1), u"火"_s);
    EXPECT_EQ(b.text(1, kTue2 + 1), u"2"_s);
    EXPECT_EQ(b.text(1, 50), u"合計"_s);
    EXPECT_EQ(b.teacherMenuCaption(row + 1), u"<山田先生の時間割>"_s);
}

TEST_F(BoardModelTest, ModesAndFilters)
{
    BoardModel &b = board();
    ASSERT_TRUE(b.setFilter(4));
    ASSERT_EQ(b.teachers().size(), 2);
    EXPECT_EQ(b.teachers()[0].name, u"山田"_s);

    // Switching the mode resets the filter to 0, so all three teachers show again.
    ASSERT_TRUE(b.setMode(BoardModel::ByDuty));
    EXPECT_EQ(b.filter(), 0);
    EXPECT_EQ(b.teachers().size(), 3);
    EXPECT_EQ(b.text(0, 0), u"分掌"_s);
    EXPECT_EQ(b.text(codeRow(7), 0), school.settings().BunshouList[2]);
    EXPECT_EQ(b.text(codeRow(12), 0), school.settings().BunshouList[0]); // no duty
    // The filter list starts with the all-subjects item even in duty mode, and its index matches
    // the duty code: item 2 is duty 2.
    EXPECT_EQ(b.filterItems().first(), u"全教科"_s);
    EXPECT_EQ(b.filterItems()[2], school.settings().BunshouList[2]);

    // In duty mode, 4 now means duty 4, which only 田中 has.
    ASSERT_TRUE(b.setFilter(4));
    ASSERT_EQ(b.teachers().size(), 1);
    EXPECT_EQ(b.teachers()[0].name, u"田中"_s);
}

TEST_F(BoardModelTest, WidthsFollowPeriodsAndDayBoxes)
{
    // Monday to Friday get six periods and Saturday four; a period a day does not have gets width
    // 0.
    school.periods({6, 6, 6, 6, 6, 4});
    BoardModel &b = board();
    EXPECT_EQ(b.columnWidth(0), 3);
    EXPECT_EQ(b.columnWidth(7), 6);  // Monday 6
    EXPECT_EQ(b.columnWidth(8), 0);  // Monday 7
    EXPECT_EQ(b.columnWidth(46), 0); // Saturday 5
    EXPECT_EQ(b.columnWidth(45), 6);
    EXPECT_EQ(b.columnWidth(51), 0);
    b.setDayVisible(3, false);
    // Day 3 covers columns 18 to 25, that is slots 17 to 24.
    for (int c = 18; c <= 25; ++c)
        EXPECT_EQ(b.columnWidth(c), 0) << c;
    EXPECT_EQ(b.columnWidth(15), 6);
    b.setDayVisible(3, true);
    EXPECT_EQ(b.columnWidth(18), 6);
}

TEST_F(BoardModelTest, EmptyTimetableIsCreatedOnDisplay)
{
    // Empties Table.Dat so that the first display has to create it.
    school.store().tableFile().truncate();
    board();
    // Display writes 100 teacher records, each with empty slots whose fixed flag is "0".
    EXPECT_EQ(school.store().tableFile().recordCount(), 100);
    EXPECT_EQ(school.slot(7, 1, 1).fixed, u"0"_s);
}

TEST_F(BoardModelTest, TypedCodeIsNormalisedAndTakesTheLabel)
{
    FixedAnswer ask(true);
    const struct
    {
        QString typed;
        int id;
        QString code, label, fixed;
    } cases[] = {
        {u"１－３"_s, 7, u"1-3"_s, u"数学"_s, u"0"_s}, // full-width
        {u" 1-3 "_s, 12, u"1-3"_s, u"英語"_s, u"0"_s}, // not this slot: another teacher
        {u"1-5"_s, 7, u"1-5"_s, u"数学"_s, u"1"_s},    // consecutive: fixed
        {u"1-9"_s, 3, u"1-9"_s, QString(), u"0"_s},    // no assignment: no label
        {u"a"_s, 3, u"A"_s, QString(), u"0"_s},        // upper case
    };
    int day = 1;
    for (const auto &c : cases) {
        const int row = codeRow(c.id);
        // Each case goes to period 1 of a different day, so an earlier case never clashes with a
        // later one; day 2 lets teacher 12's 1-3 stand beside teacher 7's 1-3 from day 1.
        const BoardEdit e = board().CellSave(row, slotIndex(day, 1) + 1, c.typed, ask);
        ASSERT_TRUE(e.written()) << c.typed.toStdString() << " " << e.message.toStdString();
        const TableSlot s = school.slot(c.id, day, 1);
        EXPECT_EQ(s.code, c.code) << c.typed.toStdString();
        EXPECT_EQ(s.label, c.label) << c.typed.toStdString();
        EXPECT_EQ(s.fixed, c.fixed) << c.typed.toStdString();
        EXPECT_EQ(board().text(row, slotIndex(day, 1) + 1), c.code);
        ++day;
    }
    // Every typed code matched at most one assignment, so no choice was ever offered.
    EXPECT_TRUE(ask.offered().isEmpty());
    // The fixed 1-5 lesson from Wednesday shows on the label row with its '*'.
    EXPECT_EQ(board().text(codeRow(7) + 1, slotIndex(3, 1) + 1), u"*数学"_s);
}

TEST_F(BoardModelTest, SeveralSubjectsAreOffered)
{
    // Answers yes and picks the second entry of any choice offered.
    FixedAnswer pickSecond(true, 1);
    const int row = codeRow(7);
    ASSERT_TRUE(board().CellSave(row, kTue2 + 1, u"1-4"_s, pickSecond).written());
    ASSERT_EQ(pickSecond.offered().size(), 1);
    // Teacher 7 has two assignments for 1-4, so both subjects are offered once, in assignment
    // order, and 演習 (index 1) is stored.
    EXPECT_EQ(pickSecond.offered()[0], (QStringList{u"数学"_s, u"演習"_s}));
    EXPECT_EQ(school.slot(7, 2, 2).code, u"1-4"_s);
    EXPECT_EQ(school.slot(7, 2, 2).label, u"演習"_s);

    // No choice: the code is stored and the label stays as it was.
    FixedAnswer none(true);
    school.place(7, 2, 3, u"1-4"_s, u"旧"_s, true);
    ASSERT_TRUE(board().CellSave(row, kTue2 + 2, u"1-4"_s, none).written());
    EXPECT_EQ(school.slot(7, 2, 3).code, u"1-4"_s);
    EXPECT_EQ(school.slot(7, 2, 3).label, u"旧"_s);
    // The fixed mark placed with the lesson is cleared although the code and the label stay.
    EXPECT_EQ(school.slot(7, 2, 3).fixed, u"0"_s);
}

TEST_F(BoardModelTest, ConflictIsRefusedAndNothingStored)
{
    school.place(12, 2, 2, u"1-3"_s);
    school.place(7, 2, 2, QString(), u"会議"_s);
    FixedAnswer ask(true);
    const int row = codeRow(7);
    BoardEdit e = board().CellSave(row, kTue2 + 1, u"1-3"_s, ask);
    EXPECT_EQ(e.result, BoardEdit::Result::Refused);
    // Teacher 7's own slot is checked before the class clash with teacher 12, so the message names
    // the 会議 label.
    EXPECT_EQ(e.message, u"このクラスは既に[会議]が登録されています"_s); // own slot first
    EXPECT_EQ(school.slot(7, 2, 2).label, u"会議"_s);

    // With the own slot emptied and the board shown again, the clash with teacher 12's 1-3 is the
    // one reported.
    school.place(7, 2, 2, QString(), QString());
    board().display();
    e = board().CellSave(row, kTue2 + 1, u"1-3"_s, ask);
    EXPECT_EQ(e.result, BoardEdit::Result::Refused);
    EXPECT_EQ(e.message, u"このクラスは既に[1-3/英語]が登録されています"_s);
    EXPECT_TRUE(school.slot(7, 2, 2).isEmpty());
    // After a refusal the cell shows empty text, not what is stored.
    EXPECT_EQ(board().text(row, kTue2 + 1), QString());

    // The cell shows the stored content again after the next display.
    school.place(7, 2, 2, u"1-4"_s, u"数学"_s);
    // No display follows this place, so the board still holds its old content until display() is
    // called.
    e = board().CellSave(row, kTue2 + 1, u"1-3"_s, ask);
    EXPECT_EQ(e.result, BoardEdit::Result::Refused);
    EXPECT_EQ(board().text(row, kTue2 + 1), QString());
    board().display();
    EXPECT_EQ(board().text(row, kTue2 + 1), u"1-4"_s);
}

TEST_F(BoardModelTest, LabelRowStoresOnlyTheLabel)
{
    FixedAnswer ask(true);
    school.place(7, 2, 2, u"1-3"_s, u"数学"_s, true);
    const int row = codeRow(7) + 1;
    // The label row changes only the label: code and fixed flag stay as placed.
    ASSERT_TRUE(board().CellSave(row, kTue2 + 1, u"ﾃｽﾄ"_s, ask).written());
    EXPECT_EQ(school.slot(7, 2, 2).code, u"1-3"_s);
    EXPECT_EQ(school.slot(7, 2, 2).label, u"ﾃｽﾄ"_s);
    EXPECT_EQ(school.slot(7, 2, 2).fixed, u"1"_s);

    // Full-width letters are stored as half-width upper case, and a slot with no code takes a
    // label alone.
    ASSERT_TRUE(board().CellSave(row, kTue2 + 2, u"ｋａｉｇｉ"_s, ask).written());
    EXPECT_EQ(school.slot(7, 2, 3).code, QString());
    EXPECT_EQ(school.slot(7, 2, 3).label, u"KAIGI"_s);

    // A character the files cannot hold is refused and nothing is written.
    const BoardEdit e = board().CellSave(row, kTue2 + 3, u"😀"_s, ask);
    EXPECT_EQ(e.result, BoardEdit::Result::Invalid);
    EXPECT_FALSE(e.message.isEmpty());
    EXPECT_TRUE(school.slot(7, 2, 4).isEmpty());

    // A label longer than the slot is cut; a code never is: it would not be the code tested.
    ASSERT_TRUE(board().CellSave(row, kTue2 + 4, u"職員会議"_s, ask).written());
    // In this example the label keeps only its first two characters.
    EXPECT_EQ(school.slot(7, 2, 5).label, u"職員"_s);
    // row - 1 is the code row, where a code too long for the slot is refused rather than cut.
    const BoardEdit longCode = board().CellSave(row - 1, kTue2 + 4, u"1-#AB"_s, ask);
    EXPECT_EQ(longCode.result, BoardEdit::Result::Invalid);
    EXPECT_EQ(school.slot(7, 2, 5).code, QString());
}

TEST_F(BoardModelTest, ClosePeriodFromEitherRow)
{
    FixedAnswer ask(true);
    const int row = codeRow(7);
    // Closing from the label row: the edit reports the code row it wrote, and the closed slot has
    // no label.
    const BoardEdit e = board().closePeriod(row + 1, kTue2 + 1, ask);
    ASSERT_TRUE(e.written());
    EXPECT_EQ(e.row, row);
    EXPECT_EQ(school.slot(7, 2, 2).code, u"×"_s);
    EXPECT_EQ(school.slot(7, 2, 2).label, QString());
    EXPECT_EQ(board().text(row, kTue2 + 1), u"×"_s);

    // A period with a lesson is not closed over it.
    school.place(7, 2, 3, u"1-3"_s);
    board().display();
    EXPECT_EQ(board().closePeriod(row, kTue2 + 2, ask).result, BoardEdit::Result::Refused);
    EXPECT_EQ(school.slot(7, 2, 3).code, u"1-3"_s);
}

TEST_F(BoardModelTest, EmptyingACodeEmptiesTheSlot)
{
    school.place(7, 2, 2, u"1-5"_s, u"数学"_s, true);
    FixedAnswer ask(true);
    // An empty code clears the label as well and resets fixed to "0".
    ASSERT_TRUE(board().CellSave(codeRow(7), kTue2 + 1, QString(), ask).written());
    EXPECT_EQ(school.slot(7, 2, 2).code, QString());
    EXPECT_EQ(school.slot(7, 2, 2).label, QString());
    EXPECT_EQ(school.slot(7, 2, 2).fixed, u"0"_s);
}

TEST_F(BoardModelTest, NothingIsStoredUnderDataProtection)
{
    board();
    // With editing switched off, all three ways of writing return NotEditable and store nothing.
    school.ctx().setEditEnabled(false);
    FixedAnswer ask(true);
    const int row = codeRow(7);
    EXPECT_EQ(board().CellSave(row, kTue2 + 1, u"1-3"_s, ask).result,
              BoardEdit::Result::NotEditable);
    EXPECT_EQ(board().DataSave2(row, kTue2 + 1, u"1-3"_s, u"数学"_s).result,
              BoardEdit::Result::NotEditable);
    EXPECT_EQ(board().closePeriod(row, kTue2 + 1, ask).result, BoardEdit::Result::NotEditable);
    EXPECT_TRUE(school.slot(7, 2, 2).isEmpty());

    // Headings, the name column and the total are no slots.
    school.ctx().setEditEnabled(true);
    // Row 1 is a heading row, column 1 the name and column 50 the total; none of them is a slot,
    // even with editing on.
    EXPECT_EQ(board().CellSave(1, kTue2 + 1, u"1-3"_s, ask).result, BoardEdit::Result::NotEditable);
    EXPECT_EQ(board().CellSave(row, 1, u"1-3"_s, ask).result, BoardEdit::Result::NotEditable);
    EXPECT_EQ(board().CellSave(row, 50, u"1-3"_s, ask).result, BoardEdit::Result::NotEditable);
}

TEST_F(BoardModelTest, LessonMenuAndChosenLesson)
{
    MasterRec rec = school.store().master(school.recordOf(3));
    for (int k = 0; k < 20; ++k)
        rec.assign[k] = {u"1-"_s + QString::number(k + 1), u"理科"_s, 1, 0, 0, {}};
    school.store().writeMaster(school.recordOf(3), rec);

    // The lesson menu lists teacher 7's four assignments in order; each item carries the code and
    // the label it will store.
    const QList<LessonItem> items = board().KamokuSet(codeRow(7) + 1);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].caption, u"1-3 /数学"_s);
    EXPECT_EQ(items[0].CheckKoma, u"1-3"_s);
    EXPECT_EQ(items[2].CheckLabel, u"演習"_s);
    EXPECT_EQ(board().KamokuSet(codeRow(3)).size(), 16); // entries 16..19 are not offered
    // A heading row has no teacher, so its menu is empty.
    EXPECT_TRUE(board().KamokuSet(1).isEmpty());

    // From the label row the lesson lands on the code row, never fixed.
    const int row = codeRow(7);
    // items[3] is the 1-5 assignment, whose lessons CellSave stores as fixed; chosen from the menu
    // it is stored with fixed "0".
    const BoardEdit e = board().DataSave2(row + 1, kTue2 + 1, items[3]);
    ASSERT_TRUE(e.written());
    EXPECT_EQ(e.row, row);
    EXPECT_EQ(school.slot(7, 2, 2).code, u"1-5"_s);
    EXPECT_EQ(school.slot(7, 2, 2).label, u"数学"_s);
    EXPECT_EQ(school.slot(7, 2, 2).fixed, u"0"_s);

    school.place(12, 2, 3, u"1-3"_s);
    // Choosing from the menu runs the same class clash test as typing: teacher 12 already holds
    // 1-3 in Tuesday period 3.
    const BoardEdit refused = board().DataSave2(row, kTue2 + 2, items[0]);
    EXPECT_EQ(refused.result, BoardEdit::Result::Refused);
    EXPECT_EQ(refused.message, u"このクラスは既に[1-3/英語]が登録されています"_s);
    EXPECT_TRUE(school.slot(7, 2, 3).isEmpty());
}

TEST_F(BoardModelTest, GroupOpener)
{
    school.group(u"1-A"_s, u"選択"_s).classes({1, 2}).lesson(7, u"音楽"_s);
    school.group(u"1-#B"_s, u"行事"_s).classes({1}).lesson(12, u"遠足"_s);
    school.placeGroup(u"1-A"_s, 1, 1);
    school.placeGroup(u"1-#B"_s, 1, 2);
    school.place(7, 1, 3, u"1-3"_s);
    const int row = codeRow(7);
    // Column 2 is Monday period 1, where 1-A is placed; column 4 holds the ordinary 1-3 lesson and
    // column 5 is empty, so both give 0.
    EXPECT_EQ(board().groupOfCell(row, 2), 1);
    EXPECT_EQ(board().groupMenuCaption(row, 2), u"同時展開[1-A]を開く"_s);
    // 1-#B's lesson belongs to teacher 12, so its number is read on his row at Monday period 2.
    EXPECT_EQ(board().groupOfCell(codeRow(12), 3), 28);
    EXPECT_EQ(board().groupOfCell(row, 4), 0);
    EXPECT_EQ(board().groupOfCell(row, 5), 0);
}

TEST_F(BoardModelTest, SpecialBoardWritesTheSpecialTimetable)
{
    // Showing a special timetable leaves an empty regular one alone.
    school.store().tableFile().truncate();
    RecordFile table2;
    ASSERT_TRUE(table2.open(school.folder() + u"Table2.Dat"_s, 812));
    SpecialTimetable special(table2);
    // Entry 0 is not a day; day 1 has three periods, day 2 four and day 10 two.
    special.setPeriodCounts({0, 3, 4, 0, 0, 0, 0, 0, 0, 0, 2});
    special.setDayHeadings({QString(), u"7/15(月)"_s, u"7/16(火)"_s});
    SchoolRecords records(school.ctx());
    BoardModel b(records, special);
    ASSERT_TRUE(b.display());

    // Ten days of eight slots, plus the subject, name, total and record columns.
    EXPECT_EQ(b.columnCount(), 84);
    EXPECT_EQ(b.text(1, 82), u"合計"_s);
    EXPECT_EQ(b.text(0, 1), u"月/日"_s);
    // Column 10 is day 2 period 1, where that day's heading appears.
    EXPECT_EQ(b.text(0, 10), u"7/16(火)"_s);
    EXPECT_EQ(b.columnWidth(4), 6);
    EXPECT_EQ(b.columnWidth(5), 0);
    // Slot 73 is (10 - 1) × 8 + 1.
    EXPECT_EQ(b.columnWidth(74), 6); // day 10 period 1
    b.setTotalVisible(false);
    EXPECT_EQ(b.columnWidth(82), 0);

    FixedAnswer ask(true);
    const int row = b.rowOfRecord(school.recordOf(7));
    ASSERT_TRUE(b.CellSave(row, 74, u"1-3"_s, ask).written());
    EXPECT_EQ(special.slot(7, 73).code, u"1-3"_s);
    EXPECT_EQ(b.text(row + 1, 74), u"数学"_s);
    // Unlike the regular board, this display does not create Table.Dat records, so the truncated
    // file stays empty.
    EXPECT_EQ(school.store().tableFile().recordCount(), 0);

    // The special board tests against the special timetable only.
    school.place(12, 1, 1, u"1-3"_s);
    ASSERT_TRUE(b.CellSave(row, 2, u"1-3"_s, ask).written());
    Week other = special.week(12);
    other.slot[2] = {u"1-3"_s, u"英語"_s, u"0"_s};
    ASSERT_TRUE(special.writeWeek(12, other));
    EXPECT_EQ(b.CellSave(row, 3, u"1-3"_s, ask).result, BoardEdit::Result::Refused);
}
