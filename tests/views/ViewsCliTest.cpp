/*
 * Runs the command-line program in school folders and checks exit status and printed lines for the
 * view and clear commands. MediumCliTest makes one medium demo school per suite in a temporary
 * folder and copies its planted solution over Table.Dat, so each test in the suite reads the same
 * timetable. ClearThenFree builds its own small school instead.
 */
#include "support/CliRun.h"
#include "support/TestSchool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using soranowa::test::TestSchool;

namespace {

using soranowa::test::CliRun;
using soranowa::test::runCli;

CliRun cli(const QString &progDir, const QStringList &args)
{
    return runCli(progDir, args);
}

// The demo school with the timetable it was planted from, so every class is fully taught.
class MediumCliTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const QString dir = s_dir->path();
        const CliRun made = cli(dir, {u"sample"_s, u"--preset"_s, u"medium"_s, u"--seed"_s, u"1"_s,
                                      u"--solution"_s, dir + u"/planted.dat"_s});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        // QFile::copy does not overwrite an existing file, so Table.Dat is removed first.
        QFile::remove(dir + u"/Table.Dat"_s);
        ASSERT_TRUE(QFile::copy(dir + u"/planted.dat"_s, dir + u"/Table.Dat"_s));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the folder; the pointer is reset so nothing reads the
        // freed object.
        delete s_dir;
        s_dir = nullptr;
    }

    static CliRun view(const QStringList &args)
    {
        // Prefixes each call with the view command and runs it in the suite's folder.
        return cli(s_dir->path(), QStringList{u"view"_s} + args);
    }

    static QTemporaryDir *s_dir;
};

QTemporaryDir *MediumCliTest::s_dir = nullptr;

} // namespace

TEST_F(MediumCliTest, EveryViewAnswers)
{
    const struct
    {
        QStringList args;
        int lines; // 0: not checked
    } cases[] = {
        {{u"board"_s}, 0},
        {{u"board"_s, u"--mode"_s, u"duty"_s, u"--filter"_s, u"2"_s}, 0},
        {{u"class"_s}, 2 + 2 * 24},
        {{u"class"_s, u"--layout"_s, u"class"_s}, 0},
        {{u"free"_s}, 1},   // the planted timetable fills every period
        {{u"double"_s}, 1}, // and books no class twice
        {{u"classweek"_s, u"--code"_s, u"2-8"_s}, 0},
        {{u"room"_s}, 42}, // and no room twice
        {{u"roomweek"_s, u"--room"_s, u"1"_s}, 0},
        {{u"tantou"_s, u"--grade"_s, u"3"_s}, 0},
    };
    // Every view must exit with 0; the line count is checked only where one is given.
    for (const auto &c : cases) {
        const CliRun r = view(c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(u' ').toStdString() << r.err.toStdString();
        if (c.lines > 0) {
            EXPECT_EQ(r.lines().size(), c.lines) << c.args.join(u' ').toStdString();
        }
    }
}

TEST_F(MediumCliTest, BoardAndViewsAgree)
{
    const CliRun board = view({u"board"_s});
    ASSERT_EQ(board.status, 0);
    // Two heading rows, two rows per teacher; every row ends with the record number.
    EXPECT_EQ(board.lines().size() % 2, 0);
    EXPECT_TRUE(board.lines()[1].startsWith(u"教科\t氏名＼\t1\t2\t"_s));

    // Every class has as many lessons in its week as the class list counts for it.
    const CliRun tantou = view({u"tantou"_s, u"--grade"_s, u"2"_s});
    ASSERT_EQ(tantou.status, 0);
    // The grade 2 heading has three leading fields and one field per class, each of the form
    // n組(count).
    const QStringList head = tantou.lines()[0].split(u'\t');
    ASSERT_EQ(head.size(), 3 + 8);
    for (int n = 1; n <= 8; ++n) {
        const CliRun week = view({u"classweek"_s, u"--code"_s, u"2-"_s + QString::number(n)});
        ASSERT_EQ(week.status, 0);
        int lessons = 0;
        // Skips the title, blank and day-heading lines and the period column, then counts cells
        // that are neither empty, × nor LHR.
        for (const QString &line : week.lines().mid(3)) {
            for (const QString &cell : line.split(u'\t').mid(1)) {
                if (!cell.isEmpty() && cell != u"×"_s && !cell.startsWith(u"LHR"_s))
                    ++lessons;
            }
        }
        EXPECT_EQ(head[2 + n], QString::number(n) + u"組("_s + QString::number(lessons) + u')');
    }
}

TEST(ViewsCliTest, ClearThenFree)
{
    TestSchool school;
    // One class in each of three grades, with two Monday periods and one on Tuesday to Friday,
    // gives six periods per class.
    school.classes(1, 1, 1).periods({2, 1, 1, 1, 1, 0});
    school.teacher(7, u"山田"_s).assign(u"1-1"_s, u"数学"_s, 2).assign(u"2-1"_s, u"数学"_s, 1);
    school.place(7, 1, 1, u"1-1"_s);
    school.place(7, 1, 2, u"2-1"_s);
    school.lhr(7, 2, 1, u"1-1"_s);
    school.closePeriod(7, 3, 1);
    ASSERT_TRUE(school.saveSettings());
    const QString dir = school.folder();

    CliRun free = cli(dir, {u"view"_s, u"free"_s});
    ASSERT_EQ(free.status, 0) << free.err.toStdString();
    // One heading line, then 4 free periods of 1-1 (its lesson and LHR take two), 5 of 2-1 and 6
    // of the third class; the teacher's closed period does not count as a class's lesson.
    EXPECT_EQ(free.lines().size(), 1 + 4 + 5 + 6);
    EXPECT_EQ(free.lines()[1], u"1\t1-1\t月\t2"_s);

    const CliRun cleared = cli(dir, {u"clear"_s, u"--mode"_s, u"1"_s});
    ASSERT_EQ(cleared.status, 0) << cleared.err.toStdString();
    EXPECT_EQ(cleared.lines(), QStringList{u"全授業の初期化をしました"_s});
    free = cli(dir, {u"view"_s, u"free"_s});
    // Clear mode 1 removes the lessons but keeps the LHR, so 1-1 now has 5 free periods.
    EXPECT_EQ(free.lines().size(), 1 + 5 + 6 + 6);

    const CliRun week = cli(dir, {u"view"_s, u"classweek"_s, u"--code"_s, u"1-1"_s});
    // A newline inside a cell prints as backslash-n, and × fills the second periods that Tuesday
    // to Friday lack.
    EXPECT_EQ(week.lines(),
              (QStringList{u"1年 1組 時間割 (担任：)"_s, QString(), u"\t月\t火\t水\t木\t金"_s,
                           u"1\t\tLHR\\n山田\t\t\t"_s, u"2\t\t×\t×\t×\t×"_s}));

    // An unknown class code exits with 1; a clear mode of 4, room 41, an unknown board mode and
    // tantou without --grade exit with 2.
    EXPECT_EQ(cli(dir, {u"clear"_s, u"--mode"_s, u"4"_s}).status, 2);
    EXPECT_EQ(cli(dir, {u"view"_s, u"classweek"_s, u"--code"_s, u"4-1"_s}).status, 1);
    EXPECT_EQ(cli(dir, {u"view"_s, u"roomweek"_s, u"--room"_s, u"41"_s}).status, 2);
    EXPECT_EQ(cli(dir, {u"view"_s, u"board"_s, u"--mode"_s, u"x"_s}).status, 2);
    EXPECT_EQ(cli(dir, {u"view"_s, u"tantou"_s}).status, 2);
}
