/*
 * Checks the two staff lists built from the master records: club advisors, one row per named club,
 * and school duties, one row per duty name with role columns and one column per class. The fixture
 * sets 20 staff, five duty names, classes(8, 6, 5) and a sparse club list, and member() writes a
 * record with up to four clubs. Other cases check the print layout each kind gives a PrintJob and
 * the CLI view command that prints both lists as tab-separated lines.
 */
#include "staff/StaffList.h"
#include "data/Sjis.h"
#include "print/PrintJob.h"
#include "staff/StaffClubs.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

class StaffListTest : public ::testing::Test
{
protected:
    // Every duty name past 5 and every club name is cleared first so the lists see only the names
    // set here; club 3 stays unnamed and club 50 is the only named club past 4.
    void SetUp() override
    {
        SystemSettings &s = school.settings();
        s.TeacherCount = 20;
        s.SchoolName = u"空野高校"_s;
        for (int d = 1; d <= 20; ++d)
            s.BunshouList[d].clear();
        s.BunshouList[1] = u"１年"_s;
        s.BunshouList[2] = u"２年"_s;
        s.BunshouList[3] = u"３年"_s;
        s.BunshouList[4] = u"教務"_s;
        s.BunshouList[5] = u"総務"_s;
        school.classes(8, 6, 5);
        QStringList &clubs = ctx().BukatsuList;
        for (int n = 1; n < clubs.size(); ++n)
            clubs[n].clear();
        clubs[1] = u"野球"_s;
        clubs[2] = u"サッカー"_s;
        clubs[4] = u"茶道"_s;
        clubs[50] = u"囲碁"_s;
    }

    AppContext &ctx() { return school.ctx(); }

    // The first three clubs go into attr[1..3]; the fourth goes through setFourthClub because
    // attr[4] holds the weekly total, not a club.
    void member(int record, const QString &name, int duty = 0, const QString &role = {},
                std::array<int, 4> clubs = {})
    {
        MasterRec rec;
        rec.id = int16_t(record);
        rec.name = name;
        rec.dutyCode = int16_t(duty);
        rec.dutyRole = role;
        for (int s = 1; s <= 3; ++s)
            rec.attr[s] = int16_t(clubs[s - 1]);
        setFourthClub(rec, clubs[3]);
        ASSERT_TRUE(school.store().writeMaster(record, rec));
    }

    // Row 0 is the heading row, so row(list, 0) returns the column headings.
    QStringList row(const StaffList &list, int r) const
    {
        QStringList cells;
        for (int c = 0; c < list.colCount(); ++c)
            cells << list.cell(r, c);
        return cells;
    }

    test::TestSchool school;
};

TEST_F(StaffListTest, ClubAdvisorsInClubOrder)
{
    member(1, u"青木"_s, 0, {}, {4, 1, 0, 0});
    member(2, u"井上"_s, 0, {}, {1, 0, 0, 0});
    // Rows number the named clubs in order, so club 50 becomes row 4; club 3 has no name and 51
    // has no entry, so 上田 appears only under 囲碁 through his fourth club.
    member(3, u"上田"_s, 0, {}, {3, 51, 0, 50}); // 3 has no name, 51 is past the club file
    MasterRec withTotal;
    withTotal.id = 4;
    withTotal.name = u"江口"_s;
    withTotal.attr[4] = 2; // the weekly total is no club
    ASSERT_TRUE(school.store().writeMaster(4, withTotal));

    const StaffList list = StaffList::build(StaffList::Kind::ClubAdvisors, ctx());
    EXPECT_EQ(list.caption(), u"部活動顧問一覧"_s);
    ASSERT_EQ(list.colCount(), 6);
    EXPECT_EQ(row(list, 0), (QStringList{u"NO"_s, u"部活動名"_s, u"1顧問"_s, u"2顧問"_s, u"3顧問"_s,
                                         u"4顧問"_s}));
    ASSERT_EQ(list.rowCount(), 4);
    EXPECT_EQ(row(list, 1), (QStringList{u"1"_s, u"野球"_s, u"青木"_s, u"井上"_s, {}, {}}));
    // サッカー keeps its row though it has no advisor: 江口's attr[4] of 2 is a weekly total, not club
    // 2.
    EXPECT_EQ(row(list, 2), (QStringList{u"2"_s, u"サッカー"_s, {}, {}, {}, {}}));
    EXPECT_EQ(row(list, 3), (QStringList{u"3"_s, u"茶道"_s, u"青木"_s, {}, {}, {}}));
    EXPECT_EQ(row(list, 4), (QStringList{u"4"_s, u"囲碁"_s, u"上田"_s, {}, {}, {}}));
    EXPECT_EQ(list.colUnits(0), 4);
    EXPECT_EQ(list.colUnits(5), 15);
    EXPECT_EQ(list.rowUnits(), 2);
}

TEST_F(StaffListTest, AFifthAdvisorAddsAColumn)
{
    // Five advisors of club 2 need a fifth advisor column, so the list grows from 6 to 7 columns,
    // the last headed 5顧問.
    for (int r = 1; r <= 5; ++r)
        member(r, u"顧問%1"_s.arg(r), 0, {}, {2, 0, 0, 0});
    member(6, u"二重"_s, 0, {}, {1, 1, 0, 1}); // one club named twice counts once
    const StaffList list = StaffList::build(StaffList::Kind::ClubAdvisors, ctx());
    ASSERT_EQ(list.colCount(), 7);
    EXPECT_EQ(list.heading(6), u"5顧問"_s);
    EXPECT_EQ(list.cell(2, 6), u"顧問5"_s);
    EXPECT_EQ(row(list, 1), (QStringList{u"1"_s, u"野球"_s, u"二重"_s, {}, {}, {}, {}}));
}

TEST_F(StaffListTest, DutyRolesFindTheirColumns)
{
    member(1, u"部長甲"_s, 4, u"部長"_s);
    member(2, u"副部長乙"_s, 4, u"副部長"_s); // "副" comes first
    member(3, u"副丙"_s, 4, u"副"_s);
    member(4, u"担任丁"_s, 1, u" 3組"_s);
    member(5, u"主任戊"_s, 1, u"学年主任"_s);
    member(6, u"主任己"_s, 1, u"主任"_s); // the later chief is shown
    member(7, u"係庚"_s, 5);
    member(8, u"係辛"_s, 5, u"係"_s);
    member(9, QString(), 5); // a blank row is no member

    const StaffList list = StaffList::build(StaffList::Kind::Duties, ctx());
    EXPECT_EQ(list.caption(), u"校務分掌一覧表"_s);
    // With classes(8, 6, 5) the widest grade has 8 classes: 4 fixed columns plus 8 gives 12, and
    // class n lands in column n + 3, as 3組 in column 6.
    ASSERT_EQ(list.colCount(), 12); // the largest class count + 4
    EXPECT_EQ(list.heading(2), u"部長・主任"_s);
    EXPECT_EQ(list.heading(3), u"副"_s);
    EXPECT_EQ(list.heading(4), QString());
    ASSERT_EQ(list.rowCount(), 5);
    EXPECT_EQ(list.cell(4, 0), u"4"_s);
    EXPECT_EQ(list.cell(4, 1), u"教務"_s);
    EXPECT_EQ(list.cell(4, 2), u"部長甲"_s);
    // Both deputies share the 副 column, joined by a newline; 副部長 goes there because 副 is matched
    // first.
    EXPECT_EQ(list.cell(4, 3), u"副部長乙\n副丙"_s);
    // The class role loses its leading blank and sits above the name.
    EXPECT_EQ(list.cell(1, 6), u"3組\n担任丁"_s);
    EXPECT_EQ(list.cell(1, 2), u"主任己"_s);
    // Members whose role matches no column fill the free columns from 4 on in record order, so 係辛
    // with role 係 lands in column 5.
    EXPECT_EQ(list.cell(5, 4), u"係庚"_s);
    EXPECT_EQ(list.cell(5, 5), u"係辛"_s);
    EXPECT_EQ(list.cell(5, 6), QString());
    EXPECT_EQ(list.rowUnits(), 2.5);
    EXPECT_EQ(list.colUnits(1), 9);
    EXPECT_EQ(list.colUnits(11), 11);
}

TEST_F(StaffListTest, DutyListGrowsInsteadOfDroppingMembers)
{
    school.classes(2, 2, 2);
    for (int r = 1; r <= 9; ++r)
        member(r, u"係%1"_s.arg(r), 5);
    member(10, u"遠い分掌"_s, 9, u"主任"_s);
    member(11, u"範囲外"_s, 25, u"主任"_s);
    member(12, u"十五組"_s, 2, u"15組"_s);

    const StaffList list = StaffList::build(StaffList::Kind::Duties, ctx());
    // With classes(2, 2, 2) the list would have 6 columns, but nine role-less members reach column
    // 12 and 15組 needs column 18, so it grows to 19.
    EXPECT_EQ(list.colCount(), 19); // class 15's cell is column 18
    EXPECT_EQ(list.cell(5, 12), u"係9"_s);
    EXPECT_EQ(list.cell(2, 18), u"15組\n十五組"_s);
    // Rows grow to 9 for duty 9 even though that duty has no name, while duty 25 adds no row.
    ASSERT_EQ(list.rowCount(), 9);
    EXPECT_EQ(list.cell(9, 1), QString());
    EXPECT_EQ(list.cell(9, 2), u"遠い分掌"_s);
}

TEST_F(StaffListTest, PrintLayoutsFollowTheKind)
{
    for (int r = 1; r <= 12; ++r)
        member(r, u"職員%1"_s.arg(r), 1 + r % 5, {}, {1, 0, 0, 0});
    QStringList &clubs = ctx().BukatsuList;
    for (int n = 1; n <= 12; ++n)
        clubs[n] = u"部%1"_s.arg(n);

    const StaffList clubList = StaffList::build(StaffList::Kind::ClubAdvisors, ctx());
    PrintJob job;
    clubList.shapePrintJob(job);
    // The printed and the copied titles use different wording (部活顧問 against 部活動顧問), so each is
    // checked on its own.
    EXPECT_TRUE(job.PrintTitle.endsWith(u"年度  空野高校部活顧問一覧表"_s));
    EXPECT_TRUE(clubList.copyTitle().endsWith(u"空野高校部活動顧問一覧表"_s));
    EXPECT_EQ(job.HeadLines, 2);
    EXPECT_EQ(job.RowLines, 1);
    EXPECT_EQ(job.LastRow, 13);
    EXPECT_EQ(job.LastCol, 13); // twelve advisors of club 1
    clubList.fillPrintJob(job);
    EXPECT_EQ(job.ColRule(2), Rule::Thick);
    EXPECT_EQ(job.ColRule(3), Rule::Thin);
    EXPECT_EQ(job.RowRule(6), Rule::Thick);
    EXPECT_EQ(job.RowRule(11), Rule::Thick);
    EXPECT_EQ(job.RowRule(7), Rule::Thin);
    EXPECT_EQ(job.PrintCell(1, 1), u"部1"_s);

    const StaffList duties = StaffList::build(StaffList::Kind::Duties, ctx());
    PrintJob dutyJob;
    duties.shapePrintJob(dutyJob);
    EXPECT_TRUE(dutyJob.PrintTitle.endsWith(u"空野高校校内分掌一覧表"_s));
    EXPECT_TRUE(duties.copyTitle().endsWith(u"空野高校校務分掌一覧表"_s));
    EXPECT_EQ(dutyJob.HeadLines, 1);
    EXPECT_EQ(dutyJob.RowLines, 2);
    EXPECT_EQ(dutyJob.LastRow, 5);
    duties.fillPrintJob(dutyJob);
    EXPECT_EQ(dutyJob.RowRule(4), Rule::Thick);
    EXPECT_EQ(dutyJob.RowRule(5), Rule::Thin);
    EXPECT_EQ(dutyJob.PrintCell(0, 2), u"部長・主任"_s);
}

} // namespace

namespace {

TEST(StaffListCli, ViewPrintsTheListWithTheClubFile)
{
    test::TestSchool school;
    school.settings().TeacherCount = 5;
    school.settings().BunshouList[4] = u"教務"_s;
    ASSERT_TRUE(school.saveSettings());
    // The club file is Shift JIS text; the quoted 茶道 becomes club 2 without its quotes, so 山田's
    // attr[1] of 2 lists him under it.
    test::writeFile(school.folder() + u"BUKATSU"_s, sjis::encode(u"野球,\"茶道\"\r\n"_s));
    MasterRec rec;
    rec.id = 1;
    rec.name = u"山田"_s;
    rec.dutyCode = 4;
    rec.dutyRole = u"副"_s;
    rec.attr[1] = 2;
    ASSERT_TRUE(school.store().writeMaster(1, rec));

    auto run = [&](const QString &what) {
        const soranowa::test::CliRun run =
            soranowa::test::runCli(school.folder(), {u"view"_s, what});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run.out.split(u'\n');
    };
    const QStringList clubLines = run(u"bukatsu"_s);
    ASSERT_GE(clubLines.size(), 4);
    EXPECT_TRUE(clubLines[0].endsWith(u"部活動顧問一覧表"_s));
    EXPECT_EQ(clubLines[2], u"1\t野球\t\t\t\t"_s);
    EXPECT_EQ(clubLines[3], u"2\t茶道\t山田\t\t\t"_s);
    const QStringList dutyLines = run(u"bunshou"_s);
    ASSERT_GE(dutyLines.size(), 6);
    EXPECT_TRUE(dutyLines[5].startsWith(u"4\t教務\t\t山田"_s)) << dutyLines[5].toStdString();
}

} // namespace
