// The command line against damaged data folders: one row per kind of damage that a real fault
// leaves behind (a cut file, a file of another layout, an empty settings file, a missing
// folder, another writer, a full disk), each run through commands that only read and commands
// that write. What is checked: the exit status, the message, and which files may change.

#include "data/DataLock.h"
#include "data/RecordCodec.h"
#include "data/Settings.h"
#include "data/Store.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/TestSchool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include "support/LockHolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::fileBytes;
using soranowa::test::writeFile;

namespace {

using Snapshot = std::map<QString, QByteArray>;

Snapshot snapshot(const QString &folder)
{
    Snapshot files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (name == DataLock::fileName())
            continue; // names whoever wrote last; not data
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files[name] = f.readAll();
    }
    return files;
}

struct CliResult
{
    int status = -1;
    QString err;
};

// Runs the command line; fileSizeLimit > 0 makes every write past that many bytes of a file
// fail as a full disk does (the process limit on file size, which binds root too).
CliResult runCli(const QString &progDir, const QStringList &args, qint64 fileSizeLimit = 0)
{
    QProcess p;
    if (fileSizeLimit > 0) {
        p.setChildProcessModifier([fileSizeLimit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit),
                               static_cast<rlim_t>(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    p.start(test::cliProgram(), QStringList{u"--prog-dir"_s, progDir} + args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// A small school: two teachers with a few placed lessons; the program folder is the data
// folder, as a copied school's is.
class Template
{
public:
    Template()
    {
        test::TestSchool school;
        school.teacher(1, u"山田"_s).assign(u"1-1"_s, u"数学"_s, 3, 101);
        school.teacher(2, u"佐藤"_s).assign(u"1-2"_s, u"英語"_s, 2, 102);
        school.place(1, 1, 1, u"1-1"_s);
        school.place(2, 1, 2, u"1-2"_s);
        school.saveSettings();
        files = snapshot(school.folder());
        files.erase(DataLock::fileName());
    }
    Snapshot files;
};

const Template &schoolTemplate()
{
    static const Template t;
    return t;
}

// The commands of the table: two that only read, two that write.
struct Command
{
    const char *name;
    QStringList args;
    bool writes;
};
const Command kCommands[] = {
    {"dump", {u"dump"_s, u"master"_s}, false},
    {"view", {u"view"_s, u"board"_s}, false},
    {"init", {u"init"_s}, true},
    {"clear", {u"clear"_s, u"--mode"_s, u"0"_s}, true},
};

enum Outcome
{
    Works,   // exit 0
    Refused, // exit non-zero, the folder byte for byte as it was
};

struct Expect
{
    Outcome outcome;
    const char *message;         // part of standard error; empty: anything
    std::set<QString> mayChange; // files a working command may change or create
};

struct Damage
{
    const char *name;
    std::function<void(const QString &folder)> apply;
    Expect reader;
    Expect writer;
    qint64 fileSizeLimit = 0;
};

QByteArray oldLayoutMaster()
{
    MasterRecOld old;
    old.id = 4;
    old.name = u"旧職員"_s;
    QByteArray bytes;
    for (int n = 1; n <= 100; ++n)
        bytes += n == 2 ? encodeRecord(old) : encodeRecord(MasterRecOld{});
    return bytes;
}

// Another program writing in the folder, for as long as one command runs.
std::unique_ptr<test::LockHolder> runningWriter;

const std::set<QString> kTable{u"Table.Dat"_s};

std::vector<Damage> damages()
{
    const auto cut = [](const QString &name, qint64 size) {
        return [name, size](const QString &folder) {
            const QString path = QDir(folder).filePath(name);
            writeFile(path, fileBytes(path).left(size));
        };
    };
    return {
        {"healthy folder", [](const QString &) {}, {Works, "", {}}, {Works, "", kTable}},
        // A cut that ends inside a record, and one that ends where old and new records both
        // end (44400 = 60 x 740 = 74 x 600): neither is mistaken for the earlier layout.
        {"Master.Dat cut inside a record",
         cut(u"Master.Dat"_s, 37000),
         {Refused, "Master.Dat の大きさが正しくありません", {}},
         {Refused, "Master.Dat の大きさが正しくありません", {}}},
        {"Master.Dat cut where old records would end",
         cut(u"Master.Dat"_s, 44400),
         {Refused, "Master.Dat の大きさが正しくありません", {}},
         {Refused, "Master.Dat の大きさが正しくありません", {}}},
        {"Table.Dat ends in a torn record",
         cut(u"Table.Dat"_s, 492 * 3 + 100),
         {Refused, "Table.Dat の大きさが正しくありません", {}},
         {Refused, "Table.Dat の大きさが正しくありません", {}}},
        {"Master.Dat of garbage bytes, right size",
         [](const QString &folder) {
             QByteArray garbage(74000, '\0');
             for (qsizetype i = 0; i < garbage.size(); ++i)
                 garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
             writeFile(QDir(folder).filePath(u"Master.Dat"_s), garbage);
         },
         {Works, "", {}},
         {Works, "", kTable}},
        // An earlier layout is migrated by writers only, keeping every earlier backup.
        {"Master.Dat of the earlier layout, with an earlier backup",
         [](const QString &folder) {
             writeFile(QDir(folder).filePath(u"Master.Dat"_s), oldLayoutMaster());
             writeFile(QDir(folder).filePath(u"Master.Dat.bak"_s), "older backup");
         },
         {Works, "移行", {}},
         {Works, "移行しました", {u"Master.Dat"_s, u"Master.Dat.bak2"_s, u"Table.Dat"_s}}},
        {"Tenkai.Dat missing",
         [](const QString &folder) { QFile::remove(QDir(folder).filePath(u"Tenkai.Dat"_s)); },
         {Works, "", {}},
         {Works, "", {u"Tenkai.Dat"_s, u"Table.Dat"_s}}},
        // What the full-disk fault left behind: empty settings or password files are errors,
        // never the defaults (and never rewritten with them).
        {"settings file empty",
         [](const QString &folder) { writeFile(joinPath(folder, settingsFileName()), {}); },
         {Refused, "設定ファイル", {}},
         {Refused, "設定ファイル", {}}},
        {"pass.dat empty",
         [](const QString &folder) { writeFile(joinPath(folder, u"pass.dat"_s), {}); },
         {Works, "パスワードファイル", {}},
         {Works, "パスワードファイル", kTable}},
        // A data folder that is not there: readers say they read the program folder, writers
        // refuse to write there unless told to.
        {"data folder missing",
         [](const QString &folder) {
             const QString path = joinPath(folder, settingsFileName());
             QByteArray text = fileBytes(path);
             text.replace("Drive=\r\n", "Drive=/nonexistent/soranowa-data/\r\n");
             writeFile(path, text);
         },
         {Works, "プログラムフォルダ", {}},
         {Refused, "--use-prog-dir", {}}},
        // Another writer: readers go on, writers are told who it is.
        {"locked by a running writer",
         [](const QString &folder) { runningWriter = std::make_unique<test::LockHolder>(folder); },
         {Works, "", {}},
         {Refused, "suzuki", {}}},
        // A full disk: no file may grow past 2 KiB, so the cleared weeks cannot all be written.
        {"disk full",
         [](const QString &folder) { writeFile(QDir(folder).filePath(u"Table.Dat"_s), {}); },
         {Works, "", {}},
         {Works, "", {}},
         2048},
    };
}

} // namespace

TEST(DamagedFolders, EveryCommandOnEveryKindOfDamage)
{
    int tried = 0;
    for (const Damage &damage : damages()) {
        for (const Command &command : kCommands) {
            SCOPED_TRACE(std::string(damage.name) + " / " + command.name);
            QTemporaryDir dir;
            for (const auto &[name, bytes] : schoolTemplate().files)
                writeFile(dir.filePath(name), bytes);
            damage.apply(dir.path());
            const Snapshot before = snapshot(dir.path());

            Expect expect = command.writes ? damage.writer : damage.reader;
            // On the full disk, only clear has something to write that does not fit.
            if (damage.fileSizeLimit > 0 && std::string(command.name) == "clear")
                expect = {Refused, "書き込めません", {}};
            // A staff file with no readable staff is no school to clear (init may still run).
            if (std::string(damage.name).starts_with("Master.Dat of garbage") &&
                std::string(command.name) == "clear")
                expect = {Refused, "職員マスター", {}};
            const CliResult run = runCli(dir.path(), command.args, damage.fileSizeLimit);
            ++tried;
            if (expect.outcome == Works) {
                EXPECT_EQ(run.status, 0) << run.err.toStdString();
            } else {
                EXPECT_NE(run.status, 0);
            }
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(expect.message)))
                << run.err.toStdString();

            const Snapshot after = snapshot(dir.path());
            for (const auto &[name, bytes] : after) {
                const auto old = before.find(name);
                const bool changed = old == before.end() || old->second != bytes;
                if (changed && !(expect.outcome == Works && expect.mayChange.count(name))) {
                    ADD_FAILURE() << name.toStdString() << " changed or appeared";
                }
            }
            for (const auto &[name, bytes] : before) {
                if (!after.count(name) && name != DataLock::fileName()) {
                    ADD_FAILURE() << name.toStdString() << " disappeared";
                }
            }
            // The lock file may stay, naming nobody, once its writer has gone.
            if (std::string(damage.name) != "locked by a running writer") {
                EXPECT_TRUE(
                    test::fileBytes(QDir(dir.path()).filePath(DataLock::fileName())).isEmpty())
                    << "the lock was left behind";
            }
            runningWriter.reset();
        }
    }
    EXPECT_EQ(tried, 12 * 4);
}

// The explicit way to use the program folder when the data folder is missing.
TEST(DamagedFolders, WritersUseTheProgramFolderOnlyWhenTold)
{
    QTemporaryDir dir;
    for (const auto &[name, bytes] : schoolTemplate().files)
        writeFile(dir.filePath(name), bytes);
    QTemporaryDir data;
    // A folder without staff is not a school to clear; `init` makes it one.
    const CliResult empty =
        runCli(dir.path(), {u"--data-dir"_s, data.path(), u"clear"_s, u"--mode"_s, u"0"_s});
    EXPECT_NE(empty.status, 0);
    EXPECT_TRUE(empty.err.contains(u"職員マスター"_s)) << empty.err.toStdString();
    EXPECT_FALSE(QFile::exists(data.filePath(u"Master.Dat"_s)));
    const CliResult chosen = runCli(dir.path(), {u"--data-dir"_s, data.path(), u"init"_s});
    EXPECT_EQ(chosen.status, 0) << chosen.err.toStdString();
    EXPECT_TRUE(QFile::exists(data.filePath(u"Master.Dat"_s)));

    const QString path = joinPath(dir.path(), settingsFileName());
    QByteArray text = fileBytes(path);
    text.replace("Drive=\r\n", "Drive=/nonexistent/soranowa-data/\r\n");
    writeFile(path, text);
    const CliResult told =
        runCli(dir.path(), {u"--use-prog-dir"_s, u"clear"_s, u"--mode"_s, u"0"_s});
    EXPECT_EQ(told.status, 0) << told.err.toStdString();
    EXPECT_TRUE(told.err.contains(u"プログラムフォルダ"_s)) << told.err.toStdString();
}
