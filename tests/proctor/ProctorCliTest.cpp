/*
 * Runs the command-line tool in a temporary folder. It builds the small sample school, lists its
 * exams, and assigns proctors from scratch with given seeds, comparing the shown tables. It then
 * runs the check, writes grade-2 covers to PDF, and checks the exit statuses for an unknown
 * subcommand and for exam number 12.
 */
#include "support/CliRun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using soranowa::test::CliRun;
using soranowa::test::runCli;

// The demo school comes with grade duties and an exam ready to assign.
TEST(ProctorCli, AssignIsReproducibleWithASeedAndChecks)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // Every later command needs the sample written into the folder first.
    ASSERT_EQ(runCli(d, {u"sample"_s, u"--preset"_s, u"small"_s}).status, 0);

    const CliRun exams = runCli(d, {u"proctor"_s, u"exams"_s});
    ASSERT_EQ(exams.status, 0) << exams.err.toStdString();
    EXPECT_TRUE(exams.lines().value(0).contains(u"5日 x 3時間"_s)) << exams.out.toStdString();

    auto assignAndShow = [&](const QString &seed) {
        const CliRun assign =
            runCli(d, {u"proctor"_s, u"assign"_s, u"--fresh"_s, u"--seed"_s, seed});
        EXPECT_EQ(assign.status, 0) << assign.err.toStdString();
        EXPECT_TRUE(assign.out.contains(u"件の監督を決めました"_s));
        return runCli(d, {u"proctor"_s, u"show"_s}).out;
    };
    const QString first = assignAndShow(u"42"_s);
    EXPECT_EQ(assignAndShow(u"42"_s), first);
    EXPECT_NE(assignAndShow(u"43"_s), first);

    // Whatever is left unfilled, check finds nothing else wrong.
    const CliRun check = runCli(d, {u"proctor"_s, u"check"_s});
    for (const QString &line : check.lines())
        EXPECT_TRUE(line.contains(u"監督が決まっていません"_s) || line.contains(u"問題"_s))
            << line.toStdString();

    const CliRun covers =
        runCli(d, {u"proctor"_s, u"covers"_s, u"--pdf"_s, d + u"/c.pdf"_s, u"--grade"_s, u"2"_s});
    ASSERT_EQ(covers.status, 0) << covers.err.toStdString();
    EXPECT_TRUE(covers.out.contains(u"ページ"_s));

    EXPECT_EQ(runCli(d, {u"proctor"_s, u"nonsense"_s}).status, 2);
    EXPECT_EQ(runCli(d, {u"proctor"_s, u"show"_s, u"--exam"_s, u"12"_s}).status, 1);
}

} // namespace
