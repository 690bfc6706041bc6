// Writes that fail part-way, as on a full disk, made by the fault-injecting file layer so that
// they run as any user: nothing is left half written and nothing is reported as done.

#include "data/DataLock.h"
#include "data/Passwords.h"
#include "data/RecordFile.h"
#include "data/SafeFile.h"
#include "data/Settings.h"
#include "data/Sjis.h"
#include "data/Store.h"
#include "data/WriteFaults.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include "support/LockHolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::writeFile;

namespace {

// Ten bytes of one character, the record length these tests pass to RecordFile::open.
QByteArray record(char fill, int length = 10)
{
    return QByteArray(length, fill);
}

} // namespace

// A record write that fails keeps the record's previous bytes and the file's size.
TEST(RecordFileFaults, AFailedWriteLeavesTheFileAsItWas)
{
    // recordNumber counts from 1, so record n occupies bytes (n − 1) × 10 to (n − 1) × 10 + 9.
    struct Case
    {
        const char *name;
        int recordNumber; // written record
        qint64 keepBytes; // of the failing write that reach the disk
    };
    // The file holds three records (30 bytes), so record 5 would start at byte 40 and record 9 at
    // byte 80, both past the end.
    const Case cases[] = {
        {"in place, torn", 2, 5},
        {"in place, nothing written", 2, 0},
        {"growing the file, torn", 5, 7},
        {"past the end with a gap, torn", 9, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"R.Dat"_s);
        writeFile(path, record('a') + record('b') + record('c'));
        RecordFile file;
        ASSERT_TRUE(file.open(path, 10));
        QString error;
        {
            // The first write fails after keepBytes of it reach the disk; the scope ends the fault
            // when it closes.
            WriteFaults::Scope fault({1, false, c.keepBytes});
            EXPECT_FALSE(file.writeBytes(c.recordNumber, record('X'), &error));
        }
        EXPECT_TRUE(error.contains(u"元の内容のまま"_s)) << error.toStdString();
        // Neither the disk nor the cached copy in file.bytes() may show the torn write or a longer
        // file.
        EXPECT_EQ(fileBytes(path), record('a') + record('b') + record('c'));
        EXPECT_EQ(file.bytes(), record('a') + record('b') + record('c'));
        // The next write goes through.
        EXPECT_TRUE(file.writeBytes(c.recordNumber, record('Y')));
        // For record 5 this is bytes 40 to 49; with the fault gone the same write succeeds.
        EXPECT_EQ(fileBytes(path).mid((c.recordNumber - 1) * 10, 10), record('Y'));
    }
}

TEST(RecordFileFaults, SeveralRecordsAllOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"R.Dat"_s);
    const QByteArray before = record('a') + record('b') + record('c');
    writeFile(path, before);
    RecordFile file;
    ASSERT_TRUE(file.open(path, 10));
    // Records 4 and 5 lie past the current 30 bytes, so writing them grows the file.
    const std::map<int, QByteArray> records{
        {1, record('1')}, {2, record('2')}, {3, record('3')}, {4, record('4')}, {5, record('5')}};
    QString error;
    {
        WriteFaults::Scope fault({4, false, 4}); // the fourth record, which grows the file
        // Records 1 to 3 are written before the fourth write fails, yet none of them may remain
        // changed.
        EXPECT_FALSE(file.writeRecords(records, &error));
    }
    EXPECT_TRUE(error.contains(u"どのレコードも変更していません"_s)) << error.toStdString();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(file.bytes(), before);
    EXPECT_TRUE(file.writeRecords(records));
    // Five records of 10 bytes.
    EXPECT_EQ(fileBytes(path).size(), 50);
}

TEST(RecordFileFaults, AReadOnlyFileNamesTheCause)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"R.Dat"_s);
    writeFile(path, record('a'));
    RecordFile file;
    ASSERT_TRUE(file.open(path, 10, RecordFile::Mode::ReadOnly));
    QString error;
    EXPECT_FALSE(file.writeBytes(1, record('X'), &error));
    // The error names the read-only mode itself, not a generic system message.
    EXPECT_TRUE(error.contains(u"読み取り専用"_s)) << error.toStdString();
    EXPECT_FALSE(error.contains(u"Unknown"_s));

    // A reader of a missing file creates nothing.
    RecordFile missing;
    // Opening a missing file read-only succeeds and is read as empty.
    ASSERT_TRUE(missing.open(dir.filePath(u"None.Dat"_s), 10, RecordFile::Mode::ReadOnly));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"None.Dat"_s)));
}

TEST(RecordFileFaults, UnchangedTextKeepsBytesThatFormNoCharacter)
{
    QTemporaryDir dir;
    TableRec week;
    week.slot[1] = {u"1-1"_s, u"数学"_s, u"0"_s};
    QByteArray bytes = encodeRecord(week);
    // Slot 2's label holds a lead byte followed by a byte no character continues with.
    const int label2 = 2 + 10 * 2 + 4;
    bytes[label2] = '\x81';
    bytes[label2 + 1] = '\x20';
    bytes[label2 + 2] = 'Z';
    writeFile(dir.filePath(u"Table.Dat"_s), bytes);
    RecordFile file;
    ASSERT_TRUE(file.open(dir.filePath(u"Table.Dat"_s), 492));
    // Record 1 is read, one label in slot 1 is changed, and the whole record is written back.
    TableRec read = file.read<TableRec>(1);
    read.slot[1].label = u"英語"_s;
    ASSERT_TRUE(file.write(1, read));
    const QByteArray after = fileBytes(dir.filePath(u"Table.Dat"_s));
    // Slot 2's bytes, which decode to no text, must come back exactly as they were, not as
    // whatever their decoded form would re-encode to.
    EXPECT_EQ(after.mid(label2, 5), bytes.mid(label2, 5));
    EXPECT_EQ(file.read<TableRec>(1).slot[1].label, u"英語"_s);
}

// Whole files: settings, pass.dat and the others keep their old content when the new one
// cannot be written whole, and say so.
TEST(WholeFileFaults, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    SystemSettings s;
    ASSERT_TRUE(IniRead(s, dir.path()));
    s.SchoolName = u"旧名"_s;
    ASSERT_TRUE(IniWrite(s, dir.path()));
    ASSERT_TRUE(PassWrite(dir.path(), u"Secret1"_s));
    // Both paths come from the same name functions the readers use, so the test follows any
    // rename.
    const QString settingsPath = joinPath(dir.path(), settingsFileName());
    const QString passPath = joinPath(dir.path(), passwordFileName());
    const QByteArray settingsBefore = fileBytes(settingsPath);
    const QByteArray passBefore = fileBytes(passPath);

    // The first write fails with either no bytes or the first 100 bytes reaching the disk.
    for (const qint64 keep : {qint64(0), qint64(100)}) {
        SCOPED_TRACE(keep);
        WriteFaults::Scope fault({1, true, keep});
        QString error;
        s.SchoolName = u"新名"_s;
        EXPECT_FALSE(IniWrite(s, dir.path(), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(PassWrite(dir.path(), u"Other2"_s, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(saveFileAtomically(dir.filePath(u"x.txt"_s), "abc", &error));
        // A failed atomic save of a new file must leave no file at all under that name.
        EXPECT_FALSE(QFile::exists(dir.filePath(u"x.txt"_s)));
    }
    EXPECT_EQ(fileBytes(settingsPath), settingsBefore);
    EXPECT_EQ(fileBytes(passPath), passBefore);
    // The stored password still matches the old one, not "Other2".
    EXPECT_TRUE(passwordMatches(PassRead(dir.path()), u"Secret1"_s));
    // Only the settings and password files remain; a failed save leaves none of its working files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary files left
}

// An empty or unreadable settings or password file is an error, never the default passwords.
TEST(WholeFileFaults, EmptySettingsAndPasswordFilesAreErrors)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // One byte over kSettingsFileLimit must fail like an empty file.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"blank", QByteArray("\r\n  \r\n")},
        {"too large", QByteArray(kSettingsFileLimit + 1, 'x')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeFile(joinPath(dir.path(), settingsFileName()), c.bytes);
        writeFile(joinPath(dir.path(), passwordFileName()), c.bytes);
        SystemSettings s;
        QString error;
        EXPECT_FALSE(IniRead(s, dir.path(), &error));
        EXPECT_FALSE(error.isEmpty());
        // "507" and "47093" are what the readers return when no file exists (see SettingsTest); a
        // damaged file must not fall back to them.
        EXPECT_FALSE(passwordMatches(s.UserPass, u"507"_s));
        error.clear();
        const QString admin = PassRead(dir.path(), &error);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(passwordMatches(admin, u"47093"_s));
        // Nor is the damaged settings file replaced by defaults.
        EXPECT_FALSE(IniWrite(s, dir.path()));
        // The damaged file keeps its size, so IniWrite did not overwrite it.
        EXPECT_EQ(QFileInfo(joinPath(dir.path(), settingsFileName())).size(), c.bytes.size());
    }
}

TEST(WholeFileFaults, ReadersRefuseDevicesAndHugeFiles)
{
    QByteArray bytes;
    QString error;
    // A device is refused before reading, so an endless stream such as /dev/zero is never read up
    // to the limit.
    EXPECT_EQ(readFileLimited(u"/dev/zero"_s, 1024, &bytes, &error), ReadResult::Failed);
    EXPECT_TRUE(error.contains(u"通常のファイルではない"_s)) << error.toStdString();
    QTemporaryDir dir;
    writeFile(dir.filePath(u"big"_s), QByteArray(2048, 'x'));
    // A 2048-byte file is over the 1024-byte limit, and the message names the limit.
    EXPECT_EQ(readFileLimited(dir.filePath(u"big"_s), 1024, &bytes, &error), ReadResult::Failed);
    EXPECT_TRUE(error.contains(u"1024"_s));
    // A missing file is its own result, distinct from Failed, so callers can apply defaults only
    // in that case.
    EXPECT_EQ(readFileLimited(dir.filePath(u"none"_s), 1024, &bytes, &error), ReadResult::Missing);
}

TEST(StoreFaults, AFailedWriteIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    Store store;
    ASSERT_TRUE(store.DataOpen(dir.path(), dir.path()).ok);
    const QByteArray before = fileBytes(dir.filePath(u"Master.Dat"_s));
    QStringList reported;
    // Each failed write is passed to this handler once.
    store.setWriteErrorHandler([&](const QString &m) { reported << m; });
    MasterRec rec;
    rec.id = 3;
    rec.name = u"山田"_s;
    {
        WriteFaults::Scope fault({1, false, 100});
        EXPECT_FALSE(store.writeMaster(1, rec));
    }
    ASSERT_EQ(reported.size(), 1);
    // The in-memory copy of record 1 still reads blank after the failed write.
    EXPECT_EQ(store.master(1).id, 0);
    EXPECT_EQ(fileBytes(dir.filePath(u"Master.Dat"_s)), before);

    std::map<int, MasterRec> records{{1, rec}, {2, rec}, {3, rec}};
    {
        // The third of the three record writes fails; the first two must be undone too.
        WriteFaults::Scope fault({3, false, 0});
        EXPECT_FALSE(store.writeMasterRecords(records));
    }
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(fileBytes(dir.filePath(u"Master.Dat"_s)), before);
}

TEST(StoreFaults, ANewFolderThatCannotBeFilledIsNotHalfCreated)
{
    QTemporaryDir dir;
    Store store;
    {
        // The first write while creating the new folder's files fails after 1000 bytes.
        WriteFaults::Scope fault({1, true, 1000});
        EXPECT_FALSE(store.DataOpen(dir.path(), dir.path()).ok);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Master.Dat"_s)));
    // The lock file may stay behind, naming nobody: it is not part of the school.
    EXPECT_TRUE(fileBytes(dir.filePath(DataLock::fileName())).isEmpty());
}

TEST(DataLocks, ASecondWriterIsToldWhoWrites)
{
    QTemporaryDir dir;
    // Another lock holder in the same folder, held until end() is called.
    auto other = std::make_unique<test::LockHolder>(dir.path());
    ASSERT_TRUE(other->held());
    Store store;
    // Write access is refused outright when another program holds the lock, with no fallback and
    // nothing created.
    const auto refused = store.DataOpen(dir.path(), dir.path(), Store::Access::Write);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.fellBack);
    EXPECT_TRUE(refused.error.contains(u"suzuki"_s)) << refused.error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Master.Dat"_s)));

    // WriteOrRead settles for read-only and gives the lock holder as the reason.
    const auto reading = store.DataOpen(dir.path(), dir.path(), Store::Access::WriteOrRead);
    EXPECT_TRUE(reading.ok);
    EXPECT_TRUE(reading.readOnly);
    EXPECT_TRUE(reading.readOnlyReason.contains(u"suzuki"_s));
    // A read-only store refuses writes and creates no file for them.
    EXPECT_FALSE(store.writeTable(1, TableRec{}));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Table.Dat"_s)));

    // Once the other program has ended, however it ended, the lock is free: its file still
    // names it, but only the system's lock counts.
    other->end();
    store.closeAll();
    const auto taken = store.DataOpen(dir.path(), dir.path(), Store::Access::Write);
    EXPECT_TRUE(taken.ok) << taken.error.toStdString();
    EXPECT_FALSE(taken.readOnly);
    EXPECT_TRUE(fileBytes(dir.filePath(DataLock::fileName()))
                    .contains(QByteArray::number(QCoreApplication::applicationPid())));
    store.closeAll();
    // Let go: the file stays, naming nobody.
    EXPECT_TRUE(fileBytes(dir.filePath(DataLock::fileName())).isEmpty());
    // holderOf reports no holder once the lock is released.
    EXPECT_FALSE(DataLock::holderOf(dir.path()));
}
