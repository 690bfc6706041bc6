// soranowa-cli make: the maker without its screen.

#include "support/CliRun.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using soranowa::test::TestSchool;

namespace {

using soranowa::test::CliRun;

// The CLI reads the school from its folder, so each test saves the school with saveSettings before
// running a command.
CliRun cli(const TestSchool &school, const QStringList &args)
{
    return soranowa::test::runCli(school.folder(), args);
}

TEST(MakeCommand, RunsTheStepsAndSumsUp)
{
    TestSchool school;
    // Teacher 1 brings 3+2 lessons, teacher 2 brings 2, the lecturer 1 and the group its 2
    // periods, which makes the 10 in the summary line.
    school.teacher(1, u"甲"_s)
        .assign(u"1-1"_s, u"数学"_s, 3, 101)
        .assign(u"1-2"_s, u"情報"_s, 2, 10, true);
    school.teacher(2, u"乙"_s).assign(u"1-1"_s, u"英語"_s, 2, 101);
    school.teacher(9, u"講師"_s).job(8).assign(u"1-2"_s, u"書道"_s, 1, 102);
    school.group(u"1-A"_s, u"選択"_s, 2).classes({3, 4}).lesson(1, u"物理"_s).lesson(2, u"化学"_s);
    ASSERT_TRUE(school.saveSettings());

    // With --quiet, standard output holds only each step's header, its result and the summary, and
    // standard error stays empty.
    const CliRun r = cli(school, {u"make"_s, u"--seed"_s, u"3"_s, u"--quiet"_s});
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    // A plain make runs steps 1 to 4 in order; step 3 also tells on which attempt it succeeded.
    EXPECT_EQ(r.out, u"== 1 講師と固定コマ ==\n成功！\n"
                     u"== 2 連続コマ ==\n成功！\n"
                     u"== 3 同時展開 ==\n1回目で成功！\n"
                     u"== 4 単独コマ ==\n成功！\n"
                     u"placed 10 of 10 lessons, unplaced 0\n"_s);
    EXPECT_TRUE(r.err.isEmpty());

    // Without --quiet the progress texts go to standard error, shown here by step 3's working
    // message; --step runs that step alone.
    const CliRun loud = cli(school, {u"make"_s, u"--step"_s, u"3"_s});
    EXPECT_EQ(loud.status, 0);
    EXPECT_TRUE(loud.err.contains(u"同時展開コマを埋め込み中..."_s)) << loud.err.toStdString();
}

TEST(MakeCommand, PrintsTheQualityFiguresBeforeAndAfterTheFinishingStage)
{
    // A lecturer waiting two periods between lessons on Monday: the finishing stage keeps the
    // week, and its optimisation closes the gap.
    TestSchool school;
    school.periods({6, 6, 6, 6, 6}).classes(2, 0, 0);
    school.teacher(9, u"講師"_s)
        .job(8)
        .assign(u"1-1"_s, u"英語"_s, 1)
        .assign(u"1-2"_s, u"英語"_s, 1);
    // Lessons in Monday periods 1 and 4 leave periods 2 and 3 empty, which is the "before" figure
    // of 2.
    school.place(9, 1, 1, u"1-1"_s);
    school.place(9, 1, 4, u"1-2"_s);
    ASSERT_TRUE(school.saveSettings());

    const CliRun r = cli(school, {u"make"_s, u"--complete"_s, u"--optimize"_s, u"0.5"_s,
                                  u"--quiet"_s, u"--seed"_s, u"1"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"品質\t最適化前\t最適化後\n時間講師の空き時限\t2\t0\n"_s))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"\noptimization: "_s)) << r.out.toStdString();

    // This run starts from the week the first run saved, where the gap is already closed, so both
    // figures read 0; with --optimize 0 no optimization line is printed.
    const CliRun off =
        cli(school, {u"make"_s, u"--complete"_s, u"--optimize"_s, u"0"_s, u"--quiet"_s});
    EXPECT_EQ(off.status, 0);
    EXPECT_TRUE(off.out.contains(u"時間講師の空き時限\t0\t0\n"_s)) << off.out.toStdString();
    EXPECT_FALSE(off.out.contains(u"optimization: "_s));
}

TEST(MakeCommand, ListsWhatStepFourCouldNotPlace)
{
    TestSchool school;
    school.teacher(1, u"多忙"_s).assign(u"1-1"_s, u"数学"_s, 1, 101);
    for (int d = 1; d <= 5; ++d) {
        for (int p = 1; p <= 6; ++p)
            school.meeting(1, d, p, u"会議"_s);
    }
    ASSERT_TRUE(school.saveSettings());

    // Every period is a meeting, so the lesson cannot be placed. The CLI answers the continue
    // question with a stop, lists the lesson as unplaced and exits with status 1.
    CliRun r = cli(school, {u"make"_s, u"--step"_s, u"4"_s, u"--quiet"_s});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, u"== 4 単独コマ ==\n続行しますか。\n修正中..... (中止)\n"
                     u"教員\tｸﾗｽ\t教室\t科目\tox\n多忙\t1-1\t1-1\t数学\txxx\n"
                     u"placed 0 of 1 lessons, unplaced 1\n"_s);

    // --step=4 is accepted like --step 4. --accept 1 covers the one unplaced lesson, so the step
    // asks whether to finish, and the run ends with status 0.
    r = cli(school, {u"make"_s, u"--step=4"_s, u"--accept"_s, u"1"_s, u"--quiet"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(
        r.out.startsWith(u"== 4 単独コマ ==\n1人だけコマ入れが出来ませんでした。終了しますか？\n"
                         u"1コマが入っていません。仕上げで入れてください。\n"_s))
        << r.out.toStdString();
}

// Each set of arguments is a usage error: status 2, a message on standard error and nothing on
// standard output. The cases include a step range reversed or out of bounds, --steps together with
// --step, negative or non-numeric values, --optimize above 3600, an unknown option and --seed
// without a value.
TEST(MakeCommand, RefusesBadOptions)
{
    TestSchool school;
    ASSERT_TRUE(school.saveSettings());
    const QList<QStringList> bad = {
        {u"--steps"_s, u"6"_s},
        {u"--steps"_s, u"2-5"_s, u"--complete"_s},
        {u"--time-limit"_s, u"0"_s},
        {u"--steps"_s, u"3-1"_s},
        {u"--step"_s, u"0"_s},
        {u"--steps"_s, u"1-2"_s, u"--step"_s, u"3"_s},
        {u"--accept"_s, u"6"_s},
        {u"--same-day"_s, u"0"_s},
        {u"--douji-options"_s, u"11a11"_s},
        {u"--continue"_s, u"maybe"_s},
        {u"--seed"_s, u"-1"_s},
        {u"--optimize"_s, u"-1"_s},
        {u"--optimize"_s, u"soon"_s},
        {u"--optimize"_s, u"3601"_s},
        {u"--fast"_s},
        {u"--seed"_s},
    };
    // Each bad set runs alone against the same saved school, and the joined arguments name the
    // case that failed.
    for (const QStringList &args : bad) {
        const CliRun r = cli(school, QStringList{u"make"_s} + args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
}

} // namespace
