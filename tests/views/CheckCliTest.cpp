/*
 * Runs the command-line check subcommand on a small saved test school and on a generated demo
 * school, and asserts its tab-separated output and its exit status. The status is 1 when rows are
 * listed, 0 when none are, and 2 for refused options. The fixture places 山田's 1-1 lesson twice on
 * Monday, at periods 1 and 3, and 鈴木's 1-1 lesson on Tuesday period 1, then saves the settings so
 * the separate run can read them. With --fix, the run prints the exchanges it made under a 修正
 * heading.
 */
#include "support/CliRun.h"
#include "support/TestSchool.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using soranowa::test::CliRun;
using soranowa::test::runCli;
using soranowa::test::TestSchool;

namespace {

// 山田 has 1-1 twice on Monday; 鈴木 teaches 1-1 on Tuesday period 1.
class CheckCliTest : public ::testing::Test
{
protected:
    CheckCliTest()
    {
        school.settings().TeacherCount = 10;
        school.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
        school.teacher(2, u"鈴木"_s).assign(u"1-1"_s, u"英語"_s, 3, 101);
        school.place(1, 1, 1, u"1-1"_s);
        school.place(1, 1, 3, u"1-1"_s);
        school.place(2, 2, 1, u"1-1"_s);
        school.ctx();
        EXPECT_TRUE(school.saveSettings());
    }
    CliRun check(const QStringList &args)
    {
        // Each run puts the subcommand name first and works on the fixture's folder.
        return runCli(school.folder(), QStringList{u"check"_s} + args);
    }

    TestSchool school;
};

TEST_F(CheckCliTest, ListsTheRowsAndTellsByItsStatus)
{
    // Rule 0 finds 山田's doubled Monday lesson, so the output is a heading line and one row.
    const CliRun listed = check({u"--rule"_s, u"0"_s});
    ASSERT_EQ(listed.status, 1) << listed.err.toStdString();
    const QStringList lines = listed.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"check\tREC\tNO\t教員\tｸﾗｽ"_s));
    EXPECT_EQ(lines[1].section(u'\t', 3, 5), u"山田\t1-1\t1"_s);
    // Fields 8 and 10 are marked and field 9 is empty, which matches lessons at Monday periods 1
    // and 3 but not 2.
    EXPECT_EQ(lines[1].section(u'\t', 8, 10), u"o\t\to"_s);

    // Rule 1 finds nothing in this school, so only the heading line is printed and the status is
    // 0.
    const CliRun clean = check({u"--rule"_s, u"1"_s});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.lines().size(), 1);
}

TEST_F(CheckCliTest, FixPrintsTheExchangesAndTheListLeft)
{
    const CliRun fixed = check({u"--rule"_s, u"0"_s, u"--fix"_s});
    EXPECT_EQ(fixed.status, 0) << fixed.err.toStdString();
    const QStringList lines = fixed.lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"修正\t"_s));
    // The exchange moves 山田's 数Ⅰ from 月1 to 火1 against 鈴木's 英語, after which a plain rule 0 run
    // lists nothing.
    EXPECT_EQ(lines[1], u"0\t1\t山田\t1-1\t月1\t火1\t数Ⅰ\t鈴木\t英語"_s);
    EXPECT_EQ(check({u"--rule"_s, u"0"_s}).status, 0);
}

TEST_F(CheckCliTest, RefusesBadOptions)
{
    // Rule 5 is out of range, --level is refused without --fix, level 9 is out of range, and an
    // unknown option is refused.
    EXPECT_EQ(check({u"--rule"_s, u"5"_s}).status, 2);
    EXPECT_EQ(check({u"--level"_s, u"2"_s}).status, 2); // only with --fix
    EXPECT_EQ(check({u"--fix"_s, u"--level"_s, u"9"_s}).status, 2);
    EXPECT_EQ(check({u"--what"_s}).status, 2);
}

// On the demo school's planted timetable: every check, corrected, keeps every lesson and
// adds no double booking.
TEST(CheckCliDemo, FixKeepsLessonsAndAddsNoDoubleBooking)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_EQ(runCli(d, {u"sample"_s, u"--preset"_s, u"small"_s, u"--seed"_s, u"2"_s,
                         u"--solution"_s, d + u"/planted.dat"_s})
                  .status,
              0);
    // QFile::copy does not overwrite an existing file, so Table.Dat is removed before the planted
    // timetable takes its place.
    QFile::remove(d + u"/Table.Dat"_s);
    ASSERT_TRUE(QFile::copy(d + u"/planted.dat"_s, d + u"/Table.Dat"_s));
    // The double-booking view is captured before fixing so that the view after fixing can be
    // compared with it in full.
    const QString doublesBefore = runCli(d, {u"view"_s, u"double"_s}).out;
    const CliRun before = runCli(d, {u"check"_s});
    const CliRun fixed = runCli(d, {u"check"_s, u"--fix"_s});
    // Only status 2 is a failure here; 0 and 1 differ only in whether rows remain.
    ASSERT_NE(fixed.status, 2) << fixed.err.toStdString();
    EXPECT_TRUE(fixed.out.contains(u"修正\t"_s));
    EXPECT_EQ(runCli(d, {u"view"_s, u"double"_s}).out, doublesBefore);
    const CliRun after = runCli(d, {u"check"_s});
    // Fixing may leave rows, but never more than there were before.
    EXPECT_LE(after.lines().size(), before.lines().size());
}

} // namespace
