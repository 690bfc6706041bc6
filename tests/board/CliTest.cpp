/*
 * Runs the command-line tool against a small school folder and checks the exit status and the
 * exact standard output of the komacheck, serch and view commands. The fixture builds the same
 * school for every test, and each call runs over school.folder(), so a test sees only what the
 * fixture wrote. Status 0 means the command ran. The cases expect 2 for malformed or out-of-range
 * arguments and 1 for a staff number the school does not have.
 */
#include "support/CliRun.h"
#include "support/TestSchool.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using soranowa::test::TestSchool;

namespace {

using soranowa::test::CliRun;

// Thin wrapper so that each case names only its arguments, while the folder always comes from the
// fixture's school.
CliRun cli(const TestSchool &school, const QStringList &args)
{
    return soranowa::test::runCli(school.folder(), args);
}

class CliTest : public ::testing::Test
{
protected:
    // Staff 3 has no assignments. 7 and 12 both teach 1-3 in room 103, and 7's 1-4 and 12's 1-9
    // share room 104. The room-104 overlap is what the slot-17 komacheck cases rely on.
    CliTest()
    {
        school.teacher(3, u"田中"_s);
        school.teacher(7, u"山田"_s)
            .assign(u"1-3"_s, u"数学"_s, 3, 103)
            .assign(u"1-4"_s, u"数学"_s, 1, 104);
        school.teacher(12, u"鈴木"_s)
            .assign(u"1-3"_s, u"英語"_s, 4, 103)
            .assign(u"1-9"_s, u"英語"_s, 1, 104);
        school.place(7, 2, 2, u"1-3"_s);
        school.place(12, 4, 5, u"1-3"_s);
        school.place(12, 1, 6, u"1-3"_s);
        school.place(12, 3, 1, u"1-9"_s);
        school.meeting(7, 1, 1, u"会議"_s);
    }
    TestSchool school;
};

} // namespace

TEST_F(CliTest, KomaCheck)
{
    // komacheck takes the teacher's record number rather than the staff number, so it is looked up
    // from staff 7.
    const int record = school.recordOf(7);
    // Output is "0" when the class and room are free in that slot. Otherwise it is "-1" and the
    // blocking entry: a meeting's label, or the class/subject of the clashing lesson. The expected
    // lines tie slot 1 to 山田's meeting, 29 to 鈴木's 1-3 lesson and 17 to his 1-9 lesson, whose room
    // 104 clashes with the 1-4 entry. Passing --room 0 drops that room test, so the same slot
    // answers 0.
    const struct
    {
        QStringList args;
        QString out;
    } cases[] = {
        {{u"--slot"_s, u"3"_s, u"--code"_s, u"1-3"_s}, u"0\n"_s},
        {{u"--slot"_s, u"1"_s, u"--code"_s, u"1-3"_s}, u"-1\t会議\n"_s},
        {{u"--slot"_s, u"29"_s, u"--code"_s, u"１－３"_s}, u"-1\t1-3/英語\n"_s}, // typed full-width
        {{u"--slot"_s, u"17"_s, u"--code"_s, u"1-4"_s},
         u"-1\t1-9/英語\n"_s}, // room 104 by the entry
        {{u"--slot"_s, u"17"_s, u"--code"_s, u"1-4"_s, u"--room"_s, u"0"_s}, u"0\n"_s},
    };
    for (const auto &c : cases) {
        const CliRun r = cli(
            school, QStringList{u"komacheck"_s, u"--teacher"_s, QString::number(record)} + c.args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(u' ').toStdString();
    }
    // An out-of-range record number is an argument error (2), not a lookup miss.
    EXPECT_EQ(cli(school, {u"komacheck"_s, u"--teacher"_s, u"101"_s, u"--slot"_s, u"1"_s,
                           u"--code"_s, u"1-3"_s})
                  .status,
              2);
    // A non-numeric slot is also an argument error.
    EXPECT_EQ(cli(school, {u"komacheck"_s, u"--teacher"_s, u"1"_s, u"--slot"_s, u"x"_s, u"--code"_s,
                           u"1-3"_s})
                  .status,
              2);
    // Leaving out --code is an argument error too.
    EXPECT_EQ(cli(school, {u"komacheck"_s, u"--teacher"_s, u"1"_s, u"--slot"_s, u"1"_s}).status, 2);
}

TEST_F(CliTest, Serch)
{
    // 山田's Tuesday 2 lesson gets one tab-separated line per candidate: day, period, partner name,
    // subject and partner staff number. The lines come in day order.
    CliRun r =
        cli(school, {u"serch"_s, u"--id"_s, u"7"_s, u"--day"_s, u"2"_s, u"--period"_s, u"2"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, u"月\t6\t鈴木\t英語\t12\n木\t5\t鈴木\t英語\t12\n"_s);

    // The source here is the Monday 1 meeting, which cannot be moved. The command still exits 0,
    // but prints nothing and explains on standard error.
    r = cli(school, {u"serch"_s, u"--id"_s, u"7"_s, u"--day"_s, u"1"_s, u"--period"_s, u"1"_s,
                     u"--level"_s, u"4"_s});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.isEmpty());

    // Unknown staff 55 gives 1, while day 7 is out of range and gives 2.
    EXPECT_EQ(
        cli(school, {u"serch"_s, u"--id"_s, u"55"_s, u"--day"_s, u"1"_s, u"--period"_s, u"1"_s})
            .status,
        1);
    EXPECT_EQ(
        cli(school, {u"serch"_s, u"--id"_s, u"7"_s, u"--day"_s, u"7"_s, u"--period"_s, u"1"_s})
            .status,
        2);
}

TEST_F(CliTest, ViewTeacher)
{
    const CliRun r = cli(school, {u"view"_s, u"teacher"_s, u"--id"_s, u"7"_s});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A literal \n stands for the line break inside a cell. The last table gives placed minus
    // wanted per assignment: 1-3 wants 3 and has 1 placed, giving -2.
    const QString expected = u"山田 先生\t1時間\n"
                             u"\n"
                             u"限\t月\t火\t水\t木\t金\n"
                             u"1\t\\n会議\t\t\t\t\n"
                             u"2\t\t1-3\\n数学\t\t\t\n"
                             u"3\t\t\t\t\t\n"
                             u"4\t\t\t\t\t\n"
                             u"5\t\t\t\t\t\n"
                             u"6\t\t\t\t\t\n"
                             u"\n"
                             u"曜日\tDayPattern\tDayCount\n"
                             u"月\t1       \t1\n"
                             u"火\t 1      \t1\n"
                             u"水\t        \t0\n"
                             u"木\t        \t0\n"
                             u"金\t        \t0\n"
                             u"\n"
                             u"ｸﾗｽ\t科目\t単位\t教室\tox\n"
                             u"1-3\t数学\t3\t1-3\t-2\n"
                             u"1-4\t数学\t1\t1-4\t-1\n"_s;
    EXPECT_EQ(r.out, expected);

    // view needs a known kind of view, and a staff id the school has.
    EXPECT_EQ(cli(school, {u"view"_s}).status, 2);
    EXPECT_EQ(cli(school, {u"view"_s, u"nothing"_s}).status, 2);
    EXPECT_EQ(cli(school, {u"view"_s, u"teacher"_s, u"--id"_s, u"44"_s}).status, 1);
}
