/*
 * Tests reading and writing the special timetable settings file, which is kept in code page 932 in
 * the timetable's folder. Reading falls back on absurd or unreadable values and lists each
 * correction it makes. Day headings take their weekday from the year. Writing stores every day, so
 * reading the file back returns the same settings.
 */
#include "special/SpecialTimetableSettings.h"
#include "data/Sjis.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::writeFile;

namespace {

// The settings file as the program keeps it, in code page 932.
void writeIni(const QString &folder, const char *utf8)
{
    // Converts the UTF-8 text to code page 932 before writing, so the reader gets the bytes as
    // they are kept on disk.
    writeFile(folder + u"/特別編成時間割.ini"_s, sjis::encode(QString::fromUtf8(utf8)));
}

TEST(SpecialTimetableSettings, AbsurdValuesTakeTheirFallbacksAndAreReported)
{
    // Each row gives the file text, then the expected days, the period counts of days 1 and 2, the
    // year and the number of corrections.
    struct Case
    {
        const char *ini;
        int days;
        int periods1;
        int periods2;
        int year;
        int corrections;
    };
    // An empty file gives the fallbacks silently: five days, zero periods and the year passed to
    // the reader. Days 0, 11 and 99 fall back to 5, and period counts -1 and 12 become 4, each
    // reported. A period count of 9 also becomes 4 and a non-number reads as 0, with one report
    // between them. A year written without digits takes the default, while an empty one does so
    // silently.
    const Case cases[] = {
        {"", 5, 0, 0, 2031, 0},
        {"[特編]\n特編日数= 4\n時間数 1= 3\n時間数 2= 8\n年=2024\n", 4, 3, 8, 2024, 0},
        {"[特編]\n特編日数=0\n", 5, 0, 0, 2031, 1},
        {"[特編]\n特編日数=11\n", 5, 0, 0, 2031, 1},
        {"[特編]\n特編日数=99\n時間数 1=-1\n時間数 2=12\n", 5, 4, 4, 2031, 3},
        {"[特編]\n時間数 1=9\n時間数 2=abc\n", 5, 4, 0, 2031, 1},
        {"[特編]\n年=二〇二四\n", 5, 0, 0, 2031, 1},
        {"[特編]\n年=\n", 5, 0, 0, 2031, 0},
        {"[特編]\n特編日数=2\n日付 1=13/45\n日付 2=7/15\n", 2, 0, 0, 2031, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        QTemporaryDir dir;
        writeIni(dir.path(), c.ini);
        QStringList corrections;
        // 2031 is the fallback year handed in, and corrections collects one message per value
        // replaced.
        const SpecialTimetableSettings s = readSpecialSettings(dir.path(), &corrections, 2031);
        EXPECT_EQ(s.dayCount, c.days);
        EXPECT_EQ(s.periods[1], c.periods1);
        EXPECT_EQ(s.periods[2], c.periods2);
        EXPECT_EQ(s.year, c.year);
        EXPECT_EQ(corrections.size(), c.corrections) << corrections.join(u'|').toStdString();
    }
}

TEST(SpecialTimetableSettings, GarbledFilesReadWithinTheLimits)
{
    QTemporaryDir dir;
    // Garbled input: bracketed bytes, then a key whose value is 400 lone lead bytes, then NUL and
    // high bytes before an unclosed bracket.
    QByteArray junk("[\x93\xc1\x95\xd2]\r\n\x93\xfa\x95\x74 1=");
    junk += QByteArray(400, '\x81'); // a date far longer than a value, of lone lead bytes
    junk += "\r\n\x00\xff\xfe=\r\n[";
    writeFile(dir.path() + u"/特別編成時間割.ini"_s, junk);
    const SpecialTimetableSettings s = readSpecialSettings(dir.path());
    EXPECT_EQ(s.dayCount, 5);
    // The date read back stays within 127 bytes once encoded, and the heading still begins with
    // it.
    EXPECT_LE(sjis::encode(s.dates[1]).size(), 127);
    EXPECT_TRUE(s.dayHeading(1).startsWith(s.dates[1]));
}

TEST(SpecialTimetableSettings, WeekdaysComeFromTheYear)
{
    struct Case
    {
        int year;
        QString date;
        QString heading;
        QString plain;
    };
    // The separators /, - and . and full-width digits all give a weekday. 2/29 of 2023, a date
    // without a separator and an empty date give none, and the heading is then the date alone.
    const Case cases[] = {
        {2024, u"7/15"_s, u"7/15(月)"_s, u"7/15月"_s},
        {2024, u"2/29"_s, u"2/29(木)"_s, u"2/29木"_s},
        {2023, u"2/29"_s, u"2/29"_s, u"2/29"_s}, // no such date: no weekday
        {2024, u"7-14"_s, u"7-14(日)"_s, u"7-14日"_s},
        {2024, u"7.13"_s, u"7.13(土)"_s, u"7.13土"_s},
        {2024, u"１２/１"_s, u"１２/１(日)"_s, u"１２/１日"_s},
        {2024, u"715"_s, u"715"_s, u"715"_s},
        {2024, u""_s, u""_s, u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        SpecialTimetableSettings s;
        s.year = c.year;
        s.dates[1] = c.date;
        // dayHeading puts the weekday in parentheses, while dayHeadingPlain appends it bare.
        EXPECT_EQ(s.dayHeading(1), c.heading);
        EXPECT_EQ(s.dayHeadingPlain(1), c.plain);
    }
}

TEST(SpecialTimetableSettings, UpdateWritesEveryDayAndReadsBack)
{
    QTemporaryDir dir;
    SpecialTimetableSettings s;
    s.dayCount = 2;
    s.year = 2025;
    s.dates[1] = u"2/24"_s;
    s.dates[2] = u"2/25"_s;
    s.dates[3] = u"2/26"_s; // beyond the days: written empty
    // Index 0 is left at 0, as days count from 1.
    s.periods = {0, 3, 4, 5};
    ASSERT_TRUE(writeSpecialSettings(dir.path(), s));
    const SpecialTimetableSettings back = readSpecialSettings(dir.path());
    EXPECT_EQ(back.dayCount, 2);
    EXPECT_EQ(back.year, 2025);
    EXPECT_EQ(back.periods[1], 3);
    EXPECT_EQ(back.periods[2], 4);
    // Day 3 is past dayCount, so its period count comes back as 0 and its date as empty.
    EXPECT_EQ(back.periods[3], 0);
    EXPECT_EQ(back.dates[3], QString());
    EXPECT_EQ(back.dayHeading(1), u"2/24(月)"_s);

    const QByteArray bytes = fileBytes(dir.path() + u"/特別編成時間割.ini"_s);
    // Code page 932 on disk, numbers after one blank.
    EXPECT_TRUE(bytes.contains("\x93\xc1\x95\xd2\x93\xfa\x90\x94= 2")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\x8e\x9e\x8a\xd4\x90\x94 1= 3"));
}

} // namespace
