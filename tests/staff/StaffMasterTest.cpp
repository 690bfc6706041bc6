/*
 * Exercises the staff master editor, which loads the master records into a StaffSheet and turns
 * typed, chosen, cut and pasted values into codes, names, staff numbers and totals. It then saves
 * the rows back. The fixture fills sparse subject, job, duty and club lists and sets 10 staff
 * before building the StaffMaster over the context and the sheet. type() stands in for a user edit
 * by setting the cell and passing the previous text to textEdited. The cases cover saving, row
 * moves, staff-number assignment, code keys, edit protection, Shift JIS checks, the staff count,
 * print layout and the help lists.
 */
#include "staff/StaffMaster.h"
#include "data/Settings.h"
#include "data/WriteFaults.h"
#include "print/PrintJob.h"
#include "staff/StaffClubs.h"
#include "staff/StaffColumns.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
namespace Col = soranowa::StaffCol;

namespace {

// A school of ten staff rows with short code lists and a club list.
class StaffMasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SystemSettings &s = school.settings();
        s.KyoukaList[1] = u"国語"_s;
        s.KyoukaList[2] = u"数学"_s;
        s.KyoukaList[12] = u"情報"_s;
        s.KyoukaColor[2] = 0xFFC0C0;
        s.ShokumeiList[1] = u"教諭"_s;
        s.ShokumeiList[3] = u"講師"_s;
        s.ShokumeiList[12] = u"実習助手"_s;
        s.BunshouList[1] = u"１年"_s;
        s.BunshouList[5] = u"教務"_s;
        s.TeacherCount = 10;
        ctx().BukatsuList[1] = u"野球"_s;
        ctx().BukatsuList[3] = u"吹奏楽"_s;
        ctx().BukatsuList[7] = u"茶道"_s;
        ctx().BukatsuList[12] = u"美術"_s;
        // The master is built last so it sees these lists; being declared after school and sheet,
        // it is also destroyed before them.
        master = std::make_unique<StaffMaster>(ctx(), sheet);
    }

    AppContext &ctx() { return school.ctx(); }
    MasterRec record(int r) { return school.store().master(r); }
    void write(int r, const MasterRec &rec) { ASSERT_TRUE(school.store().writeMaster(r, rec)); }

    // A staff member with a staff number, a name and the given fields in record r.
    MasterRec member(int id, const QString &name)
    {
        MasterRec rec;
        rec.id = int16_t(id);
        rec.name = name;
        return rec;
    }

    // Ten members in records 1..10 with staff numbers 11..20 and their own memos.
    void tenMembers()
    {
        for (int r = 1; r <= 10; ++r) {
            // Staff numbers 11..20 differ from the record numbers, so a case can tell a moved
            // record from one left in place; the memo and the trailing-blank gradeDuty are fields
            // the grid does not show.
            MasterRec rec = member(10 + r, u"職員%1"_s.arg(r));
            rec.cardMemo = u"memo%1"_s.arg(r);
            rec.gradeDuty = u"1  "_s;
            write(r, rec);
        }
    }

    QString cell(int row, int col) const { return sheet.text(row, col); }
    void type(int row, int col, const QString &text)
    {
        // The text before the edit is read first because textEdited needs it to put the cell back
        // when it refuses the change.
        const QString previous = sheet.text(row, col);
        sheet.setText(row, col, text);
        QString message;
        ASSERT_TRUE(master->textEdited(row, col, previous, &message)) << message.toStdString();
    }

    test::TestSchool school;
    StaffSheet sheet;
    std::unique_ptr<StaffMaster> master;
};

TEST_F(StaffMasterTest, LoadShowsTheStoredFields)
{
    MasterRec rec = member(7, u"山田 太郎"_s);
    rec.kana = u"ﾔﾏﾀﾞ ﾀﾛｳ"_s;
    // attr[0] of 2 shows as 女; job code 25 is outside the list, so neither its code nor a name is
    // shown.
    rec.attr[0] = 2;
    rec.subjectCode = 2;
    rec.jobCode = 25; // out of the list: not shown
    rec.dutyCode = 5;
    rec.dutyRole = u"主任"_s;
    rec.phone = u"000-111"_s;
    rec.attr[1] = 3;
    // Club 51 keeps its number but gets no name, since the club list has none for it.
    rec.attr[2] = 51; // a club the club file does not name
    rec.attr[4] = 7;  // the weekly total of an earlier save, never a club
    setFourthClub(rec, 12);
    rec.assign[0] = {u"1-3"_s, u"現文"_s, 4, 103, 0, u"ab"_s};
    rec.assign[1] = {u"2-A"_s, u"古典"_s, 3, 0, 1, {}};
    rec.assign[2] = {u"3-1"_s, u"誤り"_s, 11, 0, 0, {}}; // 11 lessons is a slip: not counted
    write(2, rec);

    master->MasterDisp();
    // Row 0 holds the headings, so TeacherCount 10 gives 11 rows.
    ASSERT_EQ(sheet.rows(), 11);
    EXPECT_FALSE(master->changed());
    EXPECT_EQ(cell(0, Col::Name), u"氏名"_s);
    EXPECT_EQ(cell(0, Col::Total), u"持時間数"_s);
    EXPECT_EQ(cell(2, Col::Record), u"2"_s);
    EXPECT_EQ(cell(2, Col::No), u"2"_s);
    EXPECT_EQ(cell(2, Col::Id), u"7"_s);
    EXPECT_EQ(cell(2, Col::Name), u"山田 太郎"_s);
    EXPECT_EQ(cell(2, Col::Kana), u"ﾔﾏﾀﾞ ﾀﾛｳ"_s);
    EXPECT_EQ(cell(2, Col::Sex), u"女"_s);
    EXPECT_EQ(cell(2, Col::Kyouka), u"2"_s);
    EXPECT_EQ(cell(2, Col::KyoukaName), u"数学"_s);
    EXPECT_EQ(cell(2, Col::Shoku), QString());
    EXPECT_EQ(cell(2, Col::ShokuName), QString());
    EXPECT_EQ(cell(2, Col::BunshouName), u"教務"_s);
    EXPECT_EQ(cell(2, Col::Buntan), u"主任"_s);
    EXPECT_EQ(cell(2, Col::Phone), u"000-111"_s);
    EXPECT_EQ(cell(2, Col::clubName(1)), u"吹奏楽"_s);
    EXPECT_EQ(cell(2, Col::clubNumber(1)), u"3"_s);
    EXPECT_EQ(cell(2, Col::clubName(2)), QString());
    EXPECT_EQ(cell(2, Col::clubNumber(2)), u"51"_s);
    EXPECT_EQ(cell(2, Col::clubName(3)), QString()); // attr[3] is 0; attr[4] is not a club
    EXPECT_EQ(cell(2, Col::clubName(4)), u"美術"_s);
    EXPECT_EQ(cell(2, Col::clubNumber(4)), u"12"_s);
    // 7 is both the stored attr[4] and the sum 4 + 3 of the valid assignments, since the 11-lesson
    // entry is left out.
    EXPECT_EQ(cell(2, Col::Total), u"7"_s);
    EXPECT_EQ(cell(2, Col::assign(0, Col::ClassCode)), u"1-3"_s);
    EXPECT_EQ(cell(2, Col::assign(0, Col::Subject)), u"現文"_s);
    EXPECT_EQ(cell(2, Col::assign(0, Col::Room)), u"103"_s);
    EXPECT_EQ(cell(2, Col::assign(0, Col::Extra)), u"ab"_s);
    EXPECT_EQ(cell(2, Col::assign(1, Col::Consecutive)), u"1"_s);
    EXPECT_EQ(cell(2, Col::assign(3, Col::Periods)), QString()); // a free entry shows nothing
    // The name colour is subject 2's KyoukaColor; row 1 has no subject and gets 0.
    EXPECT_EQ(master->nameColor(2), 0xFFC0C0);
    EXPECT_EQ(master->nameColor(1), 0);
    // Row 1 is a blank record.
    EXPECT_EQ(cell(1, Col::Id), QString());
    EXPECT_EQ(cell(1, Col::Total), QString());
    // Only the assignment columns in use stay visible.
    EXPECT_FALSE(master->columnUnused(Col::assign(2, Col::ClassCode)));
    EXPECT_TRUE(master->columnUnused(Col::assign(3, Col::ClassCode)));
    EXPECT_TRUE(master->columnUnused(Col::clubNumber(3)));
    EXPECT_FALSE(master->columnUnused(Col::Total));
}

TEST_F(StaffMasterTest, SaveWritesTheRowsBackAndBlanksTheRest)
{
    MasterRec kept = member(3, u"佐藤"_s);
    kept.gradeDuty = u" 2 "_s;
    kept.cardMemo = u"火曜は午後不在"_s;
    kept.reserved2 = u"x"_s;
    kept.assign[0] = {u"1-1"_s, u"数Ⅰ"_s, 3, 0, 0, u"zz"_s};
    write(1, kept);
    // Record 15 lies past TeacherCount 10, so the grid never shows it and the save blanks it.
    write(15, member(40, u"表の外"_s)); // past TeacherCount: cleared by the save

    master->MasterDisp();
    type(2, Col::Name, u"あいうえおかきくけこさしすせそ"_s); // 15 characters
    type(2, Col::Kana, u"ｱｲｳ"_s);
    ASSERT_TRUE(master->chooseSex(2, 1));
    ASSERT_TRUE(master->chooseCode(2, Col::KyoukaName, 2));
    ASSERT_TRUE(master->chooseCode(2, Col::Shoku, 1));
    ASSERT_TRUE(master->chooseCode(2, Col::Bunshou, 5));
    ASSERT_TRUE(master->chooseRole(2, u" 3組"_s));
    // Choosing club 1 in the fourth club column stores it through the fourth-club slot, leaving
    // attr[4] as the weekly total of 0, since row 2 has no assignments.
    ASSERT_TRUE(master->chooseClub(2, Col::clubName(1), 7));
    ASSERT_TRUE(master->chooseClub(2, Col::clubName(4), 1));
    type(2, Col::Address, u"そらのわ市1-2"_s);
    EXPECT_TRUE(master->changed());

    QString error;
    ASSERT_TRUE(master->MasterSave(&error)) << error.toStdString();
    EXPECT_FALSE(master->changed());

    const MasterRec a = record(1);
    EXPECT_EQ(a.id, 3);
    EXPECT_EQ(a.gradeDuty, u" 2"_s); // trailing blanks are not kept by the reader
    EXPECT_EQ(a.cardMemo, u"火曜は午後不在"_s);
    EXPECT_EQ(a.reserved2, u"x"_s);
    EXPECT_EQ(a.assign[0].classCode, u"1-1"_s);
    EXPECT_EQ(a.assign[0].subject, u"数Ⅰ"_s);
    EXPECT_EQ(a.assign[0].periods, 3);
    EXPECT_EQ(a.assign[0].extra, u"zz"_s);
    // Record 1 keeps its one assignment of 3 periods, so the save writes 3 as the weekly total.
    EXPECT_EQ(a.attr[4], 3); // the weekly total

    // Row 2 gained a name, and the only number in use is 3 from row 1, so it gets 1.
    const MasterRec b = record(2);
    EXPECT_EQ(b.id, 1); // the smallest number no row uses
    // The first 12 characters; the 14-byte field holds 7 of these double-byte ones.
    EXPECT_EQ(b.name, u"あいうえおかき"_s);
    EXPECT_EQ(b.kana, u"ｱｲｳ"_s);
    EXPECT_EQ(b.attr[0], 1);
    EXPECT_EQ(b.subjectCode, 2);
    EXPECT_EQ(b.jobCode, 1);
    EXPECT_EQ(b.dutyCode, 5);
    EXPECT_EQ(b.dutyRole, u"3組"_s);
    EXPECT_EQ(b.address, u"そらのわ市1-2"_s);
    EXPECT_EQ(b.attr[1], 7);
    EXPECT_EQ(b.attr[4], 0);
    EXPECT_EQ(fourthClub(b), 1);
    EXPECT_EQ(clubNumbers(b), (std::array<int, 4>{7, 0, 0, 1}));

    EXPECT_EQ(record(15).id, 0);
    EXPECT_EQ(record(15).name, QString());

    // Loading again shows what was saved.
    StaffSheet again;
    StaffMaster reloaded(ctx(), again);
    reloaded.MasterDisp();
    // Every column but Name, which is cut to what the record holds, and Buntan, whose leading
    // blank the saved role lost, must reload as the grid showed it.
    for (int c = Col::No; c < Col::Count; ++c)
        EXPECT_EQ(again.text(2, c), c == Col::Name     ? u"あいうえおかき"_s
                                    : c == Col::Buntan ? u"3組"_s
                                                       : sheet.text(2, c))
            << "column " << c;
}

// A save that fails part-way, wherever it fails, leaves Master.Dat as it was and the grid
// marked as changed; the next save writes everything.
TEST_F(StaffMasterTest, SaveIsAllOrNothing)
{
    tenMembers();
    write(15, member(40, u"表の外"_s));
    master->MasterDisp();
    type(2, Col::Name, u"新しい名前"_s);
    const QByteArray before = test::fileBytes(school.folder() + u"Master.Dat"_s);
    for (const int failAt : {1, 2}) {
        SCOPED_TRACE(failAt);
        QString error;
        {
            WriteFaults::Scope fault({failAt, false, 50});
            EXPECT_FALSE(master->MasterSave(&error));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(master->changed());
        EXPECT_EQ(test::fileBytes(school.folder() + u"Master.Dat"_s), before);
    }
    // The fault lasts only for the inner block, so this save runs without it and must write both
    // the new name and the blanked record 15.
    ASSERT_TRUE(master->MasterSave());
    EXPECT_FALSE(master->changed());
    EXPECT_EQ(record(2).name, u"新しい名前"_s);
    EXPECT_EQ(record(15).id, 0);
}

TEST_F(StaffMasterTest, AsciiNameIsCutToTwelveCharacters)
{
    master->MasterDisp();
    type(4, Col::Name, u"ABCDEFGHIJKLMNO"_s);
    ASSERT_TRUE(master->MasterSave());
    // The name is cut to 12 characters; 12 single-byte letters fit the 14-byte field, so no
    // further cut happens.
    EXPECT_EQ(record(4).name, u"ABCDEFGHIJKL"_s);
}

TEST_F(StaffMasterTest, DeletingRowThreeOfTenMovesRecordsButKeepsStaffNumbers)
{
    tenMembers();
    master->MasterDisp();
    // Rows 4..10 move up one and No is renumbered, while the Record column of the emptied last row
    // still reads 10.
    ASSERT_TRUE(master->deleteRow(3));
    EXPECT_TRUE(master->changed());
    EXPECT_EQ(cell(3, Col::No), u"3"_s);
    EXPECT_EQ(cell(3, Col::Name), u"職員4"_s);
    EXPECT_EQ(cell(10, Col::Name), QString());
    EXPECT_EQ(cell(10, Col::Record), u"10"_s);
    ASSERT_TRUE(master->MasterSave());
    for (int r = 3; r <= 9; ++r) {
        const MasterRec rec = record(r);
        // For example, record 3 now holds staff number 14 with memo4.
        EXPECT_EQ(rec.id, 10 + r + 1) << "record " << r;
        EXPECT_EQ(rec.name, u"職員%1"_s.arg(r + 1));
        // The fields the grid does not show move with their staff member.
        EXPECT_EQ(rec.cardMemo, u"memo%1"_s.arg(r + 1));
    }
    // The freed last record is blanked whole, hidden fields included, while record 2 above the
    // deleted row is untouched.
    EXPECT_EQ(record(10).id, 0);
    EXPECT_EQ(record(10).cardMemo, QString());
    EXPECT_EQ(record(10).gradeDuty, QString());
    EXPECT_EQ(record(2).cardMemo, u"memo2"_s);

    // A second save keeps them where the first one put them.
    ASSERT_TRUE(master->MasterSave());
    EXPECT_EQ(record(3).cardMemo, u"memo4"_s);
}

TEST_F(StaffMasterTest, InsertingARowGrowsTheCountAndShiftsTheRowsDown)
{
    tenMembers();
    master->MasterDisp();
    QString message;
    // Inserting at 2 opens an empty row there and pushes rows 2..10 down, so the count grows to 11
    // and the sheet to 12 rows.
    ASSERT_TRUE(master->insertRow(2, &message));
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(master->teacherCount(), 11);
    EXPECT_EQ(sheet.rows(), 12);
    EXPECT_EQ(cell(2, Col::Name), QString());
    EXPECT_EQ(cell(2, Col::No), u"2"_s);
    EXPECT_EQ(cell(3, Col::Name), u"職員2"_s);
    EXPECT_EQ(cell(11, Col::Name), u"職員10"_s);
    EXPECT_EQ(cell(11, Col::Record), u"11"_s);
    // The count is kept in the settings file.
    SystemSettings stored;
    IniRead(stored, ctx().ProgDir);
    EXPECT_EQ(stored.TeacherCount, 11);

    ASSERT_TRUE(master->MasterSave());
    // The inserted row saves as a blank record, and record 3 now holds the former record 2 with
    // staff number 12 and memo2.
    EXPECT_EQ(record(2).id, 0);
    EXPECT_EQ(record(2).cardMemo, QString());
    EXPECT_EQ(record(3).id, 12);
    EXPECT_EQ(record(3).cardMemo, u"memo2"_s);
    EXPECT_EQ(record(11).id, 20);
}

TEST_F(StaffMasterTest, InsertingAtOneHundredRowsNeverGoesBeyond)
{
    // 100 is the limit; only records 1..99 are filled, so the last row starts empty.
    ctx().settings.TeacherCount = 100;
    for (int r = 1; r <= 99; ++r)
        write(r, member(r, u"職員%1"_s.arg(r)));
    master->MasterDisp();
    // The empty last row makes room.
    ASSERT_TRUE(master->insertRow(5));
    EXPECT_EQ(master->teacherCount(), 100);
    EXPECT_EQ(sheet.rows(), 101);
    EXPECT_EQ(cell(5, Col::Name), QString());
    EXPECT_EQ(cell(100, Col::Name), u"職員99"_s);

    // Now every row is used: refused, nothing moves.
    QString message;
    // With all 100 rows in use the insert is refused, the message names the limit, and no row
    // moves.
    EXPECT_FALSE(master->insertRow(5, &message));
    EXPECT_TRUE(message.contains(u"100"_s)) << message.toStdString();
    EXPECT_EQ(sheet.rows(), 101);
    EXPECT_EQ(cell(6, Col::Name), u"職員5"_s);
    EXPECT_EQ(cell(100, Col::Name), u"職員99"_s);
}

TEST_F(StaffMasterTest, SortedRowsSaveToTheirNewPositions)
{
    tenMembers();
    master->MasterDisp();
    // What the grid's sort does: whole rows move.
    QStringList row1, row2;
    for (int c = 0; c < Col::Count; ++c) {
        row1 << cell(1, c);
        row2 << cell(2, c);
    }
    for (int c = 0; c < Col::Count; ++c) {
        sheet.setText(1, c, row2[c]);
        sheet.setText(2, c, row1[c]);
    }
    // rowsSorted renumbers Record and No to the rows' new places, and the save follows the rows:
    // record 1 gets staff number 12 and memo2, the hidden fields travelling with the row.
    master->rowsSorted();
    EXPECT_TRUE(master->changed());
    EXPECT_EQ(cell(1, Col::Record), u"1"_s);
    EXPECT_EQ(cell(2, Col::Record), u"2"_s);
    EXPECT_EQ(cell(1, Col::No), u"1"_s); // NO counts the rows as they now stand
    ASSERT_TRUE(master->MasterSave());
    EXPECT_EQ(record(1).id, 12);
    EXPECT_EQ(record(1).cardMemo, u"memo2"_s);
    EXPECT_EQ(record(2).id, 11);
    EXPECT_EQ(record(2).cardMemo, u"memo1"_s);
}

struct IdCase
{
    const char *label;
    std::vector<int> usedIds; // rows 1.. get these staff numbers (0 = none) and names
    int row;                  // the row that gets a new name
    QString expected;
};

void PrintTo(const IdCase &c, std::ostream *os)
{
    *os << c.label;
}

class IdAssignTest : public StaffMasterTest, public ::testing::WithParamInterface<IdCase>
{
};

TEST_P(IdAssignTest, NewNameGetsTheSmallestFreeNumber)
{
    const IdCase &c = GetParam();
    // Four rows; the rows past usedIds stay blank.
    ctx().settings.TeacherCount = 4;
    for (std::size_t i = 0; i < c.usedIds.size(); ++i)
        write(int(i) + 1, member(c.usedIds[i], u"先生"_s));
    master->MasterDisp();
    type(c.row, Col::Name, u"新任"_s);
    EXPECT_EQ(cell(c.row, Col::Id), c.expected);
    EXPECT_TRUE(master->changed());
}

// 'gap' gives 3 because 1, 2 and 4 are taken; 'first' gives 1 since row 1's 0 is no number; 'keeps
// its own' leaves row 2 with 2; 'numbers past the count' gives 2, since 7 and 9 count as taken but
// leave the gap at 2.
INSTANTIATE_TEST_SUITE_P(Cases, IdAssignTest,
                         ::testing::Values(IdCase{"gap", {1, 2, 4}, 4, u"3"_s},
                                           IdCase{"first", {0, 2}, 1, u"1"_s},
                                           IdCase{"keeps its own", {1, 2, 3, 4}, 2, u"2"_s},
                                           IdCase{"numbers past the count", {7, 1, 9}, 4, u"2"_s}),
                         [](const auto &info) {
                             // Spaces become underscores because googletest parameter names may
                             // hold only letters, digits and underscores.
                             QString name = QString::fromLatin1(info.param.label);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

TEST_F(StaffMasterTest, RowWithoutANameGetsNoNumber)
{
    master->MasterDisp();
    // Kana alone, or a name of blanks only, gives the row no staff number.
    type(1, Col::Kana, u"ｲﾁ"_s);
    EXPECT_EQ(cell(1, Col::Id), QString());
    type(1, Col::Name, u"  "_s);
    EXPECT_EQ(cell(1, Col::Id), QString());
}

struct CodeKeysCase
{
    const char *label;
    int col;
    QString keys;
    QString code;
    QString name;
};

void PrintTo(const CodeKeysCase &c, std::ostream *os)
{
    *os << c.label;
}

class CodeKeysTest : public StaffMasterTest, public ::testing::WithParamInterface<CodeKeysCase>
{
};

TEST_P(CodeKeysTest, DigitsBuildTheCode)
{
    const CodeKeysCase &c = GetParam();
    master->MasterDisp();
    sheet.setText(3, c.col, u"9"_s); // the first key replaces what was there
    for (const QChar key : c.keys)
        master->codeKey(3, c.col, key);
    EXPECT_EQ(cell(3, c.col), c.code);
    EXPECT_EQ(cell(3, c.col + 1), c.name);
}

// 'above_20_empties' clears code and name for 25, and '253' shows that the key after an emptied
// cell starts a new code; a full-width ２ counts as 2, letters are skipped, 1.6 stays as typed
// while the name shown is that of code 2, and 0 is a code with no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeKeysTest,
    ::testing::Values(CodeKeysCase{"above_20_empties", Col::Shoku, u"25"_s, {}, {}},
                      CodeKeysCase{"two_digits", Col::Shoku, u"12"_s, u"12"_s, u"実習助手"_s},
                      CodeKeysCase{"again_after_empty", Col::Shoku, u"253"_s, u"3"_s, u"講師"_s},
                      CodeKeysCase{"full_width", Col::Kyouka, u"２"_s, u"2"_s, u"数学"_s},
                      CodeKeysCase{"fraction", Col::Kyouka, u"1.6"_s, u"1.6"_s, u"数学"_s},
                      CodeKeysCase{"letters_ignored", Col::Bunshou, u"a5b"_s, u"5"_s, u"教務"_s},
                      CodeKeysCase{"zero", Col::Bunshou, u"0"_s, u"0"_s, {}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(StaffMasterTest, CodeKeysAppendUntilTheCellChangesAndAssignAnId)
{
    master->MasterDisp();
    type(2, Col::Name, u"新任"_s);
    // The staff number is emptied so the next code key has to assign it again.
    sheet.setText(2, Col::Id, QString());
    master->codeKey(2, Col::Kyouka, u'1');
    EXPECT_EQ(cell(2, Col::Id), u"1"_s); // the subject-area code assigns a number too
    master->codeKey(2, Col::Kyouka, u'2');
    EXPECT_EQ(cell(2, Col::Kyouka), u"12"_s);
    // After resetAppending the next key starts a new code: 2 instead of 122.
    master->resetAppending();
    master->codeKey(2, Col::Kyouka, u'2');
    EXPECT_EQ(cell(2, Col::Kyouka), u"2"_s);
    EXPECT_EQ(cell(2, Col::KyoukaName), u"数学"_s);
}

TEST_F(StaffMasterTest, DataProtectionStopsEveryChange)
{
    tenMembers();
    master->MasterDisp();
    // With editing disabled every change call returns false and leaves both the grid and changed()
    // untouched.
    ctx().setEditEnabled(false);
    EXPECT_FALSE(master->codeKey(1, Col::Shoku, u'1'));
    EXPECT_FALSE(master->chooseCode(1, Col::Shoku, 1));
    EXPECT_FALSE(master->chooseClub(1, Col::Club1, 1));
    EXPECT_FALSE(master->chooseSex(1, 1));
    EXPECT_FALSE(master->chooseRole(1, u"部長"_s));
    EXPECT_FALSE(master->insertRow(1));
    EXPECT_FALSE(master->deleteRow(1));
    EXPECT_FALSE(master->cut({1, Col::Name, 1, Col::Name}));
    EXPECT_FALSE(master->initialise());
    EXPECT_EQ(cell(1, Col::Name), u"職員1"_s);
    EXPECT_EQ(cell(1, Col::Shoku), QString());
    EXPECT_FALSE(master->changed());

    sheet.setText(1, Col::Name, u"変更"_s);
    // textEdited refuses and puts back the previous text, and MasterSave refuses too, so the
    // record keeps 職員1.
    EXPECT_FALSE(master->textEdited(1, Col::Name, u"職員1"_s));
    EXPECT_EQ(cell(1, Col::Name), u"職員1"_s);
    sheet.setText(1, Col::Name, u"変更"_s);
    EXPECT_FALSE(master->MasterSave());
    EXPECT_EQ(record(1).name, u"職員1"_s);
}

TEST_F(StaffMasterTest, TextShiftJisCannotHoldIsRefused)
{
    master->MasterDisp();
    type(1, Col::Name, u"高橋"_s);
    // The edit is refused as a whole: the cell returns to 高橋 and the message names the 😀 that
    // cannot be stored.
    sheet.setText(1, Col::Name, u"髙橋😀"_s);
    QString message;
    EXPECT_FALSE(master->textEdited(1, Col::Name, u"高橋"_s, &message));
    EXPECT_EQ(cell(1, Col::Name), u"高橋"_s);
    EXPECT_TRUE(message.contains(u"😀"_s)) << message.toStdString();
}

TEST_F(StaffMasterTest, CutEmptiesTheBlockWithItsNamesAndClubNumbers)
{
    MasterRec rec = member(1, u"山田"_s);
    rec.subjectCode = 2;
    rec.jobCode = 1;
    rec.attr[1] = 3;
    setFourthClub(rec, 7);
    rec.assign[0] = {u"1-1"_s, u"数Ⅰ"_s, 4, 0, 0, {}};
    write(1, rec);
    master->MasterDisp();
    // Cutting the code also empties its name cell, but columns outside the block keep theirs.
    ASSERT_TRUE(master->cut({1, Col::Kyouka, 1, Col::Kyouka}));
    EXPECT_EQ(cell(1, Col::Kyouka), QString());
    EXPECT_EQ(cell(1, Col::KyoukaName), QString());
    EXPECT_EQ(cell(1, Col::ShokuName), u"教諭"_s);            // outside the block
    // Cutting from Club4 back to Club1 clears all four club numbers, so the saved clubNumbers are
    // all 0.
    ASSERT_TRUE(master->cut({1, Col::Club4, 1, Col::Club1})); // either corner first
    EXPECT_EQ(cell(1, Col::clubNumber(1)), QString());
    EXPECT_EQ(cell(1, Col::clubNumber(4)), QString());
    // Emptying the only assignment empties the Total cell, and the saved attr[4] becomes 0.
    ASSERT_TRUE(master->cut({1, Col::assign(0, Col::ClassCode), 1, Col::assign(0, Col::Periods)}));
    EXPECT_EQ(cell(1, Col::Total), QString());
    ASSERT_TRUE(master->MasterSave());
    EXPECT_EQ(clubNumbers(record(1)), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(record(1).subjectCode, 0);
    EXPECT_EQ(record(1).jobCode, 1);
    EXPECT_EQ(record(1).attr[4], 0);
}

TEST_F(StaffMasterTest, PasteDerivesNamesClubNumbersAndTotals)
{
    master->MasterDisp();
    // Codes 6..9, a name that does not match its code, then the clubs 17..18.
    PasteBuffer buffer(2, Col::Kyouka);
    buffer.store(2, Col::Kyouka, u"2"_s, false);
    buffer.store(2, Col::KyoukaName, u"でたらめ"_s, false);
    // Code 25 is outside the list and is dropped with its name, while the pasted name でたらめ gives
    // way to the name of code 2.
    buffer.store(2, Col::Shoku, u"25"_s, false);
    buffer.store(3, Col::Kyouka, {}, true);
    buffer.store(3, Col::Shoku, u"12"_s, false);
    PasteBuffer clubs(2, Col::Club1);
    // A club name found in the list gives its number (茶道 is 7); an unknown name leaves both name
    // and number empty.
    clubs.store(2, Col::Club1, u"茶道"_s, false);
    clubs.store(2, Col::Club1 + 1, u"どこにもない部"_s, false);
    clubs.store(3, Col::Club1, {}, true);

    QString message;
    ASSERT_TRUE(master->paste(buffer, &message)) << message.toStdString();
    ASSERT_TRUE(master->paste(clubs, &message)) << message.toStdString();
    EXPECT_EQ(cell(2, Col::Kyouka), u"2"_s);
    EXPECT_EQ(cell(2, Col::KyoukaName), u"数学"_s);
    EXPECT_EQ(cell(2, Col::Shoku), QString());
    EXPECT_EQ(cell(2, Col::ShokuName), QString());
    EXPECT_EQ(cell(3, Col::Kyouka), QString());
    EXPECT_EQ(cell(3, Col::ShokuName), u"実習助手"_s);
    EXPECT_EQ(cell(2, Col::clubName(1)), u"茶道"_s);
    EXPECT_EQ(cell(2, Col::clubNumber(1)), u"7"_s);
    EXPECT_EQ(cell(2, Col::clubName(2)), QString());
    EXPECT_EQ(cell(2, Col::clubNumber(2)), QString());
    EXPECT_TRUE(master->changed());

    PasteBuffer lessons(4, Col::assign(0, Col::ClassCode));
    for (int f = 0; f < Col::AssignWidth; ++f)
        lessons.store(4, Col::assign(0, f),
                      QStringList{u"1-2"_s, u"0"_s, {}, u"英"_s, u"0"_s, u"5"_s}[f], f == 2);
    ASSERT_TRUE(master->paste(lessons));
    EXPECT_EQ(cell(4, Col::Total), u"5"_s);
}

TEST_F(StaffMasterTest, PasteOfTextShiftJisCannotHoldChangesNothing)
{
    master->MasterDisp();
    PasteBuffer buffer(1, Col::Name);
    buffer.store(1, Col::Name, u"田中"_s, false);
    buffer.store(2, Col::Name, u"𠮷田"_s, false);
    QString message;
    // One name in the buffer that Shift JIS cannot hold makes the whole paste fail, so even row
    // 1's 田中 is not written.
    EXPECT_FALSE(master->paste(buffer, &message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(cell(1, Col::Name), QString());
    EXPECT_FALSE(master->changed());
}

TEST_F(StaffMasterTest, ClubsPastTheClubFileKeepTheirNumbers)
{
    MasterRec rec = member(1, u"山田"_s);
    rec.attr[3] = 60;
    write(1, rec);
    master->MasterDisp();
    // Club 60 has no name in the list, yet the save writes it back unchanged.
    ASSERT_TRUE(master->MasterSave());
    EXPECT_EQ(record(1).attr[3], 60);
    // Choosing an entry without a name empties the club instead.
    ASSERT_TRUE(master->chooseClub(1, Col::clubName(3), 60));
    EXPECT_EQ(cell(1, Col::clubNumber(3)), QString());
}

TEST_F(StaffMasterTest, LoweringAndRaisingTheCountBringsStoredRowsBack)
{
    tenMembers();
    master->MasterDisp();
    // firstDroppedRow(n) gives the first row holding a member that a count of n would drop, 9 for
    // 8, or 0 when none would be.
    EXPECT_EQ(master->firstDroppedRow(8), 9);
    EXPECT_EQ(master->firstDroppedRow(10), 0);
    ASSERT_TRUE(master->setTeacherCount(8));
    EXPECT_EQ(sheet.rows(), 9);
    // Raising the count again reads row 10 back from the file rather than leaving it blank.
    ASSERT_TRUE(master->setTeacherCount(10));
    EXPECT_EQ(cell(10, Col::Name), u"職員10"_s);
    EXPECT_EQ(cell(10, Col::Record), u"10"_s);
    ASSERT_TRUE(master->setTeacherCount(0)); // the empty entry stands for 70
    EXPECT_EQ(master->teacherCount(), 70);
    EXPECT_EQ(sheet.rows(), 71);
}

TEST_F(StaffMasterTest, InitialiseBlanksEveryRecord)
{
    tenMembers();
    master->MasterDisp();
    sheet.setText(1, Col::Name, u"未保存"_s);
    // initialise blanks every stored record, hidden fields included, and throws away the unsaved
    // grid edit.
    ASSERT_TRUE(master->initialise());
    EXPECT_FALSE(master->changed());
    EXPECT_EQ(cell(1, Col::Name), QString());
    EXPECT_EQ(record(1).id, 0);
    EXPECT_EQ(record(1).cardMemo, QString());
}

TEST_F(StaffMasterTest, PrintMarksTheColumnGroupsAndEveryChangeOfTheBoundaryColumn)
{
    // Subject codes per row; with Kyouka as the boundary column a row is ruled thick where the
    // code changes: row 1 at the start, 3 (1 to 2), 6 (2 to 0) and 7 (0 to 1).
    const int codes[] = {1, 1, 2, 2, 2, 0, 1, 1, 1, 1};
    for (int r = 1; r <= 10; ++r) {
        MasterRec rec = member(r, u"職員%1"_s.arg(r));
        rec.subjectCode = int16_t(codes[r - 1]);
        write(r, rec);
    }
    ctx().settings.SchoolName = u"空野高校"_s;
    master->MasterDisp();
    QList<double> widths;
    for (int c = 0; c < Col::Count; ++c)
        widths << Col::presetWidth(c);
    PrintJob job;
    master->shapePrintJob(job, widths);
    EXPECT_TRUE(job.PrintTitle.endsWith(u"年度  空野高校職員一覧表"_s))
        << job.PrintTitle.toStdString();
    EXPECT_EQ(job.HeadLines, 2);
    EXPECT_EQ(job.RowLines, 1);
    EXPECT_EQ(job.LastCol, 144);
    EXPECT_EQ(job.LastRow, 10);
    EXPECT_EQ(job.colWidth(3), 13);

    master->fillPrintJob(job, Col::Kyouka);
    for (int c = 1; c <= 20; ++c) {
        const bool thick = QList<int>{1, 3, 6, 7, 9, 10, 11, 13, 14, 17}.contains(c);
        EXPECT_EQ(job.ColRule(c), thick ? Rule::Thick : Rule::Thin) << "column " << c;
    }
    const QList<int> thickRows{1, 3, 6, 7};
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(job.RowRule(r), thickRows.contains(r) ? Rule::Thick : Rule::Thin) << "row " << r;
    EXPECT_EQ(job.PrintCell(0, Col::Name), u"氏名"_s);
    EXPECT_EQ(job.PrintCell(4, Col::Name), u"職員4"_s);
}

TEST_F(StaffMasterTest, HelpListsOfferTheSettingsLists)
{
    const QStringList kyouka = master->helpListEntries(StaffMaster::List1);
    ASSERT_EQ(kyouka.size(), 21);
    EXPECT_EQ(kyouka[0], QString());
    // Codes are right-aligned to two characters ahead of the name, and index 0 is an empty entry.
    EXPECT_EQ(kyouka[1], u" 1国語"_s);
    EXPECT_EQ(kyouka[12], u"12情報"_s);
    const QStringList roles = master->helpListEntries(StaffMaster::List4);
    EXPECT_EQ(roles.mid(0, 7),
              (QStringList{{}, u"部長"_s, u"副部長"_s, u"主任"_s, u"副主任"_s, {}, u" 1組"_s}));
    EXPECT_EQ(roles.last(), u"12組"_s);
    // The club list has 101 entries; the sex list is a blank, 男 and 女.
    EXPECT_EQ(master->helpListEntries(StaffMaster::List5).size(), 101);
    EXPECT_EQ(master->helpListEntries(StaffMaster::List6), (QStringList{{}, u"男"_s, u"女"_s}));
    EXPECT_EQ(StaffMaster::helpListFor(Col::ShokuName), StaffMaster::List3);
    EXPECT_EQ(StaffMaster::helpListFor(Col::Bunshou), StaffMaster::List2);
    EXPECT_EQ(StaffMaster::helpListFor(Col::Club4), StaffMaster::List5);
    EXPECT_EQ(StaffMaster::helpListFor(Col::Phone), StaffMaster::NoHelp);
    EXPECT_EQ(StaffMaster::teacherCountEntries()[1], u"  1"_s);
    EXPECT_EQ(StaffMaster::boundaryEntries()[5], u"教科"_s);
}

} // namespace
