/*
 * Checks the yearly memo files and the month grid built on them. Each year has one file of
 * fixed-size Shift-JIS records, one per month-and-day slot, each holding a memo and a holiday
 * name; MemoFileInit fills a new file with that year's holidays. A Calendar opens a year with
 * YearOpen and lays out a month with CalendarDisp. It then serves cells, captions and records, and
 * MemoSave writes memos, reaching into the neighbouring year's file when the page shows its days.
 */
#include "calendar/Calendar.h"
#include "calendar/Holidays.h"
#include "data/RecordCodec.h"
#include "data/Sjis.h"
#include "data/WriteFaults.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::writeFile;

namespace {

MemoRec recordInFile(const QString &path, int n)
{
    // Records are numbered from 1, so record n starts at byte (n − 1) × kMemoLength.
    return decodeRecord<MemoRec>(fileBytes(path).mid(qint64(n - 1) * kMemoLength, kMemoLength));
}

class CalendarFiles : public ::testing::Test
{
protected:
    QString path(int year) const { return QDir(m_dir.path()).filePath(yearFileName(year)); }

    QTemporaryDir m_dir;
};

TEST(MonthLengths, LeapYears)
{
    struct Case
    {
        int year;
        int february;
    };
    // 2000 and 2400 divide by 400 and are leap years; 1900 and 2100 divide by 100 but not by 400
    // and are not.
    for (const Case &c : {Case{2000, 29}, Case{2100, 28}, Case{1900, 28}, Case{2400, 29},
                          Case{2003, 28}, Case{2004, 29}, Case{2024, 29}}) {
        EXPECT_EQ(monthLength(c.year, 2), c.february) << c.year;
        EXPECT_EQ(isLeapYear(c.year), c.february == 29) << c.year;
    }
    // Twelve two-digit month lengths in a row; only February's pair differs between the two years.
    EXPECT_EQ(monthLengthString(2000), u"312931303130313130313031"_s);
    EXPECT_EQ(monthLengthString(2100), u"312831303130313130313031"_s);
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(monthLength(2003, month), QDate(2003, month, 1).daysInMonth()) << month;
    // Months outside 1 to 12 give 0.
    EXPECT_EQ(monthLength(2003, 0), 0);
    EXPECT_EQ(monthLength(2003, 13), 0);
}

TEST(MemoRecord, NumbersAndLayout)
{
    // Every month gets 31 record slots whatever its length, so the number is (month − 1) × 31 +
    // day: 1 February is 32, and 31 December is 11 × 31 + 31, the last record.
    EXPECT_EQ(memoRecordNumber(1, 1), 1);
    EXPECT_EQ(memoRecordNumber(1, 2), 2);
    EXPECT_EQ(memoRecordNumber(2, 1), 32);
    EXPECT_EQ(memoRecordNumber(12, 31), kMemoRecords);
    EXPECT_EQ(recordSize<MemoRec>(), kMemoLength);
    EXPECT_EQ(yearFileName(2003), u"2003.dat"_s);
}

TEST(MemoRecord, LineBreaksAreCrLfOnDiskAndSurviveTheRoundTrip)
{
    MemoRec rec;
    rec.memo = u"職員会議\n15:00 会議室\n"_s;
    rec.holiday = u"文化の日"_s;
    // The encoded record is exactly kMemoLength bytes and the memo's line breaks become CR LF. The
    // holiday field starts at byte 215, where four two-byte characters fill eight bytes.
    const QByteArray bytes = encodeRecord(rec);
    ASSERT_EQ(bytes.size(), kMemoLength);
    EXPECT_TRUE(bytes.startsWith(sjis::encode(u"職員会議\r\n15:00 会議室\r\n"_s)));
    EXPECT_EQ(bytes.mid(215, 8), sjis::encode(u"文化の日"_s));
    const MemoRec back = decodeRecord<MemoRec>(bytes);
    EXPECT_EQ(back.memo, rec.memo);
    EXPECT_EQ(back.holiday, rec.holiday);

    // Zero-filled bytes (a file extended past its end) read as an empty memo.
    EXPECT_EQ(decodeRecord<MemoRec>(QByteArray(kMemoLength, '\0')).memo, QString());
}

TEST(MemoRecord, ProblemsOfTypedText)
{
    // The memo field holds 215 bytes: 107 two-byte characters use 214, 215 ASCII letters use 215,
    // and 108 two-byte characters would need 216.
    EXPECT_TRUE(memoProblem(QString(107, u'あ')).isEmpty());
    EXPECT_TRUE(memoProblem(QString(215, u'a')).isEmpty());
    EXPECT_FALSE(memoProblem(QString(108, u'あ')).isEmpty());
    // A line break takes two bytes on disk.
    EXPECT_TRUE(memoProblem(QString(106, u'あ') + u'\n').isEmpty());
    EXPECT_FALSE(memoProblem(QString(107, u'あ') + u'\n').isEmpty());
    // A character with no Shift-JIS form is refused as well.
    EXPECT_FALSE(memoProblem(u"遠足🎒"_s).isEmpty());
}

TEST_F(CalendarFiles, InitWritesTheHolidaysOfTheYear)
{
    ASSERT_TRUE(MemoFileInit(path(2003), 2003));
    const QByteArray bytes = fileBytes(path(2003));
    // The file holds every record slot, including impossible dates such as 30 February, and those
    // slots carry no holiday.
    ASSERT_EQ(bytes.size(), kMemoRecords * kMemoLength);

    int named = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            const MemoRec rec = recordInFile(path(2003), memoRecordNumber(month, day));
            EXPECT_TRUE(rec.memo.isEmpty());
            const QDate date(2003, month, day);
            EXPECT_EQ(rec.holiday, date.isValid() ? holidayName(date) : QString())
                << month << '/' << day;
            named += rec.holiday.isEmpty() ? 0 : 1;
        }
    }
    EXPECT_EQ(named, holidaysOfYear(2003).size());
    EXPECT_EQ(recordInFile(path(2003), memoRecordNumber(3, 21)).holiday, u"春分の日"_s);
    // 23 November 2003 fell on a Sunday, so the next day is named as the substitute holiday.
    EXPECT_EQ(recordInFile(path(2003), memoRecordNumber(11, 24)).holiday, u"振替休日"_s);
    // Blank records are blanks, as the program always wrote them.
    EXPECT_EQ(bytes.sliced(kMemoLength, kMemoLength), QByteArray(kMemoLength, ' '));
}

TEST_F(CalendarFiles, YearOpenCreatesMissingAndEmptyFilesButKeepsOthers)
{
    // 2003's file is missing and is created at full size; 2004's file is empty and is filled with
    // its holidays.
    Calendar cal(m_dir.path(), QDate(2003, 3, 5));
    ASSERT_TRUE(cal.YearOpen(2003));
    EXPECT_EQ(QFileInfo(path(2003)).size(), kMemoRecords * kMemoLength);

    writeFile(path(2004), QByteArray());
    ASSERT_TRUE(cal.YearOpen(2004));
    EXPECT_EQ(cal.record(QDate(2004, 1, 1)).holiday, u"元旦"_s);

    // A short file someone else wrote is used as it is, never replaced.
    MemoRec rec;
    rec.memo = u"残す"_s;
    writeFile(path(2005), encodeRecord(rec));
    // The 2005 file is one record long. 1 January reads back, and 5 May, past the end of the file,
    // reads with no holiday.
    ASSERT_TRUE(cal.YearOpen(2005));
    EXPECT_EQ(QFileInfo(path(2005)).size(), kMemoLength);
    EXPECT_EQ(cal.record(QDate(2005, 1, 1)).memo, u"残す"_s);
    EXPECT_EQ(cal.record(QDate(2005, 5, 5)).holiday, QString());
}

TEST_F(CalendarFiles, MemoSurvivesReopening)
{
    {
        // The first Calendar lives in its own block, so the second one sees only what reached the
        // file.
        Calendar cal(m_dir.path(), QDate(2003, 3, 5));
        ASSERT_TRUE(cal.YearOpen(2003));
        // November is laid out first so that findCell has cells to search.
        ASSERT_TRUE(cal.CalendarDisp(11));
        ASSERT_TRUE(cal.MemoSave(QDate(2003, 11, 3), u"文化祭\n片付け"_s));
        int row = 0, column = 0;
        ASSERT_TRUE(cal.findCell(QDate(2003, 11, 3), &row, &column));
        EXPECT_EQ(cal.cell(row, column).memo, u"文化祭\n片付け"_s);
    }
    Calendar cal(m_dir.path(), QDate(2003, 3, 5));
    ASSERT_TRUE(cal.YearOpen(2003));
    const MemoRec rec = cal.record(QDate(2003, 11, 3));
    EXPECT_EQ(rec.memo, u"文化祭\n片付け"_s);
    EXPECT_EQ(rec.holiday, u"文化の日"_s); // the memo leaves the holiday alone
    EXPECT_EQ(recordInFile(path(2003), memoRecordNumber(11, 3)).memo, u"文化祭\n片付け"_s);

    // Emptying a memo.
    ASSERT_TRUE(cal.MemoSave(QDate(2003, 11, 3), QString()));
    // Saving an empty memo clears the stored text.
    EXPECT_EQ(recordInFile(path(2003), memoRecordNumber(11, 3)).memo, QString());
}

TEST_F(CalendarFiles, MemoThatDoesNotFitIsRefusedAndNothingIsWritten)
{
    Calendar cal(m_dir.path(), QDate(2003, 3, 5));
    ASSERT_TRUE(cal.YearOpen(2003));
    ASSERT_TRUE(cal.MemoSave(QDate(2003, 3, 5), u"元の文"_s));
    QString error;
    // 120 two-byte characters need 240 bytes, more than the 215 the memo holds. The emoji error
    // names the offending character, and the stored memo is left as it was.
    EXPECT_FALSE(cal.MemoSave(QDate(2003, 3, 5), QString(120, u'長'), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(cal.MemoSave(QDate(2003, 3, 5), u"絵🎒"_s, &error));
    EXPECT_TRUE(error.contains(u"🎒"_s));
    EXPECT_EQ(recordInFile(path(2003), memoRecordNumber(3, 5)).memo, u"元の文"_s);
}

TEST_F(CalendarFiles, DecemberPageWritesNextJanuaryIntoNextYearsFile)
{
    // 1 December 2003 is a Monday, so the page starts on Sunday 30 November and its last row runs
    // into January. Laying it out creates the 2004 file.
    Calendar cal(m_dir.path(), QDate(2003, 12, 10));
    ASSERT_TRUE(cal.YearOpen(2003));
    ASSERT_TRUE(cal.CalendarDisp(12));
    EXPECT_TRUE(QFileInfo::exists(path(2004))) << "the next year's file is made for its days";

    int row = 0, column = 0;
    ASSERT_TRUE(cal.findCell(QDate(2004, 1, 2), &row, &column));
    // Row 4 starts on Sunday 28 December, so Friday 2 January is column 5; days of other months
    // are shown as month/day.
    EXPECT_EQ(row, 4);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(cal.cell(row, column).text, u" 1/ 2"_s);
    EXPECT_FALSE(cal.cell(row, column).inMonth);
    EXPECT_EQ(cal.caption(row, column), u"2004年 1/ 2(金)"_s);
    EXPECT_EQ(cal.cell(4, 4).look, CellLook::AdjacentHoliday); // 1/1 元旦
    EXPECT_TRUE(cal.caption(4, 4).startsWith(u"2004年 1/ 1(木)  "_s))
        << cal.caption(4, 4).toStdString();

    // The save lands in record 2 of the 2004 file and leaves record 2 of 2003 alone, while the
    // calendar's year stays 2003.
    ASSERT_TRUE(cal.MemoSave(QDate(2004, 1, 2), u"始業式準備"_s));
    EXPECT_EQ(recordInFile(path(2004), 2).memo, u"始業式準備"_s);
    EXPECT_EQ(recordInFile(path(2004), 1).holiday, u"元旦"_s);
    EXPECT_EQ(recordInFile(path(2003), 2).memo, QString());
    EXPECT_EQ(cal.cell(row, column).memo, u"始業式準備"_s);
    EXPECT_EQ(cal.year(), 2003);
}

TEST_F(CalendarFiles, JanuaryPageReadsDecemberOfThePreviousYear)
{
    ASSERT_FALSE(QFileInfo::exists(path(2003)));
    Calendar cal(m_dir.path(), QDate(2004, 1, 7));
    ASSERT_TRUE(cal.YearOpen(2004));
    ASSERT_TRUE(cal.CalendarDisp(1));
    ASSERT_TRUE(QFileInfo::exists(path(2003)));
    // 1 January 2004 is a Thursday, so row 0 begins with Sunday 28 December, read from 2003's
    // file, which is created for it.
    EXPECT_EQ(cal.cell(0, 0).text, u"12/28"_s);
    EXPECT_EQ(cal.cell(0, 3).text, u"12/31"_s);
    EXPECT_EQ(cal.cell(0, 4).text, u" 1"_s);
    EXPECT_EQ(cal.cell(0, 0).look, CellLook::AdjacentHoliday); // a Sunday

    ASSERT_TRUE(cal.MemoSave(QDate(2003, 12, 29), u"仕事納め"_s));
    // The page is laid out again to pick up the saved memo.
    ASSERT_TRUE(cal.CalendarDisp(1));
    EXPECT_EQ(cal.cell(0, 1).memo, u"仕事納め"_s);
    EXPECT_EQ(recordInFile(path(2003), memoRecordNumber(12, 29)).memo, u"仕事納め"_s);
}

TEST_F(CalendarFiles, MonthLayoutLooksAndCaption)
{
    Calendar cal(m_dir.path(), QDate(2003, 3, 5));
    ASSERT_TRUE(cal.YearOpen(2003));
    // Row 0 runs from Sunday 23 February to Saturday 1 March, and the remaining 30 days fill five
    // more rows, six in all.
    ASSERT_TRUE(cal.CalendarDisp(3)); // 1 March 2003 is a Saturday
    EXPECT_EQ(cal.rowCount(), 6);
    EXPECT_EQ(cal.cell(0, 0).text, u" 2/23"_s);
    EXPECT_EQ(cal.cell(0, 0).look, CellLook::AdjacentHoliday);
    EXPECT_EQ(cal.cell(0, 1).look, CellLook::Adjacent);
    EXPECT_EQ(cal.cell(0, 6).text, u" 1"_s);
    EXPECT_EQ(cal.cell(0, 6).look, CellLook::Saturday);
    EXPECT_EQ(cal.cell(1, 0).look, CellLook::Holiday); // Sunday 3/2
    EXPECT_EQ(cal.cell(1, 3).look, CellLook::Today);   // 3/5
    EXPECT_TRUE(cal.cell(1, 0).holidayMark);
    EXPECT_EQ(cal.cell(1, 1).look, CellLook::Weekday);
    int row = 0, column = 0;
    ASSERT_TRUE(cal.findCell(QDate(2003, 3, 21), &row, &column));
    EXPECT_EQ(cal.cell(row, column).look, CellLook::Holiday);
    EXPECT_EQ(cal.cell(row, column).holiday, u"春分の日"_s);
    EXPECT_EQ(cal.cell(5, 1).text, u"31"_s);
    EXPECT_EQ(cal.cell(5, 2).text, u" 4/ 1"_s);
    EXPECT_EQ(cal.cell(5, 6).text, u" 4/ 5"_s);

    EXPECT_EQ(cal.caption(1, 3), u"2003年 3月 5日(水)"_s);
    EXPECT_EQ(cal.caption(0, 0), u"2003年 2/23(日)"_s);
    EXPECT_EQ(cal.caption(5, 2), u"2003年 4/ 1(火)"_s);
    // A holiday's caption names it.
    EXPECT_EQ(cal.caption(row, column), u"2003年 3月21日(金)  春分の日"_s);

    // February 2003 has 1 day in row 0 and 27 after it, needing four more rows; row 5, left over
    // from March, comes back blank.
    ASSERT_TRUE(cal.CalendarDisp(2)); // starts on a Saturday, 28 days: 5 weeks
    EXPECT_EQ(cal.rowCount(), 5);
    EXPECT_TRUE(cal.cell(5, 0).text.isEmpty());
    EXPECT_EQ(cal.cell(4, 6).text, u" 3/ 1"_s);

    ASSERT_TRUE(cal.YearOpen(2015));
    // Even 28 days starting on a Sunday are expected to take five rows, with cell (4, 1) blank.
    ASSERT_TRUE(cal.CalendarDisp(2)); // 1 February 2015 is a Sunday, 4 weeks
    EXPECT_EQ(cal.rowCount(), 5);
    EXPECT_TRUE(cal.cell(4, 1).text.isEmpty());
}

TEST_F(CalendarFiles, HolidayMarkComesFromTheYearFile)
{
    // The marks follow the holiday names in the file: 6 March is given a name, and 21 March has
    // its name blanked.
    ASSERT_TRUE(MemoFileInit(path(2003), 2003));
    {
        RecordFile file;
        ASSERT_TRUE(file.open(path(2003), kMemoLength));
        MemoRec rec;
        rec.holiday = u"開校記念日"_s;
        ASSERT_TRUE(file.write(memoRecordNumber(3, 6), rec));
        ASSERT_TRUE(file.write(memoRecordNumber(3, 21), MemoRec{}));
    }
    Calendar cal(m_dir.path(), QDate(2003, 1, 1));
    ASSERT_TRUE(cal.YearOpen(2003));
    ASSERT_TRUE(cal.CalendarDisp(3));
    // Row 1, column 4 is Thursday 6 March; row 3, column 5 is Friday 21 March.
    EXPECT_EQ(cal.cell(1, 4).look, CellLook::Holiday);
    EXPECT_EQ(cal.cell(1, 4).holiday, u"開校記念日"_s);
    EXPECT_EQ(cal.cell(3, 5).look, CellLook::Weekday); // 3/21 no longer named
}

TEST_F(CalendarFiles, TodayIsHighlightedOnlyInItsOwnYear)
{
    Calendar cal(m_dir.path(), QDate(2003, 3, 5));
    // The same month is shown for both years, but only 2003 contains today's date.
    for (int year : {2003, 2004}) {
        ASSERT_TRUE(cal.YearOpen(year));
        ASSERT_TRUE(cal.CalendarDisp(3));
        int todays = 0;
        for (int r = 0; r < Calendar::kRows; ++r)
            for (int c = 0; c < Calendar::kColumns; ++c)
                todays += cal.cell(r, c).look == CellLook::Today ? 1 : 0;
        EXPECT_EQ(todays, year == 2003 ? 1 : 0) << year;
    }
}

TEST_F(CalendarFiles, SelectionKeepsItsDayNumberAcrossMonths)
{
    // The selected day 31 becomes 30 in April and 29 in February 2004, the last day of each month.
    Calendar cal(m_dir.path(), QDate(2003, 3, 31));
    ASSERT_TRUE(cal.YearOpen(2003));
    ASSERT_TRUE(cal.CalendarDisp(3));
    EXPECT_EQ(cal.selectedDate(), QDate(2003, 3, 31));
    ASSERT_TRUE(cal.CalendarDisp(4));
    EXPECT_EQ(cal.selectedDate(), QDate(2003, 4, 30));
    ASSERT_TRUE(cal.YearOpen(2004));
    ASSERT_TRUE(cal.CalendarDisp(2));
    EXPECT_EQ(cal.selectedDate(), QDate(2004, 2, 29));
}

TEST_F(CalendarFiles, GarbledAndShortFilesAreReadWithoutHarm)
{
    // Lead bytes without their trail byte, 0xFF, zeros, and a last record cut in half.
    QByteArray junk;
    for (int i = 0; i < kMemoLength * 3 + 100; ++i)
        junk.append(static_cast<char>(i % 3 == 0 ? 0x81 : (i % 3 == 1 ? 0xFF : 0x00)));
    writeFile(path(2003), junk);

    Calendar cal(m_dir.path(), QDate(2003, 1, 2));
    ASSERT_TRUE(cal.YearOpen(2003));
    // Laying out January only reads the file: cell (0, 3) is Wednesday 1 January, and the file
    // size stays the same.
    ASSERT_TRUE(cal.CalendarDisp(1));
    EXPECT_EQ(cal.cell(0, 3).text, u" 1"_s);
    EXPECT_EQ(QFileInfo(path(2003)).size(), junk.size()) << "nothing is rewritten by showing";

    // A save past the end grows the file and reads back.
    ASSERT_TRUE(cal.MemoSave(QDate(2003, 6, 10), u"面談"_s));
    // 10 June is record 5 × 31 + 10 = 165, beyond the end of the junk. The file grows to hold it,
    // and its first bytes stay as they were.
    EXPECT_EQ(cal.record(QDate(2003, 6, 10)).memo, u"面談"_s);
    EXPECT_EQ(fileBytes(path(2003)).first(junk.size()), junk);
}

TEST_F(CalendarFiles, WithoutAUsableFolderTheCalendarStillShowsHolidays)
{
    // The folder does not exist, so YearOpen fails with an error, yet the month still names 元旦 on
    // 1 January.
    Calendar cal(QDir(m_dir.path()).filePath(u"nai"_s), QDate(2003, 1, 2));
    QString error;
    EXPECT_FALSE(cal.YearOpen(2003, &error));
    EXPECT_FALSE(error.isEmpty());
    cal.CalendarDisp(1);
    EXPECT_EQ(cal.cell(0, 3).holiday, u"元旦"_s);
    EXPECT_EQ(cal.cell(0, 3).look, CellLook::Holiday);
    error.clear();
    EXPECT_FALSE(cal.MemoSave(QDate(2003, 1, 2), u"メモ"_s, &error));
    EXPECT_FALSE(error.isEmpty());

    // Once the folder exists, the next save creates the file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"nai"_s));
    // MemoSave opens the year file itself once the folder exists, so yearFileOpen is true
    // afterwards.
    EXPECT_TRUE(cal.MemoSave(QDate(2003, 1, 2), u"メモ"_s, &error)) << error.toStdString();
    EXPECT_TRUE(cal.yearFileOpen());
    EXPECT_EQ(cal.record(QDate(2003, 1, 1)).holiday, u"元旦"_s);
}

TEST_F(CalendarFiles, AFailedSaveIsReportedAndKeepsTheMemo)
{
    ASSERT_TRUE(MemoFileInit(path(2003), 2003));
    Calendar cal(m_dir.path(), QDate(2003, 1, 2));
    ASSERT_TRUE(cal.YearOpen(2003));
    ASSERT_TRUE(cal.MemoSave(QDate(2003, 1, 2), u"前のメモ"_s));
    const QByteArray before = fileBytes(path(2003));
    QString error;
    {
        // Writes fail only inside this scope. Both calls fail, leaving the 2003 file unchanged
        // byte for byte, the old memo readable and no 2004 file.
        WriteFaults::Scope fault({1, true, 30});
        EXPECT_FALSE(cal.MemoSave(QDate(2003, 1, 2), u"新しいメモ"_s, &error));
        // Nor is a new year's file left half made.
        EXPECT_FALSE(MemoFileInit(path(2004), 2004, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(path(2003)), before);
    EXPECT_EQ(cal.record(QDate(2003, 1, 2)).memo, u"前のメモ"_s);
    EXPECT_FALSE(QFile::exists(path(2004)));
}

} // namespace
