// The one write road: every action is all or nothing, also when the program is killed at any
// write; a folder left with an unfinished action is put back on opening; finished actions can
// be undone and redone byte for byte; readers write nothing; two writers never both hold a
// folder.

#include "data/DataLock.h"
#include "data/History.h"
#include "data/RecordFile.h"
#include "data/SafeFile.h"
#include "data/Store.h"
#include "data/Transaction.h"
#include "data/WriteFaults.h"
#include "support/CliRun.h"
#include "support/LockHolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

// A namespace of its own: batched with the other tests of the folder, its helpers must not
// meet theirs.
namespace writeroad {

using soranowa::test::CliRun;
using soranowa::test::runCli;

using soranowa::test::fileBytes;
using soranowa::test::writeFile;

// Every file below the folder with its bytes, the lock file aside (it names whoever wrote
// last and is never part of an action).
using Snapshot = std::map<QString, QByteArray>;
Snapshot snapshot(const QString &folder)
{
    Snapshot files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = root.relativeFilePath(path);
        if (name != DataLock::fileName())
            files[name] = fileBytes(path);
    }
    return files;
}

// The data files alone: the history's entries carry the time they were made.
Snapshot dataOnly(Snapshot s)
{
    std::erase_if(s,
                  [](const auto &entry) { return entry.first.startsWith(History::folderName()); });
    return s;
}

// The names that differ between two snapshots, for a readable failure.
QString differences(const Snapshot &a, const Snapshot &b)
{
    QStringList names;
    for (const auto &[name, bytes] : a) {
        const auto it = b.find(name);
        if (it == b.end() || it->second != bytes)
            names << name;
    }
    for (const auto &[name, bytes] : b) {
        if (!a.count(name))
            names << name;
    }
    return names.join(u", "_s);
}

void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir root(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + root.relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
    }
}

// The template school's lessons as `lessons export` wrote them.
QString exportedLessons()
{
    static QTemporaryDir dir;
    return dir.filePath(u"lessons.tsv"_s);
}

// A small demo school with a special timetable, set up once and copied for every run.
QString schoolTemplate()
{
    static QTemporaryDir dir;
    static bool made = false;
    const QString d = dir.path();
    if (!made) {
        made = true;
        EXPECT_EQ(runCli(d, {u"sample"_s, u"--preset"_s, u"small"_s, u"--seed"_s, u"3"_s}).status,
                  0);
        EXPECT_EQ(runCli(d, {u"special"_s, u"create"_s, u"期末考査"_s, u"--days"_s, u"3"_s,
                             u"--dates"_s, u"2/24,2/25,2/26"_s})
                      .status,
                  0);
        EXPECT_EQ(runCli(d, {u"lessons"_s, u"export"_s, u"--out"_s, exportedLessons()}).status, 0);
        // 1-E has its fixed period (木7): out of the week, `groups place` has work to do.
        EXPECT_EQ(runCli(d, {u"groups"_s, u"unplace"_s, u"1-E"_s}).status, 0);
        // The history of the setting-up is not what the tests look at.
        QDir(d + u"/"_s + History::folderName()).removeRecursively();
    }
    return d;
}

struct Action
{
    const char *name;
    QStringList args;
};

QStringList lessonListArgs(const QString &folder)
{
    // The exported list with one lesson fewer per teacher: a real change of many records.
    schoolTemplate();
    const QString source = exportedLessons();
    QStringList lines = QString::fromUtf8(fileBytes(source)).split(u'\n');
    QStringList kept;
    QSet<QString> seen;
    for (const QString &line : lines) {
        const QString teacher = line.section(u'\t', 1, 1);
        if (line.startsWith(u"授業\t"_s) && !seen.contains(teacher)) {
            seen.insert(teacher);
            continue;
        }
        kept << line;
    }
    const QString path = folder + u"/in.tsv"_s;
    writeFile(path, kept.join(u'\n').toUtf8());
    return {u"lessons"_s, u"import"_s, u"--in"_s, path};
}

std::vector<Action> actions(const QString &scratch)
{
    return {
        // Without the optimisation, whose week depends on how much the machine does within its
        // time: a run ended at a write is compared with one that was not.
        {"make", {u"make"_s, u"--steps"_s, u"1-5"_s, u"--seed"_s, u"2"_s, u"--optimize"_s, u"0"_s}},
        {"lessons import", lessonListArgs(scratch)},
        {"special import", {u"special"_s, u"import"_s, u"期末考査"_s, u"--defaults"_s}},
        {"proctor assign", {u"proctor"_s, u"assign"_s, u"--seed"_s, u"1"_s, u"--fresh"_s}},
        {"groups place", {u"groups"_s, u"place"_s, u"1-E"_s}},
        {"clear", {u"clear"_s, u"--mode"_s, u"0"_s}},
    };
}

// A fresh copy of the school to run an action on.
struct Folder
{
    QTemporaryDir dir;
    Folder() { copyFolder(schoolTemplate(), dir.path()); }
    QString path() const { return dir.path(); }
};

// The writes an action makes, counted by ending it at ever later writes until it finishes.
QList<int> crashPoints()
{
    return {1, 2, 3, 4, 5, 7, 10, 15, 25, 40, 70, 120, 200, 350, 600, 1000};
}

// Ended at a write (as by kill -9): the next command, even one that only reads, puts every
// file back as it was before the action and says so; finished, every file is as after it.
TEST(WriteRoad, AnActionEndedAtAnyWriteLeavesTheFolderAsBeforeOrAfter)
{
    QTemporaryDir scratch;
    for (const Action &action : actions(scratch.path())) {
        SCOPED_TRACE(action.name);
        Snapshot after;
        {
            Folder f;
            ASSERT_EQ(runCli(f.path(), action.args).status, 0) << action.name;
            after = snapshot(f.path());
        }
        for (const int n : crashPoints()) {
            SCOPED_TRACE(n);
            Folder f;
            const Snapshot before = snapshot(f.path());
            const CliRun run =
                runCli(f.path(), action.args, {{u"SORANOWA_CRASH_AT_WRITE"_s, QString::number(n)}});
            if (run.status != 86) {
                // The action made fewer writes than n: it finished.
                ASSERT_EQ(run.status, 0) << run.err.toStdString();
                break;
            }
            const CliRun next = runCli(f.path(), {u"dump"_s, u"master"_s});
            EXPECT_EQ(next.status, 0) << next.err.toStdString();
            Snapshot now = snapshot(f.path());
            EXPECT_FALSE(now.count(Transaction::journalFileName()));
            EXPECT_TRUE(now == before) << differences(now, before).toStdString();
            // Said when anything had been changed; nothing to say when the end came first.
            if (next.err.contains(u"中断されていました"_s)) {
                EXPECT_TRUE(next.err.contains(u"前の状態に戻しました"_s)) << next.err.toStdString();
            }
        }
        // Not killed at all, the action leaves the folder as after it.
        Folder f;
        ASSERT_EQ(runCli(f.path(), action.args).status, 0);
        EXPECT_TRUE(dataOnly(snapshot(f.path())) == dataOnly(after));
    }
}

// A write that fails (a full disk) at the n-th write fails the command and leaves every file.
TEST(WriteRoad, AFailedWriteFailsTheWholeCommandAndChangesNothing)
{
    QTemporaryDir scratch;
    for (const Action &action : actions(scratch.path())) {
        for (const int n : {1, 2, 10, 50, 100}) {
            SCOPED_TRACE(std::string(action.name) + " at write " + std::to_string(n));
            Folder f;
            const Snapshot before = snapshot(f.path());
            const CliRun run =
                runCli(f.path(), action.args, {{u"SORANOWA_FAIL_AT_WRITE"_s, QString::number(n)}});
            const Snapshot now = snapshot(f.path());
            if (run.status == 0) {
                // Only an action with fewer writes than n may succeed: it met no fault.
                EXPECT_FALSE(now == before);
                continue;
            }
            EXPECT_TRUE(now == before) << differences(now, before).toStdString();
            EXPECT_TRUE(run.err.contains(u"取り消しました"_s)) << run.err.toStdString();
            // Nothing claims success after the failure.
            EXPECT_FALSE(run.out.contains(u"書き込みました"_s) || run.out.contains(u"決めました"_s))
                << run.out.toStdString();
        }
    }
}

// Every kind of action undone gives back the exact bytes, and redone the exact bytes after.
TEST(WriteRoad, UndoAndRedoGiveBackTheExactBytes)
{
    QTemporaryDir scratch;
    for (const Action &action : actions(scratch.path())) {
        SCOPED_TRACE(action.name);
        Folder f;
        const Snapshot before = dataOnly(snapshot(f.path()));
        ASSERT_EQ(runCli(f.path(), action.args).status, 0);
        const Snapshot after = dataOnly(snapshot(f.path()));
        ASSERT_FALSE(before == after);

        const CliRun undo = runCli(f.path(), {u"history"_s, u"undo"_s});
        ASSERT_EQ(undo.status, 0) << undo.err.toStdString();
        EXPECT_TRUE(undo.out.contains(u"元に戻しました"_s));
        EXPECT_TRUE(dataOnly(snapshot(f.path())) == before)
            << differences(dataOnly(snapshot(f.path())), before).toStdString();

        ASSERT_EQ(runCli(f.path(), {u"history"_s, u"redo"_s}).status, 0);
        EXPECT_TRUE(dataOnly(snapshot(f.path())) == after);

        const CliRun list = runCli(f.path(), {u"history"_s, u"list"_s});
        EXPECT_EQ(list.lines().size(), 2) << list.out.toStdString();
        EXPECT_TRUE(list.out.contains(action.args[0])) << list.out.toStdString();
    }
}

// History moves along one line: undo twice, then a new action drops what could be redone;
// going back to a point undoes every action after it; a file changed behind the history's
// back refuses the undo that would overwrite it.
TEST(WriteRoad, HistoryLineAndConflicts)
{
    Folder f;
    const Snapshot start = snapshot(f.path());
    ASSERT_EQ(runCli(f.path(), {u"groups"_s, u"place"_s, u"1-E"_s}).status, 0);
    ASSERT_EQ(runCli(f.path(), {u"clear"_s, u"--mode"_s, u"0"_s}).status, 0);
    ASSERT_EQ(runCli(f.path(), {u"make"_s, u"--steps"_s, u"1-5"_s, u"--seed"_s, u"4"_s}).status, 0);
    EXPECT_EQ(runCli(f.path(), {u"history"_s, u"list"_s}).lines().size(), 4);

    // Back to before everything, in one command.
    const CliRun back = runCli(f.path(), {u"history"_s, u"undo"_s, u"--to"_s, u"0"_s});
    ASSERT_EQ(back.status, 0) << back.err.toStdString();
    EXPECT_EQ(back.lines().size(), 3);
    Snapshot now = snapshot(f.path());
    std::erase_if(now, [](const auto &e) { return e.first.startsWith(History::folderName()); });
    EXPECT_TRUE(now == start) << differences(now, start).toStdString();
    EXPECT_NE(runCli(f.path(), {u"history"_s, u"undo"_s}).status, 0);

    // A new action after an undo: what was undone can no longer be redone.
    ASSERT_EQ(runCli(f.path(), {u"history"_s, u"redo"_s}).status, 0);
    ASSERT_EQ(runCli(f.path(), {u"groups"_s, u"unplace"_s, u"1-E"_s}).status, 0);
    const CliRun redo = runCli(f.path(), {u"history"_s, u"redo"_s});
    EXPECT_NE(redo.status, 0);
    EXPECT_TRUE(redo.err.contains(u"やり直せる操作がありません"_s)) << redo.err.toStdString();
    EXPECT_EQ(runCli(f.path(), {u"history"_s, u"list"_s}).lines().size(), 3);

    // Table.Dat changed by hand: undoing the unplace would overwrite it.
    QByteArray table = fileBytes(f.path() + u"/Table.Dat"_s);
    table[10] = table[10] == 'x' ? 'y' : 'x';
    writeFile(f.path() + u"/Table.Dat"_s, table);
    const CliRun refused = runCli(f.path(), {u"history"_s, u"undo"_s});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.err.contains(u"Table.Dat"_s)) << refused.err.toStdString();
    EXPECT_EQ(fileBytes(f.path() + u"/Table.Dat"_s), table);
}

// Commands that only read work while another program writes, take no lock and leave every
// byte as it was, even of a file cut short.
TEST(WriteRoad, ReadersWriteNothingAndWorkBesideAWriter)
{
    Folder f;
    // A Table2.Dat cut in the middle of a week: a reader must not pad or rewrite it.
    const QString table2 =
        QDirIterator(f.path(), {u"Table2.Dat"_s}, QDir::Files, QDirIterator::Subdirectories).next();
    ASSERT_FALSE(table2.isEmpty());
    const QByteArray cut = fileBytes(table2).left(3 * 812 + 712);
    writeFile(table2, cut);
    test::LockHolder writer(f.path());
    ASSERT_TRUE(writer.held());
    const Snapshot before = snapshot(f.path());
    const QList<QStringList> readers = {
        {u"dump"_s, u"master"_s},
        {u"view"_s, u"teacher"_s, u"--id"_s, u"1"_s},
        {u"special"_s, u"list"_s},
        {u"special"_s, u"view"_s, u"期末考査"_s, u"board"_s},
        {u"proctor"_s, u"exams"_s},
        {u"proctor"_s, u"show"_s},
        {u"proctor"_s, u"check"_s},
        {u"proctor"_s, u"duties"_s},
        {u"groups"_s, u"list"_s},
        {u"groups"_s, u"show"_s, u"1-A"_s},
        {u"check"_s},
        {u"meeting"_s, u"--free"_s, u"--ids"_s, u"1,2,3"_s},
        {u"history"_s, u"list"_s},
    };
    for (const QStringList &args : readers) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = runCli(f.path(), args);
        EXPECT_FALSE(run.err.contains(u"書き込み中のため使えません"_s)) << run.err.toStdString();
        EXPECT_TRUE(run.status == 0 || args[0] == u"check"_s || args[1] == u"check"_s)
            << run.err.toStdString();
        const Snapshot now = snapshot(f.path());
        EXPECT_TRUE(now == before) << differences(now, before).toStdString();
    }
    // A writer is told who writes.
    const CliRun refused = runCli(f.path(), {u"clear"_s, u"--mode"_s, u"0"_s});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.err.contains(u"suzuki"_s)) << refused.err.toStdString();
    EXPECT_TRUE(snapshot(f.path()) == before);
}

// The lock is the system's: a writer that ended leaves nothing to take over by hand, and a
// writer that locks between our opening and our locking of the file wins alone.
TEST(WriteRoad, TwoWritersNeverBothHoldTheLock)
{
    QTemporaryDir dir;
    {
        test::LockHolder ended(dir.path(), u"sato"_s);
        ASSERT_TRUE(ended.held());
        ended.end(); // killed: its text stays in the file
    }
    DataLock first;
    QString error;
    EXPECT_TRUE(first.acquire(dir.path(), &error)) << error.toStdString();
    first.release();

    // Another program takes the lock in the moment between opening and locking.
    std::unique_ptr<test::LockHolder> rival;
    DataLock::setTakeoverHook([&] { rival = std::make_unique<test::LockHolder>(dir.path()); });
    DataLock second;
    EXPECT_FALSE(second.acquire(dir.path(), &error));
    DataLock::setTakeoverHook({});
    ASSERT_TRUE(rival && rival->held());
    EXPECT_TRUE(error.contains(u"suzuki"_s)) << error.toStdString();
    EXPECT_FALSE(second.holds());

    // And a second real process is refused while this one holds the folder.
    rival.reset();
    ASSERT_EQ(runCli(dir.path(), {u"init"_s}).status, 0);
    Store store;
    ASSERT_TRUE(store.DataOpen(dir.path(), dir.path()).ok);
    const CliRun other = runCli(dir.path(), {u"clear"_s, u"--mode"_s, u"0"_s});
    EXPECT_NE(other.status, 0);
    EXPECT_TRUE(other.err.contains(u"書き込み中"_s)) << other.err.toStdString();
}

// A staff file that is missing, empty or unreadable is not taken as a school without staff:
// commands that would rewrite the timetable from it refuse and change nothing. A lesson list
// that would delete everything, or is not whole, is refused too.
TEST(WriteRoad, DestructiveInputIsRefused)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &folder)> damage;
        QStringList args;
        const char *message;
    };
    schoolTemplate();
    QTemporaryDir scratch;
    const QString lists = scratch.path();
    const QByteArray exported = fileBytes(exportedLessons());
    writeFile(lists + u"/empty.tsv"_s, {});
    writeFile(lists + u"/heading.tsv"_s, exported.left(exported.indexOf('\n') + 1));
    QByteArray shortRow = exported;
    shortRow.append("授業\t1\t\t3\t1-1\t数学\t3\n");
    writeFile(lists + u"/short.tsv"_s, shortRow);
    const auto emptyMaster = [](const QString &folder) {
        writeFile(folder + u"/Master.Dat"_s, {});
    };
    const auto garbageMaster = [](const QString &folder) {
        writeFile(folder + u"/Master.Dat"_s, QByteArray(74000, '\xFF'));
    };
    const auto missingMaster = [](const QString &folder) {
        QFile::remove(folder + u"/Master.Dat"_s);
    };
    const auto nothing = [](const QString &) {};
    const QStringList make = {u"make"_s, u"--steps"_s, u"1-5"_s};
    const QStringList clear = {u"clear"_s, u"--mode"_s, u"0"_s};
    const Case cases[] = {
        {"make, empty Master.Dat", emptyMaster, make, "職員マスター"},
        {"make, garbage Master.Dat", garbageMaster, make, "壊れている"},
        {"make, no Master.Dat", missingMaster, make, "職員マスター"},
        {"clear, empty Master.Dat", emptyMaster, clear, "職員マスター"},
        {"import, empty file",
         nothing,
         {u"lessons"_s, u"import"_s, u"--in"_s, lists + u"/empty.tsv"_s},
         "--allow-empty"},
        {"import, heading only",
         nothing,
         {u"lessons"_s, u"import"_s, u"--in"_s, lists + u"/heading.tsv"_s},
         "--allow-empty"},
        {"import, row with missing cells",
         nothing,
         {u"lessons"_s, u"import"_s, u"--in"_s, lists + u"/short.tsv"_s},
         "列が 7 個しかありません"},
        {"import, not a file",
         nothing,
         {u"lessons"_s, u"import"_s, u"--in"_s, u"/dev/zero"_s},
         "通常のファイルではない"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        c.damage(f.path());
        const Snapshot before = snapshot(f.path());
        const CliRun run = runCli(f.path(), c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        const Snapshot now = snapshot(f.path());
        EXPECT_TRUE(now == before) << differences(now, before).toStdString();
    }
    // Emptying every lesson on purpose.
    Folder f;
    const CliRun allowed = runCli(f.path(), {u"lessons"_s, u"import"_s, u"--in"_s,
                                             lists + u"/heading.tsv"_s, u"--allow-empty"_s});
    EXPECT_EQ(allowed.status, 0) << allowed.err.toStdString();
}

// A list saved by a spreadsheet in Shift-JIS reads as the same list, and names and subjects
// that begin or end with a full-width space come back as they went out.
TEST(WriteRoad, LessonListsKeepTheirTexts)
{
    Folder f;
    const CliRun shown = runCli(f.path(), {u"dump"_s, u"master"_s});
    ASSERT_EQ(shown.status, 0);
    const QString exported = QString::fromUtf8(fileBytes(exportedLessons()));

    // A subject with full-width spaces at both ends, and the list saved in CP932.
    QStringList lines = exported.split(u'\n');
    for (QString &line : lines) {
        if (line.startsWith(u"授業\t"_s)) {
            QStringList cells = line.split(u'\t');
            cells[5] = u"\u3000数\u3000"_s;
            line = cells.join(u'\t');
            break;
        }
    }
    QStringEncoder cp932("windows-31j");
    const QByteArray sjisBytes = cp932(lines.join(u'\n'));
    ASSERT_FALSE(cp932.hasError());
    writeFile(f.path() + u"/sjis.tsv"_s, sjisBytes);
    const CliRun imported =
        runCli(f.path(), {u"lessons"_s, u"import"_s, u"--in"_s, f.path() + u"/sjis.tsv"_s});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(u"1件の変更"_s)) << imported.out.toStdString();

    const QString again = f.path() + u"/again.tsv"_s;
    ASSERT_EQ(runCli(f.path(), {u"lessons"_s, u"export"_s, u"--out"_s, again}).status, 0);
    EXPECT_TRUE(QString::fromUtf8(fileBytes(again)).contains(u"\t\u3000数\u3000\t"_s));
    const CliRun same = runCli(f.path(), {u"lessons"_s, u"import"_s, u"--in"_s, again});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.contains(u"0件の変更"_s)) << same.out.toStdString();
}

// In one process: a transaction over record files and whole files rolls back at every write
// that fails, and open record files show what is on disk again.
TEST(WriteRoad, InProcessRollbackAtEveryWrite)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    writeFile(folder + u"R.Dat"_s, QByteArray(30, 'a'));
    writeFile(folder + u"S.ini"_s, "old\n");
    const Snapshot before = snapshot(dir.path());
    Transaction::attachFolder(folder);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        RecordFile file;
        ASSERT_TRUE(file.open(folder + u"R.Dat"_s, 10));
        bool ok = true;
        {
            WriteFaults::Scope fault({n, false, 3});
            Transaction action(u"テスト"_s);
            ok = file.writeBytes(1, QByteArray(10, 'X')) && file.writeBytes(4, QByteArray(10, 'Y'));
            ok = saveFileAtomically(folder + u"S.ini"_s, "new\n") && ok;
            ok = saveFileAtomically(folder + u"T.ini"_s, "made\n") && ok;
            ok = action.commit() && ok;
        }
        if (ok) {
            EXPECT_GT(n, 4);
            EXPECT_EQ(fileBytes(folder + u"R.Dat"_s),
                      QByteArray(10, 'X') + QByteArray(20, 'a') + QByteArray(10, 'Y'));
            break;
        }
        Snapshot now = snapshot(dir.path());
        EXPECT_TRUE(now == before) << differences(now, before).toStdString();
        EXPECT_EQ(file.bytes(), QByteArray(30, 'a'));
    }
    Transaction::detachFolder(folder);
}

} // namespace writeroad
