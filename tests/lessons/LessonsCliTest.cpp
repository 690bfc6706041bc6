/*
 * Runs the command line on a small school folder and checks its exit status, its messages and the
 * bytes of Master.Dat and Tenkai.Dat. CliSchool builds two teachers with one lesson each and one
 * group, saves the settings, and brings the files up to date before any command runs. The import
 * tests snapshot the file bytes to show that a refused run or a dry run writes nothing, and that
 * importing an exported file restores the exact bytes. Group and meeting commands are checked by
 * reading slots back through a read-only store. The test's own lock must be released before the
 * command line writes.
 */
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::runCli;
using soranowa::test::TestSchool;
using soranowa::test::writeFile;

namespace {

struct CliSchool
{
    CliSchool()
    {
        school.teacher(1, u"青木"_s).assign(u"1-3"_s, u"数学"_s, 3, 103);
        school.teacher(2, u"井上"_s).assign(u"1-4"_s, u"国語"_s, 4, 104);
        // The group takes classes 1 and 2 and one lesson for teacher 1; "groups list" later prints
        // it as "1-A\t選択\t2\t 1, 2".
        school.group(u"1-A"_s, u"選択"_s, 2).classes({1, 2}).lesson(1, u"音楽"_s, 1);
        school.saveSettings();
        school.store(); // indexes and files up to date
    }
    QString dir() const { return school.folder(); }
    // What the command line wrote, read from the files again.
    TableSlot slot(int id, int day, int period)
    {
        // Reading only: the command line must be able to write after it.
        school.store().DataOpen(dir(), dir(), Store::Access::Read);
        return school.slot(id, day, period);
    }
    TestSchool school;
};

} // namespace

TEST(LessonsCliTest, ImportWithABadRowWritesNothingAndNamesIt)
{
    CliSchool s;
    const QByteArray master = fileBytes(s.dir() + u"Master.Dat"_s);
    const QByteArray tenkai = fileBytes(s.dir() + u"Tenkai.Dat"_s);
    const struct
    {
        QString row;
        QString mentions;
    } cases[] = {
        {u"授業\t9\t\t\t1-1\t数学\t3\t101\t0"_s, u"教員番号 9"_s},
        {u"授業\t1\t\t\t1-11\t数学\t3\t111\t0"_s, u"1-11"_s},
        {u"授業\t1\t\t\t1-1\t数学ⅢＣ\t3\t101\t0"_s, u"長すぎます"_s},
        {u"授業\t1\t\t\t1-1\t😀\t3\t101\t0"_s, u"科目名"_s},
        {u"授業\t1\t\t\t1-1\t数学\t3\t900\t0"_s, u"教室"_s},
        {u"授業\t1\t井上\t\t1-1\t数学\t3\t101\t0"_s, u"青木"_s},
        {u"展開授業\t1\t\t16\t1-A\t音楽\t\t1"_s, u"番号"_s},
        {u"展開授業\t2\t\t\t1-B\t音楽\t\t1"_s, u"[1-B] の行がありません"_s},
        {u"何か\t1"_s, u"種別"_s},
    };
    // The same folder serves every case. This works only because each refused import leaves both
    // files byte for byte as they were.
    for (const auto &c : cases) {
        const QString file = s.dir() + u"in.tsv"_s;
        writeFile(file,
                  (u"種別\t教員番号\n授業\t2\t井上\t1\t1-5\t国語\t4\t105\t0\n"_s + c.row + u"\n"_s)
                      .toUtf8());
        const auto run = runCli(s.dir(), {u"lessons"_s, u"import"_s, u"--in"_s, file});
        EXPECT_EQ(run.status, 1) << c.row.toStdString();
        EXPECT_TRUE(run.err.contains(u"3行目"_s)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
        EXPECT_EQ(fileBytes(s.dir() + u"Master.Dat"_s), master);
        EXPECT_EQ(fileBytes(s.dir() + u"Tenkai.Dat"_s), tenkai);
    }

    // More than 20 entries for one teacher: the row that does not fit is named.
    QString many = u"種別\n"_s;
    for (int i = 0; i < 21; ++i)
        many += u"授業\t2\t\t\t1-%1\t国語\t1\t0\t0\n"_s.arg(i % 10 + 1);
    writeFile(s.dir() + u"many.tsv"_s, many.toUtf8());
    const auto run =
        runCli(s.dir(), {u"lessons"_s, u"import"_s, u"--in"_s, s.dir() + u"many.tsv"_s});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(u"22行目"_s)) << run.err.toStdString();
    EXPECT_EQ(fileBytes(s.dir() + u"Master.Dat"_s), master);
}

TEST(LessonsCliTest, ExportImportRoundTripAndDryRun)
{
    CliSchool s;
    const QString out = s.dir() + u"out.tsv"_s;
    ASSERT_EQ(runCli(s.dir(), {u"lessons"_s, u"export"_s, u"--out"_s, out}).status, 0);
    const QByteArray master = fileBytes(s.dir() + u"Master.Dat"_s);
    const QByteArray tenkai = fileBytes(s.dir() + u"Tenkai.Dat"_s);

    // The short file holds only teacher 2's row. The dry run therefore reports that group 1-A
    // would be deleted and that teacher 1 changes, while Master.Dat stays unchanged.
    writeFile(s.dir() + u"short.tsv"_s, u"授業\t2\t\t\t1-5\t国語\t4\t105\t0\n"_s.toUtf8());
    auto dry = runCli(
        s.dir(), {u"lessons"_s, u"import"_s, u"--in"_s, s.dir() + u"short.tsv"_s, u"--dry-run"_s});
    EXPECT_EQ(dry.status, 0);
    EXPECT_TRUE(dry.out.contains(u"同時展開 1-A: 削除"_s)) << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(u"教員 1 青木"_s)) << dry.out.toStdString();
    EXPECT_EQ(fileBytes(s.dir() + u"Master.Dat"_s), master);

    ASSERT_EQ(
        runCli(s.dir(), {u"lessons"_s, u"import"_s, u"--in"_s, s.dir() + u"short.tsv"_s}).status,
        0);
    EXPECT_NE(fileBytes(s.dir() + u"Master.Dat"_s), master);
    // Importing the file exported at the start brings both files back to the bytes taken right
    // after the export.
    ASSERT_EQ(runCli(s.dir(), {u"lessons"_s, u"import"_s, u"--in"_s, out}).status, 0);
    EXPECT_EQ(fileBytes(s.dir() + u"Master.Dat"_s), master);
    EXPECT_EQ(fileBytes(s.dir() + u"Tenkai.Dat"_s), tenkai);
}

TEST(LessonsCliTest, GroupsAndMeetings)
{
    CliSchool s;
    TenkaiRec group = s.school.store().tenkai(1);
    // placeDay and placePeriod count from 0 here: day 0, period 1 lands in slot (1, 1, 2), and day
    // 3, period 4 lands in slot (1, 4, 5).
    group.placeDay[0] = 0;
    group.placePeriod[0] = 1;
    group.placeDay[1] = 3;
    group.placePeriod[1] = 4;
    s.school.store().writeTenkai(1, group);
    s.school.store().releaseLock(); // the command line writes next

    // The group code is given in lower case and still finds 1-A.
    auto run = runCli(s.dir(), {u"groups"_s, u"place"_s, u"1-a"_s});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(s.slot(1, 1, 2).code, u"1-A"_s);
    EXPECT_EQ(s.slot(1, 4, 5).label, u"音楽"_s);
    run = runCli(s.dir(), {u"groups"_s, u"list"_s});
    EXPECT_TRUE(run.out.contains(u"1-A\t選択\t2\t 1, 2\t音楽/青木/音楽"_s))
        << run.out.toStdString();

    // Teacher 1 already has the group lesson at 月2, so the meeting is refused as a whole and
    // teacher 2's slot stays empty too.
    run = runCli(s.dir(), {u"meeting"_s, u"--name"_s, u"職会"_s, u"--slot"_s, u"月2"_s, u"--ids"_s,
                           u"1,2"_s});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(u"青木は既に [音楽]"_s)) << run.err.toStdString();
    EXPECT_TRUE(s.slot(2, 1, 2).isEmpty());
    // For the same reason the free search leaves out 月 2; it offers 月 1, where the same meeting
    // then succeeds.
    run = runCli(s.dir(), {u"meeting"_s, u"--free"_s, u"--ids"_s, u"1,2"_s});
    EXPECT_FALSE(run.out.contains(u"月 2"_s));
    EXPECT_TRUE(run.out.contains(u"月 1"_s));
    run = runCli(s.dir(), {u"meeting"_s, u"--name"_s, u"職会"_s, u"--slot"_s, u"月1"_s, u"--ids"_s,
                           u"1,2"_s});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(s.slot(2, 1, 1).label, u"職会"_s);

    run = runCli(s.dir(), {u"groups"_s, u"unplace"_s, u"1-A"_s});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(s.slot(1, 1, 2).isEmpty());
}

TEST(LessonsCliTest, GroupsRelabelGivesGroupLessonsTheirSubject)
{
    CliSchool s;
    // Puts a group slot with the wrong label "ABC" in place. Relabel sets it to the group lesson's
    // subject 音楽 and reports one change; a second run finds nothing to correct.
    s.school.place(1, 2, 3, u"1-A"_s, u"ABC"_s);
    s.school.store().releaseLock();
    auto run = runCli(s.dir(), {u"groups"_s, u"relabel"_s});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"同時展開コマの担当科目名を 1 コマ修正しました。\n"_s);
    EXPECT_EQ(s.slot(1, 2, 3).label, u"音楽"_s);
    run = runCli(s.dir(), {u"groups"_s, u"relabel"_s});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(u"修正はありませんでした"_s)) << run.out.toStdString();
}
