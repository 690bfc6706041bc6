#pragma once

#include "data/DataLock.h"
#include "data/RecordFile.h"
#include "data/Records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>

namespace soranowa {

inline constexpr int kMasterRecords = 100;
inline constexpr int kTenkaiRecords = 156;
inline constexpr int kMasterLength = 740;
inline constexpr int kMasterOldLength = 600;
inline constexpr int kTableLength = 492;
inline constexpr int kKantokuLength = 1822;
inline constexpr int kTenkaiLength = 300;

// Master.Dat records in the current layout from records of the earlier 600-byte layout;
// records the old bytes lack come out blank.
QByteArray migratedMasterBytes(QByteArrayView oldBytes);

// Indexes rebuilt from the files whenever a screen needs current data.
struct StaffIndex
{
    struct Member
    {
        int Id = 0;
        QString Name;
        int Kyouka = 0;
        int Shoku = 0;
        int Bunshou = 0;
    };
    std::array<int, 101> IdIndex{};      // staff number -> Master.Dat record, 0 none
    std::array<Member, 101> MasterIndex; // by Master.Dat record number
    std::array<std::array<QString, 4>, 16> HomeroomName; // [class 1..15][grade 1..3]
    std::array<int, kTenkaiRecords + 1> KoushiTenkai{};  // 1 = a lecturer teaches the group
    int StaffCount = 0;
    int NameWidth = 0;
};

// Owns the open record files of the data folder: Master.Dat, Table.Dat, Kantoku.Dat and
// Tenkai.Dat. Each file is held whole in memory and every write goes to disk at once.
class Store
{
public:
    // What the opener means to do with the files.
    enum class Access
    {
        Read,        // only reads: nothing is created, migrated or locked
        Write,       // writes: takes the folder's lock, or fails naming its holder
        WriteOrRead, // writes when the lock is free, otherwise opens for reading only
    };

    struct OpenResult
    {
        bool ok = false;
        QString dataDir;        // the folder actually opened
        bool fellBack = false;  // the data folder was unusable and the program folder was used
        QString fallbackReason; // why the data folder was unusable
        bool readOnly = false;  // opened for reading only
        QString readOnlyReason; // why, when the caller asked to write (the lock's holder)
        QStringList notes;      // what a reader should know (a migration that is needed)
        QString recovered;      // an action cut short that was rolled back on opening
        QString error;          // why no folder could be used
    };

    Store() = default;
    ~Store() { closeAll(); }
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // Opens, creating and migrating where needed, the four shared files in dataDir; when the
    // folder cannot be used, once more in progDir if fallback allows. Afterwards Master.Dat has
    // 100 records, Tenkai.Dat 156 (for a reader, in memory where the files lack them). A damaged
    // file is reported and left alone, never replaced or migrated.
    OpenResult DataOpen(const QString &dataDir, const QString &progDir,
                        Access access = Access::Write, bool fallback = true);
    void closeAll();
    bool isOpen() const { return m_master.isOpen(); }
    bool isReadOnly() const { return m_readOnly; }
    // Lets go of the folder's lock and keeps the files open, for a caller that has finished
    // writing and leaves the folder to another writer (a test fixture handing it to the
    // command line). Writes still work; the lock no longer guards them.
    void releaseLock() { m_lock.release(); }
    QString dataDir() const { return m_dataDir; }

    MasterRec master(int recordNumber) const { return m_master.read<MasterRec>(recordNumber); }
    bool writeMaster(int recordNumber, const MasterRec &rec);
    TableRec table(int staffId) const { return m_table.read<TableRec>(staffId); }
    bool writeTable(int staffId, const TableRec &rec);
    TenkaiRec tenkai(int recordNumber) const { return m_tenkai.read<TenkaiRec>(recordNumber); }
    bool writeTenkai(int recordNumber, const TenkaiRec &rec);
    QByteArray kantokuBytes(int staffId) const { return m_kantoku.readBytes(staffId); }
    bool writeKantokuBytes(int staffId, const QByteArray &bytes);
    // Writes records of Master.Dat or Table.Dat, all or nothing (see RecordFile::writeRecords).
    bool writeMasterRecords(const std::map<int, MasterRec> &records);
    bool writeTableRecords(const std::map<int, QByteArray> &records);

    RecordFile &masterFile() { return m_master; }
    RecordFile &tableFile() { return m_table; }
    RecordFile &kantokuFile() { return m_kantoku; }
    RecordFile &tenkaiFile() { return m_tenkai; }

    bool MasterInit();
    bool TenkaiInit();

    void MasterCount();
    void IdIndexBuild();
    void MasterIndexBuild();
    void KoushiTenkaiBuild();
    // The rule of KoushiTenkai for one group, whoever holds the records: a group with 1..9
    // lessons in which a staff number 1..100 belongs to a part-time lecturer (job code 8).
    // jobCodeOf gives the job code of a staff number's record, -1 when it has none.
    static bool isLecturerGroup(const TenkaiRec &group,
                                const std::function<int(int staffId)> &jobCodeOf);
    // All of the above, in the order they depend on each other.
    void rebuildIndexes();
    // rebuildIndexes() unless Master.Dat and Tenkai.Dat are unchanged since the last one:
    // the indexes come from those files alone, and decoding them is not free.
    void refreshIndexes();
    const StaffIndex &index() const { return m_index; }

    // Why Master.Dat must not be taken as the school (it was missing or empty when opened, or
    // no record reads as a staff member); empty when it may. Commands that would rewrite the
    // timetable from it ask first, so that a lost staff file does not empty the timetable.
    QString masterProblem() const;

    // Called with a message whenever a write fails, so the screen can tell the user. It runs
    // on the thread that wrote, which may be a worker's.
    void setWriteErrorHandler(std::function<void(const QString &)> handler)
    {
        m_onWriteError = std::move(handler);
    }
    QString lastError() const { return m_lastError; }

private:
    enum class Failure
    {
        None,
        Folder,  // the folder cannot be used: the program folder may stand in
        Damaged, // a file is damaged or the folder is another writer's: stop and say so
    };
    Failure openIn(const QString &dataDir, bool write, OpenResult *result, QString *error);
    Failure openMaster(const QString &dataDir, bool write, OpenResult *result, QString *error);
    bool reportWrite(bool ok, const QString &error);
    void recoverUnfinishedAction(const QString &dataDir, const DataLock &lock, OpenResult *result);
    void enterWriteRoad(const OpenResult &result, const QString &progDir);

    RecordFile m_master;
    RecordFile m_table;
    RecordFile m_kantoku;
    RecordFile m_tenkai;
    DataLock m_lock;
    bool m_readOnly = false;
    bool m_lockRefused = false;
    bool m_masterWasBlank = false;
    QString m_dataDir;
    StaffIndex m_index;
    QString m_lastError;
    std::function<void(const QString &)> m_onWriteError;
    quint64 m_indexedMaster = 0;
    quint64 m_indexedTenkai = 0;
};

} // namespace soranowa
