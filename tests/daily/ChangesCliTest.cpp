/*
 * Runs the "changes" and "history" commands through runCli against a small school built by
 * TestSchool, and checks exit status, output text and files left on disk. CliSchool gives each
 * test the same three teachers and three placed lessons, saved before any command runs. The first
 * test takes one absence through propose, accept, list, notice, counts and two undos. These steps
 * must run in that order, since each reads what the previous one saved. The second test checks
 * that each refused request exits with a nonzero status, names the problem and leaves no daily
 * file.
 */
#include "daily/DailyRecords.h"
#include "support/CliRun.h"
#include "support/FileHash.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::fileHash;
using soranowa::test::runCli;
using soranowa::test::TestSchool;

namespace {

struct CliSchool
{
    // 青木 teaches 1-1 on Monday periods 1 and 2, so the absence reports two lessons. 井上's Wednesday
    // period 1 lesson in 1-1 is the swap partner. 上田 teaches the same subject to 1-2 and is free
    // to cover.
    CliSchool()
    {
        school.teacher(1, u"青木"_s).assign(u"1-1"_s, u"数Ⅰ"_s, 3, 101);
        school.teacher(2, u"井上"_s).assign(u"1-1"_s, u"英Ⅰ"_s, 3, 101);
        school.teacher(3, u"上田"_s).assign(u"1-2"_s, u"数Ⅰ"_s, 3, 102);
        school.place(1, 1, 1, u"1-1"_s);
        school.place(1, 1, 2, u"1-1"_s);
        school.place(2, 3, 1, u"1-1"_s);
        // Settings and timetable are written to the folder before any command runs, because each
        // command reads them from disk.
        school.saveSettings();
        school.store();
    }
    // The school folder that runCli works in.
    QString dir() const { return school.folder(); }
    TestSchool school;
};

} // namespace

TEST(ChangesCliTest, AbsentProposeAcceptListNoticeAndUndo)
{
    CliSchool s;
    const QString table = s.dir() + u"Table.Dat"_s;
    // Hashed before any command, to prove at the end that the base timetable is never rewritten.
    const QByteArray tableBefore = fileHash(table);
    // Monday 18 January 2027, a lesson day with no holiday.
    const QString date = u"2027-01-18"_s;

    // Without --periods the absence covers the whole day.
    auto r = runCli(s.dir(), {u"changes"_s, u"absent"_s, u"--date"_s, date, u"--id"_s, u"1"_s,
                              u"--reason"_s, u"出張"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Both of 青木's Monday lessons are counted.
    EXPECT_TRUE(r.out.contains(u"授業 2 時間"_s)) << r.out.toStdString();

    r = runCli(s.dir(), {u"changes"_s, u"propose"_s, u"--date"_s, date});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    // At least the affected lesson line and its proposals are printed before the lines checked
    // below are read.
    ASSERT_GE(lines.size(), 4);
    // Tab-separated: period, class, subject, absent teacher with id, reason.
    EXPECT_TRUE(lines[0].startsWith(u"1限\t1-1\t数Ⅰ\t青木(1)\t出張"_s)) << lines[0].toStdString();
    // The first proposal for period 1 is the swap with 井上's Wednesday period 1.
    EXPECT_TRUE(lines[1].contains(u"1. 交換 井上 1/20 水1限 (英Ⅰ)"_s)) << lines[1].toStdString();

    // --all-first takes the first proposal for each affected lesson: the swap for period 1 and a
    // cover by 上田 for period 2.
    r = runCli(s.dir(), {u"changes"_s, u"accept"_s, u"--date"_s, date, u"--all-first"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines().size(), 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"補欠 上田"_s)) << r.out.toStdString();

    // Listing Wednesday still shows the swap, with its own date of 18 January, because its other
    // half lands on the 20th.
    r = runCli(s.dir(), {u"changes"_s, u"list"_s, u"--date"_s, u"2027-01-20"_s});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(u"交換\t2027-01-18\t1限\t1-1\t数Ⅰ\t青木 → 井上"_s))
        << r.out.toStdString();

    const QString pdf = s.dir() + u"notice.pdf"_s;
    r = runCli(s.dir(),
               {u"changes"_s, u"notice"_s, u"--date"_s, date, u"--pdf"_s, pdf, u"--classes"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The PDF gets one page for the staff room and one for each changed class.
    EXPECT_TRUE(r.out.contains(u"2 ページ"_s)) << r.out.toStdString(); // staff room + 1-1
    EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF"));

    // January 2027 counts in school year 2026. The line reads id, name, then 1 and 0.
    r = runCli(s.dir(), {u"changes"_s, u"counts"_s, u"--year"_s, u"2026"_s});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(u"3\t上田\t1\t0"_s)) << r.out.toStdString();

    // history undo takes the acceptance back, then the absence.
    r = runCli(s.dir(), {u"history"_s, u"undo"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = runCli(s.dir(), {u"changes"_s, u"list"_s, u"--date"_s, date});
    EXPECT_TRUE(r.out.contains(u"不在\t1\t青木"_s));
    EXPECT_FALSE(r.out.contains(u"補欠"_s)) << r.out.toStdString();
    // The second undo reverses the earlier action, the absence itself.
    r = runCli(s.dir(), {u"history"_s, u"undo"_s});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = runCli(s.dir(), {u"changes"_s, u"list"_s, u"--date"_s, date});
    EXPECT_FALSE(r.out.contains(u"不在"_s)) << r.out.toStdString();

    // The base timetable is unchanged after all the steps and both undos.
    EXPECT_EQ(fileHash(table), tableBefore);
}

TEST(ChangesCliTest, RefusedRequestsWriteNothing)
{
    CliSchool s;
    // The daily file must not exist after any case, so even a refused request does not create an
    // empty file.
    const QString file = s.dir() + dailyFileName();
    // Each case pairs arguments with a phrase the error output must contain.
    const struct
    {
        QStringList args;
        QString mentions;
    } cases[] = {
        {{u"absent"_s, u"--date"_s, u"2027-01-17"_s, u"--id"_s, u"1"_s, u"--reason"_s, u"出張"_s},
         u"授業のない日"_s},
        {{u"absent"_s, u"--date"_s, u"2027-01-18"_s, u"--id"_s, u"9"_s, u"--reason"_s, u"出張"_s},
         u"職員番号 9"_s},
        {{u"absent"_s, u"--date"_s, u"2027-01-18"_s, u"--id"_s, u"1"_s, u"--periods"_s, u"5-7"_s,
          u"--reason"_s, u"出張"_s},
         u"7 限"_s},
        {{u"absent"_s, u"--date"_s, u"2027-02-30"_s, u"--id"_s, u"1"_s, u"--reason"_s, u"出張"_s},
         u"日付が読めません"_s},
        {{u"accept"_s, u"--date"_s, u"2027-01-18"_s, u"--period"_s, u"1"_s, u"--id"_s, u"1"_s},
         u"不在の先生の授業はありません"_s},
    };
    // The cases share one school, which works only because none of them writes anything.
    for (const auto &c : cases) {
        // Every case is a subcommand of "changes".
        const auto r = runCli(s.dir(), QStringList{u"changes"_s} + c.args);
        EXPECT_NE(r.status, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
        // Checked after each case, so the first one that writes is named.
        EXPECT_FALSE(QFile::exists(file)) << c.args.join(u' ').toStdString();
    }
}
