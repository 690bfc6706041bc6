/*
 * Exercises Store, which opens a data folder of fixed-size record files, creates them when absent,
 * migrates Master.Dat from its earlier 600-byte layout and builds lookup indexes over staff and
 * group records. Each test opens a fresh temporary folder with DataOpen, reads and writes records
 * through the Store, and checks file sizes or a second Store opened on the same folder. Read
 * access is shown to create, migrate and lock nothing. The last two tests cover the club list and
 * exam room name text files read alongside the records.
 */
#include "data/Store.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/TextFiles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::writeFile;

namespace {

// QFileInfo::size returns 0 for a missing file, so a size of 0 does not tell a missing file from
// an empty one.
qint64 fileSize(const QTemporaryDir &dir, const QString &name)
{
    return QFileInfo(dir.filePath(name)).size();
}

} // namespace

TEST(Store, NewDataFolderGetsItsFiles)
{
    QTemporaryDir dir;
    Store store;
    const auto result = store.DataOpen(dir.path(), dir.path());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(result.fellBack);
    // 100 master records × 740 bytes = 74000, and 156 tenkai records × 300 bytes = 46800.
    EXPECT_EQ(fileSize(dir, u"Master.Dat"_s), 74000);
    EXPECT_EQ(fileSize(dir, u"Tenkai.Dat"_s), 46800);
    EXPECT_EQ(fileSize(dir, u"Table.Dat"_s), 0);
    EXPECT_EQ(fileSize(dir, u"Kantoku.Dat"_s), 0);
    EXPECT_EQ(store.tenkai(27).grade, 1);
    EXPECT_EQ(store.tenkai(27).letter, u"#A"_s);
    // Record 27 is the first "#" letter of grade 1 and record 53 the first of grade 2, giving 52
    // records per grade and 3 × 52 = 156 in all.
    EXPECT_EQ(store.tenkai(53).grade, 2);
    EXPECT_EQ(store.tenkai(53).letter, u"A"_s);
    EXPECT_EQ(store.tenkai(156).letter, u"#Z"_s);
    // New tenkai records hold -1 in every place day, as a fresh TenkaiRec does.
    EXPECT_EQ(store.tenkai(1).placeDay[9], -1);
    EXPECT_EQ(store.master(100).id, 0);
}

TEST(Store, WritesGoToDiskAtOnceAndGrowTheFile)
{
    QTemporaryDir dir;
    Store store;
    ASSERT_TRUE(store.DataOpen(dir.path(), dir.path()).ok);
    TableRec week;
    week.slot[21] = {u"1-3"_s, u"数Ⅰ"_s, u"1"_s};
    ASSERT_TRUE(store.writeTable(7, week));
    // Writing record 7 of an empty file grows it to 7 × 492 = 3444 bytes at once.
    EXPECT_EQ(fileSize(dir, u"Table.Dat"_s), 7 * 492);
    EXPECT_TRUE(store.table(3).slot[21].isEmpty()); // the gap reads blank

    Store reopened;
    ASSERT_TRUE(reopened.DataOpen(dir.path(), dir.path()).ok);
    EXPECT_EQ(reopened.table(7).slot[21].code, u"1-3"_s);
    EXPECT_TRUE(reopened.table(7).slot[21].isFixed());
    EXPECT_TRUE(reopened.table(99).slot[1].isEmpty()); // beyond the end
}

TEST(Store, UnusableDataFolderFallsBackToTheProgramFolderOnce)
{
    QTemporaryDir prog;
    Store store;
    // The data folder does not exist, so the program folder is used and gets the new files.
    const auto result = store.DataOpen(prog.filePath(u"missing"_s), prog.path());
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.fellBack);
    EXPECT_EQ(result.dataDir, withTrailingSlash(prog.path()));
    EXPECT_EQ(fileSize(prog, u"Master.Dat"_s), 74000);

    const auto neither = store.DataOpen(prog.filePath(u"missing"_s), prog.filePath(u"gone"_s));
    EXPECT_FALSE(neither.ok);
    EXPECT_FALSE(neither.error.isEmpty());
    // A failed DataOpen leaves the store closed, even though the earlier open had succeeded.
    EXPECT_FALSE(store.isOpen());
}

TEST(Store, ReadersCreateMigrateAndLockNothing)
{
    QTemporaryDir dir;
    Store store;
    const auto result = store.DataOpen(dir.path(), dir.path(), Store::Access::Read);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(result.readOnly);
    // Hidden files are listed too, so this also checks that no lock file was made.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // What a new folder would hold is there to read all the same.
    EXPECT_EQ(store.tenkai(27).letter, u"#A"_s);
    EXPECT_EQ(store.master(100).id, 0);
    QString reported;
    store.setWriteErrorHandler([&](const QString &m) { reported = m; });
    EXPECT_FALSE(store.writeMaster(1, MasterRec{}));
    EXPECT_TRUE(reported.contains(u"読み取り専用"_s)) << reported.toStdString();
}

// Master2.Dat holds 100 old records (60000 bytes); Master.Dat must also be of the old size, here
// 60000 zero bytes.
TEST(Store, MigratesTheEarlierStaffLayoutFromMaster2)
{
    QTemporaryDir dir;
    MasterRecOld old;
    old.id = 7;
    old.name = u"山田太郎"_s;
    old.assign[0] = {u"1-3"_s, u"数Ⅰ"_s, 3, 101, 1, u"zz"_s};
    old.cardMemo = u"メモ"_s;
    QByteArray oldFile;
    for (int n = 1; n <= 100; ++n)
        oldFile += n == 3 ? encodeRecord(old) : encodeRecord(MasterRecOld{});
    writeFile(dir.filePath(u"Master2.Dat"_s), oldFile);
    // Master.Dat itself is of the earlier layout too, else it is not migrated.
    writeFile(dir.filePath(u"Master.Dat"_s), QByteArray(60000, '\0'));

    Store store;
    ASSERT_TRUE(store.DataOpen(dir.path(), dir.path()).ok);
    EXPECT_EQ(fileSize(dir, u"Master.Dat"_s), 74000);
    // The replaced Master.Dat is kept whole as Master.Dat.bak.
    EXPECT_EQ(fileSize(dir, u"Master.Dat.bak"_s), 60000);
    const MasterRec rec = store.master(3);
    EXPECT_EQ(rec.id, 7);
    EXPECT_EQ(rec.name, u"山田太郎"_s);
    EXPECT_EQ(rec.assign[0].extra, u"zz"_s);
    EXPECT_EQ(rec.cardMemo, u"メモ"_s);
    // Fields that the earlier layout lacks read as blank.
    EXPECT_TRUE(rec.appointed.isEmpty());
    EXPECT_EQ(rec.attr, (std::array<int16_t, 5>{}));
    EXPECT_EQ(store.master(4).id, 0);
}

TEST(Store, MigrationWithoutMaster2ReadsTheOldLayoutOfMasterItself)
{
    QTemporaryDir dir;
    MasterRecOld old;
    old.id = 12;
    old.name = u"佐藤"_s;
    // A short old file: 20 records. Records beyond it become blank, never garbage.
    QByteArray oldFile;
    for (int n = 1; n <= 20; ++n)
        oldFile += n == 20 ? encodeRecord(old) : encodeRecord(MasterRecOld{});
    writeFile(dir.filePath(u"Master.Dat"_s), oldFile);
    Store store;
    ASSERT_TRUE(store.DataOpen(dir.path(), dir.path()).ok);
    // Record 20 is the last of the 20 × 600 = 12000 bytes in the old file.
    EXPECT_EQ(store.master(20).id, 12);
    EXPECT_EQ(store.master(20).name, u"佐藤"_s);
    for (int n = 21; n <= 100; ++n)
        ASSERT_EQ(store.master(n).id, 0) << n;
}

// Only a file of whole earlier records that read as such is migrated; a reader never
// migrates; a backup is never replaced by a later migration.
TEST(Store, MigrationOnlyOfTheEarlierLayout)
{
    MasterRecOld old;
    old.id = 12;
    QByteArray oldFile;
    // 30 old records make an 18000-byte file.
    for (int n = 1; n <= 30; ++n)
        oldFile += n == 2 ? encodeRecord(old) : encodeRecord(MasterRecOld{});
    QByteArray newFile;
    for (int n = 1; n <= 100; ++n)
        newFile += encodeRecord(MasterRec{});

    struct Case
    {
        const char *name;
        QByteArray master;
        bool migrates;
    };
    // 17999 bytes is not a whole number of old records; 44400 is 74 old records but the bytes are
    // new-layout records; 37000 and 74002 fit neither layout.
    const Case cases[] = {
        {"earlier layout", oldFile, true},
        {"earlier layout cut inside a record", oldFile.left(oldFile.size() - 1), false},
        {"current layout cut where earlier records end", newFile.left(44400), false},
        {"current layout cut inside a record", newFile.left(37000), false},
        {"current layout with bytes added", newFile + "xx", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"Master.Dat"_s), c.master);
        {
            Store reader;
            const auto read = reader.DataOpen(dir.path(), dir.path(), Store::Access::Read);
            EXPECT_EQ(read.ok, c.migrates) << read.error.toStdString();
            // A reader reads the earlier layout in memory and reports it in notes; the file keeps
            // its size.
            if (c.migrates) {
                EXPECT_EQ(reader.master(2).id, 12);
                EXPECT_FALSE(read.notes.isEmpty());
            } else {
                // On refusal the error gives the file's actual size and the 74000 expected.
                EXPECT_TRUE(read.error.contains(QString::number(c.master.size())));
                EXPECT_TRUE(read.error.contains(u"74000"_s));
            }
        }
        EXPECT_EQ(fileSize(dir, u"Master.Dat"_s), c.master.size()); // the reader changed nothing
        Store writer;
        const auto written = writer.DataOpen(dir.path(), dir.path(), Store::Access::Write);
        // A writer refuses the same files without falling back to the program folder and makes no
        // backup.
        EXPECT_EQ(written.ok, c.migrates);
        EXPECT_FALSE(written.fellBack);
        if (!c.migrates) {
            EXPECT_EQ(fileSize(dir, u"Master.Dat"_s), c.master.size());
            EXPECT_FALSE(QFile::exists(dir.filePath(u"Master.Dat.bak"_s)));
            continue;
        }
        EXPECT_EQ(fileSize(dir, u"Master.Dat"_s), 74000);
        EXPECT_EQ(writer.master(2).id, 12);
        // A second migration keeps the first backup.
        writer.closeAll();
        // Five old records (3000 bytes) trigger a second migration.
        writeFile(dir.filePath(u"Master.Dat"_s), oldFile.left(600 * 5));
        ASSERT_TRUE(writer.DataOpen(dir.path(), dir.path()).ok);
        // The first backup is kept and the new one goes to Master.Dat.bak2.
        EXPECT_EQ(fileSize(dir, u"Master.Dat.bak"_s), oldFile.size());
        EXPECT_EQ(fileSize(dir, u"Master.Dat.bak2"_s), 600 * 5);
    }
}

TEST(Store, ExactlyNewSizeIsNeverMigrated)
{
    QTemporaryDir dir;
    MasterRec rec;
    rec.id = 5;
    rec.appointed = u"H15.4"_s;
    QByteArray bytes;
    for (int n = 1; n <= 100; ++n)
        bytes += n == 1 ? encodeRecord(rec) : encodeRecord(MasterRec{});
    writeFile(dir.filePath(u"Master.Dat"_s), bytes);
    // A Master2.Dat of the old size is ignored when Master.Dat already has the new size.
    writeFile(dir.filePath(u"Master2.Dat"_s), QByteArray(60000, '\0'));
    Store store;
    ASSERT_TRUE(store.DataOpen(dir.path(), dir.path()).ok);
    EXPECT_EQ(store.master(1).appointed, u"H15.4"_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Master.Dat.bak"_s)));
}

TEST(Store, Indexes)
{
    QTemporaryDir dir;
    Store store;
    ASSERT_TRUE(store.DataOpen(dir.path(), dir.path()).ok);
    // Builds a master record with the given id, name, job, duty code and role, and subject code 4.
    auto member = [](int id, const QString &name, int job, int duty, const QString &role) {
        MasterRec r;
        r.id = static_cast<int16_t>(id);
        r.name = name;
        r.jobCode = static_cast<int16_t>(job);
        r.subjectCode = 4;
        r.dutyCode = static_cast<int16_t>(duty);
        r.dutyRole = role;
        return r;
    };
    store.writeMaster(3, member(7, u"山田"_s, 4, 2, u" 3組"_s));
    store.writeMaster(5, member(9, u"長谷川由美子"_s, 8, 2, u"3"_s));
    // Id 0 marks a free record: it is indexed by record number but not counted as staff.
    store.writeMaster(6, member(0, u"空き"_s, 4, 1, u"1"_s));
    TenkaiRec group = store.tenkai(tenkaiRecordNumber(2, 3));
    group.periods = 2;
    group.teacher[4] = 9;
    store.writeTenkai(tenkaiRecordNumber(2, 3), group);
    TenkaiRec noLessons = store.tenkai(tenkaiRecordNumber(1, 1));
    // The group has no lessons, so this teacher entry adds nothing to the count.
    noLessons.teacher[0] = 9; // periods 0: not counted
    store.writeTenkai(tenkaiRecordNumber(1, 1), noLessons);
    store.rebuildIndexes();

    const StaffIndex &ix = store.index();
    // IdIndex maps a staff id to its record number.
    EXPECT_EQ(ix.IdIndex[7], 3);
    EXPECT_EQ(ix.MasterIndex[3].Id, 7);
    EXPECT_EQ(ix.MasterIndex[6].Id, 0);
    EXPECT_EQ(ix.HomeroomName[3][2], u"長谷川由美子"_s); // the higher record wins
    EXPECT_EQ(ix.KoushiTenkai[tenkaiRecordNumber(2, 3)], 1);
    EXPECT_EQ(ix.KoushiTenkai[tenkaiRecordNumber(1, 1)], 0);
    // Only ids 7 and 9 are non-zero, so two staff.
    EXPECT_EQ(ix.StaffCount, 2);
    EXPECT_EQ(ix.NameWidth, 13);
}

TEST(TextFiles, ClubListFields)
{
    QTemporaryDir dir;
    EXPECT_TRUE(BukatsuRead(dir.path())[1].isEmpty());
    writeFile(dir.filePath(u"BUKATSU"_s), sjis::encode(u"野球, \"ｻｯｶｰ,A\"\r\n吹奏楽\r\n,卓球"_s));
    const QStringList clubs = BukatsuRead(dir.path());
    // The list always has 51 entries; entry 0 is unused and entries 1 to 50 hold the clubs.
    ASSERT_EQ(clubs.size(), 51);
    EXPECT_EQ(clubs[1], u"野球"_s);
    // Quotes keep a comma inside one name; commas and line ends both separate names, and blanks
    // around a name are trimmed.
    EXPECT_EQ(clubs[2], u"ｻｯｶｰ,A"_s);
    EXPECT_EQ(clubs[3], u"吹奏楽"_s);
    // A leading comma gives an empty entry of its own, so 卓球 moves to entry 5.
    EXPECT_EQ(clubs[4], QString());
    EXPECT_EQ(clubs[5], u"卓球"_s);
    EXPECT_TRUE(clubs[50].isEmpty());
}

TEST(TextFiles, ExamRoomNamesDefaultsAndRoundTrip)
{
    QTemporaryDir dir;
    SystemSettings s;
    s.ClassCount = {0, 10, 3, 12};
    auto names = ExamRoomNamesRead(dir.path(), s);
    // Without a file, each grade gets a block of 20 names, one per class, with the class number
    // right-aligned in two places.
    EXPECT_EQ(names[1], u"1- 1"_s);
    EXPECT_EQ(names[10], u"1-10"_s);
    EXPECT_TRUE(names[11].isEmpty());
    // Grade 2 starts at entry 21, so its third class is entry 23; grade 2 has only 3 classes, so
    // entry 24 is empty.
    EXPECT_EQ(names[23], u"2- 3"_s);
    EXPECT_TRUE(names[24].isEmpty());
    names[2] = u"視聴覚室"_s;
    ASSERT_TRUE(ExamRoomNamesWrite(dir.path(), names));
    EXPECT_EQ(ExamRoomNamesRead(dir.path(), s)[2], u"視聴覚室"_s);
    // Entry 11 was written empty and reads back empty.
    EXPECT_EQ(ExamRoomNamesRead(dir.path(), s)[11], QString());
}
