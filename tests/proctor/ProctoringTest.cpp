/*
 * Unit tests for the proctor records and the Proctoring book. They cover the fixed 1822-byte
 * KantokuRec layout, which cells add to an exam's count and to the total, and exam files with
 * their defaults, their own shape per exam and their handling of damage. They also cover refused
 * exam names, storing cells with the duplicate-room check, marks, deleting by kind, the room view
 * and the short names that tell staff apart. Most tests build a ProctorSchool, add staff with
 * member, then take the book with book(code). Each call returns the same Proctoring object and
 * reopens it only when the exam code changes, so later reads through the same reference see the
 * new exam.
 */
#include "proctor/ProctorTestUtil.h"

#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {
namespace {

using test::ProctorSchool;

TEST(KantokuRec, LayoutIs1822BytesAndSurvivesBadBytes)
{
    EXPECT_EQ(recordSize<KantokuRec>(), 1822);
    KantokuRec rec;
    rec.exam[3].cell[29] = u"2選①"_s;
    rec.exam[3].count = 1;
    rec.total = 1;
    const QByteArray bytes = encodeRecord(rec);
    ASSERT_EQ(bytes.size(), 1822);
    // The offset 2 + 182 * 3 + 6 * 29 = 722 is where this test expects exam 3, cell 29 to start: a
    // two-byte lead field, blocks of 182 bytes per exam and cells of 6 bytes. The 5 bytes compared
    // are the Shift-JIS form of the text.
    EXPECT_EQ(bytes.mid(2 + 182 * 3 + 6 * 29, 5), sjis::encode(u"2選①"_s));
    const KantokuRec back = decodeRecord<KantokuRec>(bytes);
    EXPECT_EQ(back.exam[3].cell[29], u"2選①"_s);
    EXPECT_EQ(back.exam[3].count, 1);

    // Short, long and garbled records decode without harm.
    for (const QByteArray &bad : {QByteArray(7, '\xff'), QByteArray(5000, '\x81'), QByteArray()}) {
        const KantokuRec r = decodeRecord<KantokuRec>(bad);
        // Whatever the bytes were, the decoded counts must not add up past 200, so garbage cannot
        // blow up the total.
        EXPECT_LE(TotalCalc(r), 200);
    }
}

TEST(KantokuRec, CountAndTotal)
{
    struct Case
    {
        QString cell;
        bool counted;
    };
    // Only room-like texts for grades 1 to 3 count: "1-1", a grade-and-choice room "2選①" and
    // "3-10". "4-1", leave and reserve marks, class names, stray text, "×" and an empty cell all
    // count 0.
    const Case cases[] = {
        {u"1-1"_s, true},   {u"2選①"_s, true},   {u"3-10"_s, true}, {u"4-1"_s, false},
        {u"年休"_s, false}, {u"予備1"_s, false}, {u"A組"_s, false}, {u"あ"_s, false},
        {u"×"_s, false},    {QString(), false},
    };
    for (const Case &c : cases) {
        KantokuRec rec;
        rec.exam[0].cell[4] = c.cell;
        EXPECT_EQ(CountCalc(rec, 0), c.counted ? 1 : 0) << c.cell.toStdString();
    }
    KantokuRec rec;
    rec.exam[0].count = 3;
    rec.exam[1].count = 20;
    rec.exam[2].count = 21; // garbage: left out
    rec.exam[3].count = -4;
    // Counts outside the range 0 to 20 are left out of the total: 3 + 20 = 23, while 21 and -4 add
    // nothing.
    EXPECT_EQ(TotalCalc(rec), 23);
}

TEST(Proctoring, NewExamFileHasTheDefaults)
{
    ProctorSchool ps;
    // Exam 0 has no file yet, so opening it creates one with the defaults checked below.
    Proctoring &book = ps.book(0);
    const ExamLayout &l = book.exam();
    EXPECT_EQ(l.ExamDays, 5);
    EXPECT_EQ(l.ExamPeriods, 3);
    // The default room counts per grade follow the school's classes(3, 3, 2).
    EXPECT_EQ((std::array<int, 3>{l.RoomCount[1], l.RoomCount[2], l.RoomCount[3]}),
              (std::array<int, 3>{3, 3, 2}));
    // By default periods 1 and 2 of each day are in use for every room up to 60, and period 3 is
    // not.
    EXPECT_TRUE(l.used(1, slotOf(2, 1)));
    EXPECT_TRUE(l.used(60, slotOf(5, 2)));
    EXPECT_FALSE(l.used(1, slotOf(1, 3)));
    EXPECT_EQ(l.dates[3], u"月日()"_s);
    const QByteArray bytes = test::fileBytes(ps.school().folder() + u"１学期中間考査.DAT"_s);
    EXPECT_EQ(bytes.size(), 66 * 30);
    EXPECT_EQ(bytes.mid(60 * 30, 10), QByteArray(" 3 3 2 5 3"));
}

TEST(Proctoring, ExamsKeepTheirOwnShapeAndDates)
{
    ProctorSchool ps;
    Proctoring &book = ps.book(0);
    book.setExamDays(3);
    book.setExamPeriods(4);
    book.setRoomCount(1, 2);
    book.setRoomUsed(1, slotOf(1, 3), true);
    book.setDate(1, u"7/15(月)"_s);
    // The shape setters change exam 0 and DateSave writes its date. After a visit to exam 4, which
    // still shows the defaults, coming back to exam 0 must restore all of them.
    book.DateSave();
    ps.book(4);
    EXPECT_EQ(book.exam().ExamDays, 5);
    EXPECT_EQ(book.exam().dates[1], u"月日()"_s);
    ps.book(0);
    EXPECT_EQ(book.exam().ExamDays, 3);
    EXPECT_EQ(book.exam().ExamPeriods, 4);
    EXPECT_EQ(book.exam().RoomCount[1], 2);
    EXPECT_TRUE(book.exam().used(1, slotOf(1, 3)));
    EXPECT_EQ(book.exam().dates[1], u"7/15(月)"_s);
}

TEST(Proctoring, DamagedExamFileIsReadAndLeftAlone)
{
    ProctorSchool ps;
    const QString path = ps.school().folder() + u"１学期期末考査.DAT"_s;
    const QByteArray garbage("1x\xff\x81garbage that is not a record");
    // The text is not a valid exam file: it must be read with problems reported and defaults
    // filled in, and the file must stay byte for byte as written.
    test::writeFile(path, garbage);
    Proctoring &book = ps.book(1);
    EXPECT_FALSE(book.problems().isEmpty());
    EXPECT_GE(book.exam().ExamDays, 1);
    EXPECT_EQ(book.exam().ExamPeriods, 3);
    EXPECT_TRUE(book.exam().used(1, 0));
    EXPECT_EQ(test::fileBytes(path), garbage);
}

TEST(Proctoring, DamagedKantokuFileIsReported)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    QByteArray junk(1822 + 40, '\xfe');
    // One good 1822-byte record is written, then 40 stray bytes are appended by hand. The file is
    // then 1862 bytes, which is not a multiple of the record size.
    ps.school().store().kantokuFile().writeBytes(1, junk.left(1822));
    ps.school().store().closeAll();
    QFile file(ps.school().folder() + u"Kantoku.Dat"_s);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(junk.left(40));
    file.close();
    // A file that is not a whole number of records is refused where the data folder opens,
    // naming the file, and nothing is rewritten.
    QString error;
    EXPECT_FALSE(ps.school().ctx().openData(&error));
    EXPECT_TRUE(error.contains(u"Kantoku.Dat"_s)) << error.toStdString();
    EXPECT_TRUE(test::fileBytes(ps.school().folder() + u"Kantoku.Dat"_s).endsWith(junk.left(40)));
}

TEST(Proctoring, ExamNamesThatCannotBeFileNamesAreRefused)
{
    ProctorSchool ps;
    for (const QString &name : {u"../外"_s, u"a/b"_s, u"考査😀"_s, u"CON"_s, QString()}) {
        // KousaName[2] is the name this test sets before opening exam code 1. Each name either
        // climbs out of the folder, holds a separator, holds a character Shift-JIS lacks, is a
        // reserved device name or is empty.
        ps.school().settings().KousaName[2] = name;
        Proctoring book(ps.school().ctx());
        QString error;
        EXPECT_FALSE(book.ExamOpen(1, &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // A refused name must not have made a file outside the data folder.
    EXPECT_FALSE(QFile::exists(ps.school().folder() + u"../外.DAT"_s));
}

TEST(Proctoring, DataCheckAndCellStore)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    ps.member(2, u"1  "_s);
    Proctoring &book = ps.book(0);
    // Room texts are set by index: index 1 holds "1-1" and index 41 holds "3選①".
    book.setRoomText(1, u"1-1"_s);
    book.setRoomText(41, u"3選①"_s);

    // DataCheck gives 0 for marks and for texts that do not count, and 1 for a room-like text that
    // is not registered.
    EXPECT_EQ(book.DataCheck(u"年休"_s, 0, 1), 0);
    EXPECT_EQ(book.DataCheck(u"4-1"_s, 0, 1), 0);
    EXPECT_EQ(book.DataCheck(u"1-9"_s, 0, 1), 1);
    EXPECT_EQ(book.CellStore(1, 0, u"1-1"_s).check, 0);

    // The same room in the same slot for someone else is refused; elsewhere it is fine.
    const auto refused = book.CellStore(2, 0, u"1-1"_s);
    // Check 2 means the room is already taken in that slot by another member. The cell stays
    // empty.
    EXPECT_EQ(refused.check, 2);
    EXPECT_EQ(refused.message, u"[1-1] は既に登録されています。"_s);
    EXPECT_TRUE(book.cell(2, 0).isEmpty());
    EXPECT_EQ(book.CellStore(2, 1, u"1-1"_s).check, 0);
    EXPECT_EQ(book.CellStore(2, 2, u"3選①"_s).check, 0);
    EXPECT_EQ(book.CellStore(2, 3, u"1-9"_s).message, u"[1-9] は、登録されていない教室です。"_s);
    book.CellStore(2, 4, u"4組"_s);
    KantokuRec rec = book.record(2);
    // The count of 2 comes from "1-1" and "3選①". "1-9" was refused and "4組" does not count.
    EXPECT_EQ(rec.exam[0].count, 2);
    EXPECT_EQ(rec.total, 2);
    EXPECT_EQ(rec.exam[0].cell[4], u"4組"_s);

    ps.book(1);
    EXPECT_EQ(book.CellStore(2, 0, u"1-1"_s).check, 0); // another exam
    rec = book.record(2);
    EXPECT_EQ(rec.exam[1].count, 1);
    // The total adds exam 1's single room to exam 0's two.
    EXPECT_EQ(rec.total, 3);

    // Long texts are cut to the six bytes of a cell.
    EXPECT_EQ(book.CellStore(2, 9, u"予備予備予備"_s).text, u"予備予"_s);
}

TEST(Proctoring, MarksFillTheirPeriods)
{
    ProctorSchool ps;
    ps.member(5, u" 2 "_s);
    Proctoring &book = ps.book(0);
    book.setExamPeriods(4);
    struct Case
    {
        MarkCommand command;
        QString text;
        QList<int> periods; // of day 2, when applied on day 2 period 2
    };
    // With four periods set, leave marks fill every period of day 2. Trip, the forbidden-day ×,
    // and office fill periods 1 to 3. Setting, reserve and the forbidden-period × fill only period
    // 2, where they were applied. Periods 5 and 6 stay empty in every case.
    const Case cases[] = {
        {MarkCommand::AnnualLeave, u"年休"_s, {1, 2, 3, 4}},
        {MarkCommand::CompLeave, u"代休"_s, {1, 2, 3, 4}},
        {MarkCommand::Trip, u"出張"_s, {1, 2, 3}},
        {MarkCommand::ForbiddenDay, u"×"_s, {1, 2, 3}},
        {MarkCommand::Office, u"教務"_s, {1, 2, 3}},
        {MarkCommand::Setting, u"出題"_s, {2}},
        {MarkCommand::Reserve1, u"予備1"_s, {2}},
        {MarkCommand::ForbiddenPeriod, u"×"_s, {2}},
    };
    for (const Case &c : cases) {
        // The day is cleared before each case so that marks left by the case before do not show.
        book.deleteDay(5, 2);
        ASSERT_TRUE(book.applyMark(5, slotOf(2, 2), c.command));
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(book.cell(5, slotOf(2, p)), c.periods.contains(p) ? c.text : QString())
                << c.text.toStdString() << " period " << p;
    }
    book.deleteDay(5, 2);
    for (int p = 1; p <= 6; ++p)
        EXPECT_TRUE(book.cell(5, slotOf(2, p)).isEmpty());
}

TEST(Proctoring, DeleteByKind)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    Proctoring &book = ps.book(0);
    book.setRoomText(1, u"1-1"_s);
    const QStringList cells = {u"1-1"_s,  u"出張"_s, u"年休"_s, u"予備1"_s, u"予備2"_s,
                               u"教務"_s, u"出題"_s, u"×"_s,    u"代休"_s};
    auto fill = [&] {
        for (int i = 0; i < cells.size(); ++i)
            book.CellStore(1, i, cells[i]);
    };
    struct Case
    {
        DeleteKind kind;
        QStringList gone;
    };
    const Case cases[] = {
        {DeleteKind::Rooms, {u"1-1"_s}},    {DeleteKind::Trip, {u"出張"_s}},
        {DeleteKind::Leave, {u"年休"_s}},   {DeleteKind::Reserve, {u"予備1"_s, u"予備2"_s}},
        {DeleteKind::Setting, {u"出題"_s}}, {DeleteKind::Forbidden, {u"×"_s}},
    };
    for (const Case &c : cases) {
        fill();
        // A room is also stored in exam 2 to prove that DataDelete touches only the open exam 0.
        ps.book(2);
        book.CellStore(1, 0, u"1-1"_s);
        ps.book(0);
        book.DataDelete(c.kind);
        const KantokuRec rec = book.record(1);
        for (int i = 0; i < cells.size(); ++i)
            EXPECT_EQ(rec.exam[0].cell[i], c.gone.contains(cells[i]) ? QString() : cells[i]);
        EXPECT_EQ(rec.exam[2].cell[0], u"1-1"_s); // other exams untouched
        EXPECT_EQ(rec.exam[0].count, CountCalc(rec, 0));
        EXPECT_EQ(rec.total, TotalCalc(rec));
    }
    // KantokuInit clears every exam, so both the total and exam 2's cell go back to empty.
    book.KantokuInit();
    EXPECT_EQ(book.record(1).total, 0);
    EXPECT_TRUE(book.record(1).exam[2].cell[0].isEmpty());
}

TEST(Proctoring, StaffWithoutSubjectTakeNoPart)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    // With kyouka 0, member 2 is left out of the proctor records.
    ps.member(2, u"1  "_s, 0);
    Proctoring &book = ps.book(0);
    QList<int> ids;
    for (int r : book.proctorRecords())
        ids << book.staffIdOfRecord(r);
    EXPECT_EQ(ids, QList<int>{1});
}

TEST(Proctoring, RoomViewListsTheProctors)
{
    ProctorSchool ps;
    ps.member(1, u"1  "_s);
    ps.member(2, u"1  "_s);
    Proctoring &book = ps.book(0);
    // The room text "1- 1" has a space, and the same text is stored in the cells, so the view
    // matches them by exact text.
    book.setRoomText(1, u"1- 1"_s);
    book.setRoomText(2, u"1-2"_s);
    book.CellStore(1, 0, u"1- 1"_s);
    book.CellStore(2, 0, u"1-2"_s);
    book.CellStore(2, 1, u"1- 1"_s);
    book.CellStore(1, 1, u"出題"_s);
    const auto view = book.roomView();
    // The view is indexed by room and then slot, and it shows the proctor's name. The "出題" mark in
    // room 1's slot 1 shows nothing.
    EXPECT_EQ(view[1][0], u"職員1"_s);
    EXPECT_EQ(view[2][0], u"職員2"_s);
    EXPECT_EQ(view[1][1], u"職員2"_s);
    EXPECT_TRUE(view[2][1].isEmpty());
    // A room beyond the grade's room count shows nothing.
    book.setRoomCount(1, 1);
    EXPECT_TRUE(book.roomView()[2][0].isEmpty());
}

// Cut names that collide are told apart; the others stay as they were.
TEST(DistinctShortNames, CollidingNamesAreToldApart)
{
    const QList<StaffName> staff = {
        {3, u"安藤 健一"_s},    {4, u"安藤 美紀"_s}, {5, u"安藤　健二"_s}, {6, u"安藤 健太"_s},
        {7, u"林 祐介"_s},      {8, u"林 祐樹"_s},   {9, u"酒井 一郎"_s},  {10, u"佐々木 健一"_s},
        {11, u"佐々木 健二"_s}, {100, u"工藤 明"_s}, {12, u"工藤 明"_s},
    };
    const QStringList expected = {
        u"安藤3"_s, u"安藤美"_s, u"安藤5"_s,  u"安藤6"_s, u"林祐7"_s,  u"林祐8"_s,
        u"酒井"_s,  u"佐々10"_s, u"佐々11"_s, u"工100"_s, u"工藤12"_s,
    };
    const QStringList names = distinctShortNames(staff);
    EXPECT_EQ(names, expected);
    for (const QString &name : names) {
        // Every name fits a six-byte cell and appears once.
        EXPECT_LE(ByteLen(name), 6) << name.toStdString();
        EXPECT_EQ(names.count(name), 1) << name.toStdString();
    }
}

// The room view, and the covers made from it, tell two 安藤 apart.
TEST(DistinctShortNames, RoomViewTellsCollidingProctorsApart)
{
    ProctorSchool ps;
    ps.school().teacher(1, u"安藤 健一"_s);
    ps.school().teacher(2, u"安藤 美紀"_s);
    ps.school().teacher(3, u"酒井 一郎"_s);
    Proctoring &book = ps.book(0);
    book.setRoomText(1, u"1-1"_s);
    book.setRoomText(2, u"1-2"_s);
    book.setRoomText(3, u"1-3"_s);
    book.CellStore(1, slotOf(1, 1), u"1-1"_s);
    book.CellStore(2, slotOf(1, 1), u"1-2"_s);
    book.CellStore(3, slotOf(1, 1), u"1-3"_s);
    const Proctoring::RoomView view = book.roomView();
    // Only the two 安藤 collide, so they take a given-name character each, and 酒井 keeps its surname
    // alone.
    EXPECT_EQ(view[1][0], u"安藤健"_s);
    EXPECT_EQ(view[2][0], u"安藤美"_s);
    EXPECT_EQ(view[3][0], u"酒井"_s);
}

} // namespace
} // namespace soranowa
