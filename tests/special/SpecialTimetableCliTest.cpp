/*
 * Runs the command-line tool against a small test school to check the special-timetable
 * subcommands: create, list, import, event, view, delete and rename. It also checks their
 * refusals, that their views match the regular ones, and that --data-dir reaches them. Each test
 * starts from the fixture's saved school folder and asserts on exit status, stdout lines and
 * stderr text.
 */
#include "support/CliRun.h"
#include "support/FileHash.h"
#include "support/TestSchool.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using soranowa::test::CliRun;
using soranowa::test::fileHash;
using soranowa::test::runCli;
using soranowa::test::TestSchool;

namespace {

class SpecialTimetableCliTest : public ::testing::Test
{
protected:
    SpecialTimetableCliTest()
    {
        // Builds staff 7 and 12 and a group 1-#A over classes 3 and 4 taught by both. It places
        // single lessons at day 1 period 1 and day 4 period 2 for staff 7 and at day 2 period 1
        // for staff 12, and closes day 3 period 3 for staff 12. saveSettings writes it all before
        // dir is taken.
        school.teacher(7, u"山田"_s).assign(u"1-3"_s, u"数学"_s, 3).assign(u"1-4"_s, u"数学"_s, 2);
        school.teacher(12, u"鈴木"_s).assign(u"1-3"_s, u"英語"_s, 4);
        school.group(u"1-#A"_s, u"修了式"_s, 1)
            .classes({3, 4})
            .lesson(7, u"引率"_s)
            .lesson(12, u"式"_s);
        school.place(7, 1, 1, u"1-3"_s);
        school.place(7, 4, 2, u"1-4"_s);
        school.place(12, 2, 1, u"1-3"_s);
        school.closePeriod(12, 3, 3);
        school.saveSettings();
        dir = school.folder();
    }

    CliRun cli(const QStringList &args) { return runCli(dir, args); }

    TestSchool school;
    QString dir;
};

TEST_F(SpecialTimetableCliTest, CreateImportEventViewLeavesTheRegularTimetableAlone)
{
    // The regular Table.Dat hash is taken first and compared after the changes, so the special
    // commands must leave that file unchanged.
    const QByteArray regular = fileHash(dir + u"Table.Dat"_s);

    CliRun r =
        cli({u"special"_s, u"create"_s, u"期末考査"_s, u"--days"_s, u"4"_s, u"--year"_s, u"2025"_s,
             u"--dates"_s, u"2/24,2/25,2/26,2/27"_s, u"--periods"_s, u"4,4,3,4"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = cli({u"special"_s, u"list"_s});
    ASSERT_EQ(r.status, 0);
    // list prints the name, the day count, the year, and each day with its weekday and period
    // count, tab separated.
    EXPECT_EQ(r.lines(),
              QStringList{u"期末考査\t4\t2025\t2/24(月):4 2/25(火):4 2/26(水):3 2/27(木):4"_s});

    // Import copies regular weekdays 1 to 4 onto special days 1 to 4.
    r = cli({u"special"_s, u"import"_s, u"期末考査"_s, u"--weekdays"_s, u"1,2,3,4"_s, u"--days"_s,
             u"1,2,3,4"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    r = cli({u"special"_s, u"view"_s, u"期末考査"_s, u"teacher"_s, u"--id"_s, u"12"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList lines = r.lines();
    // Row 2 is the heading. In the period-1 row, staff 12's lesson sits under the second date
    // because it was placed on weekday 2. The period-3 row shows the closed × under the third
    // date.
    EXPECT_EQ(lines.value(2), u"限\t2/24月\t2/25火\t2/26水\t2/27木"_s);
    EXPECT_TRUE(lines.value(3).startsWith(u"1\t\t1-3\\n英語"_s)) << lines.value(3).toStdString();
    EXPECT_TRUE(lines.value(5).startsWith(u"3\t\t\t×"_s)) << lines.value(5).toStdString();

    // The event takes the grade's lessons at its period.
    r = cli({u"special"_s, u"event"_s, u"期末考査"_s, u"--code"_s, u"1-#A"_s, u"--at"_s, u"1:1"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = cli({u"special"_s, u"view"_s, u"期末考査"_s, u"class"_s, u"--code"_s, u"1-3"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    lines = r.lines();
    EXPECT_EQ(lines.value(2), u"\t2/24(月)\t2/25(火)\t2/26(水)\t2/27(木)"_s);
    // The event replaces staff 7's class 1-3 lesson at day 1 period 1, while day 2 keeps its own
    // lesson.
    EXPECT_TRUE(lines.value(3).startsWith(u"1\t修了式\\n1-#A\t英語"_s))
        << lines.value(3).toStdString();
    r = cli({u"special"_s, u"view"_s, u"期末考査"_s, u"board"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines().value(0).split(u'\t').mid(0, 3),
              (QStringList{u"教科"_s, u"月/日"_s, u"2/24(月)"_s}));

    r = cli({u"special"_s, u"event"_s, u"期末考査"_s, u"--code"_s, u"1-#A"_s, u"--remove"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = cli({u"special"_s, u"view"_s, u"期末考査"_s, u"class"_s, u"--code"_s, u"1-3"_s});
    // After removal the day 1 cell stays empty rather than getting the copied lesson back.
    EXPECT_TRUE(r.lines().value(3).startsWith(u"1\t\t英語"_s)) << r.lines().value(3).toStdString();

    EXPECT_EQ(fileHash(dir + u"Table.Dat"_s), regular);

    // The folder must survive the refused delete and disappear only with --yes.
    r = cli({u"special"_s, u"delete"_s, u"期末考査"_s});
    EXPECT_NE(r.status, 0); // asks for --yes first
    EXPECT_TRUE(QDir(dir + u"特編/期末考査"_s).exists());
    r = cli({u"special"_s, u"delete"_s, u"期末考査"_s, u"--yes"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QDir(dir + u"特編/期末考査"_s).exists());
    EXPECT_EQ(fileHash(dir + u"Table.Dat"_s), regular);
}

TEST_F(SpecialTimetableCliTest, RefusalsSayWhyAndExitNonZero)
{
    // Folder A exists first so the name collision and the commands on A have a target.
    ASSERT_EQ(cli({u"special"_s, u"create"_s, u"A"_s, u"--days"_s, u"2"_s}).status, 0);
    struct Case
    {
        QStringList args;
        QString message;
    };
    // Each case gives the arguments after special and a piece of the message stderr must contain.
    // The name a differs from A only in case yet still collides.
    const Case cases[] = {
        {{u"create"_s, u"a"_s, u"--days"_s, u"2"_s}, u"同名のフォルダが存在します"_s},
        {{u"create"_s, u"x/y"_s, u"--days"_s, u"2"_s}, u"特編名に使えません"_s},
        {{u"create"_s, u"NUL"_s, u"--days"_s, u"2"_s}, u"使えない名前です"_s},
        {{u"create"_s, u"B"_s, u"--days"_s, u"11"_s}, u"--days"_s},
        {{u"create"_s, u"B"_s, u"--days"_s, u"2"_s, u"--year"_s, u"2023"_s, u"--dates"_s,
          u"2/29"_s},
         u"日付ではありません"_s},
        {{u"create"_s, u"B"_s, u"--days"_s, u"2"_s, u"--periods"_s, u"9"_s}, u"--periods"_s},
        {{u"create"_s, u"B"_s, u"--days"_s, u"2"_s, u"--periods"_s, u"1,2,3"_s}, u"--periods"_s},
        {{u"import"_s, u"A"_s, u"--weekdays"_s, u"1"_s}, u"--weekdays"_s},
        {{u"import"_s, u"A"_s, u"--weekdays"_s, u"7"_s, u"--days"_s, u"1"_s}, u"--weekdays"_s},
        {{u"import"_s, u"A"_s, u"--weekdays"_s, u"1"_s, u"--days"_s, u"1"_s}, u"時間数が 0"_s},
        {{u"import"_s, u"ない"_s, u"--defaults"_s}, u"[ない] はありません"_s},
        {{u"event"_s, u"A"_s, u"--code"_s, u"1-A"_s}, u"--code"_s},
        {{u"event"_s, u"A"_s, u"--code"_s, u"1-#A"_s, u"--at"_s, u"3"_s}, u"--at"_s},
        {{u"event"_s, u"A"_s, u"--code"_s, u"1-#A"_s, u"--at"_s, u"1:1"_s},
         u"この特編にありません"_s},
        {{u"view"_s, u"A"_s, u"nothing"_s}, u"teacher, board"_s},
        {{u"view"_s, u"A"_s, u"teacher"_s, u"--id"_s, u"101"_s}, u"--id"_s},
        {{u"view"_s, u"A"_s, u"teacher"_s, u"--id"_s, u"99"_s}, u"職員番号 99 の教員はいません"_s},
        {{u"view"_s, u"A"_s, u"board"_s, u"--mode"_s, u"x"_s}, u"--mode"_s},
        {{u"delete"_s, u"../"_s, u"--yes"_s}, u"はありません"_s},
        {{u"rename"_s, u"A"_s, u".."_s}, u"特編名に使えません"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = cli(QStringList{u"special"_s} + c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // No refused command may leave a folder behind, so only A remains.
    EXPECT_EQ(QDir(dir + u"特編"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{u"A"_s});
}

// A special week that copies the regular one prints as the regular one does, view for view;
// only the day headings differ: dates instead of weekdays, and 月/日 over them instead of 曜日.
TEST_F(SpecialTimetableCliTest, SpecialViewPrintsWhatViewPrintsForTheSameWeek)
{
    // Extra placements, a special-room lesson and a meeting give the compared views more than the
    // fixture's few cells.
    school.place(7, 5, 6, u"1-3"_s);
    school.teacher(20, u"佐藤"_s, 9).assign(u"1-4"_s, u"音楽"_s, 2, 1); // in special room 1
    school.place(20, 3, 2, u"1-4"_s);
    school.meeting(12, 4, 5, u"職員会議"_s);
    ASSERT_TRUE(school.saveSettings());
    CliRun r =
        cli({u"special"_s, u"create"_s, u"同じ週"_s, u"--days"_s, u"5"_s, u"--year"_s, u"2025"_s,
             u"--dates"_s, u"2/24,2/25,2/26,2/27,2/28"_s, u"--periods"_s, u"6,6,6,6,6"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = cli({u"special"_s, u"import"_s, u"同じ週"_s, u"--defaults"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    // "2/24(月)" and "2/24月" head the special days where the regular week has "月".
    static const QRegularExpression date(u"\\d{1,2}/\\d{1,2}\\(?([月火水木金土日])\\)?"_s);
    struct Case
    {
        QStringList view;
        QStringList special;
    };
    // Regular classweek and roomweek correspond to the special class and room views given a code
    // or a room.
    const Case cases[] = {
        {{u"teacher"_s, u"--id"_s, u"7"_s}, {u"teacher"_s, u"--id"_s, u"7"_s}},
        {{u"teacher"_s, u"--id"_s, u"12"_s}, {u"teacher"_s, u"--id"_s, u"12"_s}},
        {{u"board"_s}, {u"board"_s}},
        {{u"board"_s, u"--mode"_s, u"duty"_s}, {u"board"_s, u"--mode"_s, u"duty"_s}},
        {{u"class"_s}, {u"class"_s}},
        {{u"class"_s, u"--layout"_s, u"class"_s}, {u"class"_s, u"--layout"_s, u"class"_s}},
        {{u"classweek"_s, u"--code"_s, u"1-3"_s}, {u"class"_s, u"--code"_s, u"1-3"_s}},
        {{u"room"_s}, {u"room"_s}},
        {{u"roomweek"_s, u"--room"_s, u"1"_s}, {u"room"_s, u"--room"_s, u"1"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view.join(u' ').toStdString());
        const CliRun regular = cli(QStringList{u"view"_s} + c.view);
        const CliRun special = cli(QStringList{u"special"_s, u"view"_s, u"同じ週"_s} + c.special);
        ASSERT_EQ(regular.status, 0) << regular.err.toStdString();
        ASSERT_EQ(special.status, 0) << special.err.toStdString();
        // Requiring more than two lines keeps two near-empty outputs from passing as equal.
        ASSERT_GT(regular.lines().size(), 2);
        QString undated = special.out;
        // The date pattern is reduced to its captured weekday character, and the 月/日 heading cell
        // is swapped back; after that the text must match the regular output exactly.
        undated.replace(date, u"\\1"_s).replace(u"\t月/日\t"_s, u"\t曜日\t"_s);
        EXPECT_EQ(undated, regular.out);
    }
}

// The data folder given on the command line reaches the special-timetable commands too.
TEST_F(SpecialTimetableCliTest, DataDirOptionReachesTheSubcommands)
{
    QTemporaryDir elsewhere;
    // The tool starts in an empty folder and reaches the school only through --data-dir, so the
    // special folder must appear under the school and not under the working folder.
    const CliRun r = runCli(elsewhere.path(), {u"--data-dir"_s, dir, u"special"_s, u"create"_s,
                                               u"期末考査"_s, u"--days"_s, u"2"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QDir(dir + u"特編/期末考査"_s).exists());
    EXPECT_FALSE(QDir(elsewhere.filePath(u"特編"_s)).exists());
}

} // namespace
